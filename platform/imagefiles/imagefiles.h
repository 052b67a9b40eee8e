#pragma once
// Reading and writing BMP and PNG pictures in memory. A malformed picture raises qel::Exception
// with the reason; sizes are checked against the data before anything large is allocated.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qel::imagefiles {

// The largest picture accepted: each side, and all pixels together.
constexpr int kMaxSide = 32768;
constexpr int64_t kMaxPixels = int64_t{1} << 25;

struct Image {
    int width = 0;
    int height = 0;
    // 1, 4 or 8 (palette indices), 24 (B, G, R) or 32 (B, G, R, unused); rows top-down, each
    // padded to a multiple of 4 bytes.
    int bitsPerPixel = 24;
    std::vector<uint32_t> palette;  // 0x00RRGGBB entries for 1, 4 and 8 bits
    std::vector<uint8_t> data;

    static size_t strideFor(int width, int bitsPerPixel) {
        return (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    }
    size_t stride() const { return strideFor(width, bitsPerPixel); }
    uint8_t* row(int y) { return data.data() + stride() * y; }
    const uint8_t* row(int y) const { return data.data() + stride() * y; }
};

bool isBmp(const uint8_t* data, size_t size);
bool isPng(const uint8_t* data, size_t size);

// Uncompressed, RLE8 and RLE4 pictures of 1, 4, 8, 16, 24 and 32 bits, bottom-up or top-down.
// 16-bit pictures come back as 24 bits.
Image readBmp(const uint8_t* data, size_t size);
// Palette pictures come back as 8-bit indices, all others as 24 bits (alpha over white).
Image readPng(const uint8_t* data, size_t size);

std::vector<uint8_t> writeBmp(const Image& image);
// A true-colour picture of at most 256 colours is written as a palette PNG (it reads back as
// 8-bit indices with the same colours).
std::vector<uint8_t> writePng(const Image& image);

// The picture (24 or 32 bits), or 0x00RRGGBB pixels, as 8-bit palette indices: drawings, charts
// and structures need a third of the data and compress several times faster. False when there
// are more than 256 colours.
bool toPalette(const Image& image, Image& indexed);
bool toPalette(const uint32_t* pixels, int width, int height, Image& indexed);

// Raises the reason when a picture of this size is refused.
void checkSize(int64_t width, int64_t height);

}  // namespace qel::imagefiles
