// Tables built through the setters may hold a slot naming the atom itself or a second slot to
// one neighbour (the readers refuse both). The writers write the bonds the table means: the
// text is that of the table without the odd slot, never a ring digit left open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/cstruct.h"
#include "chem/smiles.h"

namespace qel {
namespace {

using Cstruct::CTElem;
using Cstruct::TCTab;

// Appends a slot from atom to target with no bond type, so hydrogen counts stay as they were.
void AppendSlot(TCTab& tab, int atom, int target) {
    CTElem e = tab.GetAtomEntries(atom);
    const int used = tab.GetNBonds(atom);
    e.ConnTo[used + 1] = static_cast<uint8_t>(target);
    e.TypConn[used + 1] = 0;
    tab.SetAtomEntries(atom, e);
}

struct OddSlotCase {
    const char* smiles;
    int atom;
    int target;  // the atom itself, or a neighbour it already has
};

TEST(SmilesUnsoundSlots, TextsAreThoseOfTheTableWithoutTheOddSlot) {
    const std::vector<OddSlotCase> cases = {
        {"C1CC1", 1, 1},         // to itself, on a ring
        {"CCO", 2, 2},           // to itself, inside a chain
        {"C1CCCCC1", 6, 1},      // a second slot on the ring-closing bond
        {"C1CCCCC1", 1, 6},      // the same from the opening side
        {"c1ccncc1CC", 7, 6},    // a second slot on a chain bond
        {"OC1CC2CCC1C2", 4, 4},  // to itself in a bridged system
    };
    for (const OddSlotCase& c : cases) {
        TCTab clean(nullptr), odd(nullptr);
        ASSERT_TRUE(Smiles::Read(c.smiles, clean, nullptr).ok) << c.smiles;
        ASSERT_TRUE(Smiles::Read(c.smiles, odd, nullptr).ok) << c.smiles;
        AppendSlot(odd, c.atom, c.target);
        EXPECT_EQ(Smiles::Write(odd), Smiles::Write(clean)) << c.smiles;
        EXPECT_EQ(Smiles::Canonical(odd), Smiles::Canonical(clean)) << c.smiles;
    }
}

}  // namespace
}  // namespace qel
