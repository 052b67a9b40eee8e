// One connected part: its largest ring system (or one end of its longest chain) first, then atom
// by atom outwards, each atom's unplaced neighbours spread over its widest free angle. A chain
// continues at 120 degrees on the side away from the atom before (a zig-zag), a linear atom
// (triple bond, two double bonds) straight on, and a ring system reached from outside is put in
// as a whole, turned so that its entry atom points back along the bond.
#include <algorithm>

#include "chem/layout2d_internal.h"

namespace qel::Layout2d::internal {

namespace {

bool isLinear(const Graph& g, int atom) {
    if (g.adj[atom].size() != 2) return false;
    const uint8_t t0 = g.types[atom][0], t1 = g.types[atom][1];
    return t0 == Cstruct::btTriple || t1 == Cstruct::btTriple ||
           (t0 == Cstruct::btDouble && t1 == Cstruct::btDouble);
}

// The atom at the far end of a breadth-first search from start over the part.
int farthest(const Graph& g, int start) {
    std::vector<int> dist(g.n, -1), queue{start};
    dist[start] = 0;
    int last = start;
    for (size_t head = 0; head < queue.size(); ++head) {
        last = queue[head];
        for (int w : g.adj[last])
            if (dist[w] < 0) dist[w] = dist[last] + 1, queue.push_back(w);
    }
    return last;
}

class PartLayout {
  public:
    PartLayout(const Graph& g, const std::vector<Ring>& rings,
               const std::vector<RingSystem>& systems, Frame& f)
        : g_(g), rings_(rings), systems_(systems), f_(f), systemOf_(g.n, -1) {
        for (size_t s = 0; s < systems.size(); ++s)
            for (int a : systems[s].atoms) systemOf_[a] = static_cast<int>(s);
    }

    void Run(const std::vector<int>& atoms) {
        int seedSystem = -1;
        for (int a : atoms) {
            const int s = systemOf_[a];
            if (s >= 0 &&
                (seedSystem < 0 || systems_[s].atoms.size() > systems_[seedSystem].atoms.size()))
                seedSystem = s;
        }
        if (seedSystem >= 0) {
            LayRingSystem(g_, rings_, systems_[seedSystem], f_);
            for (int a : systems_[seedSystem].atoms) queue_.push_back(a);
        } else {
            const int seed = farthest(g_, atoms.front());
            f_.placed[seed] = 1;
            queue_.push_back(seed);
        }
        for (size_t head = 0; head < queue_.size(); ++head) grow(queue_[head]);
    }

  private:
    // Directions for the unplaced neighbours of atom, the largest branch first. From an atom
    // reached along one bond, one or two branches go off at 120 degrees, the largest trans to
    // the atom before (the zig-zag); more share the widest free angle evenly (four bonds make a
    // cross).
    std::vector<double> directions(int atom, int count) {
        std::vector<int> placed;
        for (int b : g_.adj[atom])
            if (f_.placed[b]) placed.push_back(b);
        std::vector<double> out;
        if (placed.empty()) {
            // A chain starts off at 30 degrees so that it zig-zags along the x axis.
            for (int i = 0; i < count; ++i) out.push_back(M_PI / 6 + 2 * M_PI * i / count);
            return out;
        }
        if (placed.size() == 1 && (count == 1 || count == 2)) {
            const double back = AngleOf(f_.pos[placed[0]] - f_.pos[atom]);
            if (isLinear(g_, atom)) return {back + M_PI};
            const double turn = zigzagTurn(atom, placed[0]);
            out.push_back(back + turn);
            if (count == 2) out.push_back(back - turn);
            return out;
        }
        const Gap gap = WidestGap(g_, f_, atom);
        for (int i = 1; i <= count; ++i) out.push_back(gap.start + gap.width * i / (count + 1));
        return out;
    }

    // The atoms reachable from b without passing atom that are not placed yet.
    int branchSize(int atom, int b) const {
        std::vector<char> seen(g_.n, 0);
        seen[atom] = seen[b] = 1;
        std::vector<int> queue{b};
        for (size_t head = 0; head < queue.size(); ++head)
            for (int w : g_.adj[queue[head]])
                if (!seen[w] && !f_.placed[w]) seen[w] = 1, queue.push_back(w);
        return static_cast<int>(queue.size());
    }

    // +-120 degrees from the bond back to prev: the side that puts the new atom trans to the
    // atom before prev.
    double zigzagTurn(int atom, int prev) {
        const Vec axis = f_.pos[atom] - f_.pos[prev];
        for (int q : g_.adj[prev]) {
            if (q == atom || !f_.placed[q]) continue;
            const double side = Cross(axis, f_.pos[q] - f_.pos[prev]);
            if (std::abs(side) > 1e-6) return side > 0 ? 2 * M_PI / 3 : -2 * M_PI / 3;
        }
        return -2 * M_PI / 3;
    }

    void grow(int atom) {
        std::vector<int> open;
        for (int b : g_.adj[atom])
            if (!f_.placed[b]) open.push_back(b);
        if (open.empty()) return;
        std::vector<int> size(g_.n, 0);
        for (int b : open) size[b] = branchSize(atom, b);
        std::stable_sort(open.begin(), open.end(), [&](int x, int y) { return size[x] > size[y]; });
        const std::vector<double> dirs = directions(atom, static_cast<int>(open.size()));
        for (size_t i = 0; i < open.size(); ++i) {
            const Vec at = f_.pos[atom] + Polar(dirs[i]);
            if (systemOf_[open[i]] >= 0)
                attachSystem(systemOf_[open[i]], open[i], atom, at);
            else
                place(open[i], at);
        }
    }

    void place(int atom, Vec at) {
        f_.pos[atom] = at;
        f_.placed[atom] = 1;
        queue_.push_back(atom);
    }

    // Lays the system out on its own, then turns (and if that is less crowded, mirrors) it so
    // that entry sits at `at` with its free side facing from.
    void attachSystem(int system, int entry, int from, Vec at) {
        Frame local(g_.n);
        LayRingSystem(g_, rings_, systems_[system], local);
        const Gap gap = WidestGap(g_, local, entry);
        const double turn = AngleOf(f_.pos[from] - at) - (gap.start + gap.width / 2);
        const std::vector<int>& atoms = systems_[system].atoms;
        Frame best = f_;
        double bestPenalty = 0;
        for (int mirror = 0; mirror < 2; ++mirror) {
            Frame trial = f_;
            for (int a : atoms) {
                Vec p = Rotate(local.pos[a] - local.pos[entry], turn);
                if (mirror) p = Reflect(p, {0, 0}, f_.pos[from] - at);
                trial.pos[a] = at + p;
                trial.placed[a] = 1;
            }
            std::vector<int> all;
            for (int a = 0; a < g_.n; ++a)
                if (trial.placed[a]) all.push_back(a);
            const double penalty = Crowding(g_, trial, all);
            if (mirror == 0 || penalty < bestPenalty - 1e-9)
                best = std::move(trial), bestPenalty = penalty;
        }
        f_ = std::move(best);
        for (int a : atoms) queue_.push_back(a);
    }

    const Graph& g_;
    const std::vector<Ring>& rings_;
    const std::vector<RingSystem>& systems_;
    Frame& f_;
    std::vector<int> systemOf_;
    std::vector<int> queue_;
};

}  // namespace

void LayPart(const Graph& g, const std::vector<Ring>& rings, const std::vector<RingSystem>& systems,
             const std::vector<int>& atoms, Frame& frame) {
    PartLayout(g, rings, systems, frame).Run(atoms);
}

}  // namespace qel::Layout2d::internal
