#include <algorithm>

#include "platform/imagefiles/imagefiles.h"

namespace qel::imagefiles {

namespace {

// colourAt(x, row) gives the 0x00RRGGBB colour of pixel x of a row start.
template <class Row, class ColourAt>
bool reduce(int width, int height, Row rowOf, ColourAt colourAt, Image& indexed) {
    std::vector<uint32_t> colours;
    indexed.width = width;
    indexed.height = height;
    indexed.bitsPerPixel = 8;
    indexed.data.assign(indexed.stride() * height, 0);
    uint32_t last = 0xFFFFFFFF;
    uint8_t lastIndex = 0;
    for (int y = 0; y < height; ++y) {
        const auto row = rowOf(y);
        uint8_t* dst = indexed.row(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colourAt(row, x);
            if (c != last) {  // runs of one colour are the rule in drawings
                auto it = std::find(colours.begin(), colours.end(), c);
                if (it == colours.end()) {
                    if (colours.size() == 256) return false;
                    it = colours.insert(colours.end(), c);
                }
                last = c;
                lastIndex = static_cast<uint8_t>(it - colours.begin());
            }
            dst[x] = lastIndex;
        }
    }
    indexed.palette = std::move(colours);
    return true;
}

}  // namespace

bool toPalette(const Image& image, Image& indexed) {
    const int bytes = image.bitsPerPixel / 8;
    if (image.bitsPerPixel != 24 && image.bitsPerPixel != 32) return false;
    return reduce(
        image.width, image.height, [&](int y) { return image.row(y); },
        [bytes](const uint8_t* row, int x) {
            const uint8_t* p = row + x * bytes;
            return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        },
        indexed);
}

bool toPalette(const uint32_t* pixels, int width, int height, Image& indexed) {
    return reduce(
        width, height, [&](int y) { return pixels + static_cast<size_t>(y) * width; },
        [](const uint32_t* row, int x) { return row[x] & 0xFFFFFF; }, indexed);
}

}  // namespace qel::imagefiles
