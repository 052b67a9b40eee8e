// Palette PNGs: indices packed to the fewest bits the colours need, read back pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/imagefiles/imagefiles.h"

namespace qel::imagefiles {
namespace {

// 0x00RRGGBB pixels cycling through `colours` colours, every one of them used.
std::vector<uint32_t> pattern(int width, int height, int colours) {
    std::vector<uint32_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.push_back(0x010101u * static_cast<uint32_t>((i * 7) % colours));
    return pixels;
}

uint32_t colourAt(const Image& img, int x, int y) {
    const uint8_t index = img.row(y)[x];
    return index < img.palette.size() ? img.palette[index] : 0xFFFFFFFF;
}

TEST(PalettePng, IndicesArePackedToTheBitsTheColoursNeedAndReadBackExactly) {
    const struct {
        int colours, depth;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}};
    for (const auto& c : cases)
        for (int width : {1, 3, 7, 8, 9, 13, 21, 64}) {
            const int height = 5 + c.colours / width;
            const std::vector<uint32_t> pixels = pattern(width, height, c.colours);
            Image indexed;
            ASSERT_TRUE(toPalette(pixels.data(), width, height, indexed));
            const std::vector<uint8_t> png = writePng(indexed);
            EXPECT_EQ(png[24], c.depth) << c.colours << " colours";  // IHDR bit depth
            const Image back = readPng(png.data(), png.size());
            ASSERT_EQ(back.bitsPerPixel, 8);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(colourAt(back, x, y), pixels[size_t(y) * width + x])
                        << c.colours << " colours, width " << width << ", pixel " << x << "," << y;
        }
}

// Runs of every length from 1 to 19, starting anywhere within the words the reduction compares
// at once; the unused top byte of a pixel differs from run to run and is no colour of its own.
TEST(PalettePng, ReductionKeepsEveryPixelOfRunsOfAnyLength) {
    const int width = 61, height = 7;
    std::vector<uint32_t> pixels;
    for (int run = 0; pixels.size() < size_t(width) * height; ++run)
        for (int k = 0; k < 1 + run % 19; ++k)
            pixels.push_back(uint32_t(run % 3) * 0x403020u | uint32_t(run % 5) << 24);
    pixels.resize(size_t(width) * height);
    Image indexed;
    ASSERT_TRUE(toPalette(pixels.data(), width, height, indexed));
    EXPECT_EQ(indexed.palette.size(), 3u);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(colourAt(indexed, x, y), pixels[size_t(y) * width + x] & 0xFFFFFF)
                << "pixel " << x << "," << y;
}

// Indices beyond the palette are kept; the entries they point at are written black.
TEST(PalettePng, IndicesPastThePaletteKeepTheirValue) {
    Image img;
    img.width = 3;
    img.height = 1;
    img.bitsPerPixel = 8;
    img.palette = {0x112233, 0x445566};
    img.data = {0, 1, 9, 0};
    const std::vector<uint8_t> png = writePng(img);
    EXPECT_EQ(png[33 + 4], 'P');  // PLTE right behind IHDR, with ten entries
    EXPECT_EQ(png[33 + 3], 30);
    const Image back = readPng(png.data(), png.size());
    ASSERT_GE(back.palette.size(), 10u);
    EXPECT_EQ(std::vector<uint8_t>(back.row(0), back.row(0) + 3), (std::vector<uint8_t>{0, 1, 9}));
    EXPECT_EQ(back.palette[1], 0x445566u);
    EXPECT_EQ(back.palette[9], 0u);
}

}  // namespace
}  // namespace qel::imagefiles
