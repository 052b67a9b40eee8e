// Records, the source that cuts text into them, and substructure queries.
#include <pybind11/stl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "chem/aromaticity.h"
#include "chem/molfacts.h"
#include "chem/molpicture.h"
#include "chem/notation.h"
#include "python/src/bindings.h"
#include "python/src/record_source.h"
#include "python/src/record_state.h"

namespace py = pybind11;

namespace qelpy {

using qel::Cstruct::TCTab;

namespace {

// One structure record; its facts are worked out on first use, without the GIL.
class Record {
  public:
    explicit Record(PooledRecord parsed) : parsed_(std::move(parsed)) {}

    // Rebuilt from the state a pickled record carries.
    static Record FromState(const py::tuple& state) {
        if (state.size() != 4) throw py::value_error("record state: not a qel.Record's state");
        PooledRecord parsed = RecordPool::TakeAlone(state[0].cast<std::string>());
        DecodeContent(state[3].cast<std::string_view>(), *parsed);
        parsed->index = state[1].cast<int64_t>();
        parsed->line = state[2].cast<int64_t>();
        return Record(std::move(parsed));
    }
    py::tuple State() const {
        return py::make_tuple(Source(), Index(), Line(),
                              py::bytes(EncodeContent(Parsed(), ContentUse::Exact)));
    }
    std::string Content() const { return EncodeContent(Parsed(), ContentUse::Compared); }

    const TCTab& Tab() const { return parsed_->tab; }
    // Everything the record holds, its extras read if they were still kept as text.
    const ParsedRecord& Parsed() const {
        ReadPendingExtras(parsed_);
        return *parsed_;
    }
    const std::string& Source() const { return parsed_.get_deleter().pool->Source(); }
    py::str Name() const { return FromFileText(Tab().GetStrucName()); }
    int Atoms() const { return Tab().GetNAtoms(); }
    const qel::Cstruct::MolExtras& Extras() const { return Parsed().extras; }
    int FoldedH() const { return Extras().foldedH; }
    double Weight() const { return Tab().CalcChemMolWeight(); }
    int64_t Index() const { return parsed_->index; }
    int64_t Line() const { return parsed_->line; }
    // Item names repeat from record to record: interned, the dicts of all records share one
    // string per name. Of items with the same name the first counts.
    py::dict Data() const {
        py::dict d;
        for (const auto& [name, value] : Extras().data) {
            PyObject* key = FromFileText(name).release().ptr();
            PyUnicode_InternInPlace(&key);
            const auto k = py::reinterpret_steal<py::str>(key);
            if (!d.contains(k)) d[k] = FromFileText(value);
        }
        return d;
    }
    // The formula's facts; text empty beyond 20 formula parts.
    const qel::Crecords::FormulaFacts& Formula() const {
        return cached(formula_, [this] {
            qel::Cform::TFormulaRec parts;
            return Tab().CalcMolecularFormula(parts)
                       ? qel::Crecords::DescribeFormula(parts, qel::Notation::NetCharge(Tab()))
                       : qel::Crecords::FormulaFacts{};
        });
    }
    int Rings() const {
        return cached(rings_, [this] {
            // Perceived on a copy: the search marks the table.
            auto rings = std::make_unique<qel::Cstruct::RingListType>();
            TCTab copy(nullptr);
            copy.CopyFrom(Tab());
            return copy.FindSSSR(*rings);
        });
    }
    py::object FormulaParts() const {
        qel::Cform::TFormulaRec parts;
        if (!Tab().CalcMolecularFormula(parts)) return py::none();
        return FormulaObject(parts, qel::Notation::NetCharge(Tab()));
    }
    int Bonds() const {
        int ends = 0;
        for (int i = 1; i <= Tab().GetNAtoms(); ++i) ends += Tab().GetNBonds(i);
        return ends / 2;  // every bond is listed at both of its atoms
    }
    py::object Cas() const {
        const std::string cas = Tab().GetCASNr();
        return cas == "0-00-0" ? py::object(py::none()) : py::object(py::str(cas));
    }
    // Counted with aromatic rings perceived, as qelchem fragments counts them.
    py::dict Fragments() const {
        TCTab perceived(nullptr);
        perceived.CopyFrom(Tab());
        qel::Aromaticity::MarkAromaticBonds(perceived);
        py::dict d;
        const auto kinds = qel::Crecords::FragmentNames();
        for (size_t k = 0; k < kinds.size(); ++k)
            d[kinds[k]] = perceived.FragmentCount(static_cast<qel::Cstruct::FrgType>(k));
        return d;
    }
    py::str ToMolblock(bool v3000, bool data) const {
        qel::TStringStream text;
        qel::TTextWriter writer;
        writer.Open(text);
        qel::Crecords::WriteMolRecord(
            Tab(), &Extras(), writer,
            v3000 ? qel::Crecords::MolLayout::V3000 : qel::Crecords::MolLayout::V2000, data);
        writer.Close();
        return FromFileText(text.GetDataString());
    }
    py::str Repr() const {
        const qel::Crecords::FormulaFacts& f = Formula();
        py::str formula = f.text.empty() ? py::str("") : py::str(" " + f.text);
        py::str exact = f.text.empty() || f.exactMass == 0
                            ? py::str("")
                            : py::str(", exact mass {:.4f}").format(f.exactMass);
        return py::str("<qel.Record {} of {}: {!r}{}, weight {:.2f}{}, {}, {}>")
            .format(Index(), Source(), Name(), formula, Weight(), exact, counted(Atoms(), "atom"),
                    counted(Bonds(), "bond"));
    }
    py::bytes ToPng(int32_t width, int32_t height, bool smooth, const std::string& mode) const {
        qel::Molpicture::PictureOptions o;
        o.width = width;
        o.height = height;
        o.smooth = smooth;
        o.mode = modeOf(mode);
        if (const std::string problem = qel::Molpicture::PictureProblem(Tab(), o); !problem.empty())
            throw py::value_error(problem);
        const std::vector<uint8_t> png = qel::Molpicture::StructurePicturer().Png(Tab(), o);
        return py::bytes(reinterpret_cast<const char*>(png.data()), png.size());
    }

