// Pointer interaction (the atom under the mouse, the ring or chain next to a point) and the
// random search that improves the two-dimensional shape of the structure.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "chem/chemgrph.h"
#include "maker/math1.h"
#include "maker/univconst.h"
#include "platform/core/rtl.h"

namespace qel::Chemgrph {

using Cstruct::AtListType;
using Cstruct::RingListType;
using Cstruct::RingType;

// Only mouse moves are diverted, so the structure hover event fires on them; every other message
// keeps the control's default handling.
void TChemGraph::WndProc(TMessage& Message) {
    if (Message.Msg == WM_MOUSEMOVE)
        WMMoveOverStruct(Message);
    else
        TGraphicControl::WndProc(Message);
}

void TChemGraph::WMMoveOverStruct(TMessage& Message) {
    // Default handling runs first; only then is the pointer turned into structure coordinates and
    // the event raised.
    TGraphicControl::WndProc(Message);
    // A collapsed drawing (scale 0) maps every atom to one pixel; dividing by it would give
    // no position at all.
    const double scale = FScale != 0 ? FScale : 1.0;
    // Pixel to structure units: with offset 10 and scale 2, pixel 50 becomes (50 - 10) / 2 = 20.
    const double rx = (MessageX(Message) - FXOffset) / scale;
    const double ry = (MessageY(Message) - FYOffset) / scale;
    int atom = 0;
    double dist = Univconst::uc_MaxDouble;
    FCTab->FindClosestAtom(rx, ry, 0, atom, dist);
    MoveOverStruct(atom, dist, KeysToShiftState(MessageKeys(Message)), rx, ry);
}

void TChemGraph::MoveOverStruct(int32_t ClosestAtom, double Dist, TShiftState Shift,
                                double rMousePosX, double rMousePosY) {
    // The event is raised only when a handler is assigned; otherwise a mouse move has no further
    // effect here.
    if (OnMoveOverStruct) OnMoveOverStruct(this, ClosestAtom, Dist, Shift, rMousePosX, rMousePosY);
}

namespace {

// Sums the Manhattan distances from each ring atom to the point, so a lower score means a closer
// ring, and a larger ring adds more terms: six atoms each 1 off in x and in y score 12.
double ringScore(const Cstruct::TCTab& tab, const RingType& r, float x, float y) {
    double score = 0;
    for (int k = 1; k <= r.NAtoms; ++k)
        score += std::fabs(tab.GetCoords(r.Atoms[k], 1) - x) +
                 std::fabs(tab.GetCoords(r.Atoms[k], 2) - y);
    return score;
}

}  // namespace

// Keeps dist sorted by squared distance and atoms in the same order, so atoms[0] is the closest
// atom. If that atom lies in at most one shortest ring, that ring (or none) is the answer;
// otherwise the rings of all the near atoms are pooled and the lowest ringScore wins.
void TChemGraph::FindRingNextToCursor(float x, float y, RingType& ring) {
    ring.NAtoms = 0;
    double dist[6];
    int32_t atoms[6] = {};
    std::fill(std::begin(dist), std::end(dist), 2e9);
    for (int32_t i = 1; i <= FCTab->GetNAtoms(); ++i) {
        const double dx = FCTab->GetCoords(i, 1) - x, dy = FCTab->GetCoords(i, 2) - y;
        const int32_t p = Math1::SortIntoArray(dist, 5, dx * dx + dy * dy, true, true);
        if (p != -1) Math1::InsertIntoArray(atoms, 5, i, p);
    }
    // atoms[0] stays 0 only when no atom was sorted in, so ring keeps NAtoms 0.
    if (atoms[0] == 0) return;
    RingListType list;
    if (FCTab->FindShortestRings(static_cast<uint16_t>(atoms[0]), list) <= 1) {
        if (list.NRings >= 1) ring = list.Rings[1];
        return;
    }
    RingListType collected;
    collected.NRings = 0;
    for (int32_t atom : atoms) {
        if (atom == 0) continue;
        FCTab->FindShortestRings(static_cast<uint16_t>(atom), list);
        // Ring lists are 1-based; a ring reached from several atoms is pooled once, and the pool
        // stops at MaxRings.
        for (int r = 1; r <= list.NRings && collected.NRings < Cstruct::MaxRings; ++r)
            if (!Cstruct::RingInRingList(list.Rings[r], collected))
                collected.Rings[++collected.NRings] = list.Rings[r];
    }
    double best = std::numeric_limits<double>::infinity();
    for (int r = 1; r <= collected.NRings; ++r) {
        const double score = ringScore(*FCTab, collected.Rings[r], x, y);
        // Strict less-than: on equal scores the ring collected first is kept.
        if (score < best) best = score, ring = collected.Rings[r];
    }
}

namespace {

// Walks from atom a (coming from b) through two-bonded atoms, writing at most cap atoms to out.
// Returns the number written; closed is set when the walk came back to start (a ring).
int walkChain(const Cstruct::TCTab& tab, int32_t a, int32_t b, int32_t start, int32_t* out, int cap,
              bool& closed) {
    int n = 0;
    while (n < cap && a != 0) {
        out[n++] = a;
        if (tab.GetNBonds(a) != 2) break;
        const int32_t next = tab.GetConnTo(a, 1) != b ? tab.GetConnTo(a, 1) : tab.GetConnTo(a, 2);
        b = a, a = next;
        if (a == start) {
            closed = true;
            break;
        }
    }
    return n;
}

}  // namespace

// Picks the nearest atom with at most two bonds and walks outward from it both ways. For a chain
// A-B-C with B nearest, the first walk gives A, then list becomes [A, B], and the second walk
// appends C.
int32_t TChemGraph::FindChainNexttoCursor(float x, float y, AtListType& list) {
    int32_t c = 0;
    double best = Univconst::uc_MaxDouble;
    for (int32_t i = 1; i <= FCTab->GetNAtoms(); ++i) {
        if (FCTab->GetNBonds(i) > 2) continue;
        const double dx = FCTab->GetCoords(i, 1) - x, dy = FCTab->GetCoords(i, 2) - y;
        if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, c = i;
    }
    constexpr int kCap = 63;
    int32_t first[kCap];
    bool closed = false;
    const int n1 = walkChain(*FCTab, FCTab->GetConnTo(c, 1), c, c, first, kCap - 1, closed);
    // The first walk runs away from c, so it is written back to front, putting its farthest atom
    // at list[1].
    for (int i = 0; i < n1; ++i) list[n1 - i] = first[i];
    int count = n1 + 1;
    list[count] = c;
    const int32_t e1 = n1 > 0 ? first[n1 - 1] : c;
    int n2 = 0;
    // After a closed walk the ring is already complete, so the other direction is not walked.
    if (!closed && count < kCap)
        n2 =
            walkChain(*FCTab, FCTab->GetConnTo(c, 2), c, c, &list[count + 1], kCap - count, closed);
    count += n2;
    const int32_t e2 = list[count];
    // If the far end has the smaller x, the chain is reversed so that it always starts at its left
    // end.
    if (FCTab->GetCoords(e2, 1) < FCTab->GetCoords(e1, 1)) std::reverse(&list[1], &list[count] + 1);
    // list[0] holds the count; atoms run from index 1.
    list[0] = count;
    return count;
}

// Higher is better: distances between unbonded pairs add to the score, while a bond's deviation
// from L and the angle terms at both its ends subtract.
double TChemGraph::ShapeScore(double L) const {
    const Cstruct::TCTab& t = *FCTab;
    const int32_t n = t.GetNAtoms();
    auto d = [&t](int32_t p, int32_t q) {
        const float dx = float(t.GetCoords(p, 1)) - float(t.GetCoords(q, 1));
        const float dy = float(t.GetCoords(p, 2)) - float(t.GetCoords(q, 2));
        const float dz = float(t.GetCoords(p, 3)) - float(t.GetCoords(q, 3));
        return std::sqrt(double(dx) * dx + double(dy) * dy + double(dz) * dz);
    };
    // Every angle at an end of bond (p, q): the third atom k should lie 1.732 L from q.
    auto anglePenalty = [&](int32_t p, int32_t q) {
        double pen = 0;
        for (int slot = 1; slot <= Cstruct::MaxConn; ++slot) {
            const int32_t k = t.GetConnTo(p, slot);
            if (k == 0 || k == q || k > n) continue;
            // Two neighbours of one atom with bonds of length L at 120 degrees lie √3 L ≈ 1.732 L
            // apart.
            const double e = d(q, k) - 1.732 * L;
            pen += 0.5 * e * e;
        }
        return pen;
    };
    double score = 0;
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = i + 1; j <= n; ++j) {
            if (t.CheckConnect(i, j) == 0) {
                score += d(i, j);
                continue;
            }
            const double e = d(i, j) - L;
            // With L = 10, a bond of 12 costs 0.5 * 2 * 2 = 2 before the angle terms.
            score -= 0.5 * e * e + anglePenalty(i, j) + anglePenalty(j, i);
        }
    return score;
}

