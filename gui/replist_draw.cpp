// The report list's drawing and interaction: cell painting, selection by mouse, keyboard and
// API, sorting by header clicks, column widths, in-place editing and the clipboard.

#include <algorithm>

#include "gui/replist.h"
#include "maker/stringl.h"
#include "platform/controls/clipbrd.h"

namespace qel::Replist {

namespace {

// Pixels kept free at the left of a check-box column for the box. DrawDataCell shifts the text by
// this much, and AutoColWidth adds it to the measured width.
constexpr int32_t kCheckBoxOffset = 16;
// Pixels kept free in the sorted column's header for the sort arrow. DrawHeaderCell and
// AutoColWidth both reserve it.
constexpr int32_t kArrowSpace = 13;
// A header click within this many pixels of a cell edge does not sort. Only double-clicks inside
// this zone trigger auto-sizing.
constexpr int32_t kBorderZone = 4;

// Returns the last n characters. A negative n gives an empty string, and an n past the length
// gives the whole string, e.g. tail("abcdef", 2) is "ef".
std::string tail(const std::string& s, int32_t n) {
    const size_t k = std::min(s.size(), static_cast<size_t>(std::max(n, 0)));
    return s.substr(s.size() - k);
}

// Returns the first n characters, with a negative n treated as 0. An n past the length gives the
// whole string.
std::string head(const std::string& s, int32_t n) {
    return s.substr(0, static_cast<size_t>(std::max(n, 0)));
}

// How many characters of a text of width w fit in available pixels, less reserve.
int32_t fittingChars(size_t length, int32_t available, int32_t w, int32_t reserve) {
    // Assumes characters have equal width and scales the length by available / w. Example: 20
    // characters, 100 px wide, 50 px available, reserve 4 gives 20*50/100 - 4 = 6. The result is
    // never below 1, even when nothing fits.
    const double n = static_cast<double>(length) * available / w - reserve;
    return static_cast<int32_t>(std::max<int64_t>(Round(n), 1));
}

}  // namespace

// ---- appearance setters ----

template <typename T>
void TReportListView::StoreSetup(T& field, T value) {
    // Every appearance setter goes through here, so a change is repainted and reported through
    // ChangedSetup at once.
    field = value;
    Paint();
    ChangedSetup();
}

// SetColorNormal sets the text colour FColorText. The R-prefixed setters set the row background
// colours that RowBackground uses.
void TReportListView::SetColorNormal(TColor Value) { StoreSetup(FColorText, Value); }
void TReportListView::SetRColorNormal(TColor Value) { StoreSetup(FColorBkgdNormal, Value); }
void TReportListView::SetRColorShaded(TColor Value) { StoreSetup(FColorBkgdShaded, Value); }
void TReportListView::SetColorHi(TColor Value) { StoreSetup(FColorHigh, Value); }
void TReportListView::SetColorHiText(TColor Value) { StoreSetup(FColorHighText, Value); }
void TReportListView::SetColorSelectedRow(TColor Value) { StoreSetup(FColorSelectedRow, Value); }
void TReportListView::SetColorSelectedRowText(TColor Value) {
    StoreSetup(FColorSelectedRowText, Value);
}
void TReportListView::SetColorSelectedCol(TColor Value) { StoreSetup(FColorSelectedCol, Value); }
void TReportListView::SetColorSelectedColText(TColor Value) {
    StoreSetup(FColorSelectedColText, Value);
}
void TReportListView::SetColorSelectedBoth(TColor Value) { StoreSetup(FColorSelectedBoth, Value); }
void TReportListView::SetColorSelectedBothText(TColor Value) {
    StoreSetup(FColorSelectedBothText, Value);
}
void TReportListView::SetInterRowColor(TColor Value) { StoreSetup(FInterRowColor, Value); }
void TReportListView::SetInterRowWidth(int32_t Value) { StoreSetup(FInterRowWidth, Value); }
// DrawDataCell compares FHighLightRow and FHighLightColumn against 1-based data rows and columns.
// A highlight overrides every selection colour.
void TReportListView::SetHighLightRow(int32_t Value) { StoreSetup(FHighLightRow, Value); }
void TReportListView::SetHighLightColumn(int32_t Value) { StoreSetup(FHighLightColumn, Value); }
void TReportListView::SetHighLightBold(bool Value) { StoreSetup(FHighLightBold, Value); }
// FRowColPattern is the number of rows in each band of alternating shading.
void TReportListView::SetColPattern(int32_t Value) { StoreSetup(FRowColPattern, Value); }

void TReportListView::SetDefColWidth(int32_t Value) {
    SetDefaultColWidth(Value);
    Paint();
    ChangedSetup();
}

// The header row 0 gets its own height: the text height of "gM" in the control's font, plus 4. The
// canvas font is assigned first so the measurement uses that font.
void TReportListView::SetDefRowHeight(int32_t Value) {
    SetDefaultRowHeight(Value);
    TCanvas& c = *GetCanvas();
    c.GetFont()->Assign(GetFont());
    SetRowHeights(0, c.TextHeight("gM") + 4);
    Paint();
    ChangedSetup();
}

// Grid columns are 0-based, so the left column is kept within 0..FNrCols.
void TReportListView::SetLeftCol(int32_t Value) {
    TCustomGrid::SetLeftCol(std::clamp(Value, 0, FNrCols));
}

// Kept at least 1, so the header row 0 is never the top scrolled row. With FNrRows at 0 this still
// yields 1.
void TReportListView::SetTopRow(int32_t Value) {
    TCustomGrid::SetTopRow(std::max(std::min(Value, FNrRows), 1));
}

// FInterRowRow is the row at which Paint draws the separator line, and 0 disables it. Repainting
// is skipped when the row is unchanged.
void TReportListView::SetInterRowIndi(int32_t Row) {
    if (Row == FInterRowRow) return;
    FInterRowRow = Row;
    Paint();
}

// ---- painting ----

int32_t TReportListView::ItalicExtra() { return GetFont()->GetStyle().Contains(fsItalic) ? 2 : 0; }

void TReportListView::Paint() {
    // FSuppressPaint lets batch changes, such as DataClick, avoid intermediate repaints.
    if (FSuppressPaint) return;
    TCustomDrawGrid::Paint();
    const int32_t top = TCustomGrid::GetTopRow();
    // No separator is drawn when it is disabled or when its row is scrolled above the top.
    if (FInterRowRow == 0 || FInterRowRow < top) return;
    TCanvas& c = *GetCanvas();
    c.GetPen()->SetColor(FInterRowColor);
    c.GetPen()->SetWidth(FInterRowWidth);
    // Assumes every row slot, the header included, is the default height plus a 1 px grid line.
    // Example: row 5, top 3, height 18 gives 3*19+1 = 58, the boundary between rows 4 and 5.
    const int32_t y = (FInterRowRow - top + 1) * (GetDefaultRowHeight() + 1) + 1;
    c.MoveTo(0, y);
    c.LineTo(GetWidth(), y);
}

void TReportListView::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect,
                               TGridDrawState AState) {
    // Row 0 is the header. Data cells are painted only when the data has rows.
    if (ARow == 0)
        DrawHeaderCell(ACol, ARect);
    else if (FNrRows > 0)
        DrawDataCell(ACol, ARow, ARect);
    // After the custom painting, the base DrawCell receives a rectangle inset 3 px at the sides
    // and 2 px at the top.
    const TRect text = Rect(ARect.Left + 3, ARect.Top + 2, ARect.Right - 3, ARect.Bottom);
    TCustomDrawGrid::DrawCell(ACol, ARow, text, AState);
}

