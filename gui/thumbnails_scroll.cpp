/*
 * Scrolls the thumbnail view by whole rows for keys and the mouse wheel. Every path ends in
 * ScrollRows, which moves the first shown thumbnail to a row start between the row of FMin and the
 * row that puts FMax on the last full row.
 */
#include <algorithm>

#include "gui/thumbnails.h"

namespace qel::Thumbnails {

namespace {

// Start of the row holding slide: with 4 columns, slide 7 gives 6 / 4 * 4 + 1 = 5.
int64_t rowStart(int64_t slide, int64_t cols) { return (slide - 1) / cols * cols + 1; }

}  // namespace

int32_t TThumbnails::FullRows() const {
    return std::max(1, (GetHeight() - 20 + FSlideDistance) / Pitch());
}

void TThumbnails::ScrollRows(int32_t rows) {
    const int64_t cols = CalcCols();
    const int64_t first = rowStart(FMin, cols);
    const int64_t last = std::max(first, rowStart(FMax, cols) - (FullRows() - 1) * cols);
    const int64_t now = rowStart(static_cast<int64_t>(FFirstThumbIx), cols);
    // The upper bound is at least now, so a view that already lies past last does not move back
    // when scrolling down.
    const int64_t target = std::clamp(now + int64_t{rows} * cols, first, std::max(last, now));
    SetFirstThumbIx(static_cast<double>(std::max<int64_t>(target, FMin)));
}

bool TThumbnails::ScrollKey(uint16_t Key) {
    switch (Key) {
        case VK_UP:
        case VK_LEFT:
            return ScrollRows(-1), true;
        case VK_DOWN:
        case VK_RIGHT:
            return ScrollRows(1), true;
        case VK_PRIOR:
            return ScrollRows(-FullRows()), true;
        case VK_NEXT:
            return ScrollRows(FullRows()), true;
        case VK_HOME:
            // FMax - FMin + 1 rows is more than there are, so the clamp lands on first or last.
            return ScrollRows(-(FMax - FMin + 1)), true;
        case VK_END:
            return ScrollRows(FMax - FMin + 1), true;
        default:
            return false;
    }
}

bool TThumbnails::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (!TGraphicControl::DoMouseWheelDown(Shift, MousePos)) ScrollRows(1);
    return true;
}

bool TThumbnails::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (!TGraphicControl::DoMouseWheelUp(Shift, MousePos)) ScrollRows(-1);
    return true;
}

}  // namespace qel::Thumbnails
