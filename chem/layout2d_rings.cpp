// The ring set of the 2D layout and its ring systems: a minimum cycle basis from the candidate
// cycles of shortest paths, rings grouped by shared atoms.
#include <algorithm>
#include <bitset>
#include <numeric>

#include "chem/layout2d_internal.h"

namespace qel::Layout2d::internal {

namespace {

// Each atom has at most MaxConn bonds and each bond has two atoms, so this bounds the edge count.
// Cycles are edge bitsets of this size.
constexpr int kMaxEdges = Cstruct::MaxAtoms * Cstruct::MaxConn / 2 + 1;
using EdgeSet = std::bitset<kMaxEdges>;

// parent[r][v] is v's predecessor on a shortest path from r. Both tables hold −1 for atoms r
// cannot reach, and parent also holds −1 for r itself.
struct Trees {
    std::vector<std::vector<int>> parent, dist;  // breadth-first tree from every atom
};

Trees shortestPathTrees(const Graph& g) {
    Trees t{std::vector<std::vector<int>>(g.n, std::vector<int>(g.n, -1)),
            std::vector<std::vector<int>>(g.n, std::vector<int>(g.n, -1))};
    std::vector<int> queue;
    for (int r = 0; r < g.n; ++r) {
        queue.assign(1, r);
        t.dist[r][r] = 0;
        for (size_t head = 0; head < queue.size(); ++head) {
            const int v = queue[head];
            for (int w : g.adj[v]) {
                if (t.dist[r][w] >= 0) continue;
                t.dist[r][w] = t.dist[r][v] + 1;
                t.parent[r][w] = v;
                queue.push_back(w);
            }
        }
    }
    return t;
}

// The path from r to v along r's tree, r first.
std::vector<int> pathFrom(const Trees& t, int r, int v) {
    std::vector<int> path;
    for (int x = v; x != -1; x = t.parent[r][x]) path.push_back(x);
    std::reverse(path.begin(), path.end());
    return path;
}

struct Candidate {
    int length, root, x, y;
};

// The cycle root .. x, y .. root when both paths meet only at root; empty otherwise.
Ring cycleOf(const Trees& t, const Candidate& c) {
    std::vector<int> toX = pathFrom(t, c.root, c.x), toY = pathFrom(t, c.root, c.y);
    for (size_t i = 1; i < toX.size(); ++i)
        if (std::find(toY.begin() + 1, toY.end(), toX[i]) != toY.end()) return {};
    // When root is x, toX is {x} and toY is {x, y}: three atoms in all, only the bond x–y.
    if (toX.size() + toY.size() < 4) return {};  // the bond itself, walked twice
    Ring ring = toX;
    // toX = {r, a, x} and toY = {r, b, y} give r, a, x, y, b; the closing bond b–r is implied.
    ring.insert(ring.end(), toY.rbegin(), toY.rend() - 1);
    return ring;
}

int connectedParts(const Graph& g) {
    std::vector<int> seen(g.n, 0), stack;
    int parts = 0;
    for (int s = 0; s < g.n; ++s) {
        if (seen[s]) continue;
        ++parts;
        seen[s] = 1;
        stack.assign(1, s);
        while (!stack.empty()) {
            const int v = stack.back();
            stack.pop_back();
            for (int w : g.adj[v])
                if (!seen[w]) seen[w] = 1, stack.push_back(w);
        }
    }
    return parts;
}

// Adds v to the basis unless the basis already spans it.
bool addIndependent(std::vector<std::pair<EdgeSet, int>>& basis, EdgeSet v) {
    // This is elimination over GF(2). Each stored vector has no bit at an earlier vector's pivot,
    // so one pass in insertion order reduces v fully. A new pivot is v's lowest remaining bit.
    for (const auto& [b, pivot] : basis)
        if (v[pivot]) v ^= b;
    if (v.none()) return false;
    int pivot = 0;
    while (!v[pivot]) ++pivot;
    basis.push_back({v, pivot});
    return true;
}

}  // namespace

// Builds a greedy minimum cycle basis. Candidates come from every root and every bond within its
// reach, shortest first. Each is kept if its edge set is independent of those already kept.
std::vector<Ring> FindRings(const Graph& g) {
    std::vector<std::vector<int>> edgeId(g.n, std::vector<int>(g.n, -1));
    int edges = 0;
    for (int a = 0; a < g.n; ++a)
        for (int b : g.adj[a])
            if (a < b) edgeId[a][b] = edgeId[b][a] = edges++;
    // This is the cyclomatic number: naphthalene has 11 bonds, 10 atoms and one part, so 2 rings.
    // With more edges than the bitset holds, no rings are returned at all.
    const int wanted = edges - g.n + connectedParts(g);
    if (wanted <= 0 || edges > kMaxEdges) return {};
    const Trees trees = shortestPathTrees(g);
    std::vector<Candidate> candidates;
    for (int r = 0; r < g.n; ++r)
        for (int x = 0; x < g.n; ++x)
            for (int y : g.adj[x])
                if (x < y && trees.dist[r][x] >= 0)
                    candidates.push_back({trees.dist[r][x] + trees.dist[r][y] + 1, r, x, y});
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.length < b.length; });
    std::vector<Ring> rings;
    std::vector<std::pair<EdgeSet, int>> basis;
    for (const Candidate& c : candidates) {
        if (static_cast<int>(rings.size()) == wanted) break;
        Ring ring = cycleOf(trees, c);
        if (ring.empty()) continue;
        EdgeSet set;
        // The modulo adds the closing bond from the last atom back to the first.
        for (size_t i = 0; i < ring.size(); ++i)
            set.set(edgeId[ring[i]][ring[(i + 1) % ring.size()]]);
        if (addIndependent(basis, set)) rings.push_back(std::move(ring));
    }
    return rings;
}

std::vector<RingSystem> GroupRings(const std::vector<Ring>& rings, int atomCount) {
    // Union-find over rings: owner holds the last ring seen at each atom, so rings sharing an atom
    // are joined. find halves the path as it climbs.
    std::vector<int> owner(atomCount, -1), root(rings.size());
    std::iota(root.begin(), root.end(), 0);
    auto find = [&](int r) {
        while (root[r] != r) r = root[r] = root[root[r]];
        return r;
    };
    for (size_t r = 0; r < rings.size(); ++r)
        for (int a : rings[r]) {
            if (owner[a] >= 0) root[find(static_cast<int>(r))] = find(owner[a]);
            owner[a] = static_cast<int>(r);
        }
    std::vector<RingSystem> systems;
    std::vector<int> systemOf(rings.size(), -1);
    // Systems are numbered in order of their lowest ring, and each lists its rings ascending.
    for (size_t r = 0; r < rings.size(); ++r) {
        int& s = systemOf[find(static_cast<int>(r))];
        if (s < 0) {
            s = static_cast<int>(systems.size());
            systems.emplace_back();
        }
        systems[s].rings.push_back(static_cast<int>(r));
    }
    for (RingSystem& s : systems) {
        // A flag per atom counts shared atoms once and yields them ascending.
        std::vector<char> in(atomCount, 0);
        for (int r : s.rings)
            for (int a : rings[r]) in[a] = 1;
        for (int a = 0; a < atomCount; ++a)
            if (in[a]) s.atoms.push_back(a);
    }
    return systems;
}

}  // namespace qel::Layout2d::internal
