// Writing SMILES and the canonical form: texts that read back to the same structure, one
// canonical text for every way of writing or numbering a structure, and different texts for
// different structures (stereo included).
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "chem/smiles.h"

namespace qel {
namespace {

using Cstruct::TCTab;

// Reads the text into its own table and notes when constructed; a failed read is recorded as a
// test failure with the reader's reason and position, and the test goes on, so one bad text does
// not hide the rest. The kekulize flag is passed as the only read option.
struct Read {
    TCTab tab{nullptr};
    Smiles::Notes notes;
    explicit Read(const std::string& smiles, bool kekulize = false) {
        const Smiles::ReadResult r = Smiles::Read(smiles, tab, &notes, {kekulize});
        EXPECT_TRUE(r.ok) << smiles << ": " << r.reason << " at " << r.position;
    }
    // The notes go in too, so hydrogen counts, atom classes, stereo centres and bond marks from
    // the read all shape the canonical text.
    std::string canonical() const { return Smiles::Canonical(tab, &notes); }
};

// Each text is written back with its notes and must match character for character. The writer
// keeps the table's atom order, branches, ring digits and bracket forms, and takes hydrogen
// counts, classes and stereo from the notes; "[CH3:7]C", for example, keeps its class 7.
TEST(SmilesWrite, WritesTablesInAtomOrderAsTheyWereRead) {
    for (const char* smiles : {"CCO",
                               "C1CCCCC1",
                               "c1ccccc1",
                               "c1cc[nH]c1",
                               "[13CH4]",
                               "[NH4+]",
                               "[Na+].[Cl-]",
                               "[O-][N+](=O)C",
                               "N[C@@H](C)C(=O)O",
                               "[C@H](F)(Cl)Br",
                               "F/C=C/F",
                               "F/C=C(\\Cl)F",
                               "CC(C)(C)C",
                               "[CH2]",
                               "[2H]C",
                               "C#N",
                               "[Fe+3]",
                               "[CH3:7]C",
                               "C1CC2CCC1C2",
                               "c1ccc-2c(c1)-c1ccccc21",
                               "[se]1cccc1",
                               "O=S(=O)(O)O"}) {
        SCOPED_TRACE(smiles);
        const Read r(smiles);
        EXPECT_EQ(Smiles::Write(r.tab, &r.notes), smiles);
    }
}

// Without notes the writer has only the table, so hydrogens and stereo held only in the notes drop
// out, and a kekulized read gives explicit single and double bonds. The writer picks its own ring
// labels, so "%10" comes out as 1 when no other ring is open.
TEST(SmilesWrite, WritesWhatTheTableSaysInItsOwnWay) {
    struct Case {
        const char* smiles;
        bool kekulize;
        const char* written;  // without notes
    };
    const Case cases[] = {
        {"c1ccccc1", true, "C1=CC=CC=C1"},
        {"c1cc[nH]c1", true, "C=1C=CNC1"},  // the ring bond took the double bond
        {"C%10CCCCCCCCC%10", false, "C1CCCCCCCCC1"},
        {"c1ccc-2c(c1)-c1ccccc-21", false, "c1ccc-2c(c1)-c1ccccc21"},
        {"c1cc[nH]c1", false, "c1ccnc1"},  // the H is in the notes only
        {"N[C@@H](C)C(=O)O", false, "NC(C)C(=O)O"},
        {"[CH2]", false, "C"},
        {"ClICl", false, "Cl[I]Cl"},  // other readers give a plain I with two bonds one H
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smiles);
        const Read r(c.smiles, c.kekulize);
        EXPECT_EQ(Smiles::Write(r.tab), c.written);
    }
}

// The canonical SMILES of the same structure with atom i of the table becoming atom
// perm[i - 1], notes included.
std::string canonicalOfPermuted(const Read& source, const std::vector<int>& perm) {
    // The one-atom read only builds the object; its table and notes are cleared below, so only the
    // permuted atoms remain.
    Read out("C");
    const TCTab& t = source.tab;
    const int n = t.GetNAtoms();
    // Atoms are numbered from 1, hence n + 1 slots. With perm {3, 1, 2}, atom 1 becomes atom 3, so
    // inverse[3] = 1.
    std::vector<int> inverse(n + 1);
    for (int i = 1; i <= n; ++i) inverse[perm[i - 1]] = i;
    out.tab.Clear();
    out.notes.Clear();
    // Neighbour slots hold atom numbers as bytes, so the new number is narrowed to uint8_t.
    const auto to = [&perm](int atom) { return static_cast<uint8_t>(perm[atom - 1]); };
    // New atom j copies the entry of old atom inverse[j], so AddAtom adds atoms in new order. Each
    // filled neighbour slot is renumbered, and slots holding 0 are empty and stay 0.
    for (int j = 1; j <= n; ++j) {
        Cstruct::CTElem e = t.GetAtomEntries(inverse[j]);
        for (int k = 1; k <= Cstruct::MaxConn; ++k)
            if (e.ConnTo[k] != 0) e.ConnTo[k] = to(e.ConnTo[k]);
        out.tab.AddAtom(e);
        // Hydrogen counts and atom classes are indexed by atom number, so they move with their
        // atom.
        out.notes.hCount[j] = source.notes.hCount[inverse[j]];
        out.notes.atomClass[j] = source.notes.atomClass[inverse[j]];
    }
    // A centre's own atom and each atom in its neighbour order are renumbered. The ImplicitH
    // marker is not an atom number, so it is kept as it is.
    for (Smiles::Notes::Centre c : source.notes.centres) {
        c.atom = to(c.atom);
        for (int k = 0; k < c.count; ++k)
            if (c.order[k] != Smiles::ImplicitH) c.order[k] = to(c.order[k]);
        out.notes.centres.push_back(c);
    }
    for (Smiles::Notes::BondMark m : source.notes.bondMarks)
        out.notes.bondMarks.push_back({to(m.from), to(m.to), m.mark});
    return out.canonical();
}

// The fixed seed makes the shuffles repeat from run to run. Each structure gets 25 renumberings,
// and every one must give the original's canonical text.
TEST(SmilesCanonical, IsTheSameForEveryAtomOrder) {
    std::mt19937 random(31);
    for (const char* smiles :
         {"CC(C)CC(=O)O", "c1ccc2ccccc2c1", "C1CC2CCC1C2", "OC1C(O)C(O)C(O)C(O)C1O",
          "C12C3C4C1C5C2C3C45", "c1ccc(cc1)-c1ccccc1", "CN1C=NC2=C1C(=O)N(C(=O)N2C)C",
          "[NH3+]CC([O-])=O", "[13CH3]C([2H])C", "N[C@@H](C)C(=O)O", "F/C=C/C=C/Cl",
          "C[C@H]1CC[C@@H](O)CC1", "F[C@](Cl)(Br)I", "C/C=C\\1/CCCC1", "[Na+].[Cl-].CCO",
          "C1CCC2(CC1)CCCC2", "O=c1cccc[nH]1",
          // Cages: refinement by neighbours leaves unlike atoms in one class.
          "C1N2CN3CN(CN1CC2)CC3", "C1N2CN3CN1CN(C2)C3", "C12C3C4C5C1C6C2C3C4C56"}) {
        SCOPED_TRACE(smiles);
        const Read original(smiles);
        const std::string expected = original.canonical();
        // perm starts as 1..n, and each round shuffles the previous round's order in place.
        std::vector<int> perm(static_cast<size_t>(original.tab.GetNAtoms()));
        std::iota(perm.begin(), perm.end(), 1);
        for (int round = 0; round < 25; ++round) {
            std::shuffle(perm.begin(), perm.end(), random);
            EXPECT_EQ(canonicalOfPermuted(original, perm), expected);
        }
    }
}

TEST(SmilesCanonical, EveryWayOfWritingAStructureGivesOneText) {
    const std::vector<std::vector<const char*>> groups = {
        {"CCO", "OCC", "C(O)C"},
        {"c1ccccc1", "C1=CC=CC=C1", "C1C=CC=CC=1"},
        {"c1cc[nH]c1", "C1=CNC=C1", "[nH]1cccc1"},
        {"Oc1ccccc1C", "Cc1ccccc1O", "C1=CC=C(C(=C1)C)O"},
        {"F/C=C/F", "F\\C=C\\F", "C(\\F)=C/F", "C(=C/F)\\F"},
        {"F/C=C\\F", "F\\C=C/F", "C(/F)=C/F"},
        {"N[C@@H](C)C(=O)O", "C[C@H](N)C(=O)O", "OC(=O)[C@@H](N)C", "[C@@H](C)(N)C(=O)O"},
        {"[O-][N+](=O)c1ccccc1", "O=[N+]([O-])C1=CC=CC=C1"},
    };
    for (const auto& group : groups) {
        // The first text of a group sets the expected result. It is also checked against itself in
        // the loop.
        const std::string expected = Read(group[0]).canonical();
        for (const char* smiles : group) {
            SCOPED_TRACE(std::string(group[0]) + " vs " + smiles);
            EXPECT_EQ(Read(smiles).canonical(), expected);
        }
    }
}

// Each pair differs in only one thing: stereo, isotope, charge, hydrogen count, branching or
// aromaticity. The two canonical texts must differ.
TEST(SmilesCanonical, TellsStructuresApart) {
    const std::pair<const char*, const char*> pairs[] = {
        {"N[C@@H](C)C(=O)O", "N[C@H](C)C(=O)O"},              // L and D alanine
        {"F/C=C/F", "F/C=C\\F"},                              // trans and cis
        {"Cn1/c(=N/C)sc2ccccc21", "Cn1/c(=N\\C)sc2ccccc21"},  // marked on an aromatic bond
        {"[13CH4]", "C"},
        {"[NH4+]", "N"},
        {"[CH2]", "C"},
        {"CC(C)C", "CCCC"},
        {"c1ccccc1", "C1CCCCC1"},
    };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(std::string(a) + " vs " + b);
        EXPECT_NE(Read(a).canonical(), Read(b).canonical());
    }
}

