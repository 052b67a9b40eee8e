/*
 * Tests the substructure search of connection tables in several ways. Fixed examples check the
 * answer and the host atoms left marked in the map, also through a TSubStrucQuery prepared once
 * and reused across hosts. A brute-force matcher that tries every injective pairing is the
 * reference for random graphs and for real SD-file records. The staged search is run at several
 * step values and must keep the same answer and atoms. Atom templates, CompareWith flags,
 * element-count prechecks and unconnected atoms are checked last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "chem/cdata.h"
#include "chem/cstruct.h"
#include "chem/cstruct_substruct_internal.h"
#include "platform/core/textfile.h"
#include "tests/support/chem_builders.h"

namespace qel::Cstruct {
namespace {

using testsupport::MakeCTab;

// Host atoms marked in a search map.
std::set<int> Marked(const uint8_t (&map)[MaxAtoms]) {
    std::set<int> atoms;
    // Entry a-1 stands for host atom a, and any nonzero value counts as marked. The value itself
    // is not read, so the set says which host atoms are used, not which query atom sits on each.
    // For example, map[2] == 5 puts atom 3 in the set.
    for (int a = 1; a <= MaxAtoms; ++a)
        if (map[a - 1] != 0) atoms.insert(a);
    return atoms;
}

struct SearchCase {
    const char* name;
    const char* host;
    const char* query;
    // Passed straight to the search. The DoubleBondType cases show that with true a query bond
    // needs a host bond of the same type, and with false any host bond fits.
    bool bondTypes;
    bool found;
    std::set<int> map;  // host atoms of the embedding found
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchSubStrucCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchSubStrucCases, ResultAndMap) {
    const SearchCase& c = GetParam();
    auto host = MakeCTab(c.host);
    auto query = MakeCTab(c.query);
    uint8_t map[MaxAtoms];
    // The map starts as 0xAA everywhere, so any entry the search leaves unwritten would count as
    // marked. Matching c.map exactly therefore proves that the search writes a zero into every
    // unused entry.
    std::fill(std::begin(map), std::end(map), 0xAA);
    EXPECT_EQ(host->SearchSubStruc(*query, map, c.bondTypes), c.found);
    EXPECT_EQ(Marked(map), c.map);
    // A query prepared once answers alike, host after host.
    const TSubStrucQuery prepared(*query);
    // The one-atom "O" host sits between two searches of the real host, so the second one shows
    // that nothing carried over from an earlier search changes the prepared query's answer or map.
    const auto other = MakeCTab("O");
    for (const TCTab* h : {host.get(), other.get(), host.get()}) {
        std::fill(std::begin(map), std::end(map), 0xAA);
        EXPECT_EQ(h->SearchSubStruc(prepared, map, c.bondTypes),
                  h->SearchSubStruc(*query, nullptr, c.bondTypes));
        if (h == host.get()) {
            EXPECT_EQ(Marked(map), c.map);
        }
    }
}

const char* const kBenzene = "C C C C C C; 1:2:3:4:5:6:1";
const char* const kToluene = "C C C C C C C; 1:2:3:4:5:6:1 1-7";
const char* const kNaphthalene = "C C C C C C C C C C; 1:2:3:4:5:6:1 5:7:8:9:10:6";

// Each case's name becomes the test name through the lambda at the end, so names must stay unique
// and be valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Examples, SearchSubStrucCases,
    ::testing::Values(
        SearchCase{"ChainInPropanol", "C C C O; 1-2-3-4", "C C O; 1-2-3", true, true, {2, 3, 4}},
        SearchCase{"DoubleBondTypeCompared", "C C O; 1-2-3", "C O; 1=2", true, false, {}},
        SearchCase{"DoubleBondTypeIgnored", "C C O; 1-2-3", "C O; 1=2", false, true, {2, 3}},
        SearchCase{"AnchorElementMissing", "C C C O; 1-2-3-4", "C N; 1-2", false, false, {}},
        SearchCase{"QueryLargerThanHost", "C O; 1-2", "C C O; 1-2-3", false, false, {}},
        SearchCase{
            "MoreRingsThanHost", "C C C C C C; 1-2-3-4-5-6", "C C C; 1-2-3-1", false, false, {}},
        // All-carbon queries start at host atom 1; a single walk child tries the host
        // neighbours 2, 3, ... and the first one last.
        SearchCase{
            "FirstSelectionTriedLast", "C C C C; 1-2 1-3 1-4", "C C; 1-2", false, true, {1, 3}},
        // Two walk children over three host neighbours: (1,3) comes first.
        SearchCase{
            "OrderedSelections", "C C C C; 1-2 1-3 1-4", "C C C; 1-2 1-3", false, true, {1, 2, 4}},
        SearchCase{"BenzeneInToluene", kToluene, kBenzene, true, true, {1, 2, 3, 4, 5, 6}},
        SearchCase{
            "KekuleBenzeneNotAromatic", kBenzene, "C C C C C C; 1-2=3-4=5-6=1", true, false, {}},
        SearchCase{"PhenolInCresol",
                   "C C C C C C O C; 1:2:3:4:5:6:1 1-7 4-8",
                   "O C C C C C C; 1-2 2:3:4:5:6:7:2",
                   true,
                   true,
                   {1, 2, 3, 4, 5, 6, 7}},
        SearchCase{"TolueneInNaphthaleneNeedsBranch",
                   kNaphthalene,
                   kToluene,
                   false,
                   true,
                   {1, 2, 3, 4, 5, 6, 7}},
        SearchCase{"NaphthaleneInMethylNaphthalene",
                   "C C C C C C C C C C C; 1:2:3:4:5:6:1 5:7:8:9:10:6 8-11",
                   kNaphthalene,
                   true,
                   true,
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        SearchCase{"FusedPairNotInTwoSeparateRings",
                   "C C C C C C C C C C C C; 1:2:3:4:5:6:1 7:8:9:10:11:12:7 1-7",
                   kNaphthalene,
                   false,
                   false,
                   {}},
        SearchCase{"RingBondCheckedWithTypes",
                   "C C C C C C; 1-2-3-4-5-6-1",
                   "C C C C C C; 1-2-3-4-5-6=1",
                   true,
                   false,
                   {}},
        // The butane query cannot fit: the three carbons of the ring are all that is bonded.
        SearchCase{"NoTwoQueryAtomsOnOneHostAtom",
                   "C C C N C; 1-2-3-1 3-4-5",
                   "C C C C; 1-2 1-3-4",
                   false,
                   false,
                   {}},
        SearchCase{"BothPartsOfASaltQuery", "C C O Na; 1-2-3", "O Na", false, true, {3, 4}},
        SearchCase{"MissingPartOfAQuery", "C O C C; 1-2-3", "O C C C; 1-2 3-4", false, false, {}},
        SearchCase{"RingInHostOfSeveralParts",
                   "C C C C C C Na Cl; 1:2:3:4:5:6:1",
                   kBenzene,
                   true,
                   true,
                   {1, 2, 3, 4, 5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchSubStruc, QueryAttributesMustBeInTheHostAtom) {
    auto host = MakeCTab("C C O; 1-2-3");
    auto query = MakeCTab("C O; 1-2");
    // Host atom 3, the oxygen, holds both bits, and host atom 2 holds atChain only.
    host->SetAttrib(2, atChain);
    host->SetAttrib(3, atChain | atChainEnd);
    uint8_t map[MaxAtoms];
    // Query atom 2 asks for atChain | atChainEnd, which only host atom 3 holds, so the search
    // still succeeds.
    query->SetAttrib(2, atChain | atChainEnd);
    EXPECT_TRUE(host->SearchSubStruc(*query, map, false));
    // No host atom has atRing, so query atom 1 has nowhere to go and the search fails.
    query->SetAttrib(1, atChain | atRing);
    EXPECT_FALSE(host->SearchSubStruc(*query, map, false));
}

TEST(SearchSubStruc, QueryAtomNeedsAsManyConnections) {
    auto host = MakeCTab("C C O; 1-2-3");
    auto query = MakeCTab("C O C; 1-2-3");
    uint8_t map[MaxAtoms];
    // The query's oxygen needs two connections, but the host's only oxygen has one, so the atom is
    // refused before any bonds are compared.
    EXPECT_FALSE(host->SearchSubStruc(*query, map, false));
}

TEST(SearchSubStruc, NullMapIsAccepted) {
    auto host = MakeCTab(kToluene);
    auto query = MakeCTab(kBenzene);
    // With a null map the search still answers and writes no atoms.
    EXPECT_TRUE(host->SearchSubStruc(*query, nullptr, true));
}

// Slots set one by one can leave gaps, repeats and numbers beyond the atoms; the search passes
// over them instead of reading entries that do not exist.
TEST(SearchSubStruc, StraySlotsAreIgnored) {
    auto host = MakeCTab("C C O; 1-2-3");
    // Slot 5 of atom 2 points at atom 40 in a three-atom table.
    host->SetConnTo(2, 5, 40);
    host->SetTypConn(2, 5, 1);
    // Slot 2 of atom 3 repeats its existing bond to atom 2.
    host->SetConnTo(3, 2, 2);
    host->SetTypConn(3, 2, 1);
    auto query = MakeCTab("C C O; 1-2-3");
    // Query atom 1 gets a slot naming atom 63, which this query does not have.
    query->SetConnTo(1, 3, 63);
    uint8_t map[MaxAtoms];
    EXPECT_TRUE(host->SearchSubStruc(*query, map, true));
    EXPECT_EQ(Marked(map), (std::set<int>{1, 2, 3}));
    // The stray slot that names atom 40 must not count as a fourth host atom, so a four-atom query
    // is still refused.
    EXPECT_FALSE(host->SearchSubStruc(*MakeCTab("C C C O; 1-2-3-4"), map, false));
}

TEST(SearchSubStruc, EmptyQueryIsNotFound) {
    auto host = MakeCTab(kToluene);
    auto query = MakeCTab("");
    uint8_t map[MaxAtoms];
    // The map is not filled beforehand, so an empty Marked set also shows that a failed search
    // clears the map.
    EXPECT_FALSE(host->SearchSubStruc(*query, map, false));
    EXPECT_TRUE(Marked(map).empty());
}

// Tables at the limits: 63 atoms, ten connections on one atom, more than 30 elements.
TEST(SearchSubStruc, TablesAtTheLimits) {
    std::string chain;
    std::string bonds = "; 1";
    // Atoms 1 to 63 joined in a single chain "1-2-...-63", which uses every atom the table can
    // hold.
    for (int a = 1; a <= MaxAtoms; ++a) {
        chain += "C ";
        if (a > 1) bonds += "-" + std::to_string(a);
    }
    auto host = MakeCTab(chain + bonds);
    auto query = MakeCTab(chain + bonds);
    uint8_t map[MaxAtoms];
    ASSERT_TRUE(host->SearchSubStruc(*query, map, true));
    EXPECT_EQ(Marked(map).size(), 63u);

    // Atom 1 carries ten bonds, and atom 11 is a nitrogen, so the match of the central atom is
    // fixed to atom 1.
    const char* star = "C C C C C C C C C C N; 1-2 1-3 1-4 1-5 1-6 1-7 1-8 1-9 1-10 1-11";
    auto starHost = MakeCTab(star);
    auto starQuery = MakeCTab(star);
    ASSERT_TRUE(starHost->SearchSubStruc(*starQuery, map, true));
    EXPECT_EQ(Marked(map).size(), 11u);
}

TEST(SumForContained, CountsEveryElementEvenBeyondThirty) {
    // 40 distinct elements in the host; the query's extra element is the 40th's twin.
    std::string manyElements;
    // Host atom z has element z, so each element appears once. The expected map {20, 40} below
    // follows from that numbering.
    for (int z = 1; z <= 40; ++z) manyElements += std::string(Cdata::CElemSymb(z)) + " ";
    auto host = MakeCTab(manyElements);
    auto fits = MakeCTab("Zr Ca");
    // The host has one atom of each element, so a second atom of the same element cannot be
    // covered.
    auto tooMany = MakeCTab("Zr Zr");
    EXPECT_TRUE(host->SumForContained(*fits));
    EXPECT_FALSE(host->SumForContained(*tooMany));
    uint8_t map[MaxAtoms];
    EXPECT_TRUE(host->SearchSubStruc(*fits, map, false));
    EXPECT_EQ(Marked(map), (std::set<int>{20, 40}));
}

TEST(SumForContained, ElementCounts) {
    auto host = MakeCTab("C C O");
    // Element order does not matter. "O O" needs two oxygens, "C C O C" needs three carbons, and
    // nitrogen is absent, while the host has two carbons and one oxygen.
    EXPECT_TRUE(host->SumForContained(*MakeCTab("O C")));
    EXPECT_FALSE(host->SumForContained(*MakeCTab("O O")));
    EXPECT_FALSE(host->SumForContained(*MakeCTab("C C O C")));
    EXPECT_FALSE(host->SumForContained(*MakeCTab("N")));
}

// --- Property: the search agrees with a plain matcher on many small random graphs ------------

// Tries every injective pairing of query atoms (in number order) with host atoms.
class BruteForce {
  public:
    // allowed limits which host atoms may take query atoms. Passing the marked atoms of a search
    // checks that they alone hold an embedding.
    BruteForce(const TCTab& host, const TCTab& query, bool bondTypes, std::set<int> allowed)
        : h_(host), q_(query), bondTypes_(bondTypes), allowed_(std::move(allowed)) {}

    bool Found() {
        // img_ is indexed by query atom number, so slot 0 stays unused and every slot starts
        // unplaced.
        img_.assign(q_.GetNAtoms() + 1, 0);
        return place(1);
    }

  private:
    bool atomFits(int q, int h) const {
        // The element must be equal, every attribute bit of the query atom must be set in the host
        // atom, and the query atom must have no more bonds than the host atom.
        return h_.GetAtNum(h) == q_.GetAtNum(q) && (q_.GetAttrib(q) & ~h_.GetAttrib(h)) == 0 &&
               q_.GetNBonds(q) <= h_.GetNBonds(h);
    }
    bool bondsFit(int q, int h) const {
        // Only bonds to query atoms numbered below q are checked. Those are already placed, and
        // each bond gets checked once, when its later end is placed.
        for (int p = 1; p < q; ++p) {
            const int type = q_.CheckConnect(q, p);
            if (type == 0) continue;
            const int hostType = h_.CheckConnect(h, img_[p]);
            if (hostType == 0 || (bondTypes_ && hostType != type)) return false;
        }
        return true;
    }
    // Depth-first placement in query number order. It stops at the first complete placement and
    // leaves img_ filled.
    bool place(int q) {
        if (q > q_.GetNAtoms()) return true;
        for (int h = 1; h <= h_.GetNAtoms(); ++h) {
            // A host atom already in img_ is skipped. Zeros for unplaced slots never collide,
            // because h starts at 1.
            if (!allowed_.count(h) || std::count(img_.begin(), img_.end(), h) != 0) continue;
            if (!atomFits(q, h) || !bondsFit(q, h)) continue;
            img_[q] = h;
            if (place(q + 1)) return true;
            img_[q] = 0;
        }
        return false;
    }

    const TCTab& h_;
    const TCTab& q_;
    bool bondTypes_;
    std::set<int> allowed_;
    // img_[q] is the host atom holding query atom q, and 0 while q is unplaced.
    std::vector<int> img_;
};

class RandomGraphs {
  public:
    explicit RandomGraphs(unsigned seed) : rnd_(seed) {}

    // A random connected graph plus extra bonds (three-membered rings are frequent).
    void Fill(TCTab& t, int n, int extraBonds) {
        t.Clear();
        // Every atom after the first bonds to a random earlier one, so the graph is a connected
        // tree before the extra bonds are added.
        for (int a = 1; a <= n; ++a) t.AddAtom(atom());
        for (int a = 2; a <= n; ++a) t.MakeConnection(a, pick(1, a - 1), bondType());
        for (int k = 0; k < extraBonds; ++k) {
            const int a = pick(1, n), b = pick(1, n);
            // An extra bond is dropped when it would join an atom to itself or repeat an existing
            // bond, so fewer than extraBonds may be added.
            if (a != b && t.CheckConnect(a, b) == 0) t.MakeConnection(a, b, bondType());
        }
        // One table in four gets random attribute values from 0 to 3 on each atom.
        if (pick(0, 3) == 0) randomAttributes(t);
    }

    // A query cut from the host: a random connected set of its atoms with some of the bonds
    // among them (sometimes two separate sets), renumbered at random.
    void Cut(const TCTab& host, TCTab& q) {
        std::vector<int> atoms = {pick(1, host.GetNAtoms())};
        // Target size is 1 to 7 atoms. The 50 tries bound the growth, so a small or sparse host
        // can yield a smaller set.
        const int size = pick(1, std::min(host.GetNAtoms(), 7));
        for (int tries = 0; tries < 50 && static_cast<int>(atoms.size()) < size; ++tries) {
            const int from = atoms[pick(0, static_cast<int>(atoms.size()) - 1)];
            // A random bond slot of an already chosen atom. Atoms without bonds still ask for slot
            // 1, and a returned 0 is skipped.
            const int to = host.GetConnTo(from, pick(1, std::max(1, host.GetNBonds(from))));
            if (to != 0 && std::find(atoms.begin(), atoms.end(), to) == atoms.end())
                atoms.push_back(to);
        }
        // Shuffling gives the query new atom numbers, so the search cannot lean on the host's
        // order.
        std::shuffle(atoms.begin(), atoms.end(), rnd_);
        q.Clear();
        for (int a : atoms) {
            CTElem e = host.GetAtomEntries(a);
            // The copied atom keeps its element but loses the host's connections, which are
            // rebuilt among the chosen atoms below.
            for (int k = 1; k <= MaxConn; ++k) e.ConnTo[k] = e.TypConn[k] = 0;
            // Half the time the attributes are kept. They come from the host atom itself, so they
            // never block the match they were cut from.
            e.Attrib = pick(0, 1) ? e.Attrib : 0;
            q.AddAtom(e);
        }
        for (size_t i = 0; i < atoms.size(); ++i)
            for (size_t j = i + 1; j < atoms.size(); ++j) {
                const int type = host.CheckConnect(atoms[i], atoms[j]);
                // Each bond stays with chance 5 in 6. One in five kept bonds gets a random type,
                // which may be one the host lacks there and so forces a miss when types are
                // compared.
                if (type != 0 && pick(0, 5) != 0)
                    q.MakeConnection(static_cast<int>(i + 1), static_cast<int>(j + 1),
                                     pick(0, 4) == 0 ? bondType() : type);
            }
    }

    // Both ends are inclusive: pick(1, 3) returns 1, 2 or 3.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd_); }

  private:
    CTElem atom() {
        // Carbon has four entries in six, so most atoms are carbon and many placements compete.
        static const uint8_t elements[] = {6, 6, 6, 6, 7, 8};
        CTElem e;
        ClearCTElem(e);
        e.AtNum = elements[pick(0, 5)];
        return e;
    }
    // Double with chance 1 in 3, otherwise single.
    uint8_t bondType() { return static_cast<uint8_t>(pick(0, 2) == 0 ? 2 : 1); }
    void randomAttributes(TCTab& t) {
        for (int a = 1; a <= t.GetNAtoms(); ++a) t.SetAttrib(a, static_cast<uint8_t>(pick(0, 3)));
    }

    // Seeded at construction, so every run sees the same graphs and a failing round number can be
    // replayed.
    std::mt19937 rnd_;
};

TEST(SearchSubStrucProperty, AgreesWithBruteForceOnRandomGraphs) {
    // Fixed seed, so the rounds and their round numbers repeat from run to run.
    RandomGraphs g(20240611);
    auto host = MakeCTab("");
    auto query = MakeCTab("");
    int hits = 0;
    for (int round = 0; round < 6000; ++round) {
        g.Fill(*host, g.pick(1, 10), g.pick(0, 6));
        // One query in three is an independent random graph and is mostly a miss. The rest are cut
        // from the host and usually match.
        if (g.pick(0, 2) == 0)
            g.Fill(*query, g.pick(1, 6), g.pick(0, 3));
        else
            g.Cut(*host, *query);
        const bool bondTypes = g.pick(0, 1) == 1;
        std::set<int> all;
        for (int a = 1; a <= host->GetNAtoms(); ++a) all.insert(a);
        const bool expected = BruteForce(*host, *query, bondTypes, all).Found();
        uint8_t map[MaxAtoms];
        ASSERT_EQ(host->SearchSubStruc(*query, map, bondTypes), expected) << "round " << round;
        // The same query, prepared and with a null map, must give the same answer.
        ASSERT_EQ(host->SearchSubStruc(TSubStrucQuery(*query), nullptr, bondTypes), expected)
            << "round " << round;
        const std::set<int> marked = Marked(map);
        if (!expected) {
            ASSERT_TRUE(marked.empty()) << "round " << round;
            continue;
        }
        ++hits;
        // The map is one embedding: exactly as many atoms as the query, and they hold it.
        ASSERT_EQ(static_cast<int>(marked.size()), query->GetNAtoms()) << "round " << round;
        // The map need not equal the brute-force placement. It only has to hold an embedding on
        // exactly the marked atoms.
        ASSERT_TRUE(BruteForce(*host, *query, bondTypes, marked).Found()) << "round " << round;
    }
    EXPECT_GT(hits, 1000);  // the generator must give many real matches, not only misses
}

// Real records (heavy atoms only in bzr, explicit hydrogens in cdk2), with and without the ring
// attributes computed on both sides.
TEST(SearchSubStrucProperty, AgreesWithBruteForceOnRealRecords) {
    const char* queries[] = {
        "C O O; 1=2 1-3",                                   // carboxylic acid or ester
        "C O N; 1=2 1-3",                                   // amide
        "C C C C C C; 1=2-3=4-5=6-1",                       // benzene, alternating bonds
        "C C C C C C C C C C; 1-2-3-4-5-6-1 5-7-8-9-10-6",  // fused ring pair
        "N C C C C C C; 1-2 2-3-4-5-6-7-2",                 // six-membered ring bearing N
        "C C C C; 1-2-3-4",                                 // chain
        "Cl C C C C C C; 1-2 2-3-4-5-6-7-2",                // chlorinated ring
    };
    int hits = 0, misses = 0;
    for (const char* file : {"bzr.sdf", "cdk2.sdf"}) {
        TTextReader reader;
        ASSERT_TRUE(reader.Open(std::string(QEL_TEST_DATA_DIR) + "/sdf/" + file)) << file;
        auto host = MakeCTab("");
        while (!reader.Eof()) {
            // A record that fails to read is skipped, and the loop goes on until the reader
            // reaches its end.
            if (!host->ReadFromMDLSDFile(reader, nullptr)) continue;
            std::set<int> all;
            for (int a = 1; a <= host->GetNAtoms(); ++a) all.insert(a);
            for (const char* text : queries)
                for (int mode = 0; mode < 4; ++mode) {
                    auto query = MakeCTab(text);
                    const bool attributes = mode >= 2, bondTypes = mode % 2 == 1;
                    if (attributes) {
                        host->CalcAttributes();
                        query->CalcAttributes();
                    } else {
                        host->ClearAttributes();
                    }
                    const bool expected = BruteForce(*host, *query, bondTypes, all).Found();
                    uint8_t map[MaxAtoms];
                    ASSERT_EQ(host->SearchSubStruc(*query, map, bondTypes), expected)
                        << host->GetStrucName() << " / " << text << " mode " << mode;
                    (expected ? hits : misses)++;
                    if (expected) {
                        // The marked atoms must hold an embedding on their own, as in the
                        // random-graph property.
                        ASSERT_TRUE(BruteForce(*host, *query, bondTypes, Marked(map)).Found());
                    }
                }
        }
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 100);
}

// The prechecks, candidate filters and look-ahead only skip what cannot match: result and map
// stay those of the plain backtracking, on symmetric tables and on tables with one-sided
// connections alike, whenever the search turns to them.
TEST(SearchSubStrucProperty, PruningChangesNeitherResultNorMap) {
    RandomGraphs g(19);
    auto host = MakeCTab("");
    auto query = MakeCTab("");
    int hits = 0;
    for (int round = 0; round < 6000; ++round) {
        // Hosts of up to 12 atoms and queries of up to 7, a little larger than in the brute-force
        // property, since no brute force is run here.
        g.Fill(*host, g.pick(1, 12), g.pick(0, 8));
        if (g.pick(0, 2) == 0)
            g.Fill(*query, g.pick(1, 7), g.pick(0, 4));
        else
            g.Cut(*host, *query);
        // Now and then a connection listed on one side only, or with another type there.
        for (TCTab* t : {host.get(), query.get()})
            if (g.pick(0, 5) == 0 && t->GetNAtoms() >= 2) {
                // A random slot from 1 to 3 is overwritten with a random atom and type, possibly
                // the atom itself, without the matching entry on the other atom.
                const int a = g.pick(1, t->GetNAtoms()), slot = g.pick(1, 3);
                t->SetConnTo(a, slot, uint8_t(g.pick(1, t->GetNAtoms())));
                t->SetTypConn(a, slot, uint8_t(g.pick(1, 3)));
            }
        const bool bondTypes = g.pick(0, 1) == 1;
        uint8_t plainMap[MaxAtoms], map[MaxAtoms];
        // The run with -1 as the last argument is the reference. Its answer and map must be
        // reproduced by the runs with 0 and 3.
        const bool expected = SearchSubStrucStaged(*host, *query, plainMap, bondTypes, -1);
        for (int64_t plainSteps : {0, 3}) {
            ASSERT_EQ(SearchSubStrucStaged(*host, *query, map, bondTypes, plainSteps), expected)
                << "round " << round;
            ASSERT_EQ(Marked(map), Marked(plainMap)) << "round " << round;
        }
        ASSERT_EQ(host->SearchSubStruc(*query, nullptr, bondTypes), expected) << "round " << round;
        hits += expected;
    }
    EXPECT_GT(hits, 1000);  // many real matches, not only misses
}

// Chains against grids, where the plain backtracking takes minutes to refuse a query.
TEST(SearchSubStruc, ChainsAgainstGrids) {
    // Carbons in rows x columns joined by single bonds, then `extra` atoms and `bonds`.
    auto grid = [](int rows, int columns, const std::string& extra, const std::string& bonds) {
        // Atom a joins a+1 unless it ends a row, and joins a+columns unless it is in the last row.
        // In a 7 x 9 grid, atom 9 is not joined to 10 but is joined to 18.
        std::string atoms, joined;
        for (int a = 1; a <= rows * columns; ++a) {
            atoms += "C ";
            if (a % columns != 0) joined += " " + std::to_string(a) + "-" + std::to_string(a + 1);
            if (a + columns <= rows * columns)
                joined += " " + std::to_string(a) + "-" + std::to_string(a + columns);
        }
        // The extra atoms follow the grid, so in a 7 x 8 grid "C C" becomes atoms 57 and 58.
        return atoms + extra + ";" + joined + " " + bonds;
    };
    // A chain of n carbons; the last bond is triple when asked.
    auto chain = [](int n, bool tripleAtEnd) {
        std::string text;
        for (int a = 1; a <= n; ++a) text += "C ";
        text += ";";
        for (int a = 1; a < n; ++a)
            text += " " + std::to_string(a) + (tripleAtEnd && a == n - 1 ? "#" : "-") +
                    std::to_string(a + 1);
        return text;
    };
    // A chain of n carbons whose last atom closes a ring of r atoms.
    auto chainWithRing = [&chain](int n, int r) {
        // The bond from the last atom back to atom n closes the ring. With n = 16 and r = 3 the
        // chain has 18 atoms and 18-16 closes the ring 16, 17, 18.
        return chain(n + r - 1, false) + " " + std::to_string(n + r - 1) + "-" + std::to_string(n);
    };
    struct Case {
        std::string host, query;
        bool bondTypes, found;
    };
    // A grid can be colored like a chessboard, so rings of 3 or 5 cannot fit, while a 2 x 3 block
    // gives a six-ring. No grid bond is triple, so triple-ended chains fit only when bond types
    // are ignored or the extra branch supplies one.
    const Case cases[] = {
        // The grid's rings are all even.
        {grid(7, 9, "", ""), chainWithRing(16, 3), false, false},
        {grid(7, 9, "", ""), chainWithRing(20, 5), false, false},
        {grid(7, 9, "", ""), chainWithRing(20, 6), false, true},
        {grid(7, 9, "", ""), chain(20, true), true, false},
        {grid(7, 9, "", ""), chain(31, true), true, false},
        {grid(7, 9, "", ""), chain(31, true), false, true},
        {grid(7, 9, "", ""), chain(63, false), true, true},  // a path through every atom
        // A triple bond at the end of a branch off one corner, or apart from the grid.
        {grid(7, 8, "C C", "56-57 57#58"), chain(20, true), true, true},
        {grid(7, 8, "C C", "57#58"), chain(20, true), true, false},
    };
    auto host = MakeCTab("");
    for (const Case& c : cases) {
        // The one host table is rebuilt for each case instead of a new one being made.
        testsupport::BuildCTab(*host, c.host);
        uint8_t map[MaxAtoms];
        EXPECT_EQ(host->SearchSubStruc(*MakeCTab(c.query), map, c.bondTypes), c.found) << c.query;
        // The map size must equal the query's atom count on success and be empty on failure.
        EXPECT_EQ(int(Marked(map).size()), c.found ? MakeCTab(c.query)->GetNAtoms() : 0);
    }
}

// --- Atom templates, comparison, unconnected atoms ---------------------------------------------

struct TemplateCase {
    const char* name;
    // Per the cases, 0 means any element and a negative value excludes that element: -6 lists
    // every atom but carbon.
    int8_t atomicNumber;
    // Likewise, 0 means any count and -2 keeps the atoms whose bond count is not 2.
    int8_t bondCount;
    // Bond types the atom must carry. Repeated types need as many bonds, as {1, 1} picks only the
    // two carbons, and zero entries are passed over.
    std::vector<uint8_t> bondTypes;
    std::vector<int> atoms;
};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class MatchAtomTemplateCases : public ::testing::TestWithParam<TemplateCase> {};

// Acetic acid with a chlorine on the methyl: Cl1 C2 C3 =O4 O5.
TEST_P(MatchAtomTemplateCases, ListsFittingAtoms) {
    const TemplateCase& c = GetParam();
    auto t = MakeCTab("Cl C C O O; 1-2-3=4 3-5");
    PArray<uint8_t, 1, 10> types;
    // The template's types occupy slots 1 to 10, and slots left at zero ask for nothing.
    types.Fill(0);
    for (size_t k = 0; k < c.bondTypes.size(); ++k) types[static_cast<int>(k) + 1] = c.bondTypes[k];
    AtListType list;
    // The list starts as -1 everywhere, so each entry the call fails to write shows up in the
    // checks below.
    list.Fill(-1);
    t->MatchAtomTemplate(c.atomicNumber, c.bondCount, types, list);
    // Entry 0 holds the count, entries 1 to count hold the atoms in ascending order, and every
    // later entry up to 63 must be zero.
    ASSERT_EQ(list[0], static_cast<int>(c.atoms.size()));
    for (int k = 1; k <= 63; ++k)
        EXPECT_EQ(list[k], k <= list[0] ? c.atoms[k - 1] : 0) << "entry " << k;
}

INSTANTIATE_TEST_SUITE_P(Templates, MatchAtomTemplateCases,
                         ::testing::Values(TemplateCase{"NoCondition", 0, 0, {}, {1, 2, 3, 4, 5}},
                                           TemplateCase{"AllButCarbon", -6, 0, {}, {1, 4, 5}},
                                           TemplateCase{"SinglyBondedOxygen", 8, 1, {}, {4, 5}},
                                           TemplateCase{
                                               "NotTwoConnections", 0, -2, {}, {1, 3, 4, 5}},
                                           TemplateCase{"HasDoubleBond", 0, 0, {2}, {3, 4}},
                                           TemplateCase{"TwoSingleBonds", 0, 0, {1, 1}, {2, 3}},
                                           TemplateCase{"ZeroEntriesIgnored", 6, 0, {0, 2, 0}, {3}},
                                           TemplateCase{"AbsentType", 0, 0, {3}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompareWith, FlagsTheItemsThatDiffer) {
    auto a = MakeCTab("C C O; 1-2-3");
    a->SetStrucName("Ethanol");
    auto b = MakeCTab("");
    b->CopyFrom(*a);
    // An exact copy compares as 0.
    EXPECT_EQ(a->CompareWith(*b), 0);
    b->SetStrucName("ETHANOL");
    // A name that differs only in case still compares as equal.
    EXPECT_EQ(a->CompareWith(*b), 0);

    struct Change {
        const char* what;
        std::function<void(TCTab&)> apply;
        uint16_t flags;
    };
    const Change changes[] = {
        {"charge", [](TCTab& t) { t.SetCharge(3, -1); }, 0x0100},
        {"name", [](TCTab& t) { t.SetStrucName("Methanol"); }, 0x0002},
        {"unit", [](TCTab& t) { t.SetCoordUnit(cuAngstrom); }, 0x0004},
        {"cas", [](TCTab& t) { t.SetCASNr("64-17-5"); }, 0x0008},
        {"element", [](TCTab& t) { t.SetAtNum(3, 7); }, 0x0010},
        {"mass", [](TCTab& t) { t.SetAtWeight(1, 13); }, 0x0020},
        {"flag", [](TCTab& t) { t.SetAtFlag(1, 5); }, 0x0040},
        {"attrib", [](TCTab& t) { t.SetAttrib(1, atChain); }, 0x0080},
        {"xyz",
         [](TCTab& t) {
             for (int axis = 1; axis <= 3; ++axis) t.SetCoords(2, axis, 1.f);
         },
         0x0E00},
        {"bond type", [](TCTab& t) { t.MakeConnection(2, 3, 2); }, 0x2000},
        {"new bond", [](TCTab& t) { t.MakeConnection(1, 3, 1); }, 0x3000},
        {"atom added", [](TCTab& t) { t.AddAtom(t.GetAtomEntries(1)); }, 0x3031},
    };
    // Each change is applied to a fresh copy, and the flags must be the same whichever table calls
    // CompareWith.
    for (const Change& c : changes) {
        b->CopyFrom(*a);
        c.apply(*b);
        EXPECT_EQ(a->CompareWith(*b), c.flags) << c.what;
        EXPECT_EQ(b->CompareWith(*a), c.flags) << c.what;
    }
}

TEST(CompareWith, SameAtomsInAnotherOrderDiffer) {
    auto a = MakeCTab("C O; 1-2");
    auto b = MakeCTab("O C; 1-2");
    // Atoms are compared number by number, not matched first, so swapping C and O sets the element
    // and mass flags.
    EXPECT_EQ(a->CompareWith(*b), 0x0010 | 0x0020);
}

TEST(ContainsUnconnectedAtom, Cases) {
    // An empty table has no atom at all, and so no unconnected one.
    EXPECT_FALSE(MakeCTab("")->ContainsUnconnectedAtom());
    EXPECT_TRUE(MakeCTab("C")->ContainsUnconnectedAtom());
    EXPECT_FALSE(MakeCTab("C C; 1-2")->ContainsUnconnectedAtom());
    // The sodium has no bond, even though the two carbons are bonded to each other.
    EXPECT_TRUE(MakeCTab("C C Na; 1-2")->ContainsUnconnectedAtom());
}

}  // namespace
}  // namespace qel::Cstruct
