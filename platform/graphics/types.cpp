/*
 * Free functions that test rectangles and points and change rectangles in place.
 */
#include "platform/graphics/types.h"

#include <algorithm>

namespace qel {

bool IntersectRect(TRect& dest, const TRect& a, const TRect& b) {
    // For example, (0,0,10,10) and (5,5,20,20) give (5,5,10,10), while (0,0,5,5) and (5,0,10,5)
    // only touch, so the result is empty and the function returns false.
    dest = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (dest.IsEmpty()) {
        dest = {};
        return false;
    }
    return true;
}

bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }

void OffsetRect(TRect& r, int32_t dx, int32_t dy) {
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}

void InflateRect(TRect& r, int32_t dx, int32_t dy) {
    r.Left -= dx;
    r.Right += dx;
    r.Top -= dy;
    r.Bottom += dy;
}

}  // namespace qel
