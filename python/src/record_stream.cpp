// The records of a source one at a time, taken from the lists of records the package's reading
// gives a batch at a time. Plain iterator types in place of generators: each level of
// generators costs every batch, and so every record, a frame resumed and suspended.
#include "python/src/bindings.h"

namespace qelpy {

namespace {

struct RecordStream {
    PyObject base;         // the object's header (what PyObject_HEAD declares)
    PyObject* batches;     // an iterator of lists; null once ended or closed
    PyObject* recordType;  // items of this type are handed out
    PyObject* refused;     // called with every other item, where the records are asked for
    PyObject* batch;       // the list being handed out, or null
    Py_ssize_t next;       // its next item
};

RecordStream* streamOf(PyObject* self) { return reinterpret_cast<RecordStream*>(self); }

// Closes the batches (a generator's file with them); an error being raised stays raised.
PyObject* endStream(RecordStream* s) {
    Py_CLEAR(s->batch);
    PyObject* batches = s->batches;
    s->batches = nullptr;
    if (!batches) Py_RETURN_NONE;
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyObject* result = PyObject_HasAttrString(batches, "close")
                           ? PyObject_CallMethod(batches, "close", nullptr)
                           : Py_NewRef(Py_None);
    Py_DECREF(batches);
    if (type) {
        Py_XDECREF(result);
        PyErr_Restore(type, value, traceback);
        return nullptr;
    }
    return result;
}

// The batch is let go before the next is asked for, so that the records the caller let go
// too are taken again for the next batch. Nothing follows an error.
PyObject* nextRecord(PyObject* self) {
    RecordStream* s = streamOf(self);
    for (;;) {
        if (s->batch && s->next < PyList_GET_SIZE(s->batch)) {
            PyObject* item = PyList_GET_ITEM(s->batch, s->next++);
            if (reinterpret_cast<PyObject*>(Py_TYPE(item)) == s->recordType) return Py_NewRef(item);
            PyObject* done = PyObject_CallOneArg(s->refused, item);
            if (!done) return endStream(s);
            Py_DECREF(done);
            continue;
        }
        Py_CLEAR(s->batch);
        if (!s->batches) return nullptr;
        PyObject* batch = PyIter_Next(s->batches);
        if (!batch) {
            if (!PyErr_Occurred()) Py_CLEAR(s->batches);
            return nullptr;
        }
        if (!PyList_Check(batch)) {
            Py_DECREF(batch);
            PyErr_SetString(PyExc_TypeError, "record stream: a batch is not a list");
            return nullptr;
        }
        s->batch = batch;
        s->next = 0;
    }
}

PyObject* newStream(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    PyObject *batches = nullptr, *recordType = nullptr, *refused = nullptr;
    if (kwargs && PyDict_GET_SIZE(kwargs) > 0) {
        PyErr_SetString(PyExc_TypeError, "RecordStream takes no keyword arguments");
        return nullptr;
    }
    if (!PyArg_UnpackTuple(args, "RecordStream", 3, 3, &batches, &recordType, &refused))
        return nullptr;
    if (!PyType_Check(recordType) || !PyCallable_Check(refused)) {
        PyErr_SetString(PyExc_TypeError, "RecordStream(batches, record type, refusal callable)");
        return nullptr;
    }
    PyObject* iterator = PyObject_GetIter(batches);
    if (!iterator) return nullptr;
    PyObject* self = type->tp_alloc(type, 0);
    if (!self) {
        Py_DECREF(iterator);
        return nullptr;
    }
    RecordStream* s = streamOf(self);
    s->batches = iterator;
    s->recordType = Py_NewRef(recordType);
    s->refused = Py_NewRef(refused);
    return self;
}

int clearStream(PyObject* self) {
    RecordStream* s = streamOf(self);
    Py_CLEAR(s->batches);
    Py_CLEAR(s->recordType);
    Py_CLEAR(s->refused);
    Py_CLEAR(s->batch);
    return 0;
}

int traverseStream(PyObject* self, visitproc visit, void* arg) {
    RecordStream* s = streamOf(self);
    Py_VISIT(s->batches);
    Py_VISIT(s->recordType);
    Py_VISIT(s->refused);
    Py_VISIT(s->batch);
    Py_VISIT(Py_TYPE(self));
    return 0;
}

void releaseStream(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    PyObject_GC_UnTrack(self);
    clearStream(self);
    type->tp_free(self);
    Py_DECREF(type);
}

// As a generator's close: the batches are closed at once (the file with them), and no record
// follows.
PyObject* closeStream(PyObject* self, PyObject*) { return endStream(streamOf(self)); }

PyMethodDef kStreamMethods[] = {
    {"close", closeStream, METH_NOARGS,
     "Stops the reading: the file is closed, no record follows."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot kStreamSlots[] = {
    {Py_tp_doc, const_cast<char*>("The records of a source, one at a time.")},
    {Py_tp_new, reinterpret_cast<void*>(newStream)},
    {Py_tp_dealloc, reinterpret_cast<void*>(releaseStream)},
    {Py_tp_traverse, reinterpret_cast<void*>(traverseStream)},
    {Py_tp_clear, reinterpret_cast<void*>(clearStream)},
    {Py_tp_iter, reinterpret_cast<void*>(PyObject_SelfIter)},
    {Py_tp_iternext, reinterpret_cast<void*>(nextRecord)},
    {Py_tp_methods, kStreamMethods},
    {0, nullptr},
};

PyType_Spec kStreamSpec = {
    "qel._qel.RecordStream",
    sizeof(RecordStream),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC,
    kStreamSlots,
};

// The batches of a plain file the package opened, read by the source from its descriptor; the
// file is closed at its end, on close, or when the batches are let go.
struct FileBatches {
    PyObject base;
    PyObject* source;  // the RecordSource
    PyObject* file;    // null once closed
    int fd;
    Py_ssize_t chunk;  // bytes read at a time
};

FileBatches* batchesOf(PyObject* self) { return reinterpret_cast<FileBatches*>(self); }

PyObject* closeFile(PyObject* self, PyObject* = nullptr) {
    PyObject* file = batchesOf(self)->file;
    batchesOf(self)->file = nullptr;
    if (!file) Py_RETURN_NONE;
    PyObject* result = PyObject_CallMethod(file, "close", nullptr);
    Py_DECREF(file);
    return result;
}

PyObject* nextBatch(PyObject* self) {
    FileBatches* b = batchesOf(self);
    if (!b->file) return nullptr;
    bool ended = false;
    PyObject* batch = ReadChunk(b->source, b->fd, static_cast<size_t>(b->chunk), ended);
    if (!batch || !ended) return batch;
    PyObject* closed = closeFile(self);
    if (!closed) {
        Py_DECREF(batch);
        return nullptr;
    }
    Py_DECREF(closed);
    return batch;
}

PyObject* newBatches(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    PyObject *source = nullptr, *file = nullptr;
    Py_ssize_t chunk = 0;
    static const char* names[] = {"source", "file", "chunk", nullptr};
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OOn", const_cast<char**>(names), &source, &file,
                                     &chunk))
        return nullptr;
    if (chunk <= 0) {
        PyErr_SetString(PyExc_ValueError, "FileBatches: chunk must be positive");
        return nullptr;
    }
    const int fd = PyObject_AsFileDescriptor(file);
    if (fd < 0) return nullptr;
    PyObject* self = type->tp_alloc(type, 0);
    if (!self) return nullptr;
    FileBatches* b = batchesOf(self);
    b->source = Py_NewRef(source);
    b->file = Py_NewRef(file);
    b->fd = fd;
    b->chunk = chunk;
    return self;
}

int clearBatches(PyObject* self) {
    Py_CLEAR(batchesOf(self)->source);
    Py_CLEAR(batchesOf(self)->file);
    return 0;
}

int traverseBatches(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(batchesOf(self)->source);
    Py_VISIT(batchesOf(self)->file);
    Py_VISIT(Py_TYPE(self));
    return 0;
}

void releaseBatches(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    PyObject_GC_UnTrack(self);
    if (PyObject* closed = closeFile(self))
        Py_DECREF(closed);
    else
        PyErr_WriteUnraisable(self);
    clearBatches(self);
    type->tp_free(self);
    Py_DECREF(type);
}

PyMethodDef kBatchesMethods[] = {
    {"close", closeFile, METH_NOARGS, "Closes the file: no batch follows."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot kBatchesSlots[] = {
    {Py_tp_doc, const_cast<char*>("FileBatches(source, file, chunk): the records and refusals "
                                  "of a file read chunk by chunk, as lists.")},
    {Py_tp_new, reinterpret_cast<void*>(newBatches)},
    {Py_tp_dealloc, reinterpret_cast<void*>(releaseBatches)},
    {Py_tp_traverse, reinterpret_cast<void*>(traverseBatches)},
    {Py_tp_clear, reinterpret_cast<void*>(clearBatches)},
    {Py_tp_iter, reinterpret_cast<void*>(PyObject_SelfIter)},
    {Py_tp_iternext, reinterpret_cast<void*>(nextBatch)},
    {Py_tp_methods, kBatchesMethods},
    {0, nullptr},
};

PyType_Spec kBatchesSpec = {
    "qel._qel.FileBatches", sizeof(FileBatches), 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC,
    kBatchesSlots,
};

void addType(pybind11::module_& m, const char* name, PyType_Spec& spec) {
    PyObject* type = PyType_FromSpec(&spec);
    if (!type) throw pybind11::error_already_set();
    m.attr(name) = pybind11::reinterpret_steal<pybind11::object>(type);
}

}  // namespace

void BindRecordStream(pybind11::module_& m) {
    addType(m, "RecordStream", kStreamSpec);
    addType(m, "FileBatches", kBatchesSpec);
}

}  // namespace qelpy