// A canonical text must be a fixed point: read back and made canonical again, it is unchanged. It
// must also read with kekulization.
TEST(SmilesCanonical, ReadsBackToItself) {
    for (const char* smiles :
         {"CN1C=NC2=C1C(=O)N(C(=O)N2C)C", "C[C@H]1CC[C@@H](O)CC1", "F/C=C/C=C/Cl",
          "[13CH3][C@@H](O)C(=O)[O-].[Na+]", "C12C3C4C1C5C2C3C45", "c1ccc2c(c1)[nH]c1ccccc12"}) {
        SCOPED_TRACE(smiles);
        const std::string once = Read(smiles).canonical();
        EXPECT_EQ(Read(once).canonical(), once);
        // The aromatic form reads back with alternating bonds too.
        TCTab kekule(nullptr);
        EXPECT_TRUE(Smiles::Read(once, kekule, nullptr, {true}).ok) << once;
    }
}

TEST(SmilesCanonical, RingsAromaticOnlyTogetherReadBackToTheSameText) {
    // Marked aromatic once, their fusion bond stays single; the text read back is marked again.
    for (const char* kekule :
         {"C1=CC2=CC=CC2=CC=C1", "C1=CSC2=CC=CC2=C1", "C1=CNC2=CC=CC2=C1", "C=1C=CC2=CNC=CC12"}) {
        SCOPED_TRACE(kekule);
        const std::string once = Read(kekule).canonical();
        EXPECT_EQ(Read(once).canonical(), once);
    }
}

// A table with no atoms is not an error; both writers return an empty string.
TEST(SmilesCanonical, EmptyTableGivesEmptyText) {
    const TCTab empty(nullptr);
    EXPECT_EQ(Smiles::Canonical(empty), "");
    EXPECT_EQ(Smiles::Write(empty), "");
}

}  // namespace
}  // namespace qel
