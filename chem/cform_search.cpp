/*
 * Runs the formula search by mass. InitFindFormula stores the query and sets the odometer counts
 * to the upper bounds. findFormula then builds or reuses a SearchPlan for that query and lets it
 * move a copy of the counts to the next hit. A hit becomes FParts and the counts step one past it,
 * so repeated calls list hits in order.
 */
#include <memory>

#include "chem/cform.h"
#include "chem/cform_search_internal.h"

namespace qel::Cform {

bool TMolForm::InitFindFormula(double Target, double Tolerance, const TFormulaRec& Lower,
                               const TFormulaRec& Upper) {
    FTargetMass = Target;
    FMassTolerance = Tolerance;
    FMinFormula = Lower;
    FMaxFormula = Upper;
    // An upper NumAtoms outside 1..20 leaves the counts as they were.
    const int32_t n = Upper.NumAtoms >= 1 && Upper.NumAtoms <= MaxFormParts ? Upper.NumAtoms : 0;
    for (int32_t i = 1; i <= n; ++i) FSearchCounts[i] = Upper.AtCnt[i];
    return true;
}

bool TMolForm::FindFormulaNominalMass(bool ValenceTest) {
    return FindFormulaIntern(true, ValenceTest);
}

bool TMolForm::FindFormulaExactMass(bool ValenceTest) {
    return FindFormulaIntern(false, ValenceTest);
}

int32_t TMolForm::GetSearchCount(int32_t i) const {
    return i >= 1 && i <= MaxFormParts ? FSearchCounts[i] : 0;
}

bool TMolForm::nextCombination() {
    // Needs FSearchPlan, which findFormula sets before calling this.
    int32_t i = FSearchPlan->Parts();
    bool carry = true;
    while (carry && i != 0) {
        --FSearchCounts[i];
        // With lower (0,0), upper (2,1) and counts (1,0), part 2 drops below 0 and resets to 1,
        // then part 1 becomes 0, giving (0,1).
        carry = FSearchCounts[i] < FMinFormula.AtCnt[i];
        if (carry) {
            FSearchCounts[i] = FMaxFormula.AtCnt[i];
            --i;
        }
    }
    // False only when part 1 wrapped, leaving every count back at its upper bound.
    return i != 0;
}

bool TMolForm::FindFormulaIntern(bool Nominal, bool ValenceTest) {
    // Element masses, no electron filter and no budget.
    return findFormula(Nominal, SearchLimits{ValenceTest, false, false, nullptr}) == soFound;
}

TSearchOutcome TMolForm::FindFormulaBounded(bool Nominal, bool ValenceTest, bool EvenElectron,
                                            int64_t& Budget) {
    return findFormula(Nominal, SearchLimits{ValenceTest, EvenElectron, true, &Budget});
}

TSearchOutcome TMolForm::findFormula(bool Nominal, const SearchLimits& limits) {
    const SearchQuery query{Nominal,     FTargetMass, FMassTolerance,
                            FMinFormula, FMaxFormula, limits.nuclideMasses};
    // The plan is rebuilt when any field differs, nuclideMasses included, so alternating bounded
    // and unbounded calls rebuild it.
    if (!FSearchPlan || !(FSearchPlan->Query() == query))
        FSearchPlan = std::make_shared<const SearchPlan>(query);
    const int32_t n = FSearchPlan->Parts();
    // The plan works on a copy, so soStopped leaves FSearchCounts unchanged.
    SearchCounts counts = FSearchCounts;
    const TSearchOutcome outcome = FSearchPlan->FindFrom(counts, limits);
    if (outcome == soFound) {
        FSearchCounts = counts;
        // FMaxFormula supplies the atomic and mass numbers of every part.
        FParts = FMaxFormula;
        FParts.NumAtoms = n;
        for (int32_t i = 1; i <= n; ++i) FParts.AtCnt[i] = uint8_t(counts[i] & 0xFF);
        // If the hit was the last combination, the counts wrap to the upper bounds and the next
        // call starts again from the top.
        nextCombination();
    } else if (outcome == soExhausted) {
        // The enumeration ran to its end and starts again at the upper counts.
        for (int32_t i = 1; i <= n; ++i) FSearchCounts[i] = FMaxFormula.AtCnt[i];
    }
    repaint();
    return outcome;
}

}  // namespace qel::Cform
