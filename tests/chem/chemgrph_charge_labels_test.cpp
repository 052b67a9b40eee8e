// A charge of one shows in the label of every atom, also where the hydrogen rows of N, P, O and
// S have no entry for the atom's bonds.
#include <gtest/gtest.h>

#include <string>

#include "chem/chemgrph.h"
#include "tests/support/chem_builders.h"

namespace qel::Chemgrph {
namespace {

TEST(ChemGraphChargeLabels, EveryChargeOfOneShows) {
    const struct {
        const char* what;
        const char* ctab;
        const char* label;
    } cases[] = {
        {"oxonium", "O+ C C C; 1-2 1-3 1-4", "O+"},
        {"sulfonium", "S+ C C C; 1-2 1-3 1-4", "S+"},
        {"pyrylium oxygen", "O+ C C; 1:2 1:3", "O+"},
        {"thiopyrylium sulfur", "S+ C C; 1:2 1:3", "S+"},
        {"pyridinium nitrogen", "N+ C C; 1:2 1:3", "N+"},
        {"N-methylpyridinium nitrogen", "N+ C C C; 1:2 1:3 1-4", "N+"},
        {"phosphonium, aromatic", "P+ C C C; 1:2 1:3 1-4", "P+"},
        {"oxide on a double-bonded N", "O- C C C; 1-2 1-3 1-4", "O-"},
        {"aromatic anion", "N- C C; 1:2 1:3", "N-"},
        // The rows that have hydrogens keep them.
        {"iminium", "N+ C C; 1=2 1-3", "NH+"},
        {"hydroxonium on a double bond", "O+ C; 1=2", "OH+"},
        // Charges other than one keep the bare symbol, as for every element.
        {"charge two", "S+2 C C C; 1-2 1-3 1-4", "S"},
    };
    TChemGraph g(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::BuildCTab(*g.GetStructure(), c.ctab);
        std::string label;
        EXPECT_EQ(g.ConstructElemSymb(1, label), static_cast<int>(std::string(c.label).size()));
        EXPECT_EQ(label, c.label);
    }
}

}  // namespace
}  // namespace qel::Chemgrph
