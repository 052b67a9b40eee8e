/*
 * Converts between the 32-bit surface and packed rows of the 1-, 4-, 8-, 15/16- and 24-bit
 * formats, with each row padded to a multiple of 4 bytes. Packing maps each pixel to the nearest
 * palette entry for indexed formats, truncates channels for 16-bit and stores blue, green, red for
 * 24-bit. Unpacking reverses this, widening 5- and 6-bit channels back to 8 bits. packedBits gives
 * 0 for formats kept only on the surface.
 */
#include "platform/graphics/bitmap_formats.h"

#include <unordered_map>

namespace qel::pixelformats {

namespace {

uint32_t px(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// A linear scan finds the least squared RGB distance; the first entry wins ties and an exact match
// ends the scan early. Results are memoised per colour for one pack call. An empty palette yields
// index 0.
uint8_t nearest(uint32_t p, const std::vector<uint32_t>& pal,
                std::unordered_map<uint32_t, uint8_t>& memo) {
    const auto it = memo.find(p);
    if (it != memo.end()) return it->second;
    int best = 0;
    int64_t bestD = INT64_MAX;
    for (size_t i = 0; i < pal.size(); ++i) {
        const int dr = int(p >> 16 & 0xFF) - int(pal[i] >> 16 & 0xFF);
        const int dg = int(p >> 8 & 0xFF) - int(pal[i] >> 8 & 0xFF);
        const int db = int(p & 0xFF) - int(pal[i] & 0xFF);
        const int64_t d = int64_t{dr} * dr + int64_t{dg} * dg + int64_t{db} * db;
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
            if (d == 0) break;
        }
    }
    memo.emplace(p, static_cast<uint8_t>(best));
    return static_cast<uint8_t>(best);
}

// The top bits are copied into the low ones so full scale maps to 255: 31 becomes 248|7 = 255, and
// 16 becomes 128|4 = 132.
uint32_t expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t expand6(uint32_t v) { return (v << 2) | (v >> 4); }

}  // namespace

int packedBits(TPixelFormat format) {
    switch (format) {
        case pf1bit:
            return 1;
        case pf4bit:
            return 4;
        case pf8bit:
            return 8;
        case pf15bit:
        case pf16bit:
            return 16;
        case pf24bit:
            return 24;
        default:
            return 0;
    }
}

// Bits per row are rounded up to a multiple of 32: width 3 at 24 bits is 72 bits, giving
// (72+31)/32*4 = 12 bytes.
size_t strideFor(int width, int bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }

// The 8-bit palette is 10 fixed entries, a 6×6×6 cube in steps of 51, 20 greys of i*255/21 and 10
// more fixed entries, 256 in all. Depths other than 1, 4 and 8 get none.
std::vector<uint32_t> defaultPalette(int bits) {
    if (bits == 1) return {0, 0xFFFFFF};
    const std::vector<uint32_t> basic = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                         0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (bits == 4) return basic;
    if (bits != 8) return {};
    std::vector<uint32_t> pal = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
    for (uint32_t r = 0; r < 6; ++r)
        for (uint32_t g = 0; g < 6; ++g)
            for (uint32_t b = 0; b < 6; ++b) pal.push_back(px(r * 51, g * 51, b * 51));
    for (uint32_t i = 1; i <= 20; ++i) {
        const uint32_t v = i * 255 / 21;
        pal.push_back(px(v, v, v));
    }
    const std::vector<uint32_t> tail = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                        0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    pal.insert(pal.end(), tail.begin(), tail.end());
    return pal;
}

void pack(const raster::Surface& s, TPixelFormat format, const std::vector<uint32_t>& palette,
          std::vector<uint8_t>& rows) {
    const int bits = packedBits(format);
    const size_t stride = strideFor(s.width, bits);
    // Rows start zeroed because indexed pixels are ORed in.
    rows.assign(stride * s.height, 0);
    std::unordered_map<uint32_t, uint8_t> memo;
    for (int y = 0; y < s.height; ++y) {
        const uint32_t* src = s.row(y);
        uint8_t* dst = rows.data() + stride * y;
        for (int x = 0; x < s.width; ++x) {
            const uint32_t p = src[x];
            const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            if (bits <= 8) {
                const uint8_t i = nearest(p, palette, memo);
                // Pixels fill each byte from its high bits: at 4 bits, x=3 goes to byte 1 with
                // shift 8-4*(1+1) = 0, its low nibble.
                const int per = 8 / bits, shift = 8 - bits * (x % per + 1);
                dst[x / per] |= static_cast<uint8_t>(i << shift);
            } else if (bits == 16) {
                // 15-bit keeps 5 bits per channel with the top bit clear, while 16-bit gives green
                // 6 bits; both are stored low byte first.
                const uint32_t v = format == pf15bit ? (r >> 3) << 10 | (g >> 3) << 5 | b >> 3
                                                     : (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
                dst[2 * x] = static_cast<uint8_t>(v);
                dst[2 * x + 1] = static_cast<uint8_t>(v >> 8);
            } else {
                dst[3 * x] = static_cast<uint8_t>(b);
                dst[3 * x + 1] = static_cast<uint8_t>(g);
                dst[3 * x + 2] = static_cast<uint8_t>(r);
            }
        }
    }
}

void unpack(const std::vector<uint8_t>& rows, TPixelFormat format,
            const std::vector<uint32_t>& palette, raster::Surface& s) {
    const int bits = packedBits(format);
    const size_t stride = strideFor(s.width, bits);
    for (int y = 0; y < s.height; ++y) {
        const uint8_t* src = rows.data() + stride * y;
        uint32_t* dst = s.row(y);
        for (int x = 0; x < s.width; ++x) {
            if (bits <= 8) {
                const int per = 8 / bits, shift = 8 - bits * (x % per + 1);
                const unsigned i = (src[x / per] >> shift) & ((1u << bits) - 1);
                // An index past the end of the palette unpacks to pixel 0.
                dst[x] = i < palette.size() ? palette[i] : 0;
            } else if (bits == 16) {
                const uint32_t v = src[2 * x] | uint32_t{src[2 * x + 1]} << 8;
                dst[x] = format == pf15bit
                             ? px(expand5(v >> 10 & 31), expand5(v >> 5 & 31), expand5(v & 31))
                             : px(expand5(v >> 11 & 31), expand6(v >> 5 & 63), expand5(v & 31));
            } else {
                dst[x] = px(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            }
        }
    }
}

}  // namespace qel::pixelformats
