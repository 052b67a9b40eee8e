// Substructure search and comparison of connection tables.
//
// The search pairs query atoms with host atoms along a depth-first walk of the query, trying the
// host neighbours of each paired atom as ordered selections. It backtracks over every choice, so
// a query is found whenever an embedding exists; all of its state lives in fixed arrays.

#include <bit>
#include <cstring>
#include <memory>

#include "chem/cstruct.h"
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

// Backtracking over the plan's positions. A walk child takes one of the host neighbours of its
// parent's host atom (that atom's list without the parent's own parent), and the children of one
// parent run through the ordered selections of those neighbours in lexicographic order, except
// that the first selection, (1, 2, ..., k), is tried last.
class Matcher {
  public:
    Matcher(const MolGraph& host, const MolGraph& query, const QueryPlan& plan, bool bondTypes)
        : h_(host), q_(query), p_(plan), bondTypes_(bondTypes) {}

    bool Run() {
        if (p_.m == 0) return false;
        int i = 0;
        enter(0);
        for (;;) {
            if (advance(i)) {
                if (i + 1 == p_.m) return true;
                enter(++i);
            } else {
                if (i == 0) return false;
                --i;
            }
        }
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

    bool fits(int i, int host, uint8_t hostParentBond) const {
        const int a = p_.atom[i];
        if ((used_ & atomBit(host)) || h_.atNum[host] != q_.atNum[a]) return false;
        if ((q_.attrib[a] & ~h_.attrib[host]) != 0 || q_.deg[a] > h_.deg[host]) return false;
        if (bondTypes_ && p_.parent[i] >= 0 && p_.parentBond[i] != hostParentBond) return false;
        for (int k = 0; k < p_.nBack[i]; ++k) {
            const int other = img_[p_.backPos[i][k]];
            if (!(h_.adj[host] & atomBit(other))) return false;
            if (bondTypes_ && bondType(h_, host, other) != p_.backBond[i][k]) return false;
        }
        return true;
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
    uint64_t used_ = 0;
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
};

namespace {

void prepare(const TCTab& query, PreparedQuery& p) {
    loadGraph(query, p.graph);
    p.rings = independentRings(p.graph);
    PlanBuilder(p.graph, p.plan).Build();
    for (int a = 1; a <= p.graph.n; ++a) ++p.elementCounts[p.graph.atNum[a]];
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

bool searchPrepared(const TCTab& host, const PreparedQuery& q, uint8_t* map,
                    bool compareBondTypes) {
    if (map != nullptr) std::memset(map, 0, MaxAtoms);
    if (q.graph.n == 0 || !hostHasElements(host, q)) return false;
    MolGraph h;
    loadGraph(host, h);
    if (independentRings(h) < q.rings) return false;
    Matcher matcher(h, q.graph, q.plan, compareBondTypes);
    if (!matcher.Run()) return false;
    if (map != nullptr) matcher.FillMap(map);
    return true;
}

}  // namespace

TSubStrucQuery::TSubStrucQuery(const TCTab& query) : p_(std::make_unique<PreparedQuery>()) {
    prepare(query, *p_);
}

TSubStrucQuery::~TSubStrucQuery() = default;

bool TCTab::SearchSubStruc(const TCTab& query, uint8_t* map, bool compareBondTypes) const {
    PreparedQuery q;
    prepare(query, q);
    return searchPrepared(*this, q, map, compareBondTypes);
}

bool TCTab::SearchSubStruc(const TSubStrucQuery& query, uint8_t* map, bool compareBondTypes) const {
    return searchPrepared(*this, *query.p_, map, compareBondTypes);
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
