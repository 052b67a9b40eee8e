// Crowding removed after the layout, bond by bond outside rings, the smaller side of the bond
// moving: first mirrored in the bond's line (which keeps every bond length and angle), then, for
// what is still crowded, turned a little about the bond's other atom (which bends one angle).
// A move is kept when it leaves the part less crowded.
#include <algorithm>

#include "chem/layout2d_internal.h"

namespace qel::Layout2d::internal {

namespace {

constexpr int kMaxRounds = 8;
constexpr double kDegree = M_PI / 180;
constexpr double kTurns[] = {15 * kDegree, -15 * kDegree, 30 * kDegree, -30 * kDegree,
                             45 * kDegree, -45 * kDegree, 60 * kDegree, -60 * kDegree};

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

// The bonds on no ring whose near atom has other neighbours, so that the far side can move.
std::vector<Hinge> hinges(const Graph& g, const std::vector<Ring>& rings,
                          const std::vector<int>& atoms) {
    const std::vector<char> inRing = ringBonds(g, rings);
    std::vector<Hinge> out;
    for (int a : atoms)
        for (int b : g.adj[a]) {
            if (a > b || inRing[size_t(a) * g.n + b]) continue;
            // A bond on no ring splits the part in two.
            std::vector<int> side = beyond(g, a, b), other = beyond(g, b, a);
            const bool swap = side.size() > other.size();
            const int near = swap ? b : a, far = swap ? a : b;
            if (g.adj[near].size() < 2) continue;
            out.push_back({near, far, swap ? std::move(other) : std::move(side)});
        }
    return out;
}

class Untangler {
  public:
    Untangler(const Graph& g, const std::vector<int>& atoms, Frame& f)
        : g_(g), atoms_(atoms), f_(f), inSide_(g.n, 0) {}

    // Applies the move of the side that lowers the crowding most; false when none does.
    template <class Move>
    bool Improve(const Hinge& h, const Move& move) {
        for (int x : h.side) inSide_[x] = 1;
        std::vector<Vec> best;
        double bestChange = -1e-9;
        for (int option = 0; option < move.options; ++option) {
            std::vector<Vec> moved;
            for (int x : h.side) moved.push_back(move(option, f_.pos[x]));
            const double c = change(h.side, moved);
            if (c < bestChange) bestChange = c, best = std::move(moved);
        }
        for (int x : h.side) inSide_[x] = 0;
        for (size_t i = 0; i < best.size(); ++i) f_.pos[h.side[i]] = best[i];
        return !best.empty();
    }

  private:
    // The crowding after the side moves to `moved`, less the crowding before.
    double change(const std::vector<int>& side, const std::vector<Vec>& moved) const {
        double sum = 0;
        for (size_t i = 0; i < side.size(); ++i)
            for (int y : atoms_) {
                if (inSide_[y]) continue;
                const double after = ContactPenalty(moved[i], f_.pos[y]);
                const double before = ContactPenalty(f_.pos[side[i]], f_.pos[y]);
                if (after != before && g_.BondType(side[i], y) == 0) sum += after - before;
            }
        return sum;
    }

    const Graph& g_;
    const std::vector<int>& atoms_;
    Frame& f_;
    std::vector<char> inSide_;
};

struct Flip {
    Vec a, b;
    int options = 1;
    Vec operator()(int, Vec p) const { return Reflect(p, a, b); }
};

struct Turn {
    Vec pivot;
    int options = static_cast<int>(std::size(kTurns));
    Vec operator()(int option, Vec p) const { return pivot + Rotate(p - pivot, kTurns[option]); }
};

}  // namespace

void Untangle(const Graph& g, const std::vector<Ring>& rings, const std::vector<int>& atoms,
              Frame& frame) {
    if (Crowding(g, frame, atoms) < 1e-9) return;
    const std::vector<Hinge> all = hinges(g, rings, atoms);
    Untangler untangler(g, atoms, frame);
    for (int round = 0; round < kMaxRounds; ++round) {
        bool improved = false;
        for (const Hinge& h : all)
            improved |= untangler.Improve(h, Flip{frame.pos[h.a], frame.pos[h.b]});
        if (!improved) break;
    }
    for (int round = 0; round < kMaxRounds && Crowding(g, frame, atoms) > 1e-9; ++round) {
        bool improved = false;
        for (const Hinge& h : all) improved |= untangler.Improve(h, Turn{frame.pos[h.a]});
        if (!improved) break;
    }
}

}  // namespace qel::Layout2d::internal
