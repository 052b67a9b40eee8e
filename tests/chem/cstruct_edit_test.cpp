/*
 * Tests the editing operations of a connection table built from the compact text that MakeCTab
 * reads: joining and linking fragments by atom labels, stripping chains, finding end atoms,
 * removing hydrogens and rotating coordinates. In that text each atom is written as an element,
 * optionally followed by a charge sign, an [n] label and @x,y,z coordinates; bond paths come after
 * the semicolon. The helpers print atoms and bonds as strings so that whole tables compare in one
 * expectation. ExpectSoundBonds runs after each edit to check that every neighbour list agrees
 * with the other end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "chem/cstruct.h"
#include "tests/support/chem_builders.h"

namespace qel::Cstruct {
namespace {

using testsupport::MakeCTab;

// Every neighbour is an atom of the table and lists the atom back with the same bond type.
void ExpectSoundBonds(const TCTab& t) {
    // Atoms and neighbour slots are numbered from 1; the bond type seen from b's side must match
    // a's slot.
    for (int a = 1; a <= t.GetNAtoms(); ++a)
        for (int k = 1; k <= t.GetNBonds(a); ++k) {
            const int b = t.GetConnTo(a, k);
            ASSERT_TRUE(b >= 1 && b <= t.GetNAtoms() && b != a) << a << " lists " << b;
            EXPECT_EQ(t.CheckConnect(b, a), t.GetTypConn(a, k)) << a << "-" << b;
        }
}

std::string Elements(const TCTab& t) {
    std::string s;
    // Each number is followed by a space, so "C C O" gives "6 6 8 ", as the expectations are
    // written.
    for (int a = 1; a <= t.GetNAtoms(); ++a) s += std::to_string(t.GetAtNum(a)) + " ";
    return s;
}

// Bonds as "a-b:type" for a < b, in atom order.
std::string Bonds(const TCTab& t) {
    std::string s;
    for (int a = 1; a <= t.GetNAtoms(); ++a)
        for (int k = 1; k <= t.GetNBonds(a); ++k)
            if (t.GetConnTo(a, k) > a)
                s += std::to_string(a) + "-" + std::to_string(t.GetConnTo(a, k)) + ":" +
                     std::to_string(t.GetTypConn(a, k)) + " ";
    return s;
}

// Chain(3) gives "C C C ; 1-2-3": three carbons and one path bonding them in order.
std::string Chain(int n) {
    std::string atoms, bonds = "; 1";
    for (int a = 1; a <= n; ++a) {
        atoms += "C ";
        if (a > 1) bonds += "-" + std::to_string(a);
    }
    return atoms + bonds;
}

struct JoinCase {
    const char* name;
    const char* table;
    const char* fragment;
    const char* elements;
    const char* bonds;
};

// Lets gtest print a failing case by its name rather than the struct's raw bytes.
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class JoinFragmentCases : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinFragmentCases, MergesLabelledAtoms) {
    const JoinCase& c = GetParam();
    auto t = MakeCTab(c.table);
    auto frag = MakeCTab(c.fragment);
    auto before = MakeCTab("");
    // A copy of the fragment taken before the join, to prove the join leaves the fragment
    // unchanged.
    before->CopyFrom(*frag);
    t->JoinFragment(*frag);
    EXPECT_EQ(Elements(*t), c.elements);
    EXPECT_EQ(Bonds(*t), c.bonds);
    ExpectSoundBonds(*t);
    EXPECT_EQ(frag->CompareWith(*before), 0);
}

// In HighestNumberedLabelWins both table atoms carry label 5, and N takes the place of O (atom 2).
// Cl is appended as atom 3, bonded to 2. In TwoAtomsOnOneLabelMakeNoSelfBond, O and N both land on
// atom 1 and N is written last. Their own bond would join atom 1 to itself, so it is dropped.
INSTANTIATE_TEST_SUITE_P(
    Examples, JoinFragmentCases,
    ::testing::Values(
        JoinCase{"NoLabelsAppends", "C C O; 1-2-3", "N O; 1=2", "6 6 8 7 8 ", "1-2:1 2-3:1 4-5:2 "},
        JoinCase{"LabelledAtomMerges", "C C[5]; 1-2", "N[5] O C; 1=2 1-3", "6 7 8 6 ",
                 "1-2:1 2-3:2 2-4:1 "},
        JoinCase{"HighestNumberedLabelWins", "C[5] O[5]", "N[5] Cl; 1-2", "6 7 17 ", "2-3:1 "},
        JoinCase{"LabelWithoutTargetIsAppended", "C", "N[7] O; 1-2", "6 7 8 ", "2-3:1 "},
        JoinCase{"TwoAtomsOnOneLabelMakeNoSelfBond", "C[3] C; 1-2", "O[3] N[3] Cl; 1-2 2-3",
                 "7 6 17 ", "1-2:1 1-3:1 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoinFragment, MergedAtomKeepsCoordinatesAndLabel) {
    auto t = MakeCTab("C C[5]@4,5; 1-2");
    auto frag = MakeCTab("N+[5]@9,9 O@1,2; 1-2");
    // The merged atom takes the fragment's charge but keeps the table's coordinates (4,5) and
    // label.
    t->JoinFragment(*frag);
    EXPECT_EQ(t->GetCharge(2), 1);
    EXPECT_EQ(t->GetAtFlag(2), 5);
    EXPECT_EQ(t->GetCoords(2, 1), 4.0);
    EXPECT_EQ(t->GetCoords(3, 2), 2.0);  // appended atoms keep the fragment's coordinates
}

TEST(JoinFragment, AtomsBeyondTheLimitAreDroppedWithTheirBonds) {
    // Sixty-one atoms leave room for two more, up to the 63 reached here.
    auto t = MakeCTab(Chain(61));
    t->SetAtFlag(61, 9);
    // O1 joins atom 61; N2 and C3 fit as 62 and 63; the chain behind them is dropped.
    auto frag = MakeCTab("O[9] N C C C; 1-2-3-4-5 1-3 2-5");
    t->JoinFragment(*frag);
    ASSERT_EQ(t->GetNAtoms(), 63);
    EXPECT_EQ(t->GetAtNum(61), 8);
    EXPECT_EQ(t->GetAtNum(62), 7);
    EXPECT_EQ(t->CheckConnect(61, 62), 1);
    EXPECT_EQ(t->CheckConnect(62, 63), 1);
    EXPECT_EQ(t->CheckConnect(61, 63), 1);
    EXPECT_EQ(t->GetNBonds(62), 2);
    EXPECT_EQ(t->GetNBonds(63), 2);
    ExpectSoundBonds(*t);
}

TEST(LinkFragment, BondsEquallyLabelledAtoms) {
    auto t = MakeCTab("C C[2]; 1-2");
    auto frag = MakeCTab("O[2] N; 1-2");
    // Linking bonds the fragment's labelled atom to the equally labelled table atom rather than
    // merging them.
    t->LinkFragment(*frag);
    EXPECT_EQ(Elements(*t), "6 6 8 7 ");
    EXPECT_EQ(Bonds(*t), "1-2:1 2-3:1 3-4:1 ");
    // The second copy is numbered after the table as it is now; both labelled atoms bond to it.
    t->LinkFragment(*frag);
    EXPECT_EQ(Elements(*t), "6 6 8 7 8 7 ");
    EXPECT_EQ(Bonds(*t), "1-2:1 2-3:1 2-5:1 3-4:1 3-5:1 5-6:1 ");
    ExpectSoundBonds(*t);
}

TEST(LinkFragment, CopiesWholeEntries) {
    auto t = MakeCTab("C");
    auto frag = MakeCTab("N-@1,2,3");
    CTElem e = frag->GetAtomEntries(1);
    // A marker in a field that no other test sets, so only a copy of the whole entry carries it
    // over.
    e.DisplayWord = 0x123;
    frag->SetAtomEntries(1, e);
    t->LinkFragment(*frag);
    const CTElem copied = t->GetAtomEntries(2);
    EXPECT_EQ(copied.Charge, -1);
    EXPECT_EQ(copied.Coords[3], 3.0f);
    EXPECT_EQ(copied.DisplayWord, 0x123u);
}

TEST(LinkFragment, TooManyAtomsChangesNothing) {
    auto t = MakeCTab(Chain(30));
    auto frag = MakeCTab(Chain(40));
    auto before = MakeCTab("");
    before->CopyFrom(*t);
    // 30 + 40 = 70 atoms is over the limit, so the table is left as it was; 30 + 33 = 63 fits
    // exactly.
    t->LinkFragment(*frag);
    EXPECT_EQ(t->CompareWith(*before), 0);
    auto fits = MakeCTab(Chain(33));
    t->LinkFragment(*fits);
    EXPECT_EQ(t->GetNAtoms(), 63);
    ExpectSoundBonds(*t);
}

TEST(StripfromChains, LeavesTheRingSkeleton) {
    const struct {
        const char* name;
        const char* structure;
        int left;
    } cases[] = {
        {"toluene", "C C C C C C C; 1:2:3:4:5:6:1 1-7", 6},
        {"hexane", "C C C C C C; 1-2-3-4-5-6", 0},
        {"biphenyl", "C C C C C C C C C C C C; 1:2:3:4:5:6:1 7:8:9:10:11:12:7 1-7", 12},
        {"propylbenzene", "C C C C C C C C C; 9-8-7-1 1:2:3:4:5:6:1", 6},
        {"ethane", "C C; 1-2", 0},
        {"single atom", "C", 0},
        {"ring and loose ion", "C C C Na; 1-2-3-1", 4},
        {"diphenylmethane", "C C C C C C C C C C C C C; 1:2:3:4:5:6:1 8:9:10:11:12:13:8 1-7-8", 13},
    };
    for (const auto& c : cases) {
        auto t = MakeCTab(c.structure);
        // Returns the number of atoms left. In the cases, the lone Na beside a ring stays while a
        // lone carbon goes, and the CH2 between two rings stays.
        EXPECT_EQ(t->StripfromChains(), c.left) << c.name;
        EXPECT_EQ(t->GetNAtoms(), c.left) << c.name;
        // No atom left may have exactly one bond.
        for (int a = 1; a <= t->GetNAtoms(); ++a) EXPECT_NE(t->GetNBonds(a), 1) << c.name;
        ExpectSoundBonds(*t);
    }
}

TEST(StripfromChains, EmptiedTableHasClearedEntries) {
    auto t = MakeCTab("C C O; 1-2-3");
    t->StripfromChains();
    auto empty = MakeCTab("");
    // Comparing against a new table also checks that the entries behind the emptied count were
    // cleared.
    EXPECT_EQ(t->CompareWith(*empty), 0);
}

TEST(FindNextEndAtom, Cases) {
    auto ethanol = MakeCTab("C C O; 1-2-3");
    // Gives the first atom numbered at least the argument that has one bond, and 0 when none does:
    // past the count or in a ring.
    EXPECT_EQ(ethanol->FindNextEndAtom(1), 1);
    EXPECT_EQ(ethanol->FindNextEndAtom(2), 3);
    EXPECT_EQ(ethanol->FindNextEndAtom(4), 0);
    EXPECT_EQ(ethanol->FindNextEndAtom(0), 1);
    EXPECT_EQ(MakeCTab("C C C; 1-2-3-1")->FindNextEndAtom(1), 0);
}

TEST(RemoveHydrogen, DeletesEveryHydrogen) {
    auto methane = MakeCTab("C H H H H; 1-2 1-3 1-4 1-5");
    methane->RemoveHydrogen();
    EXPECT_EQ(methane->GetNAtoms(), 1);
    EXPECT_EQ(methane->GetNBonds(1), 0);

    // Hydrogens first and last, so a moved-in hydrogen must be looked at again.
    auto methanol = MakeCTab("H C H O H H; 1-2 2-3 2-4 4-5 2-6");
    methanol->RemoveHydrogen();
    EXPECT_EQ(Elements(*methanol), "8 6 ");
    EXPECT_EQ(Bonds(*methanol), "1-2:1 ");
}

TEST(RotateWithPCA, LongestExtentAlongX) {
    // A stretched zig-zag lying along the diagonal, longest from atom 1 to atom 5.
    auto t = MakeCTab("C@0,0 C@12,8 C@20,20 C@32,28 C@40,40; 1-2-3-4-5");
    // Pairwise distances before the rotation, to show afterwards that the shape was only turned.
    double before[5][5];
    for (int a = 1; a <= 5; ++a)
        for (int b = 1; b <= 5; ++b)
            before[a - 1][b - 1] = std::hypot(t->GetCoords(a, 1) - t->GetCoords(b, 1),
                                              t->GetCoords(a, 2) - t->GetCoords(b, 2));
    t->RotateWithPCA();
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int a = 1; a <= 5; ++a) {
        const double x = t->GetCoords(a, 1), y = t->GetCoords(a, 2);
        EXPECT_EQ(x, std::round(x));
        EXPECT_EQ(y, std::round(y));
        EXPECT_EQ(t->GetCoords(a, 3), 0.0);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // The x extent must be near the diagonal length, 40·√2 ≈ 56.6; 1.5 allows for rounding to
    // whole numbers.
    EXPECT_NEAR(maxX - minX, std::hypot(40, 40), 1.5);
    EXPECT_LT(maxY - minY, 10.0);
    // A rotation: distances stay (up to the rounding to whole numbers).
    for (int a = 1; a <= 5; ++a)
        for (int b = 1; b <= 5; ++b)
            EXPECT_NEAR(std::hypot(t->GetCoords(a, 1) - t->GetCoords(b, 1),
                                   t->GetCoords(a, 2) - t->GetCoords(b, 2)),
                        before[a - 1][b - 1], 1.5);
}

TEST(RotateWithPCA, SingleAtomIsLeftAlone) {
    auto t = MakeCTab("C@3.5,4.25");
    t->RotateWithPCA();
    // With a single atom nothing is rotated or rounded, so 3.5 stays 3.5.
    EXPECT_EQ(t->GetCoords(1, 1), 3.5);
    EXPECT_EQ(t->GetCoords(1, 2), 4.25);
}

}  // namespace
}  // namespace qel::Cstruct