  private:
    static std::string counted(int n, const std::string& noun) {
        return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
    }
    static qel::Chemgrph::TCGDispMode modeOf(const std::string& text) {
        if (text == "skeleton") return qel::Chemgrph::dmSkeleton;
        if (text == "hetero") return qel::Chemgrph::dmHeteroOnly;
        if (text == "all") return qel::Chemgrph::dmAllAtoms;
        if (text == "numbers") return qel::Chemgrph::dmNumbers;
        throw py::value_error("mode: skeleton, hetero, all or numbers, not " + text);
    }

    PooledRecord parsed_;
    mutable std::optional<qel::Crecords::FormulaFacts> formula_;
    mutable std::optional<int> rings_;

    // Worked out once, without the GIL; stored under it, as another thread may have asked at
    // the same time.
    template <typename T, typename Work>
    static const T& cached(std::optional<T>& slot, Work work) {
        if (!slot) {
            std::optional<T> value;
            {
                py::gil_scoped_release release;
                value = work();
            }
            if (!slot) slot = std::move(value);
        }
        return *slot;
    }
};

// Facts of the formula are None for a structure of more than 20 formula parts.
template <auto Fact>
py::object formulaFact(const Record& r) {
    const qel::Crecords::FormulaFacts& f = r.Formula();
    if (f.text.empty()) return py::none();
    // The exact mass is 0 for a nuclide the table does not know.
    if constexpr (std::is_same_v<decltype(Fact), double qel::Crecords::FormulaFacts::*>)
        if (f.*Fact == 0) return py::none();
    return py::cast(f.*Fact);
}

PyTypeObject* recordTypeObject = nullptr;  // qel.Record, once bound

// The facts of a record as plain attribute descriptors: a pybind11 property costs a dispatch
// with argument lists and type lookups on every access, more than most facts themselves, and
// scripts ask them of every record.
// The record behind self: an instance of Record itself holds it in the first slot of its simple
// layout, which saves the type lookup of a cast on every access; a subclass is cast.
const Record& recordOf(PyObject* self) {
    auto* instance = reinterpret_cast<py::detail::instance*>(self);
    if (Py_TYPE(self) == recordTypeObject && instance->simple_layout &&
        instance->simple_value_holder[0])
        return *static_cast<const Record*>(instance->simple_value_holder[0]);
    return py::handle(self).cast<const Record&>();
}

template <auto Fact>
PyObject* getFact(PyObject* self, void*) {
    try {
        auto value = std::invoke(Fact, recordOf(self));
        if constexpr (std::is_base_of_v<py::object, decltype(value)>)
            return value.release().ptr();
        else
            return py::cast(std::move(value)).release().ptr();
    } catch (...) {
        SetPythonError();
        return nullptr;
    }
}

PyGetSetDef kRecordFacts[] = {
    {"source", getFact<&Record::Source>, nullptr,
     "The path or stream name the record was read from.", nullptr},
    {"index", getFact<&Record::Index>, nullptr, "The record's number, 1-based.", nullptr},
    {"line", getFact<&Record::Line>, nullptr, "The record's first line in its source.", nullptr},
    {"name", getFact<&Record::Name>, nullptr,
     "The structure's name (the first line of its record).", nullptr},
    {"cas", getFact<&Record::Cas>, nullptr, "The CAS number (n-nn-n), or None.", nullptr},
    {"data", getFact<&Record::Data>, nullptr,
     "Every SD data item as text, in file order: a dict of name to value (lines joined with "
     "newlines). UTF-8 stays as it is; bytes that are not UTF-8 become U+FFFD.",
     nullptr},
    {"atoms", getFact<&Record::Atoms>, nullptr, "The number of atoms.", nullptr},
    {"folded_h", getFact<&Record::FoldedH>, nullptr,
     "Explicit hydrogen atoms folded into their atoms' counts to fit the 63-atom table (0 for "
     "most records; read with strict=True to refuse such records instead).",
     nullptr},
    {"bonds", getFact<&Record::Bonds>, nullptr, "The number of bonds.", nullptr},
    {"rings", getFact<&Record::Rings>, nullptr, "The size of the smallest set of smallest rings.",
     nullptr},
    {"weight", getFact<&Record::Weight>, nullptr, "The average molecular weight.", nullptr},
    {"formula", getFact<&formulaFact<&qel::Crecords::FormulaFacts::text>>, nullptr,
     "The formula as qelchem info prints it, \"C2H6O\"; None beyond 20 parts.", nullptr},
    {"formula_parts", getFact<&Record::FormulaParts>, nullptr,
     "The formula as a qel.Formula (parts and masses); None beyond 20 parts.", nullptr},
    {"exact_mass", getFact<&formulaFact<&qel::Crecords::FormulaFacts::exactMass>>, nullptr,
     "The monoisotopic mass; None beyond 20 formula parts or with a nuclide the table does "
     "not know.",
     nullptr},
    {"nominal_mass", getFact<&formulaFact<&qel::Crecords::FormulaFacts::nominalMass>>, nullptr,
     "The nominal mass; None beyond 20 formula parts.", nullptr},
    {"fragments", getFact<&Record::Fragments>, nullptr,
     "The counts of the fragment kinds (NSglBnd ... NNH2) as a dict.", nullptr},
};

// Storage let go, kept for the next object of its kind: records come and go a batch at a time,
// more than the allocators keep at hand for one size. Taken and given under the GIL only.
class Spares {
  public:
    void* Take() {
        if (kept_.empty()) return nullptr;
        void* storage = kept_.back();
        kept_.pop_back();
        return storage;
    }
    // False when enough are kept: the caller frees the storage.
    bool Keep(void* storage) {
        if (kept_.size() >= kKept) return false;
        kept_.push_back(storage);
        return true;
    }

