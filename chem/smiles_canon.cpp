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

// Whether the atom lies on a ring: one of its neighbours is reached without their bond.
bool onRing(const Graph& g, int atom) {
    for (int k = 0; k < g.degree[atom]; ++k) {
        const int start = g.neighbour[atom][k];
        std::array<bool, 64> seen{};
        std::array<int, 64> stack{};
        int top = 0;
        stack[top++] = start;
        seen[start] = seen[atom] = true;
        while (top > 0) {
            const int u = stack[--top];
            for (int j = 0; j < g.degree[u]; ++j) {
                const int v = g.neighbour[u][j];
                if (v == atom && u != start) return true;
                if (!seen[v]) {
                    seen[v] = true;
                    stack[top++] = v;
                }
            }
        }
    }
    return false;
}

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

// Orders the atoms that refinement leaves alike, one tie at a time. Mostly the atoms of a tied
// class are alike (two ortho carbons, three fluorines), so the first choice gives the text. Where
// they may not be, every choice is tried and the least text kept: with stereo marks (a choice can
// turn a mark over) and for three or more ring atoms in one class (cages, where refinement by
// neighbours leaves unlike atoms together). A choice whose first text equals the first choice's
// is alike to it (the equal texts map one numbering onto the other) and is not followed further.
// At most kMaxTexts texts are written.
struct TieBreaking {
    const TCTab& t;
    const Graph& g;
    const std::array<int, 64>& hCount;
    const Notes* notes;
    bool stereo;
    int texts = 0;

    static constexpr int kMaxTexts = 256;

    // Whether the atoms of the tied class need every choice tried.
    bool needsEveryChoice(const Ranks& ranks, int tied, int size) const {
        if (stereo) return true;
        if (size < 3) return false;
        for (int i = 1; i <= g.n; ++i)
            if (ranks[i] == tied) return onRing(g, i);
        return false;
    }

    struct Found {
        std::string least, first;  // the least text below a choice, and its first one
    };

    Found explore(const Ranks& ranks, int classes, bool firstOnly) {
        const int n = t.GetNAtoms();
        if (classes == n) {
            std::string text = write(ranks);
            return {text, text};
        }
        // The lowest rank that several atoms share.
        std::array<int, 64> count{};
        for (int i = 1; i <= n; ++i) ++count[ranks[i]];
        int tied = 0;
        while (count[tied] < 2) ++tied;
        const bool everyChoice = !firstOnly && needsEveryChoice(ranks, tied, count[tied]);
        Found found;
        bool any = false;
        for (int chosen = 1; chosen <= n; ++chosen) {
            if (ranks[chosen] != tied) continue;
            Ranks split = ranks;
            for (int i = 1; i <= n; ++i)
                if (split[i] == tied && i != chosen) split[i] = tied + 1;
            const int refined = refine(g, split, classes + 1);
            if (!any) {
                found = explore(split, refined, firstOnly);
                any = true;
                if (!everyChoice) return found;
                continue;
            }
            if (texts >= kMaxTexts) break;
            if (explore(split, refined, true).first == found.first) continue;
            const Found other = explore(split, refined, false);
            if (other.least < found.least) found.least = other.least;
        }
        return found;
    }

    std::string write(Ranks ranks) {
        ++texts;
        for (int i = 1; i <= t.GetNAtoms(); ++i) ++ranks[i];
        return detail::WriteRanked(t, ranks, hCount, notes, true);
    }
};

// A single bond between atoms that both have aromatic bonds: a link between aromatic rings, or
// the fusion bond of rings aromatic only together (azulene-like), which a second look can mark.
bool singleBetweenAromaticAtoms(const TCTab& t) {
    for (int a = 1; a <= t.GetNAtoms(); ++a)
        for (int k = 1; k <= MaxConn; ++k) {
            const int b = t.GetConnTo(a, k);
            if (b > a && t.GetTypConn(a, k) == Cstruct::btSingle && detail::HasAromaticBond(t, a) &&
                detail::HasAromaticBond(t, b))
                return true;
        }
    return false;
}

// Marks aromatic bonds until marking changes nothing more. The text is read back with the bonds
// marked, and marking that table must give the same bonds again, or the canonical text of the
// text would differ from the text.
void markAromaticUntilSettled(TCTab& t) {
    for (int round = 0; round < 4; ++round)
        if (Aromaticity::MarkAromaticBonds(t) == 0 || !singleBetweenAromaticAtoms(t)) return;
}

}  // namespace

std::string Canonical(const TCTab& tab, const Notes* notes) {
    if (tab.GetNAtoms() <= 0 || tab.GetNAtoms() > Cstruct::MaxAtoms) return {};
    const std::array<int, 64> hCount = detail::HydrogenCounts(tab, notes);
    TCTab aromatic(nullptr);
    aromatic.CopyFrom(tab);
    markAromaticUntilSettled(aromatic);
    const int n = aromatic.GetNAtoms();
    std::array<uint64_t, 64> keys{};
    for (int i = 1; i <= n; ++i) keys[i] = invariant(aromatic, i, hCount[i]);
    Ranks ranks{};
    const Graph graph(aromatic);
    const int classes = refine(graph, ranks, rankBy(keys, n, ranks));
    const bool stereo = notes && (!notes->centres.empty() || !notes->bondMarks.empty());
    TieBreaking ties{aromatic, graph, hCount, notes, stereo, 0};
    return ties.explore(ranks, classes, false).least;
}

}  // namespace qel::Smiles
