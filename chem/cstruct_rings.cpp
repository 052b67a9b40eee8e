// Ring perception: shortest rings through an atom, the ring set of a structure, attributes.
//
// The shortest-ring search is a depth-first search over the connection slots, bounded by the best
// ring length found so far. It is pruned here with two bounds that never cut off a ring the plain
// search would keep: a branch is entered only when the distance from it back to the start atom
// still allows a ring within the best length, and for symmetric tables the best length starts at
// the length of the shortest cycle through the start atom (found by a breadth-first search), so
// that the search never wanders along longer paths first.
#include <algorithm>
#include <bit>

#include "chem/cstruct.h"
#include "chem/cstruct_entries.h"

namespace qel::Cstruct {

namespace {

constexpr int kNodes = MaxAtoms + 1;  // index 0 unused
constexpr uint8_t kFar = 255;         // no path back to the start atom

// Atom numbers 0..255 as a bit set, for the containment test of rings.
struct AtomSet {
    uint64_t w[4] = {0, 0, 0, 0};
    void Add(uint8_t a) { w[a >> 6] |= uint64_t{1} << (a & 63); }
    bool Within(const AtomSet& o) const {
        for (int i = 0; i < 4; ++i)
            if (w[i] & ~o.w[i]) return false;
        return true;
    }
};

AtomSet ringAtoms(const RingType& r) {
    AtomSet s;
    const int size = std::min<int>(r.NAtoms, MaxRingSize);
    for (int i = 1; i <= size; ++i) s.Add(r.Atoms[i]);
    return s;
}

bool setInList(const AtomSet& ring, const RingListType& list) {
    const int count = std::clamp<int>(list.NRings, 0, MaxRings);
    for (int i = 1; i <= count; ++i)
        if (ring.Within(ringAtoms(list.Rings[i]))) return true;
    return false;
}

// The graph the search walks: each atom's slots up to the first empty one, for the atoms of the
// table and any entry their lists lead to. For symmetric tables the walks use only the slots to
// atoms on a cycle (in slot order), since no ring can pass any other atom.
struct RingGraph {
    int maxNode;
    uint8_t deg[kNodes];
    uint8_t adj[kNodes][MaxConn];
    bool symmetric;
    bool onCycle[kNodes];    // meaningful when symmetric
    uint64_t cycleAtoms;     // the same as a set
    uint8_t cycDeg[kNodes];  // symmetric: the slots to atoms on a cycle
    uint8_t cycAdj[kNodes][MaxConn];
    uint64_t neighbours[kNodes];  // the atoms each slot list names, itself left out

