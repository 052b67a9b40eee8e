#pragma once
// Bitmap resources by name: the pictures a package ships (palette bitmaps, marks) are drawn by
// the package on a canvas of the registered size, so they live in the code, not in loose files.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"

namespace qel {

using TResourcePainter = std::function<void(TCanvas& canvas)>;

// Registers the picture called name (case-insensitive; a later registration replaces an earlier
// one). Returns true so that a registration can initialise a namespace-scope constant.
bool RegisterBitmapResource(const std::string& name, int32_t width, int32_t height,
                            TResourcePainter paint);
// A fresh bitmap of the named resource, painted on a white ground; nullptr when unknown.
std::unique_ptr<TBitmap> LoadBitmapResource(const std::string& name);
std::vector<std::string> BitmapResourceNames();

// The component palette's picture of a class: the 24 x 24 resource named after the class in
// upper case (TMETER for TMeter); nullptr when the class has none.
constexpr int32_t PaletteBitmapSize = 24;
// The ground of palette bitmaps, which their bottom-left pixel keeps so that a button drawing
// the picture as a glyph lets its face show through there.
constexpr TColor PaletteBitmapGround = 0x00C0C0C0;
std::unique_ptr<TBitmap> PaletteBitmap(const std::string& className);
// Registers the palette picture of className, painted on PaletteBitmapGround.
bool RegisterPaletteBitmap(const std::string& className, TResourcePainter paint);

// Pieces the small pictures share: a box with a bevel (white and grey edges) filled with face,
// and text in a small sans-serif font with its box's top-left at (x, y).
void DrawBevelBox(TCanvas& canvas, const TRect& r, TColor face, bool sunken);
void DrawSmallText(TCanvas& canvas, int32_t x, int32_t y, const std::string& text, TColor color,
                   int32_t size = 6, bool bold = false);

}  // namespace qel
