#include "platform/controls/grids.h"

#include <algorithm>

namespace qel {

namespace {

constexpr int32_t kDefaultCount = 5;
constexpr int32_t kDefaultGridWidth = 320;
constexpr int32_t kDefaultGridHeight = 120;

int32_t extent(int32_t size) { return std::max(size, 0); }

// Where a shown index starts: the fixed bands, then the scrolled ones from the first shown,
// so that a grid scrolled far down costs no more than one at the top.
template <class Sizes>
int32_t shownStart(int32_t index, int32_t fixed, int32_t first, const Sizes& sizes, int32_t line) {
    int32_t start = 0;
    for (int32_t i = TCustomGrid::NextShown(-1, fixed, first); i < index;
         i = TCustomGrid::NextShown(i, fixed, first))
        start += extent(sizes[static_cast<size_t>(i)]) + line;
    return start;
}

}  // namespace

TCustomGrid::TCustomGrid(TComponent* AOwner)
    : TCustomControl(AOwner), FColWidths(kDefaultCount, 64), FRowHeights(kDefaultCount, 24) {
    FWidth = kDefaultGridWidth;
    FHeight = kDefaultGridHeight;
    FTabStop = true;
    FColor = clWindow;
}

TCustomGrid::~TCustomGrid() = default;  // the editor is owned and freed as a component

int32_t TCustomGrid::GetColWidths(int32_t index) const {
    return index >= 0 && index < GetColCount() ? FColWidths[static_cast<size_t>(index)] : 0;
}

int32_t TCustomGrid::GetRowHeights(int32_t index) const {
    return index >= 0 && index < GetRowCount() ? FRowHeights[static_cast<size_t>(index)] : 0;
}

void TCustomGrid::SetColWidths(int32_t index, int32_t value) {
    if (index < 0 || index >= GetColCount()) return;
    FColWidths[static_cast<size_t>(index)] = value;
    ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int32_t index, int32_t value) {
    if (index < 0 || index >= GetRowCount()) return;
    FRowHeights[static_cast<size_t>(index)] = value;
    RowHeightsChanged();
}

void TCustomGrid::SetDefaultColWidth(int32_t value) {
    FDefaultColWidth = value;
    std::fill(FColWidths.begin(), FColWidths.end(), value);
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int32_t value) {
    FDefaultRowHeight = value;
    std::fill(FRowHeights.begin(), FRowHeights.end(), value);
    RowHeightsChanged();
}

void TCustomGrid::ClampTopLeft() {
    const auto clamp = [](int32_t v, int32_t fixed, int32_t count) {
        return std::clamp(v, fixed, std::max(fixed, count - 1));
    };
    FTopLeft.X = clamp(FTopLeft.X, FFixedCols, GetColCount());
    FTopLeft.Y = clamp(FTopLeft.Y, FFixedRows, GetRowCount());
    FCurrent.X = clamp(FCurrent.X, FFixedCols, GetColCount());
    FCurrent.Y = clamp(FCurrent.Y, FFixedRows, GetRowCount());
    FAnchor.X = clamp(FAnchor.X, FFixedCols, GetColCount());
    FAnchor.Y = clamp(FAnchor.Y, FFixedRows, GetRowCount());
}

void TCustomGrid::SetColCount(int32_t value) {
    value = std::max(value, 1);
    const int32_t oldCols = GetColCount();
    if (value == oldCols) return;
    HideEditor();
    FColWidths.resize(static_cast<size_t>(value), FDefaultColWidth);
    FFixedCols = std::min(FFixedCols, value - 1);
    ClampTopLeft();
    SizeChanged(oldCols, GetRowCount());
    Invalidate();
}

void TCustomGrid::SetRowCount(int32_t value) {
    value = std::max(value, 1);
    const int32_t oldRows = GetRowCount();
    if (value == oldRows) return;
    HideEditor();
    FRowHeights.resize(static_cast<size_t>(value), FDefaultRowHeight);
    FFixedRows = std::min(FFixedRows, value - 1);
    ClampTopLeft();
    SizeChanged(GetColCount(), oldRows);
    Invalidate();
}

void TCustomGrid::SetFixedCols(int32_t value) {
    FFixedCols = std::clamp(value, 0, GetColCount() - 1);
    ClampTopLeft();
    Invalidate();
}

void TCustomGrid::SetFixedRows(int32_t value) {
    FFixedRows = std::clamp(value, 0, GetRowCount() - 1);
    ClampTopLeft();
    Invalidate();
}

void TCustomGrid::SetGridLineWidth(int32_t value) {
    FGridLineWidth = std::max(value, 0);
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions value) {
    FOptions = value;
    if (!value.Contains(goEditing)) HideEditor();
    if (value.Contains(goEditing) && value.Contains(goAlwaysShowEditor)) ShowEditor();
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor value) {
    FFixedColor = value;
    Invalidate();
}

TGridRect TCustomGrid::GetSelection() const {
    TGridRect r{std::min(FCurrent.X, FAnchor.X), std::min(FCurrent.Y, FAnchor.Y),
                std::max(FCurrent.X, FAnchor.X), std::max(FCurrent.Y, FAnchor.Y)};
    if (FOptions.Contains(goRowSelect)) r.Left = FFixedCols, r.Right = GetColCount() - 1;
    return r;
}

// Callers may place the selection outside the cells to show no current cell.
void TCustomGrid::SetSelection(const TGridRect& value) {
    HideEditor();
    FCurrent = {value.Left, value.Top};
    FAnchor = {value.Right, value.Bottom};
    Invalidate();
}

void TCustomGrid::SetTopRow(int32_t value) {
    const int32_t old = FTopLeft.Y;
    FTopLeft.Y = value;
    ClampTopLeft();
    if (FTopLeft.Y != old) TopLeftChanged();
}

void TCustomGrid::SetLeftCol(int32_t value) {
    const int32_t old = FTopLeft.X;
    FTopLeft.X = value;
    ClampTopLeft();
    if (FTopLeft.X != old) TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {
    HideEditor();
    Invalidate();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

int32_t TCustomGrid::ColStart(int32_t col) const {
    if (col < 0 || col >= GetColCount() || (col >= FFixedCols && col < FTopLeft.X)) return -1;
    return shownStart(col, FFixedCols, FTopLeft.X, FColWidths, FGridLineWidth);
}

int32_t TCustomGrid::RowStart(int32_t row) const {
    if (row < 0 || row >= GetRowCount() || (row >= FFixedRows && row < FTopLeft.Y)) return -1;
    return shownStart(row, FFixedRows, FTopLeft.Y, FRowHeights, FGridLineWidth);
}

TRect TCustomGrid::CellRect(int32_t ACol, int32_t ARow) const {
    const int32_t x = ColStart(ACol), y = RowStart(ARow);
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return TRect{};
    return Bounds(x, y, extent(GetColWidths(ACol)), extent(GetRowHeights(ARow)));
}

namespace {

// The shown index whose band [start, start + size + line) holds pos, or -1.
template <class Sizes>
int32_t bandAt(int32_t pos, int32_t limit, int32_t fixed, int32_t first, const Sizes& sizes,
               int32_t line) {
    if (pos < 0 || pos >= limit) return -1;
    int32_t start = 0;
    for (int32_t i = TCustomGrid::NextShown(-1, fixed, first);
         i < static_cast<int32_t>(sizes.size()); i = TCustomGrid::NextShown(i, fixed, first)) {
        const int32_t next = start + extent(sizes[static_cast<size_t>(i)]) + line;
        if (pos < next) return i;
        start = next;
        if (start >= limit) break;
    }
    return -1;
}

template <class Sizes>
int32_t shownEnd(int32_t limit, int32_t fixed, int32_t first, const Sizes& sizes, int32_t line) {
    int32_t end = 0;
    for (int32_t i = TCustomGrid::NextShown(-1, fixed, first);
         i < static_cast<int32_t>(sizes.size()) && end < limit;
         i = TCustomGrid::NextShown(i, fixed, first))
        end += extent(sizes[static_cast<size_t>(i)]) + line;
    return std::min(end, limit);
}

template <class Sizes>
int32_t fullyShown(int32_t limit, int32_t fixed, int32_t first, const Sizes& sizes, int32_t line) {
    int32_t end = 0;
    for (int32_t i = 0; i < fixed && i < static_cast<int32_t>(sizes.size()); ++i)
        end += extent(sizes[static_cast<size_t>(i)]) + line;
    int32_t count = 0;
    for (int32_t i = first; i < static_cast<int32_t>(sizes.size()); ++i) {
        end += extent(sizes[static_cast<size_t>(i)]);
        if (end > limit) break;
        end += line;
        ++count;
    }
    return count;
}

}  // namespace

TGridCoord TCustomGrid::MouseCoord(int32_t X, int32_t Y) const {
    const int32_t c = bandAt(X, FWidth, FFixedCols, FTopLeft.X, FColWidths, FGridLineWidth);
    const int32_t r = bandAt(Y, FHeight, FFixedRows, FTopLeft.Y, FRowHeights, FGridLineWidth);
    return {c, r};
}

void TCustomGrid::MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const {
    const TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

int32_t TCustomGrid::GetGridWidth() const {
    return shownEnd(FWidth, FFixedCols, FTopLeft.X, FColWidths, FGridLineWidth);
}

int32_t TCustomGrid::GetGridHeight() const {
    return shownEnd(FHeight, FFixedRows, FTopLeft.Y, FRowHeights, FGridLineWidth);
}

int32_t TCustomGrid::GetVisibleColCount() const {
    return fullyShown(FWidth, FFixedCols, FTopLeft.X, FColWidths, FGridLineWidth);
}

int32_t TCustomGrid::GetVisibleRowCount() const {
    return fullyShown(FHeight, FFixedRows, FTopLeft.Y, FRowHeights, FGridLineWidth);
}

void TCustomGrid::ScrollInView(int32_t ACol, int32_t ARow) {
    const TGridCoord old = FTopLeft;
    if (ACol >= FFixedCols) {
        if (ACol < FTopLeft.X) FTopLeft.X = ACol;
        while (FTopLeft.X < ACol && ACol >= FTopLeft.X + std::max(GetVisibleColCount(), 1))
            ++FTopLeft.X;
    }
    if (ARow >= FFixedRows) {
        if (ARow < FTopLeft.Y) FTopLeft.Y = ARow;
        while (FTopLeft.Y < ARow && ARow >= FTopLeft.Y + std::max(GetVisibleRowCount(), 1))
            ++FTopLeft.Y;
    }
    if (!(old == FTopLeft)) TopLeftChanged();
}

bool TCustomGrid::SelectCell(int32_t, int32_t) { return true; }

std::string TCustomGrid::GetEditText(int32_t, int32_t) { return {}; }

void TCustomGrid::SetEditText(int32_t, int32_t, const std::string&) {}

bool TCustomGrid::CanEditShow() const {
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) &&
           FCurrent.X >= FFixedCols && FCurrent.X < GetColCount() && FCurrent.Y >= FFixedRows &&
           FCurrent.Y < GetRowCount();
}

void TCustomGrid::MoveCurrent(int32_t ACol, int32_t ARow, bool extend) {
    if (GetColCount() <= FFixedCols || GetRowCount() <= FFixedRows) return;
    ACol = std::clamp(ACol, FFixedCols, GetColCount() - 1);
    ARow = std::clamp(ARow, FFixedRows, GetRowCount() - 1);
    if (!SelectCell(ACol, ARow)) return;
    HideEditor();
    FCurrent = {ACol, ARow};
    if (!extend || !FOptions.Contains(goRangeSelect)) FAnchor = FCurrent;
    ScrollInView(ACol, ARow);
    Invalidate();
    if (FOptions.Contains(goAlwaysShowEditor)) ShowEditor();
}

void TCustomGrid::InvalidateCell(int32_t ACol, int32_t ARow) {
    // Repainting the whole grid is cheap enough and keeps lines and focus marks right.
    if (!CellRect(ACol, ARow).IsEmpty()) Invalidate();
}

}  // namespace qel
