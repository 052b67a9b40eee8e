// Any bytes given to the PNG reader give a picture or an exception, never a crash. The bytes
// are tried as they are and again with every chunk's CRC made right, so that mutations reach
// the decoder instead of stopping at the CRC check. Every picture read is written again and
// must read back with the same colours.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/rtl.h"
#include "platform/imagefiles/imagefiles.h"

namespace {

uint32_t crc32(const uint8_t* p, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t readBE(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Rewrites the CRC of every whole chunk after the signature; true when one changed.
bool fixChunkCrcs(std::vector<uint8_t>& png) {
    bool changed = false;
    size_t pos = 8;
    while (png.size() - pos >= 12) {
        const size_t length = readBE(&png[pos]);
        if (length > png.size() - pos - 12) break;
        const uint32_t crc = crc32(&png[pos + 4], length + 4);
        uint8_t* at = &png[pos + 8 + length];
        if (readBE(at) != crc) {
            changed = true;
            for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
        }
        pos += length + 12;
    }
    return changed;
}

// 0x00RRGGBB; a read picture is either 8-bit indices or 24-bit B, G, R.
uint32_t colourAt(const qel::imagefiles::Image& img, int x, int y) {
    const uint8_t* p = img.row(y);
    if (img.bitsPerPixel == 8) return p[x] < img.palette.size() ? img.palette[p[x]] : 0;
    p += 3 * x;
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

void decode(const uint8_t* data, size_t size) {
    qel::imagefiles::Image img;
    try {
        img = qel::imagefiles::readPng(data, size);
    } catch (const qel::Exception&) {
        return;
    }
    if (img.data.size() < img.stride() * img.height) __builtin_trap();
    const std::vector<uint8_t> png = qel::imagefiles::writePng(img);
    const qel::imagefiles::Image back = qel::imagefiles::readPng(png.data(), png.size());
    if (back.width != img.width || back.height != img.height) __builtin_trap();
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (colourAt(back, x, y) != colourAt(img, x, y)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    decode(data, size);
    std::vector<uint8_t> fixed(data, data + size);
    if (size >= 8 && fixChunkCrcs(fixed)) decode(fixed.data(), fixed.size());
    return 0;
}
