#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/raster/raster.h"
#include "platform/raster/raster_tables.h"

namespace qel::raster {

namespace {

// Octants numbered 1..8 counter-clockwise from +x in device orientation; lines in octants
// 3, 5, 6 and 8 round their ties the other way, so that a line and its reverse cover the
// same pixels.
int octantBias(int dx, int dy) {
    int octant;
    if (dy > 0)
        octant = dx > 0 ? (dx > dy ? 1 : 2) : (-dx > dy ? 4 : 3);
    else
        octant = dx < 0 ? (-dx > -dy ? 5 : 6) : (dx > -dy ? 8 : 7);
    return (octant == 3 || octant == 5 || octant == 6 || octant == 8) ? 1 : 0;
}

struct LineStyle {
    Paint on;
    Paint off;
    bool drawOff = false;
    const DashPattern* dash = nullptr;
};

bool dashOn(const DashPattern& d, int pos) {
    pos %= d.period;
    for (int i = 0; i < d.count; ++i) {
        if (pos < d.runs[i]) return (i % 2) == 0;
        pos -= d.runs[i];
    }
    return false;
}

void plot(Surface& s, int x, int y, const Paint& paint) {
    uint32_t& p = s.row(y)[x];
    p = paint.mix.apply(p);
}

// Bresenham in surface coordinates, clipped without changing which pixels a line covers: the
// minor coordinate of step i is floor((2 * minor * i + major - 1 + bias) / (2 * major)).
void thinLine(Dc& dc, Point a, Point b, bool last, int& dashPos, const LineStyle& st) {
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const bool xMajor = adx > ady;
    const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const int len = major + (last ? 1 : 0);
    if (len == 0) return;
    const int sMaj = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMin = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int maj0 = xMajor ? a.x : a.y, min0 = xMajor ? a.y : a.x;
    const Rect& c = dc.clip;
    const int lo = xMajor ? c.left : c.top, hi = (xMajor ? c.right : c.bottom) - 1;
    int i0 = sMaj > 0 ? lo - maj0 : maj0 - hi;
    int i1 = sMaj > 0 ? hi - maj0 : maj0 - lo;
    i0 = std::max(i0, 0);
    i1 = std::min(i1, len - 1);
    const int64_t den = 2 * static_cast<int64_t>(std::max(major, 1));
    int64_t num = 2 * static_cast<int64_t>(minor) * i0 + major - 1 + octantBias(dx, dy);
    int64_t k = num / den;
    const int minLo = xMajor ? c.top : c.left, minHi = xMajor ? c.bottom : c.right;
    for (int i = i0; i <= i1; ++i) {
        const int mn = min0 + sMin * static_cast<int>(k);
        if (mn >= minLo && mn < minHi) {
            const bool on = !st.dash || dashOn(*st.dash, dashPos + i);
            if (on || st.drawOff) {
                const int mj = maj0 + sMaj * i;
                plot(*dc.surface, xMajor ? mj : mn, xMajor ? mn : mj, on ? st.on : st.off);
            }
        }
        num += 2 * static_cast<int64_t>(minor);
        if (num >= den * (k + 1)) ++k;
    }
    // Only the phase matters; kept small, it cannot overflow along a long path.
    if (st.dash) dashPos = static_cast<int>((int64_t{dashPos} + len) % st.dash->period);
}

// Interval [lo, hi] of x on row y where |p - a| <= r (a disc).
void discSpan(double ax, double ay, double r, double y, double& lo, double& hi) {
    const double dy = y - ay, q = r * r - dy * dy;
    if (q < 0) return;
    const double w = std::sqrt(q);
    lo = std::min(lo, ax - w);
    hi = std::max(hi, ax + w);
}

// Interval of x on row y inside the band of half width r around segment a-b, between the
// perpendiculars at its ends.
void bandSpan(Point a, Point b, double r, double y, double& lo, double& hi) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // Constraints linear in x: 0 <= (p - a).d <= |d|^2 and |(p - a) x d| <= r |d|.
    double l = -HUGE_VAL, h = HUGE_VAL;
    auto limit = [&](double coef, double rest, double min, double max) {
        if (coef == 0) {
            if (rest < min || rest > max) l = HUGE_VAL;
            return;
        }
        double u = (min - rest) / coef, v = (max - rest) / coef;
        if (u > v) std::swap(u, v);
        l = std::max(l, u);
        h = std::min(h, v);
    };
    const double ry = y - a.y;
    limit(dx, ry * dy - a.x * dx, 0, len * len);
    limit(dy, -ry * dx - a.x * dy, -r * len, r * len);
    if (l > h) return;
    lo = std::min(lo, l);
    hi = std::max(hi, h);
}

// A line of a wide pen: every pixel within half the width of the segment, ends rounded.
void wideLine(Dc& dc, Point a, Point b, const Paint& paint) {
    const double r = dc.penWidth / 2.0;
    const int top = std::max(static_cast<int>(std::floor(std::min(a.y, b.y) - r)), dc.clip.top);
    const int bottom =
        std::min(static_cast<int>(std::ceil(std::max(a.y, b.y) + r)) + 1, dc.clip.bottom);
    const bool point = a.x == b.x && a.y == b.y;
    for (int y = top; y < bottom; ++y) {
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        discSpan(a.x, a.y, r, y, lo, hi);
        discSpan(b.x, b.y, r, y, lo, hi);
        if (!point) bandSpan(a, b, r, y, lo, hi);
        if (lo > hi) continue;
        const int x0 = std::max(static_cast<int>(std::ceil(lo - 1e-9)), dc.clip.left);
        const int x1 = std::min(static_cast<int>(std::floor(hi + 1e-9)) + 1, dc.clip.right);
        fillSpan(*dc.surface, y, x0, x1, paint);
    }
}

// Lines reaching beyond this distance are cut back to it along their own direction before any
// arithmetic, so that no difference or pen-width sum can overflow; no surface comes near it.
constexpr double kFar = 1 << 28;

// Segment a-b cut to the square of half side kFar (Liang-Barsky); false when it misses it.
bool bringNear(double ax, double ay, double bx, double by, Point& a, Point& b) {
    const double dx = bx - ax, dy = by - ay;
    double t0 = 0, t1 = 1;
    // Keeps the part of the segment where p * t <= q.
    auto keep = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    if (!keep(-dx, ax + kFar) || !keep(dx, kFar - ax) || !keep(-dy, ay + kFar) ||
        !keep(dy, kFar - ay))
        return false;
    a = {static_cast<int>(std::lround(ax + t0 * dx)), static_cast<int>(std::lround(ay + t0 * dy))};
    b = {static_cast<int>(std::lround(ax + t1 * dx)), static_cast<int>(std::lround(ay + t1 * dy))};
    return true;
}

}  // namespace

