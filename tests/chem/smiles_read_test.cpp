// Reading SMILES: atoms, hydrogens, charges, isotopes, rings and bonds as the table holds them,
// stereo marks kept beside it, and refused strings with position and reason.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "chem/smiles.h"

namespace qel {
namespace {

using Cstruct::TCTab;

// What a read gives, counted: atoms, hydrogens (as a writer would state them), the sum of the
// charges and the bonds of each type (each bond once).
struct Summary {
    int atoms = 0;
    int hydrogens = 0;
    int charge = 0;
    // Each index counts the bonds whose GetTypConn value equals it; all zero by default, so a case
    // may write {} for a structure without bonds.
    std::array<int, 5> bonds{};
    // The defaulted comparison compares every field, the bond array included.
    bool operator==(const Summary&) const = default;
};

Summary summarise(const TCTab& t, const Smiles::Notes& notes) {
    Summary s;
    s.atoms = t.GetNAtoms();
    for (int i = 1; i <= t.GetNAtoms(); ++i) {
        // A stated count from the notes wins whenever it is 0 or more; otherwise the table's own
        // count is used, which is how [CH2] sums to 2 hydrogens.
        s.hydrogens += notes.hCount[i] >= 0 ? notes.hCount[i] : t.NrHAtoms(i);
        s.charge += t.GetCharge(i);
        // Each bond is listed at both of its atoms; counting it only where the neighbour has the
        // higher index counts it once. For CCO atom 1 counts 1-2, atom 2 skips 1 and counts 2-3:
        // two single bonds.
        for (int k = 1; k <= t.GetNBonds(i); ++k)
            if (t.GetConnTo(i, k) > i) ++s.bonds[t.GetTypConn(i, k)];
    }
    return s;
}

// With kekulize set, the cases expect aromatic bonds to come back as single and double bonds and
// none as aromatic.
struct ReadCase {
    const char* smiles;
    bool kekulize;
    Summary expected;  // bonds: none, single, double, triple, aromatic
};

TEST(SmilesRead, GivesAtomsHydrogensChargesAndBonds) {
    // Kekulized benzene trades six aromatic bonds for three single and three double; a link
    // between two rings that no ring holds stays single; [H][H] gives two atoms and no counted
    // hydrogens; text after a space is not read as atoms.
    const ReadCase cases[] = {
        {"CCO", false, {3, 6, 0, {0, 2, 0, 0, 0}}},
        {"OC(=O)C#N", false, {5, 1, 0, {0, 2, 1, 1, 0}}},
        {"C1CCCCC1", false, {6, 12, 0, {0, 6, 0, 0, 0}}},
        {"C%12CC%12", false, {3, 6, 0, {0, 3, 0, 0, 0}}},
        {"C=1CCC=1", false, {4, 6, 0, {0, 3, 1, 0, 0}}},
        {"c1ccccc1", false, {6, 6, 0, {0, 0, 0, 0, 6}}},
        {"c1ccccc1", true, {6, 6, 0, {0, 3, 3, 0, 0}}},
        {"c1cc[nH]c1", false, {5, 5, 0, {0, 0, 0, 0, 5}}},
        {"c1cc[nH]c1", true, {5, 5, 0, {0, 3, 2, 0, 0}}},
        {"c1ccc2ccccc2c1", true, {10, 8, 0, {0, 6, 5, 0, 0}}},
        {"O=c1cccc[nH]1", true, {7, 5, 0, {0, 4, 3, 0, 0}}},
        {"C[n+]1ccccc1", true, {7, 8, 1, {0, 4, 3, 0, 0}}},
        {"c1ccsc1", true, {5, 4, 0, {0, 3, 2, 0, 0}}},
        {"c1ccc-2c(c1)-c1ccccc-21", false, {12, 8, 0, {0, 2, 0, 0, 12}}},
        {"c1ccccc1c1ccccc1", false, {12, 10, 0, {0, 1, 0, 0, 12}}},  // no ring holds the link
        {"c1ccccc1/c1ccccc1", true, {12, 10, 0, {0, 7, 6, 0, 0}}},
        {"Cn1/c(=N/C)sc2ccccc21", false, {12, 10, 0, {0, 2, 1, 0, 10}}},
        {"[NH4+]", false, {1, 4, 1, {}}},
        {"[Na+].[Cl-]", false, {2, 0, 0, {}}},
        {"[O-][N+](=O)C", false, {4, 3, 0, {0, 2, 1, 0, 0}}},
        {"[Fe+++]", false, {1, 0, 3, {}}},
        {"[Cu-2]", false, {1, 0, -2, {}}},
        {"[CH2]", false, {1, 2, 0, {}}},  // a carbene: the stated count holds, not the table's
        {"[CH3]C", false, {2, 6, 0, {0, 1, 0, 0, 0}}},
        {"[H][H]", false, {2, 0, 0, {0, 1, 0, 0, 0}}},
        {"S(=O)(=O)(O)O", false, {5, 2, 0, {0, 2, 2, 0, 0}}},
        {"P(Cl)(Cl)(Cl)(Cl)Cl", false, {6, 0, 0, {0, 5, 0, 0, 0}}},
        {"FC(F)(F)F CF4 with a name", false, {5, 0, 0, {0, 4, 0, 0, 0}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.smiles) + (c.kekulize ? " kekulized" : ""));
        TCTab t(nullptr);
        Smiles::Notes notes;
        // The options braces hold only the kekulize flag here.
        const Smiles::ReadResult r = Smiles::Read(c.smiles, t, &notes, {c.kekulize});
        ASSERT_TRUE(r.ok) << r.reason;
        // A successful read reports position 0.
        EXPECT_EQ(r.position, 0);
        const Summary got = summarise(t, notes);
        EXPECT_EQ(got.atoms, c.expected.atoms);
        EXPECT_EQ(got.hydrogens, c.expected.hydrogens);
        EXPECT_EQ(got.charge, c.expected.charge);
        EXPECT_EQ(got.bonds, c.expected.bonds);
    }
}

TEST(SmilesRead, IsotopesAreMassNumbersAndDefaultMassesStay) {
    TCTab t(nullptr);
    // Bracketed hydrogens ride on their atom, so only four atoms result; [2H] stands alone and
    // becomes an atom of its own.
    ASSERT_TRUE(Smiles::Read("[13CH3][2H].C[235U]", t, nullptr).ok);
    ASSERT_EQ(t.GetNAtoms(), 4);
    EXPECT_EQ(t.GetAtWeight(1), 13);
    EXPECT_EQ(t.GetAtNum(2), 1);
    EXPECT_EQ(t.GetAtWeight(2), 2);
    // An unbracketed carbon keeps 12 as its mass.
    EXPECT_EQ(t.GetAtWeight(3), 12);
    EXPECT_EQ(t.GetAtWeight(4), 235);
}

TEST(SmilesRead, AtomClassesAndStatedHydrogensAreKept) {
    TCTab t(nullptr);
    Smiles::Notes notes;
    ASSERT_TRUE(Smiles::Read("[CH3:7][NH:12]C", t, &notes).ok);
    // The number after ':' is kept by atom index; atoms written without one get 0.
    EXPECT_EQ(notes.atomClass[1], 7);
    EXPECT_EQ(notes.atomClass[2], 12);
    EXPECT_EQ(notes.atomClass[3], 0);
    // N with one H and two carbons is what the table says itself; nothing to keep.
    EXPECT_EQ(notes.hCount[2], Smiles::HFromTable);
}

TEST(SmilesRead, KeepsTetrahedralMarksWithTheNeighbourOrderWritten) {
    struct Case {
        const char* smiles;
        int atom;
        Smiles::Chirality mark;
        std::array<uint8_t, 4> order;
    };
    // The order lists the neighbours as written, with ImplicitH at the place of the bracket's H; a
    // ring-closure digit counts where the digit stands, so in F[C@]1(Cl)CCC1Br the partner C6
    // comes second. @TH2 is kept as the same clockwise mark as @@.
    const Case cases[] = {
        {"N[C@@H](C)C(=O)O", 2, Smiles::chClockwise, {1, Smiles::ImplicitH, 3, 4}},
        {"[C@H](F)(Cl)Br", 1, Smiles::chAnticlockwise, {Smiles::ImplicitH, 2, 3, 4}},
        {"F[C@]1(Cl)CCC1Br", 2, Smiles::chAnticlockwise, {1, 6, 3, 4}},
        {"C[C@TH2](F)(Cl)Br", 2, Smiles::chClockwise, {1, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smiles);
        TCTab t(nullptr);
        Smiles::Notes notes;
        ASSERT_TRUE(Smiles::Read(c.smiles, t, &notes).ok);
        ASSERT_EQ(notes.centres.size(), 1u);
        EXPECT_EQ(notes.centres[0].atom, c.atom);
        EXPECT_EQ(notes.centres[0].mark, c.mark);
        EXPECT_EQ(notes.centres[0].count, 4);
        EXPECT_EQ(notes.centres[0].order, c.order);
    }
}

TEST(SmilesRead, KeepsBondMarksAsWritten) {
    TCTab t(nullptr);
    Smiles::Notes notes;
    // Atoms are F1 C2 C3 Cl4 F5; each mark records its atoms in writing order, so the '\' inside
    // the branch runs from C3 to Cl4.
    ASSERT_TRUE(Smiles::Read("F/C=C(\\Cl)/F", t, &notes).ok);
    ASSERT_EQ(notes.bondMarks.size(), 3u);
    EXPECT_EQ(notes.bondMarks[0].from, 1);
    EXPECT_EQ(notes.bondMarks[0].to, 2);
    EXPECT_EQ(notes.bondMarks[0].mark, '/');
    EXPECT_EQ(notes.bondMarks[1].from, 3);
    EXPECT_EQ(notes.bondMarks[1].to, 4);
    EXPECT_EQ(notes.bondMarks[1].mark, '\\');
    // The marks stay beside the table: the bonds themselves remain a plain double and a plain
    // single.
    EXPECT_EQ(t.CheckConnect(2, 3), Cstruct::btDouble);
    EXPECT_EQ(t.CheckConnect(3, 5), Cstruct::btSingle);
}

std::string chainOf(int carbons) { return std::string(static_cast<size_t>(carbons), 'C'); }

TEST(SmilesRead, RefusesBadStringsWithPositionAndReason) {
    struct Case {
        std::string smiles;
        int position;
        const char* reason;
    };
    // Positions count from 1 and point at the character blamed; an unclosed ring or branch is
    // blamed where it opened, and a missing end is blamed one past the last character, as with
    // [CH4 at 5.
    const Case cases[] = {
        {"", 1, "no atoms"},
        {"C1CC", 2, "ring bond not closed"},
        {"CC(C", 3, "branch not closed"},
        {"C)C", 2, "')' without '('"},
        {"CC=", 3, "bond symbol without a following atom"},
        {"C==C", 3, "bond symbol out of place"},
        {"=C", 1, "bond symbol out of place"},
        {"CC(=)C", 4, "bond symbol without a following atom"},
        {"C()C", 2, "empty branch"},
        {"C.(C)", 3, "branch out of place"},
        {".C", 1, "'.' out of place"},
        {"1CC", 1, "ring bond digit without an atom"},
        {"C%1C", 2, "'%' needs two digits"},
        {"C11", 3, "ring bond from an atom to itself"},
        {"C12CC12", 7, "second bond between the same two atoms"},
        {"C=1CCC#1", 8, "ring bond symbols at its two ends disagree"},
        {"C$C", 2, "quadruple bonds are not supported"},
        {"*C", 1, "wildcard atoms are not supported"},
        {"C[Xx]", 3, "unknown element"},
        {"C[C", 4, "bracket atom not closed by ']'"},
        {"[CH4", 5, "bracket atom not closed by ']'"},
        {"[C+16]", 3, "charge outside -15..15"},
        {"[300C]", 2, "mass number above 255"},
        {"[C@SP1](F)(Cl)(Br)I", 3, "only tetrahedral chirality (@, @@) is supported"},
        {"[CH3:]", 6, "atom class without digits"},
        {"CQ", 2, "unexpected character 'Q'"},
        {"C(C)(C)(C)(C)(C)(C)(C)(C)(C)(C)C", 32, "more than 10 bonds at one atom"},
        {chainOf(64), 64, "more than 63 atoms; at most 63 are supported"},
        {"c1ccccc1c", 9, "aromatic atom outside a ring"},
        {"Cc", 2, "aromatic atom outside a ring"},
        {"c1cccc1", 1, ""},  // refused only when kekulizing: see below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smiles);
        TCTab t(nullptr);
        Smiles::Notes notes;
        const Smiles::ReadResult r = Smiles::Read(c.smiles, t, &notes);
        // An empty reason marks a string that must read when not kekulizing.
        if (c.reason[0] == '\0') {
            EXPECT_TRUE(r.ok);
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.position, c.position);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(t.GetNAtoms(), 0);  // a refused string leaves nothing half read
    }
}

TEST(SmilesRead, KekulizingRefusesAromaticAtomsWithoutAlternation) {
    // Each string has an odd number of aromatic atoms (5, 5 and 9), so no set of double bonds can
    // give every one of them exactly one.
    for (const char* smiles : {"c1cccc1", "n1cccc1", "c1ccc2c(c1)ccc2"}) {
        SCOPED_TRACE(smiles);
        TCTab t(nullptr);
        // Notes may be null when only the result is wanted.
        const Smiles::ReadResult r = Smiles::Read(smiles, t, nullptr, {true});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, "aromatic atoms admit no alternating single and double bonds");
    }
}

// Sixty-three is the limit the refusal names; the same chain one carbon longer is refused at
// position 64.
TEST(SmilesRead, SixtyThreeAtomsStillFit) {
    TCTab t(nullptr);
    ASSERT_TRUE(Smiles::Read(chainOf(63), t, nullptr).ok);
    EXPECT_EQ(t.GetNAtoms(), 63);
}

}  // namespace
}  // namespace qel
