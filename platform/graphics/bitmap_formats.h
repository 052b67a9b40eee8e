#pragma once
// Conversions between the 32-bit surface of a bitmap and the rows of its pixel format.

#include <cstdint>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/raster/raster.h"

namespace qel::pixelformats {

// Bits of one pixel in rows of the format: 1, 4, 8, 16 or 24; 0 for the 32-bit formats, whose
// rows are the surface itself.
int packedBits(TPixelFormat format);
size_t strideFor(int width, int bits);
// Palette entries (0x00RRGGBB) of a new indexed bitmap: black and white; the 16 basic colours;
// the 20 fixed colours around a colour cube and a grey ramp (index 0 black, 255 white).
std::vector<uint32_t> defaultPalette(int bits);
// Surface to rows; colours of indexed formats go to the nearest palette entry.
void pack(const raster::Surface& s, TPixelFormat format, const std::vector<uint32_t>& palette,
          std::vector<uint8_t>& rows);
void unpack(const std::vector<uint8_t>& rows, TPixelFormat format,
            const std::vector<uint32_t>& palette, raster::Surface& s);

}  // namespace qel::pixelformats
