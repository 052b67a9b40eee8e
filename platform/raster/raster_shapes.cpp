#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "platform/raster/raster.h"
#include "platform/raster/raster_tables.h"

namespace qel::raster {

namespace {

// Inclusive run of pixels of one row; empty when r < l.
struct Span {
    int l = 1;
    int r = 0;
    bool empty() const { return r < l; }
};

struct Box {
    int l, t, r, b;  // right and bottom outside
    bool empty() const { return r <= l || b <= t; }
    Box inflate(int d) const { return {l - d, t - d, r + d, b + d}; }
};

Box normalized(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The pixels of an ellipse inscribed in box: centres (x, y) with
// ((2x - (l + r - 1)) / W)^2 + ((2y - (t + b - 1)) / H)^2 <= 1, decided exactly.
Span ellipseSpan(const Box& bx, int y) {
    if (bx.empty() || y < bx.t || y >= bx.b) return {};
    const int64_t w = bx.r - bx.l, h = bx.b - bx.t;
    const int64_t c = static_cast<int64_t>(bx.l) + bx.r - 1;
    const int64_t dy = 2 * static_cast<int64_t>(y) - (static_cast<int64_t>(bx.t) + bx.b - 1);
    const __int128 q = static_cast<__int128>(w * w) * (h * h - dy * dy);
    const __int128 h2 = static_cast<__int128>(h) * h;
    int64_t m = static_cast<int64_t>(std::sqrt(static_cast<double>(q)) / static_cast<double>(h));
    while (static_cast<__int128>(m + 1) * (m + 1) * h2 <= q) ++m;
    while (m >= 0 && static_cast<__int128>(m) * m * h2 > q) --m;
    if (((m - c) & 1) != 0) --m;  // 2x - c must have the parity of c
    if (m < 0) return {};
    return {static_cast<int>((c - m) / 2), static_cast<int>((c + m) / 2)};
}

Span rectSpan(const Box& bx, int y) {
    if (bx.empty() || y < bx.t || y >= bx.b) return {};
    return {bx.l, bx.r - 1};
}

// A rectangle with corners cut by quarter ellipses of cw x ch.
Span roundSpan(const Box& bx, int cw, int ch, int y) {
    if (bx.empty() || y < bx.t || y >= bx.b) return {};
    cw = std::min(cw, bx.r - bx.l);
    ch = std::min(ch, bx.b - bx.t);
    Box left{bx.l, bx.t, bx.l + cw, bx.t + ch}, right{bx.r - cw, bx.t, bx.r, bx.t + ch};
    if (y >= bx.b - ch / 2) {
        left = {bx.l, bx.b - ch, bx.l + cw, bx.b};
        right = {bx.r - cw, bx.b - ch, bx.r, bx.b};
    } else if (y >= bx.t + ch / 2) {
        return {bx.l, bx.r - 1};
    }
    const Span a = ellipseSpan(left, y), b = ellipseSpan(right, y);
    if (a.empty() || b.empty()) return {};
    return {a.l, b.r};
}

// The pixels a figure strokes and fills in row y: the stroke is outer minus inner.
struct RowPart {
    Span outer;
    Span inner;
};

// Interior of a one-pixel outline: pixels whose four neighbours are in the figure.
Span interiorOf(Span above, Span row, Span below) {
    if (above.empty() || row.empty() || below.empty()) return {};
    return {std::max({row.l + 1, above.l, below.l}), std::min({row.r - 1, above.r, below.r})};
}

template <class Keep>
void paintRun(Dc& dc, int y, int x0, int x1, const Paint& paint, const Keep& keep) {
    if (x1 < x0) return;
    const int dy = y + dc.originY;
    if (dy < dc.clip.top || dy >= dc.clip.bottom) return;
    const int d0 = std::max(x0 + dc.originX, dc.clip.left);
    const int d1 = std::min(x1 + dc.originX + 1, dc.clip.right);
    if constexpr (std::is_same_v<Keep, std::nullptr_t>) {
        fillSpan(*dc.surface, dy, d0, d1, paint);
    } else {
        for (int dx = d0; dx < d1; ++dx)
            if (keep(dx - dc.originX, y)) fillSpan(*dc.surface, dy, dx, dx + 1, paint);
    }
}

// Strokes and fills a figure given row by row; keep filters pixels (or is nullptr).
template <class Rows, class KeepStroke, class KeepFill>
void paintFigure(Dc& dc, int top, int bottom, const Rows& rows, bool stroke, bool fill,
                 const KeepStroke& keepStroke, const KeepFill& keepFill) {
    if (dc.surface == nullptr) return;
    const Paint pen = penPaint(dc), brush = brushPaint(dc);
    top = std::max(top, dc.clip.top - dc.originY);
    bottom = std::min(bottom, dc.clip.bottom - dc.originY);
    for (int y = top; y < bottom; ++y) {
        const RowPart p = rows(y);
        if (p.outer.empty()) continue;
        if (fill && !p.inner.empty()) paintRun(dc, y, p.inner.l, p.inner.r, brush, keepFill);
        if (!stroke) continue;
        if (p.inner.empty()) {
            paintRun(dc, y, p.outer.l, p.outer.r, pen, keepStroke);
        } else {
            paintRun(dc, y, p.outer.l, p.inner.l - 1, pen, keepStroke);
            paintRun(dc, y, p.inner.r + 1, p.outer.r, pen, keepStroke);
        }
    }
}

// Rows of a figure drawn with the current pen: a one-pixel outline, or a band of the pen's
// width centred on the outline (inside the box for psInsideFrame).
template <class SpanOf>
auto outlinedRows(const Dc& dc, const Box& bx, const SpanOf& spanOf) {
    const int w = std::max(dc.penWidth, 1);
    const bool inside = dc.penStyle == PenStyle::insideFrame;
    const int half = inside ? 0 : w / 2;
    const Box outer = bx.inflate(half), inner = bx.inflate(half - w);
    return [=](int y) {
        if (w == 1)
            return RowPart{spanOf(bx, y),
                           interiorOf(spanOf(bx, y - 1), spanOf(bx, y), spanOf(bx, y + 1))};
        return RowPart{spanOf(outer, y), spanOf(inner, y)};
    };
}

// The figure's rows for a clear pen: only the fill, one pixel narrower and lower.
template <class SpanOf>
auto filledRows(const Box& bx, const SpanOf& spanOf) {
    const Box b{bx.l, bx.t, bx.r - 1, bx.b - 1};
    return [=](int y) { return RowPart{spanOf(b, y), spanOf(b, y)}; };
}

template <class SpanOf>
void drawFigure(Dc& dc, const Box& bx, const SpanOf& spanOf) {
    if (bx.empty()) return;
    const int w = dc.penVisible() ? dc.penWidth : 0;
    if (!dc.penVisible()) {
        if (dc.brushVisible())
            paintFigure(dc, bx.t, bx.b, filledRows(bx, spanOf), false, true, nullptr, nullptr);
        return;
    }
    paintFigure(dc, bx.t - w, bx.b + w, outlinedRows(dc, bx, spanOf), true, dc.brushVisible(),
                nullptr, nullptr);
}

}  // namespace

void rectangle(Dc& dc, int x1, int y1, int x2, int y2) {
    const Box bx = normalized(x1, y1, x2, y2);
    if (bx.empty()) return;
    if (dashPattern(static_cast<int>(dc.penStyle)) && dc.penWidth <= 1) {
        // A dashed outline keeps its pattern around the corners, so it is drawn as a path.
        if (dc.brushVisible())
            fillRect(dc, {bx.l + 1, bx.t + 1, bx.r - 1, bx.b - 1}, brushPaint(dc));
        const Point p[5] = {
            {bx.l, bx.t}, {bx.r - 1, bx.t}, {bx.r - 1, bx.b - 1}, {bx.l, bx.b - 1}, {bx.l, bx.t}};
        int dashPos = 0;
        for (int i = 0; i < 4; ++i) penLine(dc, p[i], p[i + 1], false, dashPos);
        return;
    }
    drawFigure(dc, bx, rectSpan);
}

void ellipse(Dc& dc, int x1, int y1, int x2, int y2) {
    drawFigure(dc, normalized(x1, y1, x2, y2), ellipseSpan);
}

void roundRect(Dc& dc, int x1, int y1, int x2, int y2, int w, int h) {
    w = std::abs(w);
    h = std::abs(h);
    drawFigure(dc, normalized(x1, y1, x2, y2),
               [w, h](const Box& b, int y) { return roundSpan(b, w, h, y); });
}

namespace {

// Vectors in doubled coordinates from the box centre, y pointing up.
struct Vec {
    int64_t x, y;
};

int64_t cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

// True when, turning counter-clockwise from s, v is reached no later than e.
bool withinSweep(Vec s, Vec e, Vec v) {
    if (v.x == 0 && v.y == 0) return true;
    auto half = [&](Vec u) {
        const int64_t c = cross(s, u);
        return (c < 0 || (c == 0 && s.x * u.x + s.y * u.y < 0)) ? 1 : 0;
    };
    const int hv = half(v), he = half(e);
    if (hv != he) return hv < he;
    return cross(v, e) >= 0;
}

// Where the ray from the centre along v meets the ellipse through the box's edge pixels.
Point rayEnd(const Box& bx, Vec v) {
    const double a = (bx.r - bx.l - 1) / 2.0, b = (bx.b - bx.t - 1) / 2.0;
    const double cx = (bx.l + bx.r - 1) / 2.0, cy = (bx.t + bx.b - 1) / 2.0;
    const double vx = static_cast<double>(v.x), vy = static_cast<double>(v.y);
    const double k = std::sqrt((a > 0 ? vx * vx / (a * a) : 0) + (b > 0 ? vy * vy / (b * b) : 0));
    if (k == 0) return {static_cast<int>(std::floor(cx + 0.5)), static_cast<int>(cy)};
    return {static_cast<int>(std::floor(cx + vx / k + 0.5)),
            static_cast<int>(std::floor(cy - vy / k + 0.5))};
}

}  // namespace

void arc(Dc& dc, ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const Box bx = normalized(x1, y1, x2, y2);
    if (bx.empty()) return;
    const int64_t cx2 = static_cast<int64_t>(bx.l) + bx.r - 1;
    const int64_t cy2 = static_cast<int64_t>(bx.t) + bx.b - 1;
    auto vec = [&](int x, int y) { return Vec{2 * int64_t{x} - cx2, cy2 - 2 * int64_t{y}}; };
    Vec s = vec(x3, y3), e = vec(x4, y4);
    if (s.x == 0 && s.y == 0) s = {1, 0};
    if (e.x == 0 && e.y == 0) e = {1, 0};
    const bool full = cross(s, e) == 0 && s.x * e.x + s.y * e.y > 0;
    auto inSweep = [&](int x, int y) { return full || withinSweep(s, e, vec(x, y)); };
    const Point ps = rayEnd(bx, s), pe = rayEnd(bx, e);
    // The chord's segment lies on the arc's side of the line from the start to the end point.
    const Vec cs = vec(ps.x, ps.y), ce = vec(pe.x, pe.y);
    auto onArcSide = [&](int x, int y) {
        if (full) return true;
        const Vec p = vec(x, y);
        return cross({ce.x - cs.x, ce.y - cs.y}, {p.x - cs.x, p.y - cs.y}) <= 0;
    };
    const bool fill = kind != ArcKind::arc && dc.brushVisible();
    const bool stroke = dc.penVisible();
    const int w = stroke ? dc.penWidth : 0;
    auto fillKeep = [&](int x, int y) {
        return kind == ArcKind::pie ? inSweep(x, y) : onArcSide(x, y);
    };
    if (stroke)
        paintFigure(dc, bx.t - w, bx.b + w, outlinedRows(dc, bx, ellipseSpan), true, fill, inSweep,
                    fillKeep);
    else if (fill)
        paintFigure(dc, bx.t, bx.b, filledRows(bx, ellipseSpan), false, true, inSweep, fillKeep);
    if (!stroke || full) return;
    int dashPos = 0;
    const int cx = static_cast<int>(std::floor((bx.l + bx.r - 1) / 2.0));
    const int cy = static_cast<int>(std::floor((bx.t + bx.b - 1) / 2.0));
    if (kind == ArcKind::pie) {
        penLine(dc, pe, {cx, cy}, false, dashPos);
        penLine(dc, {cx, cy}, ps, false, dashPos);
    } else if (kind == ArcKind::chord) {
        penLine(dc, pe, ps, false, dashPos);
    }
}

}  // namespace qel::raster