  private:
    static constexpr size_t kKept = 1024;
    std::vector<void*> kept_;
};

// Never destroyed: records may be let go after static destruction. The C++ records' storage is
// the global operator new's, the Python objects' their type's allocator's.
Spares& spareRecords() {
    static auto* const spares = new Spares();
    return *spares;
}
Spares& spareObjects() {
    static auto* const spares = new Spares();
    return *spares;
}

// A Python object of the record type: as its allocator makes one (zeroed, of its type, one
// reference), from the storage of one let go when there is.
PyObject* newInstance() {
    PyTypeObject* const type = recordTypeObject;
    void* storage = spareObjects().Take();
    if (!storage) {
        PyObject* self = type->tp_alloc(type, 0);
        if (!self) throw py::error_already_set();
        return self;
    }
    std::memset(storage, 0, static_cast<size_t>(type->tp_basicsize));
    return PyObject_Init(static_cast<PyObject*>(storage), type);
}

// Records handed to Python as they are, left out of pybind11's register of instances: nothing
// looks a record up by its address, and registering, deregistering and the type lookups of a
// general instance cost more than the rest of the wrapping. Record has a single C++ type and a
// one-pointer holder, so its instances have pybind11's simple layout, set here directly.
PyObject* newRecordObject(PooledRecord parsed) {
    void* storage = spareRecords().Take();
    if (!storage) storage = ::operator new(sizeof(Record));
    std::unique_ptr<Record> record(new (storage) Record(std::move(parsed)));
    PyObject* self = newInstance();
    auto* instance = reinterpret_cast<py::detail::instance*>(self);
    instance->simple_layout = true;
    instance->simple_value_holder[0] = record.get();
    new (&instance->simple_value_holder[1]) std::unique_ptr<Record>(std::move(record));
    instance->simple_holder_constructed = true;
    instance->simple_instance_registered = false;
    instance->owned = true;
    return self;
}

destructor pybindDealloc = nullptr;  // the general release, for every other instance

// The release of such a record: its holder, then the object; anything else (a subclass, a
// registered record, one with weak references) is released by pybind11.
void releaseRecord(PyObject* self) {
    auto* instance = reinterpret_cast<py::detail::instance*>(self);
    PyTypeObject* const type = Py_TYPE(self);
    if (type != recordTypeObject || !instance->simple_layout ||
        instance->simple_instance_registered || !instance->simple_holder_constructed ||
        instance->weakrefs || instance->has_patients) {
        pybindDealloc(self);
        return;
    }
    using Holder = std::unique_ptr<Record>;
    auto* holder = reinterpret_cast<Holder*>(&instance->simple_value_holder[1]);
    Record* record = holder->release();
    holder->~Holder();
    record->~Record();
    if (!spareRecords().Keep(record)) ::operator delete(record, sizeof(Record));
    if (!spareObjects().Keep(self)) type->tp_free(self);
    Py_DECREF(type);
}

// Record's simple layout, which the two functions above take for granted, checked once.
void takeOverRecordLifetime(PyTypeObject* type) {
    const py::detail::type_info* info = py::detail::get_type_info(typeid(Record));
    if (info->holder_size_in_ptrs > py::detail::instance_simple_holder_in_ptrs() ||
        py::detail::all_type_info(type).size() != 1 || type->tp_dictoffset != 0)
        throw std::logic_error("qel.Record: not of pybind11's simple layout");
    recordTypeObject = type;
    pybindDealloc = type->tp_dealloc;
    type->tp_dealloc = releaseRecord;
}

// The GIL is released while the text is cut and read; the records are wrapped after.
class Source {
  public:
    Source(const std::string& format, std::string name, bool strict)
        : source_(ParseFormat(format), qel::Crecords::ReadRules{strict}, std::move(name)) {}
    // Any bytes-like piece: a bytes object, or a view of a buffer the caller reads into again.
    py::list Feed(const py::buffer& chunk) {
        const py::buffer_info info = chunk.request();
        if (info.ndim != 1 || info.itemsize != 1)
            throw py::type_error("feed wants bytes or a one-dimensional byte buffer");
        const std::string_view bytes(static_cast<const char*>(info.ptr),
                                     static_cast<size_t>(info.size));
        releaseRoom();
        {
            py::gil_scoped_release release;
            source_.Feed(bytes, batch_);
        }
        return wrap();
    }
    // Room for the next n bytes, for a stream the package trusts to read into it and keep no
    // view of it: the text then reaches the record service without a copy of its own.
    py::memoryview Room(size_t n) {
        releaseRoom();
        PyObject* view =
            PyMemoryView_FromMemory(source_.Room(n), static_cast<Py_ssize_t>(n), PyBUF_WRITE);
        if (!view) throw py::error_already_set();
        auto* buffer =
            reinterpret_cast<PyObject*>(reinterpret_cast<PyMemoryViewObject*>(view)->mbuf);
        roomBuffer_ = py::reinterpret_borrow<py::object>(buffer);
        room_ = py::reinterpret_steal<py::memoryview>(view);
        return room_;
    }
    py::list Commit(size_t k) {
        releaseRoom();
        {
            py::gil_scoped_release release;
            source_.Commit(k, batch_);
        }
        return wrap();
    }
    // The next bytes of a file the package opened, up to n, read straight into the room without
    // the GIL: the items they complete; read is 0 at the end, which finishes the text.
    py::list ReadFrom(int fd, size_t n, ssize_t& read) {
        releaseRoom();
        int error = 0;
        {
            py::gil_scoped_release release;
            char* const room = source_.Room(n);
            do read = ::read(fd, room, n);
            while (read < 0 && errno == EINTR);
            error = errno;
            if (read > 0)
                source_.Commit(static_cast<size_t>(read), batch_);
            else if (read == 0)
                source_.Finish(batch_);
        }
        if (read < 0) {
            errno = error;
            PyErr_SetFromErrno(PyExc_OSError);
            throw py::error_already_set();
        }
        return wrap();
    }
    py::list Finish() {
        releaseRoom();
        {
            py::gil_scoped_release release;
            source_.Finish(batch_);
        }
        return wrap();
    }

