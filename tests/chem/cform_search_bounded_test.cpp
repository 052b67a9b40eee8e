// The formula search with a work budget, the even-electron filter and nuclide masses.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "chem/cform.h"
#include "chem/notation.h"
#include "tests/support/formula_bounds.h"

namespace qel::Cform {
namespace {

using qel::test::Bound;
using qel::test::bounds;

using Counts = std::vector<int32_t>;

Counts countsOf(const TMolForm& f) {
    Counts c;
    for (int32_t i = 1; i <= f.GetNumAtoms(); ++i) c.push_back(f.GetAtCnt(i));
    return c;
}

const auto kCHNO = bounds({{6, 12, 0, 6}, {1, 1, 0, 14}, {7, 14, 0, 3}, {8, 16, 0, 3}});

// Hits of a fresh bounded search with an ample budget, and the budget it used.
std::vector<Counts> boundedHits(double target, bool nominal, bool evenElectron, int64_t& used) {
    TMolForm f(nullptr);
    f.InitFindFormula(target, 0.005, kCHNO.first, kCHNO.second);
    std::vector<Counts> hits;
    const int64_t start = 1'000'000'000;
    int64_t budget = start;
    while (f.FindFormulaBounded(nominal, false, evenElectron, budget) == soFound)
        hits.push_back(countsOf(f));
    used = start - budget;
    return hits;
}

TEST(CformSearchBounded, AmpleBudgetGivesTheUnboundedHitsInOrder) {
    for (const bool nominal : {true, false}) {
        SCOPED_TRACE(nominal);
        TMolForm f(nullptr);
        f.InitFindFormula(74.0368, 0.005, kCHNO.first, kCHNO.second);
        std::vector<Counts> unbounded;
        while (f.FindFormulaIntern(nominal, false)) unbounded.push_back(countsOf(f));
        int64_t used = 0;
        EXPECT_EQ(boundedHits(74.0368, nominal, false, used), unbounded);
        EXPECT_GT(used, 0);
        EXPECT_GE(unbounded.size(), 2u);
    }
}

// Even electron count = whole rings plus double bonds: 2C + 2 + N - H is even.
TEST(CformSearchBounded, EvenElectronKeepsExactlyTheHitsWithWholeRingsPlusDoubleBonds) {
    int64_t used = 0;
    const std::vector<Counts> all = boundedHits(74, true, false, used);
    std::vector<Counts> whole;
    for (const Counts& c : all)
        if ((2 * c[0] + 2 + c[2] - c[1]) % 2 == 0) whole.push_back(c);
    ASSERT_LT(whole.size(), all.size());  // the range holds radicals such as C2H4NO2
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(boundedHits(74, true, true, used), whole);
}

// Fifteen elements of 0..255 atoms at mass 3000 within 1e-7: the search cannot finish in any
// reasonable time, so the budget must end it.
TEST(CformSearchBounded, StopsWhenTheBudgetRunsOutAndStaysWhereItWas) {
    const uint8_t elements[][2] = {{6, 12},  {1, 1},  {7, 14},  {8, 16},  {16, 32},
                                   {15, 31}, {9, 19}, {17, 35}, {35, 79}, {53, 127},
                                   {14, 28}, {5, 11}, {11, 23}, {19, 39}, {12, 24}};
    TFormulaRec lower, upper;
    for (const auto& e : elements) qel::Notation::AddSearchRange(lower, upper, e[0], e[1], 0, 255);
    TMolForm f(nullptr);
    f.InitFindFormula(3000.0, 1e-7, lower, upper);
    int64_t budget = 2'000'000;
    // C250 weighs exactly 3000 and comes first; a few more hits may follow before the budget
    // runs out.
    ASSERT_EQ(f.FindFormulaBounded(false, true, false, budget), soFound);
    EXPECT_EQ(countsOf(f), (Counts{250, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    TSearchOutcome outcome = soFound;
    Counts hit, next;
    while (outcome == soFound) {
        hit = countsOf(f);
        next.clear();
        for (int32_t i = 1; i <= upper.NumAtoms; ++i) next.push_back(f.GetSearchCount(i));
        outcome = f.FindFormulaBounded(false, true, false, budget);
    }
    EXPECT_EQ(outcome, soStopped);
    EXPECT_EQ(budget, 0);
    // The formula and the search position are those of the last hit.
    EXPECT_EQ(countsOf(f), hit);
    for (int32_t i = 1; i <= upper.NumAtoms; ++i)
        EXPECT_EQ(f.GetSearchCount(i), next[size_t(i - 1)]);
    // Out of budget, a further call stops at once.
    EXPECT_EQ(f.FindFormulaBounded(false, true, false, budget), soStopped);
}

TEST(CformSearchBounded, AStoppedSearchResumesWhereItWas) {
    TMolForm ref(nullptr), f(nullptr);
    ref.InitFindFormula(74, 0.05, kCHNO.first, kCHNO.second);
    f.InitFindFormula(74, 0.05, kCHNO.first, kCHNO.second);
    int64_t ample = 1'000'000'000;
    ASSERT_EQ(ref.FindFormulaBounded(true, false, false, ample), soFound);
    int64_t little = 3;
    ASSERT_EQ(f.FindFormulaBounded(true, false, false, little), soStopped);
    int64_t more = 1'000'000'000;
    ASSERT_EQ(f.FindFormulaBounded(true, false, false, more), soFound);
    EXPECT_EQ(countsOf(f), countsOf(ref));
}

// The bounded search weighs each part as its nuclide: [13C]H4 at 17.0347; the search by
// element masses sees 16.0313 there.
TEST(CformSearchBounded, ExactMassesOfIsotopes) {
    const auto labelled = bounds({{6, 13, 1, 1}, {1, 1, 0, 4}});
    TMolForm f(nullptr);
    f.InitFindFormula(17.0347, 0.001, labelled.first, labelled.second);
    int64_t budget = 1000;
    ASSERT_EQ(f.FindFormulaBounded(false, false, false, budget), soFound);
    EXPECT_EQ(countsOf(f), (Counts{1, 4}));
    TMolForm byElement(nullptr);
    byElement.InitFindFormula(17.0347, 0.001, labelled.first, labelled.second);
    EXPECT_FALSE(byElement.FindFormulaExactMass(false));
}

}  // namespace
}  // namespace qel::Cform
