/*
 * Block transfers onto a device context's surface. Each transfer offsets its logical rectangle by
 * the origin and clips it to dc.clip, and also to the source surface when a source is read. ropRow
 * then applies the ternary operation to each row, using the brush pixel as a solid pattern. bitBlt
 * copies one to one and hands source-free operations to patBlt. stretchBlt maps each destination
 * pixel to a source range combined by stretch mode. transparentBlt and blendMask write pixels
 * directly.
 */
#include <algorithm>
#include <vector>

#include "platform/raster/raster.h"

namespace qel::raster {

namespace {

// Bit (4p + 2s + d) of the operation byte is the result for pattern, source and destination
// bits p, s, d. With the pattern fixed for a row, the result is written in algebraic normal form,
// c ^ (cs & s) ^ (cd & d) ^ (csd & s & d), with masks chosen per pattern bit.
struct Rop3 {
    // Each mask holds, for every colour bit, the coefficient chosen by that bit of the pattern.
    uint32_t c = 0, cs = 0, cd = 0, csd = 0;
    Rop3(uint8_t op, uint32_t pat) {
        for (int p = 0; p < 2; ++p) {
            auto f = [&](int sb, int db) { return (op >> (4 * p + 2 * sb + db)) & 1; };
            // bits selects the colour bits whose pattern bit equals p, so the two passes fill
            // disjoint parts of each mask.
            const uint32_t bits = p ? pat : ~pat;
            auto put = [&](uint32_t& m, int v) { m |= v ? bits : 0; };
            put(c, f(0, 0));
            put(cs, f(1, 0) ^ f(0, 0));
            put(cd, f(0, 1) ^ f(0, 0));
            // For op 0x5A, the p = 0 pass sets only cd, and the p = 1 pass sets c and cd. That
            // gives c = pat and cd = all ones, so the result is pat ^ d.
            put(csd, f(1, 1) ^ f(1, 0) ^ f(0, 1) ^ f(0, 0));
        }
    }
    uint32_t apply(uint32_t s, uint32_t d) const {
        return (c ^ (cs & s) ^ (cd & d) ^ (csd & s & d)) & kPixelMask;
    }
};

// Combines a row of source pixels (null when the operation ignores the source) into dest.
void ropRow(uint32_t* d, const uint32_t* s, int n, uint8_t op, uint32_t pat) {
    // Common operations are done directly, each matching what Rop3 would compute: 0xCC is s, 0x88
    // is s & d, 0x66 is s ^ d, 0x55 is ~d.
    switch (op) {
        case 0xCC:
            std::copy_n(s, n, d);
            return;
        case 0x88:
            for (int i = 0; i < n; ++i) d[i] &= s[i];
            return;
        case 0xEE:
            for (int i = 0; i < n; ++i) d[i] |= s[i];
            return;
        case 0x66:
            for (int i = 0; i < n; ++i) d[i] ^= s[i];
            return;
        case 0x33:
            for (int i = 0; i < n; ++i) d[i] = ~s[i] & kPixelMask;
            return;
        case 0x00:
            std::fill_n(d, n, 0u);
            return;
        case 0xFF:
            std::fill_n(d, n, kPixelMask);
            return;
        case 0xF0:
            std::fill_n(d, n, pat);
            return;
        case 0x55:
            for (int i = 0; i < n; ++i) d[i] = ~d[i] & kPixelMask;
            return;
        default:
            break;
    }
    // Any other operation goes through the algebraic form, and a null source counts as zero.
    const Rop3 r(op, pat);
    for (int i = 0; i < n; ++i) d[i] = r.apply(s ? s[i] : 0, d[i]);
}

// Bits where s = 1 (2, 3, 6, 7) are shifted onto those where s = 0 (0, 1, 4, 5). If they agree,
// the result never depends on s: 0xF0 gives 0x30 on both sides, while 0xCC gives 0x33 against 0.
bool usesSource(uint8_t op) { return ((op >> 2) & 0x33) != (op & 0x33); }

// The source index of destination index i when n source pixels map onto m (m, n > 0).
int mapIndex(int i, int n, int m) { return static_cast<int>(int64_t{i} * n / m); }

// One destination pixel's source range [a, b) along an axis.
void sourceRange(int i, int n, int m, int& a, int& b) {
    // The end is the next pixel's start, but at least a + 1, so enlarging still samples one pixel.
    // Mapping 3 onto 6 gives [0, 1) for i = 0 and 1, and 6 onto 3 gives [2, 4) for i = 1.
    a = mapIndex(i, n, m);
    b = std::max(mapIndex(i + 1, n, m), a + 1);
}

uint32_t average(const Surface& s, int x0, int x1, int y0, int y1) {
    uint64_t r = 0, g = 0, b = 0, count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = s.row(y)[x];
            r += p >> 16 & 0xFF;
            g += p >> 8 & 0xFF;
            b += p & 0xFF;
            ++count;
        }
    if (count == 0) return 0;
    // Each channel is the rounded mean, so red values 10 and 13 give (23 + 1) / 2 = 12.
    return static_cast<uint32_t>((r + count / 2) / count << 16 | (g + count / 2) / count << 8 |
                                 (b + count / 2) / count);
}

uint32_t combine(const Surface& s, int x0, int x1, int y0, int y1, bool useAnd) {
    // The start values are the identities of AND and OR, so a single source pixel passes through
    // unchanged.
    uint32_t acc = useAnd ? kPixelMask : 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) acc = useAnd ? acc & s.row(y)[x] : acc | s.row(y)[x];
    return acc;
}

