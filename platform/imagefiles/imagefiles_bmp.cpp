/*
 * Decodes BMP data into a top-down Image and encodes an Image as BMP. readBmp parses the header,
 * checks it against the data length and the supported formats, reads the palette, then copies or
 * unpacks the pixel rows. writeBmp emits a 40-byte header, a full palette for depths up to 8, and
 * bottom-up rows.
 */
#include <algorithm>
#include <cstring>

#include "platform/core/rtl.h"
#include "platform/imagefiles/imagefiles.h"

namespace qel::imagefiles {

namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

// Little-endian reads. The top byte is widened to uint32_t before the 24-bit shift so the shift is
// never done on an int.
uint32_t u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Header {
    int64_t width = 0, height = 0;
    bool topDown = false;
    int bpp = 0;
    uint32_t compression = kRgb;
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    size_t paletteAt = 0, paletteEntries = 0, entrySize = 4;
    size_t bitsAt = 0;
};

[[noreturn]] void fail(const char* why) { throw Exception(why); }

Header parseHeader(const uint8_t* d, size_t size) {
    if (size < 26) fail("truncated header");
    Header h;
    h.bitsAt = u32(d + 10);
    const uint32_t hs = u32(d + 14);
    size_t planesAt = 26;
    // A 12-byte header holds 16-bit width, height, planes and depth, and its palette entries are 3
    // bytes (B, G, R) instead of 4.
    if (hs == 12) {
        planesAt = 22;
        h.width = u16(d + 18);
        h.height = u16(d + 20);
        h.bpp = u16(d + 24);
        h.entrySize = 3;
    } else {
        // hs > size - 14 rejects a header longer than the file; size is at least 54 here, so the
        // subtraction cannot wrap.
        if (hs < 40 || size < 54 || hs > size - 14) fail("truncated header");
        // Width and height are signed 32-bit values; a negative height marks a top-down picture
        // and is made positive below.
        h.width = static_cast<int32_t>(u32(d + 18));
        h.height = static_cast<int32_t>(u32(d + 22));
        h.bpp = u16(d + 28);
        h.compression = u32(d + 30);
        h.paletteEntries = u32(d + 46);
        if (h.compression == kBitfields) {
            // The three masks follow a 40-byte header and lie inside the longer ones.
            if (size < 66) fail("truncated header");
            const uint8_t* m = d + 54;
            for (int i = 0; i < 3; ++i) h.masks[i] = u32(m + 4 * i);
        }
    }
    if (u16(d + planesAt) != 1) fail("wrong header (planes)");
    h.topDown = h.height < 0;
    h.height = h.height < 0 ? -h.height : h.height;
    // With BITFIELDS in a 40-byte header, the 12 bytes of masks come before the palette, giving 14
    // + 40 + 12 = 66.
    h.paletteAt = 14 + hs + (h.compression == kBitfields && hs == 40 ? 12 : 0);
    return h;
}

void checkHeader(Header& h, size_t size) {
    checkSize(h.width, h.height);
    const int b = h.bpp;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) fail("unsupported depth");
    const bool ok = h.compression == kRgb || (h.compression == kRle8 && b == 8) ||
                    (h.compression == kRle4 && b == 4) ||
                    (h.compression == kBitfields && (b == 16 || b == 32));
    if (!ok || (h.topDown && (h.compression == kRle8 || h.compression == kRle4)))
        fail("unsupported compression");
    if (b <= 8) {
        const size_t full = size_t{1} << b;
        // An 8-bit picture that states 0 colours, or more than 256, is taken to have 256.
        if (h.paletteEntries == 0 || h.paletteEntries > full) h.paletteEntries = full;
        if (h.paletteAt + h.paletteEntries * h.entrySize > size) fail("truncated palette");
    }
    // This test also keeps size - h.bitsAt in readUncompressed from wrapping.
    if (h.bitsAt >= size) fail("truncated data");
}

// Position of row y of the file's pixel data in the (top-down) image.
int targetRow(const Header& h, int y) { return h.topDown ? y : static_cast<int>(h.height) - 1 - y; }

void readPalette(const uint8_t* d, const Header& h, Image& img) {
    // Entries past paletteEntries stay 0, so an index above the stated count reads as colour 0.
    img.palette.assign(size_t{1} << h.bpp, 0);
    for (size_t i = 0; i < h.paletteEntries; ++i) {
        const uint8_t* e = d + h.paletteAt + i * h.entrySize;
        img.palette[i] = uint32_t{e[2]} << 16 | uint32_t{e[1]} << 8 | e[0];
    }
}

// A channel value scaled from its mask to 8 bits.
uint8_t channel(uint32_t v, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const uint32_t m = mask >> shift, x = (v & mask) >> shift;
    return static_cast<uint8_t>((x * 255 + m / 2) / m);
}

void readMasked(const uint8_t* src, const Header& h, uint8_t* dst, bool out32) {
    const int bytes = h.bpp / 8;
    for (int64_t x = 0; x < h.width; ++x) {
        const uint32_t v = bytes == 2 ? u16(src + x * 2) : u32(src + x * 4);
        uint8_t* p = dst + x * (out32 ? 4 : 3);
        // The masks are in R, G, B order while the image stores B, G, R, hence the reversed
        // indices.
        p[0] = channel(v, h.masks[2]);
        p[1] = channel(v, h.masks[1]);
        p[2] = channel(v, h.masks[0]);
        if (out32) p[3] = 0;
    }
}

