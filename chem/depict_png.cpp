// The bitmap back end. Every primitive is drawn kSupersample times larger on white and reduced
// with a box filter: polygons then get 16 levels of edge coverage, as do the glyphs (already
// blended from their own coverage). Large pictures are drawn in bands of rows, so memory stays
// bounded by the width.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "chem/depict_internal.h"

namespace qel::Depict {

using namespace detail;

namespace {

constexpr int kSupersample = 4;
constexpr int kBandRows = 64;  // output rows drawn at a time

// Maps drawing points onto the large band's pixels.
struct Painter {
    TCanvas& canvas;
    double scale;  // large pixels per point
    double top;    // large-pixel row of the band's top

    TPoint at(Pt p) const {
        return TPoint(int32_t(std::lround(p.x * scale)), int32_t(std::lround(p.y * scale - top)));
    }
    void fill(TColor colour) {
        canvas.GetPen()->SetStyle(psClear);
        canvas.GetBrush()->SetStyle(bsSolid);
        canvas.GetBrush()->SetColor(colour);
    }
    void polygon(const std::vector<Pt>& pts, TColor colour) {
        fill(colour);
        std::vector<TPoint> corners;
        for (const Pt& p : pts) corners.push_back(at(p));
        canvas.Polygon(corners);
    }
    void disc(Pt c, double radius, TColor colour) {
        fill(colour);
        const double r = std::max(radius * scale, 0.5);
        const double x = c.x * scale, y = c.y * scale - top;
        canvas.Ellipse(int32_t(std::lround(x - r)), int32_t(std::lround(y - r)),
                       int32_t(std::lround(x + r)) + 1, int32_t(std::lround(y + r)) + 1);
    }
    // A stroke as a quadrilateral, with round ends where asked.
    void stroke(Pt p, Pt q, double width, TColor colour, bool roundEnds) {
        const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
        const double h = std::max(width / 2, 0.5 / scale);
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
    void dashedStroke(const Primitive& item) {
        const Pt p = item.points[0], q = item.points[1];
        const double len = std::hypot(q.x - p.x, q.y - p.y), dash = 3 * item.width,
                     period = 5 * item.width;
        if (period <= 0) return;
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
        canvas.TextOut(int32_t(std::lround(p.x * scale)),
                       int32_t(std::lround((p.y - m.ascent * item.fontSize) * scale - top)),
                       item.text);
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
        }
    }
};

void paintWhite(TBitmap& b) {
    TCanvas& c = *b.GetCanvas();
    c.GetBrush()->SetStyle(bsSolid);
    c.GetBrush()->SetColor(clWhite);
    c.FillRect(Rect(0, 0, b.GetWidth(), b.GetHeight()));
}

}  // namespace

std::unique_ptr<TBitmap> ToBitmap(const Drawing& d, double scale) {
    const int32_t w = int32_t(std::ceil(d.width * scale)), h = int32_t(std::ceil(d.height * scale));
    if (w < 1 || h < 1 || w > kMaxBitmapSide || h > kMaxBitmapSide || !(scale > 0)) return nullptr;
    const FontMetrics& metrics = MetricsOf(d.fontFamily);
    auto picture = std::make_unique<TBitmap>(w, h);
    TBitmap large(w * kSupersample, kBandRows * kSupersample), band;
    for (int32_t y0 = 0; y0 < h; y0 += kBandRows) {
        paintWhite(large);
        Painter painter{*large.GetCanvas(), scale * kSupersample, double(y0) * kSupersample};
        for (const Primitive& item : d.items) painter.draw(item, d.fontFamily, metrics);
        band.ReduceFrom(large, kSupersample);
        for (int32_t y = y0; y < std::min(h, y0 + kBandRows); ++y)
            std::memcpy(picture->ScanLine(y), band.ScanLine(y - y0), size_t(w) * 4);
    }
    return picture;
}

std::vector<uint8_t> ToPng(const Drawing& d, double scale) {
    const std::unique_ptr<TBitmap> bitmap = ToBitmap(d, scale);
    return bitmap ? bitmap->SaveToPngBytes() : std::vector<uint8_t>();
}

}  // namespace qel::Depict
