#include "chem/notation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/cform.h"
#include "chem/cstruct.h"
#include "tests/support/chem_builders.h"

namespace qel::Notation {
namespace {

struct P {
    int atNum, mass, count;
};

Cform::TFormulaRec rec(const std::vector<P>& parts) {
    Cform::TFormulaRec r;
    for (const P& p : parts) {
        const int32_t i = ++r.NumAtoms;
        r.AtNum[i] = uint8_t(p.atNum);
        r.AtWgt[i] = uint8_t(p.mass);
        r.AtCnt[i] = uint8_t(p.count);
    }
    return r;
}

TEST(NotationHill, CarbonThenHydrogenThenAlphabeticalAndWithoutCarbonAllAlphabetical) {
    struct Case {
        std::vector<P> parts;
        int charge;
        const char* hill;
    } cases[] = {
        {{{8, 16, 1}, {1, 1, 6}, {6, 12, 2}}, 0, "C2H6O"},
        {{{17, 35, 1}, {7, 14, 5}, {6, 12, 19}, {1, 1, 18}}, 0, "C19H18ClN5"},
        {{{7, 14, 1}, {6, 12, 10}, {1, 1, 16}}, 1, "C10H16N+"},
        // Without carbon H has no place of its own: H2O4S, ClNa, H4N+.
        {{{16, 32, 1}, {8, 16, 4}, {1, 1, 2}}, 0, "H2O4S"},
        {{{11, 23, 1}, {17, 35, 1}}, 0, "ClNa"},
        {{{7, 14, 1}, {1, 1, 4}}, 1, "H4N+"},
        {{{8, 16, 1}}, -2, "O-2"},
        {{{26, 0, 1}}, 3, "Fe+3"},
        // Symbols compare as texts: C before Ca before Cl, B before Ba before Br.
        {{{17, 0, 1}, {20, 0, 1}, {35, 0, 1}, {5, 0, 1}, {56, 0, 1}}, 0, "BBaBrCaCl"},
        // Parts of one nuclide merge; isotopes follow their element's natural part.
        {{{6, 13, 1}, {6, 12, 1}, {1, 1, 4}, {8, 16, 2}}, 0, "C[13C]H4O2"},
        {{{6, 12, 1}, {17, 35, 1}, {1, 2, 1}, {1, 1, 2}}, 0, "CH2DCl"},
        {{{6, 12, 2}, {1, 1, 6}, {6, 12, 1}, {8, 16, 1}}, 0, "C3H6O"},
        {{{8, 16, 1}, {1, 2, 2}}, 0, "D2O"},
        // Mass number 0 (a hand-edited table) is the natural element; count 0 is left out.
        {{{6, 0, 1}, {6, 12, 1}, {7, 14, 0}}, 0, "C2"},
        {{}, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HillText(rec(c.parts), c.charge), c.hill);
        // Every Hill text reads back as the same formula, already in Hill order.
        if (*c.hill == 0) continue;
        const TParsedFormula back = ParseFormula(c.hill);
        ASSERT_TRUE(back.Ok) << c.hill << ": " << back.Error;
        EXPECT_EQ(back.Charge, c.charge) << c.hill;
        EXPECT_EQ(HillText(back.Formula, back.Charge), c.hill);
    }
}

TEST(NotationHill, PartOrderTextKeepsTheFormulasOwnOrder) {
    const auto r = rec({{6, 12, 2}, {1, 1, 6}, {6, 12, 1}, {8, 16, 1}, {6, 13, 1}});
    EXPECT_EQ(PartOrderText(r, -1), "C2H6CO[13C]-");
}

TEST(NotationParse, StandardNotation) {
    struct Case {
        const char* text;
        const char* hill;
        int charge;
    } cases[] = {
        {"CO2", "CO2", 0},  // carbon dioxide, not cobalt
        {"Co", "Co", 0},
        {"NO2", "NO2", 0},
        {"CH4", "CH4", 0},
        {"NaCl", "ClNa", 0},
        {"H2SO4", "H2O4S", 0},
        {"Ca(OH)2", "CaH2O2", 0},
        {"((CH3)3C)2O", "C8H18O", 0},
        {"[13C]H4", "[13C]H4", 0},
        {"[2H]2O", "D2O", 0},
        {"CD3Cl", "CD3Cl", 0},
        {"C H4", "CH4", 0},
        {"C10H16N+", "C10H16N+", 1},
        {"C2H3O2-", "C2H3O2-", -1},
        {"Fe+2", "Fe+2", 2},
        {"Fe 2+", "Fe+2", 2},
        {"SO4 2-", "O4S-2", -2},
        {"Fe2+", "Fe2+", 1},  // a count binds to its element
        {"C255", "C255", 0},
        {"C100(C)155", "C255", 0},
    };
    for (const Case& c : cases) {
        const TParsedFormula f = ParseFormula(c.text);
        ASSERT_TRUE(f.Ok) << c.text << ": " << f.Error << " at " << f.ErrorPos;
        EXPECT_EQ(HillText(f.Formula, f.Charge), c.hill) << c.text;
        EXPECT_EQ(f.Charge, c.charge) << c.text;
    }
}

TEST(NotationParse, RefusesWithThePositionOfTheFault) {
    struct Case {
        const char* text;
        size_t pos;
    } cases[] = {
        {"H-1", 3},          // a charge of one has no digit
        {"C2H6O)", 6},       // unmatched ')'
        {"C0H4", 2},         // count 0
        {"C01", 2},          // leading zero
        {"C256", 2},         // beyond a byte
        {"(C)200(C)56", 8},  // the sum of the carbons exceeds 255
        {"Xx2", 1},          // no element
        {"co2", 1},          // symbols keep their case
        {"CH3(", 4},         // '(' without ')'
        {"C()", 2},          // nothing inside
        {"", 1},
        {"   ", 4},
        {"C+H", 3},      // the charge ends the formula
        {"C2H6O 2", 7},  // a charge needs its sign
        {"[13]C", 4},    // no symbol inside the brackets
        {"[14X]", 4},
        {"[300C]", 2},  // mass number beyond a byte
        {"[99C]", 1},   // no such nuclide
        {"[13C", 5},    // ']' missing
        {"C2;H6", 3},
        {"C+200", 3},  // |charge| above 127
    };
    for (const Case& c : cases) {
        const TParsedFormula f = ParseFormula(c.text);
        EXPECT_FALSE(f.Ok) << c.text;
        EXPECT_EQ(f.ErrorPos, c.pos) << c.text << ": " << f.Error;
        EXPECT_FALSE(f.Error.empty()) << c.text;
    }
}

TEST(NotationParse, MoreThanTwentyNuclidesAndDeepNestingAreRefused) {
    std::string many;
    const char* symbols[] = {"H",  "He", "Li", "Be", "B", "C",  "N",  "O", "F",  "Ne", "Na",
                             "Mg", "Al", "Si", "P",  "S", "Cl", "Ar", "K", "Ca", "Sc"};
    for (const char* s : symbols) many += s;
    const TParsedFormula f = ParseFormula(many);
    EXPECT_FALSE(f.Ok);
    EXPECT_EQ(f.ErrorPos, many.size() - 1);  // at Sc
    EXPECT_TRUE(ParseFormula(many.substr(0, many.size() - 2)).Ok);
    const std::string deep = std::string(100000, '(') + "C" + std::string(100000, ')');
    EXPECT_FALSE(ParseFormula(deep).Ok);
}

TEST(NotationMass, IsotopesWeighAsTheirNuclides) {
    // Values as RDKit 2022.09 gives them (ExactMolWt).
    struct Case {
        const char* text;
        double mass;
    } cases[] = {
        {"[13C]H4", 17.034655}, {"CH4", 16.031300},    {"D2O", 20.023118},
        {"H2O", 18.010565},     {"CH2DCl", 50.998605}, {"C[13C]H4O2", 61.024484},
    };
    for (const Case& c : cases) {
        const TParsedFormula f = ParseFormula(c.text);
        ASSERT_TRUE(f.Ok) << c.text;
        EXPECT_NEAR(ExactMass(f.Formula), c.mass, 2e-5) << c.text;
    }
    EXPECT_EQ(NuclideMass(6, 99), 0.0);
    EXPECT_EQ(ExactMass(rec({{6, 12, 1}, {6, 99, 1}})), 0.0);
    EXPECT_NEAR(NuclideMass(1, 3), 3.016049, 1e-6);
    // Average weights: the table's element weight for natural parts, the nuclide's own mass
    // for a label.
    const TParsedFormula labelled = ParseFormula("[13C]H4");
    EXPECT_NEAR(AverageWeight(labelled.Formula), 13.003355 + 4 * 1.00797, 1e-5);
    EXPECT_NEAR(AverageWeight(ParseFormula("CH4").Formula), 12.01115 + 4 * 1.00797, 1e-9);
}

TEST(NotationTable, LabelledTableKeepsItsIsotopesAndCharge) {
    Cstruct::TCTab tab(nullptr);
    // Methane with a 13C, then tetramethylammonium, then a CH3D made with an explicit D.
    testsupport::BuildCTab(tab, "C");
    tab.SetAtWeight(1, 13);
    THillFormula h = HillFormulaOf(tab);
    ASSERT_TRUE(h.Valid);
    EXPECT_EQ(h.Text, "[13C]H4");
    EXPECT_NEAR(ExactMass(h.Formula), 17.034655, 2e-5);

    testsupport::BuildCTab(tab, "N+ C C C C; 1-2 1-3 1-4 1-5");
    h = HillFormulaOf(tab);
    EXPECT_EQ(h.Text, "C4H12N+");
    EXPECT_EQ(NetCharge(tab), 1);

    testsupport::BuildCTab(tab, "C H Cl; 1-2 1-3");
    tab.SetAtWeight(2, 2);
    h = HillFormulaOf(tab);
    EXPECT_EQ(h.Text, "CH2DCl");
    EXPECT_NEAR(ExactMass(h.Formula), 50.998605, 2e-5);

    // Every hydrogen heavy: no H part is left.
    testsupport::BuildCTab(tab, "O H H; 1-2 1-3");
    tab.SetAtWeight(2, 2);
    tab.SetAtWeight(3, 2);
    EXPECT_EQ(HillFormulaOf(tab).Text, "D2O");
}

TEST(NotationElement, ReadsOneElementAndStopsBehindIt) {
    struct Case {
        const char* text;
        bool ok;
        int atNum, mass;
        size_t pos;
    } cases[] = {
        {"Cl0-4", true, 17, 35, 2}, {"C0-30", true, 6, 12, 1}, {"D0-4", true, 1, 2, 1},
        {"[13C]2", true, 6, 13, 5}, {"Qq0-3", false, 0, 0, 0}, {"0-3", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        size_t pos = 0;
        int32_t z = 0, mass = 0;
        EXPECT_EQ(ReadElement(c.text, pos, z, mass), c.ok) << c.text;
        EXPECT_EQ(pos, c.pos) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(z, c.atNum) << c.text;
        EXPECT_EQ(mass, c.mass) << c.text;
    }
}

// The bounds of a formula search take each nuclide once and no more parts than a formula holds.
TEST(NotationSearchRange, RefusesBadCountsRepeatsAndAPartTooMany) {
    Cform::TFormulaRec lower, upper;
    EXPECT_EQ(AddSearchRange(lower, upper, 6, 12, 0, 30), "");
    EXPECT_EQ(AddSearchRange(lower, upper, 6, 13, 1, 1), "");  // another nuclide of carbon
    EXPECT_EQ(AddSearchRange(lower, upper, 6, 12, 0, 2), "element given twice");
    EXPECT_EQ(AddSearchRange(lower, upper, 1, 1, 4, 3), "counts must satisfy 0 <= lo <= hi <= 255");
    EXPECT_EQ(AddSearchRange(lower, upper, 1, 1, 0, 256),
              "counts must satisfy 0 <= lo <= hi <= 255");
    EXPECT_EQ(upper.NumAtoms, 2);
    EXPECT_EQ(lower.AtCnt[2], 1);
    EXPECT_EQ(upper.AtCnt[1], 30);
    for (int z = 10; upper.NumAtoms < Cform::MaxFormParts; ++z)
        ASSERT_EQ(AddSearchRange(lower, upper, z, z * 2, 0, 1), "");
    EXPECT_EQ(AddSearchRange(lower, upper, 90, 232, 0, 1), "at most 20 elements");
    EXPECT_EQ(upper.NumAtoms, Cform::MaxFormParts);
    EXPECT_EQ(lower.NumAtoms, Cform::MaxFormParts);
}

}  // namespace
}  // namespace qel::Notation
