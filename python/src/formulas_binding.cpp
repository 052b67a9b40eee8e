// Formulas: parsing, printing, masses and the search by mass; CAS numbers.
#include <pybind11/stl.h>

#include <cctype>
#include <map>
#include <tuple>

#include "chem/cdata.h"
#include "chem/cform.h"
#include "chem/molfacts.h"
#include "python/src/bindings.h"

namespace py = pybind11;

namespace qelpy {

using qel::Cform::TFormulaRec;
using qel::Cform::TMolForm;

namespace {

constexpr int64_t kDefaultLimit = 1000;

class Formula {
  public:
    explicit Formula(const TFormulaRec& parts) : parts_(parts) {}
    // Brackets multiply their content, "(CH3)2"; ValueError names the first part not read.
    static Formula Parse(const std::string& text) {
        TMolForm form(nullptr);
        checkReadable(form, text);
        form.SetMolFormula(text);
        if (form.GetNumAtoms() == 0) throw py::value_error("no formula in '" + text + "'");
        return Formula(qel::Crecords::PartsOf(form));
    }

    std::string Text() const { return qel::Crecords::DescribeFormula(parts_).text; }
    double ExactMass() const { return qel::Crecords::DescribeFormula(parts_).exactMass; }
    int32_t NominalMass() const { return qel::Crecords::DescribeFormula(parts_).nominalMass; }
    double Weight() const {
        TMolForm form(nullptr);
        load(form);
        return form.ChemMolWgt();
    }
    size_t Size() const {
        size_t n = 0;
        for (int32_t i = 1; i <= parts_.NumAtoms; ++i) n += parts_.AtCnt[i] > 0;
        return n;
    }
    std::vector<std::tuple<std::string, int, int>> Parts() const {
        std::vector<std::tuple<std::string, int, int>> parts;
        for (int32_t i = 1; i <= parts_.NumAtoms; ++i)
            if (parts_.AtCnt[i] > 0)
                parts.emplace_back(qel::Cdata::CElemSymb(parts_.AtNum[i]), parts_.AtWgt[i],
                                   parts_.AtCnt[i]);
        return parts;
    }

  private:
    // The parser stops quietly at a part it cannot read; a formula read in part is an error.
    static void checkReadable(const TMolForm& form, const std::string& text) {
        int32_t pos = 1;
        const auto length = static_cast<int32_t>(text.size());
        while (pos <= length) {
            const char c = text[static_cast<size_t>(pos - 1)];
            if (c == '(' || c == ' ') {
                ++pos;
                continue;
            }
            if (c == ')') {  // the multiplier follows
                ++pos;
                while (pos <= length && std::isdigit(static_cast<unsigned char>(text[pos - 1])))
                    ++pos;
                continue;
            }
            int32_t z = 0, mass = 0, count = 0;
            const int32_t before = pos;
            if (!form.ScanNextFormPart(text, pos, z, mass, count) || pos == before)
                throw py::value_error("cannot read the formula '" + text + "' at '" +
                                      text.substr(static_cast<size_t>(before - 1)) + "'");
        }
    }
    void load(TMolForm& form) const {
        form.Clear();
        for (int32_t i = 1; i <= parts_.NumAtoms; ++i) {
            form.SetNumAtoms(i);
            form.SetAtNum(i, parts_.AtNum[i]);
            form.SetAtWgt(i, parts_.AtWgt[i]);
            form.SetAtCnt(i, parts_.AtCnt[i]);
        }
    }