void penLine(Dc& dc, Point a, Point b, bool lastPixel, int& dashPos) {
    if (!dc.penVisible() || dc.surface == nullptr) return;
    const double ax = double(a.x) + dc.originX, ay = double(a.y) + dc.originY;
    const double bx = double(b.x) + dc.originX, by = double(b.y) + dc.originY;
    if (std::max({std::fabs(ax), std::fabs(ay), std::fabs(bx), std::fabs(by)}) <= kFar) {
        a = {static_cast<int>(ax), static_cast<int>(ay)};
        b = {static_cast<int>(bx), static_cast<int>(by)};
    } else if (!bringNear(ax, ay, bx, by, a, b)) {
        return;
    }
    if (dc.penWidth > 1) {
        wideLine(dc, a, b, penPaint(dc));
        return;
    }
    LineStyle st{penPaint(dc), Paint{makeMix(dc.rop2, dc.brushPixel), nullptr},
                 dc.brushStyle == BrushStyle::solid, dashPattern(static_cast<int>(dc.penStyle))};
    if (!st.dash && a.y == b.y && a.y >= dc.clip.top && a.y < dc.clip.bottom) {
        // Horizontal solid lines are the common case: one span.
        int x0 = a.x, x1 = b.x + (lastPixel ? 1 : 0);
        if (b.x < a.x) {
            x0 = b.x + (lastPixel ? 0 : 1);
            x1 = a.x + 1;
        }
        fillSpan(*dc.surface, a.y, std::max(x0, dc.clip.left), std::min(x1, dc.clip.right), st.on);
        return;
    }
    thinLine(dc, a, b, lastPixel, dashPos, st);
}

void lineTo(Dc& dc, int x, int y) {
    int dashPos = 0;
    // LineTo leaves out its end pixel, so that joined lines draw each corner once.
    penLine(dc, {dc.curX, dc.curY}, {x, y}, false, dashPos);
    dc.curX = x;
    dc.curY = y;
}

void polyline(Dc& dc, std::span<const Point> pts) {
    if (pts.empty()) return;
    int dashPos = 0;
    for (size_t i = 1; i < pts.size(); ++i) penLine(dc, pts[i - 1], pts[i], false, dashPos);
}

}  // namespace qel::raster
