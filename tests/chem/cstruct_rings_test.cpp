/*
 * Checks the table's shortest-ring search, its ring set, ring containment and the ring attributes
 * against fixed answers and against a plain search written here. PlainRingSearch walks depth-first
 * from one start atom and keeps only the shortest rings back to it. PlainSSSR joins those per-atom
 * results in table order. The tests compare the table's rings with these ring by ring, in the same
 * order. The ring lists are filled from index 1, and both searches stop at 100 rings.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "chem/cstruct.h"
#include "tests/support/chem_builders.h"

namespace qel::Cstruct {
namespace {

using testsupport::BuildCTab;
using testsupport::BuildCycle;
using testsupport::BuildNaphthalene;

std::vector<int> RingAtoms(const RingType& r) {
    return std::vector<int>(r.Atoms.begin(), r.Atoms.begin() + r.NAtoms);
}

// As a set, so two rings match whatever atom they start from and whichever way they run.
std::set<int> RingSet(const RingType& r) {
    return std::set<int>(r.Atoms.begin(), r.Atoms.begin() + r.NAtoms);
}

// Value-initialised, so every slot past the last atom stays 0; atoms go in from index 1 and NAtoms
// counts them.
RingType MakeRing(std::initializer_list<int> atoms) {
    RingType r{};
    for (int a : atoms) r.Atoms[++r.NAtoms] = static_cast<uint8_t>(a);
    return r;
}

// The shortest-ring search written out plainly, without any pruning: the oracle for the pruned
// search of the table.
class PlainRingSearch {
  public:
    PlainRingSearch(const TCTab& tab, int start) : tab_(tab), s_(start) {}

    RingListType Run() {
        out_.NRings = 0;
        if (s_ == 0 || s_ > tab_.GetNAtoms()) return out_;
        visit(s_, 0);
        return out_;
    }

  private:
    // Depth-first step with c on the path and p the atom it came from. A neighbour is followed
    // only if it is bonded, is not p, is not already on the path, and the path is no longer than
    // the best ring so far. The slot scan stops at slot 10, at the first empty slot (so later
    // slots are never read), or at a slot naming the start atom. In the last case a ring closes,
    // but only after the earlier slots have been walked.
    void visit(int c, int p) {
        path_.push_back(c);
        int stopB = -1;
        for (int k = 1; k <= 10; ++k) {
            const int b = entry(c).ConnTo[k];
            if (b != p && b != 0 && flag_[b] == 0 && static_cast<int>(path_.size()) <= best_) {
                // The flag goes up only when the walk descends, so the start atom is flagged while
                // its branches run; a neighbour naming the start is therefore closed as a ring,
                // not walked into.
                flag_[c] = 1;
                visit(b, c);
            }
            if (k == 10 || (b == s_ && b != p) || b == 0) {
                stopB = b;
                break;
            }
        }
        // A ring closes only on the start, reached from a neighbour other than the one just left;
        // otherwise an atom and its parent would count as a two-atom ring.
        if (stopB == s_ && stopB != p) closeRing();
        path_.pop_back();
        // Clearing on the way back lets the atom lie on other paths, so every simple path is
        // tried.
        flag_[c] = 0;
    }

    // A shorter ring throws away all rings kept so far. A ring of equal length is added only if
    // the list does not already hold it, reversed or rotated, and only while there are fewer than
    // 100. Since best_ never rises above 64, no ring longer than 64 atoms is ever kept.
    void closeRing() {
        const int len = static_cast<int>(path_.size());
        RingType ring{};
        ring.NAtoms = static_cast<uint8_t>(len);
        for (int i = 0; i < len; ++i) ring.Atoms[i + 1] = static_cast<uint8_t>(path_[i]);
        if (len < best_) {
            out_.NRings = 1;
            out_.Rings[1] = ring;
            best_ = len;
        } else if (len == best_ && !RingInRingList(ring, out_) && out_.NRings < 100) {
            out_.Rings[++out_.NRings] = ring;
        }
    }

    CTElem entry(int atom) const {
        // Neighbours beyond the atom count are cleared entries without bonds.
        return tab_.GetAtomEntries(atom);
    }

    const TCTab& tab_;
    int s_;
    int best_ = 64;
    std::vector<int> path_;
    // Indexed by atom number; slots hold uint8_t values, so 256 entries cover any neighbour a slot
    // can name.
    int flag_[256] = {0};
    RingListType out_{};
};

// The ring set by its definition: the shortest rings through every atom, in table order, each
// once.
RingListType PlainSSSR(const TCTab& tab) {
    // The first ring found is the one kept, so order follows the atoms: all rings through atom 1,
    // then any new ones through atom 2, and so on.
    RingListType out{};
    for (int a = 1; a <= tab.GetNAtoms(); ++a) {
        RingListType work = PlainRingSearch(tab, a).Run();
        for (int r = 1; r <= work.NRings && out.NRings < 100; ++r)
            if (!RingInRingList(work.Rings[r], out)) out.Rings[++out.NRings] = work.Rings[r];
    }
    return out;
}

void ExpectSameRings(const RingListType& got, const RingListType& want) {
    ASSERT_EQ(got.NRings, want.NRings);
    for (int r = 1; r <= want.NRings; ++r)
        EXPECT_EQ(RingAtoms(got.Rings[r]), RingAtoms(want.Rings[r])) << "ring " << r;
}

TEST(Rings, ShortestRingsThroughOneAtom) {
    TCTab tab(nullptr);
    RingListType rings;
    BuildNaphthalene(tab);
    for (int a = 1; a <= 10; ++a) {
        SCOPED_TRACE(a);
        // In this naphthalene the fusion atoms are 5 and 6, and each lies on both six-membered
        // rings; every other atom lies on one.
        const int expected = (a == 5 || a == 6) ? 2 : 1;
        ASSERT_EQ(tab.FindShortestRings(a, rings), expected);
        ASSERT_EQ(rings.NRings, expected);
        for (int r = 1; r <= rings.NRings; ++r) {
            EXPECT_EQ(rings.Rings[r].NAtoms, 6);
            EXPECT_EQ(rings.Rings[r].Atoms[1], a);
        }
    }
    // From fusion atom 5 the ring of its first slot comes first, in path order.
    tab.FindShortestRings(5, rings);
    EXPECT_EQ(RingAtoms(rings.Rings[1]), (std::vector<int>{5, 4, 3, 2, 1, 6}));
    EXPECT_EQ(RingSet(rings.Rings[2]), (std::set<int>{5, 6, 7, 8, 9, 10}));

    BuildCycle(tab, 3);
    ASSERT_EQ(tab.FindShortestRings(2, rings), 1);
    EXPECT_EQ(RingAtoms(rings.Rings[1]), (std::vector<int>{2, 1, 3}));

    BuildCTab(tab, {6, 6, 6, 8}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
    EXPECT_EQ(tab.FindShortestRings(2, rings), 0);
    EXPECT_EQ(rings.NRings, 0);
}

// Atom 0 and atom 7, past the six atoms, both give no rings. The invalid start also leaves atom
// 3's flag of 7 alone, while a real search resets every flag to 0.
TEST(Rings, SearchLeavesWorkFlagsZeroAndIgnoresInvalidStart) {
    TCTab tab(nullptr);
    RingListType rings;
    BuildCycle(tab, 6);
    tab.SetAtFlag(3, 7);
    rings.NRings = 5;
    EXPECT_EQ(tab.FindShortestRings(0, rings), 0);
    EXPECT_EQ(rings.NRings, 0);
    EXPECT_EQ(tab.FindShortestRings(7, rings), 0);
    EXPECT_EQ(tab.GetAtFlag(3), 7);
    EXPECT_EQ(tab.FindShortestRings(1, rings), 1);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(tab.GetAtFlag(i), 0);
}

// The cyclomatic number is bonds minus atoms plus one. Two separate benzenes give 12 - 12 + 1 = 1
// though they hold two rings, and the empty table gives 0 - 0 + 1 = 1. Cubane gives 12 - 8 + 1 = 5
// against its 6 faces.
TEST(Rings, RingSetSizes) {
    struct Case {
        const char* name;
        void (*build)(TCTab&);
        int sssr;
        int cyclomatic;
    };
    const Case cases[] = {
        {"benzene", [](TCTab& t) { BuildCycle(t, 6, 4); }, 1, 1},
        {"naphthalene", BuildNaphthalene, 2, 2},
        {"butane",
         [](TCTab& t) {
             BuildCTab(t, {6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
         },
         0, 0},
        {"two benzene rings, unconnected",
         [](TCTab& t) {
             BuildCTab(t, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
                       {{1, 2, 4},
                        {2, 3, 4},
                        {3, 4, 4},
                        {4, 5, 4},
                        {5, 6, 4},
                        {6, 1, 4},
                        {7, 8, 4},
                        {8, 9, 4},
                        {9, 10, 4},
                        {10, 11, 4},
                        {11, 12, 4},
                        {12, 7, 4}});
         },
         2, 1},
        // Six faces of four atoms meet at every corner: more rings than the cyclomatic number.
        {"cubane",
         [](TCTab& t) {
             BuildCTab(t, {6, 6, 6, 6, 6, 6, 6, 6},
                       {{1, 2, 1},
                        {2, 3, 1},
                        {3, 4, 1},
                        {4, 1, 1},
                        {5, 6, 1},
                        {6, 7, 1},
                        {7, 8, 1},
                        {8, 5, 1},
                        {1, 5, 1},
                        {2, 6, 1},
                        {3, 7, 1},
                        {4, 8, 1}});
         },
         6, 5},
        {"empty table", [](TCTab& t) { t.Clear(); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCTab tab(nullptr);
        c.build(tab);
        RingListType rings;
        EXPECT_EQ(tab.FindSSSR(rings), c.sssr);
        EXPECT_EQ(rings.NRings, c.sssr);
        EXPECT_EQ(tab.RingsInMolecule(), c.cyclomatic);
        ExpectSameRings(rings, PlainSSSR(tab));
    }
}

TEST(Rings, ContainmentOfRings) {
    // An empty list holds nothing. A ring listed from a different atom or in the other direction
    // is still found.
    RingListType list{};
    EXPECT_FALSE(RingInRingList(MakeRing({1, 2, 3}), list));
    list.NRings = 1;
    list.Rings[1] = MakeRing({1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(RingInRingList(MakeRing({3, 1, 2}), list));
    EXPECT_TRUE(RingInRingList(MakeRing({6, 5, 4, 3, 2, 1}), list));
    EXPECT_FALSE(RingInRingList(MakeRing({1, 2, 7}), list));
    // A size byte above 64 reads no further than the 64 atoms a ring holds.
    RingType big = MakeRing({1, 2});
    big.NAtoms = 200;
    EXPECT_FALSE(RingInRingList(big, list));
    list.NRings = 1000;
    EXPECT_TRUE(RingInRingList(MakeRing({2, 4}), list));
}

// ClearAttributes must set every atom back to 0 after CalcAttributes.
TEST(Rings, Attributes) {
    struct Case {
        const char* name;
        void (*build)(TCTab&);
        std::vector<int> attribs;
    };
    const Case cases[] = {
        {"ethane",
         [](TCTab& t) {
             BuildCTab(t, {6, 6}, {{1, 2, 1}});
         },
         {0x41, 0x41}},
        {"isobutane",
         [](TCTab& t) {
             BuildCTab(t, {6, 6, 6, 6}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}});
         },
         {0x11, 0x41, 0x41, 0x41}},
        {"benzene", [](TCTab& t) { BuildCycle(t, 6, 4); }, {0x28, 0x28, 0x28, 0x28, 0x28, 0x28}},
        {"naphthalene",
         BuildNaphthalene,
         {0x28, 0x28, 0x28, 0x28, 0xB8, 0xB8, 0x28, 0x28, 0x28, 0x28}},
        {"toluene",
         [](TCTab& t) {
             BuildCycle(t, 6, 4);
             CTElem methyl;
             ClearCTElem(methyl);
             methyl.AtNum = 6;
             t.AddAtom(methyl);
             t.MakeConnection(1, 7, 1);
         },
         {0x38, 0x28, 0x28, 0x28, 0x28, 0x28, 0x41}},
        {"cyclopentane", [](TCTab& t) { BuildCycle(t, 5); }, {0x24, 0x24, 0x24, 0x24, 0x24}},
        {"cyclobutane", [](TCTab& t) { BuildCycle(t, 4); }, {0x22, 0x22, 0x22, 0x22}},
        {"cycloheptane",
         [](TCTab& t) { BuildCycle(t, 7); },
         {0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22}},
        {"lone atom and pair",
         [](TCTab& t) {
             BuildCTab(t, {8, 6, 6}, {{2, 3, 1}});
         },
         {0x01, 0x41, 0x41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCTab tab(nullptr);
        c.build(tab);
        tab.CalcAttributes();
        std::vector<int> got;
        for (int i = 1; i <= tab.GetNAtoms(); ++i) got.push_back(tab.GetAttrib(i));
        EXPECT_EQ(got, c.attribs);
        tab.ClearAttributes();
        for (int i = 1; i <= tab.GetNAtoms(); ++i) EXPECT_EQ(tab.GetAttrib(i), 0);
    }
}

// Atom 1 shares a four-membered ring with each of the 9 other atoms on its side and each pair of
// the 10 atoms opposite: 9 × 45 = 405. The ring search, the ring set and CalcAttributes all stop
// at 100.
TEST(Rings, RingListStopsAt100Rings) {
    // K(10,10): every atom lies on 405 four-membered rings.
    TCTab tab(nullptr);
    std::vector<int> atoms(20, 6);
    // Built by hand, atom by atom, with MakeConnection.
    tab.Clear();
    for (int z : atoms) {
        CTElem e;
        ClearCTElem(e);
        e.AtNum = static_cast<uint8_t>(z);
        tab.AddAtom(e);
    }
    for (int a = 1; a <= 10; ++a)
        for (int b = 11; b <= 20; ++b) tab.MakeConnection(a, b, 1);
    RingListType rings;
    EXPECT_EQ(tab.FindShortestRings(1, rings), 100);
    std::set<std::set<int>> distinct;
    // Each kept ring must be a distinct four-membered ring; a repeat would shrink the set below
    // 100.
    for (int r = 1; r <= 100; ++r) {
        EXPECT_EQ(rings.Rings[r].NAtoms, 4);
        distinct.insert(RingSet(rings.Rings[r]));
    }
    EXPECT_EQ(distinct.size(), 100u);
    EXPECT_EQ(tab.FindSSSR(rings), 100);
    EXPECT_EQ(tab.CalcAttributes(), 100);
}

// The search reaches the far side of a 63-atom cycle and returns the whole cycle as one ring.
TEST(Rings, LargestRingOf63Atoms) {
    TCTab tab(nullptr);
    BuildCycle(tab, 63);
    RingListType rings;
    ASSERT_EQ(tab.FindShortestRings(30, rings), 1);
    EXPECT_EQ(rings.Rings[1].NAtoms, 63);
    EXPECT_EQ(tab.CalcAttributes(), 1);
    EXPECT_EQ(tab.GetAttrib(1), 0x22);
}

// Random small structures, also with one-sided bonds and repeated slots, must give exactly the
// rings of the plain search, in the same order.
TEST(Rings, PrunedSearchMatchesPlainSearch) {
    // A fixed seed, so a failing round repeats as its SCOPED_TRACE names it.
    std::mt19937 rng(12345);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // Between 4 and 14 atoms, and n + 0 to n/2 + 1 bond attempts.
        const int n = 4 + static_cast<int>(rng() % 11);
        TCTab tab(nullptr);
        for (int i = 0; i < n; ++i) {
            CTElem e;
            ClearCTElem(e);
            e.AtNum = 6;
            tab.AddAtom(e);
        }
        const int bonds = n + static_cast<int>(rng() % (n / 2 + 2));
        const bool oneSided = round % 4 == 3;
        for (int j = 0; j < bonds; ++j) {
            const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
            // Pairs of an atom with itself are skipped, and so are atoms that already have 4
            // bonds. The same pair may be drawn again, which gives repeated slots.
            if (a == b || tab.GetNBonds(a) >= 4 || tab.GetNBonds(b) >= 4) continue;
            // In every fourth round about a third of the bonds are entered on one side only, so
            // the two atoms' slot lists disagree.
            if (oneSided && rng() % 3 == 0)
                tab.EnterConn(a, b, 1);
            else
                tab.MakeConnection(a, b, 1);
        }
        for (int s = 1; s <= n; ++s) {
            RingListType got;
            tab.FindShortestRings(s, got);
            ExpectSameRings(got, PlainRingSearch(tab, s).Run());
        }
        RingListType set;
        tab.FindSSSR(set);
        ExpectSameRings(set, PlainSSSR(tab));
    }
}

}  // namespace
}  // namespace qel::Cstruct
