// Ring sets of cages whose rings are shortest only through atoms of two bonds, and ring sets too
// large for the ring list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "chem/cstruct.h"
#include "tests/support/chem_builders.h"

namespace qel::Cstruct {
namespace {

using testsupport::BuildCTab;

std::vector<int> RingSizes(const RingListType& rings) {
    std::vector<int> sizes;
    for (int r = 1; r <= rings.NRings; ++r) sizes.push_back(rings.Rings[r].NAtoms);
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// Cut from cage records of a ring-template collection. In each, a six-membered ring passes only
// through atoms of two bonds that lie on other rings found first, so a set that searched no
// such atom again would miss it; the smallest set of smallest rings has one ring fewer still.
TEST(RingCages, EveryShortestRingThroughAnAtomIsInTheSet) {
    const struct {
        const char* name;
        const char* table;
        std::vector<int> sizes;
        int cyclomatic;
    } cases[] = {
        {"bicyclo[2.2.2]octane with a five-membered ring at each bridgehead",
         "C C C C C C C C C C C C C C; 1-2-3-4-5-6-1 1-7-8-4 6-9-10-11-1 3-12-13-14-4",
         {5, 5, 6, 6, 6},
         4},
        {"two three-membered rings in a cage of six-membered rings",
         "C C C C C C C C C; 1-2-3-4-5-6-1 2-7-3 7-8-9-6 9-5",
         {3, 3, 6, 6, 6},
         4},
        {"bicyclo[2.2.2]octane", "C C C C C C C C; 1-2-3-4-5-6-1 1-7-8-4", {6, 6, 6}, 2},
        {"benzene", "C C C C C C; 1:2:3:4:5:6:1", {6}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCTab tab(nullptr);
        BuildCTab(tab, c.table);
        RingListType rings;
        bool cut = true;
        EXPECT_EQ(tab.FindSSSR(rings, cut), static_cast<int>(c.sizes.size()));
        EXPECT_FALSE(cut);
        EXPECT_EQ(RingSizes(rings), c.sizes);
        EXPECT_EQ(tab.RingsInMolecule(), c.cyclomatic);
        // Every atom lies on a ring of the set that is as short as its shortest ring.
        for (int a = 1; a <= tab.GetNAtoms(); ++a) {
            RingListType through;
            ASSERT_GT(tab.FindShortestRings(static_cast<uint16_t>(a), through), 0);
            for (int r = 1; r <= through.NRings; ++r)
                EXPECT_TRUE(RingInRingList(through.Rings[r], rings)) << "atom " << a;
        }
    }
}

// K(10,10): 2025 four-membered rings, far beyond the list.
TEST(RingCages, ASetBeyondTheListIsReportedCut) {
    TCTab tab(nullptr);
    std::vector<int> atoms(20, 6);
    std::vector<testsupport::Bond> bonds;
    for (int a = 1; a <= 10; ++a)
        for (int b = 11; b <= 20; ++b) bonds.push_back({a, b, 1});
    BuildCTab(tab, atoms, bonds);
    RingListType rings;
    bool cut = false;
    EXPECT_EQ(tab.FindSSSR(rings, cut), MaxRings);
    EXPECT_TRUE(cut);
    EXPECT_EQ(rings.NRings, MaxRings);
}

}  // namespace
}  // namespace qel::Cstruct
