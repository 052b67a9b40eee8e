/*
 * Checks the formula search of TMolForm. InitFindFormula stores a target mass, a tolerance and
 * lower and upper count records. Each FindFormula call then steps an odometer over the part
 * counts, from the upper counts downward, until a combination matches, and leaves the hit's counts
 * in the formula's parts. The position persists between calls in the search counts, so calls
 * deliver one hit after another; after the end the counts are back at their upper bounds and the
 * enumeration starts again. PlainSearch tries every combination and is the reference the pruned
 * search must match, hit for hit and position for position.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "chem/cdata.h"
#include "chem/cform.h"
#include "tests/support/formula_bounds.h"

namespace qel::Cform {
namespace {

using qel::test::Bound;
using qel::test::bounds;

// Bounds for carbon, hydrogen and oxygen, each given as atomic number, nominal weight, lowest
// count and highest count; first is the lower record and second the upper one.
const auto kCHO = bounds({{6, 12, 0, 10}, {1, 1, 0, 22}, {8, 16, 0, 4}});

using Counts = std::vector<int32_t>;

// Parts are numbered from 1, so parts 1 to GetNumAtoms become entries 0 onward.
Counts countsOf(const TMolForm& f) {
    Counts c;
    for (int32_t i = 1; i <= f.GetNumAtoms(); ++i) c.push_back(f.GetAtCnt(i));
    return c;
}

// Every hit of a fresh search, in the order found.
std::vector<Counts> allHits(double target, bool nominal, bool valence, double tolerance = 0.05) {
    TMolForm f(nullptr);
    // The loop below ends at the first miss, because a further call would start the enumeration
    // over, so each hit is collected once.
    f.InitFindFormula(target, tolerance, kCHO.first, kCHO.second);
    std::vector<Counts> hits;
    while (f.FindFormulaIntern(nominal, valence)) hits.push_back(countsOf(f));
    return hits;
}

// Mass 46 first gives C2 H6 O (24 + 6 + 16) and then C H2 O2 (12 + 2 + 32); carbon is the leftmost
// digit of the countdown, so more carbons come first.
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
    // After the miss every search count is back at its upper bound, which is why the next call
    // restarts.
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
    // C0 H14 O2 has the right nominal mass, but 14 hydrogens exceed 2 * 0 + 0 + 2, so the valence
    // test drops it; of all the combinations only C2 H6 O (6 <= 6) and C H2 O2 (2 <= 4) pass.
    EXPECT_TRUE(expected.count({0, 14, 2}));
    const std::vector<Counts> valid = allHits(46.0, true, true);
    EXPECT_EQ(valid, (std::vector<Counts>{{2, 6, 1}, {1, 2, 2}}));
}

// The target is rounded to the nearest integer with halves going to the even side: 46.5 searches
// 46 and 47.5 searches 48.
TEST(CformSearch, NominalTargetIsRoundedHalvesToEven) {
    const std::pair<double, double> cases[] = {{46.4, 46}, {45.6, 46}, {46.5, 46}, {47.5, 48}};
    for (const auto& [target, rounded] : cases)
        EXPECT_EQ(allHits(target, true, true), allHits(rounded, true, true)) << target;
    EXPECT_NE(allHits(46.0, true, true), allHits(47.0, true, true));
    // NaN and huge targets give no hit, and -46 rounds to a mass that no non-negative counts
    // reach.
    for (double odd : {std::nan(""), 1e300, -46.0}) EXPECT_TRUE(allHits(odd, true, false).empty());
}

TEST(CformSearch, ExactMassWithinTolerance) {
    // C2 H6 O weighs 24 + 6 * 1.007825 + 15.994915 = 46.041865, which is 0.000035 from the target.
    EXPECT_EQ(allHits(46.0419, false, true, 0.0005), (std::vector<Counts>{{2, 6, 1}}));
    // C2 H6 O1 is 46.041865: 0.000535 away is outside the tolerance.
    EXPECT_TRUE(allHits(46.0424, false, true, 0.0005).empty());
    // With tolerance 0.0006 the same 0.000535 gap lies inside.
    EXPECT_EQ(allHits(46.0424, false, true, 0.0006), (std::vector<Counts>{{2, 6, 1}}));
}

TEST(CformSearch, DeuteriumCountsTwoNominallyAndHydrogenExactly) {
    const auto cd4 = bounds({{6, 12, 1, 1}, {1, 2, 4, 4}});
    TMolForm f(nullptr);
    // The D part has atomic number 1 and weight 2: the nominal search uses the weight, 12 + 4 * 2
    // = 20, while the exact search uses hydrogen's exact weight, 12 + 4 * 1.007825 = 16.0313.
    f.InitFindFormula(20.0, 0.001, cd4.first, cd4.second);
    ASSERT_TRUE(f.FindFormulaNominalMass(false));
    // Mode 1 writes each part's mass number before its symbol, and hydrogen of mass 2 appears as
    // D.
    EXPECT_EQ(f.AsString(1), "12C1 2D4 ");
    // One combination only: it is found again on every call.
    EXPECT_TRUE(f.FindFormulaNominalMass(false));
    f.InitFindFormula(16.0313, 0.001, cd4.first, cd4.second);
    EXPECT_TRUE(f.FindFormulaExactMass(false));
    f.InitFindFormula(20.0, 0.001, cd4.first, cd4.second);
    // The exact mass of this formula is 16.0313, far from 20, so the exact search finds nothing.
    EXPECT_FALSE(f.FindFormulaExactMass(false));
}

TEST(CformSearch, DegenerateBounds) {
    TMolForm f(nullptr);
    // No parts, or a part count the record cannot hold: nothing to search.
    for (int32_t n : {0, -3, 21, 1000}) {
        // Part counts of 0 and below, or above 20, leave nothing to search.
        TFormulaRec upper;
        upper.NumAtoms = n;
        f.InitFindFormula(0.0, 0.05, TFormulaRec{}, upper);
        EXPECT_FALSE(f.FindFormulaNominalMass(false)) << n;
        EXPECT_FALSE(f.FindFormulaExactMass(false)) << n;
        // A miss does not touch the parts, so the control still holds the water it was created
        // with.
        EXPECT_EQ(f.AsString(0), "H2 O ");
    }
    // A lower count above the upper one keeps the part at its upper count.
    const auto odd = bounds({{6, 12, 5, 2}, {1, 1, 0, 4}});
    // Carbon's lower count 5 is above its upper 2, so carbon stays at 2 while hydrogen counts 4
    // down to 0; only C2 H2 (24 + 2) weighs 26, and the call after it runs to the end of the
    // enumeration.
    f.InitFindFormula(26.0, 0.05, odd.first, odd.second);
    ASSERT_TRUE(f.FindFormulaNominalMass(false));
    EXPECT_EQ(countsOf(f), (Counts{2, 2}));
    EXPECT_FALSE(f.FindFormulaNominalMass(false));
}

TEST(CformSearch, ZeroCountsStayInTheFormula) {
    TMolForm f(nullptr);
    // Counting down from C10 H22 O4, the first combination with mass 48 is C4 with no hydrogen or
    // oxygen; those parts stay in the formula with count 0 and leave only extra blanks in
    // AsString.
    f.InitFindFormula(48.0, 0.05, kCHO.first, kCHO.second);
    ASSERT_TRUE(f.FindFormulaNominalMass(true));
    EXPECT_EQ(countsOf(f), (Counts{4, 0, 0}));
    EXPECT_EQ(f.AsString(0), "C4   ");
    EXPECT_EQ(f.NominalMolWgt(), 48);
}

// The search as a plain odometer that tries every combination: what the pruned search must
// reproduce call by call, hits, order and the position it leaves behind.
class PlainSearch {
  public:
    // The odometer starts with every part at its upper count; state_ is 0-based while the records
    // are 1-based, hence the +1 in every lookup below.
    PlainSearch(double target, double tolerance, const TFormulaRec& lower, const TFormulaRec& upper)
        : target_(target), tolerance_(tolerance), lower_(lower), upper_(upper) {
        for (int32_t i = 1; i <= upper.NumAtoms; ++i) state_.push_back(upper.AtCnt[i]);
    }

    // The next hit, or nothing when the enumeration reaches its end.
    std::optional<Counts> Next(bool nominal, bool valence) {
        // The combination is taken before stepping, so on a hit State() already holds the next
        // position, as the search counts do. A hit on the last combination is returned although
        // the odometer has wrapped, so the following call starts over; nullopt comes only when the
        // wrap happens on a combination that is not a hit.
        for (;;) {
            const Counts tried = state_;
            const bool more = advance();
            if (fits(tried, nominal) && (!valence || valenceOk(tried))) return tried;
            if (!more) return std::nullopt;
        }
    }

    const Counts& State() const { return state_; }

  private:
    // The last part changes fastest: it is decremented, and when it falls below its lower count it
    // is reset to its upper count and the carry moves one part left. With upper {1, 1} and lower
    // {0, 0} the states run {1,1}, {1,0}, {0,1}, {0,0}, and the next step wraps to {1,1} and
    // returns false. A part whose lower count exceeds its upper one resets on every step and never
    // leaves its upper count.
    bool advance() {
        for (size_t i = state_.size(); i-- > 0;) {
            if (--state_[i] >= lower_.AtCnt[int32_t(i) + 1]) return true;
            state_[i] = upper_.AtCnt[int32_t(i) + 1];
        }
        return false;
    }

    // Nominal masses multiply the integer weights of the upper record and must equal the rounded
    // target exactly; std::nearbyint rounds halves to even under the default rounding mode, and a
    // NaN or a target of 1e9 or more in magnitude never fits. Exact masses take each element's
    // exact weight by atomic number, ignoring the part's weight, and must lie strictly within the
    // tolerance.
    bool fits(const Counts& c, bool nominal) const {
        if (nominal) {
            int64_t mass = 0;
            for (size_t i = 0; i < c.size(); ++i) mass += upper_.AtWgt[int32_t(i) + 1] * c[i];
            const double rounded = std::nearbyint(target_);
            return std::fabs(target_) < 1e9 && double(mass) == rounded;
        }
        double mass = 0.0;
        for (size_t i = 0; i < c.size(); ++i)
            mass += Cdata::ExactAtWeight(upper_.AtNum[int32_t(i) + 1]) * c[i];
        return std::fabs(mass - target_) < tolerance_;
    }

    // Hydrogens and halogens at most twice the carbons plus the nitrogens plus 2, each element
    // counted from its last part.
    bool valenceOk(const Counts& c) const {
        std::array<int64_t, 256> last{};
        for (size_t i = 0; i < c.size(); ++i) last[upper_.AtNum[int32_t(i) + 1]] = c[i];
        // Atomic numbers 1, 9, 17, 35 and 53 are hydrogen and the halogens, and 6 and 7 are carbon
        // and nitrogen; other elements, such as oxygen or sulfur, do not affect the test.
        return last[1] + last[9] + last[17] + last[35] + last[53] <= 2 * last[6] + last[7] + 2;
    }

    double target_, tolerance_;
    TFormulaRec lower_, upper_;
    Counts state_;
};

TEST(CformSearch, PrunedSearchMatchesThePlainEnumerationOnRandomQueries) {
    // Duplicates, an isotope, elements the valence test reads and ones it ignores.
    const Bound pool[] = {{6, 12, 0, 0},   {1, 1, 0, 0},  {1, 2, 0, 0},   {7, 14, 0, 0},
                          {8, 16, 0, 0},   {9, 19, 0, 0}, {16, 32, 0, 0}, {17, 35, 0, 0},
                          {53, 127, 0, 0}, {6, 13, 0, 0}};
    // A fixed seed makes the 400 random queries the same on every run.
    std::mt19937 rng(19);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 400; ++round) {
        TFormulaRec lower, upper;
        upper.NumAtoms = lower.NumAtoms = pick(1, 4);
        for (int32_t i = 1; i <= upper.NumAtoms; ++i) {
            const Bound& b = pool[pick(0, std::size(pool) - 1)];
            upper.AtNum[i] = b.atNum;
            upper.AtWgt[i] = b.atWgt;
            upper.AtCnt[i] = uint8_t(pick(0, 6));
            lower.AtCnt[i] = uint8_t(pick(0, 7));  // sometimes above the upper count
        }
        // A target near the mass of some combination, so that hits occur.
        double target = 0.0;
        for (int32_t i = 1; i <= upper.NumAtoms; ++i)
            target += Cdata::ExactAtWeight(upper.AtNum[i]) * pick(0, upper.AtCnt[i]);
        // Shifting by -1 to 1 in steps of 0.5, plus up to 0.003, puts targets on a combination's
        // mass, on rounding ties, and just off them.
        target += pick(-2, 2) * 0.5 + pick(0, 3) * 0.001;
        const double tolerance = std::array{0.0005, 0.01, 0.3, 2.0}[pick(0, 3)];
        const bool nominal = pick(0, 1), valence = pick(0, 1);

        TMolForm f(nullptr);
        f.InitFindFormula(target, tolerance, lower, upper);
        PlainSearch plain(target, tolerance, lower, upper);
        int misses = 0;
        // Calls stop after the second miss, so the restart after the first end of the enumeration
        // is compared too.
        for (int call = 0; call < 60 && misses < 2; ++call) {
            const std::optional<Counts> expected = plain.Next(nominal, valence);
            ASSERT_EQ(f.FindFormulaIntern(nominal, valence), expected.has_value())
                << "round " << round << " call " << call;
            if (expected) {
                EXPECT_EQ(countsOf(f), *expected) << "round " << round;
            }
            misses += !expected;
            // The search counts must match the odometer after every call, hit or miss, and not
            // only the reported counts.
            for (int32_t i = 1; i <= upper.NumAtoms; ++i)
                ASSERT_EQ(f.GetSearchCount(i), plain.State()[size_t(i) - 1]) << "round " << round;
        }
    }
}

// Queries whose full enumeration would not end in any reasonable time; pruned, each answers at
// once, and every hit has the mass asked for.
TEST(CformSearch, WideRangesAnswerWithoutEnumerating) {
    TFormulaRec lower, upper;
    const char* symbols[] = {"C",  "H", "N",  "O",  "S", "P",  "F",  "Cl", "Br", "I",
                             "Si", "B", "Se", "Na", "K", "Mg", "Ca", "Fe", "Zn", "Cu"};
    // Twenty parts, each counting up to 255, give 256^20 combinations.
    for (const char* s : symbols) {
        const int32_t i = ++upper.NumAtoms;
        upper.AtNum[i] = uint8_t(Cdata::AtomicNumber(s));
        upper.AtWgt[i] = uint8_t(Cdata::IntAtWeight(upper.AtNum[i]));
        upper.AtCnt[i] = 255;
    }
    lower.NumAtoms = upper.NumAtoms;
    TMolForm f(nullptr);
    f.InitFindFormula(1.0, 0.005, lower, upper);
    ASSERT_TRUE(f.FindFormulaNominalMass(false));
    // Part 2 is hydrogen, and H1 is the only combination weighing 1.
    EXPECT_EQ(f.GetAtCnt(2), 1);
    EXPECT_EQ(f.NominalMolWgt(), 1);
    EXPECT_FALSE(f.FindFormulaNominalMass(false));
    // An odd mass no combination of even parts reaches.
    TFormulaRec evenLower, evenUpper;
    // Carbon, oxygen, sulfur, silicon, magnesium, calcium and iron have the even nominal weights
    // 12, 16, 32, 28, 24, 40 and 56, so no sum reaches 2001.
    for (const char* s : {"C", "O", "S", "Si", "Mg", "Ca", "Fe"}) {
        const int32_t i = ++evenUpper.NumAtoms;
        evenUpper.AtNum[i] = uint8_t(Cdata::AtomicNumber(s));
        evenUpper.AtWgt[i] = uint8_t(Cdata::IntAtWeight(evenUpper.AtNum[i]));
        evenUpper.AtCnt[i] = 255;
    }
    evenLower.NumAtoms = evenUpper.NumAtoms;
    f.InitFindFormula(2001.0, 0.005, evenLower, evenUpper);
    EXPECT_FALSE(f.FindFormulaNominalMass(false));
    f.InitFindFormula(1500.2, 0.001, lower, upper);
    // Fifty exact hits in a row, all passing the valence test, each within 0.001 of 1500.2.
    for (int hits = 0; hits < 50; ++hits) {
        ASSERT_TRUE(f.FindFormulaExactMass(true));
        EXPECT_NEAR(f.ExactMolWgt(), 1500.2, 0.001);
    }
}

TEST(CformSearch, AssignCarriesTheSearchOn) {
    TMolForm a(nullptr), b(nullptr);
    a.InitFindFormula(46.0, 0.05, kCHO.first, kCHO.second);
    ASSERT_TRUE(a.FindFormulaNominalMass(true));
    // Assign copies the search position, so b continues after a's first hit and delivers the
    // second one.
    b.Assign(&a);
    ASSERT_TRUE(b.FindFormulaNominalMass(true));
    EXPECT_EQ(b.AsString(0), "C H2 O2 ");
}

}  // namespace
}  // namespace qel::Cform
