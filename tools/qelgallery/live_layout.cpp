#include "tools/qelgallery/live_layout.h"

#include <algorithm>

namespace qelgallery {

namespace {

constexpr int32_t kGapX = 16, kGapY = 40;  // room for window frames and title bars
constexpr int32_t kCascade = 48;           // how much further in each new pass over the screen

// The position moved back as far as the window needs to end on the screen, but not before 0.
int32_t onScreen(int32_t position, int32_t extent, int32_t screen) {
    return std::clamp(position, 0, std::max(0, screen - extent));
}

}  // namespace

std::vector<qel::TPoint> TileWindows(const std::vector<qel::TSize>& sizes, int32_t screenWidth,
                                     int32_t screenHeight) {
    std::vector<qel::TPoint> corners;
    int32_t pass = 0, x = 0, y = 0, rowHeight = 0;
    for (const qel::TSize& s : sizes) {
        const int32_t inset = pass * kCascade;
        if (x > inset && x + s.cx > screenWidth) {
            x = inset;
            y += rowHeight + kGapY;
            rowHeight = 0;
        }
        if (y > inset && y + s.cy > screenHeight) {
            ++pass;
            x = y = pass * kCascade;
            rowHeight = 0;
        }
        corners.push_back({onScreen(x, s.cx, screenWidth), onScreen(y, s.cy, screenHeight)});
        x += s.cx + kGapX;
        rowHeight = std::max(rowHeight, s.cy);
    }
    return corners;
}

}  // namespace qelgallery
