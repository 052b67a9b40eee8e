// Reducing a picture with a box filter.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/raster/raster_reduce.h"

namespace qel::raster {
namespace {

Surface surfaceOf(int w, int h, std::vector<uint32_t> pixels) {
    Surface s;
    s.width = w;
    s.height = h;
    s.pixels = std::move(pixels);
    return s;
}

TEST(BoxReduce, EachPixelIsTheRoundedMeanOfItsBlockPerChannel) {
    const struct {
        const char* what;
        int factor;
        Surface src;
        int width, height;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"factor 1 copies", 1, surfaceOf(2, 1, {0x123456, 0xABCDEF}), 2, 1, {0x123456, 0xABCDEF}},
        // One black pixel in nine white ones: 255 * 8 / 9 = 226.67, rounded up.
        {"one black pixel of nine",
         3,
         surfaceOf(3, 3,
                   {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                    0xFFFFFF}),
         1,
         1,
         {0xE3E3E3}},
        // Channels are averaged apart: red, green and blue never bleed into each other.
        {"channels apart",
         2,
         surfaceOf(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}),
         1,
         1,
         {0x404040}},
        // Two blocks side by side keep their own means; the odd last column is left out.
        {"blocks side by side, rest left out",
         2,
         surfaceOf(5, 2,
                   {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x123456, 0x000000, 0x000000, 0xFFFFFF,
                    0xFFFFFF, 0x123456}),
         2,
         1,
         {0x000000, 0xFFFFFF}},
        {"smaller than one block", 3, surfaceOf(2, 2, {0, 0, 0, 0}), 0, 0, {}},
        {"factor 0", 0, surfaceOf(1, 1, {0xFFFFFF}), 0, 0, {}},
    };
    for (const auto& c : cases) {
        const Surface out = boxReduce(c.src, c.factor);
        EXPECT_EQ(out.width, c.width) << c.what;
        EXPECT_EQ(out.height, c.height) << c.what;
        EXPECT_EQ(out.pixels, c.expected) << c.what;
    }
}

TEST(BoxReduce, RowsOfBlocksFollowTheSourceRows) {
    // 6 x 6 in four 3 x 3 quadrants of different grey; the reduction is the 2 x 2 of them.
    Surface src = surfaceOf(6, 6, std::vector<uint32_t>(36));
    const uint32_t quadrant[4] = {0x101010, 0x202020, 0x303030, 0x404040};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) src.row(y)[x] = quadrant[(y / 3) * 2 + x / 3];
    const Surface out = boxReduce(src, 3);
    EXPECT_EQ(out.pixels, std::vector<uint32_t>(quadrant, quadrant + 4));
}

}  // namespace
}  // namespace qel::raster
