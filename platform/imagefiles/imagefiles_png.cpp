// PNG files: palette pictures are written here, everything else goes through libpng in a module
// loaded by the first picture that needs it.

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/core/modules.h"
#include "platform/core/rtl.h"
#include "platform/imagefiles/imagefiles.h"
#include "platform/imagefiles/imagefiles_png_internal.h"
#include "platform/imagefiles/imagefiles_png_module.h"

namespace qel::imagefiles {

namespace {

constexpr uint8_t kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};

const PngCalls& libpng() {
    static std::once_flag once;
    static const PngCalls* calls = nullptr;
    static std::string error;
    std::call_once(once, [] {
        calls = static_cast<const PngCalls*>(
            modules::Open(modules::PathOf(QEL_PNG_MODULE), kPngModuleEntryName, error));
    });
    if (!calls) throw Exception("PNG support did not load: " + error);
    return *calls;
}

// Some index of the picture is `limit` or more (1 <= limit <= 128); eight at a time, as the
// high bit of each byte of (index & 0x7F) + 128 - limit, or of the index itself.
bool indexReaches(const Image& img, int limit) {
    constexpr uint64_t ones = 0x0101010101010101, highs = ones * 0x80;
    const uint64_t add = ones * static_cast<uint64_t>(128 - limit);
    const size_t rowBytes = static_cast<size_t>(img.width);
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* row = img.row(y);
        size_t x = 0;
        for (; x + 8 <= rowBytes; x += 8) {
            uint64_t w;
            std::memcpy(&w, row + x, 8);
            if ((((w & ~highs) + add) | w) & highs) return true;
        }
        for (; x < rowBytes; ++x)
            if (row[x] >= limit) return true;
    }
    return false;
}

// The palette entries an indexed picture needs: its palette, or more when indices point past it.
int paletteEntries(const Image& img) {
    if (img.bitsPerPixel < 8) return 1 << img.bitsPerPixel;
    const int size = static_cast<int>(std::min<size_t>(img.palette.size(), 256));
    if (size >= 1 && size <= 128 && !indexReaches(img, size)) return size;
    int highest = size - 1;
    for (int y = 0; y < img.height && highest < 255; ++y)
        for (int x = 0; x < img.width; ++x) highest = std::max<int>(highest, img.row(y)[x]);
    return highest + 1;
}

}  // namespace

bool isPng(const uint8_t* data, size_t size) {
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

Image readPng(const uint8_t* data, size_t size) {
    if (!isPng(data, size)) throw Exception("wrong header");
    return libpng().Read(data, size);
}

std::vector<uint8_t> writePng(const Image& img) {
    Image indexed;
    const bool reduced = img.bitsPerPixel > 8 && toPalette(img, indexed);
    if (reduced) return writePalettePng(indexed, static_cast<int>(indexed.palette.size()));
    if (img.bitsPerPixel <= 8) return writePalettePng(img, paletteEntries(img));
    return libpng().WriteTrueColour(img);
}

}  // namespace qel::imagefiles
