// The drawing description of a record: positions, labels, bonds, highlights, and the fit.
#include <algorithm>
#include <cmath>

#include "chem/depict_internal.h"

namespace qel::Depict {

using Cstruct::TCTab;
using namespace detail;

namespace {

// In bond lengths: the radius of an atom's highlight and the width of a bond's.
constexpr double kHighlightRadius = 0.32;
constexpr double kHighlightWidth = 0.34;
// Number of corners of the polygon that stands in for each atom's highlight circle.
constexpr int kHighlightCorners = 20;
// Fitting into a fixed size shrinks the drawing; labels do not shrink quite in proportion, so
// a few rounds may be needed.
constexpr int kFitRounds = 4;

// Compares every atom's x and y exactly with atom 1's; with zero or one atom the loop never runs
// and the answer is true, so DrawProblem only asks when there are at least two atoms.
bool allOnOnePoint(const TCTab& tab) {
    for (int i = 2; i <= tab.GetNAtoms(); ++i)
        if (tab.GetCoords(i, 1) != tab.GetCoords(1, 1) ||
            tab.GetCoords(i, 2) != tab.GetCoords(1, 2))
            return false;
    return true;
}

// Atom positions in points, y turned downwards, scaled so the mean bond is bondLength.
std::vector<Pt> positionsOf(const TCTab& tab, double bondLength) {
    double minX, minY, maxX, maxY, meanX, meanY;
    // The returned value is used as the mean bond length; when it is at most 1e-6 (for instance
    // with no bonds) the raw coordinates are multiplied by bondLength instead. Example: mean 1.5
    // and bondLength 20 give scale 13.33.
    const double mean = tab.CalcMolExtents(minX, minY, maxX, maxY, meanX, meanY);
    const double scale = mean > 1e-6 ? bondLength / mean : bondLength;
    // Slot 0 is left unused so atom numbers, which start at 1, index the vector directly.
    std::vector<Pt> pos(tab.GetNAtoms() + 1);
    for (int i = 1; i <= tab.GetNAtoms(); ++i)
        pos[i] = {tab.GetCoords(i, 1) * scale, -tab.GetCoords(i, 2) * scale};
    return pos;
}

// Builds a closed polygon of kHighlightCorners points on a circle of radius r around c, tagged
// with the atom and marked as a highlight.
Primitive disc(Pt c, double r, TColor colour, int atom) {
    Primitive item;
    item.kind = pkPolygon;
    item.colour = colour;
    item.atom = atom;
    item.highlight = true;
    for (int i = 0; i < kHighlightCorners; ++i) {
        const double t = 2 * M_PI * i / kHighlightCorners;
        item.points.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    return item;
}

// Adds one band for each bond whose two ends are both listed, then one disc for each listed atom.
// Numbers outside 1 to the atom count are ignored, and repeated numbers change nothing.
void addHighlights(const Options& o, const std::vector<Pt>& pos, const std::vector<Bond>& bonds,
                   std::vector<Primitive>& items) {
    if (o.highlightAtoms.empty()) return;
    std::vector<char> lit(pos.size(), 0);
    for (int a : o.highlightAtoms)
        if (a >= 1 && a < int(pos.size())) lit[a] = 1;
    for (size_t i = 0; i < bonds.size(); ++i) {
        if (!lit[bonds[i].a] || !lit[bonds[i].b]) continue;
        Primitive band;
        band.points = {pos[bonds[i].a], pos[bonds[i].b]};
        // Band width scales with bond length: 0.34 times 20 gives 6.8 points.
        band.width = kHighlightWidth * o.bondLength;
        band.colour = o.highlightColour;
        // Bond ids are 1-based and match the ids naturalDrawing gives AddBondItems.
        band.bond = int(i) + 1;
        band.highlight = true;
        items.push_back(std::move(band));
    }
    for (size_t a = 1; a < pos.size(); ++a)
        if (lit[a])
            items.push_back(
                disc(pos[a], kHighlightRadius * o.bondLength, o.highlightColour, int(a)));
}

// Moves every item by (dx, dy).
void shift(std::vector<Primitive>& items, double dx, double dy) {
    for (Primitive& item : items)
        for (Pt& p : item.points) p.x += dx, p.y += dy;
}

// The drawing at the options' scale, its ink starting at the margin.
Drawing naturalDrawing(const TCTab& tab, const Cstruct::MolExtras* extras, const Options& o) {
    // The order matters. Labels are made before the bond items because Scene hands them to
    // AddBondItems, and a label's box is where bonds stop. Highlights go into the item list first
    // so that everything added later is painted over them.
    const Style style = StyleOf(o);
    const std::vector<Pt> pos = positionsOf(tab, o.bondLength);
    std::vector<AtomLabel> labels(pos.size());
    for (int a = 1; a <= tab.GetNAtoms(); ++a) labels[a] = MakeLabel(tab, a, pos, style);
    std::vector<Pt> ringCentres;
    std::vector<Bond> bonds = BondsOf(tab, extras, pos, ringCentres);
    // Only when Kekule drawing is asked for; otherwise aromatic bonds keep the drawn order BondsOf
    // gave them.
    if (o.aromatic == asKekule) AssignKekule(tab, bonds);
    Drawing d;
    d.fontFamily = o.fontFamily;
    addHighlights(o, pos, bonds, d.items);
    const Scene scene{tab, pos, labels, ringCentres, style};
    for (size_t i = 0; i < bonds.size(); ++i) AddBondItems(scene, bonds[i], int(i) + 1, d.items);
    for (int a = 1; a <= tab.GetNAtoms(); ++a) {
        // The anchor records the atom's position with no ink; the bitmap painter skips it, but its
        // point still counts toward the ink box below.
        Primitive anchor;
        anchor.kind = pkAnchor;
        anchor.points = {pos[a]};
        anchor.atom = a;
        d.items.push_back(std::move(anchor));
        for (Primitive& run : labels[a].runs) d.items.push_back(std::move(run));
    }
    // The ink box is the union of every item's extent, with text measured through the font's
    // metrics.
    Box ink;
    for (const Primitive& item : d.items) {
        const Extent e = ExtentOf(item, o.fontFamily);
        ink.Add(Pt{e.left, e.top});
        ink.Add(Pt{e.right, e.bottom});
    }
    // With no extent at all the drawing is returned unshifted, keeping the default width and
    // height.
    if (ink.Empty()) return d;
    // Moves the ink's top-left corner to (margin, margin). Example: ink from x = -30 to 50 with
    // margin 10 gives a shift of 40 and a width of 100.
    shift(d.items, o.margin - ink.left, o.margin - ink.top);
    d.width = ink.right - ink.left + 2 * o.margin;
    d.height = ink.bottom - ink.top + 2 * o.margin;
    return d;
}

}  // namespace

// An empty string means the record can be drawn; only two or more atoms on one point are flagged.
std::string DrawProblem(const TCTab& tab) {
    if (tab.GetNAtoms() > 1 && allOnOnePoint(tab)) return kNoCoordinates;
    return {};
}

Drawing Describe(const TCTab& tab, const Cstruct::MolExtras* extras, const Options& options) {
    // Empty tables and flagged ones both give a default Drawing.
    if (tab.GetNAtoms() == 0 || !DrawProblem(tab).empty()) return {};
    Drawing d = naturalDrawing(tab, extras, options);
    // A non-positive target width or height keeps the natural size.
    if (options.width <= 0 || options.height <= 0) return d;
    const double m = options.margin;
    Options smaller = options;
    // Fixing the resolved font size and line width before scaling makes them shrink with the
    // bonds. Left at 0, StyleOf would derive them again with its floors of 6 and 0.6 points.
    const Style base = StyleOf(options);
    smaller.fontSize = base.fontSize;
    smaller.lineWidth = base.lineWidth;
    for (int round = 0; round < kFitRounds; ++round) {
        // The fit ratio is taken on the inner areas, without margins. Example: width 300, margin
        // 10 and a drawing 580 wide give 280 / 560 = 0.5.
        const double room = std::min((options.width - 2 * m) / (d.width - 2 * m),
                                     (options.height - 2 * m) / (d.height - 2 * m));
        // Stops once the drawing fits, or when the ratio is not positive.
        if (room >= 1 || room <= 0) break;
        for (double* size : {&smaller.bondLength, &smaller.fontSize, &smaller.lineWidth})
            *size *= room;
        d = naturalDrawing(tab, extras, smaller);
    }
    // Centres the drawing in the target; the reported size then becomes the target size.
    shift(d.items, (options.width - d.width) / 2, (options.height - d.height) / 2);
    d.width = options.width;
    d.height = options.height;
    return d;
}

// Every cell gets the largest width and height among the drawings, widened so that each name fits
// with a margin on both sides. A row also gets a name line whenever any names are given.
Drawing Grid(const std::vector<Drawing>& cells, const std::vector<std::string>& names, int columns,
             const Options& options) {
    Drawing grid;
    grid.fontFamily = options.fontFamily;
    if (cells.empty()) return grid;
    // Example: 5 cells with 8 columns asked give 5 columns; 0 or fewer columns become 1.
    columns = std::clamp(columns, 1, int(cells.size()));
    const Style style = StyleOf(options);
    double cellW = 0, cellH = 0;
    for (const Drawing& c : cells)
        cellW = std::max(cellW, c.width), cellH = std::max(cellH, c.height);
    const double nameLine = style.fontSize * 1.4;
    for (const std::string& n : names)
        cellW = std::max(cellW, TextWidth(*style.metrics, n, style.fontSize) + 2 * options.margin);
    // The name line is added when the names vector is non-empty, even if some of its names are
    // empty.
    const double rowH = cellH + (names.empty() ? 0 : nameLine);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Example with 3 columns: cell 4 goes to column 1 of row 1.
        const double x = (i % columns) * cellW, y = (i / columns) * rowH;
        std::vector<Primitive> items = cells[i].items;
        shift(items, x + (cellW - cells[i].width) / 2, y + (cellH - cells[i].height) / 2);
        if (i < names.size() && !names[i].empty()) {
            Primitive name;
            name.kind = pkText;
            name.text = names[i];
            name.fontSize = style.fontSize;
            const double w = TextWidth(*style.metrics, names[i], style.fontSize);
            // The name's baseline sits one font size below the cell area, and the name is centred
            // across the cell width.
            name.points = {{x + (cellW - w) / 2, y + cellH + style.fontSize}};
            items.push_back(std::move(name));
        }
        for (Primitive& item : items) {
            // Each item is tagged with its 1-based cell number.
            item.record = int(i) + 1;
            grid.items.push_back(std::move(item));
        }
    }
    grid.width = cellW * columns;
    // Rows are rounded up: 5 cells in 3 columns make 2 rows.
    grid.height = rowH * double((cells.size() + columns - 1) / columns);
    return grid;
}

// Text is boxed from its baseline point: ascent above, descent below and the summed advances
// across. Other items take their points padded by half their width. An item with no points gives a
// default Extent.
Extent ExtentOf(const Primitive& item, const std::string& fontFamily) {
    Box box;
    if (item.kind == pkText && !item.points.empty()) {
        const FontMetrics& m = MetricsOf(fontFamily);
        const Pt p = item.points[0];
        box.Add(Pt{p.x, p.y - m.ascent * item.fontSize});
        box.Add(Pt{p.x + TextWidth(m, item.text, item.fontSize), p.y + m.descent * item.fontSize});
    } else {
        for (const Pt& p : item.points) box.Add(p, item.width / 2);
    }
    if (box.Empty()) return {};
    return {box.left, box.top, box.right, box.bottom};
}

// Expects the tip followed by the two base corners, and returns nothing for any other count.
// Stroke i spans the two sides at fraction i/n from the tip. Example: length 20 and width 1 give n
// = 6, so strokes fall at 1/6 up to the base itself.
std::vector<std::pair<Pt, Pt>> HashStrokes(const Primitive& hash) {
    std::vector<std::pair<Pt, Pt>> strokes;
    if (hash.points.size() != 3) return strokes;
    const Pt tip = hash.points[0], s1 = hash.points[1], s2 = hash.points[2];
    const double len = std::hypot((s1.x + s2.x) / 2 - tip.x, (s1.y + s2.y) / 2 - tip.y);
    // Strokes about three line widths apart; the first a little away from the tip.
    const int n = std::max(3, int(len / std::max(hash.width * 3, 1e-6)));
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        strokes.push_back({{tip.x + (s1.x - tip.x) * t, tip.y + (s1.y - tip.y) * t},
                           {tip.x + (s2.x - tip.x) * t, tip.y + (s2.y - tip.y) * t}});
    }
    return strokes;
}

}  // namespace qel::Depict
