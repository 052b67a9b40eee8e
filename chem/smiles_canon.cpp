// Canonical SMILES: atoms ranked from graph invariants, refined by their neighbours' ranks until
// stable, ties broken one atom at a time; the writer then walks the table in rank order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

#include "chem/aromaticity.h"
#include "chem/smiles_internal.h"

namespace qel::Smiles {

using Cstruct::MaxConn;
using Cstruct::TCTab;

namespace {

using Ranks = std::array<int, 64>;

// An atom's rank and a digest of its neighbours' ranks and bond types: a function of the
// structure alone, so classes split alike for every atom order.
struct AtomKey {
    int rank = 0;
    uint64_t neighbours = 0;

    auto operator<=>(const AtomKey&) const = default;
};

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xBF58476D1CE4E5B9ull;
}

// Element, heavy neighbours, hydrogens, charge, mass number and aromatic bonds: what an atom
// is before its surroundings are looked at.
uint64_t invariant(const TCTab& t, int atom, int hCount) {
    int degree = 0, aromatic = 0;
    for (int k = 1; k <= MaxConn; ++k) {
        if (t.GetConnTo(atom, k) == 0) continue;
        ++degree;
        aromatic += t.GetTypConn(atom, k) == Cstruct::btAromatic;
    }
    uint64_t v = t.GetAtNum(atom);
    v = v << 8 | static_cast<uint64_t>(degree);
    v = v << 8 | static_cast<uint64_t>(hCount & 0xFF);
    v = v << 8 | static_cast<uint64_t>(t.GetCharge(atom) + 64);
    v = v << 8 | t.GetAtWeight(atom);
    return v << 8 | static_cast<uint64_t>(aromatic);
}

// Gives each atom the number of atoms with a smaller key; returns the number of classes.
template <typename Key>
int rankBy(const std::array<Key, 64>& keys, int n, Ranks& ranks) {
    std::array<int, 64> order{};
    std::iota(order.begin() + 1, order.begin() + n + 1, 1);
    std::sort(order.begin() + 1, order.begin() + n + 1,
              [&keys](int a, int b) { return keys[a] < keys[b]; });
    int classes = 0;
    for (int k = 1; k <= n; ++k) {
        const int atom = order[k];
        if (k == 1 || keys[order[k - 1]] < keys[atom]) {
            ranks[atom] = k - 1;
            ++classes;
        } else {
            ranks[atom] = ranks[order[k - 1]];
        }
    }
    return classes;
}

// The bonds of a table as refinement reads them, over and over: taken out of it once.
struct Graph {
    int n = 0;
    std::array<uint8_t, 64> degree{};
    std::array<std::array<uint8_t, MaxConn>, 64> neighbour{};
    std::array<std::array<uint8_t, MaxConn>, 64> type{};

    explicit Graph(const TCTab& t) : n(t.GetNAtoms()) {
        for (int i = 1; i <= n; ++i)
            for (int k = 1; k <= MaxConn; ++k) {
                const int v = t.GetConnTo(i, k);
                if (v == 0) continue;
                neighbour[i][degree[i]] = static_cast<uint8_t>(v);
                type[i][degree[i]++] = t.GetTypConn(i, k);
            }
    }
};

// Splits classes by the ranks of the neighbours until no class splits further.
int refine(const Graph& g, Ranks& ranks, int classes) {
    std::array<AtomKey, 64> keys{};
    for (;;) {
        for (int i = 1; i <= g.n; ++i) {
            std::array<int, MaxConn> around{};
            const int count = g.degree[i];
            for (int k = 0; k < count; ++k) around[k] = ranks[g.neighbour[i][k]] * 8 + g.type[i][k];
            std::sort(around.begin(), around.begin() + count);
            uint64_t digest = static_cast<uint64_t>(count);
            for (int k = 0; k < count; ++k) digest = mix(digest, static_cast<uint64_t>(around[k]));
            keys[i] = {ranks[i], digest};
        }
        const int next = rankBy(keys, g.n, ranks);
        if (next == classes) return classes;
        classes = next;
    }
}

// Orders the atoms that refinement leaves alike, one tie at a time. Without stereo marks the
// atoms of a tied class are alike, so the first choice gives the text; with them, a choice can
// turn a mark over, so every choice is written (up to kMaxStereoTexts texts) and the least text
// counts.
struct TieBreaking {
    const TCTab& t;
    const Graph& g;
    const std::array<int, 64>& hCount;
    const Notes* notes;
    bool stereo;
    int texts = 0;
    std::string best;

    static constexpr int kMaxStereoTexts = 256;

    void explore(const Ranks& ranks, int classes) {
        const int n = t.GetNAtoms();
        if (classes == n) {
            write(ranks);
            return;
        }
        // The lowest rank that several atoms share.
        std::array<int, 64> count{};
        for (int i = 1; i <= n; ++i) ++count[ranks[i]];
        int tied = 0;
        while (count[tied] < 2) ++tied;
        for (int chosen = 1; chosen <= n; ++chosen) {
            if (ranks[chosen] != tied) continue;
            Ranks split = ranks;
            for (int i = 1; i <= n; ++i)
                if (split[i] == tied && i != chosen) split[i] = tied + 1;
            explore(split, refine(g, split, classes + 1));
            if (!stereo || texts >= kMaxStereoTexts) return;
        }
    }

    void write(Ranks ranks) {
        for (int i = 1; i <= t.GetNAtoms(); ++i) ++ranks[i];
        std::string text = detail::WriteRanked(t, ranks, hCount, notes, true);
        if (texts++ == 0 || text < best) best = std::move(text);
    }
};

}  // namespace

std::string Canonical(const TCTab& tab, const Notes* notes) {
    if (tab.GetNAtoms() <= 0 || tab.GetNAtoms() > Cstruct::MaxAtoms) return {};
    const std::array<int, 64> hCount = detail::HydrogenCounts(tab, notes);
    TCTab aromatic(nullptr);
    aromatic.CopyFrom(tab);
    Aromaticity::MarkAromaticBonds(aromatic);
    const int n = aromatic.GetNAtoms();
    std::array<uint64_t, 64> keys{};
    for (int i = 1; i <= n; ++i) keys[i] = invariant(aromatic, i, hCount[i]);
    Ranks ranks{};
    const Graph graph(aromatic);
    const int classes = refine(graph, ranks, rankBy(keys, n, ranks));
    const bool stereo = notes && (!notes->centres.empty() || !notes->bondMarks.empty());
    TieBreaking ties{aromatic, graph, hCount, notes, stereo, 0, {}};
    ties.explore(ranks, classes);
    return ties.best;
}

}  // namespace qel::Smiles