    TFormulaRec parts_;
};

// The formulas of a mass with each element's count within its range, in search order.
std::vector<Formula> FormulasOfMass(double mass,
                                    const std::map<std::string, std::pair<int, int>>& elements,
                                    bool exact, double tolerance, bool valence, int64_t limit) {
    if (mass < 0 || tolerance < 0 || limit < 0)
        throw py::value_error("mass, tolerance and limit must not be negative");
    if (elements.empty() || elements.size() > static_cast<size_t>(qel::Cform::MaxFormParts))
        throw py::value_error("between 1 and 20 elements");
    TFormulaRec lower, upper;
    for (const auto& [symbol, range] : elements) {
        const int32_t z = qel::Cdata::AtomicNumber(symbol);
        const auto [lo, hi] = range;
        if (z == 0) throw py::value_error("unknown element " + symbol);
        if (lo < 0 || hi < lo || hi > 255 || qel::Cdata::IntAtWeight(z) > 255)
            throw py::value_error("counts of " + symbol + " must satisfy 0 <= lo <= hi <= 255");
        const int32_t i = ++upper.NumAtoms;
        lower.NumAtoms = i;
        lower.AtNum[i] = upper.AtNum[i] = static_cast<uint8_t>(z);
        lower.AtWgt[i] = upper.AtWgt[i] = static_cast<uint8_t>(qel::Cdata::IntAtWeight(z));
        lower.AtCnt[i] = static_cast<uint8_t>(lo);
        upper.AtCnt[i] = static_cast<uint8_t>(hi);
    }
    std::vector<Formula> found;
    py::gil_scoped_release release;
    TMolForm form(nullptr);
    form.InitFindFormula(mass, tolerance, lower, upper);
    while (static_cast<int64_t>(found.size()) < limit &&
           (exact ? form.FindFormulaExactMass(valence) : form.FindFormulaNominalMass(valence))) {
        found.emplace_back(qel::Crecords::PartsOf(form));
        // The search goes round again after its last combination: back at the upper counts.
        bool wrapped = true;
        for (int32_t i = 1; i <= upper.NumAtoms; ++i)
            wrapped = wrapped && form.GetSearchCount(i) == upper.AtCnt[i];
        if (wrapped) break;
    }
    return found;
}

// The number of parts, straight from the type's length slot: scripts ask len() and the truth of
// every record's formula, and a pybind11 method costs a dispatch with type lookups each time.
Py_ssize_t formulaLength(PyObject* self) {
    try {
        return static_cast<Py_ssize_t>(py::handle(self).cast<const Formula&>().Size());
    } catch (...) {
        SetPythonError();
        return -1;
    }
}

}  // namespace

py::object FormulaObject(const TFormulaRec& parts) { return py::cast(Formula(parts)); }

void BindFormulas(py::module_& m) {
    py::class_<Formula>(m, "Formula", "A molecular formula.",
                        py::custom_type_setup([](PyHeapTypeObject* type) {
                            type->as_sequence.sq_length = formulaLength;
                        }))
        .def(py::init(&Formula::Parse), py::arg("text"))
        .def("__str__", &Formula::Text)
        .def("__repr__", [](const Formula& f) { return "Formula('" + f.Text() + "')"; })
        .def("__eq__", [](const Formula& a, const Formula& b) { return a.Parts() == b.Parts(); })
        .def_property_readonly("parts", &Formula::Parts,
                               "(symbol, mass number, count) of each part, in order.")
        .def_property_readonly("exact_mass", &Formula::ExactMass)
        .def_property_readonly("nominal_mass", &Formula::NominalMass)
        .def_property_readonly("weight", &Formula::Weight);
    m.def("formulas_of_mass", &FormulasOfMass, py::arg("mass"), py::arg("elements"),
          py::arg("exact"), py::arg("tolerance"), py::arg("valence"), py::arg("limit"));
    m.attr("DEFAULT_FORMULA_LIMIT") = kDefaultLimit;
    m.def("cas_valid", [](const std::string& text) {
        int32_t nr = -1;
        return qel::Cdata::ConvertStrToCASNr(text, nr);
    });
    m.def("cas_check_digit", [](const std::string& text) -> py::object {
        int32_t nr = -1;
        qel::Cdata::ConvertStrToCASNr(text, nr);
        if (nr < 0) return py::none();
        for (int32_t d = 0; d <= 9; ++d)
            if (qel::Cdata::CheckCASNr(nr - nr % 10 + d)) return py::int_(d);
        return py::none();
    });
}

}  // namespace qelpy
