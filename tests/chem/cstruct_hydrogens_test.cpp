// Hydrogen counts of charged atoms, against the counts RDKit 2022.09 gives for the same heavy-atom
// graphs (molecules built atom by atom with formal charges, implicit hydrogens from
// UpdatePropertyCache, GetTotalNumHs per atom).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/cform.h"
#include "chem/cstruct.h"
#include "tests/support/chem_builders.h"

namespace qel::Cstruct {
namespace {

using testsupport::BuildCTab;

struct HCase {
    const char* name;
    const char* table;
    std::vector<int> perAtom;  // RDKit's total hydrogens of each atom
};

const HCase kChargedAtoms[] = {
    {"methyl cation", "C+", {3}},
    {"methyl anion", "C-", {3}},
    {"ethyl cation", "C C+; 1-2", {3, 2}},
    {"tert-butyl cation", "C+ C C C; 1-2 1-3 1-4", {0, 3, 3, 3}},
    {"borohydride", "B-", {4}},
    {"borane", "B", {3}},
    {"tetramethylphosphonium", "P+ C C C C; 1-2 1-3 1-4 1-5", {0, 3, 3, 3, 3}},
    {"trimethyloxonium", "O+ C C C; 1-2 1-3 1-4", {0, 3, 3, 3}},
    {"dimethylsulfonium", "S+ C C; 1-2 1-3", {1, 3, 3}},
    {"oxide", "O-2", {0}},
    {"ammonium", "N+", {4}},
    {"methoxide", "C O-; 1-2", {3, 0}},
    {"trimethylamine", "N C C C; 1-2 1-3 1-4", {0, 3, 3, 3}},
    {"methyl isocyanide as N+#C-", "C N+ C-; 1-2 2#3", {3, 0, 0}},
    {"tropylium, Kekule bonds", "C+ C C C C C C; 1-2=3-4=5-6=7-1", {1, 1, 1, 1, 1, 1, 1}},
};

TEST(CTabHydrogens, ChargedAtomsCarryRDKitsCounts) {
    TCTab tab(nullptr);
    for (const HCase& c : kChargedAtoms) {
        SCOPED_TRACE(c.name);
        BuildCTab(tab, c.table);
        int total = 0;
        for (int i = 1; i <= tab.GetNAtoms(); ++i) {
            EXPECT_EQ(tab.NrHAtoms(i), c.perAtom[size_t(i - 1)]) << "atom " << i;
            total += c.perAtom[size_t(i - 1)];
        }
        EXPECT_EQ(tab.CalcMissingH(), total);
    }
}

// With aromatic bonds the charge of a ring carbon belongs to the ring: tropylium is C7H7+ and
// cyclopentadienide C5H5-, as their Kekule forms give. (RDKit, given aromatic bonds and no
// hydrogens, leaves the charged atom bare; with its hydrogen written it agrees.)
TEST(CTabHydrogens, ChargedAromaticCarbonKeepsItsHydrogen) {
    TCTab tab(nullptr);
    BuildCTab(tab, "C+ C C C C C C; 1:2:3:4:5:6:7:1");
    EXPECT_EQ(tab.NrHAtoms(1), 1);
    EXPECT_EQ(tab.CalcMissingH(), 7);
    BuildCTab(tab, "C- C C C C; 1:2:3:4:5:1");
    EXPECT_EQ(tab.NrHAtoms(1), 1);
    EXPECT_EQ(tab.CalcMissingH(), 5);
}

// Uncharged isocyanide (R-N#C without charges): the nitrogen's -1 balances the terminal carbon's
// hydrogen, so the molecule as a whole still has RDKit's 3.
TEST(CTabHydrogens, NeutralIsocyanideBalancesToRDKitsTotal) {
    TCTab tab(nullptr);
    BuildCTab(tab, "C N C; 1-2 2#3");
    EXPECT_EQ(tab.CalcMissingH(), 3);
}

// A doubly charged oxygen with a bond used to give -1 hydrogens and eat one of the methyl's.
TEST(CTabHydrogens, CountNeverGoesBelowZero) {
    TCTab tab(nullptr);
    BuildCTab(tab, "C O-2; 1-2");
    EXPECT_EQ(tab.NrHAtoms(2), 0);
    Cform::TFormulaRec f;
    ASSERT_TRUE(tab.CalcMolecularFormula(f));
    ASSERT_EQ(f.NumAtoms, 3);
    EXPECT_EQ(f.AtNum[2], 1);
    EXPECT_EQ(f.AtCnt[2], 3);
}

}  // namespace
}  // namespace qel::Cstruct
