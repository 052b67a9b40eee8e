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

// Whether an atom of aromatic bonds takes part in a double bond of the Kekule structure:
// carbon and pyridine-like atoms do; pyrrole-like N, O, S and charged carbon give a lone pair.
bool needsDouble(const TCTab& tab, int atom, int degree) {
    if (hasOtherDoubleBond(tab, atom)) return false;
    const int z = tab.GetAtNum(atom), charge = tab.GetCharge(atom);
    switch (z) {
        case 6:
            return charge == 0;
        case 7:
        case 15:
            if (charge > 0) return degree == 3 || (degree == 2 && hydrogensOn(tab, atom) == 1);
            return charge == 0 && degree == 2 && hydrogensOn(tab, atom) == 0;
        case 8:
        case 16:
        case 34:
            return charge > 0 && degree == 2;
        default:
            return false;
    }
}

struct Matcher {
    std::vector<std::vector<int>> edges;  // per atom: indices of aromatic bonds
    const std::vector<Bond>* bonds;
    std::vector<char> needy, matched;
    std::vector<int> chosen;
    int budget = kSearchBudget;

    int other(int bond, int atom) const {
        const Bond& b = (*bonds)[bond];
        return b.a == atom ? b.b : b.a;
    }
    // The unmatched needy atom with the fewest free partners; 0 when every one is matched.
    int nextAtom(int& options) const {
        int best = 0;
        options = 1 << 30;
        for (size_t a = 1; a < needy.size(); ++a) {
            if (!needy[a] || matched[a]) continue;
            int n = 0;
            for (int e : edges[a]) n += needy[other(e, int(a))] && !matched[other(e, int(a))];
            if (n < options) options = n, best = int(a);
        }
        return best;
    }
    bool solve() {
        if (--budget < 0) return false;
        int options = 0;
        const int a = nextAtom(options);
        if (a == 0) return true;
        for (int e : edges[a]) {
            const int b = other(e, a);
            if (!needy[b] || matched[b]) continue;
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
    m.needy.assign(n + 1, 0);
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
        m.needy[a] = needsDouble(tab, a, degree);
    }
    const bool found = m.solve();
    for (Bond& b : bonds)
        if (b.type == Cstruct::btAromatic) b.drawn = found ? 1 : 4;
    if (found)
        for (int e : m.chosen) bonds[e].drawn = 2;
}

}  // namespace qel::Depict::detail
