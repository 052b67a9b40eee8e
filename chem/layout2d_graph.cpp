// The bond graph of the 2D layout and the measures its parts share.
#include <algorithm>

#include "chem/layout2d_internal.h"

namespace qel::Layout2d::internal {

// Mirrors p through its foot on the line a–b: p=(1,1), a=(0,0), b=(1,0) give foot (1,0) and the
// result (1,−1). When a and b coincide, p is mirrored through the point a.
Vec Reflect(Vec p, Vec a, Vec b) {
    const Vec axis = b - a;
    const double len2 = Dot(axis, axis);
    if (len2 < 1e-18) return a * 2.0 - p;
    const Vec foot = a + axis * (Dot(p - a, axis) / len2);
    return foot * 2.0 - p;
}

// The binary search works because ReadGraph keeps adj[a] ascending, and the type sits at the same
// index in types[a]. 0 means not bonded, which Crowding relies on.
int Graph::BondType(int a, int b) const {
    const auto it = std::lower_bound(adj[a].begin(), adj[a].end(), b);
    return it != adj[a].end() && *it == b ? types[a][it - adj[a].begin()] : 0;
}

// Table atoms and slots count from 1 and are shifted to count from 0 here. Out-of-range neighbours
// and bonds of an atom to itself are dropped.
Graph ReadGraph(const Cstruct::TCTab& tab) {
    Graph g;
    g.n = tab.GetNAtoms();
    g.adj.assign(g.n, {});
    g.types.assign(g.n, {});
    std::vector<std::vector<std::pair<int, uint8_t>>> lists(g.n);
    for (int a = 1; a <= g.n; ++a)
        for (int slot = 1; slot <= Cstruct::MaxConn; ++slot) {
            const int b = tab.GetConnTo(a, slot);
            if (b < 1 || b > g.n || b == a) continue;
            const uint8_t type = tab.GetTypConn(a, slot);
            lists[a - 1].push_back({b - 1, type});
            lists[b - 1].push_back({a - 1, type});
        }
    for (int a = 0; a < g.n; ++a) {
        auto& list = lists[a];
        // A bond listed at both atoms (the usual case) is entered once; the first type read wins.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [b, type] : list) {
            // The sort has put a repeated bond right after its first entry.
            if (!g.adj[a].empty() && g.adj[a].back() == b) continue;
            g.adj[a].push_back(b);
            g.types[a].push_back(type);
        }
    }
    return g;
}

// Each pair counts once, and only when both atoms are placed. Unbonded atoms 0.4 apart add 0.5² +
// 1 = 1.25.
double Crowding(const Graph& g, const Frame& f, const std::vector<int>& atoms) {
    double penalty = 0;
    for (size_t i = 0; i < atoms.size(); ++i) {
        const int a = atoms[i];
        if (!f.placed[a]) continue;
        for (size_t j = i + 1; j < atoms.size(); ++j) {
            const int b = atoms[j];
            if (!f.placed[b]) continue;
            const double p = ContactPenalty(f.pos[a], f.pos[b]);
            if (p > 0 && g.BondType(a, b) == 0) penalty += p;
        }
    }
    return penalty;
}

// atan2 gives angles in (−pi, pi]. The wrap-around gap is the first best, so it wins ties. start
// is the gap's lower edge, and width runs counterclockwise from it. Neighbours at 0 and pi/2 give
// start pi/2, width 3pi/2.
Gap WidestGap(const Graph& g, const Frame& f, int atom) {
    std::vector<double> angles;
    for (int b : g.adj[atom])
        if (f.placed[b]) angles.push_back(AngleOf(f.pos[b] - f.pos[atom]));
    if (angles.empty()) return {0, 2 * M_PI};
    std::sort(angles.begin(), angles.end());
    Gap best{angles.back(), angles.front() + 2 * M_PI - angles.back()};
    for (size_t i = 1; i < angles.size(); ++i)
        if (angles[i] - angles[i - 1] > best.width + 1e-9)
            best = {angles[i - 1], angles[i] - angles[i - 1]};
    return best;
}

}  // namespace qel::Layout2d::internal