struct Axis {
    int dst, len;   // destination start and length (> 0)
    int src, slen;  // source start and length (> 0)
    bool flip;
};

// Makes lengths positive; a negative length on one side mirrors.
Axis makeAxis(int d, int dl, int s, int sl) {
    Axis a{d, dl, s, sl, false};
    // d = 10 with dl = -4 becomes dst 6, len 4, flipped. Negative lengths on both sides cancel and
    // do not mirror.
    if (a.len < 0) {
        a.dst += a.len;
        a.len = -a.len;
        a.flip = !a.flip;
    }
    if (a.slen < 0) {
        a.src += a.slen;
        a.slen = -a.slen;
        a.flip = !a.flip;
    }
    return a;
}

}  // namespace

void bitBlt(Dc& dc, int x, int y, int w, int h, const Surface& src, int sx, int sy, uint32_t rop) {
    const uint8_t op = static_cast<uint8_t>(rop >> 16);
    if (dc.surface == nullptr || w <= 0 || h <= 0) return;
    if (!usesSource(op)) {
        patBlt(dc, {x, y, x + w, y + h}, rop);
        return;
    }
    // Clip the destination, then the source, moving the other rectangle along.
    Rect d = Rect{x, y, x + w, y + h}.offset(dc.originX, dc.originY);
    int dx0 = d.left, dy0 = d.top;
    d = d.intersect(dc.clip);
    // The source start moves as far as clipping moved the destination's corner, keeping the two
    // aligned. The destination is then moved by the source clip in turn.
    Rect s{sx + d.left - dx0, sy + d.top - dy0, 0, 0};
    s.right = s.left + (d.right - d.left);
    s.bottom = s.top + (d.bottom - d.top);
    const Rect sc = s.intersect({0, 0, src.width, src.height});
    if (sc.empty() || d.empty()) return;
    // Only the corner is kept; the width and row count come from sc.
    d = {d.left + sc.left - s.left, d.top + sc.top - s.top, 0, 0};
    const int n = sc.right - sc.left;
    const uint32_t pat = dc.brushPixel & kPixelMask;
    std::vector<uint32_t> buffer;
    // Copying each source row before writing makes overlap within a row harmless, while the
    // bottom-up order handles overlap between rows.
    const bool same = &src == dc.surface;
    for (int i = 0; i < sc.bottom - sc.top; ++i) {
        // Overlapping copies on one surface must read rows before they are overwritten.
        const int row = (same && d.top > sc.top) ? (sc.bottom - sc.top - 1 - i) : i;
        const uint32_t* sp = src.row(sc.top + row) + sc.left;
        if (same) {
            buffer.assign(sp, sp + n);
            sp = buffer.data();
        }
        ropRow(dc.surface->row(d.top + row) + d.left, sp, n, op, pat);
    }
}