    bool Has(int from, int to) const { return (neighbours[from] >> to) & 1; }
    int Degree(int c) const { return symmetric ? cycDeg[c] : deg[c]; }
    const uint8_t* Adjacent(int c) const { return symmetric ? cycAdj[c] : adj[c]; }
};

void findCycleAtoms(RingGraph& g);

void readSlots(const PArray<CTElem, 1, MaxAtoms>& atoms, int nAtoms, RingGraph& g) {
    g.deg[0] = 0;
    g.neighbours[0] = 0;
    g.maxNode = nAtoms;
    for (int c = 1; c <= g.maxNode; ++c) {
        const CTElem& e = atoms[c];
        int k = 0;
        uint64_t seen = 0;
        for (int slot = 1; slot <= MaxConn && e.ConnTo[slot] != 0; ++slot) {
            const uint8_t b = e.ConnTo[slot];
            // A bond of an atom to itself closes no ring: walked, it gave rings of one atom or
            // rings that named an atom twice.
            if (b == c) continue;
            g.adj[c][k++] = b;
            seen |= uint64_t{1} << b;
            g.maxNode = std::max<int>(g.maxNode, b);
        }
        g.deg[c] = static_cast<uint8_t>(k);
        g.neighbours[c] = seen;
    }
}

void buildGraph(const PArray<CTElem, 1, MaxAtoms>& atoms, int nAtoms, RingGraph& g) {
    readSlots(atoms, nAtoms, g);
    g.symmetric = true;
    for (int c = 1; c <= g.maxNode && g.symmetric; ++c) {
        // A slot to itself needs no partner; every other slot needs the one back.
        for (uint64_t m = g.neighbours[c]; m; m &= m - 1)
            if (!g.Has(std::countr_zero(m), c)) {
                g.symmetric = false;
                break;
            }
    }
    if (!g.symmetric) return;
    findCycleAtoms(g);
    g.cycleAtoms = 0;
    for (int c = 1; c <= g.maxNode; ++c) {
        if (g.onCycle[c]) g.cycleAtoms |= uint64_t{1} << c;
        int n = 0;
        if (g.onCycle[c])
            for (int k = 0; k < g.deg[c]; ++k)
                if (g.onCycle[g.adj[c][k]]) g.cycAdj[c][n++] = g.adj[c][k];
        g.cycDeg[c] = static_cast<uint8_t>(n);
    }
}

// The atoms left when atoms with fewer than two neighbours are taken away until none is left:
// every cycle lies within them.
// Each atom taken away puts its neighbours back on the list to look at, so a long chain costs
// one look per atom, not one pass over all atoms per chain atom.
uint64_t twoCore(const RingGraph& g) {
    const uint64_t all =
        (g.maxNode == 63 ? ~uint64_t{0} : (uint64_t{1} << (g.maxNode + 1)) - 1) & ~uint64_t{1};
    uint64_t core = all, pending = all;
    while (pending != 0) {
        const int c = std::countr_zero(pending);
        pending &= pending - 1;
        const uint64_t around = g.neighbours[c] & core;
        if ((around & (around - 1)) != 0 || !((core >> c) & 1)) continue;  // two or more
        core &= ~(uint64_t{1} << c);
        pending |= around;
    }
    return core;
}

// Marks the atoms that lie on a cycle of the undirected graph: the ends of every edge that is
// not a bridge. Repeated slots do not make cycles.
void findCycleAtoms(RingGraph& g) {
    std::fill(std::begin(g.onCycle), std::end(g.onCycle), false);
    const uint64_t core = twoCore(g);
    if (core == 0) return;
    uint8_t order[kNodes] = {0}, low[kNodes] = {0}, parent[kNodes] = {0};
    uint64_t left[kNodes];  // neighbours in the core not yet walked to
    for (uint64_t m = core; m; m &= m - 1) {
        const int c = std::countr_zero(m);
        left[c] = g.neighbours[c] & core;
    }
    uint8_t stack[kNodes];
    int counter = 0;
    for (uint64_t roots = core; roots; roots &= roots - 1) {
        const int root = std::countr_zero(roots);
        if (order[root] != 0) continue;
        int top = 0;
        stack[top++] = static_cast<uint8_t>(root);
        order[root] = low[root] = static_cast<uint8_t>(++counter);
        while (top > 0) {
            const int v = stack[top - 1];
            if (left[v] != 0) {
                const int w = std::countr_zero(left[v]);
                left[v] &= left[v] - 1;
                if (w == parent[v]) continue;
                if (order[w] == 0) {
                    parent[w] = static_cast<uint8_t>(v);
                    order[w] = low[w] = static_cast<uint8_t>(++counter);
                    stack[top++] = static_cast<uint8_t>(w);
                } else {
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            --top;
            const int p = parent[v];
            if (p == 0) continue;
            low[p] = std::min(low[p], low[v]);
            if (low[v] <= order[p]) g.onCycle[v] = g.onCycle[p] = true;  // edge p-v not a bridge
        }
    }
}

// Ring atoms found here are all below 64, so a ring is a bit mask.
bool maskInList(uint64_t ring, const uint64_t* masks, int count) {
    for (int i = 1; i <= count; ++i)
        if ((ring & ~masks[i]) == 0) return true;
    return false;
}

class ShortestRingSearch {
  public:
    ShortestRingSearch(const RingGraph& g, int start, RingListType& out)
        : g_(g),
          s_(start),
          out_(out),
          deg_(g.symmetric ? g.cycDeg : g.deg),
          adj_(g.symmetric ? g.cycAdj : g.adj) {}

    int Run() {
        out_.NRings = 0;
        best_ = MaxRingSize;
        if (g_.symmetric) {
            if (!g_.onCycle[s_]) return 0;
            best_ = distancesAndShortestCycle();
            if (best_ > MaxRingSize) return 0;
        } else {
            distancesAlongSlots();
        }
        std::memset(flag_, 0, sizeof flag_);
        len_ = 0;
        pathMask_ = 0;
        visit(s_, 0);
        return out_.NRings;
    }

    uint64_t Mask(int ring) const { return masks_[ring]; }
    // Whether shortest rings were left out because the list was full.
    bool Cut() const { return cut_; }

  private:
    // Breadth-first distances from the start, and the atoms of the shortest simple cycle through
    // it (above 64 if none): an edge joining two branches of the search tree closes one. Atoms
    // on no cycle cannot lie on a ring through the start; they stay unreachable.
    int distancesAndShortestCycle() {
        std::memset(dist_, kFar, sizeof dist_);
        uint8_t branch[kNodes] = {0};
        uint8_t queue[kNodes];
        int head = 0, tail = 0;
        dist_[s_] = 0;
        for (int k = 0; k < deg_[s_]; ++k) {
            const int x = adj_[s_][k];
            if (dist_[x] != kFar) continue;  // a repeated slot
            dist_[x] = 1;
            branch[x] = static_cast<uint8_t>(x);
            queue[tail++] = static_cast<uint8_t>(x);
        }
        int best = MaxRingSize + 1;
        while (head < tail) {
            const int v = queue[head++];
            // Cycles closed from here on have at least 2 * dist + 1 atoms, and the search never
            // goes deeper than half the best length, so farther atoms may stay unlabelled.
            if (2 * dist_[v] >= best) break;
            for (int k = 0; k < deg_[v]; ++k) {
                const int w = adj_[v][k];
                if (w == s_) continue;
                if (dist_[w] == kFar) {
                    dist_[w] = static_cast<uint8_t>(dist_[v] + 1);
                    branch[w] = branch[v];
                    queue[tail++] = static_cast<uint8_t>(w);
                } else if (branch[w] != branch[v]) {
                    best = std::min(best, dist_[v] + dist_[w] + 1);
                }
            }
        }
        return best;
    }

    // One-sided lists: distances from every atom to the start along the slots.
    void distancesAlongSlots() {
        uint8_t revDeg[kNodes] = {0};
        uint8_t rev[kNodes][MaxConn];
        for (int c = 1; c <= g_.maxNode; ++c)
            for (int k = 0; k < g_.deg[c]; ++k) {
                const int b = g_.adj[c][k];
                if (revDeg[b] < MaxConn) rev[b][revDeg[b]++] = static_cast<uint8_t>(c);
            }
        std::memset(dist_, kFar, sizeof dist_);
        uint8_t queue[kNodes];
        int head = 0, tail = 0;
        dist_[s_] = 0;
        queue[tail++] = static_cast<uint8_t>(s_);
        while (head < tail) {
            const int v = queue[head++];
            for (int k = 0; k < revDeg[v]; ++k) {
                const int w = rev[v][k];
                if (dist_[w] != kFar) continue;
                dist_[w] = static_cast<uint8_t>(dist_[v] + 1);
                queue[tail++] = static_cast<uint8_t>(w);
            }
        }
    }

    void visit(int c, int p) {
        path_[len_++] = static_cast<uint8_t>(c);
        const uint64_t maskBefore = pathMask_;
        pathMask_ |= uint64_t{1} << c;
        bool closed = false;
        for (int k = 0; k < deg_[c]; ++k) {
            const int b = adj_[c][k];
            // The path never exceeds the best length (at most 64), so it fits its array.
            if (b != p && flag_[b] == 0 && len_ + dist_[b] <= best_) {
                flag_[c] = 1;
                visit(b, c);
                // With the best length known from the start, a later branch of the start atom
                // can only find the rings of this branch again, backwards, or longer ones.
                if (c == s_ && g_.symmetric) flag_[b] = 1;
            }
            if (b == s_ && b != p) {
                closed = true;
                break;
            }
        }
        if (closed) record();
        --len_;
        pathMask_ = maskBefore;
        flag_[c] = 0;
        if (c == s_)
            for (int k = 0; k < deg_[c]; ++k) flag_[adj_[c][k]] = 0;
    }

    void record() {
        if (len_ > best_) return;
        const uint64_t mask = pathMask_;
        if (len_ < best_) {
            best_ = len_;
            out_.NRings = 0;
            cut_ = false;
        } else if (maskInList(mask, masks_, out_.NRings)) {
            return;
        } else if (out_.NRings >= MaxRings) {
            cut_ = true;
            return;
        }
        RingType& ring = out_.Rings[++out_.NRings];
        ring.NAtoms = static_cast<uint8_t>(len_);
        ring.Atoms.Fill(0);
        for (int i = 0; i < len_; ++i) ring.Atoms[i + 1] = path_[i];
        masks_[out_.NRings] = mask;
    }

    const RingGraph& g_;
    const int s_;
    RingListType& out_;
    // The slots walked: on symmetric tables only those to atoms on a cycle.
    const uint8_t* deg_;
    const uint8_t (*adj_)[MaxConn];
    int best_ = MaxRingSize;
    int len_ = 0;
    uint64_t pathMask_ = 0;  // the atoms of path_
    bool cut_ = false;
    uint8_t flag_[kNodes];
    uint8_t dist_[kNodes];
    uint8_t path_[256];
    uint64_t masks_[MaxRings + 1];
};

// The cycle atoms all of whose cycles pass start: those that fall away when start is taken out
// of the graph of cycle atoms and atoms with fewer than two neighbours left are taken away in turn
// (every cycle that avoids start keeps two neighbours for each of its atoms).
uint64_t cycledOnlyThrough(const RingGraph& g, int start) {
    const uint64_t startBit = uint64_t{1} << start;
    uint64_t left = g.cycleAtoms & ~startBit;
    uint64_t pending = g.neighbours[start] & left;
    while (pending != 0) {
        const int c = std::countr_zero(pending);
        pending &= pending - 1;
        const uint64_t around = g.neighbours[c] & left;
        if ((around & (around - 1)) != 0 || !((left >> c) & 1)) continue;  // two or more
        left &= ~(uint64_t{1} << c);
        pending |= around;
    }
    return g.cycleAtoms & ~left & ~startBit;
}

// Marks the atoms whose shortest rings the search from start has all found: start itself and the
// atoms of the rings found whose every cycle passes start, so that none of their cycles is
// shorter than the rings found, and those of the same length are rings through start. These are
// the atoms of two ring bonds in a row from start on (further bonds lead to atoms on no cycle, a
// substituent) and any other atom that the search from start cuts off from all cycles. An atom
// merely lying on a ring found from elsewhere may have further shortest rings (the third bridge
// of a cage), so it is not marked. When the search left rings out (a full list), only atoms of
// two bonds at all along the rings are marked.
void finishAtoms(const RingGraph& g, int start, const RingListType& found, uint64_t foundAtoms,
                 bool cut, bool* finished) {
    finished[start] = true;
    if (!g.symmetric) return;
    for (int r = 1; r <= found.NRings; ++r) {
        const RingType& ring = found.Rings[r];
        for (const int first : {ring.Atoms[2], ring.Atoms[ring.NAtoms]}) {
            int prev = start, at = first;
            while (g.cycDeg[at] == 2 && (!cut || g.deg[at] == 2) && !finished[at]) {
                finished[at] = true;
                const uint8_t* two = g.cycAdj[at];
                const int next = two[0] == prev ? two[1] : two[0];
                prev = at;
                at = next;
            }
        }
    }
    if (cut || found.NRings == 0) return;
    for (uint64_t m = foundAtoms & cycledOnlyThrough(g, start); m; m &= m - 1)
        finished[std::countr_zero(m)] = true;
}

}  // namespace

bool RingInRingList(const RingType& ring, const RingListType& list) {
    return setInList(ringAtoms(ring), list);
}

int TCTab::FindShortestRings(uint16_t startAtom, RingListType& rings) {
    rings.NRings = 0;
    if (startAtom == 0 || startAtom > FNAtoms) return 0;
    for (int i = 1; i <= FNAtoms; ++i) FAtoms[i].AtFlag = 0;
    RingGraph g;
    buildGraph(FAtoms, FNAtoms, g);
    return ShortestRingSearch(g, startAtom, rings).Run();
}

int TCTab::FindSSSR(RingListType& rings) {
    bool cut = false;
    return FindSSSR(rings, cut);
}

int TCTab::FindSSSR(RingListType& rings, bool& cut) {
    for (int i = 1; i <= FNAtoms; ++i) FAtoms[i].AtFlag = 0;
    return RingSet(rings, cut);
}

int TCTab::RingSet(RingListType& rings, bool& cut) const {
    rings.NRings = 0;
    cut = false;
    if (FNAtoms == 0) return 0;
    RingGraph g;
    buildGraph(FAtoms, FNAtoms, g);
    bool finished[kNodes] = {false};
    uint64_t masks[MaxRings + 1];
    RingListType work;
    for (int a = 1; a <= FNAtoms; ++a) {
        // An atom on no cycle has no ring and finishes nothing else.
        if (finished[a] || (g.symmetric && !g.onCycle[a])) continue;
        ShortestRingSearch search(g, a, work);
        search.Run();
        cut = cut || search.Cut();
        for (int r = 1; r <= work.NRings; ++r) {
            if (maskInList(search.Mask(r), masks, rings.NRings)) continue;
            if (rings.NRings == MaxRings) {
                cut = true;
                break;
            }
            const RingType& ring = work.Rings[r];
            rings.Rings[++rings.NRings] = ring;
            masks[rings.NRings] = search.Mask(r);
        }
        uint64_t foundAtoms = 0;
        for (int r = 1; r <= work.NRings; ++r) foundAtoms |= search.Mask(r);
        finishAtoms(g, a, work, foundAtoms, search.Cut(), finished);
    }
    return rings.NRings;
}

int TCTab::BondCount() const {
    int ends = 0;
    for (int i = 1; i <= FNAtoms; ++i) ends += entries::UsedSlots(FAtoms[i]);
    return ends / 2;  // every bond is listed at both of its atoms
}

int TCTab::RingsInMolecule() const { return BondCount() - FNAtoms + 1; }

int TCTab::CalcAttributes() {
    for (CTElem& e : FAtoms) e.Attrib = 0;
    RingListType rings;
    const int count = FindSSSR(rings);
    uint8_t value = 0;
    for (int r = 1; r <= count; ++r) {
        const RingType& ring = rings.Rings[r];
        if (ring.NAtoms >= 2) {
            value = ring.NAtoms == 5   ? (atRing | atRing5)
                    : ring.NAtoms == 6 ? (atRing | atRing6)
                                       : (atRing | atRingOther);
        }
        for (int i = 1; i <= ring.NAtoms; ++i) {
            CTElem& e = FAtoms[ring.Atoms[i]];
            const bool seen = (e.Attrib & (atRingOther | atRing5 | atRing6 | atRing)) != 0;
            e.Attrib |= seen ? (value | atMultiRing) : value;
        }
    }
    for (int i = 1; i <= FNAtoms; ++i) {
        CTElem& e = FAtoms[i];
        const int nb = entries::UsedSlots(e);
        if (e.Attrib == 0) e.Attrib = nb == 1 ? (atChain | atChainEnd) : atChain;
        if (nb > 2) e.Attrib |= atBranch;
    }
    return count;
}

void TCTab::ClearAttributes() {
    for (int i = 1; i <= FNAtoms; ++i) FAtoms[i].Attrib = 0;
}

}  // namespace qel::Cstruct
