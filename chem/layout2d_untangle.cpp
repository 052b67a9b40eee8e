// Crowding removed after the layout: the atoms beyond a single bond outside rings are mirrored in
// the bond's line (which keeps every bond length and angle) while that leaves the part less
// crowded, the smaller side moving.
#include <algorithm>

#include "chem/layout2d_internal.h"

namespace qel::Layout2d::internal {

namespace {

constexpr int kMaxRounds = 8;

struct Hinge {
    int a, b;
    std::vector<int> side;  // the atoms beyond b, b included
};

std::vector<char> ringBonds(const Graph& g, const std::vector<Ring>& rings) {
    std::vector<char> inRing(size_t(g.n) * g.n, 0);
    for (const Ring& r : rings)
        for (size_t i = 0; i < r.size(); ++i) {
            const int a = r[i], b = r[(i + 1) % r.size()];
            inRing[size_t(a) * g.n + b] = inRing[size_t(b) * g.n + a] = 1;
        }
    return inRing;
}

std::vector<int> beyond(const Graph& g, int a, int b) {
    std::vector<char> seen(g.n, 0);
    seen[a] = seen[b] = 1;
    std::vector<int> side{b};
    for (size_t head = 0; head < side.size(); ++head)
        for (int w : g.adj[side[head]])
            if (!seen[w]) seen[w] = 1, side.push_back(w);
    return side;
}

std::vector<Hinge> hinges(const Graph& g, const std::vector<Ring>& rings,
                          const std::vector<int>& atoms) {
    const std::vector<char> inRing = ringBonds(g, rings);
    std::vector<Hinge> out;
    for (int a : atoms)
        for (int b : g.adj[a]) {
            if (a > b || inRing[size_t(a) * g.n + b]) continue;
            if (g.adj[a].size() < 2 || g.adj[b].size() < 2) continue;
            std::vector<int> side = beyond(g, a, b);
            // A bond on no ring splits the part; the smaller half moves.
            if (2 * side.size() > atoms.size()) {
                side = beyond(g, b, a);
                out.push_back({b, a, std::move(side)});
            } else {
                out.push_back({a, b, std::move(side)});
            }
        }
    return out;
}

}  // namespace

void Untangle(const Graph& g, const std::vector<Ring>& rings, const std::vector<int>& atoms,
              Frame& frame) {
    double crowding = Crowding(g, frame, atoms);
    if (crowding < 1e-9) return;
    const std::vector<Hinge> all = hinges(g, rings, atoms);
    for (int round = 0; round < kMaxRounds && crowding > 1e-9; ++round) {
        bool improved = false;
        for (const Hinge& h : all) {
            Frame trial = frame;
            for (int x : h.side)
                trial.pos[x] = Reflect(frame.pos[x], frame.pos[h.a], frame.pos[h.b]);
            const double c = Crowding(g, trial, atoms);
            if (c < crowding - 1e-9) {
                frame = std::move(trial);
                crowding = c;
                improved = true;
            }
        }
        if (!improved) break;
    }
}

}  // namespace qel::Layout2d::internal
