// Ring systems that no arrangement of polygons keeps apart (cages such as cubane or
// dodecahedrane, rings strung on a macrocycle, bridges with substituents): atoms placed so that
// their distances follow the bond paths between them. A 3D embedding of the graph distances
// (classical scaling, then stress majorisation) is projected along the direction that draws it
// best, the way a chemist draws a cage in perspective; drawings through each face (that ring
// outside, the rest within, as a cage is drawn from inside one face) are tried too, each as it
// is and relaxed by a 2D stress majorisation. This is for layouts from polygons that put atoms
// on top of each other or on bonds, or substituents across bonds; of all these and the layout
// given, the one with least crowding, bond strain, atoms near bonds, hidden atoms and crossing
// bonds is kept.
#include <algorithm>
#include <array>

#include "chem/layout2d_internal.h"

namespace qel::Layout2d::internal {

namespace {

using Point = std::array<double, 3>;

constexpr int kMdsIterations = 200;
constexpr int kStressRounds = 300;
constexpr int kDirections = 96;
constexpr size_t kEveryFaceBudget = 200;  // rings times atoms
// Cosines of angles between bonds at an atom: below 20 degrees the bonds read as one, beyond
// 165 degrees two bonds read as one straight line.
constexpr double kOverlappingBonds = 0.94, kStraightBonds = 0.966;

// The distance a path of k bonds spans in a drawing: one bond length, then as a zig-zag chain
// (two bonds at 120 degrees span the square root of 3).
double chainSpan(int k) { return k <= 1 ? 1.0 : 0.5 * std::sqrt(3.0) * k; }

// The distance two atoms k places apart on a regular polygon of size atoms with unit sides.
double chord(int k, int size) { return std::sin(M_PI * k / size) / std::sin(M_PI / size); }

// Target distances between the atoms of the system: the chord of the smallest ring both lie
// on, else the span of the bond path between them.
std::vector<std::vector<double>> targets(const Graph& g, const std::vector<Ring>& rings,
                                         const RingSystem& system) {
    const std::vector<int>& atoms = system.atoms;
    std::vector<int> local(g.n, -1);
    for (size_t i = 0; i < atoms.size(); ++i) local[atoms[i]] = static_cast<int>(i);
    const int n = static_cast<int>(atoms.size());
    std::vector<std::vector<int>> path(n, std::vector<int>(n, -1));
    for (int s = 0; s < n; ++s) {
        std::vector<int> queue{s};
        path[s][s] = 0;
        for (size_t head = 0; head < queue.size(); ++head)
            for (int w : g.adj[atoms[queue[head]]])
                if (const int lw = local[w]; lw >= 0 && path[s][lw] < 0)
                    path[s][lw] = path[s][queue[head]] + 1, queue.push_back(lw);
    }
    std::vector<std::vector<double>> t(n, std::vector<double>(n));
    std::vector<std::vector<int>> ringSize(n, std::vector<int>(n, 0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) t[i][j] = chainSpan(path[i][j]);
    for (int r : system.rings) {
        const Ring& ring = rings[r];
        const int size = static_cast<int>(ring.size());
        for (int p = 0; p < size; ++p)
            for (int q = p + 1; q < size; ++q) {
                const int i = local[ring[p]], j = local[ring[q]];
                if (ringSize[i][j] && ringSize[i][j] <= size) continue;
                ringSize[i][j] = ringSize[j][i] = size;
                t[i][j] = t[j][i] = chord(std::min(q - p, size - q + p), size);
            }
    }
    return t;
}

// Classical scaling: the leading eigenvectors of the double-centred squared targets by power
// iteration, each start vector fixed so that the result depends only on the graph.
std::vector<Point> classicalScaling(const std::vector<std::vector<double>>& d) {
    const int n = static_cast<int>(d.size());
    std::vector<std::vector<double>> b(n, std::vector<double>(n));
    std::vector<double> rowMean(n, 0);
    double mean = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            b[i][j] = -0.5 * d[i][j] * d[i][j] * (i != j);
            rowMean[i] += b[i][j] / n;
        }
    for (double r : rowMean) mean += r / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) b[i][j] += mean - rowMean[i] - rowMean[j];
    std::vector<Point> out(n, Point{});
    for (int c = 0; c < 3; ++c) {
        std::vector<double> v(n);
        for (int i = 0; i < n; ++i) v[i] = std::cos(1.7 * i + c) + 0.1 * (c + 1);
        double lambda = 0;
        for (int it = 0; it < kMdsIterations; ++it) {
            std::vector<double> w(n, 0);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) w[i] += b[i][j] * v[j];
            double norm = 0;
            for (double x : w) norm += x * x;
            norm = std::sqrt(norm);
            if (norm < 1e-12) break;
            lambda = norm;
            for (int i = 0; i < n; ++i) v[i] = w[i] / norm;
        }
        for (int i = 0; i < n; ++i) out[i][c] = v[i] * std::sqrt(std::max(lambda, 0.0));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) b[i][j] -= lambda * v[i] * v[j];
    }
    return out;
}

