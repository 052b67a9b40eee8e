// Anti-aliased polygon fill: pixels take the colour by the share of their area inside.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/raster/raster.h"

namespace qel::raster {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

struct Canvas {
    Surface surface;
    Dc dc;
    Canvas(int w, int h) {
        surface.resize(w, h, kWhite);
        dc.surface = &surface;
        dc.clip = {0, 0, w, h};
    }
    // How much black a pixel holds, 0 (white) to 1 (black), from its blue channel.
    double ink(int x, int y) const { return 1 - (surface.row(y)[x] & 0xFF) / 255.0; }
    double totalInk() const {
        double sum = 0;
        for (int y = 0; y < surface.height; ++y)
            for (int x = 0; x < surface.width; ++x) sum += ink(x, y);
        return sum;
    }
};

TEST(AaFill, PixelsTakeTheirShareOfTheArea) {
    const struct {
        const char* what;
        std::vector<PointF> polygon;
        int x, y;
        double share;
    } cases[] = {
        {"whole pixel", {{2, 2}, {3, 2}, {3, 3}, {2, 3}}, 2, 2, 1.0},
        {"left half", {{2, 2}, {2.5, 2}, {2.5, 3}, {2, 3}}, 2, 2, 0.5},
        {"top quarter", {{0, 2}, {8, 2}, {8, 2.25}, {0, 2.25}}, 4, 2, 0.25},
        {"diagonal half", {{2, 2}, {3, 2}, {3, 3}}, 2, 2, 0.5},
        {"corner triangle", {{2, 2}, {3, 2}, {2, 3}}, 2, 2, 0.5},
        {"outside", {{5, 5}, {6, 5}, {6, 6}, {5, 6}}, 2, 2, 0.0},
        // Turned the other way round the polygon fills the same.
        {"clockwise or not", {{2, 3}, {3, 3}, {3, 2}, {2, 2}}, 2, 2, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(8, 8);
        fillPolygonSmooth(canvas.dc, c.polygon, 0x000000);
        EXPECT_NEAR(canvas.ink(c.x, c.y), c.share, 1.5 / 255);
    }
}

// However steep or shallow its edges, a shape leaves ink equal to its area.
TEST(AaFill, InkAddsUpToTheArea) {
    for (double angle : {0.0, 0.1, 0.7, 1.2, 2.9}) {
        SCOPED_TRACE(angle);
        Canvas canvas(40, 40);
        const double c = std::cos(angle), s = std::sin(angle);
        std::vector<PointF> quad;
        for (auto [u, v] : {std::pair{-12.0, -3.0}, {12.0, -3.0}, {12.0, 3.0}, {-12.0, 3.0}})
            quad.push_back({20.3 + u * c - v * s, 19.6 + u * s + v * c});
        fillPolygonSmooth(canvas.dc, quad, 0x000000);
        EXPECT_NEAR(canvas.totalInk(), 24 * 6, 24 * 6 * 0.01);
    }
}

TEST(AaFill, ClipOriginAndBlendingKeepToTheRules) {
    Canvas canvas(10, 10);
    canvas.dc.clip = {0, 0, 5, 10};
    canvas.dc.originX = 2;  // logical 0 lies at surface 2
    // Logical x from 0 to 6 is surface 2 to 8; the clip keeps surface 2 to 4.
    fillPolygonSmooth(canvas.dc, std::vector<PointF>{{0, 0}, {6, 0}, {6, 4}, {0, 4}}, 0x000000);
    EXPECT_DOUBLE_EQ(canvas.ink(1, 1), 0);
    EXPECT_DOUBLE_EQ(canvas.ink(2, 1), 1);
    EXPECT_DOUBLE_EQ(canvas.ink(4, 1), 1);
    EXPECT_DOUBLE_EQ(canvas.ink(5, 1), 0) << "outside the clip";
    EXPECT_DOUBLE_EQ(canvas.ink(2, 4), 0);
    // Half a pixel of red over black blends each channel on its own.
    canvas.dc.clip = {0, 0, 10, 10};
    canvas.dc.originX = 0;
    fillPolygonSmooth(canvas.dc, std::vector<PointF>{{2, 1}, {3, 1}, {3, 1.5}, {2, 1.5}}, 0xFF0000);
    const uint32_t p = canvas.surface.row(1)[2];
    EXPECT_NEAR(double((p >> 16) & 0xFF), 128, 1.5);
    EXPECT_EQ(p & 0xFFFF, 0u);
    // Degenerate input draws nothing and does not fail.
    Canvas empty(4, 4);
    fillPolygonSmooth(empty.dc, std::vector<PointF>{{1, 1}, {3, 3}}, 0);
    fillPolygonSmooth(empty.dc, std::vector<PointF>{{1, 1}, {1e300, 1}, {1, NAN}}, 0);
    EXPECT_DOUBLE_EQ(empty.totalInk(), 0);
}

}  // namespace
}  // namespace qel::raster
