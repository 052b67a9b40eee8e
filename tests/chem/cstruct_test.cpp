/*
 * Unit tests for TCTab, a connection table of up to 63 atoms numbered from 1, each holding
 * element, mass, charge, coordinates and ten neighbour slots of partner number and bond type. Each
 * test builds a table with BuildCTab or the small helpers here and then checks behaviour through
 * the getters. The checks cover range rules that make bad indices read as zero and drop writes,
 * which calls fire OnChange, one-sided versus two-sided bond entry, renumbering on delete,
 * hydrogen counts and geometric searches. A FireCounter is attached only after any building whose
 * notifications should not be counted.
 */
#include "chem/cstruct.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "tests/support/chem_builders.h"

namespace qel::Cstruct {
namespace {

using testsupport::BuildCTab;

// Counts OnChange notifications and checks that each one names this table as sender. The lambda
// captures the counter and the table by reference, so both must outlive any later change to the
// table. Attaching replaces whatever handler the table had before.
struct FireCounter {
    int fired = 0;
    void Attach(TCTab& tab) {
        tab.OnChange = [this, &tab](TObject* sender) {
            EXPECT_EQ(sender, &tab);
            ++fired;
        };
    }
};

// Builds an entry with only the element set. ClearCTElem runs first so every other field is zero
// and DisplayWord holds its cleared value 0x80000000, as NewTableIsEmptyAndCleared checks.
CTElem Atom(int atNum) {
    CTElem e;
    ClearCTElem(e);
    e.AtNum = static_cast<uint8_t>(atNum);
    return e;
}

// Reads all MaxConn slots and trims trailing zeros, so the result lists occupied slots in slot
// order. A zero between partners would stay in the list, which lets tests see whether removal
// compacts the slots. An invalid atom reads 0 in every slot and yields an empty vector.
std::vector<int> Neighbours(const TCTab& tab, int atom) {
    std::vector<int> out;
    for (int k = 1; k <= MaxConn; ++k) out.push_back(tab.GetConnTo(atom, k));
    while (!out.empty() && out.back() == 0) out.pop_back();
    return out;
}

TEST(CTab, NewTableIsEmptyAndCleared) {
    TCTab tab(nullptr);
    EXPECT_EQ(tab.GetNAtoms(), 0);
    EXPECT_EQ(tab.GetStrucName(), "");
    // An unset CAS number reads as 0-00-0 rather than an empty string, and an unused atom position
    // reads as a cleared entry.
    EXPECT_EQ(tab.GetCASNr(), "0-00-0");
    EXPECT_EQ(tab.GetCoordUnit(), cuUnknown);
    CTElem e = tab.GetAtomEntries(1);
    EXPECT_EQ(e.AtNum, 0);
    EXPECT_EQ(e.DisplayWord, 0x80000000u);
    CTElem cleared;
    cleared.AtNum = 9;
    cleared.ConnTo[10] = 3;
    ClearCTElem(cleared);
    EXPECT_EQ(cleared.AtNum, 0);
    EXPECT_EQ(cleared.ConnTo[10], 0);
    EXPECT_EQ(cleared.DisplayWord, 0x80000000u);
}

// AddAtom accepts 63 atoms and refuses the 64th without firing OnChange. It copies every field of
// the entry except DisplayWord, which the stored atom keeps at the cleared value despite 0x123
// being passed.
TEST(CTab, AddAtomFillsUpTo63AndKeepsClearedDisplayWord) {
    TCTab tab(nullptr);
    FireCounter fc;
    fc.Attach(tab);
    CTElem e = Atom(7);
    e.AtWeight = 15;
    e.Charge = -1;
    e.AtFlag = 3;
    e.Attrib = 0x41;
    e.Coords[1] = 1.5f;
    e.Coords[3] = -2;
    e.DisplayWord = 0x123;
    for (int i = 0; i < 63; ++i) EXPECT_TRUE(tab.AddAtom(e));
    EXPECT_FALSE(tab.AddAtom(e));
    EXPECT_EQ(tab.GetNAtoms(), 63);
    EXPECT_EQ(fc.fired, 0);
    CTElem got = tab.GetAtomEntries(63);
    EXPECT_EQ(got.AtNum, 7);
    EXPECT_EQ(got.AtWeight, 15);
    EXPECT_EQ(got.Charge, -1);
    EXPECT_EQ(got.AtFlag, 3);
    EXPECT_EQ(got.Attrib, 0x41);
    EXPECT_EQ(got.Coords[1], 1.5f);
    EXPECT_EQ(got.Coords[3], -2.0f);
    EXPECT_EQ(got.DisplayWord, 0x80000000u);
}

// AddAtom stores only the new atom's own ConnTo list, so atom 1 does not list atom 2 until
// MakeSymmetricConnections adds the reverse entry. Neighbour 1 appears in slots 1 and 3 but ends
// up as one connection whose type comes from the later slot (1, not 2).
TEST(CTab, AddAtomEntersOnlyTheNewAtomsSide) {
    TCTab tab(nullptr);
    BuildCTab(tab, {6}, {});
    CTElem e = Atom(8);
    e.ConnTo[1] = 1;
    e.TypConn[1] = 2;
    e.ConnTo[3] = 1;  // a repeated neighbour only retypes its slot
    e.TypConn[3] = 1;
    ASSERT_TRUE(tab.AddAtom(e));
    EXPECT_EQ(Neighbours(tab, 2), std::vector<int>{1});
    EXPECT_EQ(tab.CheckConnect(2, 1), 1);
    EXPECT_EQ(tab.CheckConnect(1, 2), 0);
    tab.MakeSymmetricConnections();
    EXPECT_EQ(tab.CheckConnect(1, 2), 1);
}

// Atom numbers outside 1..GetNAtoms (0, 3, -1, 64) read as 0 or as a cleared entry, and writes to
// them change nothing and fire nothing. The same holds for slot numbers outside 1..10 and
// coordinate axes outside 1..3. Atom 2 keeps element 8 afterwards.
TEST(CTab, InvalidIndicesGiveZeroAndChangeNothing) {
    TCTab tab(nullptr);
    BuildCTab(tab, {6, 8}, {{1, 2, 2}});
    FireCounter fc;
    fc.Attach(tab);
    for (int atom : {0, 3, -1, 64}) {
        SCOPED_TRACE(atom);
        EXPECT_EQ(tab.GetAtNum(atom), 0);
        EXPECT_EQ(tab.GetConnTo(atom, 1), 0);
        EXPECT_EQ(tab.GetCoords(atom, 1), 0.0);
        EXPECT_EQ(tab.GetAtomEntries(atom).DisplayWord, 0x80000000u);
        tab.SetAtNum(atom, 7);
        tab.SetCharge(atom, 1);
        tab.SetConnTo(atom, 1, 2);
        tab.SetCoords(atom, 1, 5);
        tab.SetAtomEntries(atom, Atom(9));
        EXPECT_EQ(tab.GetNBonds(atom), 0);
    }
    EXPECT_EQ(tab.GetConnTo(1, 0), 0);
    EXPECT_EQ(tab.GetConnTo(1, 11), 0);
    EXPECT_EQ(tab.GetCoords(1, 4), 0.0);
    tab.SetTypConn(1, 11, 3);
    tab.SetCoords(1, 0, 3);
    EXPECT_EQ(fc.fired, 0);
    EXPECT_EQ(tab.GetAtNum(2), 8);
}

// Every setter call fires once, even when the value is refused, so nine calls give nine
// notifications. SetAtNum refuses 104 and 0, leaving 7 in place, and SetConnTo refuses partner
// 200, leaving slot 2 empty.
TEST(CTab, SettersStoreAndFire) {
    TCTab tab(nullptr);
    BuildCTab(tab, {6, 8}, {});
    FireCounter fc;
    fc.Attach(tab);
    tab.SetAtNum(1, 7);
    tab.SetAtNum(1, 104);  // refused value
    tab.SetAtNum(1, 0);
    tab.SetAtWeight(1, 15);
    tab.SetCharge(2, -2);
    tab.SetConnTo(1, 1, 2);
    tab.SetConnTo(1, 2, 200);  // would point outside the table
    tab.SetTypConn(1, 1, 3);
    tab.SetCoords(2, 3, 2.5f);
    EXPECT_EQ(fc.fired, 9);
    EXPECT_EQ(tab.GetAtNum(1), 7);
    EXPECT_EQ(tab.GetAtWeight(1), 15);
    EXPECT_EQ(tab.GetCharge(2), -2);
    EXPECT_EQ(Neighbours(tab, 1), std::vector<int>{2});
    EXPECT_EQ(tab.GetTypConn(1, 1), 3);
    EXPECT_EQ(tab.GetCoords(2, 3), 2.5);

    // SetAtomEntries, unlike AddAtom, keeps the DisplayWord it is given. It stores partner 2,
    // which is inside the table, but turns partner 99 into 0.
    CTElem e = Atom(16);
    e.ConnTo[1] = 2;
    e.ConnTo[2] = 99;
    e.DisplayWord = 0x00FF00;
    tab.SetAtomEntries(1, e);
    CTElem got = tab.GetAtomEntries(1);
    EXPECT_EQ(got.AtNum, 16);
    EXPECT_EQ(got.DisplayWord, 0x00FF00u);
    EXPECT_EQ(got.ConnTo[1], 2);
    EXPECT_EQ(got.ConnTo[2], 0);
}

// CopyFrom takes the atoms, name, CAS number and coordinate unit from the source in a single
// notification. Display words are not copied: position 2 keeps dst's cleared value instead of the
// source's 0x10. Clear fires once and resets the header fields to the defaults of a new table.
TEST(CTab, ClearAndCopyFromFire) {
    TCTab src(nullptr), dst(nullptr);
    BuildCTab(src, {6, 8}, {{1, 2, 2}});
    src.SetStrucName("formaldehyde");
    src.SetCASNr("50-00-0");
    src.SetCoordUnit(cuAngstrom);
    CTElem marked = src.GetAtomEntries(2);
    marked.DisplayWord = 0x10;
    src.SetAtomEntries(2, marked);
    BuildCTab(dst, {6, 6, 6}, {});
    CTElem own = dst.GetAtomEntries(3);
    own.DisplayWord = 0x20;
    dst.SetAtomEntries(3, own);
    FireCounter fc;
    fc.Attach(dst);
    dst.CopyFrom(src);
    EXPECT_EQ(fc.fired, 1);
    EXPECT_EQ(dst.GetNAtoms(), 2);
    EXPECT_EQ(dst.GetStrucName(), "formaldehyde");
    EXPECT_EQ(dst.GetCASNr(), "50-00-0");
    EXPECT_EQ(dst.GetCoordUnit(), cuAngstrom);
    EXPECT_EQ(dst.CheckConnect(2, 1), 2);
    EXPECT_EQ(dst.GetAtomEntries(2).DisplayWord, 0x80000000u);  // display words stay
    dst.Clear();
    EXPECT_EQ(fc.fired, 2);
    EXPECT_EQ(dst.GetNAtoms(), 0);
    EXPECT_EQ(dst.GetStrucName(), "");
    EXPECT_EQ(dst.GetCASNr(), "0-00-0");
    EXPECT_EQ(dst.GetCoordUnit(), cuUnknown);
    dst.AddAtom(Atom(6));
    dst.AddAtom(Atom(6));
    dst.AddAtom(Atom(6));
    // After Clear and three new AddAtom calls, position 3 is cleared rather than still holding the
    // 0x20 set before the copy.
    EXPECT_EQ(dst.GetAtomEntries(3).DisplayWord, 0x80000000u);
}

// SetCASNr trims surrounding blanks and tabs and stores the number only if its layout and check
// digit pass. For 50-00-0 the digits 5,0,0,0 weighted 4,3,2,1 sum to 20, so the check digit is 0,
// and 50-00-1 is rejected. A rejected value leaves the previous one in place, and every call fires
// once.
TEST(CTab, CasNumberIsStoredOnlyWhenValidButAlwaysFires) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {{" 50-00-0 ", "50-00-0"}, {"50-00-1", "0-00-0"},
                          {"50-000", "0-00-0"},     {"7732-18-5", "7732-18-5"},
                          {"", "0-00-0"},           {"\t64-17-5 \t", "64-17-5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TCTab tab(nullptr);
        FireCounter fc;
        fc.Attach(tab);
        tab.SetCASNr(c.text);
        EXPECT_EQ(tab.GetCASNr(), c.expected);
        EXPECT_EQ(fc.fired, 1);
    }
    TCTab tab(nullptr);
    tab.SetCASNr("50-00-0");
    tab.SetCASNr("50-00-1");
    EXPECT_EQ(tab.GetCASNr(), "50-00-0");
    // CheckCASNr takes the digits without hyphens as one integer: 50-00-0 becomes 50000.
    EXPECT_TRUE(tab.CheckCASNr(50000));
    EXPECT_FALSE(tab.CheckCASNr(50001));
}

// GetCoordsPresent turns true once any stored coordinate is nonzero. SetCoordsPresent(false)
// clears the coordinates and fires even on an empty table. SetCoordsPresent(true) fires nothing
// and leaves the coordinates as they are.
TEST(CTab, CoordsPresent) {
    TCTab tab(nullptr);
    FireCounter fc;
    fc.Attach(tab);
    tab.SetCoordsPresent(false);
    EXPECT_EQ(fc.fired, 1);  // fires even for an empty table
    BuildCTab(tab, {6, 6}, {});
    EXPECT_FALSE(tab.GetCoordsPresent());
    tab.SetCoords(2, 3, 0.25f);
    EXPECT_TRUE(tab.GetCoordsPresent());
    fc.fired = 0;
    tab.SetCoordsPresent(true);
    EXPECT_EQ(fc.fired, 0);
    EXPECT_TRUE(tab.GetCoordsPresent());
    tab.SetCoordsPresent(false);
    EXPECT_EQ(fc.fired, 1);
    EXPECT_FALSE(tab.GetCoordsPresent());
    // AtomCount counts atoms of the given element number.
    EXPECT_EQ(tab.AtomCount(6), 2);
    EXPECT_EQ(tab.AtomCount(8), 0);
}

// MakeConnection writes both atoms' slots. A new partner is appended, an existing pair is retyped
// in place, and type 0 removes the bond from both sides. It returns false when there is nothing to
// remove or either atom lies outside the table.
TEST(CTab, MakeConnectionMakesRetypesAndRemovesBothSides) {
    TCTab tab(nullptr);
    BuildCTab(tab, {6, 6, 6, 8}, {{1, 3, 1}, {1, 4, 1}});
    EXPECT_TRUE(tab.MakeConnection(1, 2, 2));
    EXPECT_EQ(tab.CheckConnect(2, 1), 2);
    EXPECT_TRUE(tab.MakeConnection(2, 1, 3));
    EXPECT_EQ(tab.CheckConnect(1, 2), 3);
    EXPECT_EQ(Neighbours(tab, 1), (std::vector<int>{3, 4, 2}));
    EXPECT_TRUE(tab.MakeConnection(1, 3, 0));
    EXPECT_EQ(Neighbours(tab, 1), (std::vector<int>{4, 2}));  // compacted, order kept
    EXPECT_EQ(tab.GetTypConn(1, 2), 3);
    EXPECT_EQ(tab.CheckConnect(3, 1), 0);
    EXPECT_FALSE(tab.MakeConnection(1, 3, 0));
    EXPECT_FALSE(tab.MakeConnection(1, 5, 1));
    EXPECT_FALSE(tab.MakeConnection(0, 1, 1));
    EXPECT_EQ(tab.GetNBonds(5), 0);
}

// EnterConn writes only the first atom's side. When all ten slots are full, a new partner is
// dropped but an existing one is still retyped. Partner numbers 0 and 64 and first atoms 0 and 64
// are ignored.
TEST(CTab, EnterConnOnFullListAndOutOfRange) {
    TCTab tab(nullptr);
    BuildCTab(tab, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {});
    for (int b = 2; b <= 11; ++b) tab.EnterConn(1, b, 1);
    tab.EnterConn(1, 12, 2);
    EXPECT_EQ(tab.GetNBonds(1), 10);
    EXPECT_EQ(tab.CheckConnect(1, 12), 0);
    tab.EnterConn(1, 11, 2);  // slot 10 holds 11: retyped
    EXPECT_EQ(tab.CheckConnect(1, 11), 2);
    // The readers set the count before entering bonds, so atoms up to 63 are accepted.
    tab.EnterConn(40, 2, 1);
    tab.EnterConn(2, 0, 1);
    tab.EnterConn(2, 64, 1);
    tab.EnterConn(64, 2, 1);
    tab.EnterConn(0, 2, 1);
    EXPECT_EQ(tab.GetNBonds(2), 0);
    tab.MakeSymmetricConnections();
    EXPECT_EQ(tab.CheckConnect(2, 1), 1);
    EXPECT_EQ(tab.CheckConnect(12, 1), 0);
    // MaxNBonds returns the largest bond count and writes the number of the atom that has it into
    // its argument, replacing the -7 with 1.
    int atom = -7;
    EXPECT_EQ(tab.MaxNBonds(atom), 10);
    EXPECT_EQ(atom, 1);
}

// With no bonds anywhere, the argument stays 42. In the second table atoms 1 (bonds to 2 and 3)
// and 3 (bonds to 4 and 1) tie at two bonds, and the lower number is reported. BuildCTab on a used
// table replaces its earlier contents.
TEST(CTab, MaxNBondsKeepsFirstAtomAndLeavesArgumentWithoutBonds) {
    TCTab tab(nullptr);
    BuildCTab(tab, {6, 6, 6}, {});
    int atom = 42;
    EXPECT_EQ(tab.MaxNBonds(atom), 0);
    EXPECT_EQ(atom, 42);
    BuildCTab(tab, {6, 6, 6, 6}, {{1, 2, 1}, {3, 4, 1}, {3, 1, 1}});
    EXPECT_EQ(tab.MaxNBonds(atom), 2);
    EXPECT_EQ(atom, 1);
}

// DeleteAtom bonds each pair of the deleted atom's neighbours, moves the last atom into the freed
// number and fires no OnChange. Here C gets type 3, taken from the N to O bond, and O, now atom 2,
// gets type 2, taken from the C to N bond.
TEST(CTab, DeleteMiddleAtomBondsItsNeighbours) {
    TCTab tab(nullptr);
    BuildCTab(tab, {6, 7, 8}, {{1, 2, 2}, {2, 3, 3}});
    FireCounter fc;
    fc.Attach(tab);
    tab.DeleteAtom(2);
    EXPECT_EQ(fc.fired, 0);
    ASSERT_EQ(tab.GetNAtoms(), 2);
    EXPECT_EQ(tab.GetAtNum(2), 8);  // the last atom took the free number
    // Each side keeps the type of the deleted atom's bond to the partner.
    EXPECT_EQ(tab.CheckConnect(1, 2), 3);
    EXPECT_EQ(tab.CheckConnect(2, 1), 2);
    // The position vacated by the moved atom is cleared.
    EXPECT_EQ(tab.GetAtomEntries(3).AtNum, 0);
}

// Atom 3 (N, x = 7) moves to number 1, and atom 2's reference to 3 is rewritten to 1 with its type
// 2 kept. The DisplayWord belongs to the position and not the atom, so position 1 keeps 0x42 and
// the emptied position 3 is cleared.
TEST(CTab, DeleteFirstAtomRenumbersTheLast) {
    TCTab tab(nullptr);
    BuildCTab(tab, {8, 6, 7}, {{1, 2, 1}, {2, 3, 2}});
    tab.SetCoords(3, 1, 7.0f);
    CTElem first = tab.GetAtomEntries(1);
    first.DisplayWord = 0x42;
    tab.SetAtomEntries(1, first);
    CTElem last = tab.GetAtomEntries(3);
    last.DisplayWord = 0x99;
    tab.SetAtomEntries(3, last);
    tab.DeleteAtom(1);
    ASSERT_EQ(tab.GetNAtoms(), 2);
    EXPECT_EQ(tab.GetAtNum(1), 7);
    EXPECT_EQ(tab.GetCoords(1, 1), 7.0);
    EXPECT_EQ(tab.GetAtomEntries(1).DisplayWord, 0x42u);  // stays with the position
    EXPECT_EQ(Neighbours(tab, 2), std::vector<int>{1});
    EXPECT_EQ(tab.CheckConnect(2, 1), 2);
    EXPECT_EQ(Neighbours(tab, 1), std::vector<int>{2});
    EXPECT_EQ(tab.GetAtomEntries(3).DisplayWord, 0x80000000u);
}

TEST(CTab, DeleteInRingDropsDuplicatesAndOverflow) {
    TCTab tab(nullptr);
    // Triangle 1-2-3: deleting 2 would bond 1 and 3 a second time.
    BuildCTab(tab, {6, 6, 6}, {{1, 2, 1}, {2, 3, 2}, {3, 1, 1}});
    tab.DeleteAtom(2);
    EXPECT_EQ(Neighbours(tab, 1), std::vector<int>{2});
    EXPECT_EQ(Neighbours(tab, 2), std::vector<int>{1});
    // The first slot survives: on atom 1 that is the one refilled with the 2-3 bond type.
    EXPECT_EQ(tab.CheckConnect(1, 2), 2);
    EXPECT_EQ(tab.CheckConnect(2, 1), 1);

    // A hub with ten neighbours, one of which already has nine other bonds: only what fits
    // into ten slots is kept.
    std::initializer_list<int> atoms = {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    BuildCTab(tab, atoms, {});
    // Atom 1 gets ten neighbours (2..11) and atom 2 eight more (12..19), so atom 2 has nine bonds
    // before the delete.
    for (int b = 2; b <= 11; ++b) tab.MakeConnection(1, b, 1);
    for (int b = 12; b <= 19; ++b) tab.MakeConnection(2, b, 1);
    // Deleting atom 1 offers atom 2 the hub's nine other neighbours, far more than its slots hold.
    // Atom 19 takes number 1, so every surviving partner number must be at most 18.
    tab.DeleteAtom(1);
    for (int i = 1; i <= tab.GetNAtoms(); ++i) {
        EXPECT_LE(tab.GetNBonds(i), 10);
        for (int k = 1; k <= tab.GetNBonds(i); ++k) EXPECT_LE(tab.GetConnTo(i, k), 18);
    }
    EXPECT_EQ(tab.GetNBonds(2), 10);
}

// NrHAtoms counts explicit hydrogen neighbours plus the hydrogen left by the element's valence
// after charge and bond orders. Aromatic type 4 bonds weigh more than one: two leave carbon one
// hydrogen and three leave none. The result can be negative (isocyanide nitrogen, -1). An element
// without a listed valence counts only its explicit hydrogens, and hydrogen itself counts 0.
TEST(CTab, HydrogenCounts) {
    struct Case {
        const char* name;
        std::initializer_list<int> atoms;
        std::initializer_list<testsupport::Bond> bonds;
        int charge1;
        int expected;  // NrHAtoms of atom 1
    };
    const Case cases[] = {
        {"methane carbon", {6}, {}, 0, 4},
        {"carbonyl carbon", {6, 6, 6, 8}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 2}}, 0, 0},
        {"aromatic carbon, three bonds", {6, 6, 6, 6}, {{1, 2, 4}, {1, 3, 4}, {1, 4, 4}}, 0, 0},
        {"aromatic carbon, two bonds", {6, 6, 6}, {{1, 2, 4}, {1, 3, 4}}, 0, 1},
        {"ammonium without bonds", {7}, {}, 1, 4},
        {"charged amine with three bonds", {7, 6, 6, 6}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}, 1, 1},
        {"explicit hydrogens count", {8, 1, 1}, {{1, 2, 1}, {1, 3, 1}}, 0, 2},
        {"hydroxyl with one explicit H", {8, 1, 6}, {{1, 2, 1}, {1, 3, 1}}, 0, 1},
        {"hydrogen itself", {1, 8}, {{1, 2, 1}}, 0, 0},
        {"isocyanide nitrogen", {7, 6, 6}, {{1, 2, 3}, {1, 3, 1}}, 0, -1},
        {"phosphate phosphorus", {15, 8, 8, 8}, {{1, 2, 2}, {1, 3, 1}, {1, 4, 1}}, 0, 1},
        {"unlisted element", {26, 1}, {{1, 2, 1}}, 0, 1},
        {"chloride anion", {17}, {}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCTab tab(nullptr);
        BuildCTab(tab, c.atoms, c.bonds);
        // The builder does not set charges, so each case applies atom 1's charge afterwards.
        tab.SetCharge(1, static_cast<int8_t>(c.charge1));
        EXPECT_EQ(tab.NrHAtoms(1), c.expected);
    }
    TCTab tab(nullptr);
    // An empty table answers 0 for atom 1 instead of failing.
    EXPECT_EQ(tab.NrHAtoms(1), 0);
    testsupport::BuildCycle(tab, 6, 4);
    // CalcMissingH gives a whole-structure total. In the cation cases below it equals the sum of
    // the per-atom counts, for example 1 + 3 + 3 + 3 = 10 for trimethylammonium.
    EXPECT_EQ(tab.CalcMissingH(), 6);
}

// A cation of N, P, O or S keeps the hydrogen its charge makes room for; atoms whose charge
// leaves no room (quaternary, nitro, isocyanide) keep what they had.
TEST(CTab, CationHydrogens) {
    struct Case {
        const char* name;
        std::initializer_list<int> atoms;
        std::initializer_list<testsupport::Bond> bonds;
        std::initializer_list<std::pair<int, int>> charges;  // atom, charge
        int cationH;                                         // NrHAtoms of atom 1
        std::optional<int> totalH;                           // CalcMissingH
    };
    const Case cases[] = {
        {"trimethylammonium", {7, 6, 6, 6}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}, {{1, 1}}, 1, 10},
        {"protonated diethyl ether",
         {8, 6, 6, 6, 6},
         {{1, 2, 1}, {2, 3, 1}, {1, 4, 1}, {4, 5, 1}},
         {{1, 1}},
         1,
         11},
        {"dimethylsulfonium", {16, 6, 6}, {{1, 2, 1}, {1, 3, 1}}, {{1, 1}}, 1, 7},
        {"trimethylphosphonium", {15, 6, 6, 6}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}, {{1, 1}}, 1, 10},
        {"protonated acetone", {8, 6, 6, 6}, {{1, 2, 2}, {2, 3, 1}, {2, 4, 1}}, {{1, 1}}, 1, 7},
        {"pyridinium",
         {7, 6, 6, 6, 6, 6},
         {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}},
         {{1, 1}},
         1,
         6},
        {"methylammonium", {7, 6}, {{1, 2, 1}}, {{1, 1}}, 3, 6},
        {"tetramethylammonium",
         {7, 6, 6, 6, 6},
         {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}},
         {{1, 1}},
         0,
         12},
        {"nitromethane", {7, 8, 8, 6}, {{1, 2, 2}, {1, 3, 1}, {1, 4, 1}}, {{1, 1}, {3, -1}}, 0, 3},
        {"N-methylpyridinium",
         {7, 6, 6, 6, 6, 6, 6},
         {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}, {1, 7, 1}},
         {{1, 1}},
         0,
         8},
        {"trimethyloxonium", {8, 6, 6, 6}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}, {{1, 1}}, 0, 9},
        // Written N+#C-, the terminal carbon carries no hydrogen for the nitrogen to balance.
        {"methyl isocyanide", {7, 6, 6}, {{1, 2, 3}, {1, 3, 1}}, {{1, 1}, {2, -1}}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCTab tab(nullptr);
        BuildCTab(tab, c.atoms, c.bonds);
        for (const auto& [atom, charge] : c.charges)
            tab.SetCharge(atom, static_cast<int8_t>(charge));
        // The charge on atom 1 is set before counting, since it changes how much room the valence
        // leaves for hydrogen.
        EXPECT_EQ(tab.NrHAtoms(1), c.cationH);
        if (c.totalH) {
            EXPECT_EQ(tab.CalcMissingH(), *c.totalH);
        }
    }
}

