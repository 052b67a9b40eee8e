// Aromatic rings marked as type-4 bonds: which rings count, and Kekule and aromatic input alike.
#include "chem/aromaticity.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "tests/support/chem_builders.h"

namespace qel {
namespace {

using Cstruct::btAromatic;
using Cstruct::TCTab;
using testsupport::MakeCTab;

using BondSet = std::set<std::pair<int, int>>;

// The bonds of the given type, each as (lower atom, higher atom), seen from both atoms.
BondSet bondsOfType(const TCTab& t, int type) {
    BondSet bonds;
    for (int a = 1; a <= t.GetNAtoms(); ++a)
        for (int k = 1; k <= t.GetNBonds(a); ++k)
            if (t.GetTypConn(a, k) == type) {
                const int b = t.GetConnTo(a, k);
                bonds.insert({std::min(a, b), std::max(a, b)});
            }
    return bonds;
}

// The bonds of a chain of atoms given in order, closing back to the first.
BondSet ring(std::initializer_list<int> atoms) {
    BondSet bonds;
    const int* prev = atoms.end() - 1;
    for (const int* a = atoms.begin(); a != atoms.end(); prev = a++)
        bonds.insert({std::min(*prev, *a), std::max(*prev, *a)});
    return bonds;
}

BondSet both(BondSet a, const BondSet& b) {
    a.insert(b.begin(), b.end());
    return a;
}

BondSet without(BondSet a, std::pair<int, int> bond) {
    a.erase(bond);
    return a;
}

struct PerceptionCase {
    const char* name;
    const char* structure;
    BondSet aromatic;
};

void PrintTo(const PerceptionCase& c, std::ostream* os) { *os << c.name; }

class AromaticityCases : public testing::TestWithParam<PerceptionCase> {};

TEST_P(AromaticityCases, MarksExactlyTheAromaticRings) {
    const PerceptionCase& c = GetParam();
    auto t = MakeCTab(c.structure);
    const BondSet before = bondsOfType(*t, btAromatic);
    const int changed = Aromaticity::MarkAromaticBonds(*t);
    EXPECT_EQ(bondsOfType(*t, btAromatic), c.aromatic);
    EXPECT_EQ(changed, static_cast<int>(c.aromatic.size() - before.size()));
    for (int a = 1; a <= t->GetNAtoms(); ++a) EXPECT_EQ(t->GetAtFlag(a), 0) << a;
}

INSTANTIATE_TEST_SUITE_P(
    Rings, AromaticityCases,
    testing::Values(
        PerceptionCase{"benzene", "C C C C C C; 1=2-3=4-5=6-1", ring({1, 2, 3, 4, 5, 6})},
        PerceptionCase{"benzene written aromatic", "C C C C C C; 1:2:3:4:5:6:1",
                       ring({1, 2, 3, 4, 5, 6})},
        PerceptionCase{"pyridine", "N C C C C C; 1=2-3=4-5=6-1", ring({1, 2, 3, 4, 5, 6})},
        PerceptionCase{"pyrrole", "N C C C C; 1-2=3-4=5-1", ring({1, 2, 3, 4, 5})},
        PerceptionCase{"N-methylpyrrole", "N C C C C C; 1-2=3-4=5-1 1-6", ring({1, 2, 3, 4, 5})},
        PerceptionCase{"furan", "O C C C C; 1-2=3-4=5-1", ring({1, 2, 3, 4, 5})},
        PerceptionCase{"thiophene", "S C C C C; 1-2=3-4=5-1", ring({1, 2, 3, 4, 5})},
        // Toluene's methyl bond stays single; so does the bond between biphenyl's rings.
        PerceptionCase{"toluene", "C C C C C C C; 1=2-3=4-5=6-1 1-7", ring({1, 2, 3, 4, 5, 6})},
        PerceptionCase{"biphenyl", "C C C C C C C C C C C C; 1=2-3=4-5=6-1 7=8-9=10-11=12-7 1-7",
                       both(ring({1, 2, 3, 4, 5, 6}), ring({7, 8, 9, 10, 11, 12}))},
        // Both Kekule forms of naphthalene: the fused bond double, or single with each fusion
        // atom's double bond in the other ring.
        PerceptionCase{"naphthalene", "C C C C C C C C C C; 1=2-3=4-5=6-1 5-7=8-9=10-6",
                       both(ring({1, 2, 3, 4, 5, 6}), ring({5, 7, 8, 9, 10, 6}))},
        PerceptionCase{"naphthalene, other form", "C C C C C C C C C C; 1=2-3=4-5-6-1 5=7-8=9-10=6",
                       both(ring({1, 2, 3, 4, 5, 6}), ring({5, 7, 8, 9, 10, 6}))},
        PerceptionCase{"indole", "C C C C C C C C N; 1=2-3=4-5=6-1 5-7=8-9-6",
                       both(ring({1, 2, 3, 4, 5, 6}), ring({5, 7, 8, 9, 6}))},
        // Neither ring alone has 4n+2 electrons (7 and 5); the two together have 10, round
        // the rim: the bond they share stays as it was.
        PerceptionCase{"azulene", "C C C C C C C C C C; 1-2=3-4=5-6=7-1 7-8=9-10=1",
                       without(both(ring({1, 2, 3, 4, 5, 6, 7}), ring({7, 8, 9, 10, 1})), {1, 7})},
        // The ring C=O carbons give no electron: 2 + 2 + 2 from the NH groups.
        PerceptionCase{"urazole", "N N N C C O O; 1-2-4-3-5-1 4=6 5=7", ring({1, 2, 4, 3, 5})},
        // A sulfoxide's sulfur has no p orbital left for the ring.
        PerceptionCase{"thiophene S-oxide", "S C C C C O; 1-2=3-4=5-1 1=6", {}},
        // The ring C=O carbon gives no electron: 2 + 4 from the others.
        PerceptionCase{"2-pyridone", "N C C C C C O; 1-2-3=4-5=6-1 2=7", ring({1, 2, 3, 4, 5, 6})},
        PerceptionCase{"p-benzoquinone", "C C C C C C O O; 1-2=3-4-5=6-1 1=7 4=8", {}},
        PerceptionCase{"cyclohexa-1,3-diene", "C C C C C C; 1=2-3=4-5-6-1", {}},
        PerceptionCase{"cyclopentadiene", "C C C C C; 1=2-3=4-5-1", {}},
        PerceptionCase{"cyclopentadienyl anion", "C- C C C C; 1-2=3-4=5-1", ring({1, 2, 3, 4, 5})},
        PerceptionCase{"cyclooctatetraene", "C C C C C C C C; 1=2-3=4-5=6-7=8-1", {}},
        PerceptionCase{"fulvene", "C C C C C C; 1=2-3=4-5-1 5=6", {}},
        PerceptionCase{"cyclohexane", "C C C C C C; 1-2-3-4-5-6-1", {}},
        // Five lone pairs, ten electrons, no double bond anywhere: the ring counts, whether or
        // not another part of the table has a double bond.
        PerceptionCase{"pentazole, single bonds", "N N N N N; 1-2-3-4-5-1", ring({1, 2, 3, 4, 5})},
        PerceptionCase{"pentazole beside ethene", "N N N N N C C; 1-2-3-4-5-1 6=7",
                       ring({1, 2, 3, 4, 5})},
        PerceptionCase{"1,4-dioxane", "O C C O C C; 1-2-3-4-5-6-1", {}},
        PerceptionCase{"hexatriene chain", "C C C C C C; 1=2-3=4-5=6", {}}));

TEST(Aromaticity, KekuleAndAromaticInputGiveTheSameTable) {
    const std::pair<const char*, const char*> forms[] = {
        {"C C C C C C Cl; 1=2-3=4-5=6-1 1-7", "C C C C C C Cl; 1:2:3:4:5:6:1 1-7"},
        {"C C C C C C C C C C; 1=2-3=4-5=6-1 5-7=8-9=10-6",
         "C C C C C C C C C C; 1:2:3:4:5:6:1 5:7:8:9:10:6"},
        {"N C C C C; 1-2=3-4=5-1", "N C C C C; 1:2:3:4:5:1"},
    };
    for (const auto& [kekule, aromatic] : forms) {
        auto a = MakeCTab(kekule), b = MakeCTab(aromatic);
        Aromaticity::MarkAromaticBonds(*a);
        Aromaticity::MarkAromaticBonds(*b);
        EXPECT_EQ(a->CompareWith(*b), 0) << kekule;
    }
}

TEST(Aromaticity, FiresOnceAndOnlyWhenSomethingChanged) {
    int fired = 0;
    auto t = MakeCTab("C C C C C C C C C C; 1=2-3=4-5=6-1 5-7=8-9=10-6");
    t->OnChange = [&fired](TObject*) { ++fired; };
    EXPECT_EQ(Aromaticity::MarkAromaticBonds(*t), 11);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Aromaticity::MarkAromaticBonds(*t), 0);
    EXPECT_EQ(fired, 1);
    ASSERT_TRUE(t->OnChange) << "the handler is put back";
}

TEST(Aromaticity, FragmentCountsSeeKekuleRingsAsAromatic) {
    // Chlorobenzene and phenol as authors usually write them.
    auto chloro = MakeCTab("C C C C C C Cl; 1=2-3=4-5=6-1 1-7");
    auto phenol = MakeCTab("C C C C C C O; 1=2-3=4-5=6-1 1-7");
    EXPECT_EQ(chloro->FragmentCount(Cstruct::AroCl), 0);
    EXPECT_EQ(phenol->FragmentCount(Cstruct::PhOH), 0);
    Aromaticity::MarkAromaticBonds(*chloro);
    Aromaticity::MarkAromaticBonds(*phenol);
    EXPECT_EQ(chloro->FragmentCount(Cstruct::AroCl), 1);
    EXPECT_EQ(chloro->FragmentCount(Cstruct::NAroBnd), 6);
    EXPECT_EQ(phenol->FragmentCount(Cstruct::PhOH), 1);
    EXPECT_EQ(phenol->FragmentCount(Cstruct::AnyOH), 1);
}

}  // namespace
}  // namespace qel
