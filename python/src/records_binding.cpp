// Records, the source that cuts text into them, and substructure queries.
#include <pybind11/stl.h>

#include <iterator>
#include <memory>
#include <optional>

#include "python/src/bindings.h"
#include "python/src/record_source.h"
#include "tools/common/structure_picture.h"
#include "tools/qelchem/molecule.h"

namespace py = pybind11;

namespace qelpy {

using qel::Cstruct::TCTab;

namespace {

// Names of the fragment kinds in the order of FrgType.
constexpr const char* kFragmentKinds[] = {
    "NSglBnd", "NCCSgl", "NDblBnd", "NCCDbl", "NTrplBnd", "NCCTrpl", "NAroBnd", "NBranch",
    "XCnt",    "COOH",   "COO",     "NO2",    "AnyCO",    "AroCl",   "AroBr",   "AnyOH",
    "PhOH",    "NH2",    "NHR",     "NR2",    "NCON",     "CN",      "CONR2",   "CHO",
    "COX",     "AnySO",  "OCH3",    "NO",     "NNH2"};
static_assert(std::size(kFragmentKinds) == qel::Cstruct::NNH2 + 1);

// One structure record; its facts are worked out on first use, without the GIL.
class Record {
  public:
    Record(std::shared_ptr<const std::string> source, PooledRecord parsed)
        : source_(std::move(source)), parsed_(std::move(parsed)) {}

