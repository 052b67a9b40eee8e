/*
 * Checks TChemGraph's geometry: finding the ring and the chain next to a point, reporting the atom
 * under the mouse, and reshaping a molecule with random moves. Structures are built from
 * connection-table text that gives each atom's symbol and coordinates, then the bonds. Mouse
 * reports map pixels back to structure coordinates with the scale and offsets of whichever drawing
 * was made last, so each pointer check draws first. The shape tests set RandSeed, then count the
 * generator's draws and the table's change events.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "chem/chemgrph.h"
#include "platform/core/rtl.h"
#include "platform/testing/fontpin.h"
#include "platform/testing/headless.h"
#include "tests/support/chem_builders.h"

namespace qel::Chemgrph {
namespace {

using testsupport::BuildCTab;

// Naphthalene with bonds of length 1: ring A around (0, 0), ring B around (1.732, 0).
const char* const kNaphthalene =
    "C@0,1 C@-0.866,0.5 C@-0.866,-0.5 C@0,-1 C@0.866,-0.5 C@0.866,0.5 "
    "C@1.732,-1 C@2.598,-0.5 C@2.598,0.5 C@1.732,1; 1-2 2-3 3-4 4-5 5-6 6-1 5-7 7-8 8-9 9-10 10-6";

// Ring atoms are held at positions 1..NAtoms.
std::set<int> RingAtoms(const Cstruct::RingType& r) {
    std::set<int> atoms;
    for (int i = 1; i <= r.NAtoms; ++i) atoms.insert(r.Atoms[i]);
    return atoms;
}

// Entry 0 of an atom list is its length, so the vector holds the count followed by the atoms.
std::vector<int> ListOf(const Cstruct::AtListType& list) {
    std::vector<int> v;
    for (int i = 0; i <= list[0]; ++i) v.push_back(list[i]);
    return v;
}

// n carbons in a ring (closed) or a chain, on a circle so that every atom has its own place.
std::string Cycle(int n, bool closed) {
    // Atoms sit 0.1 radian apart on a circle of radius 100; 63 atoms span 6.2 radians, under a
    // full turn, so no two coincide.
    std::string t;
    for (int i = 0; i < n; ++i)
        t += "C@" + std::to_string(100 * std::cos(i * 0.1)) + "," +
             std::to_string(100 * std::sin(i * 0.1)) + " ";
    t += ";";
    for (int i = 1; i < n; ++i) t += " " + std::to_string(i) + "-" + std::to_string(i + 1);
    if (closed) t += " " + std::to_string(n) + "-1";
    return t;
}

class ChemGraphPointerTest : public ::testing::Test {
  protected:
    // Each test pins one font file in SetUp, and TearDown releases the pin with an empty path.
    void SetUp() override {
        PinFontFile("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf");
    }
    void TearDown() override { PinFontFile(""); }
    TChemGraph g{nullptr};
};

TEST_F(ChemGraphPointerTest, RingNextToAPoint) {
    struct Case {
        const char* ctab;
        float x, y;
        std::set<int> ring;
    } cases[] = {
        {kNaphthalene, 0.3f, 0.0f, {1, 2, 3, 4, 5, 6}},
        {kNaphthalene, 1.9f, 0.1f, {5, 6, 7, 8, 9, 10}},
        {kNaphthalene, 2.9f, 0.0f, {5, 6, 7, 8, 9, 10}},  // outside, next to ring B
        {"C@0,0 C@1,0 C@1.5,1 C@1,2 C@0,2 C@-0.5,1; 1-2 2-3 3-4 4-5 5-6 6-1",
         -3,
         1,
         {1, 2, 3, 4, 5, 6}},
        {"C@0,0 C@1,0 C@2,0; 1-2 2-3", 9, 9, {}},
        {"", 0, 0, {}},
    };
    // The point at 2.9 lies outside both rings and -3,1 lies left of the hexagon, yet the nearest
    // ring is still reported.
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.ctab << " at " << tc.x << "," << tc.y);
        BuildCTab(*g.GetStructure(), tc.ctab);
        Cstruct::RingType ring;
        // NAtoms starts at 77 so the check sees it overwritten, down to 0 when there is no ring.
        ring.NAtoms = 77;
        g.FindRingNextToCursor(tc.x, tc.y, ring);
        EXPECT_EQ(RingAtoms(ring), tc.ring);
        EXPECT_EQ(ring.NAtoms, tc.ring.size());
    }
}

TEST_F(ChemGraphPointerTest, ChainNextToAPointRunsFromLeftToRight) {
    // A lone atom gives a list of one. In the branch case the point is on atom 5, and the chain
    // runs on to atom 6 one way and back to branch atom 3 the other, listed as 3, 4, 5, 6.
    struct Case {
        const char* ctab;
        float x, y;
        std::vector<int> list;
    } cases[] = {
        {"C@0,0 C@1,0.5 C@2,0; 1-2 2-3", 1, 0.4f, {3, 1, 2, 3}},
        {"C@2,0 C@1,0.5 C@0,0; 1-2 2-3", 1, 0.4f, {3, 3, 2, 1}},  // reversed to run left to right
        {"O@5,5", 0, 0, {1, 1}},
        // n-hexane with a methyl on atom 3: the branch atom ends the chain and is included.
        {"C@1,0 C@2,0.5 C@3,0 C@4,0.5 C@5,0 C@6,0.5 C@3,-1; 1-2 2-3 3-4 4-5 5-6 3-7",
         5,
         0,
         {4, 3, 4, 5, 6}},
        // No atom of at most two bonds: atom 0 alone.
        {"C@0,0 C@1,0 C@0,1 C@1,1; 1-2 1-3 1-4 2-3 2-4 3-4", 0, 0, {1, 0}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.ctab);
        BuildCTab(*g.GetStructure(), tc.ctab);
        Cstruct::AtListType list{};
        // The return value equals the list's first entry.
        EXPECT_EQ(g.FindChainNexttoCursor(tc.x, tc.y, list), tc.list[0]);
        EXPECT_EQ(ListOf(list), tc.list);
    }
}

TEST_F(ChemGraphPointerTest, ChainSearchStopsOnRingsAndAtTheListsCapacity) {
    struct Case {
        int atoms;
        bool ring;
        int expected;
    } cases[] = {{6, true, 6}, {63, true, 63}, {63, false, 63}, {40, false, 40}};
    // From the first, middle and last atom, a ring or chain of 63 atoms yields all 63, each once,
    // so walking a ring does not come back to its start.
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.atoms << (tc.ring ? " ring" : " chain"));
        BuildCTab(*g.GetStructure(), Cycle(tc.atoms, tc.ring));
        for (int start : {1, tc.atoms / 2, tc.atoms}) {
            const float x = static_cast<float>(g.GetStructure()->GetCoords(start, 1));
            const float y = static_cast<float>(g.GetStructure()->GetCoords(start, 2));
            Cstruct::AtListType list{};
            const int n = g.FindChainNexttoCursor(x, y, list);
            EXPECT_EQ(n, tc.expected) << "from atom " << start;
            std::set<int> distinct;
            for (int i = 1; i <= n; ++i) distinct.insert(list[i]);
            EXPECT_EQ(static_cast<int>(distinct.size()), n) << "every atom once";
        }
    }
}

TEST_F(ChemGraphPointerTest, PointerReportsTheAtomUnderItWithTheLatestDrawingsScale) {
    BuildCTab(*g.GetStructure(), "C@0,0 C@1.5,0 O@3,1; 1-2 2=3");
    std::vector<std::string> log;
    int atom = -1;
    double dist = -1, rx = 0, ry = 0;
    TShiftState shift;
    g.OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t) { log.push_back("move"); };
    g.OnMoveOverStruct = [&](TObject* sender, int32_t a, double d, TShiftState s, double x,
                             double y) {
        EXPECT_EQ(sender, &g);
        log.push_back("struct");
        atom = a, dist = d, shift = s, rx = x, ry = y;
    };
    g.Paint();
    // The scale and offsets are read at each call, so after ShowMoleculeInABox the same atom maps
    // to other pixels.
    auto pixelOf = [&](int a, int axis) {
        const double off = axis == 1 ? g.GetDrawXOffset() : g.GetDrawYOffset();
        return static_cast<int32_t>(
            Round(g.GetStructure()->GetCoords(a, axis) * g.GetDrawScale() + off));
    };
    Headless::MouseMove(g, pixelOf(2, 1), pixelOf(2, 2), {ssShift});
    // OnMouseMove fires before OnMoveOverStruct.
    EXPECT_EQ(log, (std::vector<std::string>{"move", "struct"}));
    EXPECT_EQ(atom, 2);
    // The pointer sits on atom 2's pixel, so the distance is under one pixel in structure units, 1
    // / scale.
    EXPECT_LT(dist, 1 / g.GetDrawScale());
    EXPECT_NEAR(rx, 1.5, 1 / g.GetDrawScale());
    EXPECT_TRUE(shift.Contains(ssShift));

    // A drawing elsewhere (a printer, a picture) sets the scale the pointer uses.
    TBitmap other(1000, 800);
    g.ShowMoleculeInABox(other.GetCanvas(), dmAllAtoms, 0, 0, 1000, 800, 0);
    Headless::MouseMove(g, pixelOf(3, 1), pixelOf(3, 2));
    EXPECT_EQ(atom, 3);
    EXPECT_NEAR(rx, 3, 0.01);
    EXPECT_NEAR(ry, 1, 0.01);

    // A collapsed drawing (scale 0) still gives a position.
    g.DrawMolRaw(dmSkeleton, 0, 0, 0, false, other.GetCanvas());
    Headless::MouseMove(g, 3, 1);
    EXPECT_EQ(atom, 3);
    EXPECT_TRUE(std::isfinite(dist));

    BuildCTab(*g.GetStructure(), "");
    Headless::MouseMove(g, 10, 10);
    EXPECT_EQ(atom, 0);
}

double Distance(const Cstruct::TCTab& t, int a, int b) {
    return std::hypot(t.GetCoords(a, 1) - t.GetCoords(b, 1), t.GetCoords(a, 2) - t.GetCoords(b, 2));
}

TEST_F(ChemGraphPointerTest, ShapeOptimisationMovesTowardTheWantedBondLength) {
    // A fixed seed makes the random moves repeatable.
    RandSeed = 12345;
    g.SetSuppressPaint(true);
    BuildCTab(*g.GetStructure(), "C@0,0 C@100,0; 1-2");
    // A bond drawn 100 long must end within 8 of the wanted 30.
    g.OptimizeMolShape(30);
    EXPECT_NEAR(Distance(*g.GetStructure(), 1, 2), 30, 8);

    // A bent chain opens toward 120 degrees: the two ends end up near 1.732 * 30 apart.
    BuildCTab(*g.GetStructure(), "C@0,0 C@30,0 C@10,10; 1-2 2-3");
    g.OptimizeMolShape(30);
    // Ends at 120 degrees over bonds of 30 lie 1.732 * 30 = 51.96 apart.
    EXPECT_NEAR(Distance(*g.GetStructure(), 1, 3), 52, 12);
    EXPECT_NEAR(Distance(*g.GetStructure(), 1, 2), 30, 8);
}

TEST_F(ChemGraphPointerTest, ShapeOptimisationMakesOneHundredAttemptsPerAtom) {
    // 300 attempts for 3 atoms; even ones move two atoms: 450 moves of three random numbers
    // each (atom, dx, dy). Each move fires the table's change twice (x and y), each undo once.
    RandSeed = 777;
    // Drawing the 1350 numbers from the same seed shows where the optimisation must leave
    // RandSeed.
    for (int i = 0; i < 450 * 3; ++i) Random(60);
    const uint32_t expectedSeed = RandSeed;
    RandSeed = 777;
    int changes = 0;
    BuildCTab(*g.GetStructure(), "C@0,0 C@30,0 C@45,26; 1-2 2-3");
    g.GetStructure()->OnChange = [&](TObject*) { ++changes; };
    g.OptimizeMolShape(30);
    EXPECT_EQ(RandSeed, expectedSeed);
    // The 450 moves fire 900 changes, and undoing at most all 300 attempts adds up to 300 more,
    // hence 900 to 1200.
    EXPECT_GE(changes, 900);
    EXPECT_LE(changes, 1200);

    // One atom: every score is 0, so every move stays and nothing is undone.
    BuildCTab(*g.GetStructure(), "C@0,0");
    changes = 0;
    g.OptimizeMolShape(30);
    // One atom gets 100 attempts; with half of them moving two atoms that is 150 moves and 300
    // changes, none of them undone.
    EXPECT_EQ(changes, 300);
}

TEST_F(ChemGraphPointerTest, ShapeOptimisationCopesWithOddBondLengths) {
    g.SetSuppressPaint(true);
    // Bond lengths of 0, below 0 and INT_MAX, and an empty structure, must run through without
    // changing the atom count.
    for (int length : {0, -5, INT_MAX}) {
        SCOPED_TRACE(length);
        BuildCTab(*g.GetStructure(), "C@0,0 C@1,0 N@2,1; 1-2 2-3");
        g.OptimizeMolShape(length);
        EXPECT_EQ(g.GetStructure()->GetNAtoms(), 3);
    }
    BuildCTab(*g.GetStructure(), "");
    g.OptimizeMolShape(30);
    EXPECT_EQ(g.GetStructure()->GetNAtoms(), 0);
}

}  // namespace
}  // namespace qel::Chemgrph