// On an empty table CalcMolCenter yields zeros. With one atom and no bonds, CalcMolExtents returns
// 0 and reports the fixed box 1..10000 by 1..7000 with midpoint 5000, 3500, not the atom's
// position at x 300.
TEST(CTab, CentreAndExtents) {
    TCTab tab(nullptr);
    double x, y, z, minX, minY, maxX, maxY, meanX, meanY;
    tab.CalcMolCenter(x, y, z);
    EXPECT_EQ(x + y + z, 0.0);
    BuildCTab(tab, {6}, {});
    tab.SetCoords(1, 1, 300);
    EXPECT_EQ(tab.CalcMolExtents(minX, minY, maxX, maxY, meanX, meanY), 0.0);
    EXPECT_EQ(std::vector<double>({minX, minY, maxX, maxY, meanX, meanY}),
              std::vector<double>({1, 1, 10000, 7000, 5000, 3500}));

    BuildCTab(tab, {6, 6, 6}, {{1, 2, 1}, {2, 3, 1}});
    const float coords[3][3] = {{100, 200, 1}, {103, 204, 2}, {103, 210, 6}};
    for (int i = 1; i <= 3; ++i)
        for (int a = 1; a <= 3; ++a) tab.SetCoords(i, a, coords[i - 1][a - 1]);
    // The centre is the plain mean of each axis: x (100+103+103)/3 = 102, y 614/3, z (1+2+6)/3 =
    // 3.
    tab.CalcMolCenter(x, y, z);
    EXPECT_DOUBLE_EQ(x, 102);
    EXPECT_DOUBLE_EQ(y, 614.0 / 3);
    EXPECT_DOUBLE_EQ(z, 3);
    // Bond lengths 5 and 6, each counted from both ends.
    EXPECT_DOUBLE_EQ(tab.CalcMolExtents(minX, minY, maxX, maxY, meanX, meanY), 5.5);
    EXPECT_EQ(std::vector<double>({minX, minY, maxX, maxY}),
              std::vector<double>({100, 200, 103, 210}));
    // With bonds present, meanY follows the atoms' average y and not the box midpoint of 205.
    EXPECT_NEAR(meanY, 614.0 / 3, 1e-4);

    // The box starts at (10000, 7000) and (0, 0), so far-out structures are clipped to it.
    for (int i = 1; i <= 3; ++i) tab.SetCoords(i, 1, -5.0f - i);
    for (int i = 1; i <= 3; ++i) tab.SetCoords(i, 2, 8000.0f + i);
    // x values -6..-8 give minX -8 while maxX stays at its start of 0, and y values 8001..8003
    // give maxY 8003 while minY stays at 7000.
    tab.CalcMolExtents(minX, minY, maxX, maxY, meanX, meanY);
    EXPECT_EQ(std::vector<double>({minX, minY, maxX, maxY}),
              std::vector<double>({-8, 7000, 0, 8003}));
}

