// A slot that names its own atom (tables built through the setters can hold one; the readers
// refuse such bonds) closes no ring: the ring lists and ring attributes are those of the table
// without it, with no ring of one atom and no ring naming an atom twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/cstruct.h"
#include "tests/support/chem_builders.h"

namespace qel::Cstruct {
namespace {

using testsupport::Bond;
using testsupport::BuildCTab;

std::vector<std::vector<int>> Lists(const RingListType& rings) {
    std::vector<std::vector<int>> out;
    for (int r = 1; r <= rings.NRings; ++r) {
        const RingType& ring = rings.Rings[r];
        out.emplace_back(ring.Atoms.begin(), ring.Atoms.begin() + ring.NAtoms);
    }
    return out;
}

// Everything the ring perception gives for a table, in comparable form.
struct Perceived {
    std::vector<std::vector<int>> set;
    bool cut = false;
    std::vector<std::vector<std::vector<int>>> shortest;  // per atom
    std::vector<int> attributes;                          // ring and chain bits
};

Perceived Perceive(TCTab& tab) {
    Perceived p;
    RingListType rings;
    tab.FindSSSR(rings, p.cut);
    p.set = Lists(rings);
    for (int a = 1; a <= tab.GetNAtoms(); ++a) {
        tab.FindShortestRings(static_cast<uint16_t>(a), rings);
        p.shortest.push_back(Lists(rings));
    }
    tab.CalcAttributes();
    // The ring and chain bits; branching follows the slots in use, the one to itself included.
    for (int a = 1; a <= tab.GetNAtoms(); ++a)
        p.attributes.push_back(tab.GetAttrib(a) & (atRingBits | atChain));
    return p;
}

// Puts a slot to the atom itself in front of its other slots, or behind them.
void AddSelfSlot(TCTab& tab, int atom, bool first) {
    CTElem e = tab.GetAtomEntries(atom);
    const int used = tab.GetNBonds(atom);
    if (first) {
        for (int k = used; k >= 1; --k) e.ConnTo[k + 1] = e.ConnTo[k];
        e.ConnTo[1] = static_cast<uint8_t>(atom);
    } else {
        e.ConnTo[used + 1] = static_cast<uint8_t>(atom);
    }
    tab.SetAtomEntries(atom, e);
}

struct SelfSlotCase {
    std::string name;
    std::vector<int> atoms;
    std::vector<Bond> bonds;
    int atom;  // the atom given a slot to itself
};

TEST(RingSelfSlot, RingsAndAttributesIgnoreASlotToTheAtomItself) {
    const std::vector<SelfSlotCase> cases = {
        {"cyclopropane", {6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}}, 1},
        {"chain", {6, 6, 6}, {{1, 2, 1}, {2, 3, 1}}, 2},
        {"chain end", {6, 6}, {{1, 2, 1}}, 1},
        {"substituted cyclobutane",
         {6, 6, 6, 6, 8},
         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 1, 1}, {1, 5, 1}},
         5},
        {"fused three- and four-membered rings",
         {6, 6, 6, 6, 6},
         {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {2, 4, 1}, {4, 5, 1}, {5, 3, 1}},
         2},
        {"bicyclo[1.1.1]pentane bridgehead",
         {6, 6, 6, 6, 6},
         {{1, 2, 1}, {2, 3, 1}, {1, 4, 1}, {4, 3, 1}, {1, 5, 1}, {5, 3, 1}},
         1},
    };
    for (const SelfSlotCase& c : cases)
        for (const bool first : {true, false}) {
            SCOPED_TRACE(c.name + (first ? ", slot first" : ", slot last"));
            TCTab plain(nullptr), looped(nullptr);
            BuildCTab(plain, c.atoms, c.bonds);
            BuildCTab(looped, c.atoms, c.bonds);
            AddSelfSlot(looped, c.atom, first);
            const Perceived want = Perceive(plain);
            const Perceived got = Perceive(looped);
            EXPECT_EQ(got.set, want.set);
            EXPECT_EQ(got.cut, want.cut);
            EXPECT_EQ(got.shortest, want.shortest);
            EXPECT_EQ(got.attributes, want.attributes);
        }
}

}  // namespace
}  // namespace qel::Cstruct