// The first block of rows is shaded.
TColor TReportListView::RowBackground(int32_t ARow) const {
    // A pattern of 0 or less means no banding. With a pattern of 3, rows 1-3 form block 0
    // (shaded), rows 4-6 form block 1 (normal), and so on.
    if (FRowColPattern <= 0) return FColorBkgdNormal;
    return ((ARow - 1) / FRowColPattern) % 2 != 0 ? FColorBkgdNormal : FColorBkgdShaded;
}

void TReportListView::DrawDataCell(int32_t ACol, int32_t ARow, const TRect& ARect) {
    // FColumns is indexed by the 0-based grid column, while FData uses 1-based columns.
    const int32_t col = ACol + 1;
    const Column& column = FColumns[static_cast<size_t>(ACol)];
    // Password columns never read their data and always show six asterisks.
    std::string text = column.password ? "******" : FData->GetString(col, ARow);
    TColor font = FColorText, brush = RowBackground(ARow);
    const bool rowSelected = (FData->GetRowAttrib(ARow) & kSelectedBit) != 0;
    const bool colSelected = (FData->GetColAttrib(col) & kSelectedBit) != 0;
    if (rowSelected && colSelected)
        brush = FColorSelectedBoth, font = FColorSelectedBothText;
    else if (colSelected)
        brush = FColorSelectedCol, font = FColorSelectedColText;
    else if (rowSelected)
        brush = FColorSelectedRow, font = FColorSelectedRowText;
    // The check mark keeps the selection or normal text colour, captured before any highlight
    // changes the font colour.
    const TColor mark = font;
    TFontStyles style;
    if (ARow == FHighLightRow || col == FHighLightColumn) {
        brush = FColorHigh, font = FColorHighText;
        if (FHighLightBold) style.Include(fsBold);
    }
    if (!GetEnabled()) font = clInactiveCaption;
    // The pen matches the brush, so the cell rectangle has no visible border unless the handler
    // changes the pen.
    TColor pen = brush;
    // The handler may replace any colour, the style and even the text. Truncation below then
    // applies to its text.
    if (OnBeforeRenderCell) OnBeforeRenderCell(this, col, ARow, pen, brush, font, style, text);

    TCanvas& c = *GetCanvas();
    c.GetFont()->SetStyle(style);
    c.GetFont()->SetColor(font);
    c.GetBrush()->SetColor(brush);
    c.GetPen()->SetColor(pen);
    c.GetPen()->SetWidth(1);

    const int32_t offset = column.checked ? kCheckBoxOffset : 0;
    // The first character is left out of the measurement; in check-box columns it is the check
    // flag, not visible text.
    const int32_t w = text.empty() ? 0 : c.TextWidth(text.substr(1));
    // Six pixels cover the 3 px margins on both sides. Check-box columns also lose the box space.
    const int32_t available = TCustomGrid::GetColWidths(ACol) - 6 - offset;
    if (w > available && w > 0) {
        // Example: 20 characters, w 100, available 50 keeps 6 characters. Right-aligned text keeps
        // its first character, then "...", then the last 6. Left-aligned text becomes the first 6
        // plus "...".
        const int32_t n = fittingChars(text.size(), available, w, 4);
        text = column.alignment == taRightJustify ? text.substr(0, 1) + "..." + tail(text, n)
                                                  : head(text, n) + "...";
    }

    TRect fill = ARect;
    // Without grid lines, the fill grows one pixel to cover where the line would have been.
    if (!GetOptions().Contains(goVertLine)) ++fill.Right;
    if (!GetOptions().Contains(goHorzLine)) ++fill.Bottom;
    c.Rectangle(fill);

    TRect t = Rect(ARect.Left + 3, ARect.Top + 2, ARect.Right - 3, ARect.Bottom);
    bool checked = false;
    if (column.checked) {
        t.Left += kCheckBoxOffset;
        // Any first character other than a space counts as checked. It is removed before the text
        // is drawn.
        checked = !text.empty() && text[0] != ' ';
        if (!text.empty()) text.erase(0, 1);
    }
    // ItalicExtra adds 2 px for italic overhang, so right and centred text are not clipped.
    const int32_t tw = c.TextWidth(text) + ItalicExtra();
    int32_t x = t.Left;
    if (column.alignment == taRightJustify) x = t.Right - tw;
    if (column.alignment == taCenter) x = (t.Left + t.Right) / 2 - tw / 2;
    c.TextRect(t, x, t.Top - 1, text);
    if (column.checked) DrawCheckBox(ARect, checked, mark);
}

