// Canonical SMILES: atoms ranked from graph invariants, refined by their neighbours' ranks until
// stable, ties broken one atom at a time; the writer then walks the table in rank order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

#include "chem/smiles_internal.h"

namespace qel::Smiles {

using Cstruct::MaxConn;
using Cstruct::TCTab;

namespace {

using Ranks = std::array<int, 64>;
using Digests = std::array<uint64_t, 64>;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xBF58476D1CE4E5B9ull;
}

// The bonds and atoms of a table as ranking reads them, over and over: taken out of it once.
struct Graph {
    const detail::Atoms& atoms;
    int n = 0;
    std::array<uint64_t, 64> invariant{};
    std::array<uint64_t, 64> adjacent{};  // neighbours as bits

    Graph(const detail::Atoms& a, const std::array<int, 64>& hCount) : atoms(a), n(a.n) {
        for (int i = 1; i <= n; ++i) {
            const detail::Atoms::Atom& atom = atoms.atom[i];
            int aromatic = 0;
            for (int k = 0; k < atom.degree; ++k) {
                aromatic += atom.type[k] == Cstruct::btAromatic;
                adjacent[i] |= uint64_t{1} << atom.neighbour[k];
            }
            invariant[i] = invariantOf(atom, hCount[i], aromatic);
        }
    }

    int degree(int atom) const { return atoms.atom[atom].degree; }
    int neighbour(int atom, int k) const { return atoms.atom[atom].neighbour[k]; }

    // Element, heavy neighbours, hydrogens, charge, mass number and aromatic bonds: what an
    // atom is before its surroundings are looked at.
    static uint64_t invariantOf(const detail::Atoms::Atom& a, int hCount, int aromatic) {
        uint64_t v = a.atNum;
        v = v << 8 | static_cast<uint64_t>(a.degree);
        v = v << 8 | static_cast<uint64_t>(hCount & 0xFF);
        v = v << 8 | static_cast<uint64_t>(a.charge + 64);
        v = v << 8 | a.mass;
        return v << 8 | static_cast<uint64_t>(aromatic);
    }