void readUncompressed(const uint8_t* d, size_t size, const Header& h, Image& img) {
    // File rows use the file's own depth. For 16 bits the image's 24-bit rows are wider: width 3
    // gives a file stride of 8 and an image stride of 12.
    const size_t fileStride = Image::strideFor(static_cast<int>(h.width), h.bpp);
    if (fileStride * h.height > size - h.bitsAt) fail("truncated data");
    img.data.assign(img.stride() * h.height, 0);
    const bool masked = h.bpp == 16 || (h.bpp == 32 && h.compression == kBitfields);
    for (int y = 0; y < h.height; ++y) {
        const uint8_t* src = d + h.bitsAt + fileStride * y;
        uint8_t* dst = img.row(targetRow(h, y));
        // Unmasked depths copy each row as is, since file and image then have the same stride.
        if (masked)
            readMasked(src, h, dst, img.bitsPerPixel == 32);
        else
            std::memcpy(dst, src, img.stride());
    }
}

void putIndex(Image& img, int x, int y, uint8_t v) {
    if (x < 0 || x >= img.width || y < 0 || y >= img.height) return;
    uint8_t* r = img.row(y);
    if (img.bitsPerPixel == 8) {
        r[x] = v;
    } else {
        // In 4-bit rows the even pixel takes the high nibble: x = 0 shifts by 4, x = 1 by 0.
        const int shift = (x & 1) ? 0 : 4;
        r[x / 2] = static_cast<uint8_t>((r[x / 2] & ~(0xF << shift)) | (v & 0xF) << shift);
    }
}

// Run-length pictures: pixels a code leaves out keep index 0.
void readRle(const uint8_t* d, size_t size, const Header& h, Image& img) {
    img.data.assign(img.stride() * h.height, 0);
    const bool four = h.compression == kRle4;
    size_t p = h.bitsAt;
    int x = 0, y = 0;
    auto nibble = [&](uint8_t byte, int i) -> uint8_t {
        return four ? ((i & 1) ? byte & 0xF : byte >> 4) : byte;
    };
    // Decoding stops without an error when the data or the rows run out; pixels never written keep
    // index 0.
    while (p + 1 < size && y < h.height) {
        const uint8_t n = d[p], v = d[p + 1];
        p += 2;
        if (n > 0) {
            // In RLE4 the repeated byte alternates nibbles: byte 0x12 with n = 3 gives 1, 2, 1.
            for (int i = 0; i < n; ++i) putIndex(img, x++, targetRow(h, y), nibble(v, i));
        } else if (v == 0) {
            x = 0;
            ++y;
        } else if (v == 1) {
            return;
        } else if (v == 2) {
            if (p + 1 >= size) fail("truncated data");
            x += d[p];
            y += d[p + 1];
            p += 2;
        } else {
            // Any larger value starts a literal run of v pixels padded to an even byte count; for
            // example, RLE4 with v = 5 reads 3 bytes and advances 4.
            const size_t bytes = four ? (v + 1) / 2 : v;
            if (p + bytes > size) fail("truncated data");
            for (int i = 0; i < v; ++i)
                putIndex(img, x++, targetRow(h, y), nibble(d[p + (four ? i / 2 : i)], i));
            p += (bytes + 1) & ~size_t{1};
        }
    }
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

void checkSize(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) fail("empty or negative size");
    // The product is taken in 64 bits. 8192 x 8192 passes the side test, but its 67108864 pixels
    // exceed 1 << 25.
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        fail("picture too large");
}

bool isBmp(const uint8_t* data, size_t size) {
    return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

Image readBmp(const uint8_t* data, size_t size) {
    if (!isBmp(data, size)) fail("wrong header");
    Header h = parseHeader(data, size);
    checkHeader(h, size);
    Image img;
    img.width = static_cast<int>(h.width);
    img.height = static_cast<int>(h.height);
    img.bitsPerPixel = h.bpp == 16 ? 24 : h.bpp;
    if (h.bpp <= 8) readPalette(data, h, img);
    if (h.compression == kRle8 || h.compression == kRle4)
        readRle(data, size, h, img);
    else
        readUncompressed(data, size, h, img);
    return img;
}

std::vector<uint8_t> writeBmp(const Image& img) {
    // Depths up to 8 get a full palette of 2, 16 or 256 entries, so an 8-bit picture has its
    // pixels at 14 + 40 + 1024 = 1078.
    const size_t colours = img.bitsPerPixel <= 8 ? size_t{1} << img.bitsPerPixel : 0;
    const size_t stride = img.stride(), bitsAt = 14 + 40 + 4 * colours;
    const size_t total = bitsAt + stride * img.height;
    std::vector<uint8_t> out;
    out.reserve(total);
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<uint32_t>(total));
    put32(out, 0);
    put32(out, static_cast<uint32_t>(bitsAt));
    put32(out, 40);
    put32(out, static_cast<uint32_t>(img.width));
    put32(out, static_cast<uint32_t>(img.height));  // bottom-up, as most readers expect
    put16(out, 1);
    put16(out, static_cast<uint16_t>(img.bitsPerPixel));
    put32(out, kRgb);
    put32(out, static_cast<uint32_t>(stride * img.height));
    put32(out, 3780);  // 96 dpi in pixels per metre
    put32(out, 3780);
    put32(out, static_cast<uint32_t>(colours));
    put32(out, 0);
    // A 0x00RRGGBB entry written little-endian lands as B, G, R, 0; missing entries are written as
    // 0.
    for (size_t i = 0; i < colours; ++i) put32(out, i < img.palette.size() ? img.palette[i] : 0);
    // Rows are written from the last image row upward, matching the positive height.
    for (int y = img.height - 1; y >= 0; --y)
        out.insert(out.end(), img.row(y), img.row(y) + stride);
    return out;
}

}  // namespace qel::imagefiles
