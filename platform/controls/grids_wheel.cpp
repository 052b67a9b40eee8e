/*
 * Keeps wheel scrolling of a grid within range, so that the top row and left column stop where the
 * last rows or columns already fill the client area. MaxTopRow and MaxLeftCol subtract the fixed
 * rows' or columns' extent from the client size. They then ask lastPageStart for the first
 * scrollable index whose remaining sizes fit. WheelScroll clamps each new position between the
 * fixed count and that limit. The vertical wheel moves WheelScrollLines rows, or one column with
 * Shift held. The horizontal wheel moves columns by whole notches.
 */
#include <algorithm>

#include "platform/controls/grids.h"

namespace qel {

namespace {

// The first index from which the sizes up to the end fit into space (at least first).
int32_t lastPageStart(const std::vector<int32_t>& sizes, int32_t first, int32_t space,
                      int32_t line) {
    int32_t start = static_cast<int32_t>(sizes.size()) - 1;
    int32_t used = sizes.empty() ? 0 : sizes.back() + line;
    while (start > first && used + sizes[static_cast<size_t>(start - 1)] + line <= space) {
        --start;
        used += sizes[static_cast<size_t>(start)] + line;
    }
    // With an empty vector, start is -1, and this max returns first instead.
    return std::max(start, first);
}

int32_t fixedExtent(const std::vector<int32_t>& sizes, int32_t fixed, int32_t line) {
    int32_t extent = 0;
    for (int32_t i = 0; i < fixed; ++i) extent += sizes[static_cast<size_t>(i)] + line;
    return extent;
}

}  // namespace

int32_t TCustomGrid::MaxTopRow() const {
    const int32_t space = GetClientHeight() - fixedExtent(FRowHeights, FFixedRows, FGridLineWidth);
    return lastPageStart(FRowHeights, FFixedRows, space, FGridLineWidth);
}

int32_t TCustomGrid::MaxLeftCol() const {
    const int32_t space = GetClientWidth() - fixedExtent(FColWidths, FFixedCols, FGridLineWidth);
    return lastPageStart(FColWidths, FFixedCols, space, FGridLineWidth);
}

void TCustomGrid::WheelScroll(int32_t rows, int32_t cols) {
    if (rows)
        SetTopRow(std::clamp(GetTopRow() + rows, FFixedRows, std::max(MaxTopRow(), GetTopRow())));
    if (cols)
        SetLeftCol(
            std::clamp(GetLeftCol() + cols, FFixedCols, std::max(MaxLeftCol(), GetLeftCol())));
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    // The inherited handler runs first. When it returns true, the grid does not scroll.
    if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
    if (Shift.Contains(ssShift))
        WheelScroll(0, 1);
    else
        WheelScroll(WheelScrollLines, 0);
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
    if (Shift.Contains(ssShift))
        WheelScroll(0, -1);
    else
        WheelScroll(-WheelScrollLines, 0);
    return true;
}

bool TCustomGrid::DoMouseHWheel(TShiftState, int32_t WheelDelta, TPoint) {
    // Integer division drops any part of a notch, so a delta smaller than WHEEL_DELTA scrolls
    // nothing and is not carried over. The event still reports true.
    if (WheelDelta / WHEEL_DELTA) WheelScroll(0, WheelDelta / WHEEL_DELTA);
    return true;
}

}  // namespace qel