    // The atom's neighbour ranks and bond types in a digest that does not depend on the order
    // the neighbours are stored in.
    uint64_t digest(const Ranks& ranks, int atom) const {
        std::array<int, MaxConn> around{};
        const detail::Atoms::Atom& a = atoms.atom[atom];
        const int count = a.degree;
        for (int k = 0; k < count; ++k) around[k] = ranks[a.neighbour[k]] * 8 + a.type[k];
        detail::InsertionSort(around.data(), count, [](int x, int y) { return x < y; });
        uint64_t h = static_cast<uint64_t>(count);
        for (int k = 0; k < count; ++k) h = mix(h, static_cast<uint64_t>(around[k]));
        return h;
    }
};

// Gives each atom the number of atoms with a smaller invariant; returns the number of classes.
int rankByInvariant(const Graph& g, Ranks& ranks) {
    std::array<uint8_t, 64> order{};
    std::iota(order.begin(), order.begin() + g.n, 1);
    const auto& keys = g.invariant;
    detail::InsertionSort(order.data(), g.n, [&keys](int a, int b) { return keys[a] < keys[b]; });
    int classes = 0;
    for (int k = 0; k < g.n; ++k) {
        const int atom = order[k];
        if (k == 0 || keys[order[k - 1]] < keys[atom]) {
            ranks[atom] = k;
            ++classes;
        } else {
            ranks[atom] = ranks[order[k - 1]];
        }
    }
    return classes;
}

// Whether the atom lies on a ring: one of its neighbours is reached without their bond.
bool onRing(const Graph& g, int atom) {
    for (int k = 0; k < g.degree(atom); ++k) {
        const int start = g.neighbour(atom, k);
        std::array<bool, 64> seen{};
        std::array<int, 64> stack{};
        int top = 0;
        stack[top++] = start;
        seen[start] = seen[atom] = true;
        while (top > 0) {
            const int u = stack[--top];
            for (int j = 0; j < g.degree(u); ++j) {
                const int v = g.neighbour(u, j);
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

// Orders the run [start, end) of one class by digest and gives each group of equal digests the
// rank of its first place; returns how many classes the run became beyond the one it was, and
// adds the neighbours of the atoms whose rank changed to touched.
int splitRun(const Graph& g, uint8_t* order, int start, int end, const Digests& digest,
             Ranks& ranks, std::array<int, 64>& size, uint64_t& touched) {
    detail::InsertionSort(order + start, end - start,
                          [&digest](uint8_t a, uint8_t b) { return digest[a] < digest[b]; });
    int groups = 1, groupStart = start;
    size[start] = end - start;
    for (int p = start + 1; p < end; ++p) {
        if (digest[order[p]] != digest[order[groupStart]]) {
            size[groupStart] = p - groupStart;
            size[p] = end - p;
            groupStart = p;
            ++groups;
        }
        if (ranks[order[p]] != groupStart) touched |= g.adjacent[order[p]];
        ranks[order[p]] = groupStart;
    }
    return groups - 1;
}

// Splits classes by the ranks of the neighbours until no class splits further; returns the
// number of classes. An atom's rank is the number of atoms ranked below it, so a class is a run
// of the atoms in rank order starting at its rank, and a split only reorders within the run.
// Every class splits by the ranks of the round before; an atom's digest is computed again only
// when a neighbour's rank changed, and a class with no such atom cannot split. digest holds the
// digests of the atoms not touched (neighbours of atoms whose rank changed since) and ends with
// those of every atom in a class with others.
int refine(const Graph& g, Ranks& ranks, int classes, Digests& digest, uint64_t touched) {
    std::array<uint8_t, 64> order{};
    std::array<int, 64> size{};
    for (int i = 1; i <= g.n; ++i) order[ranks[i] + size[ranks[i]]++] = static_cast<uint8_t>(i);
    while (classes < g.n && touched != 0) {
        // Digests first, from the ranks of the round before; then the splits.
        std::array<bool, 64> recomputed{};
        for (int start = 0, end = 0; start < g.n; start = end) {
            end = start + size[start];
            for (int p = start; p < end && end - start > 1; ++p)
                if (touched >> order[p] & 1) {
                    digest[order[p]] = g.digest(ranks, order[p]);
                    recomputed[start] = true;
                }
        }
        touched = 0;
        for (int start = 0, end = 0; start < g.n; start = end) {
            end = start + size[start];
            if (recomputed[start])
                classes += splitRun(g, order.data(), start, end, digest, ranks, size, touched);
        }
    }
    return classes;
}

// Orders the atoms that refinement leaves alike, one tie at a time. Mostly the atoms of a tied
// class are alike (two ortho carbons, three fluorines), so the first choice gives the text. Where
// they may not be, every choice is tried and the least text kept: with stereo marks (a choice can
// turn a mark over) and for three or more ring atoms in one class (cages, where refinement by
// neighbours leaves unlike atoms together). A choice whose first text equals the first choice's
// is alike to it (the equal texts map one numbering onto the other) and is not followed further.
// At most kMaxTexts texts are written.
struct TieBreaking {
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

    // Whether the tied atoms are ends on one atom (three hydrogens of a methyl) or lone atoms:
    // any order of them is the same structure, and the atom they hang on is already ranked
    // alone, so a choice among them changes no other rank.
    bool alikeEnds(const Ranks& ranks, int tied) const {
        int on = -1;
        for (int i = 1; i <= g.n; ++i) {
            if (ranks[i] != tied) continue;
            const int atom = g.degree(i) == 0 ? 0 : g.degree(i) == 1 ? g.neighbour(i, 0) : -2;
            if (atom == -2 || (on != -1 && atom != on)) return false;
            on = atom;
        }
        return true;
    }

    struct Found {
        std::string least, first;  // the least text below a choice, and its first one
    };

    Found explore(const Ranks& ranks, const Digests& digest, int classes, bool firstOnly) {
        const int n = g.n;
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
        if (!everyChoice && alikeEnds(ranks, tied)) {
            // Choosing one after the other in atom order, refining between, splits nothing else.
            Ranks split = ranks;
            int next = tied;
            for (int i = 1; i <= n; ++i)
                if (ranks[i] == tied) split[i] = next++;
            return explore(split, digest, classes + count[tied] - 1, firstOnly);
        }
        Found found;
        bool any = false;
        for (int chosen = 1; chosen <= n; ++chosen) {
            if (ranks[chosen] != tied) continue;
            Ranks split = ranks;
            Digests splitDigest = digest;
            uint64_t touched = 0;
            for (int i = 1; i <= n; ++i)
                if (split[i] == tied && i != chosen) {
                    split[i] = tied + 1;
                    touched |= g.adjacent[i];
                }
            const int refined = refine(g, split, classes + 1, splitDigest, touched);
            if (!any) {
                found = explore(split, splitDigest, refined, firstOnly);
                any = true;
                if (!everyChoice) return found;
                continue;
            }
            if (texts >= kMaxTexts) break;
            if (explore(split, splitDigest, refined, true).first == found.first) continue;
            const Found other = explore(split, splitDigest, refined, false);
            if (other.least < found.least) found.least = other.least;
        }
        return found;
    }

    std::string write(Ranks ranks) {
        ++texts;
        for (int i = 1; i <= g.n; ++i) ++ranks[i];
        return detail::WriteRanked(g.atoms, ranks, hCount, notes, true);
    }
};

}  // namespace

std::string Canonical(const TCTab& tab, const Notes* notes) {
    if (tab.GetNAtoms() <= 0 || tab.GetNAtoms() > Cstruct::MaxAtoms) return {};
    detail::Atoms atoms(tab);
    const std::array<int, 64> hCount = detail::HydrogenCounts(tab, atoms, notes);
    detail::SettleAromaticBonds(tab, atoms);
    Ranks ranks{};
    const Graph graph(atoms, hCount);
    Digests digest{};
    const int classes = refine(graph, ranks, rankByInvariant(graph, ranks), digest, ~uint64_t{0});
    const bool stereo = notes && (!notes->centres.empty() || !notes->bondMarks.empty());
    TieBreaking ties{graph, hCount, notes, stereo, 0};
    return ties.explore(ranks, digest, classes, false).least;
}

}  // namespace qel::Smiles