  private:
    // The room's views are let go before the buffer behind them may move; a view still in use
    // (a slice of the room kept) raises BufferError instead.
    void releaseRoom() {
        if (room_) room_.attr("release")();
        room_ = py::object();
        if (!roomBuffer_) return;
        if (reinterpret_cast<_PyManagedBufferObject*>(roomBuffer_.ptr())->exports > 0)
            throw py::buffer_error("a view of the room is still in use");
        roomBuffer_ = py::object();
    }
    // The batch's records with its refusals in their places.
    py::list wrap() {
        std::vector<PooledRecord>& records = batch_.records;
        const auto& refusals = batch_.refusals;
        py::list items(records.size() + refusals.size());
        size_t at = 0, r = 0;
        for (size_t i = 0; i <= records.size(); ++i) {
            for (; r < refusals.size() && refusals[r].first == i; ++r, ++at)
                items[at] = py::cast(refusals[r].second);
            if (i < records.size())
                PyList_SET_ITEM(items.ptr(), static_cast<Py_ssize_t>(at++),
                                newRecordObject(std::move(records[i])));
        }
        return items;
    }

    RecordSource source_;
    Batch batch_;            // what the last call gave
    py::object room_;        // the view Room handed out, until released
    py::object roomBuffer_;  // the memory behind it, while views of it may live
};

// A search that ran out of its work limit; raised as qel.SearchUndecided.
struct SearchUndecided : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Query and records are readied as qelchem search readies them: ring attributes, aromatic
// rings perceived unless asked for bond types as written.
class Query {
  public:
    Query(const Record& structure, bool bondTypes, bool aromatic, int64_t steps)
        : tab_(nullptr), bondTypes_(bondTypes), aromatic_(aromatic), steps_(steps) {
        if (steps < 1) throw py::value_error("steps must be at least 1");
        tab_.CopyFrom(structure.Tab());
        qel::Cstruct::PrepareForSearch(tab_, true, aromatic_);
        // Prepared once, then searched in every record.
        prepared_ = std::make_shared<const qel::Cstruct::TSubStrucQuery>(tab_);
    }
    py::object Search(const Record& record) const {
        uint8_t map[qel::Cstruct::MaxAtoms] = {};
        qel::Cstruct::TSubStrucOutcome outcome;
        {
            py::gil_scoped_release release;
            TCTab host(nullptr);
            host.CopyFrom(record.Tab());
            outcome =
                qel::Cstruct::ReadyAndSearch(host, *prepared_, map, bondTypes_, aromatic_, steps_);
        }
        if (outcome == qel::Cstruct::soUndecided)
            throw SearchUndecided("undecided after " + std::to_string(steps_) + " steps");
        if (outcome != qel::Cstruct::soFound) return py::none();
        py::list atoms;
        for (int a = 1; a <= qel::Cstruct::MaxAtoms; ++a)
            if (map[a - 1]) atoms.append(a);
        return atoms;
    }
    int Atoms() const { return tab_.GetNAtoms(); }

