// Ring systems from regular polygons: the first ring as a polygon, then ring after ring the one
// with most atoms in place, its missing atoms on a circular arc between the placed ones (an arc
// of equal chords, so a ring fused on one bond becomes a regular polygon too), a ring that
// shares one atom (spiro) as a polygon in the widest free angle of that atom. Atoms between
// placed ones that no arc can reach, or whose arc would lie on the ring's own atoms, go on a
// shallow bow instead (the bridges of bridged systems). Every ring of the system is tried as the
// first, and for bridged systems the outline rings that two rings make together as well; the
// least crowded, least strained layout is kept; one that is still crowded or strained is
// compared with the layout for cages.
#include <algorithm>
#include <limits>

#include "chem/layout2d_internal.h"

namespace qel::Layout2d::internal {

namespace {

// The height of a bridge drawn across a ring, in bond lengths: enough to tell its atoms from the
// ring's, little enough to keep its bonds near their length.
constexpr double kBowHeight = 0.35;

double circumradius(int size) { return 0.5 / std::sin(M_PI / size); }

// Contacts of atoms about to be placed with the placed ones and with each other.
double contactPenalty(const Graph& g, const Frame& f, const std::vector<int>& atoms,
                      const std::vector<Vec>& at) {
    Frame trial = f;
    for (size_t i = 0; i < atoms.size(); ++i) {
        trial.pos[atoms[i]] = at[i];
        trial.placed[atoms[i]] = 1;
    }
    std::vector<int> all;
    for (int a = 0; a < g.n; ++a)
        if (trial.placed[a]) all.push_back(a);
    return Crowding(g, trial, all);
}

void placeAll(Frame& f, const std::vector<int>& atoms, const std::vector<Vec>& at) {
    for (size_t i = 0; i < atoms.size(); ++i) {
        f.pos[atoms[i]] = at[i];
        f.placed[atoms[i]] = 1;
    }
}

void placePolygon(const Ring& ring, Frame& f) {
    const int n = static_cast<int>(ring.size());
    const double r = circumradius(n);
    for (int i = 0; i < n; ++i) {
        f.pos[ring[i]] = Polar(M_PI / 2 - 2 * M_PI * i / n) * r;
        f.placed[ring[i]] = 1;
    }
}

// The chord angle of an arc of `segments` unit chords spanning `span`: sin(s t/2) / sin(t/2)
// falls from s to 0 as t goes from 0 to 2 pi / s.
double arcStep(int segments, double span) {
    double lo = 0, hi = 2 * M_PI / segments;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (std::sin(segments * mid / 2) / std::sin(mid / 2) > span ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// k points from a to b (exclusive) on a shallow bow of the given height to the side (+1 left
// of a->b, -1 right): bridges across a ring, where a true arc would be a straight line or run
// along the ring's own atoms.
std::vector<Vec> bowPoints(Vec a, Vec b, int k, int side, double height) {
    const Vec along = b - a;
    const double span = Length(along);
    const Vec normal = span > 1e-9 ? Vec{-along.y, along.x} * (side * height / span) : Vec{};
    std::vector<Vec> out;
    for (int i = 1; i <= k; ++i)
        out.push_back(a + along * (double(i) / (k + 1)) + normal * std::sin(M_PI * i / (k + 1)));
    return out;
}

// k points from a to b (exclusive) on an arc of unit chords bulging to the side; a bow when the
// span is too wide for an arc.
std::vector<Vec> arcPoints(Vec a, Vec b, int k, int side) {
    const int segments = k + 1;
    const double span = Length(b - a);
    if (span >= segments - 1e-6 || span < 1e-9) return bowPoints(a, b, k, side, kBowHeight);
    const double step = arcStep(segments, span), r = 0.5 / std::sin(step / 2);
    const double sweep = segments * step;
    const Vec u = (b - a) * (1 / span), normal = Vec{-u.y, u.x} * side;
    const Vec centre = (a + b) * 0.5 - normal * (r * std::cos(sweep / 2));
    // Half the sweep one way or the other reaches the arc's middle, the point farthest along
    // the normal.
    const double turn =
        Dot(Rotate(a - centre, sweep / 2), normal) >= Dot(Rotate(a - centre, -sweep / 2), normal)
            ? step
            : -step;
    std::vector<Vec> out;
    for (int i = 1; i <= k; ++i) out.push_back(centre + Rotate(a - centre, turn * i));
    return out;
}

// How far a bond of length d is from unit length; a bond so short that its atoms touch costs
// as much as touching atoms.
double bondStrain(double d) { return (d - 1) * (d - 1) + (d < 0.5 ? 1.0 : 0.0); }

// The strain of the bonds of a run placed at `at` between a and b.
double stretch(Vec a, Vec b, const std::vector<Vec>& at) {
    double sum = 0;
    Vec prev = a;
    for (size_t i = 0; i <= at.size(); ++i) {
        const Vec next = i < at.size() ? at[i] : b;
        sum += bondStrain(Length(next - prev));
        prev = next;
    }
    return sum;
}

// Which side of the line a->b the placed neighbours of a and b lie on, by majority; on a tie
// (a chord of a large ring) the side of the placed atoms' centre, or else the right.
int neighbourSide(const Graph& g, const Frame& f, int a, int b, bool centreOnTie) {
    const Vec along = f.pos[b] - f.pos[a];
    double sum = 0;
    for (int end : {a, b})
        for (int w : g.adj[end])
            if (f.placed[w] && w != a && w != b)
                sum += Cross(along, f.pos[w] - f.pos[a]) > 0 ? 1 : -1;
    if (sum == 0 && centreOnTie) {
        Vec centre;
        int count = 0;
        for (int w = 0; w < g.n; ++w)
            if (f.placed[w]) centre = centre + f.pos[w], ++count;
        sum = Cross(along, centre * (1.0 / count) - f.pos[a]);
    }
    return sum > 0 ? 1 : -1;
}

// Places the unplaced atoms of ring between placed atoms, each run on the less crowded side.
void placeRuns(const Graph& g, const Ring& ring, Frame& f, bool centreOnTie) {
    const int n = static_cast<int>(ring.size());
    int first = 0;
    while (!f.placed[ring[first]]) ++first;
    for (int i = 1; i <= n; ++i) {
        const int a = ring[(first + i - 1) % n];
        std::vector<int> run;
        while (i <= n && !f.placed[ring[(first + i) % n]]) run.push_back(ring[(first + i++) % n]);
        if (run.empty()) continue;
        const int b = ring[(first + i) % n];
        const int away = -neighbourSide(g, f, a, b, centreOnTie);
        const Vec pa = f.pos[a], pb = f.pos[b];
        const int k = static_cast<int>(run.size());
        // The arc away from the neighbours first; the other side and bows win only when less
        // crowded or less stretched.
        const std::vector<Vec> options[] = {arcPoints(pa, pb, k, away), arcPoints(pa, pb, k, -away),
                                            bowPoints(pa, pb, k, away, kBowHeight),
                                            bowPoints(pa, pb, k, -away, kBowHeight)};
        const std::vector<Vec>* best = nullptr;
        double bestScore = 0;
        for (const std::vector<Vec>& o : options) {
            const double score = contactPenalty(g, f, run, o) + stretch(pa, pb, o);
            if (!best || score < bestScore - 1e-9) best = &o, bestScore = score;
        }
        placeAll(f, run, *best);
    }
}

// A ring sharing one placed atom: a polygon in that atom's widest free angle.
void placeSpiro(const Graph& g, const Ring& ring, Frame& f) {
    const int n = static_cast<int>(ring.size());
    int at = 0;
    while (!f.placed[ring[at]]) ++at;
    const Gap gap = WidestGap(g, f, ring[at]);
    const double out = gap.start + gap.width / 2;
    const Vec centre = f.pos[ring[at]] + Polar(out) * circumradius(n);
    std::vector<int> rest;
    std::vector<Vec> one, other;
    for (int i = 1; i < n; ++i) {
        rest.push_back(ring[(at + i) % n]);
        one.push_back(centre + Polar(out + M_PI + 2 * M_PI * i / n) * circumradius(n));
        other.push_back(centre + Polar(out + M_PI - 2 * M_PI * i / n) * circumradius(n));
    }
    const bool swap = contactPenalty(g, f, rest, other) < contactPenalty(g, f, rest, one) - 1e-9;
    placeAll(f, rest, swap ? other : one);
}

int placedCount(const Ring& ring, const Frame& f) {
    int count = 0;
    for (int a : ring) count += f.placed[a];
    return count;
}

void layFrom(const Graph& g, const std::vector<Ring>& rings, const RingSystem& system,
             const Ring& start, bool centreOnTie, Frame& f) {
    placePolygon(start, f);
    std::vector<char> done(system.rings.size(), 0);
    for (;;) {
        int best = -1, bestCount = 0;
        for (size_t i = 0; i < system.rings.size(); ++i) {
            const int count = done[i] ? -1 : placedCount(rings[system.rings[i]], f);
            if (count > bestCount) best = static_cast<int>(i), bestCount = count;
        }
        if (best < 0) return;
        done[best] = 1;
        const Ring& ring = rings[system.rings[best]];
        if (bestCount == 1)
            placeSpiro(g, ring, f);
        else if (bestCount < static_cast<int>(ring.size()))
            placeRuns(g, ring, f, centreOnTie);
    }
}

}  // namespace

double LayoutScore(const Graph& g, const RingSystem& system, const Frame& f) {
    double stretch = 0;
    for (int a : system.atoms)
        for (int b : g.adj[a])
            if (a < b && f.placed[b]) stretch += bondStrain(Length(f.pos[a] - f.pos[b]));
    // Atoms on top of each other are worse than bonds drawn long.
    return 3 * Crowding(g, f, system.atoms) + stretch;
}

namespace {

// The simple cycle that two rings make together without their shared bonds; empty when their
// union is no such cycle.
Ring outline(const Graph& g, const Ring& x, const Ring& y) {
    std::vector<std::vector<int>> next(g.n);
    for (const Ring* r : {&x, &y})
        for (size_t i = 0; i < r->size(); ++i) {
            const int a = (*r)[i], b = (*r)[(i + 1) % r->size()];
            auto& na = next[a];
            if (auto it = std::find(na.begin(), na.end(), b); it != na.end()) {
                na.erase(it);
                std::erase(next[b], a);
            } else {
                na.push_back(b);
                next[b].push_back(a);
            }
        }
    Ring ring;
    int start = -1;
    for (int a = 0; a < g.n; ++a) {
        if (next[a].empty()) continue;
        if (next[a].size() != 2) return {};
        if (start < 0) start = a;
        ring.push_back(a);
    }
    if (start < 0) return {};
    Ring cycle{start};
    for (int prev = -1, at = start;;) {
        const int to = next[at][0] != prev ? next[at][0] : next[at][1];
        if (to == start) break;
        cycle.push_back(to);
        prev = at, at = to;
    }
    return cycle.size() == ring.size() ? cycle : Ring{};
}

}  // namespace

void LayRingSystem(const Graph& g, const std::vector<Ring>& rings, const RingSystem& system,
                   Frame& frame) {
    std::vector<Ring> starts;
    for (int r : system.rings) starts.push_back(rings[r]);
    const size_t own = starts.size();
    double best = std::numeric_limits<double>::infinity();
    Frame bestFrame = frame;
    for (size_t i = 0; i < starts.size() && best > 1e-9; ++i) {
        // Either way of settling an even vote on a bow's side may be the less crowded one.
        for (bool centreOnTie : {true, false}) {
            Frame trial = frame;
            layFrom(g, rings, system, starts[i], centreOnTie, trial);
            const double s = LayoutScore(g, system, trial);
            if (s < best - 1e-9) best = s, bestFrame = std::move(trial);
            if (best < 1e-9) break;
        }
        // Only a system no ring of it lays out cleanly is tried from outlines.
        if (i + 1 == own)
            for (size_t p = 0; p < own; ++p)
                for (size_t q = p + 1; q < own; ++q)
                    if (Ring o = outline(g, starts[p], starts[q]); !o.empty())
                        starts.push_back(std::move(o));
    }
    if (best > 1e-9) LayCage(g, rings, system, bestFrame);
    frame = std::move(bestFrame);
}

}  // namespace qel::Layout2d::internal