// Stress majorisation, one atom at a time: each moves to where its distances to all others
// best meet their targets, near pairs weighing most (1 / target squared). Unused coordinates
// stay 0, so every step can work in three dimensions.
void majorise(const std::vector<std::vector<double>>& d, std::vector<Point>& p) {
    const int n = static_cast<int>(p.size());
    std::vector<std::vector<double>> weight(n, std::vector<double>(n, 0));
    std::vector<double> rowWeight(n, 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (j != i) weight[i][j] = 1 / (d[i][j] * d[i][j]), rowWeight[i] += weight[i][j];
    for (int round = 0; round < kStressRounds; ++round) {
        double moved = 0;
        for (int i = 0; i < n; ++i) {
            Point sum{};
            for (int j = 0; j < n; ++j) {
                if (j == i) continue;
                const double dx = p[i][0] - p[j][0], dy = p[i][1] - p[j][1], dz = p[i][2] - p[j][2];
                const double now = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 1e-9);
                const double w = weight[i][j], pull = w * d[i][j] / now;
                sum[0] += w * p[j][0] + pull * dx;
                sum[1] += w * p[j][1] + pull * dy;
                sum[2] += w * p[j][2] + pull * dz;
            }
            for (int c = 0; c < 3; ++c) {
                const double next = sum[c] / rowWeight[i];
                moved = std::max(moved, std::abs(next - p[i][c]));
                p[i][c] = next;
            }
        }
        if (moved < 1e-3) break;
    }
}

// Unit vectors spread evenly over a half sphere (a direction and its opposite project alike).
std::vector<Point> directions() {
    std::vector<Point> out;
    const double golden = M_PI * (3 - std::sqrt(5.0));
    for (int i = 0; i < kDirections; ++i) {
        const double z = (i + 0.5) / kDirections, r = std::sqrt(1 - z * z);
        out.push_back({r * std::cos(golden * i), r * std::sin(golden * i), z});
    }
    return out;
}

