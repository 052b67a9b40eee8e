/*
 * Draws onto a bitmap's 32-bit surface through one raster::Dc that the canvas owns. Each drawing
 * method calls Changing, then realize, then one raster primitive, then Changed. realize loads the
 * target surface, origin, clip, pen, brush, fill rule and pen position into the Dc. Coordinates
 * are logical, shifted by FOrigin. The clip is the target's size, narrowed by the bounds and by
 * any IntersectClipRect. Block transfers read another canvas's surface and go through blitFrom.
 */
#include <algorithm>
#include <vector>

#include "platform/fonts/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_internal.h"
#include "platform/raster/raster.h"

namespace qel {

namespace {

// The platform's binary raster operation codes of the pen modes, in TPenMode order.
constexpr int kRop2OfMode[16] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};

// System colours are resolved first, and the mask drops the high byte: clNone (0x1FFFFFFF) is not
// a system colour, so it reaches toPixel as 0xFFFFFF.
uint32_t pixelOf(TColor c) { return raster::toPixel(ColorToRGB(c) & 0xFFFFFF); }

raster::Rect toRaster(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// The points in the pixel engine's form, in a buffer kept per thread: figures are drawn in paint
// loops, which should not allocate each time.
std::span<const raster::Point> toRaster(std::span<const TPoint> points) {
    // The returned span points into this buffer, so it is valid only until the next call on the
    // same thread; every caller hands it straight to one raster call.
    thread_local std::vector<raster::Point> buffer;
    buffer.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) buffer[i] = {points[i].X, points[i].Y};
    return buffer;
}

TRect intersect(const TRect& a, const TRect& b) {
    TRect r;
    IntersectRect(r, a, b);
    return r;
}

}  // namespace

// The Dc is made once and reused, so fields that realize skips (the pen fields when pen is false)
// keep their last values.
TCanvas::TCanvas() : FDc(std::make_unique<raster::Dc>()) {}
TCanvas::~TCanvas() = default;

// A new target drops any clip rectangle narrowed on the old one.
void TCanvas::SetTarget(TBitmap* target, TPoint origin, const TRect& bounds) {
    FTarget = target;
    FOrigin = origin;
    FBounds = bounds;
    FWholeTarget = false;
    FClipped = false;
}

void TCanvas::SetTarget(TBitmap* target) {
    SetTarget(target, {0, 0}, {});
    // Set after the call so that deviceBounds ignores the empty bounds and follows the bitmap's
    // current size.
    FWholeTarget = true;
}

TRect TCanvas::deviceBounds() const {
    if (FTarget == nullptr) return {};
    const TRect all{0, 0, FTarget->GetWidth(), FTarget->GetHeight()};
    // Example: a 100x50 bitmap with bounds {90, 40, 120, 60} gives {90, 40, 100, 50}.
    return FWholeTarget ? all : intersect(all, FBounds);
}

TRect TCanvas::GetClipRect() const {
    TRect r = deviceBounds();
    // Device to logical: origin (10, 20) turns {0, 0, 100, 50} into {-10, -20, 90, 30}.
    OffsetRect(r, -FOrigin.X, -FOrigin.Y);
    return FClipped ? intersect(r, FClip) : r;
}

void TCanvas::IntersectClipRect(const TRect& r) {
    // GetClipRect already includes any earlier FClip, so repeated calls only narrow.
    FClip = intersect(GetClipRect(), r);
    FClipped = true;
}

void TCanvas::ResetClipRect() { FClipped = false; }

