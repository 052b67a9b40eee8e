// Searches as the front ends run them: tables readied by PrepareForSearch (ring attributes,
// aromatic bonds) and a work budget that ends a search as undecided.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "chem/cstruct.h"
#include "platform/core/textfile.h"
#include "tests/support/chem_builders.h"

namespace qel::Cstruct {
namespace {

using testsupport::MakeCTab;

struct PreparedCase {
    const char* name;
    const char* query;
    const char* host;
    bool bondTypes;
    bool aromatic;
    bool found;
};

void PrintTo(const PreparedCase& c, std::ostream* os) { *os << c.name; }

class PreparedSearchCases : public testing::TestWithParam<PreparedCase> {};

// The host readied whole beforehand, or by ReadyAndSearch only as far as the search reads it:
// the same answer and atoms.
TEST_P(PreparedSearchCases, Result) {
    const PreparedCase& c = GetParam();
    auto query = MakeCTab(c.query), host = MakeCTab(c.host), lazyHost = MakeCTab(c.host);
    PrepareForSearch(*query, true, c.aromatic);
    PrepareForSearch(*host, false, c.aromatic);
    const TSubStrucQuery prepared(*query);
    uint8_t map[MaxAtoms], lazyMap[MaxAtoms];
    const TSubStrucOutcome outcome = host->SearchSubStrucBounded(prepared, map, c.bondTypes);
    EXPECT_EQ(outcome, c.found ? soFound : soNotFound);
    EXPECT_EQ(ReadyAndSearch(*lazyHost, prepared, lazyMap, c.bondTypes, c.aromatic), outcome);
    EXPECT_TRUE(std::equal(map, map + MaxAtoms, lazyMap));
}

constexpr const char* kBenzene = "C C C C C C; 1=2-3=4-5=6-1";
constexpr const char* kCyclohexane = "C C C C C C; 1-2-3-4-5-6-1";
constexpr const char* kButane = "C C C C; 1-2-3-4";

INSTANTIATE_TEST_SUITE_P(
    Rules, PreparedSearchCases,
    testing::Values(
        // A chain of the query may lie on a ring of the host; a query ring needs a host ring of
        // its size.
        PreparedCase{"chain query in a ring host", kButane, kCyclohexane, true, true, true},
        PreparedCase{"chain query in a chain host", kButane, "C C C C C; 1-2-3-4-5", true, true,
                     true},
        PreparedCase{"six-ring query in a five-ring host with a tail", "C C C C C C; 1-2-3-4-5-6-1",
                     "C C C C C C C; 1-2-3-4-5-1 5-6-7", false, true, false},
        PreparedCase{"six-ring query in a six-ring of a fused host", kCyclohexane,
                     "C C C C C C C C C; 1-2-3-4-5-6-1 5-7-8-9-6", false, true, true},
        // Bond types: C=O is not in ethanol unless any bond fits.
        PreparedCase{"C=O in ethanol", "C O; 1=2", "C C O; 1-2 2-3", true, true, false},
        PreparedCase{"C=O in ethanol, any bond", "C O; 1=2", "C C O; 1-2 2-3", false, true, true},
        PreparedCase{"C=O in acetic acid", "C O; 1=2", "C C O O; 1-2 2=3 2-4", true, true, true},
        // Aromatic perception: Kekule and aromatic forms find each other, cyclohexane stays
        // apart from benzene.
        PreparedCase{"benzene in cyclohexane", kBenzene, kCyclohexane, true, true, false},
        PreparedCase{"cyclohexane in benzene", kCyclohexane, kBenzene, true, true, false},
        PreparedCase{"Kekule benzene in aromatic benzene", kBenzene, "C C C C C C; 1:2:3:4:5:6:1",
                     true, true, true},
        PreparedCase{"aromatic benzene in Kekule toluene", "C C C C C C; 1:2:3:4:5:6:1",
                     "C C C C C C C; 1-2=3-4=5-6=1 1-7", true, true, true},
        PreparedCase{"Kekule benzene in a Kekule ring written the other way round", kBenzene,
                     "C C C C C C; 1-2=3-4=5-6=1", true, true, true},
        // As written, a Kekule ring still fits the other Kekule form, one atom further on.
        PreparedCase{"as written: Kekule in the other Kekule form", kBenzene,
                     "C C C C C C; 1-2=3-4=5-6=1", true, false, true},
        PreparedCase{"as written: Kekule benzene in aromatic benzene", kBenzene,
                     "C C C C C C; 1:2:3:4:5:6:1", true, false, false},
        // A chain of single bonds does not run along an aromatic ring.
        PreparedCase{"butane in benzene", kButane, kBenzene, true, true, false},
        PreparedCase{"butane in toluene, any bond", kButane, "C C C C C C C; 1=2-3=4-5=6-1 1-7",
                     false, true, true}));

TEST(PrepareForSearch, QueryKeepsOnlyItsRingBits) {
    // Toluene: ring atoms keep $28 (the branch bit goes), the methyl carbon keeps nothing.
    auto toluene = MakeCTab("C C C C C C C; 1=2-3=4-5=6-1 1-7");
    auto host = MakeCTab("C C C C C C C; 1=2-3=4-5=6-1 1-7");
    PrepareForSearch(*toluene, true, true);
    PrepareForSearch(*host, false, true);
    EXPECT_EQ(toluene->GetAttrib(1), atRing | atRing6);
    EXPECT_EQ(toluene->GetAttrib(7), 0);
    EXPECT_EQ(host->GetAttrib(1), atRing | atRing6 | atBranch);
    EXPECT_EQ(host->GetAttrib(7), atChain | atChainEnd);
    EXPECT_EQ(host->CheckConnect(1, 2), btAromatic);
    EXPECT_EQ(host->CheckConnect(1, 7), btSingle);
}

// Carbons in a rows x columns grid joined by single bonds, where the plain walk takes long to
// refuse a chain query that ends in a ring of odd size.
std::string grid(int rows, int columns) {
    std::string atoms, bonds;
    for (int a = 1; a <= rows * columns; ++a) {
        atoms += "C ";
        if (a % columns != 0) bonds += " " + std::to_string(a) + "-" + std::to_string(a + 1);
        if (a + columns <= rows * columns)
            bonds += " " + std::to_string(a) + "-" + std::to_string(a + columns);
    }
    return atoms + ";" + bonds;
}

std::string chain(int n) {
    std::string atoms, bonds;
    for (int a = 1; a <= n; ++a) atoms += "C ";
    for (int a = 1; a < n; ++a) bonds += " " + std::to_string(a) + "-" + std::to_string(a + 1);
    return atoms + ";" + bonds;
}

TEST(SearchSubStrucBounded, RunsOutAsUndecidedAndAgreesOtherwise) {
    auto host = MakeCTab(grid(7, 9));
    struct Case {
        std::string query;
        bool found;
    } cases[] = {{chain(40), true}, {chain(63), true}, {"C C C; 1-2-3-1", false}};
    for (const Case& c : cases) {
        const TSubStrucQuery q(*MakeCTab(c.query));
        uint8_t map[MaxAtoms];
        EXPECT_EQ(host->SearchSubStrucBounded(q, map, false, -1), c.found ? soFound : soNotFound)
            << c.query;
        EXPECT_EQ(host->SearchSubStruc(q, nullptr, false), c.found) << c.query;
        // Too few steps to walk even the query's length: undecided with an empty map.
        std::fill(map, map + MaxAtoms, 1);
        const TSubStrucOutcome shortRun = host->SearchSubStrucBounded(q, map, false, 5);
        if (c.found) {
            EXPECT_EQ(shortRun, soUndecided) << c.query;
            EXPECT_EQ(std::count(map, map + MaxAtoms, 0), MaxAtoms) << c.query;
        }
    }
}

bool readMolfile(const std::string& name, TCTab& tab) {
    TTextReader f;
    return f.Open(std::string(QEL_TEST_DATA_DIR) + "/cstruct/" + name) && tab.ReadFromMDLMolFile(f);
}

TEST(SearchSubStrucBounded, DefaultBudgetEndsASearchThatRunsForMinutes) {
    // An all-carbon query with three bonds per atom against a host with four, without
    // attributes: the candidates cannot be narrowed and the unbounded search takes about two
    // minutes to say no.
    TCTab query(nullptr), host(nullptr);
    ASSERT_TRUE(readMolfile("cubic28_query.mol", query));
    ASSERT_TRUE(readMolfile("quartic63_host.mol", host));
    const TSubStrucQuery q(query);
    uint8_t map[MaxAtoms];
    EXPECT_EQ(host.SearchSubStrucBounded(q, map, false), soUndecided);
    EXPECT_EQ(std::count(map, map + MaxAtoms, 0), MaxAtoms);
}

}  // namespace
}  // namespace qel::Cstruct
