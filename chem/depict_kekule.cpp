// Kekule structures for rings written with aromatic bonds: each atom that needs a double bond
// gets exactly one, among its aromatic bonds (a perfect matching, found by backtracking).
#include <algorithm>

#include "chem/depict_internal.h"

namespace qel::Depict::detail {

using Cstruct::TCTab;

namespace {

// Tries enough to settle any ring system of a 63-atom table; beyond it the inner dashes stay.
constexpr int kSearchBudget = 200000;

int hydrogensOn(const TCTab& tab, int atom) {
    int drawn = 0;
    for (int k = 1; k <= Cstruct::MaxConn; ++k)
        if (const int b = tab.GetConnTo(atom, k); b != 0 && tab.GetAtNum(b) == 1) ++drawn;
    return tab.NrHAtoms(atom) - drawn;
}

bool hasOtherDoubleBond(const TCTab& tab, int atom) {
    for (int k = 1; k <= Cstruct::MaxConn; ++k)
        if (tab.GetConnTo(atom, k) != 0 && tab.GetTypConn(atom, k) == Cstruct::btDouble)
            return true;
    return false;
}

// How an atom of aromatic bonds takes part in the double bonds of a Kekule structure.
enum Need : char { needNone, needMay, needMust };

// Carbon and pyridinium-like atoms must have a double bond; pyrrole-like N with its H, O and S
// give a lone pair instead. A two-bonded N without H may be either: a table with aromatic bonds
// does not tell pyridine's N from pyrrole's when the H was left out.
Need needOf(const TCTab& tab, int atom, int degree) {
    if (hasOtherDoubleBond(tab, atom)) return needNone;
    const int z = tab.GetAtNum(atom), charge = tab.GetCharge(atom);
    switch (z) {
        case 6:
            return charge == 0 ? needMust : needNone;
        case 7:
        case 15:
            if (charge > 0)
                return degree == 3 || (degree == 2 && hydrogensOn(tab, atom) == 1) ? needMust
                                                                                   : needNone;
            return charge == 0 && degree == 2 && hydrogensOn(tab, atom) == 0 ? needMay : needNone;
        case 8:
        case 16:
        case 34:
            return charge > 0 && degree == 2 ? needMust : needNone;
        default:
            return needNone;
    }
}

struct Matcher {
    std::vector<std::vector<int>> edges;  // per atom: indices of aromatic bonds
    const std::vector<Bond>* bonds;
    std::vector<Need> need;
    std::vector<char> matched;
    std::vector<int> chosen;
    int budget = kSearchBudget;

    int other(int bond, int atom) const {
        const Bond& b = (*bonds)[bond];
        return b.a == atom ? b.b : b.a;
    }
    bool free(int atom) const { return need[atom] != needNone && !matched[atom]; }
    // The unmatched atom that must have a double bond with the fewest free partners; 0 when
    // every such atom has one.
    int nextAtom() const {
        int best = 0, fewest = 1 << 30;
        for (size_t a = 1; a < need.size(); ++a) {
            if (need[a] != needMust || matched[a]) continue;
            int n = 0;
            for (int e : edges[a]) n += free(other(e, int(a)));
            if (n < fewest) fewest = n, best = int(a);
        }
        return best;
    }
    bool solve() {
        if (--budget < 0) return false;
        const int a = nextAtom();
        if (a == 0) return true;
        for (int e : edges[a]) {
            const int b = other(e, a);
            if (!free(b)) continue;
            matched[a] = matched[b] = 1;
            chosen.push_back(e);
            if (solve()) return true;
            chosen.pop_back();
            matched[a] = matched[b] = 0;
        }
        return false;
    }
};

}  // namespace

void AssignKekule(const TCTab& tab, std::vector<Bond>& bonds) {
    const int n = tab.GetNAtoms();
    Matcher m;
    m.bonds = &bonds;
    m.edges.resize(n + 1);
    m.need.assign(n + 1, needNone);
    m.matched.assign(n + 1, 0);
    bool any = false;
    for (size_t i = 0; i < bonds.size(); ++i) {
        if (bonds[i].type != Cstruct::btAromatic) continue;
        m.edges[bonds[i].a].push_back(int(i));
        m.edges[bonds[i].b].push_back(int(i));
        any = true;
    }
    if (!any) return;
    for (int a = 1; a <= n; ++a) {
        if (m.edges[a].empty()) continue;
        int degree = 0;
        for (int k = 1; k <= Cstruct::MaxConn; ++k) degree += tab.GetConnTo(a, k) != 0;
        m.need[a] = needOf(tab, a, degree);
    }
    const bool found = m.solve();
    for (Bond& b : bonds)
        if (b.type == Cstruct::btAromatic) b.drawn = found ? 1 : 4;
    if (found)
        for (int e : m.chosen) bonds[e].drawn = 2;
}

}  // namespace qel::Depict::detail
