#pragma once
// Shared by the meter tests: a meter that paints on demand, pixel probes and small picture
// files written by hand (so that the files do not depend on the bitmap writer under test).

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/meter.h"
#include "tests/support/output_path.h"
#include "tests/support/pixmap.h"

namespace qel::Meter::test {

class ShotMeter : public TMeter {
  public:
    ShotMeter() : TMeter(nullptr) {}
    // Paints once, and takes the picture the control then shows.
    std::unique_ptr<TBitmap> Shot() {
        Repaint();
        return CaptureControl(*this);
    }
};

using qel::test::PixelAt;

// Pixels of region that differ from the dial's white.
inline int CountInk(TBitmap& b, const TRect& region) {
    int n = 0;
    for (int32_t y = region.Top; y < region.Bottom; ++y)
        for (int32_t x = region.Left; x < region.Right; ++x) n += PixelAt(b, x, y) != clWhite;
    return n;
}

// The box around the pixels of region whose strongest channel is that of color (text is
// anti-aliased, so exact colours appear only in the middle of strokes).
inline TRect InkBox(TBitmap& b, const TRect& region, TColor color) {
    TRect box{region.Right, region.Bottom, region.Left, region.Top};
    auto channels = [](TColor c) {
        return std::vector<int>{int(c & 255), int(c >> 8 & 255), int(c >> 16 & 255)};
    };
    const std::vector<int> want = channels(color);
    for (int32_t y = region.Top; y < region.Bottom; ++y)
        for (int32_t x = region.Left; x < region.Right; ++x) {
            const std::vector<int> got = channels(PixelAt(b, x, y));
            bool match = true;
            for (int i = 0; i < 3; ++i) match &= want[i] == 255 ? got[i] > 160 : got[i] < 96;
            if (!match) continue;
            box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                   std::max(box.Bottom, y + 1)};
        }
    return box;
}

using qel::test::OutputPath;

inline void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// An uncompressed bottom-up BMP: 8-bit with the palette when one is given, else 24-bit.
// pixel(x, y) gives the palette index or the colour.
template <typename F>
std::string WriteBmp(const std::string& name, int32_t w, int32_t h,
                     const std::vector<TColor>& palette, F pixel) {
    const int bpp = palette.empty() ? 24 : 8;
    const uint32_t stride = ((static_cast<uint32_t>(w) * bpp + 31) / 32) * 4;
    const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
    std::vector<uint8_t> out{'B', 'M'};
    PutLE(out, offset + stride * static_cast<uint32_t>(h), 4);
    PutLE(out, 0, 4);
    PutLE(out, offset, 4);
    for (uint32_t v : {40u, uint32_t(w), uint32_t(h)}) PutLE(out, v, 4);
    PutLE(out, 1, 2);
    PutLE(out, bpp, 2);
    for (uint32_t v : {0u, stride * uint32_t(h), 2835u, 2835u, uint32_t(palette.size()), 0u})
        PutLE(out, v, 4);
    for (TColor c : palette) PutLE(out, (c & 255) << 16 | (c & 0xFF00) | (c >> 16 & 255), 4);
    for (int32_t y = h - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int32_t x = 0; x < w; ++x) {
            const TColor c = pixel(x, y);
            if (bpp == 8)
                out.push_back(static_cast<uint8_t>(c));
            else
                PutLE(out, (c & 255) << 16 | (c & 0xFF00) | (c >> 16 & 255), 3);
        }
        out.resize(start + stride, 0);
    }
    const std::string path = OutputPath(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return path;
}

// A valid 8-bit RLE-compressed BMP, all blue, small on disk however large the picture.
inline std::string WriteRleBmp(const std::string& name, int32_t w, int32_t h) {
    std::vector<uint8_t> rle;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t left = w; left > 0; left -= 255)
            rle.insert(rle.end(), {uint8_t(std::min(left, 255)), 1});
        rle.insert(rle.end(), {0, 0});
    }
    rle.insert(rle.end(), {0, 1});
    const uint32_t offset = 14 + 40 + 4 * 256;
    std::vector<uint8_t> out{'B', 'M'};
    PutLE(out, offset + static_cast<uint32_t>(rle.size()), 4);
    PutLE(out, 0, 4);
    PutLE(out, offset, 4);
    for (uint32_t v : {40u, uint32_t(w), uint32_t(h)}) PutLE(out, v, 4);
    PutLE(out, 1, 2);
    PutLE(out, 8, 2);
    for (uint32_t v : {1u, uint32_t(rle.size()), 2835u, 2835u, 256u, 0u}) PutLE(out, v, 4);
    for (uint32_t i = 0; i < 256; ++i) PutLE(out, i == 1 ? 0x0000FFu : 0u, 4);  // blue, as B G R 0
    out.insert(out.end(), rle.begin(), rle.end());
    const std::string path = OutputPath(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return path;
}

inline TColor TileColor(int32_t x, int32_t y) {
    return RGB(static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 0x80);
}

inline std::string WriteTilePicture(const std::string& name) {
    return WriteBmp(name, 32, 32, {}, TileColor);
}

}  // namespace qel::Meter::test
