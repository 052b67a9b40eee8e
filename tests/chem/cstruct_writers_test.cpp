/*
 * Tests for TCTab's output formats: MDL molfiles and connection-table blocks through string
 * streams and files, a plain-text form, a MolConnX listing, and class registration with published
 * properties. Most tests build the BuildSample structure, write it, read it into a second table
 * and compare with ExpectSameStructure. Files are written under QEL_TEST_OUTPUT_DIR.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"
#include "platform/core/typinfo.h"
#include "tests/support/chem_builders.h"

namespace qel::Cstruct {
namespace {

using testsupport::BuildCTab;

// Splits on newlines. A final newline adds no empty last element.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Maps each partner to its bond type, so two tables compare equal even if their slots are in a
// different order.
std::map<int, int> NeighbourTypes(const TCTab& tab, int atom) {
    std::map<int, int> m;
    for (int k = 1; k <= tab.GetNBonds(atom); ++k)
        m[tab.GetConnTo(atom, k)] = tab.GetTypConn(atom, k);
    return m;
}

// Every field a molfile carries: elements, masses, charges, bonds and (already placed)
// coordinates.
void ExpectSameStructure(const TCTab& got, const TCTab& want) {
    // A failed ASSERT here returns only from this helper; the calling test carries on.
    ASSERT_EQ(got.GetNAtoms(), want.GetNAtoms());
    for (int i = 1; i <= want.GetNAtoms(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.GetAtNum(i), want.GetAtNum(i));
        EXPECT_EQ(got.GetAtWeight(i), want.GetAtWeight(i));
        EXPECT_EQ(got.GetCharge(i), want.GetCharge(i));
        EXPECT_EQ(NeighbourTypes(got, i), NeighbourTypes(want, i));
        for (int a = 1; a <= 3; ++a) EXPECT_EQ(got.GetCoords(i, a), want.GetCoords(i, a));
    }
}

// A charged, isotope-labelled aromatic structure whose coordinates are already where the
// reader puts them (lower corner 0, x spanning 800), so that reading gives them back unchanged.
void BuildSample(TCTab& tab) {
    BuildCTab(tab, {6, 6, 6, 6, 6, 6, 7, 8, 17, 11, 6},
              {{1, 2, 4},
               {2, 3, 4},
               {3, 4, 4},
               {4, 5, 4},
               {5, 6, 4},
               {6, 1, 4},
               {1, 7, 1},
               {7, 8, 1},
               {4, 9, 1},
               {2, 11, 3}});
    const int weights[] = {12, 12, 12, 12, 12, 12, 14, 16, 37, 23, 13};
    const int charges[] = {0, 0, 0, 0, 0, 0, 1, -1, 0, 1, 0};
    for (int i = 1; i <= 11; ++i) {
        tab.SetAtWeight(i, static_cast<uint8_t>(weights[i - 1]));
        tab.SetCharge(i, static_cast<int8_t>(charges[i - 1]));
        // The moduli keep x within 0..800 and y within 0..699; for example 11 × 73 = 803 gives x
        // 2. The three overrides below pin the lower corner at 0 and the x span at exactly 800.
        tab.SetCoords(i, 1, static_cast<float>((i * 73) % 801));
        tab.SetCoords(i, 2, static_cast<float>((i * 151) % 700));
    }
    tab.SetCoords(3, 1, 0);
    tab.SetCoords(5, 1, 800);
    tab.SetCoords(6, 2, 0);
    tab.SetStrucName("sample");
}

TEST(Writers, MolfileReadsBackToTheSameTable) {
    TCTab tab(nullptr), back(nullptr);
    BuildSample(tab);
    std::string prog = "QelWriterTest";
    TStringStream out;
    tab.WriteToMDLMolStream(out, prog, "AB", 4711, "made by a test");
    // The program name is passed by reference and cut in place to eight characters.
    EXPECT_EQ(prog, "QelWrite");
    const std::string text = out.GetDataString();
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "sample");
    // Line two begins with the two given letters and the shortened name, has 2D at column 20, and
    // ends with 4711 right-aligned in columns 46 to 51.
    EXPECT_EQ(lines[1].substr(0, 10), "ABQelWrite");
    EXPECT_EQ(lines[1].substr(20, 2), "2D");
    EXPECT_EQ(lines[1].substr(46, 6), "  4711");
    EXPECT_EQ(lines[2], "made by a test");

    TStringStream in(text);
    ASSERT_TRUE(back.ReadFromMDLMolStream(in));
    EXPECT_EQ(back.GetStrucName(), "sample");
    ExpectSameStructure(back, tab);
}

TEST(Writers, ConnectionTableBlockThroughFiles) {
    TCTab tab(nullptr), back(nullptr);
    BuildSample(tab);
    const std::string path = std::string(QEL_TEST_OUTPUT_DIR) + "/cstruct_block.mol";
    TTextWriter w;
    ASSERT_TRUE(w.Open(path));
    tab.WriteToMDLCTabFile(w);
    ASSERT_TRUE(w.Close());
    TTextReader r;
    ASSERT_TRUE(r.Open(path));
    ASSERT_TRUE(back.ReadFromMDLCTabFile(r));
    ExpectSameStructure(back, tab);

    TStringStream s;
    tab.WriteToMDLCTabStream(s);
    // Writing leaves the stream at its end, so it is rewound before reading back.
    s.SetPosition(0);
    ASSERT_TRUE(back.ReadFromMDLCTabStream(s));
    ExpectSameStructure(back, tab);
}

// Charges and isotopes also go to "M  CHG" and "M  ISO" lines, which other programs read in
// preference to the atom block; each bond is written once.
TEST(Writers, BlockLayoutForOtherPrograms) {
    TCTab tab(nullptr);
    BuildCTab(tab, {6, 7, 8}, {{1, 2, 1}, {2, 3, 2}});
    tab.SetAtWeight(1, 13);
    tab.SetAtWeight(2, 14);
    tab.SetCharge(2, 1);
    tab.SetCharge(3, -4);
    tab.SetCoords(2, 1, 1.5f);
    TStringStream s;
    tab.WriteToMDLCTabStream(s);
    // The atom block holds the mass as the difference from the usual mass (13 on carbon gives 1;
    // 14 on nitrogen gives 0 and no ISO entry). It holds the charge as a code, with +1 written as
    // 3. The -4 charge has no code, so it is written as 0 there but still listed in M  CHG.
    EXPECT_EQ(s.GetDataString(),
              "  3  2  0  0  0  0  0  0  0  0999 V2000\n"
              "    0.0000    0.0000    0.0000 C   1  0  0  0  0  0  0  0  0  0  0  0\n"
              "    1.5000    0.0000    0.0000 N   0  3  0  0  0  0  0  0  0  0  0  0\n"
              "    0.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
              "  1  2  1  0  0  0  0\n"
              "  2  3  2  0  0  0  0\n"
              "M  CHG  2   2   1   3  -4\n"
              "M  ISO  1   1  13\n"
              "M  END\n");
}

// The plain-text form carries fractional and negative coordinates, attributes and full slot
// arrays. Names of 154 characters and empty names both survive the round trip. An empty table
// reads back as zero atoms.
TEST(Writers, ClearTextRoundTrip) {
    TCTab tab(nullptr), back(nullptr);
    BuildSample(tab);
    tab.SetCoords(2, 3, -1.25f);
    tab.SetCoords(7, 1, 0.1f);
    tab.SetAttrib(3, 0xB8);
    tab.SetStrucName(std::string(150, 'n') + " end");
    const std::string path = std::string(QEL_TEST_OUTPUT_DIR) + "/cstruct_contab.txt";
    for (const std::string& name : {tab.GetStrucName(), std::string()}) {
        SCOPED_TRACE(name.size());
        tab.SetStrucName(name);
        TTextWriter w;
        ASSERT_TRUE(w.Open(path));
        tab.WriteToClearTextFile(w);
        ASSERT_TRUE(w.Close());
        TTextReader r;
        ASSERT_TRUE(r.Open(path));
        ASSERT_TRUE(back.ReadFromClearTextFile(r));
        EXPECT_EQ(back.GetStrucName(), name);
        ASSERT_EQ(back.GetNAtoms(), tab.GetNAtoms());
        for (int i = 1; i <= tab.GetNAtoms(); ++i) {
            SCOPED_TRACE(i);
            const CTElem a = back.GetAtomEntries(i), b = tab.GetAtomEntries(i);
            EXPECT_EQ(a.AtNum, b.AtNum);
            EXPECT_EQ(a.AtWeight, b.AtWeight);
            EXPECT_EQ(a.Attrib, b.Attrib);
            EXPECT_EQ(a.Charge, b.Charge);
            EXPECT_TRUE(a.ConnTo == b.ConnTo);
            EXPECT_TRUE(a.TypConn == b.TypConn);
            EXPECT_TRUE(a.Coords == b.Coords);
        }
    }
    TCTab empty(nullptr);
    TTextWriter w;
    ASSERT_TRUE(w.Open(path));
    empty.WriteToClearTextFile(w);
    ASSERT_TRUE(w.Close());
    TTextReader r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_TRUE(back.ReadFromClearTextFile(r));
    EXPECT_EQ(back.GetNAtoms(), 0);
}

TEST(Writers, MolConnXLayout) {
    TCTab tab(nullptr);
    BuildCTab(tab, {6, 6, 8}, {{1, 2, 1}, {2, 3, 1}});
    tab.SetStrucName("ethanol");
    const std::string path = std::string(QEL_TEST_OUTPUT_DIR) + "/cstruct_molconnx.txt";
    TTextWriter w;
    ASSERT_TRUE(w.Open(path));
    tab.WriteToMolConnXFile(7, w);
    ASSERT_TRUE(w.Close());
    TTextReader r;
    ASSERT_TRUE(r.Open(path));
    std::vector<std::string> lines;
    for (std::string l; r.ReadLn(l);) lines.push_back(l);
    // The header gives MOL, the passed number, and the atom and bond counts. Each atom line gives
    // its number, its symbol, its hydrogen count (3, 2, 1 for CH3, CH2 and OH), a 0 field, its
    // bond count and partner–type pairs.
    EXPECT_EQ(lines, (std::vector<std::string>{"MOL 7 3 2", "ethanol", "1 C 3 0 1 2 1",
                                               "2 C 2 0 2 1 1 3 1", "3 O 1 0 1 2 1", "END"}));
}

// After Register, the class is found by name and appears on the QEL-Chem palette page. CASNr and
// StrucName can be set and read as text through the property interface, and OnChange is a
// published property.
TEST(Writers, RegisteredWithPublishedProperties) {
    Register();
    const TComponentClass cls = FindClass("TCTab");
    ASSERT_NE(cls, nullptr);
    const std::vector<TComponentClass> page = GetPaletteClasses("QEL-Chem");
    EXPECT_NE(std::find(page.begin(), page.end(), cls), page.end());
    TCTab tab(nullptr);
    SetPropText(tab, "CASNr", "50-00-0");
    SetPropText(tab, "StrucName", "formaldehyde");
    EXPECT_EQ(tab.GetCASNr(), "50-00-0");
    EXPECT_EQ(GetPropText(tab, "StrucName"), "formaldehyde");
    EXPECT_NE(cls->FindProp("OnChange"), nullptr);
}

}  // namespace
}  // namespace qel::Cstruct
