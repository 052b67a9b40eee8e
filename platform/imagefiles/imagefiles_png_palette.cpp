/*
 * Writes an indexed image as a PNG byte stream without libpng. writePalettePng picks the bit depth
 * from the palette size and emits the IHDR, PLTE, IDAT and IEND chunks. Each chunk is built by
 * openChunk, which reserves a zero length, and closeChunk, which patches the length and appends
 * the CRC. packRows repacks 8-bit indices to 1, 2 or 4 bits through packIndices and packEight, and
 * deflateRows compresses the rows straight into the output.
 */
#include <zlib.h>

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/rtl.h"
#include "platform/imagefiles/imagefiles_deflate_internal.h"
#include "platform/imagefiles/imagefiles_png_internal.h"

namespace qel::imagefiles {

namespace {

// Appends v in big-endian order, which every PNG integer field uses.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

// Length, type and data are in place from `start`; the CRC covers type and data.
void closeChunk(std::vector<uint8_t>& out, size_t start) {
    // The 8 excluded bytes are the length placeholder and the type. For example, an IHDR with 13
    // data bytes gets length 13 and a CRC over 17 bytes.
    const uint32_t length = static_cast<uint32_t>(out.size() - start - 8);
    for (int i = 0; i < 4; ++i) out[start + i] = uint8_t(length >> (24 - 8 * i));
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + start + 4, length + 4)));
}

// Returns the chunk's offset for closeChunk; everything appended until then becomes the chunk's
// data.
size_t openChunk(std::vector<uint8_t>& out, const char* type) {
    const size_t start = out.size();
    put32(out, 0);
    out.insert(out.end(), type, type + 4);
    return start;
}

int depthFor(int entries, int sourceBits) {
    // A source already packed below 8 bits keeps its depth, so packRows can copy its rows
    // unchanged. Otherwise 5 entries give depth 4, and 17 give depth 8.
    if (sourceBits < 8) return sourceBits;
    return entries <= 2 ? 1 : entries <= 4 ? 2 : entries <= 16 ? 4 : 8;
}

// Eight indices below 1 << depth, the first in the lowest byte, as `depth` bytes in the same
// order: neighbours are merged, the first into the high bits, until each value fills a byte,
// and the bytes are then gathered.
template <int depth>
uint64_t packEight(uint64_t w) {
    // Each 16-bit lane becomes first << depth | second, so at depth 4 the indices 1 and 2 give
    // 0x12. The later steps repeat that merge on wider lanes, then gather the results into the low
    // `depth` bytes.
    w = (w & 0x00FF00FF00FF00FF) << depth | (w >> 8 & 0x00FF00FF00FF00FF);
    if constexpr (depth <= 2)
        w = (w & 0x0000FFFF0000FFFF) << (2 * depth) | (w >> 16 & 0x0000FFFF0000FFFF);
    if constexpr (depth == 1) w = (w & 0xFFFFFFFF) << 4 | w >> 32;
    if constexpr (depth == 4) {
        w = (w | w >> 8) & 0x0000FFFF0000FFFF;
        w = (w | w >> 16) & 0xFFFFFFFF;
    }
    if constexpr (depth == 2) w = (w | w >> 24) & 0xFFFF;
    return w;
}

// Indices below 1 << depth, packed with the first pixel in the high bits.
template <int depth>
void packIndices(const uint8_t* src, int width, uint8_t* dst) {
#if defined(__SSE2__)
    if constexpr (depth == 4) {  // the depth of most drawings: 32 at a time
        const __m128i evenBytes = _mm_set1_epi16(0x00FF);
        // In each 16-bit lane the even byte moves to the high nibble and the odd byte to the low
        // one. packus then narrows the two loads' 16 lanes into 16 bytes, which hold 32 indices.
        const auto pairs = [&](const uint8_t* p) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(x, evenBytes), 4),
                                _mm_srli_epi16(x, 8));
        };
        for (; width >= 32; width -= 32, src += 32, dst += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                             _mm_packus_epi16(pairs(src), pairs(src + 16)));
    }
#endif
    for (; width >= 8; width -= 8, src += 8, dst += depth) {
        uint64_t w;
        std::memcpy(&w, src, 8);
        // The bit tricks need the first index in the lowest byte, which memcpy gives only on
        // little-endian machines.
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        const uint64_t packed = packEight<depth>(w);
        for (int k = 0; k < depth; ++k) dst[k] = static_cast<uint8_t>(packed >> (8 * k));
    }
    constexpr int perByte = 8 / depth;
    // Packs the tail left after the 8-wide loop and pads it with zero bits. At depth 2, three
    // indices a, b, c give a<<6 | b<<4 | c<<2.
    for (int x = 0; x < width; x += perByte) {
        uint32_t b = 0;
        for (int k = 0; k < perByte; ++k) b = b << depth | (x + k < width ? src[x + k] : 0);
        *dst++ = static_cast<uint8_t>(b);
    }
}

// Each row as PNG wants it: filter byte 0, then the indices packed to `depth` bits.
std::vector<uint8_t> packRows(const Image& img, int depth) {
    // Width 10 at depth 4 needs 5 bytes, so each raw row is 6 bytes, counting the leading filter
    // byte.
    const size_t rowBytes = (static_cast<size_t>(img.width) * depth + 7) / 8;
    // Zero-filled, so each row's filter byte is already 0 (no filter).
    std::vector<uint8_t> raw((rowBytes + 1) * img.height, 0);
    for (int y = 0; y < img.height; ++y) {
        uint8_t* dst = raw.data() + (rowBytes + 1) * y + 1;
        const uint8_t* src = img.row(y);
        if (depth == img.bitsPerPixel) {
            std::memcpy(dst, src, rowBytes);
            continue;
        }
        if (depth == 4)
            packIndices<4>(src, img.width, dst);
        else if (depth == 2)
            packIndices<2>(src, img.width, dst);
        else
            packIndices<1>(src, img.width, dst);
    }
    return raw;
}

}  // namespace

std::vector<uint8_t> writePalettePng(const Image& img, int entries) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (img.width <= 0 || img.height <= 0) throw Exception("Invalid image size");
    const int depth = depthFor(entries, img.bitsPerPixel);
    std::vector<uint8_t> out(signature, signature + 8);
    size_t chunk = openChunk(out, "IHDR");
    put32(out, static_cast<uint32_t>(img.width));
    put32(out, static_cast<uint32_t>(img.height));
    const uint8_t layout[5] = {uint8_t(depth), 3, 0, 0, 0};  // palette, deflate, no interlace
    out.insert(out.end(), layout, layout + 5);
    closeChunk(out, chunk);
    chunk = openChunk(out, "PLTE");
    for (int i = 0; i < entries; ++i) {
        // Entries past the image's palette are written black, and the top byte of each palette
        // word is dropped.
        const uint32_t c = static_cast<size_t>(i) < img.palette.size() ? img.palette[i] : 0;
        const uint8_t rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        out.insert(out.end(), rgb, rgb + 3);
    }
    closeChunk(out, chunk);
    chunk = openChunk(out, "IDAT");
    const std::vector<uint8_t> raw = packRows(img, depth);
    // Compressed data is appended right after the IDAT header. The row length passed is rowBytes +
    // 1, which counts the filter byte.
    deflateRows(raw.data(), raw.size(), raw.size() / static_cast<size_t>(img.height), out);
    closeChunk(out, chunk);
    // IEND has no data, so its length is 0 and its CRC covers only the type.
    closeChunk(out, openChunk(out, "IEND"));
    return out;
}

}  // namespace qel::imagefiles