// The box outline spans Left+4 to Left+15, inside the 16 px reserve, and is filled with the
// current cell brush. The mark is two strokes, each three lines thick: a short one going down,
// then a longer one going up.
void TReportListView::DrawCheckBox(const TRect& ARect, bool checked, TColor markColor) {
    TCanvas& c = *GetCanvas();
    c.GetPen()->SetColor(clBtnShadow);
    c.Rectangle(ARect.Left + 4, ARect.Top + 4, ARect.Left + 15, ARect.Top + 15);
    c.GetPen()->SetColor(markColor);
    if (!checked) return;
    for (int32_t i = 0; i < 3; ++i) {
        c.MoveTo(ARect.Left + 6, ARect.Top + 8 + i);
        c.LineTo(ARect.Left + 9, ARect.Top + 11 + i);
    }
    for (int32_t i = 0; i < 3; ++i) {
        c.MoveTo(ARect.Left + 8, ARect.Top + 10 + i);
        c.LineTo(ARect.Left + 13, ARect.Top + 5 + i);
    }
}

void TReportListView::DrawHeaderCell(int32_t ACol, const TRect& ARect) {
    TCanvas& c = *GetCanvas();
    const int32_t col = ACol + 1;
    const bool sorted = col == FSortedCol;
    const int32_t colWidth = TCustomGrid::GetColWidths(ACol);
    std::string text = GetColName(col);
    int32_t w = c.TextWidth(text);
    // Only the sorted column reserves room for the arrow.
    const int32_t available = colWidth - 6 - (sorted ? kArrowSpace : 0);
    if (w > available) {
        // Three characters are held back for the "...". The width is measured again so alignment
        // uses the final text.
        text = head(text, fittingChars(text.size(), available, w, 3)) + "...";
        w = c.TextWidth(text);
    }
    w += ItalicExtra();
    const TRect t = Rect(ARect.Left + 3, ARect.Top + 2, ARect.Right - 3, ARect.Bottom);
    const TAlignment alignment = GetColAlignment(col);
    // d is the arrow's offset from t.Left: 9 px past the text when left-aligned, 9 px before it
    // when right-aligned, and past the centred text otherwise. The min keeps it inside the column,
    // e.g. w 40, colWidth 50 gives min(49, 41) = 41.
    int32_t x = t.Left, d = w + 9;
    if (alignment == taRightJustify) x = t.Right - w, d = (t.Right - t.Left) - w - 9;
    if (alignment == taCenter)
        x = (t.Left + t.Right) / 2 - w / 2, d = (t.Right - t.Left) / 2 + 3 + w / 2 + 6;
    c.TextRect(t, x, t.Top, text);
    if (sorted) DrawSortArrow(t.Left + std::min(d, colWidth - 9), t.Top + (t.Bottom - t.Top) / 2);
}

