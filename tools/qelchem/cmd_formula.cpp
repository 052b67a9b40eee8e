// qelchem formula: the formula search by mass of TMolForm, every hit printed.
#include <cctype>
#include <cstdio>

#include "chem/cdata.h"
#include "chem/cform.h"
#include "chem/molfacts.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/output.h"

namespace qelchem {

using qel::Cform::TFormulaRec;
using qel::Crecords::DescribeFormula;
using qel::Crecords::FormulaFacts;
using qel::Crecords::PartsOf;

namespace {

constexpr int64_t kDefaultMax = 1000;

// One item of --elements: a symbol followed by "lo-hi" or a single count.
void addElementRange(const std::string& item, TFormulaRec& lower, TFormulaRec& upper) {
    size_t p = 0;
    while (p < item.size() && std::isalpha(static_cast<unsigned char>(item[p]))) ++p;
    const int32_t z = qel::Cdata::AtomicNumber(item.substr(0, p));
    if (z == 0) throw UsageError{"--elements: unknown element in " + item};
    const std::string counts = item.substr(p);
    const size_t dash = counts.find('-');
    const int64_t lo = ParseInteger(counts.substr(0, dash), "--elements " + item);
    const int64_t hi = dash == std::string::npos
                           ? lo
                           : ParseInteger(counts.substr(dash + 1), "--elements " + item);
    const int32_t mass = qel::Cdata::IntAtWeight(z);
    if (lo < 0 || hi < lo || hi > 255 || mass > 255)
        throw UsageError{"--elements: counts must satisfy 0 <= lo <= hi <= 255 in " + item};
    for (int32_t i = 1; i <= upper.NumAtoms; ++i)
        if (upper.AtNum[i] == z) throw UsageError{"--elements: element given twice in " + item};
    if (upper.NumAtoms == qel::Cform::MaxFormParts)
        throw UsageError{"--elements: at most 20 elements"};
    const int32_t i = ++upper.NumAtoms;
    lower.NumAtoms = i;
    lower.AtNum[i] = upper.AtNum[i] = static_cast<uint8_t>(z);
    lower.AtWgt[i] = upper.AtWgt[i] = static_cast<uint8_t>(mass);
    lower.AtCnt[i] = static_cast<uint8_t>(lo);
    upper.AtCnt[i] = static_cast<uint8_t>(hi);
}

void parseElements(const std::string& text, TFormulaRec& lower, TFormulaRec& upper) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        addElementRange(text.substr(start, comma - start), lower, upper);
        start = comma + 1;
    }
}

// The search goes round again after its last combination; back at the upper counts after a hit
// means every combination has been seen.
bool wrappedAround(const qel::Cform::TMolForm& form, const TFormulaRec& upper) {
    for (int32_t i = 1; i <= upper.NumAtoms; ++i)
        if (form.GetSearchCount(i) != upper.AtCnt[i]) return false;
    return true;
}

}  // namespace

int RunFormula(const Args& args) {
    const auto massText = args.Value("--mass");
    const auto elements = args.Value("--elements");
    if (!massText || !elements) throw UsageError{"--mass and --elements are required"};
    const double mass = ParseNumber(*massText, "--mass");
    const bool exact = args.Has("--exact");
    const double tol = args.Value("--tol") ? ParseNumber(*args.Value("--tol"), "--tol") : 0.005;
    const int64_t max =
        args.Value("--max") ? ParseInteger(*args.Value("--max"), "--max") : kDefaultMax;
    if (mass < 0) throw UsageError{"--mass must not be negative: " + *massText};
    if (tol < 0) throw UsageError{"--tol must not be negative: " + *args.Value("--tol")};
    if (max < 0) throw UsageError{"--max must not be negative: " + *args.Value("--max")};
    const bool valence = args.Has("--valence");
    TFormulaRec lower, upper;
    parseElements(*elements, lower, upper);
    qel::Cform::TMolForm form(nullptr);
    form.InitFindFormula(mass, tol, lower, upper);
    for (int64_t found = 0; found < max;) {
        const bool hit =
            exact ? form.FindFormulaExactMass(valence) : form.FindFormulaNominalMass(valence);
        if (!hit) break;
        ++found;
        const FormulaFacts f = DescribeFormula(PartsOf(form));
        Print("%s\t%.5f\n", f.text.c_str(), f.exactMass);
        if (wrappedAround(form, upper)) break;
    }
    return kExitOk;
}

}  // namespace qelchem
