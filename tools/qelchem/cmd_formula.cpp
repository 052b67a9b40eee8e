// qelchem formula: the formula search by mass of TMolForm, every hit printed, or the masses of
// formulas given as text.
#include <cstdio>

#include "chem/cform.h"
#include "chem/molfacts.h"
#include "chem/notation.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/output.h"

namespace qelchem {

using qel::Cform::TFormulaRec;
using qel::Crecords::DescribeFormula;
using qel::Crecords::FormulaFacts;
using qel::Crecords::FormulaOrder;
using qel::Crecords::PartsOf;

namespace {

// Default for --max, the number of hits printed before the search stops.
constexpr int64_t kDefaultMax = 1000;
// Default for --budget, the bound on candidates handed to FindFormulaBounded.
constexpr int64_t kDefaultBudget = 50'000'000;
// Exit code for a search cut short by the budget, kept apart from plain success and failure.
constexpr int kExitStopped = 3;

// One item of --elements: an element as in a formula ("C", "Cl", "D", "[13C]") followed by
// "lo-hi" or a single count.
void addElementRange(const std::string& item, TFormulaRec& lower, TFormulaRec& upper) {
    // ReadElement reads from position 0 and leaves p after the element, so for "Cl0-4" the counts
    // text is "0-4".
    size_t p = 0;
    int32_t z = 0, mass = 0;
    if (!qel::Notation::ReadElement(item, p, z, mass))
        throw UsageError{"--elements: no element at the start of " + item};
    const std::string counts = item.substr(p);
    const size_t dash = counts.find('-');
    // Without a dash, find gives npos and substr(0, npos) takes the whole text, so "C6" gives lo =
    // hi = 6. "C1-10" gives lo 1 and hi 10.
    const int64_t lo = ParseInteger(counts.substr(0, dash), "--elements " + item);
    const int64_t hi = dash == std::string::npos
                           ? lo
                           : ParseInteger(counts.substr(dash + 1), "--elements " + item);
    // An empty reason means the range was added to lower and upper; any other text becomes the
    // usage error.
    if (const std::string why = qel::Notation::AddSearchRange(lower, upper, z, mass, lo, hi);
        !why.empty())
        throw UsageError{"--elements: " + why + " (" + item + ")"};
}

void parseElements(const std::string& text, TFormulaRec& lower, TFormulaRec& upper) {
    size_t start = 0;
    // The test is <= so that the text after the last comma is read too. An empty text or a
    // trailing comma still hands an empty item to addElementRange.
    while (start <= text.size()) {
        // Without a further comma, find gives npos, which min turns into the end of the text. For
        // "C1-10,H0-20" the items are "C1-10" and then "H0-20", and start ends at size + 1, past
        // the loop.
        const size_t comma = std::min(text.find(',', start), text.size());
        addElementRange(text.substr(start, comma - start), lower, upper);
        start = comma + 1;
    }
}

std::string formulaText(const TFormulaRec& rec, int32_t charge, FormulaOrder order) {
    return DescribeFormula(rec, charge, order).text;
}

// The search goes round again after its last combination; back at the upper counts after a hit
// means every combination has been seen.
bool wrappedAround(const qel::Cform::TMolForm& form, const TFormulaRec& upper) {
    // The positions 1 to upper.NumAtoms are compared one by one; any count that differs means the
    // search is still partway through.
    for (int32_t i = 1; i <= upper.NumAtoms; ++i)
        if (form.GetSearchCount(i) != upper.AtCnt[i]) return false;
    return true;
}

// Formulas given as text: the formula as printed, exact mass, nominal mass, average weight.
int describeFormulas(const Args& args, FormulaOrder order) {
    for (const std::string& text : args.Operands()) {
        const qel::Notation::TParsedFormula f = qel::Notation::ParseFormula(text);
        if (!f.Ok) {
            Warn("cannot read the formula '" + text + "' at position " +
                 std::to_string(f.ErrorPos) + ": " + f.Error);
            return kExitFailure;
        }
        const FormulaFacts facts = DescribeFormula(f.Formula, f.Charge, order);
        Print("%s\t%.5f\t%d\t%.4f\n", facts.text.c_str(), facts.exactMass, facts.nominalMass,
              qel::Notation::AverageWeight(f.Formula));
    }
    return kExitOk;
}

// exact, valence and evenElectron come from their flags; max bounds the hits printed and budget
// bounds the candidates tried.
struct SearchOptions {
    bool exact, valence, evenElectron;
    FormulaOrder order;
    int64_t max, budget;
};

int search(qel::Cform::TMolForm& form, const TFormulaRec& upper, const SearchOptions& o) {
    int64_t budget = o.budget;
    // found counts only hits. The loop also ends early on exhaustion, a stop or a wrap-around.
    for (int64_t found = 0; found < o.max;) {
        // The first flag is the inverse of --exact. A single budget variable is handed to every
        // call of the loop.
        const qel::Cform::TSearchOutcome outcome =
            form.FindFormulaBounded(!o.exact, o.valence, o.evenElectron, budget);
        if (outcome == qel::Cform::soStopped) {
            // The message gives the bound as it was set, not the local budget variable.
            Warn("stopped after " + std::to_string(o.budget) +
                 " candidates before the search was complete; --budget sets the bound");
            return kExitStopped;
        }
        // Exhaustion is a normal end: the exit code stays OK.
        if (outcome == qel::Cform::soExhausted) break;
        ++found;
        // PartsOf reads the formula that the hit just found has left in form.
        const TFormulaRec rec = PartsOf(form);
        Print("%s\t%.5f\n", formulaText(rec, 0, o.order).c_str(), qel::Notation::ExactMass(rec));
        // The check runs after the hit is printed, so the hit that lands back on the upper counts
        // is still shown once.
        if (wrappedAround(form, upper)) break;
    }
    return kExitOk;
}

// A missing option gives otherwise. *text is only used in the error, which needs value < 0, and
// the defaults passed here are positive, so the error only arises from a value that was given.
int64_t nonNegative(const Args& args, const char* option, int64_t otherwise) {
    const auto text = args.Value(option);
    const int64_t value = text ? ParseInteger(*text, option) : otherwise;
    if (value < 0) throw UsageError{std::string(option) + " must not be negative: " + *text};
    return value;
}

}  // namespace

int RunFormula(const Args& args) {
    const FormulaOrder order = FormulaOrderFrom(args);
    const auto massText = args.Value("--mass");
    const auto elements = args.Value("--elements");
    // Operands with neither --mass nor --elements are formulas to describe. Any other mix has to
    // be a full search with no operands.
    if (!args.Operands().empty() && !massText && !elements) return describeFormulas(args, order);
    if (!massText || !elements) throw UsageError{"--mass and --elements are required"};
    if (!args.Operands().empty()) throw UsageError{"give formulas or a search, not both"};
    const double mass = ParseNumber(*massText, "--mass");
    // Without --tol the tolerance is 0.005.
    const double tol = args.Value("--tol") ? ParseNumber(*args.Value("--tol"), "--tol") : 0.005;
    if (mass < 0) throw UsageError{"--mass must not be negative: " + *massText};
    if (tol < 0) throw UsageError{"--tol must not be negative: " + *args.Value("--tol")};
    const SearchOptions options{args.Has("--exact"),
                                args.Has("--valence"),
                                args.Has("--even-electron"),
                                order,
                                nonNegative(args, "--max", kDefaultMax),
                                nonNegative(args, "--budget", kDefaultBudget)};
    // parseElements fills both bounds. upper is kept for wrappedAround.
    TFormulaRec lower, upper;
    parseElements(*elements, lower, upper);
    qel::Cform::TMolForm form(nullptr);
    // InitFindFormula sets up the mass, tolerance and bounds that the FindFormulaBounded calls in
    // search work from, so it comes first.
    form.InitFindFormula(mass, tol, lower, upper);
    return search(form, upper, options);
}

}  // namespace qelchem