    const TCTab& Tab() const { return parsed_->tab; }
    const std::string& Source() const { return *source_; }
    int64_t Index() const { return parsed_->index; }
    int64_t Line() const { return parsed_->line; }
    // The item names come from a short fixed list: interned, the dicts of all records share
    // one string per name.
    py::dict Data() const {
        py::dict d;
        for (const auto& [name, value] : parsed_->data) {
            PyObject* key = ToPython(name).release().ptr();
            PyUnicode_InternInPlace(&key);
            d[py::reinterpret_steal<py::str>(key)] = value;
        }
        return d;
    }
    // The formula's facts; text empty beyond 20 formula parts.
    const qelchem::FormulaFacts& Formula() const {
        return cached(formula_, [this] {
            qel::Cform::TFormulaRec parts;
            return Tab().CalcMolecularFormula(parts) ? qelchem::DescribeFormula(parts)
                                                     : qelchem::FormulaFacts{};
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
    int Bonds() const {
        int ends = 0;
        for (int i = 1; i <= Tab().GetNAtoms(); ++i) ends += Tab().GetNBonds(i);
        return ends / 2;  // every bond is listed at both of its atoms
    }
    py::object Cas() const {
        const std::string cas = Tab().GetCASNr();
        return cas == "0-00-0" ? py::object(py::none()) : py::object(py::str(cas));
    }
    py::dict Fragments() const {
        py::dict d;
        for (size_t k = 0; k < std::size(kFragmentKinds); ++k)
            d[kFragmentKinds[k]] = Tab().FragmentCount(static_cast<qel::Cstruct::FrgType>(k));
        return d;
    }
    py::bytes ToPng(int32_t width, int32_t height, bool smooth, const std::string& mode) const {
        qeltools::PictureOptions o;
        o.width = width;
        o.height = height;
        o.smooth = smooth;
        o.mode = modeOf(mode);
        if (const std::string problem = qeltools::PictureSizeProblem(o); !problem.empty())
            throw py::value_error(problem);
        const std::vector<uint8_t> png = qeltools::StructurePicturer().Png(Tab(), o);
        return py::bytes(reinterpret_cast<const char*>(png.data()), png.size());
    }

  private:
    static qel::Chemgrph::TCGDispMode modeOf(const std::string& text) {
        if (text == "skeleton") return qel::Chemgrph::dmSkeleton;
        if (text == "hetero") return qel::Chemgrph::dmHeteroOnly;
        if (text == "all") return qel::Chemgrph::dmAllAtoms;
        if (text == "numbers") return qel::Chemgrph::dmNumbers;
        throw py::value_error("mode: skeleton, hetero, all or numbers, not " + text);
    }

    std::shared_ptr<const std::string> source_;  // shared by the records of one source
    PooledRecord parsed_;
    mutable std::optional<qelchem::FormulaFacts> formula_;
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

// The GIL is released while the text is cut and read; the records are wrapped after.
class Source {
  public:
    Source(const std::string& format, std::string name)
        : source_(ParseFormat(format)),
          name_(std::make_shared<const std::string>(std::move(name))) {}
    // Any bytes-like piece: a bytes object, or a view of a buffer the caller reads into again.
    py::list Feed(const py::buffer& chunk) {
        const py::buffer_info info = chunk.request();
        if (info.ndim != 1 || info.itemsize != 1)
            throw py::type_error("feed wants bytes or a one-dimensional byte buffer");
        const std::string_view bytes(static_cast<const char*>(info.ptr),
                                     static_cast<size_t>(info.size));
        std::vector<Outcome> outcomes;
        {
            py::gil_scoped_release release;
            outcomes = source_.Feed(bytes);
        }
        return wrap(outcomes);
    }
    py::list Finish() {
        std::vector<Outcome> outcomes;
        {
            py::gil_scoped_release release;
            outcomes = source_.Finish();
        }
        return wrap(outcomes);
    }

  private:
    py::list wrap(std::vector<Outcome>& outcomes) const {
        py::list items(outcomes.size());
        for (size_t i = 0; i < outcomes.size(); ++i) {
            if (outcomes[i].record)
                items[i] = py::cast(Record(name_, std::move(outcomes[i].record)));
            else
                items[i] = py::cast(std::move(outcomes[i].refusal));
        }
        return items;
    }

    RecordSource source_;
    std::shared_ptr<const std::string> name_;
};

class Query {
  public:
    Query(const Record& structure, bool bondTypes) : tab_(nullptr), bondTypes_(bondTypes) {
        tab_.CopyFrom(structure.Tab());
        // Prepared once, then searched in every record.
        prepared_ = std::make_shared<const qel::Cstruct::TSubStrucQuery>(tab_);
    }
    py::object Search(const Record& record) const {
        uint8_t map[qel::Cstruct::MaxAtoms] = {};
        bool found;
        {
            py::gil_scoped_release release;
            found = record.Tab().SearchSubStruc(*prepared_, map, bondTypes_);
        }
        if (!found) return py::none();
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
};

}  // namespace

void BindRecords(py::module_& m) {
    py::class_<Refusal>(m, "Refusal", "A record that could not be read.")
        .def_readonly("index", &Refusal::index)
        .def_readonly("line", &Refusal::line)
        .def_property_readonly("name", [](const Refusal& r) { return ToPython(r.name); })
        .def_property_readonly("reason", [](const Refusal& r) { return ToPython(r.reason); });

    // Facts of the formula are None for a structure of more than 20 formula parts.
    auto withFormula = [](auto value) {
        return [value](const Record& r) -> py::object {
            const qelchem::FormulaFacts& f = r.Formula();
            return f.text.empty() ? py::object(py::none()) : py::cast(value(f));
        };
    };
    py::class_<Record>(m, "Record", "One structure record of a file.")
        .def_property_readonly("source", &Record::Source,
                               "The path or stream name the record was read from.")
        .def_property_readonly("index", &Record::Index, "The record's number, 1-based.")
        .def_property_readonly("line", &Record::Line, "The record's first line in its source.")
        .def_property_readonly(
            "name", [](const Record& r) { return ToPython(r.Tab().GetStrucName()); },
            "The structure's name (the first line of its record).")
        .def_property_readonly("cas", &Record::Cas, "The CAS number (n-nn-n), or None.")
        .def_property_readonly("data", &Record::Data,
                               "The SD data items that hold numbers: a dict of name to float.")
        .def_property_readonly(
            "atoms", [](const Record& r) { return r.Tab().GetNAtoms(); }, "The number of atoms.")
        .def_property_readonly("bonds", &Record::Bonds, "The number of bonds.")
        .def_property_readonly("rings", &Record::Rings,
                               "The size of the smallest set of smallest rings.")
        .def_property_readonly(
            "weight", [](const Record& r) { return r.Tab().CalcChemMolWeight(); },
            "The average molecular weight.")
        .def_property_readonly(
            "formula", withFormula([](const qelchem::FormulaFacts& f) { return f.text; }),
            "The formula as qelchem info prints it, \"C2H6O\"; None beyond 20 parts.")
        .def_property_readonly(
            "formula_parts",
            [](const Record& r) -> py::object {
                qel::Cform::TFormulaRec parts;
                if (!r.Tab().CalcMolecularFormula(parts)) return py::none();
                return FormulaObject(parts);
            },
            "The formula as a qel.Formula (parts and masses); None beyond 20 parts.")
        .def_property_readonly(
            "exact_mass", withFormula([](const qelchem::FormulaFacts& f) { return f.exactMass; }),
            "The monoisotopic mass; None beyond 20 formula parts.")
        .def_property_readonly("nominal_mass", withFormula([](const qelchem::FormulaFacts& f) {
                                   return f.nominalMass;
                               }),
                               "The nominal mass; None beyond 20 formula parts.")
        .def_property_readonly("fragments", &Record::Fragments,
                               "The counts of the fragment kinds (NSglBnd ... NNH2) as a dict.")
        .def("to_png", &Record::ToPng, py::arg("width") = 300, py::arg("height") = 200,
             py::arg("smooth") = false, py::arg("mode") = "hetero",
             "The structure as the bytes of a PNG picture, drawn as qelchem draw draws it: in "
             "the author's orientation, labels by mode (skeleton, hetero, all or numbers); "
             "smooth gives anti-aliased lines and labels.")
        .def(
            "_repr_png_", [](const Record& r) { return r.ToPng(300, 200, true, "hetero"); },
            "The smooth picture a notebook shows.")
        .def("__repr__", [](const Record& r) {
            return py::str("<qel.Record {} of {}: {}>")
                .format(r.Index(), r.Source(), ToPython(r.Tab().GetStrucName()));
        });

    py::class_<Source>(m, "RecordSource", "Cuts text that arrives in pieces into records.")
        .def(py::init<const std::string&, std::string>(), py::arg("format"), py::arg("name"))
        .def("feed", &Source::Feed, "The records and refusals this piece completes.")
        .def("finish", &Source::Finish, "The records and refusals still pending at the end.");

    py::class_<Query>(m, "Query", "A substructure query prepared once.")
        .def(py::init<const Record&, bool>(), py::arg("structure"), py::arg("bond_types"))
        .def("search", &Query::Search, py::arg("record"),
             "The record's atoms the query occupies (1-based, ascending), or None.")
        .def_property_readonly("atoms", &Query::Atoms);
}

}  // namespace qelpy
