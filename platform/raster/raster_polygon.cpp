#include <algorithm>
#include <vector>

#include "platform/raster/raster.h"

namespace qel::raster {

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

struct Crossing {
    int x;    // first pixel centre at or right of the edge
    int dir;  // +1 for an edge going down, -1 going up
    bool operator<(const Crossing& o) const { return x < o.x; }
};

}  // namespace

void fillPolygon(Dc& dc, std::span<const Point> pts, bool winding, const Paint& paint) {
    if (pts.size() < 3 || dc.surface == nullptr) return;
    int top = pts[0].y, bottom = pts[0].y;
    for (const Point& p : pts) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    top = std::max(top, dc.clip.top - dc.originY);
    bottom = std::min(bottom, dc.clip.bottom - dc.originY);
    thread_local std::vector<Crossing> xs;  // reused: no allocation per figure
    for (int y = top; y < bottom; ++y) {
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            Point a = pts[i], b = pts[(i + 1) % pts.size()];
            if (a.y == b.y) continue;
            const int dir = a.y < b.y ? 1 : -1;
            if (a.y > b.y) std::swap(a, b);
            // Top rows belong to an edge, its bottom row does not.
            if (y < a.y || y >= b.y) continue;
            const int64_t dy = b.y - a.y;
            const int64_t num = int64_t{a.x} * dy + int64_t{y - a.y} * (b.x - a.x);
            xs.push_back({static_cast<int>(floorDiv(num + dy - 1, dy)), dir});
        }
        std::sort(xs.begin(), xs.end());
        int count = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            count += winding ? xs[i].dir : 1;
            const bool inside = winding ? count != 0 : (count & 1) != 0;
            // Pixel centres from the left crossing up to, not including, the right one.
            if (inside) fillLogicalSpan(dc, y, xs[i].x, xs[i + 1].x, paint);
        }
    }
}

void polygon(Dc& dc, std::span<const Point> pts) {
    if (pts.empty()) return;
    if (dc.brushVisible()) fillPolygon(dc, pts, dc.winding, brushPaint(dc));
    if (!dc.penVisible()) return;
    int dashPos = 0;
    for (size_t i = 0; i < pts.size(); ++i)
        penLine(dc, pts[i], pts[(i + 1) % pts.size()], false, dashPos);
}

}  // namespace qel::raster
