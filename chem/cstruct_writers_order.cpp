// The bond lines that read back to the table's own neighbour lists. The readers list an atom's
// bonds from its own bond lines first, in line order, then those of the lines that name it
// second, by ascending first atom. So each list has a turn from the first kind to the second,
// the part after it ascends, and a bond lies before the turn at exactly one of its atoms.
#include <algorithm>
#include <vector>

#include "chem/cstruct_writers_internal.h"

namespace qel::Cstruct::writers {

namespace {

using NeighbourLists = std::vector<std::vector<int>>;  // by atom, in slot order

struct Turns {
    std::vector<int> lo, hi;  // the turn of atom i's list lies in lo[i]..hi[i]
};

int position(const std::vector<int>& list, int atom) {
    return static_cast<int>(std::find(list.begin(), list.end(), atom) - list.begin());
}

// Narrows the turns bond by bond until nothing changes; false when some bounds cross.
bool narrow(const NeighbourLists& lists, Turns& t) {
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 1; i < lists.size(); ++i)
            for (const int j : lists[i]) {
                const int p = position(lists[i], j), q = position(lists[j], i);
                if (t.lo[i] > p && t.hi[j] > q) {  // before the turn at i, so after it at j
                    t.hi[j] = q;
                    changed = true;
                } else if (t.hi[i] <= p && t.lo[j] <= q) {  // and the other way round
                    t.lo[j] = q + 1;
                    changed = true;
                }
            }
        for (size_t i = 1; i < lists.size(); ++i)
            if (t.lo[i] > t.hi[i]) return false;
    }
    return true;
}

// The lists a reader makes of the lines.
NeighbourLists listsOf(const std::vector<BondEntry>& lines, int n) {
    NeighbourLists lists(n + 1);
    for (const BondEntry& b : lines) lists[b.a].push_back(b.b);
    std::vector<size_t> own(n + 1);
    for (int i = 1; i <= n; ++i) own[i] = lists[i].size();
    for (int i = 1; i <= n; ++i)
        for (size_t k = 0; k < own[i]; ++k) lists[lists[i][k]].push_back(i);
    return lists;
}

std::vector<BondEntry> linesOf(const NeighbourLists& lists, const Turns& t, const TCTab& tab) {
    std::vector<BondEntry> lines;
    for (size_t i = 1; i < lists.size(); ++i)
        for (int k = 0; k < t.lo[i]; ++k)
            lines.push_back({static_cast<int>(i), lists[i][k], tab.GetTypConn(i, k + 1)});
    return lines;
}

// Tries the places of the open turns from atom `from` on, narrowing after each; the lines of the
// first set of turns that reads back to the lists. budget bounds the places tried.
bool place(const NeighbourLists& lists, Turns t, size_t from, int& budget, const TCTab& tab,
           std::vector<BondEntry>& lines) {
    if (!narrow(lists, t)) return false;
    while (from < lists.size() && t.lo[from] == t.hi[from]) ++from;
    if (from == lists.size()) {
        lines = linesOf(lists, t, tab);
        return listsOf(lines, static_cast<int>(lists.size()) - 1) == lists;
    }
    for (int turn = t.hi[from]; turn >= t.lo[from] && --budget >= 0; --turn) {
        Turns tried = t;
        tried.lo[from] = tried.hi[from] = turn;
        if (place(lists, tried, from + 1, budget, tab, lines)) return true;
    }
    return false;
}

}  // namespace

std::vector<BondEntry> bondLinesInReadOrder(const TCTab& tab, const MolExtras* extras) {
    const int n = tab.GetNAtoms();
    NeighbourLists lists(n + 1);
    Turns t{std::vector<int>(n + 1, 0), std::vector<int>(n + 1, 0)};
    for (int i = 1; i <= n; ++i) {
        std::vector<int>& list = lists[i];
        for (int k = 1; k <= MaxConn; ++k)
            if (tab.GetConnTo(i, k) != 0) list.push_back(tab.GetConnTo(i, k));
        int turn = std::max(static_cast<int>(list.size()) - 1, 0);
        while (turn > 0 && list[turn - 1] < list[turn]) --turn;
        t.lo[i] = turn;
        t.hi[i] = static_cast<int>(list.size());
    }
    // A stereo bond starts at its kept first atom: it lies before that atom's turn.
    for (const MolExtras::BondStereo& s :
         extras ? extras->bondStereo : decltype(extras->bondStereo){})
        if (s.a >= 1 && s.a <= n)
            t.lo[s.a] = std::max(t.lo[s.a], std::min(position(lists[s.a], s.b) + 1, t.hi[s.a]));
    int budget = 4096;
    std::vector<BondEntry> lines;
    if (place(lists, t, 1, budget, tab, lines)) return lines;
    return bondList(tab);
}

}  // namespace qel::Cstruct::writers
