// The bitmap back end: lines, wedges and polygons filled with coverage-based anti-aliasing,
// labels through the platform's fonts (glyphs blended from their own coverage). Drawing at the
// final size keeps edges exact and costs no more than the picture's pixels; a supersampled
// drawing reduced afterwards would give only as many grey levels as samples, at many times the
// cost.
#include <algorithm>
#include <cmath>

#include "chem/depict_internal.h"

namespace qel::Depict {

using namespace detail;

namespace {

// Corners of a round line end, by radius in pixels.
int cornersFor(double radius) { return std::clamp(int(std::ceil(radius * 4)), 8, 32); }

struct Painter {
    TCanvas& canvas;
    double scale;  // pixels per point

    TPointF at(Pt p) const { return {p.x * scale, p.y * scale}; }
    void polygon(const std::vector<Pt>& pts, TColor colour) {
        std::vector<TPointF> corners;
        corners.reserve(pts.size());
        for (const Pt& p : pts) corners.push_back(at(p));
        canvas.GetBrush()->SetColor(colour);
        canvas.FillPolygonSmooth(corners);
    }
    void disc(Pt c, double radius, TColor colour) {
        const int n = cornersFor(radius * scale);
        std::vector<Pt> pts;
        for (int i = 0; i < n; ++i)
            pts.push_back({c.x + radius * std::cos(2 * M_PI * i / n),
                           c.y + radius * std::sin(2 * M_PI * i / n)});
        polygon(pts, colour);
    }
    // A stroke as a quadrilateral, with round ends where asked.
    void stroke(Pt p, Pt q, double width, TColor colour, bool roundEnds) {
        const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
        const double h = width / 2;
        if (len > 0) {
            const Pt n{-dy / len * h, dx / len * h};
            polygon({{p.x + n.x, p.y + n.y},
                     {q.x + n.x, q.y + n.y},
                     {q.x - n.x, q.y - n.y},
                     {p.x - n.x, p.y - n.y}},
                    colour);
        }
        if (roundEnds) disc(p, h, colour), disc(q, h, colour);
    }
    // Dashes three widths long, two apart, as the SVG's dash array has them.
    void dashedStroke(const Primitive& item) {
        const Pt p = item.points[0], q = item.points[1];
        const double len = std::hypot(q.x - p.x, q.y - p.y), dash = 3 * item.width,
                     period = 5 * item.width;
        if (period <= 0 || len <= 0) return;
        for (double s = 0; s < len; s += period) {
            const double e = std::min(len, s + dash);
            stroke({p.x + (q.x - p.x) * s / len, p.y + (q.y - p.y) * s / len},
                   {p.x + (q.x - p.x) * e / len, p.y + (q.y - p.y) * e / len}, item.width,
                   item.colour, false);
        }
    }
    void text(const Primitive& item, const std::string& family, const FontMetrics& m) {
        TFont& font = *canvas.GetFont();
        font.SetName(family);
        font.SetHeight(-std::max(1, int32_t(std::lround(item.fontSize * scale))));
        font.SetColor(item.colour);
        canvas.GetBrush()->SetStyle(bsClear);
        const Pt p = item.points[0];
        const int32_t top = int32_t(std::lround((p.y - m.ascent * item.fontSize) * scale));
        // Glyph by glyph at the measured advances: the font's hinted advances at small sizes
        // would let a long text (a name under a grid cell) drift from its place in the SVG.
        double x = p.x;
        for (char ch : item.text) {
            const std::string glyph(1, ch);
            canvas.TextOut(int32_t(std::lround(x * scale)), top, glyph);
            x += TextWidth(m, glyph, item.fontSize);
        }
        canvas.GetBrush()->SetStyle(bsSolid);
    }
    void draw(const Primitive& item, const std::string& family, const FontMetrics& m) {
        switch (item.kind) {
            case pkLine:
                if (item.dashed)
                    dashedStroke(item);
                else
                    stroke(item.points[0], item.points[1], item.width, item.colour, true);
                break;
            case pkWedge:
            case pkPolygon:
                polygon(item.points, item.colour);
                break;
            case pkHash:
                for (const auto& [p, q] : HashStrokes(item))
                    stroke(p, q, item.width, item.colour, false);
                break;
            case pkWavy:
                for (size_t i = 1; i < item.points.size(); ++i)
                    stroke(item.points[i - 1], item.points[i], item.width, item.colour, true);
                break;
            case pkText:
                text(item, family, m);
                break;
            case pkAnchor:
                break;
        }
    }
};

// The colours of the drawing's items over white, as 0x00RRGGBB pixels, each once.
std::vector<uint32_t> inkColours(const Drawing& d) {
    std::vector<uint32_t> colours;
    for (const Primitive& item : d.items) {
        const uint32_t c = item.colour,
                       pixel = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        if (item.kind != pkAnchor &&
            std::find(colours.begin(), colours.end(), pixel) == colours.end())
            colours.push_back(pixel);
    }
    return colours;
}

// Puts every pixel on the nearest of kLevels blends of an ink colour with white. Edges keep 16
// steps of coverage, as many as a 4 x 4 supersampled drawing has, and a picture of up to 16
// colours then has at most 256 and is written as a palette PNG: a third of the bytes, encoded
// several times faster than true colour.
// The blend of one of the inks with white nearest to pixel p (0x00RRGGBB).
uint32_t nearestStep(uint32_t p, const std::vector<uint32_t>& inks, int levels) {
    // Distances from white: the pixel's, and each ink's; the best level of an ink is the
    // pixel's projection onto it.
    auto channel = [](uint32_t v, int shift) { return 255 - int((v >> shift) & 0xFF); };
    const int pr = channel(p, 16), pg = channel(p, 8), pb = channel(p, 0);
    int best = 1 << 30;
    uint32_t snapped = p;
    for (uint32_t c : inks) {
        const int cr = channel(c, 16), cg = channel(c, 8), cb = channel(c, 0);
        const int norm = cr * cr + cg * cg + cb * cb;
        if (norm == 0) continue;
        const int dot = std::max(0, pr * cr + pg * cg + pb * cb);
        const int level = std::min(levels, (2 * dot * levels + norm) / (2 * norm));
        const int r = cr * level / levels, g = cg * level / levels, b = cb * level / levels;
        const int err = (pr - r) * (pr - r) + (pg - g) * (pg - g) + (pb - b) * (pb - b);
        if (err < best)
            best = err, snapped = uint32_t(((255 - r) << 16) | ((255 - g) << 8) | (255 - b));
    }
    return snapped;
}

// Puts every pixel on the nearest of 15 blends of an ink colour with white. Edges keep 16
// steps of coverage, as many as a 4 x 4 supersampled drawing has, and a picture of up to 16
// inks then has at most 256 colours and is written as a palette PNG: a third of the bytes,
// encoded several times faster than true colour.
void snapToCoverageLevels(const Drawing& d, TBitmap& bitmap) {
    constexpr int kLevels = 15;
    const std::vector<uint32_t> inks = inkColours(d);
    if (inks.empty() || inks.size() * kLevels >= 256) return;
    // An anti-aliased picture holds a few hundred colours: each is worked out once.
    constexpr uint32_t kSlots = 4096, kEmpty = 0xFFFFFFFF;
    std::vector<uint32_t> seen(kSlots, kEmpty), snapped(kSlots);
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bitmap.ScanLine(y));
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x) {
            const uint32_t p = row[x] & 0xFFFFFF;
            if (p == 0xFFFFFF) continue;
            const uint32_t slot = (p * 0x9E3779B1u) >> 20;
            if (seen[slot] != p) seen[slot] = p, snapped[slot] = nearestStep(p, inks, kLevels);
            row[x] = snapped[slot];
        }
    }
}

}  // namespace

std::unique_ptr<TBitmap> ToBitmap(const Drawing& d, double scale) {
    if (!(scale > 0) || d.width <= 0 || d.height <= 0) return nullptr;
    const double w = std::ceil(d.width * scale), h = std::ceil(d.height * scale);
    if (w > kMaxBitmapSide || h > kMaxBitmapSide) return nullptr;
    auto picture = std::make_unique<TBitmap>(int32_t(w), int32_t(h));
    TCanvas& canvas = *picture->GetCanvas();
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, int32_t(w), int32_t(h)));
    Painter painter{canvas, scale};
    const FontMetrics& metrics = MetricsOf(d.fontFamily);
    for (const Primitive& item : d.items) painter.draw(item, d.fontFamily, metrics);
    return picture;
}

std::vector<uint8_t> ToPng(const Drawing& d, double scale) {
    const std::unique_ptr<TBitmap> bitmap = ToBitmap(d, scale);
    if (!bitmap) return {};
    snapToCoverageLevels(d, *bitmap);
    return bitmap->SaveToPngBytes();
}

}  // namespace qel::Depict
