/*
 * Basic pixel work on a Surface through a Dc: resizing, rectangle clipping, raster-op mixes, span
 * fills, pixel access and rectangle fills and frames. Logical coordinates are shifted by the Dc
 * origin and cut to dc.clip before they reach fillSpan, which writes device rows without checking
 * bounds. A Paint pairs a Mix built by makeMix from rop2 and a pixel with an optional 8x8 hatch.
 */
#include <algorithm>

#include "platform/raster/raster.h"
#include "platform/raster/raster_tables.h"

namespace qel::raster {

// Keeps the overlapping top-left block and fills new area with fill; negative sizes become 0, and
// an unchanged size returns before anything is refilled.
void Surface::resize(int w, int h, uint32_t fill) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width && h == height) return;
    std::vector<uint32_t> next(static_cast<size_t>(w) * h, fill);
    const int cw = std::min(w, width);
    for (int y = 0; y < std::min(h, height); ++y)
        std::copy_n(row(y), cw, next.data() + static_cast<size_t>(y) * w);
    pixels.swap(next);
    width = w;
    height = h;
}

Rect Rect::intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    // Any empty overlap becomes the default Rect, so callers can loop over it without special
    // cases.
    if (r.empty()) return {};
    return r;
}

Mix makeMix(int code, uint32_t pixel) {
    // Bit (2p + d) of code - 1 is the result for pen bit p and destination bit d.
    const unsigned t = static_cast<unsigned>(std::clamp(code, 1, 16) - 1);
    const uint32_t p = pixel & kPixelMask;
    const uint32_t np = ~pixel & kPixelMask;
    const uint32_t onZero = ((t & 1) ? np : 0) | ((t & 4) ? p : 0);
    const uint32_t onOne = ((t & 2) ? np : 0) | ((t & 8) ? p : 0);
    return {(onZero ^ onOne) & kPixelMask, onZero};
}

Paint brushPaint(const Dc& dc) {
    Paint p{makeMix(dc.rop2, dc.brushPixel), nullptr};
    if (dc.brushStyle != BrushStyle::solid && dc.brushStyle != BrushStyle::clear)
        p.hatch = hatchPattern(static_cast<int>(dc.brushStyle));
    return p;
}

Paint penPaint(const Dc& dc) { return {makeMix(dc.rop2, dc.penPixel), nullptr}; }

// Half-open [x0, x1) in device coordinates with no clipping; the hatch row comes from y & 7 and
// the bit from x & 7, bit 7 leftmost, and unset bits leave pixels untouched.
void fillSpan(Surface& s, int y, int x0, int x1, const Paint& paint) {
    if (x1 <= x0) return;
    uint32_t* p = s.row(y);
    if (paint.hatch) {
        const uint8_t bits = paint.hatch[y & 7];
        for (int x = x0; x < x1; ++x)
            if (bits & (0x80 >> (x & 7))) p[x] = paint.mix.apply(p[x]);
        return;
    }
    if (paint.mix.isCopy()) {
        std::fill(p + x0, p + x1, paint.mix.xorMask);
        return;
    }
    for (int x = x0; x < x1; ++x) p[x] = paint.mix.apply(p[x]);
}

void fillLogicalSpan(Dc& dc, int y, int x0, int x1, const Paint& paint) {
    y += dc.originY;
    if (y < dc.clip.top || y >= dc.clip.bottom) return;
    x0 = std::max(x0 + dc.originX, dc.clip.left);
    x1 = std::min(x1 + dc.originX, dc.clip.right);
    fillSpan(*dc.surface, y, x0, x1, paint);
}

// Stores the pixel directly, without rop2.
void setPixel(Dc& dc, int x, int y, uint32_t pixel) {
    x += dc.originX;
    y += dc.originY;
    if (x < dc.clip.left || x >= dc.clip.right || y < dc.clip.top || y >= dc.clip.bottom) return;
    dc.surface->row(y)[x] = pixel & kPixelMask;
}

bool getPixel(const Dc& dc, int x, int y, uint32_t& pixel) {
    x += dc.originX;
    y += dc.originY;
    if (x < dc.clip.left || x >= dc.clip.right || y < dc.clip.top || y >= dc.clip.bottom)
        return false;
    pixel = dc.surface->row(y)[x];
    return true;
}

void fillRect(Dc& dc, Rect r, const Paint& paint) {
    const Rect d = r.offset(dc.originX, dc.originY).intersect(dc.clip);
    for (int y = d.top; y < d.bottom; ++y) fillSpan(*dc.surface, y, d.left, d.right, paint);
}

// The bottom row and the right column are skipped when they would repeat the top row or left
// column, so a 1x1 rect is painted once and XOR mixes do not cancel.
void frameRect(Dc& dc, Rect r, const Paint& paint) {
    if (r.empty()) return;
    fillRect(dc, {r.left, r.top, r.right, r.top + 1}, paint);
    if (r.bottom - r.top > 1) fillRect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, paint);
    fillRect(dc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, paint);
    if (r.right - r.left > 1) fillRect(dc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, paint);
}

void moveTo(Dc& dc, int x, int y) {
    dc.curX = x;
    dc.curY = y;
}

}  // namespace qel::raster
