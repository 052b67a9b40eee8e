#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <set>
#include <tuple>
#include <vector>

#include "chem/cform.h"

namespace qel::Cform {
namespace {

struct Bound {
    uint8_t atNum, atWgt, lower, upper;
};

// Upper and lower formulas for a list of elements with their count ranges.
std::pair<TFormulaRec, TFormulaRec> bounds(std::initializer_list<Bound> parts) {
    TFormulaRec lower, upper;
    for (const Bound& b : parts) {
        const int32_t i = ++upper.NumAtoms;
        upper.AtNum[i] = b.atNum;
        upper.AtWgt[i] = b.atWgt;
        upper.AtCnt[i] = b.upper;
        lower.AtCnt[i] = b.lower;
    }
    lower.NumAtoms = upper.NumAtoms;
    return {lower, upper};
}

const auto kCHO = bounds({{6, 12, 0, 10}, {1, 1, 0, 22}, {8, 16, 0, 4}});

using Counts = std::vector<int32_t>;

Counts countsOf(const TMolForm& f) {
    Counts c;
    for (int32_t i = 1; i <= f.GetNumAtoms(); ++i) c.push_back(f.GetAtCnt(i));
    return c;
}

// Every hit of a fresh search, in the order found.
std::vector<Counts> allHits(double target, bool nominal, bool valence, double tolerance = 0.05) {
    TMolForm f(nullptr);
    f.InitFindFormula(target, tolerance, kCHO.first, kCHO.second);
    std::vector<Counts> hits;
    while (f.FindFormulaIntern(nominal, valence)) hits.push_back(countsOf(f));
    return hits;
}

TEST(CformSearch, NominalWithValenceTestDeliversOneFormulaAfterAnother) {
    TMolForm f(nullptr);
    EXPECT_TRUE(f.InitFindFormula(46.0, 0.05, kCHO.first, kCHO.second));
    ASSERT_TRUE(f.FindFormulaNominalMass(true));
    EXPECT_EQ(f.AsString(0), "C2 H6 O ");
    EXPECT_EQ(f.GetAtWgt(3), 16);
    ASSERT_TRUE(f.FindFormulaNominalMass(true));
    EXPECT_EQ(f.AsString(0), "C H2 O2 ");
    EXPECT_FALSE(f.FindFormulaNominalMass(true));
    EXPECT_EQ(f.AsString(0), "C H2 O2 ");  // a miss leaves the last hit displayed
    EXPECT_EQ(f.GetFormulaText(), "H2O");  // the search never touches the text
    for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(f.GetSearchCount(i), kCHO.second.AtCnt[i]);
    // Back at the start: the enumeration begins again.
    ASSERT_TRUE(f.FindFormulaNominalMass(true));
    EXPECT_EQ(f.AsString(0), "C2 H6 O ");
}

TEST(CformSearch, WithoutValenceTestEveryCombinationOfTheMassIsFoundOnceInOdometerOrder) {
    const std::vector<Counts> hits = allHits(46.0, true, false);
    std::set<Counts> expected;
    for (int c = 0; c <= 10; ++c)
        for (int h = 0; h <= 22; ++h)
            for (int o = 0; o <= 4; ++o)
                if (12 * c + h + 16 * o == 46) expected.insert({c, h, o});
    EXPECT_EQ(std::set<Counts>(hits.begin(), hits.end()), expected);
    EXPECT_EQ(hits.size(), expected.size());
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_GT(hits[i - 1], hits[i]);  // counting down
    EXPECT_TRUE(expected.count({0, 14, 2}));
    const std::vector<Counts> valid = allHits(46.0, true, true);
    EXPECT_EQ(valid, (std::vector<Counts>{{2, 6, 1}, {1, 2, 2}}));
}

TEST(CformSearch, NominalTargetIsRoundedHalvesToEven) {
    const std::pair<double, double> cases[] = {{46.4, 46}, {45.6, 46}, {46.5, 46}, {47.5, 48}};
    for (const auto& [target, rounded] : cases)
        EXPECT_EQ(allHits(target, true, true), allHits(rounded, true, true)) << target;
    EXPECT_NE(allHits(46.0, true, true), allHits(47.0, true, true));
    for (double odd : {std::nan(""), 1e300, -46.0}) EXPECT_TRUE(allHits(odd, true, false).empty());
}

TEST(CformSearch, ExactMassWithinTolerance) {
    EXPECT_EQ(allHits(46.0419, false, true, 0.0005), (std::vector<Counts>{{2, 6, 1}}));
    // C2 H6 O1 is 46.041865: 0.000535 away is outside the tolerance.
    EXPECT_TRUE(allHits(46.0424, false, true, 0.0005).empty());
    EXPECT_EQ(allHits(46.0424, false, true, 0.0006), (std::vector<Counts>{{2, 6, 1}}));
}

TEST(CformSearch, DeuteriumCountsTwoNominallyAndHydrogenExactly) {
    const auto cd4 = bounds({{6, 12, 1, 1}, {1, 2, 4, 4}});
    TMolForm f(nullptr);
    f.InitFindFormula(20.0, 0.001, cd4.first, cd4.second);
    ASSERT_TRUE(f.FindFormulaNominalMass(false));
    EXPECT_EQ(f.AsString(1), "12C1 2D4 ");
    // One combination only: it is found again on every call.
    EXPECT_TRUE(f.FindFormulaNominalMass(false));
    f.InitFindFormula(16.0313, 0.001, cd4.first, cd4.second);
    EXPECT_TRUE(f.FindFormulaExactMass(false));
    f.InitFindFormula(20.0, 0.001, cd4.first, cd4.second);
    EXPECT_FALSE(f.FindFormulaExactMass(false));
}

TEST(CformSearch, DegenerateBounds) {
    TMolForm f(nullptr);
    // No parts, or a part count the record cannot hold: nothing to search.
    for (int32_t n : {0, -3, 21, 1000}) {
        TFormulaRec upper;
        upper.NumAtoms = n;
        f.InitFindFormula(0.0, 0.05, TFormulaRec{}, upper);
        EXPECT_FALSE(f.FindFormulaNominalMass(false)) << n;
        EXPECT_FALSE(f.FindFormulaExactMass(false)) << n;
        EXPECT_EQ(f.AsString(0), "H2 O ");
    }
    // A lower count above the upper one keeps the part at its upper count.
    const auto odd = bounds({{6, 12, 5, 2}, {1, 1, 0, 4}});
    f.InitFindFormula(26.0, 0.05, odd.first, odd.second);
    ASSERT_TRUE(f.FindFormulaNominalMass(false));
    EXPECT_EQ(countsOf(f), (Counts{2, 2}));
    EXPECT_FALSE(f.FindFormulaNominalMass(false));
}

TEST(CformSearch, ZeroCountsStayInTheFormula) {
    TMolForm f(nullptr);
    f.InitFindFormula(48.0, 0.05, kCHO.first, kCHO.second);
    ASSERT_TRUE(f.FindFormulaNominalMass(true));
    EXPECT_EQ(countsOf(f), (Counts{4, 0, 0}));
    EXPECT_EQ(f.AsString(0), "C4   ");
    EXPECT_EQ(f.NominalMolWgt(), 48);
}

TEST(CformSearch, AssignCarriesTheSearchOn) {
    TMolForm a(nullptr), b(nullptr);
    a.InitFindFormula(46.0, 0.05, kCHO.first, kCHO.second);
    ASSERT_TRUE(a.FindFormulaNominalMass(true));
    b.Assign(&a);
    ASSERT_TRUE(b.FindFormulaNominalMass(true));
    EXPECT_EQ(b.AsString(0), "C H2 O2 ");
}

}  // namespace
}  // namespace qel::Cform
