/*
 * Checks TMolForm's formula model: a list of up to 20 parts, numbered from 1, each holding an
 * atomic number, a mass number and a count. SetMolFormula keeps the text as given and parses it,
 * ReadFromString parses without taking over the text and stops at brackets, and ScanNextFormPart
 * reads one part from a 1-based position. The parts then feed AsString and ChemElem for printing,
 * CompareTo, the three molecular weights, and the range-checked getters and setters. Clear, Assign
 * and AssignTo are checked for what they keep of the search state.
 */
#include "chem/cform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "chem/cdata.h"

namespace qel::Cform {
namespace {

using Part = std::array<int32_t, 3>;  // atomic number, mass number, count
using Parts = std::vector<Part>;

// Each part becomes a triple of atomic number, mass number and count, in part order.
Parts partsOf(const TMolForm& f) {
    Parts p;
    for (int32_t i = 1; i <= f.GetNumAtoms(); ++i)
        p.push_back({f.GetAtNum(i), f.GetAtWgt(i), f.GetAtCnt(i)});
    return p;
}

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// A new control holds water and a mass tolerance of 0.05.
TEST(CformModel, NewControlHoldsWater) {
    TMolForm f(nullptr);
    EXPECT_EQ(partsOf(f), (Parts{{1, 1, 2}, {8, 16, 1}}));
    EXPECT_EQ(f.GetFormulaText(), "H2O");
    EXPECT_EQ(f.GetMolFormula(), "1H2 16O ");
    EXPECT_EQ(f.GetMassTolerance(), 0.05);
}

struct ParseCase {
    std::string text;
    Parts parts;
};

TEST(CformParse, ScanMolFormula) {
    const Parts water{{1, 1, 2}, {8, 16, 1}};
    const Parts glucose{{6, 12, 6}, {1, 1, 12}, {8, 16, 6}};
    // Symbols match without regard to case, and a two-letter symbol wins over a one-letter one. A
    // leading number is a mass number, and a count of 0 after a symbol reads as 1. A bracket
    // multiplies its parts by the number after it. An unknown symbol or a negative count ends the
    // reading, while control and high bytes are skipped.
    const ParseCase cases[] = {
        {"H2O", water},
        {"C6H12O6", glucose},
        {"c6 h12 o6", glucose},
        {"C H4", {{6, 12, 1}, {1, 1, 4}}},
        {"CH4", {}},             // the run CH is no symbol
        {"CO2", {{27, 59, 2}}},  // cobalt
        {"Cl2", {{17, 35, 2}}},
        {"D2O", {{1, 2, 2}, {8, 16, 1}}},
        {"13C1 H4", {{6, 13, 1}, {1, 1, 4}}},
        {"13 C", {{6, 13, 1}}},
        {"C0", {{6, 12, 1}}},
        {"C6 Xx2 O1", {{6, 12, 6}}},
        {"1H2 16O ", water},
        {"2D2 16O ", {{1, 2, 2}, {8, 16, 1}}},
        {"C2H5+", {{6, 12, 2}, {1, 1, 5}}},
        {"Na1,Cl1.", {{11, 23, 1}, {17, 35, 1}}},
        {"(C H3)3 C1 O1 H1", {{6, 12, 3}, {1, 1, 9}, {6, 12, 1}, {8, 16, 1}, {1, 1, 1}}},
        {"Ca(O1H1)2", {{20, 40, 1}, {8, 16, 2}, {1, 1, 2}}},
        {"((C H3)2 N1)3", {{6, 12, 2}, {1, 1, 6}, {7, 14, 1}}},  // brackets do not nest
        {"(C H3)", {{6, 12, 1}, {1, 1, 3}}},                     // no digits: times 1
        {"(C H3", {{6, 12, 1}, {1, 1, 3}}},
        {"(C1 H3) 2 O1", {{6, 12, 2}, {1, 1, 6}, {8, 16, 1}}},
        {"(C1 H3)0", {{6, 12, 0}, {1, 1, 0}}},
        {"(C1)-2 H1", {}},          // a negative count ends the reading
        {"H2 (O1)2", {{1, 1, 2}}},  // a blank before "(" reads as an empty part
        {"", {}},
        {"(", {}},
        {")))", {}},
        {std::string("\x01\xffH2\x00O", 6), water},
    };
    // A reading that yields nothing leaves no parts at all, not the water of a new control, while
    // the text is kept as given.
    for (const ParseCase& c : cases) {
        TMolForm f(nullptr);
        f.SetMolFormula(c.text);
        EXPECT_EQ(partsOf(f), c.parts) << '"' << c.text << '"';
        EXPECT_EQ(f.GetFormulaText(), c.text);
    }
}

TEST(CformParse, ByteLimitsEndTheReadingInsteadOfWrapping) {
    // Counts and mass numbers are bytes: a count above 255 (C256, or H400 after doubling) or a
    // mass number above 255 (fermium's nominal 257, 300U) ends the reading instead of wrapping,
    // and earlier parts are kept.
    const ParseCase cases[] = {
        {"C6 H300 O1", {{6, 12, 6}}},
        {"C255", {{6, 12, 255}}},
        {"C256", {}},
        {"(C2 H200)2", {{6, 12, 4}}},
        {"C99999999999999999999", {}},
        {"(C1)99999999999999999999", {}},
        {"Fm", {}},  // nominal weight 257
        {"Lr1 H2", {}},
        {"250Fm", {{100, 250, 1}}},
        {"255No", {{102, 255, 1}}},
        {"300U", {}},
    };
    for (const ParseCase& c : cases) {
        TMolForm f(nullptr);
        f.SetMolFormula(c.text);
        EXPECT_EQ(partsOf(f), c.parts) << '"' << c.text << '"';
        // The nominal weight must equal the sum of mass number times count over the parts kept;
        // for "(C2 H200)2" that is 12 * 4 = 48.
        EXPECT_EQ(f.NominalMolWgt(), [&] {
            int32_t m = 0;
            for (const Part& p : c.parts) m += p[1] * p[2];
            return m;
        }()) << c.text;
    }
}

TEST(CformParse, ReadingStopsAtTheTwentyFirstPart) {
    // One oxygen and twenty hydrogens make 21 parts; the reading ends before the 21st, keeping O1
    // and 19 H1.
    const std::string text = "O1 " + repeat("H1 ", 20);
    Parts expected{{8, 16, 1}};
    for (int i = 0; i < 19; ++i) expected.push_back({1, 1, 1});
    TMolForm f(nullptr);
    f.SetMolFormula(text);
    EXPECT_EQ(partsOf(f), expected);
    f.ReadFromString(text);
    EXPECT_EQ(partsOf(f), expected);
}

TEST(CformParse, ReadFromStringStopsAtBrackets) {
    // ReadFromString ends at the first bracket and keeps the parts before it, so "(C H3)3" gives
    // none.
    const ParseCase cases[] = {
        {"(C H3)3", {}},
        {"C H4 (X)", {{6, 12, 1}, {1, 1, 4}}},
        {"C6H12O6", {{6, 12, 6}, {1, 1, 12}, {8, 16, 6}}},
        {"13C1 D4", {{6, 13, 1}, {1, 2, 4}}},
    };
    for (const ParseCase& c : cases) {
        TMolForm f(nullptr);
        f.ReadFromString(c.text);
        EXPECT_EQ(partsOf(f), c.parts) << '"' << c.text << '"';
        EXPECT_EQ(f.GetFormulaText(), "H2O");  // the text is not taken over
    }
}

TEST(CformParse, ScanNextFormPartLeavesPosOnTheEndingCharacter) {
    TMolForm f(nullptr);
    const std::string text = "C6 13C2,(H";
    // Positions are 1-based: the part "C6" starts at 1 and its reading ends on the blank at 3, and
    // "13C2" ends on the comma at 8. The third call skips the comma, then fails at the bracket and
    // stays on it.
    int32_t pos = 1, z = 0, m = 0, n = 0;
    ASSERT_TRUE(f.ScanNextFormPart(text, pos, z, m, n));
    EXPECT_EQ((Part{z, m, n}), (Part{6, 12, 6}));
    EXPECT_EQ(pos, 3);  // the blank
    ASSERT_TRUE(f.ScanNextFormPart(text, pos, z, m, n));
    EXPECT_EQ((Part{z, m, n}), (Part{6, 13, 2}));
    EXPECT_EQ(pos, 8);  // the comma
    EXPECT_FALSE(f.ScanNextFormPart(text, pos, z, m, n));
    EXPECT_EQ(pos, 9);  // the bracket
    // Positions of 0 and below, or past the 10 characters of the text, fail and leave pos as it
    // was.
    for (int32_t start : {0, -5, INT32_MIN, 11, INT32_MAX}) {
        pos = start;
        EXPECT_FALSE(f.ScanNextFormPart(text, pos, z, m, n)) << start;
        EXPECT_EQ(pos, start);
    }
}

TEST(CformPrint, AsStringInBothModes) {
    struct Case {
        std::string text, mode0, mode1;
    };
    // Mode 0 writes symbols with counts above 1, writes hydrogen of mass 2 as D and drops mass
    // numbers; mode 7 prints as mode 0. Mode 1 adds mass numbers and writes a count of 1 on every
    // part but the last.
    const Case cases[] = {
        {"H2O", "H2 O ", "1H2 16O "},
        {"D2O", "D2 O ", "2D2 16O "},
        {"13C1 H4", "C H4 ", "13C1 1H4 "},
        {"2H1 1H1", "D H ", "2D1 1H "},
        // "12C 16O" would read back as C16 O, so a count of 1 is written out before a part.
        {"C1 O1", "C O ", "12C1 16O "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        TMolForm f(nullptr);
        f.SetMolFormula(c.text);
        EXPECT_EQ(f.AsString(0), c.mode0) << c.text;
        EXPECT_EQ(f.AsString(7), c.mode0) << c.text;
        EXPECT_EQ(f.AsString(1), c.mode1) << c.text;
        const Parts parts = partsOf(f);
        TMolForm back(nullptr);
        // Mode 1 text must read back to the same parts.
        back.ScanMolFormula(c.mode1);
        EXPECT_EQ(partsOf(back), parts) << c.mode1;
    }
}

TEST(CformPrint, ChemElemNeedsAnElementAndACount) {
    TMolForm f(nullptr);
    // ChemElem gives "" for a count of 0, for element 0 and for element 104; in mode 1 the count
    // of 1 is left out of "12C".
    EXPECT_EQ(f.ChemElem(6, 12, 1, 1), "12C");
    EXPECT_EQ(f.ChemElem(1, 2, 3, 0), "D3");
    EXPECT_EQ(f.ChemElem(6, 12, 0, 1), "");
    EXPECT_EQ(f.ChemElem(0, 12, 2, 1), "");
    EXPECT_EQ(f.ChemElem(104, 12, 2, 0), "");
}

TEST(CformCompare, CompareTo) {
    struct Case {
        const char* a;
        const char* b;
        int32_t result;
    };
    // CompareTo returns 0 for equal formulas, 1 when the first has at least every count of the
    // second and more of some, 2 the other way round, -1 when each has something the other lacks,
    // and -2 when either is empty or missing. Parts are merged by atomic number and mass number,
    // so C1 C2 H8 equals C3 H8, while 13C and C, or D and H, are separate entries.
    const Case cases[] = {
        {"H2O", "H2O", 0},        {"C6 H6", "C6 H5", 1}, {"C6 H5", "C6 H6", 2},
        {"C1 H4", "C1 O2", -1},   {"", "H2O", -2},       {"H2O", "", -2},
        {"C1 C2 H8", "C3 H8", 0}, {"13C1", "C1", -1},    {"D2O", "H2O", -1},
    };
    for (const Case& c : cases) {
        TMolForm a(nullptr), b(nullptr);
        a.SetMolFormula(c.a);
        b.SetMolFormula(c.b);
        EXPECT_EQ(a.CompareTo(&b), c.result) << c.a << " vs " << c.b;
    }
    TMolForm a(nullptr);
    EXPECT_EQ(a.CompareTo(nullptr), -2);
}

TEST(CformCompare, MoreThanTwentyDistinctPairsAreAllCounted) {
    // Elements 1..20 against 2..21: the 21st pair (element 21, only in b) decides the result.
    std::string a, b;
    for (int z = 1; z <= 20; ++z) a += Cdata::CElemSymb(z) + "1 ";
    for (int z = 2; z <= 21; ++z) b += Cdata::CElemSymb(z) + "1 ";
    TMolForm fa(nullptr), fb(nullptr);
    fa.SetMolFormula(a);
    fb.SetMolFormula(b);
    ASSERT_EQ(fa.GetNumAtoms(), 20);
    ASSERT_EQ(fb.GetNumAtoms(), 20);
    EXPECT_EQ(fa.CompareTo(&fb), -1);
    EXPECT_EQ(fb.CompareTo(&fa), -1);
}

TEST(CformMass, ThreeMasses) {
    struct Case {
        const char* text;
        double chem, exact;
        int32_t nominal;
    };
    // Chemical weight uses each element's average weight, so D2O weighs the same as H2O, and
    // technetium, which has no average weight, gives 0. The exact weight also ignores mass
    // numbers. Only the nominal weight uses them: 2 * 2 + 16 = 20 for D2O and 13 + 4 = 17 for 13C
    // H4.
    const Case cases[] = {
        {"H2O", 2 * 1.00797 + 15.9994, 2 * 1.007825 + 15.994915, 18},
        {"D2O", 2 * 1.00797 + 15.9994, 2 * 1.007825 + 15.994915, 20},
        {"13C1 H4", 12.01115 + 4 * 1.00797, 12.0 + 4 * 1.007825, 17},
        {"Tc1", 0.0, 96.905, 97},
        {"", 0.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        TMolForm f(nullptr);
        f.SetMolFormula(c.text);
        EXPECT_DOUBLE_EQ(f.ChemMolWgt(), c.chem) << c.text;
        EXPECT_DOUBLE_EQ(f.ExactMolWgt(), c.exact) << c.text;
        EXPECT_EQ(f.NominalMolWgt(), c.nominal) << c.text;
    }
}

TEST(CformModel, SettersKeepTheirRanges) {
    TMolForm f(nullptr);  // water
    // Part counts of 0 and 21 are rejected, and getters outside 1..NumAtoms return 0.
    f.SetNumAtoms(0);
    f.SetNumAtoms(21);
    EXPECT_EQ(f.GetNumAtoms(), 2);
    for (int32_t i : {0, 3, -1}) EXPECT_EQ(f.GetAtNum(i) + f.GetAtWgt(i) + f.GetAtCnt(i), 0) << i;

    // Atomic numbers 104 and 0, weights 256 and -1, a count of 300 and an index past the parts are
    // all ignored.
    f.SetAtNum(1, 104);
    f.SetAtNum(1, 0);
    f.SetAtWgt(1, 256);
    f.SetAtWgt(1, -1);
    f.SetAtCnt(2, 300);
    f.SetAtCnt(3, 5);  // beyond the parts
    EXPECT_EQ(partsOf(f), (Parts{{1, 1, 2}, {8, 16, 1}}));

    // Values at the ends of the ranges are taken, such as counts 0 and 255.
    f.SetAtNum(1, 6);
    f.SetAtWgt(1, 13);
    f.SetAtCnt(2, 255);
    f.SetAtCnt(1, 0);
    EXPECT_EQ(partsOf(f), (Parts{{6, 13, 0}, {8, 16, 255}}));

    f.SetNumAtoms(3);  // arrays untouched: the third entry is still empty
    EXPECT_EQ(f.GetAtNum(3), 0);
}

TEST(CformModel, ClearEmptiesPartsAndTextButKeepsTheSearch) {
    TMolForm f(nullptr);
    TFormulaRec upper;
    upper.NumAtoms = 1;
    upper.AtNum[1] = 6;
    upper.AtWgt[1] = 12;
    upper.AtCnt[1] = 3;
    // A search set up before Clear must survive it: target 24, and the count 3 of its single
    // carbon part.
    f.InitFindFormula(24.0, 0.1, TFormulaRec{}, upper);
    f.SetMolFormula("C6 H6 O2 N1");
    f.Clear();
    EXPECT_EQ(f.GetNumAtoms(), 0);
    EXPECT_EQ(f.GetFormulaText(), "");
    EXPECT_EQ(f.AsString(1), "");
    // After Clear the stored entries read as zeros, so Clear wipes the part arrays as well as the
    // count.
    f.SetNumAtoms(4);
    EXPECT_EQ(partsOf(f), (Parts(4, Part{0, 0, 0})));
    EXPECT_EQ(f.GetTargetMass(), 24.0);
    EXPECT_EQ(f.GetSearchCount(1), 3);
}

TEST(CformModel, AssignCopiesFormulaTextAndSearchState) {
    TMolForm src(nullptr), dst(nullptr), viaAssignTo(nullptr);
    TFormulaRec upper;
    upper.NumAtoms = 1;
    upper.AtNum[1] = 6;
    upper.AtWgt[1] = 12;
    upper.AtCnt[1] = 9;
    src.InitFindFormula(12.5, 0.25, TFormulaRec{}, upper);
    src.SetMolFormula("13C1 D4 (C H3)2");
    // Assign on the target and AssignTo on the source both copy the parts, the text with its
    // brackets, the target, the tolerance, the upper record and the search counts.
    dst.Assign(&src);
    src.AssignTo(&viaAssignTo);
    for (TMolForm* f : {&dst, &viaAssignTo}) {
        EXPECT_EQ(partsOf(*f), partsOf(src));
        EXPECT_EQ(f->GetFormulaText(), "13C1 D4 (C H3)2");
        EXPECT_EQ(f->GetTargetMass(), 12.5);
        EXPECT_EQ(f->GetMassTolerance(), 0.25);
        EXPECT_EQ(f->GetMaxFormula().AtCnt[1], 9);
        EXPECT_EQ(f->GetSearchCount(1), 9);
    }
}

}  // namespace
}  // namespace qel::Cform
