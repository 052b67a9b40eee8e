// Formulas: parsing, printing, masses and the search by mass; CAS numbers.
#include <pybind11/stl.h>

#include <map>
#include <tuple>

#include "chem/cdata.h"
#include "chem/cform.h"
#include "chem/cstruct.h"
#include "chem/molfacts.h"
#include "chem/notation.h"
#include "python/src/bindings.h"

namespace py = pybind11;

namespace qelpy {

using qel::Cform::TFormulaRec;
using qel::Cform::TMolForm;

namespace {

// Exported to Python as DEFAULT_FORMULA_LIMIT and DEFAULT_SEARCH_BUDGET; formulas_of_mass itself
// takes limit and budget as required arguments.
constexpr int64_t kDefaultLimit = 1000;
constexpr int64_t kDefaultBudget = 50'000'000;

// The value behind qel.Formula: a formula record plus a net charge. Each construction goes through
// InHillOrder, so the parts are held in Hill order whatever order they arrived in.
class Formula {
  public:
    Formula(const TFormulaRec& parts, int32_t charge)
        : parts_(qel::Notation::InHillOrder(parts)), charge_(charge) {}
    // The standard notation: "CO2", "Ca(OH)2", "[13C]H4", "C10H16N+"; ValueError names the
    // position of what cannot be read.
    static Formula Parse(const std::string& text) {
        const qel::Notation::TParsedFormula f = qel::Notation::ParseFormula(text);
        // On failure the message gives ErrorPos as ParseFormula reports it, along with its error
        // text.
        if (!f.Ok)
            throw py::value_error("cannot read the formula '" + text + "' at position " +
                                  std::to_string(f.ErrorPos) + ": " + f.Error);
        return Formula(f.Formula, f.Charge);
    }

    std::string Text() const { return qel::Notation::HillText(parts_, charge_); }
    int32_t Charge() const { return charge_; }
    double ExactMass() const { return qel::Notation::ExactMass(parts_); }
    // Parts are indexed from 1 to NumAtoms; each adds its mass number times its count, so a part
    // with mass number 13 and count 2 adds 26.
    int32_t NominalMass() const {
        int32_t mass = 0;
        for (int32_t i = 1; i <= parts_.NumAtoms; ++i) mass += parts_.AtWgt[i] * parts_.AtCnt[i];
        return mass;
    }
    double Weight() const { return qel::Notation::AverageWeight(parts_); }
    // Counts parts, not atoms: a formula whose atoms fall into two parts gives 2, whatever the
    // counts.
    size_t Size() const { return size_t(parts_.NumAtoms); }
    std::vector<std::tuple<std::string, int, int>> Parts() const {
        std::vector<std::tuple<std::string, int, int>> parts;
        for (int32_t i = 1; i <= parts_.NumAtoms; ++i)
            parts.emplace_back(qel::Cdata::CElemSymb(parts_.AtNum[i]), parts_.AtWgt[i],
                               parts_.AtCnt[i]);
        return parts;
    }
    // (charge, ((atomic number, mass number, count), ...)): what a pickled formula carries.
    py::tuple State() const {
        py::list parts;
        for (int32_t i = 1; i <= parts_.NumAtoms; ++i)
            parts.append(py::make_tuple(parts_.AtNum[i], parts_.AtWgt[i], parts_.AtCnt[i]));
        return py::make_tuple(charge_, py::tuple(parts));
    }
    static Formula FromState(const py::tuple& state) {
        if (state.size() != 2) throw py::value_error("formula state: not a qel.Formula's state");
        // Each part must be a triple of ints; the cast raises before any range check.
        const auto parts = state[1].cast<std::vector<std::tuple<int, int, int>>>();
        // Checked before filling, because the record holds at most MaxFormParts parts.
        if (parts.size() > static_cast<size_t>(qel::Cform::MaxFormParts))
            throw py::value_error("formula state: more than 20 parts");
        TFormulaRec f;
        for (const auto& [z, mass, count] : parts) {
            // Mass number and count must fit in 0 to 255, since the record stores them as uint8_t.
            if (z < 1 || z > qel::Cstruct::MaxAtNum || mass < 0 || mass > 255 || count < 0 ||
                count > 255)
                throw py::value_error("formula state: a part out of range");
            ++f.NumAtoms;
            f.AtNum[f.NumAtoms] = static_cast<uint8_t>(z);
            f.AtWgt[f.NumAtoms] = static_cast<uint8_t>(mass);
            f.AtCnt[f.NumAtoms] = static_cast<uint8_t>(count);
        }
        // The rebuilt record goes through the constructor, so it is put in Hill order again.
        return Formula(f, state[0].cast<int32_t>());
    }
    bool operator==(const Formula& other) const {
        // Both sides are in Hill order, so comparing the (symbol, mass, count) lists does not
        // depend on the order the parts were given in.
        return charge_ == other.charge_ && Parts() == other.Parts();
    }

