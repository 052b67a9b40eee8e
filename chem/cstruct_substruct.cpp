// Substructure search and comparison of connection tables.
//
// The search pairs query atoms with host atoms along a depth-first walk of the query, trying the
// host neighbours of each paired atom as ordered selections. It backtracks over every choice, so
// a query is found whenever an embedding exists; all of its state lives in fixed arrays.

#include <bit>
#include <cstring>
#include <memory>
#include <optional>

#include "chem/aromaticity.h"
#include "chem/cstruct.h"
#include "chem/cstruct_substruct_internal.h"
#include "platform/core/rtl.h"

namespace qel::Cstruct {
namespace {

constexpr uint8_t kCarbon = 6;

uint64_t atomBit(int atom) { return uint64_t{1} << atom; }

// The atoms and bonds a search reads, taken once from a table. Lists keep slot order but drop
// empty slots, numbers outside the table, the atom itself and repeats, so no step of the search
// can index outside the 63 entries.
struct MolGraph {
    int n = 0;
    uint8_t atNum[MaxAtoms + 1];
    uint8_t attrib[MaxAtoms + 1];
    uint8_t deg[MaxAtoms + 1];
    uint8_t nbr[MaxAtoms + 1][MaxConn];
    uint8_t typ[MaxAtoms + 1][MaxConn];
    uint64_t adj[MaxAtoms + 1];  // bit b: b is in the atom's list
    uint64_t in[MaxAtoms + 1];   // bit b: the atom is in b's list
};

uint8_t bondType(const MolGraph& g, int a, int b) {
    for (int k = 0; k < g.deg[a]; ++k)
        if (g.nbr[a][k] == b) return g.typ[a][k];
    return 0;
}

// Independent rings, counted per connected part (bonds - atoms + parts), so that a host made of
// several parts (a salt, a mixture) is not taken for one with fewer rings than it has.
int independentRings(const MolGraph& g) {
    uint64_t sym[MaxAtoms + 1];
    for (int a = 1; a <= g.n; ++a) sym[a] = g.adj[a];
    for (int a = 1; a <= g.n; ++a)
        for (int k = 0; k < g.deg[a]; ++k) sym[g.nbr[a][k]] |= atomBit(a);
    int ends = 0;
    for (int a = 1; a <= g.n; ++a) ends += std::popcount(sym[a]);
    int parts = 0;
    uint64_t seen = 0;
    for (int a = 1; a <= g.n; ++a) {
        if (seen & atomBit(a)) continue;
        ++parts;
        uint64_t front = atomBit(a);
        while (front) {
            seen |= front;
            uint64_t next = 0;
            for (uint64_t f = front; f; f &= f - 1) next |= sym[std::countr_zero(f)];
            front = next & ~seen;
        }
    }
    return ends / 2 - g.n + parts;
}

// Some ring of odd size exists among atoms 1..n with the neighbour sets nbrs: a two-colouring
// fails. An embedding maps each ring of the query onto a ring of the host of the same size, so a
// query with an odd ring never fits a host without one.
bool hasOddRing(const uint64_t* nbrs, int n) {
    uint64_t seen = 0, black = 0;
    for (int a = 1; a <= n; ++a) {
        if (seen & atomBit(a)) continue;
        seen |= atomBit(a);
        int queue[MaxAtoms];
        int head = 0, tail = 0;
        queue[tail++] = a;
        while (head < tail) {
            const int x = queue[head++];
            const bool xBlack = (black & atomBit(x)) != 0;
            for (uint64_t nb = nbrs[x]; nb; nb &= nb - 1) {
                const int y = std::countr_zero(nb);
                if (!(seen & atomBit(y))) {
                    seen |= atomBit(y);
                    if (!xBlack) black |= atomBit(y);
                    queue[tail++] = y;
                } else if (((black & atomBit(y)) != 0) == xBlack) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool hostHasOddRing(const MolGraph& g) {
    uint64_t nbrs[MaxAtoms + 1];
    for (int a = 1; a <= g.n; ++a) nbrs[a] = g.adj[a] | g.in[a];
    return hasOddRing(nbrs, g.n);
}

// The order in which query atoms are paired: a depth-first walk from the anchor that takes the
// neighbours in slot order. Every query bond is either a walk bond (atom to its walk parent) or
// is checked once, at the later of its two atoms ("back" bonds, which close rings).
struct QueryPlan {
    int m = 0;
    uint8_t atom[MaxAtoms];            // query atom at each position
    int8_t parent[MaxAtoms];           // position of the walk parent; -1 starts a connected part
    uint8_t parentBond[MaxAtoms];      // bond type parent-atom, from the parent's list
    uint8_t rank[MaxAtoms];            // 1-based place among the parent's walk children
    uint8_t nChild[MaxAtoms];          // walk children of the atom
    uint8_t child[MaxAtoms][MaxConn];  // their positions, in rank order
    uint8_t nBack[MaxAtoms];
    uint8_t backPos[MaxAtoms][MaxConn];
    uint8_t backBond[MaxAtoms][MaxConn];
};

class PlanBuilder {
  public:
    PlanBuilder(const MolGraph& q, QueryPlan& plan) : q_(q), p_(plan) {
        for (int a = 0; a <= MaxAtoms; ++a) pos_[a] = -1;
    }

    void Build() {
        p_.m = 0;
        while (p_.m < q_.n) walk(startAtom());
        for (int i = 0; i < p_.m; ++i) collectBackBonds(i);
    }

  private:
    // The first hetero atom not yet placed, else the first atom not yet placed; for the whole
    // query this is the anchor.
    int startAtom() const {
        int firstFree = 0;
        for (int a = 1; a <= q_.n; ++a) {
            if (pos_[a] >= 0) continue;
            if (q_.atNum[a] != kCarbon) return a;
            if (firstFree == 0) firstFree = a;
        }
        return firstFree;
    }

    void place(int a, int parentPos, uint8_t bond) {
        const int i = p_.m++;
        pos_[a] = i;
        p_.atom[i] = static_cast<uint8_t>(a);
        p_.parent[i] = static_cast<int8_t>(parentPos);
        p_.parentBond[i] = bond;
        p_.nChild[i] = 0;
        p_.rank[i] = 0;
        if (parentPos >= 0) {
            p_.rank[i] = ++p_.nChild[parentPos];
            p_.child[parentPos][p_.rank[i] - 1] = static_cast<uint8_t>(i);
        }
    }

    void walk(int start) {
        struct Frame {
            uint8_t atom, slot;
        };
        Frame stack[MaxAtoms];
        int top = 0;
        place(start, -1, 0);
        stack[top++] = {static_cast<uint8_t>(start), 0};
        while (top > 0) {
            Frame& f = stack[top - 1];
            int next = 0;
            while (f.slot < q_.deg[f.atom] && next == 0) {
                const int c = q_.nbr[f.atom][f.slot++];
                if (pos_[c] < 0) next = c;
            }
            if (next == 0) {
                --top;
                continue;
            }
            place(next, pos_[f.atom], q_.typ[f.atom][f.slot - 1]);
            stack[top++] = {static_cast<uint8_t>(next), 0};
        }
    }

    void collectBackBonds(int i) {
        const int a = p_.atom[i];
        const int parentAtom = p_.parent[i] >= 0 ? p_.atom[p_.parent[i]] : 0;
        p_.nBack[i] = 0;
        for (int k = 0; k < q_.deg[a]; ++k) {
            const int b = q_.nbr[a][k];
            if (b == parentAtom || pos_[b] >= i) continue;
            p_.backPos[i][p_.nBack[i]] = static_cast<uint8_t>(pos_[b]);
            p_.backBond[i][p_.nBack[i]++] = q_.typ[a][k];
        }
    }

    const MolGraph& q_;
    QueryPlan& p_;
    int pos_[MaxAtoms + 1];
};

// Host atoms that each plan position may take, narrowed before the walk by rules that every
// embedding obeys: same element, the query atom's attributes, as many connections, a fitting
// host bond for each query bond towards the candidates of the atom at its other end, and room
// for all positions on distinct atoms; before them, enough host bonds of each type and an odd
// ring in the host when the query has one. Nothing outside them can be part of a match, so skipping
// them changes neither the result nor the embedding found first.
class Candidates {
  public:
    Candidates(const MolGraph& host, const MolGraph& query, const QueryPlan& plan, bool bondTypes)
        : h_(host), q_(query), p_(plan), bondTypes_(bondTypes) {}

    // False when no embedding can exist.
    bool Narrow() {
        collectEdges();
        if (bondTypes_ && !enoughBondsOfEachType()) return false;
        if (walkHasOddRing() && !hostHasOddRing(h_)) return false;
        for (int i = 0; i < p_.m; ++i) {
            dom_[i] = 0;
            const int a = p_.atom[i];
            for (int h = 1; h <= h_.n; ++h)
                if (h_.atNum[h] == q_.atNum[a] && (q_.attrib[a] & ~h_.attrib[h]) == 0 &&
                    q_.deg[a] <= h_.deg[h])
                    dom_[i] |= atomBit(h);
            if (dom_[i] == 0) return false;
        }
        return followBonds() && distinctAtomsSuffice();
    }

    bool Allows(int i, int host) const { return (dom_[i] & atomBit(host)) != 0; }

    // Placing position i on host leaves every later position bonded to a placed one a free
    // candidate next to it; img holds the host atoms of the positions before i.
    bool LeavesRoom(int i, int host, uint64_t used, const uint8_t* img) const {
        const uint64_t free = ~(used | atomBit(host));
        for (int k = 0; k < firstAhead_[i + 1]; ++k) {
            const Edge& e = ahead_[k];
            const int placed = earlier(e), pending = e.from == placed ? e.to : e.from;
            if (pending <= i) continue;
            const int h = placed == i ? host : img[placed];
            const uint64_t reach =
                e.from == placed ? typedOut(h, e.type) & dom_[e.to] : h_.in[h] & dom_[e.from];
            if ((reach & free) == 0) return false;
        }
        return true;
    }

  private:
    // A query bond as the walk checks it: the host atom at `from` lists the one at `to`, with
    // the same type when types are compared.
    struct Edge {
        uint8_t from, to, type;
    };
    // A walk bond per position and at most one ring-closing bond per slot.
    static constexpr int kMaxEdges = MaxAtoms * (MaxConn + 1);

    uint64_t typedOut(int h, uint8_t type) const {
        if (!bondTypes_) return h_.adj[h];
        uint64_t out = 0;
        for (int k = 0; k < h_.deg[h]; ++k)
            if (h_.typ[h][k] == type) out |= atomBit(h_.nbr[h][k]);
        return out;
    }

    // Every walk bond and ring-closing bond, grouped by the earlier of its two positions.
    void collectEdges() {
        Edge all[kMaxEdges];
        int count[MaxAtoms + 1] = {};
        nEdges_ = 0;
        for (int i = 0; i < p_.m; ++i) {
            if (p_.parent[i] >= 0)
                all[nEdges_++] = {uint8_t(p_.parent[i]), uint8_t(i), p_.parentBond[i]};
            for (int k = 0; k < p_.nBack[i]; ++k)
                all[nEdges_++] = {uint8_t(i), p_.backPos[i][k], p_.backBond[i][k]};
        }
        for (int k = 0; k < nEdges_; ++k) ++count[earlier(all[k])];
        firstAhead_[0] = 0;
        for (int i = 0; i < p_.m; ++i) firstAhead_[i + 1] = firstAhead_[i] + count[i];
        int next[MaxAtoms];
        for (int i = 0; i < p_.m; ++i) next[i] = firstAhead_[i];
        for (int k = 0; k < nEdges_; ++k) ahead_[next[earlier(all[k])]++] = all[k];
    }

    static int earlier(const Edge& e) { return e.from < e.to ? e.from : e.to; }

    // Over the bonds the walk checks, positions numbered from 1.
    bool walkHasOddRing() const {
        uint64_t nbrs[MaxAtoms + 1] = {};
        for (int k = 0; k < nEdges_; ++k) {
            const Edge& e = ahead_[k];
            nbrs[e.from + 1] |= atomBit(e.to + 1);
            nbrs[e.to + 1] |= atomBit(e.from + 1);
        }
        return hasOddRing(nbrs, p_.m);
    }

    // Distinct query bonds fall on distinct host atom pairs of their type.
    bool enoughBondsOfEachType() const {
        int count[256] = {};
        for (int a = 1; a <= h_.n; ++a)
            for (int k = 0; k < h_.deg[a]; ++k) {
                const int b = h_.nbr[a][k];
                const uint8_t t = h_.typ[a][k];
                // A pair listed on both sides with one type counts once.
                if (a > b && (h_.adj[b] & atomBit(a)) && bondType(h_, b, a) == t) continue;
                ++count[t];
            }
        for (int k = 0; k < nEdges_; ++k)
            if (--count[ahead_[k].type] < 0) return false;
        return true;
    }

    // Drops candidates without a fitting bond towards the other end's candidates, until no
    // more drop out.
    bool followBonds() {
        for (bool changed = true; changed;) {
            changed = false;
            for (int k = 0; k < nEdges_; ++k) {
                const Edge& e = ahead_[k];
                uint64_t keep = 0, reached = 0;
                for (uint64_t d = dom_[e.from]; d; d &= d - 1) {
                    const int h = std::countr_zero(d);
                    const uint64_t out = typedOut(h, e.type) & dom_[e.to];
                    if (out) {
                        keep |= atomBit(h);
                        reached |= out;
                    }
                }
                reached &= dom_[e.to];
                if (keep == 0 || reached == 0) return false;
                changed = changed || keep != dom_[e.from] || reached != dom_[e.to];
                dom_[e.from] = keep;
                dom_[e.to] = reached;
            }
        }
        return true;
    }

    // Every position on its own host atom at once: a bipartite matching of positions to
    // candidates (augmenting paths).
    bool distinctAtomsSuffice() const {
        int owner[MaxAtoms + 1];
        for (int h = 0; h <= MaxAtoms; ++h) owner[h] = -1;
        for (int i = 0; i < p_.m; ++i) {
            uint64_t seen = 0;
            if (!augment(i, owner, seen)) return false;
        }
        return true;
    }

    bool augment(int i, int* owner, uint64_t& seen) const {
        for (uint64_t d = dom_[i] & ~seen; d; d &= d - 1) {
            const int h = std::countr_zero(d);
            if (seen & atomBit(h)) continue;
            seen |= atomBit(h);
            if (owner[h] < 0 || augment(owner[h], owner, seen)) {
                owner[h] = i;
                return true;
            }
        }
        return false;
    }

    const MolGraph& h_;
    const MolGraph& q_;
    const QueryPlan& p_;
    const bool bondTypes_;
    uint64_t dom_[MaxAtoms];
    int nEdges_ = 0;
    Edge ahead_[kMaxEdges];  // grouped by the earlier position
    int firstAhead_[MaxAtoms + 1];
};

// Backtracking over the plan's positions. A walk child takes one of the host neighbours of its
// parent's host atom (that atom's list without the parent's own parent), and the children of one
// parent run through the ordered selections of those neighbours in lexicographic order, except
// that the first selection, (1, 2, ..., k), is tried last.
class Matcher {
  public:
    // Without candidates every host atom is tried at every position.
    Matcher(const MolGraph& host, const MolGraph& query, const QueryPlan& plan, bool bondTypes,
            const Candidates* candidates)
        : h_(host), q_(query), p_(plan), bondTypes_(bondTypes), cand_(candidates) {}

    enum class Outcome { found, absent, undecided };

    // Undecided once `steps` pairings have been tried (a negative budget never runs out). A
    // pairing is one host atom weighed for one query atom, so a step costs about the same on
    // any pair of tables.
    Outcome Run(int64_t steps) {
        if (p_.m == 0) return Outcome::absent;
        stepsLeft_ = steps;
        int i = 0;
        enter(0);
        while (stepsLeft_ != 0) {
            if (advance(i)) {
                if (i + 1 == p_.m) return Outcome::found;
                enter(++i);
            } else {
                if (i == 0) return Outcome::absent;
                --i;
            }
        }
        return Outcome::undecided;
    }

    void FillMap(uint8_t* map) const {
        for (int i = 0; i < p_.m; ++i) map[img_[i] - 1] = 1;
    }

  private:
    void enter(int i) {
        cur_[i] = 0;
        img_[i] = 0;
    }

    bool advance(int i) {
        if (img_[i] != 0) used_ &= ~atomBit(img_[i]);
        img_[i] = 0;
        return p_.parent[i] < 0 ? advanceStart(i) : advanceChild(i);
    }

    bool advanceStart(int i) {
        while (++cur_[i] <= h_.n)
            if (fits(i, cur_[i], 0)) return take(i, cur_[i]);
        return false;
    }

    bool advanceChild(int i) {
        const int par = p_.parent[i];
        const int j = p_.rank[i];
        const int t = p_.nChild[par];
        const int n = nHn_[par];
        for (;;) {
            const int s = lastPass_[par] ? (cur_[i] < j ? j : n + 1) : cur_[i] + 1;
            if (s > n) {
                if (!lastPass_[par] && j == 1 && t <= n) {
                    lastPass_[par] = true;
                    cur_[i] = 0;
                    continue;
                }
                return false;
            }
            cur_[i] = s;
            if (!lastPass_[par] && j == t && s == t && firstSelectionSoFar(par, t)) continue;
            const int host = hn_[par][s - 1];
            if (fits(i, host, hnType_[par][s - 1])) return take(i, host);
        }
    }

    bool firstSelectionSoFar(int par, int t) const {
        for (int k = 1; k < t; ++k)
            if (cur_[p_.child[par][k - 1]] != k) return false;
        return true;
    }

    bool fits(int i, int host, uint8_t hostParentBond) {
        if (stepsLeft_ > 0) --stepsLeft_;
        const int a = p_.atom[i];
        if (cand_ && !cand_->Allows(i, host)) return false;
        if ((used_ & atomBit(host)) || h_.atNum[host] != q_.atNum[a]) return false;
        if ((q_.attrib[a] & ~h_.attrib[host]) != 0 || q_.deg[a] > h_.deg[host]) return false;
        if (bondTypes_ && p_.parent[i] >= 0 && p_.parentBond[i] != hostParentBond) return false;
        for (int k = 0; k < p_.nBack[i]; ++k) {
            const int other = img_[p_.backPos[i][k]];
            if (!(h_.adj[host] & atomBit(other))) return false;
            if (bondTypes_ && bondType(h_, host, other) != p_.backBond[i][k]) return false;
        }
        return !cand_ || cand_->LeavesRoom(i, host, used_, img_);
    }

    bool take(int i, int host) {
        img_[i] = static_cast<uint8_t>(host);
        used_ |= atomBit(host);
        lastPass_[i] = false;
        nHn_[i] = 0;
        if (p_.nChild[i] == 0) return true;
        const int from = p_.parent[i] >= 0 ? img_[p_.parent[i]] : 0;
        for (int k = 0; k < h_.deg[host]; ++k) {
            if (h_.nbr[host][k] == from) continue;
            hn_[i][nHn_[i]] = h_.nbr[host][k];
            hnType_[i][nHn_[i]++] = h_.typ[host][k];
        }
        return true;
    }

    const MolGraph& h_;
    const MolGraph& q_;
    const QueryPlan& p_;
    const bool bondTypes_;
    const Candidates* cand_;
    uint64_t used_ = 0;
    int64_t stepsLeft_ = 0;
    uint8_t img_[MaxAtoms];  // host atom paired at each position, 0 while none
    int cur_[MaxAtoms];      // current try: selection index (children) or host atom (starts)
    bool lastPass_[MaxAtoms];
    uint8_t nHn_[MaxAtoms];
    uint8_t hn_[MaxAtoms][MaxConn];
    uint8_t hnType_[MaxAtoms][MaxConn];
};

}  // namespace

namespace {

void loadGraph(const TCTab& t, MolGraph& g) {
    g.n = t.GetNAtoms();
    for (int a = 1; a <= g.n; ++a) {
        const CTElem e = t.GetAtomEntries(a);
        g.atNum[a] = e.AtNum;
        g.attrib[a] = e.Attrib;
        g.deg[a] = 0;
        g.adj[a] = 0;
        for (int k = 1; k <= MaxConn; ++k) {
            const int b = e.ConnTo[k];
            if (b == 0 || b > g.n || b == a || (g.adj[a] & atomBit(b))) continue;
            g.adj[a] |= atomBit(b);
            g.nbr[a][g.deg[a]] = static_cast<uint8_t>(b);
            g.typ[a][g.deg[a]++] = e.TypConn[k];
        }
    }
    for (int a = 1; a <= g.n; ++a) g.in[a] = 0;
    for (int a = 1; a <= g.n; ++a)
        for (int k = 0; k < g.deg[a]; ++k) g.in[g.nbr[a][k]] |= atomBit(a);
}

}  // namespace

bool TCTab::SumForContained(const TCTab& query) const {
    if (query.GetNAtoms() > GetNAtoms()) return false;
    // One counter per possible atomic number, so any number of distinct elements is counted.
    int counts[256] = {};
    for (int a = 1; a <= GetNAtoms(); ++a) ++counts[GetAtNum(a)];
    for (int a = 1; a <= query.GetNAtoms(); ++a)
        if (--counts[query.GetAtNum(a)] < 0) return false;
    return true;
}

// What a search needs of the query, taken once: the query may then be searched in any number of
// hosts without preparing it again.
struct PreparedQuery {
    MolGraph graph;
    QueryPlan plan;
    int rings = 0;
    int elementCounts[256] = {};
    bool attributes = false;  // some atom has Attrib bits the host must have
};

namespace {

// Pairings tried before the search narrows its candidates and starts again.
constexpr int64_t kPlainSteps = 8000;

void prepare(const TCTab& query, PreparedQuery& p) {
    loadGraph(query, p.graph);
    p.rings = independentRings(p.graph);
    PlanBuilder(p.graph, p.plan).Build();
    for (int a = 1; a <= p.graph.n; ++a) {
        ++p.elementCounts[p.graph.atNum[a]];
        p.attributes = p.attributes || p.graph.attrib[a] != 0;
    }
}

// Every element of the query occurs at least as often in the host (SumForContained).
bool hostHasElements(const TCTab& host, const PreparedQuery& q) {
    if (q.graph.n > host.GetNAtoms()) return false;
    int counts[256] = {};
    for (int a = 1; a <= host.GetNAtoms(); ++a) ++counts[host.GetAtNum(a)];
    for (int z = 0; z < 256; ++z)
        if (counts[z] < q.elementCounts[z]) return false;
    return true;
}

// The plain walk first, for at most plainSteps pairings; when undecided, the narrowed walk
// with what is left of the budget. A negative count is no limit.
TSubStrucOutcome searchPrepared(const TCTab& hostTab, const PreparedQuery& q, uint8_t* map,
                                bool bondTypes, int64_t plainSteps, int64_t budget) {
    if (map != nullptr) std::memset(map, 0, MaxAtoms);
    if (q.graph.n == 0 || !hostHasElements(hostTab, q)) return soNotFound;
    MolGraph host;
    loadGraph(hostTab, host);
    if (independentRings(host) < q.rings) return soNotFound;
    const bool budgetFirst = budget >= 0 && (plainSteps < 0 || budget <= plainSteps);
    const int64_t plainLimit = budgetFirst ? budget : plainSteps;
    // Most searches end within a few pairings; narrowing the candidates pays only for the rest.
    using Outcome = Matcher::Outcome;
    Matcher plain(host, q.graph, q.plan, bondTypes, nullptr);
    Outcome outcome = plain.Run(plainLimit);
    const Matcher* matcher = &plain;
    Candidates candidates(host, q.graph, q.plan, bondTypes);
    std::optional<Matcher> narrowed;
    if (outcome == Outcome::undecided && !budgetFirst) {
        if (!candidates.Narrow()) return soNotFound;
        matcher = &narrowed.emplace(host, q.graph, q.plan, bondTypes, &candidates);
        outcome = narrowed->Run(budget < 0 ? -1 : budget - plainLimit);
    }
    if (outcome == Outcome::undecided) return soUndecided;
    if (outcome != Outcome::found) return soNotFound;
    if (map != nullptr) matcher->FillMap(map);
    return soFound;
}

}  // namespace

bool SearchSubStrucStaged(const TCTab& hostTab, const TCTab& query, uint8_t* map, bool bondTypes,
                          int64_t plainSteps) {
    PreparedQuery q;
    prepare(query, q);
    return searchPrepared(hostTab, q, map, bondTypes, plainSteps, -1) == soFound;
}

TSubStrucQuery::TSubStrucQuery(const TCTab& query) : p_(std::make_unique<PreparedQuery>()) {
    prepare(query, *p_);
}

TSubStrucQuery::~TSubStrucQuery() = default;

bool TCTab::SearchSubStruc(const TCTab& query, uint8_t* map, bool compareBondTypes) const {
    return SearchSubStrucStaged(*this, query, map, compareBondTypes, kPlainSteps);
}

bool TCTab::SearchSubStruc(const TSubStrucQuery& query, uint8_t* map, bool compareBondTypes) const {
    return searchPrepared(*this, *query.p_, map, compareBondTypes, kPlainSteps, -1) == soFound;
}

TSubStrucOutcome TCTab::SearchSubStrucBounded(const TSubStrucQuery& query, uint8_t* map,
                                              bool compareBondTypes, int64_t budget) const {
    return searchPrepared(*this, *query.p_, map, compareBondTypes, kPlainSteps, budget);
}

void PrepareForSearch(TCTab& tab, bool asQuery, bool aromatic) {
    if (aromatic) Aromaticity::MarkAromaticBonds(tab);
    tab.CalcAttributes();
    if (!asQuery) return;
    for (int a = 1; a <= tab.GetNAtoms(); ++a) tab.SetAttrib(a, tab.GetAttrib(a) & atRingBits);
}

TSubStrucOutcome ReadyAndSearch(TCTab& host, const TSubStrucQuery& query, uint8_t* map,
                                bool compareBondTypes, bool aromatic, int64_t budget) {
    const PreparedQuery& q = *query.p_;
    if (map != nullptr) std::memset(map, 0, MaxAtoms);
    // Most hosts lack some element of the query: they are refused before the ring searches.
    if (!hostHasElements(host, q)) return soNotFound;
    if (aromatic && compareBondTypes) Aromaticity::MarkAromaticBonds(host);
    if (q.attributes) host.CalcAttributes();
    return searchPrepared(host, q, map, compareBondTypes, kPlainSteps, budget);
}

namespace {

// A bond-type template holds each listed type as often as it is listed; an atom fits when it
// has at least that many bonds of each listed type (a multiset test, atom by atom).
bool carriesBondTypes(const CTElem& e, const PArray<uint8_t, 1, 10>& bondTypes) {
    int need[256] = {};
    bool any = false;
    for (uint8_t t : bondTypes)
        if (t != 0) {
            ++need[t];
            any = true;
        }
    if (!any) return true;
    for (int k = 1; k <= MaxConn; ++k)
        if (e.ConnTo[k] != 0) --need[e.TypConn[k]];
    for (uint8_t t : bondTypes)
        if (t != 0 && need[t] > 0) return false;
    return true;
}

bool numberFits(int value, int condition) {
    if (condition > 0) return value == condition;
    if (condition < 0) return value != -condition;
    return true;
}

}  // namespace

void TCTab::MatchAtomTemplate(int8_t atomicNumber, int8_t bondCount,
                              const PArray<uint8_t, 1, 10>& bondTypes, AtListType& list) const {
    list.Fill(0);
    for (int a = 1; a <= GetNAtoms(); ++a) {
        const CTElem e = GetAtomEntries(a);
        if (!numberFits(e.AtNum, atomicNumber) || !numberFits(GetNBonds(a), bondCount)) continue;
        if (!carriesBondTypes(e, bondTypes)) continue;
        list[++list[0]] = a;
    }
}

namespace {

uint16_t compareEntries(const CTElem& x, const CTElem& y) {
    uint16_t flags = 0;
    if (x.AtNum != y.AtNum) flags |= 0x0010;
    if (x.AtWeight != y.AtWeight) flags |= 0x0020;
    if (x.AtFlag != y.AtFlag) flags |= 0x0040;
    if (x.Attrib != y.Attrib) flags |= 0x0080;
    if (x.Charge != y.Charge) flags |= 0x0100;
    if (x.Coords[1] != y.Coords[1]) flags |= 0x0200;
    if (x.Coords[2] != y.Coords[2]) flags |= 0x0400;
    if (x.Coords[3] != y.Coords[3]) flags |= 0x0800;
    if (x.ConnTo != y.ConnTo) flags |= 0x1000;
    if (x.TypConn != y.TypConn) flags |= 0x2000;
    return flags;
}

}  // namespace

uint16_t TCTab::CompareWith(const TCTab& other) const {
    uint16_t flags = 0;
    if (GetNAtoms() != other.GetNAtoms()) flags |= 0x0001;
    if (!SameText(GetStrucName(), other.GetStrucName())) flags |= 0x0002;
    if (GetCoordUnit() != other.GetCoordUnit()) flags |= 0x0004;
    if (FCASNr != other.FCASNr) flags |= 0x0008;
    // Entries beyond the atom count are cleared, so every position can be compared.
    for (int a = 1; a <= MaxAtoms; ++a) flags |= compareEntries(FAtoms[a], other.FAtoms[a]);
    return flags;
}

bool TCTab::ContainsUnconnectedAtom() const {
    for (int a = 1; a <= GetNAtoms(); ++a)
        if (GetNBonds(a) == 0) return true;
    return false;
}

}  // namespace qel::Cstruct