Point cross(const Point& a, const Point& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The points seen along dir, scaled so that the bonds are one long on average.
Frame project(const Graph& g, const std::vector<int>& atoms, const std::vector<Point>& p,
              const Point& dir, const Frame& base) {
    const Point u0 = cross(std::abs(dir[0]) < 0.9 ? Point{1, 0, 0} : Point{0, 1, 0}, dir);
    const double len = std::sqrt(u0[0] * u0[0] + u0[1] * u0[1] + u0[2] * u0[2]);
    const Point u{u0[0] / len, u0[1] / len, u0[2] / len};
    const Point v = cross(dir, u);
    Frame f = base;
    for (size_t i = 0; i < atoms.size(); ++i) {
        f.pos[atoms[i]] = {p[i][0] * u[0] + p[i][1] * u[1] + p[i][2] * u[2],
                           p[i][0] * v[0] + p[i][1] * v[1] + p[i][2] * v[2]};
        f.placed[atoms[i]] = 1;
    }
    double bonds = 0;
    int count = 0;
    for (int a : atoms)
        for (int b : g.adj[a])
            if (a < b && f.placed[b]) bonds += Length(f.pos[a] - f.pos[b]), ++count;
    const double scale = count && bonds > 1e-9 ? count / bonds : 1;
    for (int a : atoms) f.pos[a] = f.pos[a] * scale;
    return f;
}

// The distance of p from the segment a-b.
double segmentDistance(Vec p, Vec a, Vec b) {
    const Vec ab = b - a;
    const double len2 = Dot(ab, ab);
    const double t = len2 > 1e-12 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return Length(p - (a + ab * t));
}

bool crossing(Vec a, Vec b, Vec c, Vec d) {
    const double s1 = Cross(b - a, c - a), s2 = Cross(b - a, d - a);
    const double s3 = Cross(d - c, a - c), s4 = Cross(d - c, b - c);
    return s1 * s2 < 0 && s3 * s4 < 0;
}

// Whether a bond from atom a to tip would cross a bond of the system or end near one of its
// atoms.
bool blocked(const Graph& g, const RingSystem& system, const Frame& f, int a, Vec tip) {
    for (int p : system.atoms) {
        if (p != a && Length(tip - f.pos[p]) < 0.5) return true;
        for (int q : g.adj[p])
            if (p < q && p != a && q != a && f.placed[q] &&
                crossing(f.pos[a], tip, f.pos[p], f.pos[q]))
                return true;
    }
    return false;
}

// Bonds out of the system, spread over the widest free angle of their atom as the layout
// places them, that would cross the system's bonds or end near its atoms (a bridge drawn
// inside a ring has its substituents pointing across the ring).
int crampedSubstituents(const Graph& g, const RingSystem& system, const Frame& f) {
    int cramped = 0;
    for (int a : system.atoms) {
        const auto outside = std::count_if(g.adj[a].begin(), g.adj[a].end(), [&](int b) {
            return !std::binary_search(system.atoms.begin(), system.atoms.end(), b);
        });
        const Gap gap = WidestGap(g, f, a);
        for (int i = 1; i <= outside; ++i)
            cramped += blocked(g, system, f, a,
                               f.pos[a] + Polar(gap.start + gap.width * i / (outside + 1)));
    }
    return cramped;
}

// Atoms on top of each other, an atom on or next to a bond it is not part of, or substituents
// without room: what a drawing from polygons may leave in a cage.
bool cluttered(const Graph& g, const RingSystem& system, const Frame& f) {
    if (crampedSubstituents(g, system, f) > 0) return true;
    for (int p : system.atoms)
        for (int a : system.atoms) {
            if (a != p && Length(f.pos[a] - f.pos[p]) < 0.5) return true;
            for (int b : g.adj[a])
                if (a < b && p != a && p != b && f.placed[b] &&
                    segmentDistance(f.pos[p], f.pos[a], f.pos[b]) < 0.4)
                    return true;
        }
    return false;
}

// Atoms a projection hides in their own bonds: two bonds of the system in one straight line
// through an atom that has no third (the atom reads as a bend-free line), or two bonds so close
// in direction that they read as one.
int hiddenAtoms(const Graph& g, const RingSystem& system, const Frame& f) {
    int hidden = 0;
    for (int a : system.atoms) {
        std::vector<Vec> bonds;
        for (int b : g.adj[a])
            if (f.placed[b]) bonds.push_back(f.pos[b] - f.pos[a]);
        bool lost = false;
        for (size_t i = 0; i < bonds.size(); ++i)
            for (size_t j = i + 1; j < bonds.size(); ++j) {
                const double cosine =
                    Dot(bonds[i], bonds[j]) / (Length(bonds[i]) * Length(bonds[j]));
                lost = lost || cosine > kOverlappingBonds ||
                       (bonds.size() == 2 && cosine < -kStraightBonds);
            }
        hidden += lost;
    }
    return hidden;
}

// The layout's score with what a projection adds weighed in: atoms drawn on or next to bonds
// they are not part of, substituents without room, atoms hidden in their bonds, and bonds crossing
// (a cube in perspective has two, which is fine when the alternative is bonds of twice the length).
double pictureScore(const Graph& g, const RingSystem& system, const Frame& f) {
    std::vector<std::pair<int, int>> bonds;
    for (int a : system.atoms)
        for (int b : g.adj[a])
            if (a < b && f.placed[b]) bonds.push_back({a, b});
    double penalty = 0;
    for (const auto& [a, b] : bonds) {
        for (int p : system.atoms) {
            const double gap = 0.4 - segmentDistance(f.pos[p], f.pos[a], f.pos[b]);
            if (p != a && p != b && gap > 0) penalty += 3 * gap * gap + 1;
        }
        for (const auto& [c, d] : bonds)
            if (a < c && crossing(f.pos[a], f.pos[b], f.pos[c], f.pos[d])) penalty += 0.25;
    }
    return LayoutScore(g, system, f) + penalty + crampedSubstituents(g, system, f) +
           hiddenAtoms(g, system, f);
}

// A drawing as seen through one face: the ring around the rest, every other atom at first at
// the mean of its neighbours (a drawing without crossing bonds for a cage whose faces are
// rings), then moved out to a circle for its count of bonds from the ring, one bond apart, in
// the direction it had.
std::vector<Point> outlinedBy(const Graph& g, const Ring& ring, const std::vector<int>& atoms) {
    std::vector<int> local(g.n, -1), depth(atoms.size(), -1), queue;
    for (size_t i = 0; i < atoms.size(); ++i) local[atoms[i]] = static_cast<int>(i);
    std::vector<Point> p(atoms.size(), Point{});
    for (size_t k = 0; k < ring.size(); ++k) {
        const Vec at = Polar(2 * M_PI * k / ring.size());
        p[local[ring[k]]] = {at.x, at.y, 0};
        depth[local[ring[k]]] = 0;
        queue.push_back(local[ring[k]]);
    }
    for (size_t head = 0; head < queue.size(); ++head)
        for (int w : g.adj[atoms[queue[head]]])
            if (const int lw = local[w]; lw >= 0 && depth[lw] < 0)
                depth[lw] = depth[queue[head]] + 1, queue.push_back(lw);
    for (int round = 0; round < kStressRounds; ++round)
        for (size_t i = 0; i < atoms.size(); ++i) {
            if (depth[i] == 0) continue;
            Point sum{};
            int count = 0;
            for (int w : g.adj[atoms[i]])
                if (const int lw = local[w]; lw >= 0)
                    sum[0] += p[lw][0], sum[1] += p[lw][1], ++count;
            if (count) p[i] = {sum[0] / count, sum[1] / count, 0};
        }
    const int deepest = depth[queue.back()];
    std::vector<int> shell(deepest + 1, 0);
    for (int d : depth) ++shell[d];
    // The innermost circle just holds its atoms a bond apart.
    const double inner = shell[deepest] > 1 ? 0.5 / std::sin(M_PI / shell[deepest]) : 0;
    for (size_t i = 0; i < atoms.size(); ++i) {
        const double angle = std::atan2(p[i][1], p[i][0]);
        const double radius = inner + 0.9 * (deepest - depth[i]);
        p[i] = {radius * std::cos(angle), radius * std::sin(angle), 0};
    }
    return p;
}

std::vector<Point> pointsOf(const std::vector<int>& atoms, const Frame& f) {
    std::vector<Point> out;
    for (int a : atoms) out.push_back({f.pos[a].x, f.pos[a].y, 0});
    return out;
}

}  // namespace

