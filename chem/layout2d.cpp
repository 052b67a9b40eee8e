// The 2D layout as a whole: connected parts laid out one by one, each turned so that its longest
// extent runs along x, then set side by side.
#include "chem/layout2d.h"

#include <algorithm>

#include "chem/layout2d_internal.h"

namespace qel::Layout2d {

using namespace internal;

namespace {

// This value is used when options.bondLength is not positive or not finite. It scales the
// unit-bond layout to Angstrom.
constexpr double kDefaultBondLength = 1.5;

// Each part is found breadth-first, using the part itself as the queue. The outer loop scans atoms
// in ascending order, so parts come in the order of their lowest atom, and each part is then
// sorted ascending.
std::vector<std::vector<int>> connectedParts(const Graph& g) {
    std::vector<int> partOf(g.n, -1);
    std::vector<std::vector<int>> parts;
    for (int s = 0; s < g.n; ++s) {
        if (partOf[s] >= 0) continue;
        std::vector<int> part{s};
        partOf[s] = static_cast<int>(parts.size());
        for (size_t head = 0; head < part.size(); ++head)
            for (int w : g.adj[part[head]])
                if (partOf[w] < 0) partOf[w] = partOf[s], part.push_back(w);
        std::sort(part.begin(), part.end());
        parts.push_back(std::move(part));
    }
    return parts;
}

// Turns the part about its centre so that its main axis of inertia runs along x. A part with no
// main axis (a regular polygon) keeps the orientation it was built in.
void alongX(const std::vector<int>& atoms, Frame& f) {
    Vec centre;
    for (int a : atoms) centre = centre + f.pos[a];
    // A connected part always holds at least its starting atom, so this division is never by zero.
    centre = centre * (1.0 / atoms.size());
    double sxx = 0, syy = 0, sxy = 0;
    for (int a : atoms) {
        const Vec d = f.pos[a] - centre;
        sxx += d.x * d.x, syy += d.y * d.y, sxy += d.x * d.y;
    }
    // This is the difference between the principal second moments. It is zero when sxx equals syy
    // and sxy is 0, as for a regular polygon or a single atom.
    const double spread = std::hypot(sxx - syy, 2 * sxy);
    // The relative test skips shapes that are nearly round. The absolute test catches a single
    // atom, whose sums are all zero.
    if (spread < 1e-3 * (sxx + syy) || spread < 1e-9) return;
    // For atoms along y = x, sxx equals syy and sxy is positive, so atan2 gives pi/2 and the turn
    // is -pi/4.
    const double turn = -0.5 * std::atan2(2 * sxy, sxx - syy);
    // The positions come out centred on the origin as well as turned.
    for (int a : atoms) f.pos[a] = Rotate(f.pos[a] - centre, turn);
}

struct Box {
    double minX, maxX, minY, maxY;
};

Box boxOf(const std::vector<int>& atoms, const Frame& f) {
    // The box starts at the first atom's position, so atoms must not be empty.
    Box b{f.pos[atoms[0]].x, f.pos[atoms[0]].x, f.pos[atoms[0]].y, f.pos[atoms[0]].y};
    for (int a : atoms) {
        b.minX = std::min(b.minX, f.pos[a].x), b.maxX = std::max(b.maxX, f.pos[a].x);
        b.minY = std::min(b.minY, f.pos[a].y), b.maxY = std::max(b.maxY, f.pos[a].y);
    }
    return b;
}

}  // namespace

bool NeedsLayout(const Cstruct::TCTab& tab) {
    const int n = tab.GetNAtoms();
    if (n == 0) return false;
    bool flat = true, onePoint = true;
    for (int a = 1; a <= n; ++a) {
        // A single non-zero z marks the table as 3D and not flat. Atoms are numbered from 1.
        flat = flat && tab.GetCoords(a, 3) == 0;
        onePoint = onePoint && tab.GetCoords(a, 1) == tab.GetCoords(1, 1) &&
                   tab.GetCoords(a, 2) == tab.GetCoords(1, 2);
    }
    // One atom is a point however it is placed; it needs a layout only when nothing is set.
    if (n == 1) return !tab.GetCoordsPresent();
    // Two or more atoms stacked on one point need a layout even when they are flat.
    return !flat || onePoint;
}

LayoutResult Compute2DCoords(Cstruct::TCTab& tab, const LayoutOptions& options) {
    LayoutResult result;
    // A zero gap is accepted, so parts touch. A negative or non-finite gap falls back to 1.5.
    const double bond = options.bondLength > 0 && std::isfinite(options.bondLength)
                            ? options.bondLength
                            : kDefaultBondLength;
    const double gap =
        options.partGap >= 0 && std::isfinite(options.partGap) ? options.partGap : 1.5;
    // Rings and ring systems are found once for the whole graph and shared by every part.
    const Graph g = ReadGraph(tab);
    const std::vector<Ring> rings = FindRings(g);
    const std::vector<RingSystem> systems = GroupRings(rings, g.n);
    result.rings = static_cast<int32_t>(rings.size());
    result.ringSystems = static_cast<int32_t>(systems.size());
    Frame all(g.n);
    double left = 0;
    for (const std::vector<int>& part : connectedParts(g)) {
        // Each part gets a fresh frame sized for all atoms, so LayPart and Untangle index it by
        // graph atom number.
        Frame f(g.n);
        LayPart(g, rings, systems, part, f);
        Untangle(g, rings, part, f);
        alongX(part, f);
        const Box box = boxOf(part, f);
        // The part's left edge moves to left and its box is centred on y = 0. For a first part
        // spanning x from -2 to 3, the shift is +2, so it lies on 0..5 and left becomes 6.5 with a
        // gap of 1.5.
        const Vec shift{left - box.minX, -(box.minY + box.maxY) / 2};
        for (int a : part) all.pos[a] = f.pos[a] + shift;
        left += box.maxX - box.minX + gap;
        ++result.parts;
    }
    for (int a = 0; a < g.n; ++a) {
        // Graph atom a is table atom a + 1. The layout is built in unit bonds, so multiplying by
        // bond gives Angstrom.
        tab.SetCoords(a + 1, 1, static_cast<float>(all.pos[a].x * bond));
        tab.SetCoords(a + 1, 2, static_cast<float>(all.pos[a].y * bond));
        tab.SetCoords(a + 1, 3, 0.0f);
    }
    tab.SetCoordUnit(Cstruct::cuAngstrom);
    // The threshold is half a bond, measured on the scaled coordinates just written.
    result.closeContacts = CountCloseContacts(tab, 0.5 * bond);
    return result;
}

int32_t CountCloseContacts(const Cstruct::TCTab& tab, double minDistance) {
    const int n = tab.GetNAtoms();
    int32_t count = 0;
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b) {
            const double dx = tab.GetCoords(a, 1) - tab.GetCoords(b, 1);
            const double dy = tab.GetCoords(a, 2) - tab.GetCoords(b, 2);
            // Each pair is checked once, using x and y only, and the comparison adds 1 when true.
            count += std::hypot(dx, dy) < minDistance;
        }
    return count;
}

}  // namespace qel::Layout2d