// Up for the flag True, down for False; grey on the shaded sides, white on the lit ones.
void TReportListView::DrawSortArrow(int32_t x, int32_t y) {
    TPen& pen = *GetCanvas()->GetPen();
    TCanvas& c = *GetCanvas();
    if (FSortFlag) {
        pen.SetColor(clGray);
        c.MoveTo(x - 4, y + 3);
        c.LineTo(x, y - 3);
        pen.SetColor(clWhite);
        c.LineTo(x + 4, y + 3);
        c.LineTo(x - 4, y + 3);
    } else {
        pen.SetColor(clWhite);
        c.MoveTo(x + 4, y - 3);
        c.LineTo(x, y + 3);
        pen.SetColor(clGray);
        c.LineTo(x - 4, y - 3);
        c.LineTo(x + 4, y - 3);
    }
}

// ---- selection ----

void TReportListView::SelectRowBit(int32_t Row, bool Value) {
    // Selection is one bit of the row's attribute byte. Other bits are kept.
    const uint8_t a = FData->GetRowAttrib(Row);
    FData->SetRowAttrib(Row, Value ? a | kSelectedBit : a & ~kSelectedBit);
}

void TReportListView::SetAllRowBits(bool value) {
    for (int32_t r = 1; r <= FNrRows; ++r) SelectRowBit(r, value);
}

