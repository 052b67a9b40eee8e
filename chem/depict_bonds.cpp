// Bonds: which there are, and the lines, wedges, hashes and wavy lines that draw them.
#include <algorithm>
#include <cmath>

#include "chem/depict_internal.h"

namespace qel::Depict::detail {

using Cstruct::TCTab;

namespace {

// In bond lengths: the gap between the lines of a multiple bond, how much shorter a ring's
// inner line is at each end, the half width of a wedge's wide end, the wavy line's amplitude
// and the distance between hash strokes.
constexpr double kLineGap = 0.18;
constexpr double kInnerTrim = 0.14;
constexpr double kWedgeHalfWidth = 0.13;
constexpr double kWaveAmplitude = 0.07;
// One full wave spans this many bond lengths; wavy() counts half waves from it.
constexpr double kWaveLength = 0.2;

// t = 0 gives p, t = 1 gives q.
Pt lerp(Pt p, Pt q, double t) { return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t}; }
Pt shifted(Pt p, Pt dir, double d) { return {p.x + dir.x * d, p.y + dir.y * d}; }

// The direction (-dy, dx)/len. Coincident points give a zero vector, so every offset along it
// vanishes.
Pt unitNormal(Pt p, Pt q) {
    const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
    return len > 0 ? Pt{-dy / len, dx / len} : Pt{0, 0};
}

// Ring atoms are walked as a closed cycle: i % NAtoms + 1 wraps the last atom back to the first.
// The bond goes to the smallest ring containing that edge, with ties kept by the earlier ring
// because of the strict <. The result is 0 when no ring has the edge.
int ringOf(const Cstruct::RingListType& rings, int a, int b) {
    int best = 0;
    for (int r = 1; r <= rings.NRings; ++r) {
        const Cstruct::RingType& ring = rings.Rings[r];
        for (int i = 1; i <= ring.NAtoms; ++i) {
            const int u = ring.Atoms[i], v = ring.Atoms[i % ring.NAtoms + 1];
            if (!((u == a && v == b) || (u == b && v == a))) continue;
            if (best == 0 || ring.NAtoms < rings.Rings[best].NAtoms) best = r;
        }
    }
    return best;
}

// Only stereo 1 (wedge), 4 (wavy) and 6 (hash) on single bonds are kept. The bond is turned so
// that a is the kept first atom, which becomes the narrow end of a wedge.
void applyStereo(const Cstruct::MolExtras* extras, std::vector<Bond>& bonds) {
    if (extras == nullptr) return;
    for (const auto& st : extras->bondStereo) {
        if (st.stereo != 1 && st.stereo != 4 && st.stereo != 6) continue;
        for (Bond& b : bonds) {
            if (!((b.a == st.a && b.b == st.b) || (b.a == st.b && b.b == st.a))) continue;
            if (b.type != Cstruct::btSingle) continue;  // a wedge draws a single bond
            b.stereo = st.stereo;
            if (b.a != st.a) std::swap(b.a, b.b);
        }
    }
}

Primitive line(Pt p, Pt q, const Scene& s, int id, TColor colour) {
    Primitive item;
    item.kind = pkLine;
    item.points = {p, q};
    item.width = s.style.lineWidth;
    item.colour = colour;
    item.bond = id;
    return item;
}

// A line coloured by the atoms at its ends, half and half.
void colouredLine(Pt p, Pt q, const Scene& sc, const Bond& b, int id,
                  std::vector<Primitive>& items) {
    // Hidden labels (unlabelled carbon) draw black; a line whose end colours differ is split at
    // its midpoint.
    const TColor ca = sc.labels[b.a].shown ? ElementColour(sc.tab.GetAtNum(b.a)) : clBlack;
    const TColor cb = sc.labels[b.b].shown ? ElementColour(sc.tab.GetAtNum(b.b)) : clBlack;
    if (ca == cb) {
        items.push_back(line(p, q, sc, id, ca));
        return;
    }
    const Pt mid = lerp(p, q, 0.5);
    items.push_back(line(p, mid, sc, id, ca));
    items.push_back(line(mid, q, sc, id, cb));
}

// The side (+1 or -1 along the unit normal of a to b) a second line goes: into the ring, or
// towards the other bonds when both ends carry some and no label; 0 for a centred pair.
int secondLineSide(const Scene& sc, const Bond& b, Pt p, Pt q) {
    const Pt n = unitNormal(p, q);
    auto sideOf = [&](Pt c) { return (c.x - p.x) * n.x + (c.y - p.y) * n.y > 0 ? 1 : -1; };
    // Ring numbers are 1-based, while ringCentres is 0-based.
    if (b.ring != 0) return sideOf(sc.ringCentres[b.ring - 1]);
    if (sc.labels[b.a].shown || sc.labels[b.b].shown) return 0;
    // Sums how far the other neighbours of both ends lie along the normal. A cis-like pair on the
    // same side gives that side; a trans-like pair cancels to 0 and gives a centred pair. An end
    // with no other neighbour also gives a centred pair.
    double sum = 0;
    int others[2] = {0, 0};
    for (int end = 0; end < 2; ++end) {
        const int atom = end == 0 ? b.a : b.b, partner = end == 0 ? b.b : b.a;
        for (int k = 1; k <= Cstruct::MaxConn; ++k) {
            const int c = sc.tab.GetConnTo(atom, k);
            if (c == 0 || c == partner) continue;
            ++others[end];
            sum += (sc.pos[c].x - p.x) * n.x + (sc.pos[c].y - p.y) * n.y;
        }
    }
    if (others[0] == 0 || others[1] == 0 || std::abs(sum) < 1e-9) return 0;
    return sum > 0 ? 1 : -1;
}

void multipleLines(const Scene& sc, const Bond& b, int id, Pt p, Pt q,
                   std::vector<Primitive>& items) {
    const double gap = kLineGap * sc.style.bondLength;
    const Pt n = unitNormal(p, q);
    // A triple bond draws a centre line plus one line gap away on each side.
    if (b.drawn == 3) {
        colouredLine(p, q, sc, b, id, items);
        colouredLine(shifted(p, n, gap), shifted(q, n, gap), sc, b, id, items);
        colouredLine(shifted(p, n, -gap), shifted(q, n, -gap), sc, b, id, items);
        return;
    }
    // A drawn order of 4 outside any ring always puts its second line on the +1 side.
    const int side = b.drawn == 4 && b.ring == 0 ? 1 : secondLineSide(sc, b, p, q);
    if (side == 0) {
        colouredLine(shifted(p, n, gap / 2), shifted(q, n, gap / 2), sc, b, id, items);
        colouredLine(shifted(p, n, -gap / 2), shifted(q, n, -gap / 2), sc, b, id, items);
        return;
    }
    colouredLine(p, q, sc, b, id, items);
    const double len = std::hypot(q.x - p.x, q.y - p.y);
    // The inner line is shortened by kInnerTrim bond lengths at each unlabelled end, capped at 0.3
    // of the line. With bondLength 24 and a 24-point line, trim = 0.14 and gap = 4.32.
    const double trim = std::min(0.3, kInnerTrim * sc.style.bondLength / std::max(len, 1e-9));
    const Pt ip = shifted(lerp(p, q, sc.labels[b.a].shown ? 0 : trim), n, side * gap);
    const Pt iq = shifted(lerp(p, q, sc.labels[b.b].shown ? 1 : 1 - trim), n, side * gap);
    const size_t first = items.size();
    colouredLine(ip, iq, sc, b, id, items);
    // Only the inner line's segments are dashed, because first marks where they start.
    if (b.drawn == 4)
        for (size_t i = first; i < items.size(); ++i) items[i].dashed = true;
}

Primitive wavy(Pt p, Pt q, const Scene& sc, int id) {
    Primitive item = line(p, q, sc, id, clBlack);
    item.kind = pkWavy;
    item.points.clear();
    const double len = std::hypot(q.x - p.x, q.y - p.y);
    // len = 24 with bondLength 24 gives round(2·24/4.8) = 10 half waves, 60 steps and 61 points.
    // At least 2 half waves are always drawn.
    const int halfWaves =
        std::max(2, int(std::lround(2 * len / (kWaveLength * sc.style.bondLength))));
    const Pt n = unitNormal(p, q);
    const int steps = halfWaves * 6;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        // sin(π·halfWaves·t) is 0 at t = 0 and t = 1, so the wave starts and ends on the bond
        // axis.
        const double off = kWaveAmplitude * sc.style.bondLength * std::sin(M_PI * halfWaves * t);
        item.points.push_back(shifted(lerp(p, q, t), n, off));
    }
    return item;
}

}  // namespace

