/*
 * Checks that the table's molecular formula has one part per element and mass number, in a fixed
 * order, with implicit hydrogens counted in. It also checks that a structure needing more than 20
 * parts is refused without touching the output record.
 */
#include <gtest/gtest.h>

#include "chem/cform.h"
#include "chem/cstruct.h"
#include "tests/support/chem_builders.h"

namespace qel::Cstruct {
namespace {

using testsupport::BuildCTab;

TEST(CTab, MolecularFormulaOrderAndIsotopes) {
    TCTab tab(nullptr);
    Cform::TFormulaRec f;
    BuildCTab(tab, {6, 6, 8}, {{1, 2, 1}, {2, 3, 1}});
    // Mass numbers are set by hand, and the formula reports them per part, so each expected row
    // below reads atomic number, mass number, count.
    tab.SetAtWeight(1, 12);
    tab.SetAtWeight(2, 12);
    tab.SetAtWeight(3, 16);
    ASSERT_TRUE(tab.CalcMolecularFormula(f));
    ASSERT_EQ(f.NumAtoms, 3);
    const int ethanol[3][3] = {{6, 12, 2}, {1, 1, 6}, {8, 16, 1}};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(f.AtNum[p + 1], ethanol[p][0]);
        EXPECT_EQ(f.AtWgt[p + 1], ethanol[p][1]);
        EXPECT_EQ(f.AtCnt[p + 1], ethanol[p][2]);
    }
    // The molecular weight uses average atomic weights rather than these mass numbers: two
    // carbons, one oxygen and six hydrogens.
    EXPECT_NEAR(tab.CalcChemMolWeight(), 2 * 12.01115 + 15.9994 + 6 * 1.00797, 1e-9);

    // Sodium comes first in the table but after the leading elements; 13C is a part of its own;
    // the explicit hydrogen joins the hydrogen count (3 on C1, 1 on C2, 1 on the lone Cl).
    BuildCTab(tab, {11, 17, 6, 6, 1, 8}, {{3, 4, 1}, {3, 5, 1}, {4, 6, 2}});
    const int weights[] = {23, 35, 12, 13, 1, 16};
    for (int i = 1; i <= 6; ++i) tab.SetAtWeight(i, static_cast<uint8_t>(weights[i - 1]));
    ASSERT_TRUE(tab.CalcMolecularFormula(f));
    const int mixed[][3] = {{6, 12, 1}, {6, 13, 1},  {1, 1, 5},
                            {8, 16, 1}, {17, 35, 1}, {11, 23, 1}};
    ASSERT_EQ(f.NumAtoms, 6);
    for (int p = 0; p < 6; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(f.AtNum[p + 1], mixed[p][0]);
        EXPECT_EQ(f.AtWgt[p + 1], mixed[p][1]);
        EXPECT_EQ(f.AtCnt[p + 1], mixed[p][2]);
    }
}

TEST(CTab, MolecularFormulaOfMoreThan20PartsFailsWithoutChange) {
    TCTab tab(nullptr);
    BuildCTab(
        tab, {2, 3, 4, 10, 11, 12, 13, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}, {});
    Cform::TFormulaRec f;
    // A sentinel part, so a failed call can be seen to leave the record as it was.
    f.NumAtoms = 1;
    f.AtNum[1] = 99;
    EXPECT_FALSE(tab.CalcMolecularFormula(f));
    EXPECT_EQ(f.NumAtoms, 1);
    EXPECT_EQ(f.AtNum[1], 99);
    // Removing the last atom leaves 20 distinct elements, which the record can hold.
    tab.DeleteAtom(21);
    EXPECT_TRUE(tab.CalcMolecularFormula(f));
    EXPECT_EQ(f.NumAtoms, 20);
    // An empty table still succeeds, with no parts.
    tab.Clear();
    EXPECT_TRUE(tab.CalcMolecularFormula(f));
    EXPECT_EQ(f.NumAtoms, 0);
}

}  // namespace
}  // namespace qel::Cstruct