void TReportListView::SetAllColBits(bool value) {
    for (int32_t c = 1; c <= FNrCols; ++c) {
        const uint8_t a = FData->GetColAttrib(c);
        FData->SetColAttrib(c, value ? a | kSelectedBit : a & ~kSelectedBit);
    }
}

void TReportListView::SelectOnlyCurrentRow() {
    SetAllRowBits(false);
    SelectRowBit(CurrentRow(), true);
}

// The mode is clamped to 0..2. Switching to 0 or 1 clears all row bits, and mode 0 also moves the
// grid selection past the last column and row. Switching to 2 keeps existing bits and sends no
// notification.
void TReportListView::SetRowSelectMode(int32_t Mode) {
    FRowSelectMode = std::clamp(Mode, 0, 2);
    if (FRowSelectMode == 2) return;
    Locked([&] {
        SetAllRowBits(false);
        if (FRowSelectMode == 0) SetSelection({FNrCols + 1, FNrRows + 1, FNrCols + 1, FNrRows + 1});
    });
    ChangedSelection();
}

// Invalid rows report unselected instead of failing.
bool TReportListView::GetRowSelect(int32_t Row) const {
    return ValidRow(Row) && (FData->GetRowAttrib(Row) & kSelectedBit) != 0;
}

// Invalid rows are ignored silently. A valid change notifies first, then repaints.
void TReportListView::SetRowSelect(int32_t Row, bool Value) {
    if (!ValidRow(Row)) return;
    SelectRowBit(Row, Value);
    ChangedSelection();
    Paint();
}

bool TReportListView::GetColSelect(int32_t Col) const {
    return ValidCol(Col) && (FData->GetColAttrib(Col) & kSelectedBit) != 0;
}

void TReportListView::SetColSelect(int32_t Col, bool Value) {
    if (!ValidCol(Col)) return;
    const uint8_t a = FData->GetColAttrib(Col);
    FData->SetColAttrib(Col, Value ? a | kSelectedBit : a & ~kSelectedBit);
    ChangedSelection();
    Paint();
}

// Bulk changes run inside Locked and send a single ChangedSelection at the end.
void TReportListView::SelectAllRows() {
    Locked([&] { SetAllRowBits(true); });
    ChangedSelection();
}

void TReportListView::DeselectAllRows() {
    Locked([&] { SetAllRowBits(false); });
    ChangedSelection();
}

void TReportListView::SelectAllColumns() {
    Locked([&] { SetAllColBits(true); });
    ChangedSelection();
}

void TReportListView::DeselectAllColumns() {
    Locked([&] { SetAllColBits(false); });
    ChangedSelection();
}

// Returns 0 when nothing is selected, since data rows start at 1.
int32_t TReportListView::FirstSelectedRow() const {
    for (int32_t r = 1; r <= FNrRows; ++r)
        if (GetRowSelect(r)) return r;
    return 0;
}

int32_t TReportListView::FirstSelectedColumn() const {
    for (int32_t c = 1; c <= FNrCols; ++c)
        if (GetColSelect(c)) return c;
    return 0;
}

int32_t TReportListView::NumSelectedRows() const {
    int32_t n = 0;
    for (int32_t r = 1; r <= FNrRows; ++r) n += GetRowSelect(r) ? 1 : 0;
    return n;
}

int32_t TReportListView::NumSelectedColumns() const {
    int32_t n = 0;
    for (int32_t c = 1; c <= FNrCols; ++c) n += GetColSelect(c) ? 1 : 0;
    return n;
}

// ---- sorting ----

void TReportListView::Sort(int32_t Col, bool Flag) {
    // FSortedCol (1-based) and FSortFlag only drive the header arrow. The reordering itself is
    // done by FData.
    FSortedCol = Col;
    FSortFlag = Flag;
    FData->Sort(Col, Flag);
    Paint();
}