void LayCage(const Graph& g, const std::vector<Ring>& rings, const RingSystem& system,
             Frame& frame) {
    if (!cluttered(g, system, frame)) return;
    const std::vector<int>& atoms = system.atoms;
    const std::vector<std::vector<double>> d = targets(g, rings, system);
    std::vector<Point> space = classicalScaling(d);
    majorise(d, space);
    Frame best = frame;
    double bestScore = pictureScore(g, system, frame);
    for (const Point& dir : directions()) {
        Frame f = project(g, atoms, space, dir, frame);
        if (const double s = pictureScore(g, system, f); s < bestScore - 1e-9)
            bestScore = s, best = std::move(f);
    }
    std::vector<std::vector<Point>> starts{pointsOf(atoms, best)};
    // Every face of a small cage; one face of each size in a large one, whose faces of one size
    // mostly look alike (each face costs a relaxation of all pairs of atoms).
    const bool everyFace = system.rings.size() * atoms.size() <= kEveryFaceBudget;
    std::vector<size_t> sizes;
    for (int r : system.rings)
        if (everyFace || std::find(sizes.begin(), sizes.end(), rings[r].size()) == sizes.end()) {
            sizes.push_back(rings[r].size());
            starts.push_back(outlinedBy(g, rings[r], atoms));
        }
    for (std::vector<Point>& flat : starts)
        for (int relax = 0; relax < 2; ++relax) {
            if (relax) majorise(d, flat);
            Frame f = project(g, atoms, flat, Point{0, 0, 1}, frame);
            if (const double s = pictureScore(g, system, f); s < bestScore - 1e-9)
                bestScore = s, best = std::move(f);
        }
    frame = std::move(best);
}

}  // namespace qel::Layout2d::internal
