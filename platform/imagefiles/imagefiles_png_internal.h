#pragma once
// Palette PNGs written without libpng: the chunks are few and fixed, and the rows go through the
// drawing deflater, which needs no set-up that would cost a small picture as much as its
// compression.

#include <cstdint>
#include <vector>

#include "platform/imagefiles/imagefiles.h"

namespace qel::imagefiles {

// An indexed picture (1, 4 or 8 bits) with `entries` palette entries (missing ones black).
// Indices are packed to the fewest bits the entries need.
std::vector<uint8_t> writePalettePng(const Image& image, int entries);

}  // namespace qel::imagefiles
