#pragma once
// ASCII pixel maps for drawing tests: a region of a bitmap rendered one character per pixel,
// compared with a hand-written map and reported side by side when they differ.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/graphics/graphics.h"

namespace qel::test {

// Which character stands for which colour; colours not listed show as '?', pixels outside
// the bitmap as '~'.
using Legend = std::map<TColor, char>;

// The colour of one pixel, read through the canvas as a component would.
inline TColor PixelAt(TBitmap& b, int32_t x, int32_t y) { return b.GetCanvas()->GetPixels(x, y); }

// Rows of the region separated by '\n' (no trailing newline).
std::string RenderPixelMap(TBitmap& bitmap, const TRect& region, const Legend& legend);

// Turns a raw-string map into rows: blank first and last lines are dropped, the common
// indentation removed, and blanks inside a row ignored (they may be used for alignment).
std::string NormalisePixelMap(const std::string& map);

// Checks the region of the map's size at origin against the map.
::testing::AssertionResult MatchesPixelMap(TBitmap& bitmap, const std::string& expected,
                                           const Legend& legend, TPoint origin = {0, 0});

}  // namespace qel::test