void TChemGraph::MoveRandomAtom(int32_t L, int32_t step) {
    // 2L in 64 bits: a huge bond length must not overflow the random range.
    const int32_t range = static_cast<int32_t>(
        std::clamp<int64_t>(2 * int64_t{L}, 0, std::numeric_limits<int32_t>::max()));
    const int32_t a = Random(FCTab->GetNAtoms()) + 1;
    // The offset lies between -L and L and is scaled by (110 - step) / 100, so moves shrink over
    // the early steps: at step 60, with L = 20, it is halved to between -10 and 10.
    const double dx = double(int64_t{Random(range)} - L) * (110 - step) / 100;
    const double dy = double(int64_t{Random(range)} - L) * (110 - step) / 100;
    FCTab->SetCoords(a, 1, static_cast<float>(FCTab->GetCoords(a, 1) + dx));
    FCTab->SetCoords(a, 2, static_cast<float>(FCTab->GetCoords(a, 2) + dy));
}

// Hill climbing with 100 trials per atom: backup always holds the best layout so far. Each trial
// moves one atom, or two on even steps, and is kept only if the score does not drop.
void TChemGraph::OptimizeMolShape(int32_t bondLength) {
    Cstruct::TCTab backup(nullptr);
    backup.CopyFrom(*FCTab);
    double best = ShapeScore(bondLength);
    const int32_t steps = 100 * FCTab->GetNAtoms();
    for (int32_t i = 1; i <= steps; ++i) {
        MoveRandomAtom(bondLength, i);
        if (i % 2 == 0) MoveRandomAtom(bondLength, i);
        const double s = ShapeScore(bondLength);
        // Equal scores are accepted too, so the layout can drift across flat stretches of the
        // score.
        if (s >= best) {
            best = s;
            backup.CopyFrom(*FCTab);
        } else {
            FCTab->CopyFrom(backup);
        }
    }
}

}  // namespace qel::Chemgrph