void TReportListView::UnSort() {
    // -1 matches no header, so the arrow disappears. FSortFlag is left unchanged.
    FSortedCol = -1;
    FData->UnSort();
    Paint();
}

// ---- mouse and keyboard ----

void TReportListView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    TCustomDrawGrid::MouseDown(Button, Shift, X, Y);
    // Base processing always runs first. Only left clicks strictly inside the grid area are
    // handled further.
    if (X <= 0 || X >= GetGridWidth() || Y <= 0 || Y >= GetGridHeight() || Button != mbLeft) return;
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X < 0) return;
    if (cell.Y == 0) {
        const TRect r = CellRect(cell.X, 0);
        // Clicks in the border zone are left alone, so a double-click there can auto-size the
        // column without sorting.
        if (SortEnabled && X - r.Left > kBorderZone && r.Right - X > kBorderZone)
            HeaderClick(cell.X);
    } else if (cell.Y >= 1) {
        DataClick(cell.X, cell.Y, X, Shift);
    }
}

// The current row follows its data through the new order.
void TReportListView::HeaderClick(int32_t c) {
    const TCursor cursor = Screen->GetCursor();
    Screen->SetCursor(crHourGlass);
    // GetSortOrder gives a row's stored identity. After sorting, the row carrying the same
    // identity becomes the grid selection; if none matches, the selection is left as it was.
    const int32_t stored = FData->GetSortOrder(CurrentRow());
    // The direction toggles on every header click, whichever column is clicked.
    FNextSortFlag = !FNextSortFlag;
    Sort(c + 1, FNextSortFlag);
    for (int32_t m = 1; m <= FData->GetNrOfRows(); ++m) {
        if (FData->GetSortOrder(m) != stored) continue;
        TGridRect sel = GetSelection();
        sel.Top = sel.Bottom = m;
        SetSelection(sel);
        break;
    }
    Screen->SetCursor(cursor);
}

void TReportListView::DataClick(int32_t c, int32_t row, int32_t X, TShiftState Shift) {
    // Painting is suppressed during the changes and restored afterwards to its previous state.
    const bool locked = FSuppressPaint;
    FSuppressPaint = true;
    const int32_t col = c + 1;
    TGridOptions options = GetOptions();
    // goEditing is switched per column, so in-place editing follows the clicked column's editable
    // flag.
    if (GetColumnEditable(col) != options.Contains(goEditing))
        SetOptions(GetColumnEditable(col) ? options + goEditing : options - goEditing);
    // A click within 18 px of the cell's left edge toggles the box, which is drawn up to Left+15.
    if (CheckBoxCol(col) && X - CellRect(c, row).Left < 18) {
        const bool checked = GetElemChecked(col, row);
        SetElemChecked(col, row, !checked);
        CheckStateHasChanged(!checked, col, row);
    }
    const int32_t current = CurrentRow();
    if (FRowSelectMode == 1) {
        SelectOnlyCurrentRow();
        ChangedSelection();
    } else if (FRowSelectMode == 2) {
        // Shift replaces the selection with the inclusive range from the anchor to the current
        // row, e.g. anchor 3 and current 7 select rows 3..7, and the anchor stays. Ctrl toggles
        // one row, a plain click selects one row, and both of these move the anchor.
        if (Shift.Contains(ssShift)) {
            SetAllRowBits(false);
            for (int32_t r = std::min(FAnchorRow, current); r <= std::max(FAnchorRow, current); ++r)
                SelectRowBit(r, true);
        } else {
            FAnchorRow = current;
            if (Shift.Contains(ssCtrl))
                SelectRowBit(current, !GetRowSelect(current));
            else
                SelectOnlyCurrentRow();
        }
        ChangedSelection();
    }
    SetSuppressPaint(locked);
}

