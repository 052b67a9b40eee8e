#include "platform/raster/raster_tables.h"

#include "platform/raster/raster.h"

namespace qel::raster {

namespace {
// Indexed by BrushStyle from horizontal on.
const uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// Indexed by PenStyle from dash on: the classic cosmetic run lengths.
const DashPattern kDashes[4] = {
    {2, {18, 6}, 24},
    {2, {3, 3}, 6},
    {4, {9, 6, 3, 6}, 24},
    {6, {9, 3, 3, 3, 3, 3}, 24},
};
}  // namespace

const uint8_t* hatchPattern(int brushStyle) {
    const int i = brushStyle - static_cast<int>(BrushStyle::horizontal);
    return i >= 0 && i < 6 ? kHatches[i] : nullptr;
}

const DashPattern* dashPattern(int penStyle) {
    const int i = penStyle - static_cast<int>(PenStyle::dash);
    return i >= 0 && i < 4 ? &kDashes[i] : nullptr;
}

}  // namespace qel::raster