  private:
    TCTab tab_;
    std::shared_ptr<const qel::Cstruct::TSubStrucQuery> prepared_;
    bool bondTypes_;
    bool aromatic_;
    int64_t steps_;
};

}  // namespace

py::object WrapRecord(PooledRecord parsed) { return py::cast(Record(std::move(parsed))); }

const ParsedRecord& ParsedOf(py::handle record) { return record.cast<const Record&>().Parsed(); }

RecordParts PartsOfRecord(const py::handle& record) {
    const Record& r = record.cast<const Record&>();
    return {r.Tab(), r.Extras()};
}

PyObject* ReadChunk(PyObject* source, int fd, size_t n, bool& ended) {
    try {
        ssize_t read = 0;
        py::list items = py::handle(source).cast<Source&>().ReadFrom(fd, n, read);
        ended = read == 0;
        return items.release().ptr();
    } catch (...) {
        SetPythonError();
        return nullptr;
    }
}

void BindRecords(py::module_& m) {
    py::class_<Refusal>(m, "Refusal", "A record that could not be read.")
        .def_readonly("index", &Refusal::index)
        .def_readonly("line", &Refusal::line)
        .def_property_readonly("name", [](const Refusal& r) { return FromFileText(r.name); })
        .def_property_readonly("reason", [](const Refusal& r) { return FromFileText(r.reason); });

    py::class_<Record> record(m, "Record", "One structure record of a file.");
    auto* type = reinterpret_cast<PyTypeObject*>(record.ptr());
    takeOverRecordLifetime(type);
    for (PyGetSetDef& fact : kRecordFacts) {
        PyObject* descriptor = PyDescr_NewGetSet(type, &fact);
        if (!descriptor) throw py::error_already_set();
        record.attr(fact.name) = py::reinterpret_steal<py::object>(descriptor);
    }
    record
        .def("to_png", &Record::ToPng, py::arg("width") = 300, py::arg("height") = 200,
             py::arg("smooth") = false, py::arg("mode") = "hetero",
             "The structure as the bytes of a PNG picture, drawn as qelchem draw draws it: in "
             "the author's orientation, labels by mode (skeleton, hetero, all or numbers); "
             "smooth gives anti-aliased lines and labels.")
        .def("to_molblock", &Record::ToMolblock, py::arg("v3000") = false, py::arg("data") = false,
             "The record as the text of a molfile (V2000, or V3000 with v3000), with stereo "
             "fields, parity and radicals as read; with data, as an SD record: its data items "
             "and the closing $$$$ line.")
        .def("__repr__", &Record::Repr)
        // By value: the structure, name, CAS number and data items, wherever they were read.
        .def(
            "__eq__", [](const Record& a, const Record& b) { return a.Content() == b.Content(); },
            py::is_operator())
        .def("__hash__", [](const Record& r) { return py::hash(py::bytes(r.Content())); })
        .def(py::pickle([](const Record& r) { return r.State(); },
                        [](const py::tuple& state) { return Record::FromState(state); }));

    py::class_<Source>(m, "RecordSource", "Cuts text that arrives in pieces into records.")
        .def(py::init<const std::string&, std::string, bool>(), py::arg("format"), py::arg("name"),
             py::arg("strict") = false)
        .def("feed", &Source::Feed, "The records and refusals this piece completes.")
        .def("room", &Source::Room, py::arg("n"),
             "A writable view of n bytes for the next piece of text, valid until the next call; "
             "for streams that keep no view of what they read into.")
        .def("commit", &Source::Commit, py::arg("k"),
             "The records and refusals completed by the first k bytes written to the room.")
        .def("finish", &Source::Finish, "The records and refusals still pending at the end.");

    py::register_exception<SearchUndecided>(m, "SearchUndecided", PyExc_RuntimeError);
    m.attr("DEFAULT_SEARCH_STEPS") = qel::Cstruct::SubStrucStepBudget;
    py::class_<Query>(m, "Query", "A substructure query prepared once.")
        .def(py::init<const Record&, bool, bool, int64_t>(), py::arg("structure"),
             py::arg("bond_types"), py::arg("aromatic"), py::arg("steps"))
        .def("search", &Query::Search, py::arg("record"),
             "The record's atoms the query occupies (1-based, ascending), or None.")
        .def_property_readonly("atoms", &Query::Atoms);
}

}  // namespace qelpy
