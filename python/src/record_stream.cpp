// The records of a source one at a time, taken from the lists of records the package's reading
// generator gives a batch at a time. A plain iterator type in place of a second generator level:
// each level of generators costs every record a frame resumed and suspended.
#include "python/src/bindings.h"

namespace qelpy {

namespace {

struct RecordStream {
    PyObject base;      // the object's header (what PyObject_HEAD declares)
    PyObject* batches;  // an iterator of lists; null once ended or closed
    PyObject* batch;    // the list being handed out, or null
    Py_ssize_t next;    // its next item
};

RecordStream* streamOf(PyObject* self) { return reinterpret_cast<RecordStream*>(self); }

// The batch is let go before the next is asked for, so that the records the caller let go
// too are taken again for the next batch.
PyObject* nextRecord(PyObject* self) {
    RecordStream* s = streamOf(self);
    for (;;) {
        if (s->batch && s->next < PyList_GET_SIZE(s->batch))
            return Py_NewRef(PyList_GET_ITEM(s->batch, s->next++));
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
    PyObject* batches = nullptr;
    if (kwargs && PyDict_GET_SIZE(kwargs) > 0) {
        PyErr_SetString(PyExc_TypeError, "RecordStream takes no keyword arguments");
        return nullptr;
    }
    if (!PyArg_UnpackTuple(args, "RecordStream", 1, 1, &batches)) return nullptr;
    PyObject* iterator = PyObject_GetIter(batches);
    if (!iterator) return nullptr;
    PyObject* self = type->tp_alloc(type, 0);
    if (!self) {
        Py_DECREF(iterator);
        return nullptr;
    }
    streamOf(self)->batches = iterator;
    return self;
}

int clearStream(PyObject* self) {
    Py_CLEAR(streamOf(self)->batches);
    Py_CLEAR(streamOf(self)->batch);
    return 0;
}

int traverseStream(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(streamOf(self)->batches);
    Py_VISIT(streamOf(self)->batch);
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

// As a generator's close: the batches' generator is closed at once (its file with it), and no
// record follows.
PyObject* closeStream(PyObject* self, PyObject*) {
    RecordStream* s = streamOf(self);
    Py_CLEAR(s->batch);
    PyObject* batches = s->batches;
    s->batches = nullptr;
    if (!batches) Py_RETURN_NONE;
    PyObject* result = PyObject_HasAttrString(batches, "close")
                           ? PyObject_CallMethod(batches, "close", nullptr)
                           : Py_NewRef(Py_None);
    Py_DECREF(batches);
    if (!result) return nullptr;
    Py_DECREF(result);
    Py_RETURN_NONE;
}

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

}  // namespace

void BindRecordStream(pybind11::module_& m) {
    PyObject* type = PyType_FromSpec(&kStreamSpec);
    if (!type) throw pybind11::error_already_set();
    m.attr("RecordStream") = pybind11::reinterpret_steal<pybind11::object>(type);
}

}  // namespace qelpy