void stretchBlt(Dc& dc, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw,
                int sh, uint32_t rop, int stretchMode) {
    // Equal positive sizes need no scaling; negative sizes stay here so that they mirror.
    if (w == sw && h == sh && w > 0 && h > 0) {
        bitBlt(dc, x, y, w, h, src, sx, sy, rop);
        return;
    }
    if (dc.surface == nullptr || w == 0 || h == 0 || sw == 0 || sh == 0) return;
    const Axis ax = makeAxis(x, w, sx, sw), ay = makeAxis(y, h, sy, sh);
    const uint8_t op = static_cast<uint8_t>(rop >> 16);
    // On a shared surface, sampling reads a snapshot taken before any write, because a destination
    // pixel may be the source of a later one.
    const Surface copy = &src == dc.surface ? src : Surface{};
    const Surface& from = &src == dc.surface ? copy : src;
    const Rect d = Rect{ax.dst, ay.dst, ax.dst + ax.len, ay.dst + ay.len}
                       .offset(dc.originX, dc.originY)
                       .intersect(dc.clip);
    std::vector<uint32_t> line;
    const uint32_t pat = dc.brushPixel & kPixelMask;
    for (int py = d.top; py < d.bottom; ++py) {
        int j = py - dc.originY - ay.dst;
        if (ay.flip) j = ay.len - 1 - j;
        int y0, y1;
        sourceRange(j, ay.slen, ay.len, y0, y1);
        y0 += ay.src;
        y1 += ay.src;
        const int cy0 = std::max(y0, 0), cy1 = std::min(y1, from.height);
        line.clear();
        int first = -1;
        for (int px = d.left; px < d.right; ++px) {
            int i = px - dc.originX - ax.dst;
            if (ax.flip) i = ax.len - 1 - i;
            int x0, x1;
            sourceRange(i, ax.slen, ax.len, x0, x1);
            x0 = std::max(x0 + ax.src, 0);
            x1 = std::min(x1 + ax.src, from.width);
            // Destination pixels whose source lies outside the source picture stay as they are.
            if (x1 <= x0 || cy1 <= cy0) {
                // A gap ends the current run: the collected pixels are written, and a new run
                // starts after the gap.
                if (first >= 0)
                    ropRow(dc.surface->row(py) + first, line.data(), static_cast<int>(line.size()),
                           op, pat);
                line.clear();
                first = -1;
                continue;
            }
            if (first < 0) first = px;
            uint32_t v;
            // Halftone averages the clipped range, AND and OR merge it, and other modes take its
            // first pixel.
            if (stretchMode == kStretchHalftone)
                v = average(from, x0, x1, cy0, cy1);
            else if (stretchMode == kStretchAnd || stretchMode == kStretchOr)
                v = combine(from, x0, x1, cy0, cy1, stretchMode == kStretchAnd);
            else
                v = from.row(cy0)[x0];
            line.push_back(v);
        }
        // Writes the run that reaches the end of the row.
        if (first >= 0)
            ropRow(dc.surface->row(py) + first, line.data(), static_cast<int>(line.size()), op,
                   pat);
    }
}

void patBlt(Dc& dc, Rect r, uint32_t rop) {
    if (dc.surface == nullptr) return;
    const uint8_t op = static_cast<uint8_t>(rop >> 16);
    const Rect d = r.offset(dc.originX, dc.originY).intersect(dc.clip);
    const uint32_t pat = dc.brushPixel & kPixelMask;
    for (int y = d.top; y < d.bottom; ++y)
        ropRow(dc.surface->row(y) + d.left, nullptr, d.right - d.left, op, pat);
}

void transparentBlt(Dc& dc, int x, int y, int w, int h, const Surface& src, uint32_t key) {
    if (dc.surface == nullptr || w <= 0 || h <= 0 || src.width <= 0 || src.height <= 0) return;
    const Surface copy = &src == dc.surface ? src : Surface{};
    const Surface& from = &src == dc.surface ? copy : src;
    const Rect d = Rect{x, y, x + w, y + h}.offset(dc.originX, dc.originY).intersect(dc.clip);
    for (int py = d.top; py < d.bottom; ++py) {
        // Nearest-neighbour scaling of the whole source: a source of height 4 drawn at h = 8 maps
        // destination rows 0 and 1 to source row 0.
        const uint32_t* s = from.row(mapIndex(py - dc.originY - y, from.height, h));
        uint32_t* out = dc.surface->row(py);
        for (int px = d.left; px < d.right; ++px) {
            const uint32_t v = s[mapIndex(px - dc.originX - x, from.width, w)];
            // key is compared with the stored pixel word exactly as it is.
            if (v != key) out[px] = v;
        }
    }
}

void blendMask(Dc& dc, int x, int y, const uint8_t* mask, int w, int h, int pitch, uint32_t pixel,
               const Rect* clip) {
    if (dc.surface == nullptr) return;
    Rect c = dc.clip;
    // The extra clip is logical, so it is moved by the origin before it narrows dc.clip.
    if (clip) c = c.intersect(clip->offset(dc.originX, dc.originY));
    x += dc.originX;
    y += dc.originY;
    const Rect d = Rect{x, y, x + w, y + h}.intersect(c);
    const uint32_t sr = pixel >> 16 & 0xFF, sg = pixel >> 8 & 0xFF, sb = pixel & 0xFF;
    for (int py = d.top; py < d.bottom; ++py) {
        // Mask rows and columns count from the unclipped corner (x, y), so clipping skips into the
        // mask instead of shifting it.
        const uint8_t* m = mask + static_cast<size_t>(py - y) * pitch;
        uint32_t* p = dc.surface->row(py);
        for (int px = d.left; px < d.right; ++px) {
            const uint32_t a = m[px - x];
            if (a == 0) continue;
            // Full coverage copies the colour exactly; other values blend each channel with
            // rounding. Coverage 128 of colour 255 over 0 gives (255 * 128 + 127) / 255 = 128.
            if (a == 255) {
                p[px] = pixel & kPixelMask;
                continue;
            }
            const uint32_t dp = p[px];
            auto mixc = [a](uint32_t s, uint32_t dv) {
                return (dv * (255 - a) + s * a + 127) / 255;
            };
            p[px] = mixc(sr, dp >> 16 & 0xFF) << 16 | mixc(sg, dp >> 8 & 0xFF) << 8 |
                    mixc(sb, dp & 0xFF);
        }
    }
}

}  // namespace qel::raster