void TReportListView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    const TGridRect sel = GetSelection();
    // The base MouseUp runs only while the grid selection lies within the data: columns
    // 0..FNrCols-1 and rows 1..FNrRows.
    if (sel.Left >= 0 && sel.Right < FNrCols && sel.Top >= 1 && sel.Bottom <= FNrRows)
        TCustomDrawGrid::MouseUp(Button, Shift, X, Y);
    if (FRowSelectMode != 2) return;
    // In multi-select mode, a release right of the grid, or a left release below it, clears every
    // row bit.
    if (X > GetGridWidth() || (Y > GetGridHeight() && Button == mbLeft)) {
        Locked([&] {
            SetAllRowBits(false);
            ChangedSelection();
        });
    }
}

void TReportListView::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    // The position is stored because DblClick receives no coordinates.
    FMouseX = X;
    FMouseY = Y;
    TCustomDrawGrid::MouseMove(Shift, X, Y);
}

void TReportListView::DblClick() {
    const int32_t X = FMouseX, Y = FMouseY;
    if (Y >= GetGridHeight()) return;
    const TGridCoord cell = MouseCoord(X, Y);
    // Double-clicks on data rows go to the base class. Header double-clicks away from a border do
    // nothing.
    if (cell.Y != 0) return TCustomDrawGrid::DblClick();
    if (cell.X < 0) return;
    const TRect r = CellRect(cell.X, 0);
    if (X - r.Left > kBorderZone && r.Right - X > kBorderZone) return;
    // cell.X is 0-based while k is a 1-based column. Near a left edge, k is the column to the
    // left; near a right edge, it is the clicked column itself. Zero-width columns are skipped
    // leftwards, stopping at column 1.
    int32_t k = X < (r.Left + r.Right) / 2 ? cell.X : cell.X + 1;
    while (k > 1 && GetColWidths(k) <= 0) --k;
    AutoColWidth(k, true, 0);
}

void TReportListView::KeyDown(uint16_t& Key, TShiftState Shift) {
    // Key is copied because the base handler may change it.
    const uint16_t key = Key;
    TCustomDrawGrid::KeyDown(Key, Shift);
    // Only navigation keys from VK_PRIOR to VK_DOWN (page up and down, end, home and the arrows)
    // reselect just the current row. This happens in every row-select mode.
    if (key < VK_PRIOR || key > VK_DOWN) return;
    Locked([&] { SelectOnlyCurrentRow(); });
    ChangedSelection();
}

void TReportListView::KeyPress(char& Key) {
    TCustomDrawGrid::KeyPress(Key);
    // Advances when Key is '\0' or a carriage return after base processing. The Down key is sent
    // through this class's KeyDown so the row selection follows.
    if (!AutoAdvance || (Key != '\0' && Key != '\r')) return;
    uint16_t down = VK_DOWN;
    KeyDown(down, {});
}

// ---- in-place editing ----

bool TReportListView::SelectCell(int32_t ACol, int32_t ARow) {
    // The header row is never editable. Otherwise the editor follows the column's flag, as in
    // DataClick.
    const bool editable = ARow != 0 && GetColumnEditable(ACol + 1);
    const TGridOptions options = GetOptions();
    if (editable != options.Contains(goEditing))
        SetOptions(editable ? options + goEditing : options - goEditing);
    return TCustomDrawGrid::SelectCell(ACol, ARow);
}

std::string TReportListView::GetEditText(int32_t ACol, int32_t ARow) {
    // The handler may replace the text placed in the editor. ACol here is the 0-based grid column.
    std::string text = FData->GetString(ACol + 1, ARow);
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, text);
    return text;
}

void TReportListView::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
    // The stored value is cut to StoredLimit characters, but the handler receives the full text.
    FData->SetString(ACol + 1, ARow, head(Value, StoredLimit(ACol + 1)));
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

// ---- column widths ----

int32_t TReportListView::GetColWidths(int32_t Col) const {
    // The public width API is 1-based: column 1 is grid column 0. A column of 0 or less reports 0.
    return Col <= 0 ? 0 : TCustomGrid::GetColWidths(Col - 1);
}

