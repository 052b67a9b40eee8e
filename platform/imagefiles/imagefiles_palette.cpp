#include <array>
#include <bit>
#include <cstring>

#include "platform/imagefiles/imagefiles.h"

namespace qel::imagefiles {

namespace {

// The colours met so far, in order, with a hash table from colour to index: drawings with
// smoothed text meet a new colour every few pixels, too often for a search through the list.
class Colours {
  public:
    // False when this would be colour 257.
    bool indexOf(uint32_t colour, uint8_t& index) {
        for (uint32_t slot = hash(colour);; slot = (slot + 1) % kSlots) {
            if (slots_[slot] == kEmpty) {
                if (list_.size() == 256) return false;
                slots_[slot] = colour;
                indices_[slot] = static_cast<uint8_t>(list_.size());
                list_.push_back(colour);
            }
            if (slots_[slot] == colour) {
                index = indices_[slot];
                return true;
            }
        }
    }
    std::vector<uint32_t> take() { return std::move(list_); }

  private:
    static constexpr uint32_t kSlots = 1024, kEmpty = 0xFFFFFFFF;  // colours are 24 bits
    static uint32_t hash(uint32_t colour) { return colour * 0x9E3779B1u >> 22; }

    std::array<uint32_t, kSlots> slots_ = filled();
    std::array<uint8_t, kSlots> indices_{};
    std::vector<uint32_t> list_;

    static std::array<uint32_t, kSlots> filled() {
        std::array<uint32_t, kSlots> a;
        a.fill(kEmpty);
        return a;
    }
};

// colourAt(row, x) gives the 0x00RRGGBB colour of pixel x of a row start; runEnd(row, x, width,
// colour) the first pixel from x on that is not that colour.
template <class Row, class ColourAt, class RunEnd>
bool reduce(int width, int height, Row rowOf, ColourAt colourAt, RunEnd runEnd, Image& indexed) {
    Colours colours;
    indexed.width = width;
    indexed.height = height;
    indexed.bitsPerPixel = 8;
    indexed.data.assign(indexed.stride() * height, 0);
    // The colour of this run and of the one before: a line's ink and the background around it
    // alternate, and need no look-up.
    uint32_t current = 0xFFFFFFFF, before = 0xFFFFFFFF;
    uint8_t currentIndex = 0, beforeIndex = 0;
    for (int y = 0; y < height; ++y) {
        const auto row = rowOf(y);
        uint8_t* dst = indexed.row(y);
        for (int x = 0; x < width;) {
            // Runs of one colour are the rule in drawings.
            const uint32_t c = colourAt(row, x);
            if (c != current) {
                uint8_t index = beforeIndex;
                if (c != before && !colours.indexOf(c, index)) return false;
                before = current;
                beforeIndex = currentIndex;
                current = c;
                currentIndex = index;
            }
            const int end = runEnd(row, x + 1, width, c);
            std::memset(dst + x, currentIndex, static_cast<size_t>(end - x));
            x = end;
        }
    }
    indexed.palette = colours.take();
    return true;
}

}  // namespace

bool toPalette(const Image& image, Image& indexed) {
    const int bytes = image.bitsPerPixel / 8;
    if (image.bitsPerPixel != 24 && image.bitsPerPixel != 32) return false;
    const auto colourAt = [bytes](const uint8_t* row, int x) {
        const uint8_t* p = row + x * bytes;
        return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    };
    return reduce(
        image.width, image.height, [&](int y) { return image.row(y); }, colourAt,
        [&](const uint8_t* row, int x, int width, uint32_t c) {
            while (x < width && colourAt(row, x) == c) ++x;
            return x;
        },
        indexed);
}

bool toPalette(const uint32_t* pixels, int width, int height, Image& indexed) {
    return reduce(
        width, height, [&](int y) { return pixels + static_cast<size_t>(y) * width; },
        [](const uint32_t* row, int x) { return row[x] & 0xFFFFFF; },
        [](const uint32_t* row, int x, int width, uint32_t c) {
            // Two pixels to a word, eight to a step, while the run lasts; the first word that
            // differs tells which of its pixels ends it.
            constexpr uint64_t kColourBits = 0x00FFFFFF00FFFFFF;
            constexpr uint64_t kFirstPixel =
                std::endian::native == std::endian::little ? 0xFFFFFFFF : 0xFFFFFFFF00000000;
            const uint64_t pair = uint64_t{c} << 32 | c;
            for (; x + 8 <= width; x += 8) {
                uint64_t w[4];
                std::memcpy(w, row + x, sizeof w);
                if ((((w[0] ^ pair) | (w[1] ^ pair) | (w[2] ^ pair) | (w[3] ^ pair)) &
                     kColourBits) == 0)
                    continue;
                for (int k = 0;; ++k, x += 2)
                    if (const uint64_t d = (w[k] ^ pair) & kColourBits; d != 0)
                        return x + ((d & kFirstPixel) == 0 ? 1 : 0);
            }
            while (x < width && (row[x] & 0xFFFFFF) == c) ++x;
            return x;
        },
        indexed);
}

}  // namespace qel::imagefiles
