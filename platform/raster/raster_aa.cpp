// Anti-aliased polygon fill: each pixel takes the colour by the share of its area the polygon
// covers. Edges add their signed area and cover to an accumulation buffer row by row; a running
// sum along each row then gives every pixel's coverage exactly, for any slope, in one pass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/raster/raster.h"

namespace qel::raster {

namespace {

// Coverage below this changes no 8-bit channel.
constexpr float kNoCoverage = 1.0f / 512;
constexpr double kFarAway = 1e7;

// The accumulation buffer of a polygon's box: width + 2 cells a row, the extra ones taking what
// the right edge spills.
struct Coverage {
    int width, height;
    std::vector<float> acc;

    Coverage(int w, int h) : width(w), height(h), acc(size_t(w + 2) * h, 0.0f) {}

    void add(int row, int col, float v) { acc[size_t(row) * (width + 2) + col] += v; }

    // One row's share of an edge, between x and xNext (both within [0, width]).
    void addSpan(int row, double x, double xNext, double d) {
        const double x0 = std::min(x, xNext), x1 = std::max(x, xNext);
        const int c0 = int(std::floor(x0)), c1 = int(std::ceil(x1));
        if (c1 <= c0 + 1) {
            const double mid = 0.5 * (x + xNext) - c0;
            add(row, c0, float(d - d * mid));
            add(row, c0 + 1, float(d * mid));
            return;
        }
        const double s = 1 / (x1 - x0);
        const double f0 = x0 - c0, a0 = 0.5 * s * (1 - f0) * (1 - f0);
        const double f1 = x1 - c1 + 1, am = 0.5 * s * f1 * f1;
        add(row, c0, float(d * a0));
        if (c1 == c0 + 2) {
            add(row, c0 + 1, float(d * (1 - a0 - am)));
        } else {
            const double a1 = s * (1.5 - f0);
            add(row, c0 + 1, float(d * (a1 - a0)));
            for (int c = c0 + 2; c < c1 - 1; ++c) add(row, c, float(d * s));
            const double a2 = a1 + (c1 - c0 - 3) * s;
            add(row, c1 - 1, float(d * (1 - a2 - am)));
        }
        add(row, c1, float(d * am));
    }

    // An edge in box coordinates; the part outside the box's rows is left out, x is held
    // within the box (area left of the box still covers the pixels to its right).
    void addEdge(double ax, double ay, double bx, double by) {
        if (ay == by) return;
        const double dir = ay < by ? 1 : -1;
        if (ay > by) std::swap(ax, bx), std::swap(ay, by);
        const double dxdy = (bx - ax) / (by - ay);
        auto xAt = [&](double y) { return std::clamp(ax + (y - ay) * dxdy, 0.0, double(width)); };
        const int first = std::max(0, int(std::floor(ay)));
        const int last = std::min(height, int(std::ceil(by)));
        for (int row = first; row < last; ++row) {
            const double top = std::max(double(row), ay), bottom = std::min(row + 1.0, by);
            if (bottom <= top) continue;
            addSpan(row, xAt(top), xAt(bottom), (bottom - top) * dir);
        }
    }
};

uint32_t blend(uint32_t under, uint32_t over, float coverage) {
    const int a = int(coverage * 256 + 0.5f);
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int u = int((under >> shift) & 0xFF), o = int((over >> shift) & 0xFF);
        out |= uint32_t(u + (((o - u) * a) >> 8)) << shift;
    }
    return out;
}

}  // namespace

void fillPolygonSmooth(Dc& dc, std::span<const PointF> pts, uint32_t pixel) {
    if (pts.size() < 3 || dc.surface == nullptr) return;
    double left = pts[0].x, right = left, top = pts[0].y, bottom = top;
    for (const PointF& p : pts) {
        // Not finite, or far beyond any surface: nothing sensible to draw.
        if (!(std::abs(p.x) < kFarAway && std::abs(p.y) < kFarAway)) return;
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    const Rect box =
        Rect{int(std::floor(left)) + dc.originX, int(std::floor(top)) + dc.originY,
             int(std::ceil(right)) + 1 + dc.originX, int(std::ceil(bottom)) + 1 + dc.originY}
            .intersect(dc.clip);
    if (box.empty()) return;
    Coverage cov(box.right - box.left, box.bottom - box.top);
    const double dx = dc.originX - box.left, dy = dc.originY - box.top;
    for (size_t i = 0; i < pts.size(); ++i) {
        const PointF& a = pts[i];
        const PointF& b = pts[(i + 1) % pts.size()];
        cov.addEdge(a.x + dx, a.y + dy, b.x + dx, b.y + dy);
    }
    for (int row = 0; row < cov.height; ++row) {
        uint32_t* out = dc.surface->row(box.top + row) + box.left;
        const float* acc = cov.acc.data() + size_t(row) * (cov.width + 2);
        float sum = 0;
        for (int col = 0; col < cov.width; ++col) {
            sum += acc[col];
            const float c = std::min(1.0f, std::abs(sum));
            if (c < kNoCoverage) continue;
            out[col] = c >= 1.0f ? pixel : blend(out[col], pixel, c);
        }
    }
}

}  // namespace qel::raster
