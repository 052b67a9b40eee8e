#pragma once
// What the platform's own drawing reaches behind graphics.h: the realised face of a font and
// the 32-bit surface of a bitmap.

#include "platform/fonts/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/raster/raster.h"

namespace qel {

struct GraphicsAccess {
    static const fonts::Font& Realized(const TFont& font) { return font.Realized(); }
    // Brought up to date; the pixel-format rows are rebuilt from it when next asked for.
    static raster::Surface& Surface(TBitmap& bitmap) { return bitmap.GetSurface(); }
    // Brought up to date, for reading only.
    static const raster::Surface& ReadSurface(TBitmap& bitmap) { return bitmap.ReadSurface(); }
};

}  // namespace qel