std::vector<Bond> BondsOf(const TCTab& tab, const Cstruct::MolExtras* extras,
                          const std::vector<Pt>& pos, std::vector<Pt>& ringCentres) {
    // The ring search runs on a copy and only when the table reports rings; otherwise NRings stays
    // 0 and no centres are made.
    TCTab work(nullptr);
    work.CopyFrom(tab);
    auto rings = std::make_unique<Cstruct::RingListType>();
    rings->NRings = 0;
    if (tab.RingsInMolecule() > 0) work.FindSSSR(*rings);
    ringCentres.clear();
    for (int r = 1; r <= rings->NRings; ++r) {
        Pt c;
        const Cstruct::RingType& ring = rings->Rings[r];
        for (int i = 1; i <= ring.NAtoms; ++i)
            c.x += pos[ring.Atoms[i]].x / ring.NAtoms, c.y += pos[ring.Atoms[i]].y / ring.NAtoms;
        ringCentres.push_back(c);
    }
    std::vector<Bond> bonds;
    for (int a = 1; a <= tab.GetNAtoms(); ++a)
        for (int k = 1; k <= Cstruct::MaxConn; ++k) {
            const int b = tab.GetConnTo(a, k);
            // Skips empty slots and self-references and keeps each bond once, from its
            // lower-numbered atom.
            if (b <= a) continue;
            const uint8_t type = tab.GetTypConn(a, k);
            bonds.push_back({a, b, type, 0, type, ringOf(*rings, a, b)});
        }
    // Sorting before applyStereo fixes the bond ids in order of first atom, then second, so
    // turning a stereo bond later does not change its id.
    std::sort(bonds.begin(), bonds.end(),
              [](const Bond& x, const Bond& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    applyStereo(extras, bonds);
    return bonds;
}

void AddBondItems(const Scene& sc, const Bond& b, int id, std::vector<Primitive>& items) {
    const Pt pa = sc.pos[b.a], pb = sc.pos[b.b];
    // ExitParameter gives the fraction along the bond where it leaves the label box; both ends are
    // cut back by it.
    const double ta = sc.labels[b.a].shown ? ExitParameter(pa, pb, sc.labels[b.a].box) : 0;
    const double tb = sc.labels[b.b].shown ? ExitParameter(pb, pa, sc.labels[b.b].box) : 0;
    if (ta + tb >= 1) return;  // the labels touch: no room for a line
    const Pt p = lerp(pa, pb, ta), q = lerp(pb, pa, tb);
    if (b.stereo == 1 || b.stereo == 6) {
        const Pt n = unitNormal(p, q);
        const double half = kWedgeHalfWidth * sc.style.bondLength;
        Primitive wedge = line(p, q, sc, id, clBlack);
        wedge.kind = b.stereo == 1 ? pkWedge : pkHash;
        // Narrow end at the kept first atom; the wide end spans kWedgeHalfWidth bond lengths on
        // each side. Wedge, hash and wavy bonds are always black.
        wedge.points = {p, shifted(q, n, half), shifted(q, n, -half)};
        items.push_back(std::move(wedge));
    } else if (b.stereo == 4) {
        items.push_back(wavy(p, q, sc, id));
    } else if (b.drawn >= 2) {
        multipleLines(sc, b, id, p, q, items);
    } else {
        colouredLine(p, q, sc, b, id, items);
    }
}

}  // namespace qel::Depict::detail