// With no atoms, FindClosestAtom reports atom 0 at the largest double, and FindAtomInBox returns
// -1. FindAtomInBox takes a centre and per-axis half-widths with bounds included: a zero-width box
// still finds atom 3 sitting exactly on its centre.
TEST(CTab, FindAtomInBoxAndClosestAtom) {
    TCTab tab(nullptr);
    int atom = 5;
    double dist = 0;
    tab.FindClosestAtom(0, 0, 0, atom, dist);
    EXPECT_EQ(atom, 0);
    EXPECT_EQ(dist, std::numeric_limits<double>::max());
    EXPECT_EQ(tab.FindAtomInBox(0, 0, 0, 1, 1, 1), -1);
    BuildCTab(tab, {6, 6, 6}, {});
    const float coords[3][3] = {{0, 0, 0}, {2, 0, 0}, {1, 1, 5}};
    for (int i = 1; i <= 3; ++i)
        for (int a = 1; a <= 3; ++a) tab.SetCoords(i, a, coords[i - 1][a - 1]);
    EXPECT_EQ(tab.FindAtomInBox(1, 0, 0, 1, 1, 1), 2);  // highest of 1 and 2
    EXPECT_EQ(tab.FindAtomInBox(1, 1, 0, 0.5, 0.5, 0.5), -1);
    EXPECT_EQ(tab.FindAtomInBox(1, 1, 5, 0, 0, 0), 3);
    tab.FindClosestAtom(1, 0, 0, atom, dist);  // a tie keeps the lower number
    EXPECT_EQ(atom, 1);
    EXPECT_DOUBLE_EQ(dist, 1);
    // The distance is three-dimensional: atom 3 at (1,1,5) lies 1 from (1,1,4), while atom 1 lies
    // sqrt(18) away.
    tab.FindClosestAtom(1, 1, 4, atom, dist);
    EXPECT_EQ(atom, 3);
    EXPECT_DOUBLE_EQ(dist, 1);
}

}  // namespace
}  // namespace qel::Cstruct
