#pragma once
// Where the live gallery puts its windows on the screen.

#include <cstdint>
#include <vector>

#include "platform/graphics/types.h"

namespace qelgallery {

// Top-left corners for windows of the given sizes (in order): rows across the screen, a new row
// where the next window would pass the right edge and, once the screen is full, rows again from
// the top a little further in (later windows then cover earlier ones). Every window that fits
// the screen lies wholly on it; a larger one starts at the screen's top-left corner.
std::vector<qel::TPoint> TileWindows(const std::vector<qel::TSize>& sizes, int32_t screenWidth,
                                     int32_t screenHeight);

}  // namespace qelgallery