int TCanvas::SetStretchBltMode(int mode) {
    const int old = FStretchMode;
    // Modes outside 1..4 are ignored, but the current mode is still returned.
    if (mode >= BLACKONWHITE && mode <= HALFTONE) FStretchMode = mode;
    return old;
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

// Brings the pixel engine's state up to date with the pen, brush and clip rectangle.
raster::Dc& TCanvas::realize(bool pen, bool brush, bool write) {
    // Raised before the Dc is touched. Drawing methods have already fired OnChanging by then.
    if (FTarget == nullptr) throw EInvalidGraphicOperation("Canvas does not allow drawing");
    raster::Dc& dc = *FDc;
    // Reading leaves the bitmap's pixel-format rows valid.
    dc.surface = write ? &GraphicsAccess::Surface(*FTarget)
                       : const_cast<raster::Surface*>(&GraphicsAccess::ReadSurface(*FTarget));
    dc.originX = FOrigin.X;
    dc.originY = FOrigin.Y;
    // The logical clip is shifted back by the origin, because the Dc holds it in device
    // coordinates.
    TRect clip = GetClipRect();
    OffsetRect(clip, FOrigin.X, FOrigin.Y);
    dc.clip = toRaster(clip);
    if (pen) {
        dc.penPixel = pixelOf(FPen.GetColor());
        dc.penWidth = FPen.GetWidth();
        dc.penStyle = static_cast<raster::PenStyle>(FPen.GetStyle());
        // The mode is masked to 4 bits to index the table: pmCopy (4) gives 13.
        dc.rop2 = kRop2OfMode[FPen.GetMode() & 15];
    }
    // Pen figures load the brush too: closed figures fill with it, and dashed thin pens paint
    // their gaps in its colour.
    if (brush || pen) {
        dc.brushPixel = pixelOf(FBrush.GetColor());
        dc.brushStyle = static_cast<raster::BrushStyle>(FBrush.GetStyle());
    }
    dc.winding = FWinding;
    // The pen position is copied on every call, so MoveTo needs to store only FPenPos.
    dc.curX = FPenPos.X;
    dc.curY = FPenPos.Y;
    return dc;
}

void TCanvas::MoveTo(int32_t x, int32_t y) { FPenPos = {x, y}; }

void TCanvas::LineTo(int32_t x, int32_t y) {
    Changing();
    raster::lineTo(realize(true, true), x, y);
    // The pen position is taken from the arguments, not read back from the Dc.
    FPenPos = {x, y};
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    Changing();
    // Unlike LineTo, the pen position stays where it was.
    raster::polyline(realize(true, true), toRaster(points));
    Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points) {
    Changing();
    raster::polygon(realize(true, true), toRaster(points));
    Changed();
}

void TCanvas::FillPolygonSmooth(std::span<const TPointF> points) {
    Changing();
    raster::Dc& dc = realize(false, true);
    std::vector<raster::PointF> pts;
    pts.reserve(points.size());
    for (const TPointF& p : points) pts.push_back({p.X, p.Y});
    // Only the brush pixel is used. The pen fields left in the Dc do not matter here.
    raster::fillPolygonSmooth(dc, pts, dc.brushPixel);
    Changed();
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Changing();
    raster::rectangle(realize(true, true), x1, y1, x2, y2);
    Changed();
}

void TCanvas::RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    Changing();
    raster::roundRect(realize(true, true), x1, y1, x2, y2, x3, y3);
    Changed();
}

void TCanvas::FillRect(const TRect& r) {
    // A clear brush returns before Changing, so no events fire and an unbound canvas does not
    // raise.
    if (FBrush.GetStyle() == bsClear) return;
    Changing();
    raster::Dc& dc = realize(false, true);
    raster::Paint paint = raster::brushPaint(dc);
    // The mix becomes a plain copy of the brush pixel, so the pen mode has no effect on the fill.
    paint.mix = raster::makeMix(raster::kRopCopyPen, dc.brushPixel);
    raster::fillRect(dc, toRaster(r), paint);
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    Changing();
    raster::Dc& dc = realize(false, true);
    // Only the copy mix is passed for the border.
    raster::frameRect(dc, toRaster(r), {raster::makeMix(raster::kRopCopyPen, dc.brushPixel)});
    Changed();
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Changing();
    raster::ellipse(realize(true, true), x1, y1, x2, y2);
    Changed();
}

void TCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                  int32_t x4, int32_t y4) {
    Changing();
    // Arc, Pie and Chord share one raster call and differ only in ArcKind.
    raster::arc(realize(true, true), raster::ArcKind::arc, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                  int32_t x4, int32_t y4) {
    Changing();
    raster::arc(realize(true, true), raster::ArcKind::pie, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                    int32_t x4, int32_t y4) {
    Changing();
    raster::arc(realize(true, true), raster::ArcKind::chord, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

TColor TCanvas::GetPixels(int32_t x, int32_t y) {
    // An unbound canvas reads as CLR_INVALID instead of raising. No change events fire.
    if (FTarget == nullptr) return CLR_INVALID;
    // write = false takes the read surface, which leaves the bitmap's format rows valid.
    raster::Dc& dc = realize(false, false, false);
    uint32_t p = 0;
    return raster::getPixel(dc, x, y, p) ? raster::toRgb(p) : CLR_INVALID;
}

void TCanvas::SetPixels(int32_t x, int32_t y, TColor color) {
    Changing();
    // Neither pen nor brush is realised, only the target and the clip.
    raster::setPixel(realize(false, false), x, y, pixelOf(color));
    Changed();
}

int32_t TCanvas::TextWidth(const std::string& text) {
    // Text measurement needs only the font, not a target.
    return GraphicsAccess::Realized(FFont).textWidth(text);
}

int32_t TCanvas::TextHeight(const std::string&) {
    return GraphicsAccess::Realized(FFont).metrics().height;
}

TSize TCanvas::TextExtent(const std::string& text) { return {TextWidth(text), TextHeight(text)}; }

// No change events fire here; TextOut and TextRect wrap the call.
void TCanvas::drawText(int32_t x, int32_t y, const std::string& text, const TRect* clip) {
    raster::Dc& dc = realize(false, true);
    const fonts::Font& font = GraphicsAccess::Realized(FFont);
    const raster::Rect rc = clip ? toRaster(*clip) : raster::Rect{};
    // The background box is drawn only for TextOut (no clip) with a solid brush. TextRect fills
    // its rectangle itself, and hatched brushes get no box.
    if (!clip && FBrush.GetStyle() == bsSolid) {
        // The text's box, turned with the text, in the brush colour.
        raster::Point c[4];
        font.boxCorners(x, y, text, c);
        const raster::Paint bg{raster::makeMix(raster::kRopCopyPen, dc.brushPixel), nullptr};
        // A multiple of 3600 (0, 3600, -3600) keeps the box upright, so corners 0 and 2 make a
        // rectangle. Other angles fill the four turned corners as a polygon.
        if (FFont.GetOrientation() % 3600 == 0)
            raster::fillRect(dc, {c[0].x, c[0].y, c[2].x, c[2].y}, bg);
        else
            raster::fillPolygon(dc, c, false, bg);
    }
    font.draw(dc, x, y, text, pixelOf(FFont.GetColor()), clip ? &rc : nullptr);
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    Changing();
    drawText(x, y, text, nullptr);
    // The pen advances horizontally by the text width, even for rotated text.
    FPenPos = {x + TextWidth(text), y};
    Changed();
}

void TCanvas::TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text) {
    Changing();
    raster::Dc& dc = realize(false, true);
    if (FBrush.GetStyle() != bsClear)
        raster::fillRect(dc, toRaster(r), {raster::makeMix(raster::kRopCopyPen, dc.brushPixel)});
    drawText(x, y, text, &r);
    Changed();
}

void TCanvas::Draw(int32_t x, int32_t y, TGraphic* graphic) {
    // A null or empty graphic is silently skipped. The graphic's own Draw does the work on this
    // canvas.
    if (graphic == nullptr || graphic->Empty()) return;
    graphic->Draw(*this, Bounds(x, y, graphic->GetWidth(), graphic->GetHeight()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
    if (graphic == nullptr || graphic->Empty()) return;
    graphic->Draw(*this, r);
}

void TCanvas::blitFrom(const TRect& dest, const raster::Surface& src, const TRect& source,
                       uint32_t rop, int stretchMode) {
    Changing();
    // dest is logical, and the Dc's origin shifts it. source is already in the source's device
    // coordinates.
    raster::stretchBlt(realize(false, true), dest.Left, dest.Top, dest.Width(), dest.Height(), src,
                       source.Left, source.Top, source.Width(), source.Height(), rop, stretchMode);
    Changed();
}

void TCanvas::StretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, TCanvas* source, int32_t sx,
                         int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
    if (source == nullptr || source->FTarget == nullptr)
        throw EInvalidGraphicOperation("Canvas does not allow drawing");
    // The source origin is added, so sx and sy are the source canvas's logical coordinates. The
    // source's clip rectangle is not applied.
    const TPoint o = source->FOrigin;
    const raster::Surface& src = GraphicsAccess::ReadSurface(*source->FTarget);
    blitFrom(Bounds(x, y, w, h), src, Bounds(sx + o.X, sy + o.Y, sw, sh), rop, FStretchMode);
}

void TCanvas::BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, TCanvas* source, int32_t sx,
                     int32_t sy, uint32_t rop) {
    // BitBlt is an unscaled StretchBlt with equal source and destination sizes.
    StretchBlt(x, y, w, h, source, sx, sy, w, h, rop);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
    // CopyRect uses the canvas's copy mode rather than taking a raster operation.
    StretchBlt(dest.Left, dest.Top, dest.Width(), dest.Height(), canvas, source.Left, source.Top,
               source.Width(), source.Height(), FCopyMode);
}

void TCanvas::Assign(TPersistent* Source) {
    // Only pen, brush, font, copy mode and stretch mode are copied. Target, origin, clip, pen
    // position and fill rule stay.
    if (auto* c = dynamic_cast<TCanvas*>(Source)) {
        FPen.Assign(&c->FPen);
        FBrush.Assign(&c->FBrush);
        FFont.Assign(&c->FFont);
        FCopyMode = c->FCopyMode;
        FStretchMode = c->FStretchMode;
        return;
    }
    TPersistent::Assign(Source);
}

}  // namespace qel
