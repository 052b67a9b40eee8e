// The ring set of a const table: the same rings, in the same order, with the same cut flag as
// FindSSSR, and the table left exactly as it was (work flags included).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chem/cstruct.h"
#include "platform/core/textfile.h"
#include "tests/support/chem_builders.h"

namespace qel::Cstruct {
namespace {

using testsupport::BuildCTab;

// Every flag set, so a search that clears them shows.
void MarkAtoms(TCTab& tab) {
    for (int a = 1; a <= tab.GetNAtoms(); ++a) tab.SetAtFlag(a, static_cast<uint8_t>(a % 7 + 1));
}

std::vector<uint8_t> Flags(const TCTab& tab) {
    std::vector<uint8_t> flags;
    for (int a = 1; a <= tab.GetNAtoms(); ++a) flags.push_back(tab.GetAtFlag(a));
    return flags;
}

// RingSet on the table against FindSSSR on a copy, ring by ring and atom by atom.
void ExpectSameAsFindSSSR(TCTab& tab, const std::string& name) {
    SCOPED_TRACE(name);
    MarkAtoms(tab);
    const std::vector<uint8_t> flags = Flags(tab);
    TCTab copy(nullptr);
    copy.CopyFrom(tab);
    auto expected = std::make_unique<RingListType>();
    auto got = std::make_unique<RingListType>();
    bool expectedCut = false, gotCut = true;
    const int count = copy.FindSSSR(*expected, expectedCut);
    const TCTab& shared = tab;
    ASSERT_EQ(shared.RingSet(*got, gotCut), count);
    EXPECT_EQ(gotCut, expectedCut);
    ASSERT_EQ(got->NRings, expected->NRings);
    for (int r = 1; r <= count; ++r) {
        const RingType &a = got->Rings[r], &b = expected->Rings[r];
        ASSERT_EQ(a.NAtoms, b.NAtoms) << "ring " << r;
        for (int i = 1; i <= a.NAtoms; ++i) EXPECT_EQ(a.Atoms[i], b.Atoms[i]) << "ring " << r;
    }
    EXPECT_EQ(Flags(tab), flags);
    // FindSSSR itself still leaves the flags 0, as its callers expect.
    EXPECT_EQ(Flags(copy), std::vector<uint8_t>(tab.GetNAtoms(), 0));
}

TEST(RingSetOfConstTable, BuiltTablesGiveFindSSSRsSet) {
    const struct {
        const char* name;
        const char* table;
    } cases[] = {
        {"empty", ""},
        {"chain", "C C C C; 1-2-3-4"},
        {"naphthalene-like fused pair", "C C C C C C C C C C; 1-2-3-4-5-6-1 5-7-8-9-10-6"},
        {"bicyclo[2.2.2]octane", "C C C C C C C C; 1-2-3-4-5-6-1 1-7-8-4"},
        {"two three-membered rings in a cage",
         "C C C C C C C C C; 1-2-3-4-5-6-1 2-7-3 7-8-9-6 9-5"},
        {"two fragments", "C C C O C C C; 1-2-3-1 5-6-7-5"},
    };
    for (const auto& c : cases) {
        TCTab tab(nullptr);
        BuildCTab(tab, c.table);
        ExpectSameAsFindSSSR(tab, c.name);
    }
}

// K(10,10): far more four-membered rings than the list holds, so the cut must agree too.
TEST(RingSetOfConstTable, CutSetAgrees) {
    TCTab tab(nullptr);
    std::vector<testsupport::Bond> bonds;
    for (int a = 1; a <= 10; ++a)
        for (int b = 11; b <= 20; ++b) bonds.push_back({a, b, 1});
    BuildCTab(tab, std::vector<int>(20, 6), bonds);
    ExpectSameAsFindSSSR(tab, "K(10,10)");
    bool cut = false;
    auto rings = std::make_unique<RingListType>();
    EXPECT_EQ(std::as_const(tab).RingSet(*rings, cut), MaxRings);
    EXPECT_TRUE(cut);
}

// A slot list one atom names and the other does not, and a bond of an atom to itself.
TEST(RingSetOfConstTable, UnevenSlotsAgree) {
    TCTab tab(nullptr);
    BuildCTab(tab, "C C C C C C; 1-2-3-4-5-6-1");
    tab.SetConnTo(1, 3, 4);
    tab.SetTypConn(1, 3, 1);
    tab.SetConnTo(2, 3, 2);
    tab.SetTypConn(2, 3, 1);
    ExpectSameAsFindSSSR(tab, "uneven");
}

TEST(RingSetOfConstTable, RecordsOfTheSampleFilesAgree) {
    for (const char* file : {"bzr.sdf", "cdk2.sdf", "egfr.sdf", "pubchem200.sdf"}) {
        TTextReader reader;
        ASSERT_TRUE(reader.Open(std::string(QEL_TEST_DATA_DIR) + "/sdf/" + file)) << file;
        TCTab tab(nullptr);
        int read = 0;
        while (!reader.Eof())
            if (tab.ReadFromMDLSDFile(reader, nullptr) && tab.GetNAtoms() > 0)
                ExpectSameAsFindSSSR(tab, std::string(file) + " " + std::to_string(++read));
        EXPECT_GT(read, 40) << file;
    }
}

int HalfTheSlotsUsed(const TCTab& tab) {
    int ends = 0;
    for (int a = 1; a <= tab.GetNAtoms(); ++a) ends += tab.GetNBonds(a);
    return ends / 2;
}

// Bonds counted once, as half the used slots: every slot of ten counts, one after an empty one
// too, and one a neighbour does not name back.
TEST(BondCount, HalfTheUsedSlots) {
    const struct {
        const char* name;
        const char* table;
        int bonds;
    } cases[] = {
        {"empty", "", 0},
        {"one atom", "C", 0},
        {"ring", "C C C C C C; 1-2-3-4-5-6-1", 6},
        {"ring and chain", "C C C C O; 1-2-3-1 3-4", 4},
        {"all ten slots", "C C C C C C C C C C C; 1-2 1-3 1-4 1-5 1-6 1-7 1-8 1-9 1-10 1-11", 10}};
    for (const auto& c : cases) {
        TCTab tab(nullptr);
        BuildCTab(tab, c.table);
        EXPECT_EQ(tab.BondCount(), c.bonds) << c.name;
        EXPECT_EQ(tab.RingsInMolecule(), c.bonds - tab.GetNAtoms() + 1) << c.name;
    }
    TCTab tab(nullptr);
    BuildCTab(tab, "C C C C C C C C C C C; 1-2 1-3 1-4 1-5 1-6 1-7 1-8 1-9 1-10 1-11");
    for (const int emptied : {5, 1, 10}) {
        tab.SetConnTo(1, emptied, 0);
        EXPECT_EQ(tab.BondCount(), HalfTheSlotsUsed(tab)) << "slot " << emptied << " emptied";
    }
    tab.SetConnTo(2, 10, 63);
    EXPECT_EQ(tab.BondCount(), HalfTheSlotsUsed(tab)) << "a last slot set alone";
}

}  // namespace
}  // namespace qel::Cstruct