  private:
    TFormulaRec parts_;  // merged per nuclide, in Hill order
    int32_t charge_;
};

// A symbol of the element list as written in formulas: "C", "Cl", "D", "[13C]".
void addElement(const std::string& symbol, std::pair<int, int> range, TFormulaRec& lower,
                TFormulaRec& upper) {
    size_t pos = 0;
    int32_t z = 0, mass = 0;
    if (!qel::Notation::ReadElement(symbol, pos, z, mass) || pos != symbol.size())
        throw py::value_error("unknown element " + symbol);
    const auto [lo, hi] = range;
    // A non-empty reason from AddSearchRange means the range was refused; it is raised with the
    // symbol in front.
    if (const std::string why = qel::Notation::AddSearchRange(lower, upper, z, mass, lo, hi);
        !why.empty())
        throw py::value_error(symbol + ": " + why);
}

struct SearchResult {
    std::vector<Formula> found;
    // True when the final search call ran out of budget, so the list may be incomplete.
    bool stopped = false;
};

// The formulas of a mass with each element's count within its range, in search order, found
// within a budget of candidate counts.
SearchResult FormulasOfMass(double mass, const std::map<std::string, std::pair<int, int>>& elements,
                            bool exact, double tolerance, bool valence, bool evenElectron,
                            int64_t limit, int64_t budget) {
    if (mass < 0 || tolerance < 0 || limit < 0 || budget < 0)
        throw py::value_error("mass, tolerance, limit and budget must not be negative");
    if (elements.empty() || elements.size() > static_cast<size_t>(qel::Cform::MaxFormParts))
        throw py::value_error("between 1 and 20 elements");
    TFormulaRec lower, upper;
    for (const auto& [symbol, range] : elements) addElement(symbol, range, lower, upper);
    SearchResult result;
    // Released after the last check that can raise ValueError; from here on only C++ state is
    // touched.
    py::gil_scoped_release release;
    TMolForm form(nullptr);
    form.InitFindFormula(mass, tolerance, lower, upper);
    // Each pass asks for the next match; a limit of 0 returns at once with an empty list.
    while (static_cast<int64_t>(result.found.size()) < limit) {
        const qel::Cform::TSearchOutcome outcome =
            form.FindFormulaBounded(!exact, valence, evenElectron, budget);
        // Only the final call's outcome decides stopped; any outcome other than soFound ends the
        // loop.
        result.stopped = outcome == qel::Cform::soStopped;
        if (outcome != qel::Cform::soFound) break;
        // Formulas found by mass always carry charge 0.
        result.found.emplace_back(qel::Crecords::PartsOf(form), 0);
        // The search goes round again after its last combination: back at the upper counts.
        bool wrapped = true;
        // Example: with C 0..6 and H 0..12, the search has wrapped once its counts read 6 and 12
        // again, and the loop ends there.
        for (int32_t i = 1; i <= upper.NumAtoms; ++i)
            wrapped = wrapped && form.GetSearchCount(i) == upper.AtCnt[i];
        if (wrapped) break;
    }
    return result;
}

// The number of parts, straight from the type's length slot: scripts ask len() and the truth of
// every record's formula, and a pybind11 method costs a dispatch with type lookups each time.
Py_ssize_t formulaLength(PyObject* self) {
    try {
        // Any exception, including a failed cast when self is not a Formula, becomes a Python
        // error, and -1 is returned as the length slot requires.
        return static_cast<Py_ssize_t>(py::handle(self).cast<const Formula&>().Size());
    } catch (...) {
        SetPythonError();
        return -1;
    }
}

}  // namespace

py::object FormulaObject(const TFormulaRec& parts, int32_t charge) {
    return py::cast(Formula(parts, charge));
}

void BindFormulas(py::module_& m) {
    py::class_<Formula>(m, "Formula", "A molecular formula.",
                        py::custom_type_setup([](PyHeapTypeObject* type) {
                            // Set on the type object directly, so len() and the truth of a Formula
                            // both call formulaLength; a formula with no parts is false.
                            type->as_sequence.sq_length = formulaLength;
                        }))
        .def(py::init(&Formula::Parse), py::arg("text"))
        .def("__str__", &Formula::Text)
        .def("__repr__", [](const Formula& f) { return "Formula('" + f.Text() + "')"; })
        .def(
            "__eq__", [](const Formula& a, const Formula& b) { return a == b; }, py::is_operator())
        .def("__hash__", [](const Formula& f) { return py::hash(f.State()); })
        .def(py::pickle([](const Formula& f) { return f.State(); },
                        [](const py::tuple& state) { return Formula::FromState(state); }))
        .def_property_readonly("parts", &Formula::Parts,
                               "(symbol, mass number, count) of each part, in Hill order.")
        .def_property_readonly("charge", &Formula::Charge)
        .def_property_readonly("exact_mass", &Formula::ExactMass)
        .def_property_readonly("nominal_mass", &Formula::NominalMass)
        .def_property_readonly("weight", &Formula::Weight);
    m.def(
        "formulas_of_mass",
        [](double mass, const std::map<std::string, std::pair<int, int>>& elements, bool exact,
           double tolerance, bool valence, bool evenElectron, int64_t limit, int64_t budget) {
            SearchResult r = FormulasOfMass(mass, elements, exact, tolerance, valence, evenElectron,
                                            limit, budget);
            // Python gets a tuple (list of Formula, stopped).
            return py::make_tuple(py::cast(std::move(r.found)), r.stopped);
        },
        py::arg("mass"), py::arg("elements"), py::arg("exact"), py::arg("tolerance"),
        py::arg("valence"), py::arg("even_electron"), py::arg("limit"), py::arg("budget"));
    m.attr("DEFAULT_FORMULA_LIMIT") = kDefaultLimit;
    m.attr("DEFAULT_SEARCH_BUDGET") = kDefaultBudget;
    m.def("cas_valid", [](const std::string& text) {
        int32_t nr = -1;
        // Only ConvertStrToCASNr's verdict is returned; the parsed number is discarded.
        return qel::Cdata::ConvertStrToCASNr(text, nr);
    });
    m.def("cas_check_digit", [](const std::string& text) -> py::object {
        int32_t nr = -1;
        qel::Cdata::ConvertStrToCASNr(text, nr);
        // nr stays -1 when the text cannot be read as a CAS number, which gives None.
        if (nr < 0) return py::none();
        // Tries each last digit from 0 to 9 in place of the given one and returns the first that
        // CheckCASNr accepts; for nr 1234 it tries 1230 through 1239.
        for (int32_t d = 0; d <= 9; ++d)
            if (qel::Cdata::CheckCASNr(nr - nr % 10 + d)) return py::int_(d);
        // None when no digit passes the check.
        return py::none();
    });
}

}  // namespace qelpy