void TReportListView::SetColWidths(int32_t Col, int32_t Width) {
    // An invalid column is ignored, but ChangedSetup is still called.
    if (ValidCol(Col)) TCustomGrid::SetColWidths(Col - 1, Width);
    ChangedSetup();
}

// The width is the widest cell text plus box space and italic extra, optionally compared with the
// header plus arrow space. Then 6 px of margins and Extra are added, with a minimum of 4. Example:
// widest text 80 with a box gives 96 + 6 = 102.
void TReportListView::AutoColWidth(int32_t Col, bool WithHeader, int32_t Extra) {
    TCanvas& c = *GetCanvas();
    c.GetFont()->Assign(GetFont());
    const int32_t italic = ItalicExtra();
    int32_t width = 0;
    if (ValidCol(Col)) {
        const bool box = CheckBoxCol(Col);
        for (int32_t r = 1; r <= FNrRows; ++r)
            width = std::max(width,
                             c.TextWidth(GetElem(Col, r)) + (box ? kCheckBoxOffset : 0) + italic);
        if (WithHeader)
            width = std::max(width, c.TextWidth(GetColName(Col)) +
                                        (Col == FSortedCol ? kArrowSpace : 0) + italic);
    }
    SetColWidths(Col, std::max(width + 6 + Extra, 4));
}

void TReportListView::ExpandColWidth(int32_t Col, int32_t Margin) {
    if (ValidCol(Col)) {
        int64_t others = 0;
        for (int32_t c = 1; c <= FNrCols; ++c)
            if (c != Col) others += GetColWidths(c);
        // Fills the control width left over by the other columns, summed in 64 bits. Example:
        // width 500, margin 20, others 300 gives 180. The result is clamped to at least 16.
        const int64_t w = int64_t{GetWidth()} - Margin - others;
        TCustomGrid::SetColWidths(Col - 1,
                                  static_cast<int32_t>(std::clamp<int64_t>(w, 16, INT32_MAX)));
    }
    ChangedSetup();
}

// ---- clipboard ----

void TReportListView::CopyToClipBoard(int32_t ColFrom, int32_t RowFrom, int32_t ColTo,
                                      int32_t RowTo, bool WithNames, bool Tabs) {
    // A reversed column range gives a count of 0 and empty lines.
    const int64_t count = std::max<int64_t>(int64_t{ColTo} - ColFrom + 1, 0);
    // Fixed-width output needs each column's longest character count. Tab output leaves widths
    // empty and never reads it.
    std::vector<int32_t> widths(Tabs ? 0 : static_cast<size_t>(count), 0);
    for (int64_t i = 0; i < static_cast<int64_t>(widths.size()); ++i) {
        const int32_t col = static_cast<int32_t>(ColFrom + i);
        int32_t& w = widths[static_cast<size_t>(i)];
        for (int64_t r = RowFrom; r <= RowTo; ++r)
            w = std::max(
                w, static_cast<int32_t>(FData->GetString(col, static_cast<int32_t>(r)).size()));
        if (WithNames) w = std::max(w, static_cast<int32_t>(GetColName(col).size()));
    }
    std::string out;
    // Emits one line. With tabs, fields are separated by tabs with none trailing. Otherwise each
    // field goes through Stringl::LeftString with its column's widest length plus one.
    auto line = [&](auto textOf) {
        for (int64_t i = 0; i < count; ++i) {
            const std::string text = textOf(static_cast<int32_t>(ColFrom + i));
            if (Tabs)
                out += i + 1 < count ? text + '\t' : text;
            else
                out += Stringl::LeftString(text, widths[static_cast<size_t>(i)] + 1);
        }
    };
    if (WithNames) {
        line([&](int32_t col) { return GetColName(col); });
        // The names line is followed by a blank line before the data.
        out += "\n\n";
    }
    for (int64_t r = RowFrom; r <= RowTo; ++r) {
        line([&](int32_t col) { return GetElem(col, static_cast<int32_t>(r)); });
        out += '\n';
    }
    // The assembled text goes to the clipboard as a single text value.
    Clipboard()->SetAsText(out);
}

}  // namespace qel::Replist
