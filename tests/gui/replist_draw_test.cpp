/*
 * Drives a two-column, six-row TReportListView through the headless test platform and checks what
 * it paints, how header and data clicks sort, select, check and edit, and what it copies to the
 * clipboard. Painting tests repaint the list, capture it as a bitmap and compare single pixels or
 * whole cell blocks at positions computed from the fixed 65 by 25 pixel grid pitch. Event tests
 * hook the list's handlers with lambdas that record what they receive. Each test gets a fresh
 * fixture, and headless state is reset only after the list is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/replist.h"
#include "platform/controls/clipbrd.h"
#include "platform/core/rtl.h"
#include "platform/testing/headless.h"
#include "tests/support/pixmap.h"

namespace qel::Replist {
namespace {

// Every grid column is 64 pixels wide and every row 24 high, each followed by a one-pixel line:
// data row r starts at y = 25 r, grid column c at x = 65 c.
constexpr int32_t kPitchX = 65, kPitchY = 25;

// Its destructor calls Headless::Reset. As a fixture member declared before list, it is destroyed
// after list, so the reset comes once the list is gone.
struct HeadlessReset {
    ~HeadlessReset() { Headless::Reset(); }
};

// A list of two columns and six rows, big enough to show all of them.
class ReplistView : public ::testing::Test {
  protected:
    // The list has no owner. 200 by 200 leaves room for both 64-pixel columns and for the header
    // and all six 24-pixel rows. Every selection change bumps selectionEvents, which the tests
    // compare with exact counts.
    ReplistView() : list(nullptr) {
        list.SetBounds(0, 0, 200, 200);
        list.SetNrCols(2);
        list.SetNrRows(6);
        list.OnSelectedChange = [this](TObject*) { ++selectionEvents; };
    }
    // Repaints before capturing so the bitmap reflects any settings changed since the last paint.
    std::unique_ptr<TBitmap> Shot() {
        list.Repaint();
        return CaptureControl(list);
    }
    // The fill of a data cell at its bottom-right inside corner, away from any text.
    TColor CellFill(int32_t col, int32_t row) {
        auto b = Shot();
        // For col 1, row 3 this reads x = 62, y = 97: three pixels inside the right and bottom
        // lines of a cell spanning x 0 to 63 and y 75 to 98.
        return b->GetCanvas()->GetPixels(col * kPitchX - 3, (row + 1) * kPitchY - 3);
    }
    // The vertical middle of a data row: row 2 gives y = 62, halfway down its span of 50 to 73.
    int32_t RowY(int32_t row) const { return row * kPitchY + 12; }
    void ClickRow(int32_t row, TShiftState shift = {}) {
        Headless::Click(list, 30, RowY(row), shift);
    }
    // Double clicks act where the mouse last moved.
    void DoubleClick(int32_t x, int32_t y) {
        // Moving first places the mouse where the double click must act, since the list uses the
        // last moved-to point.
        Headless::MouseMove(list, x, y);
        Headless::DblClick(list, x, y);
    }
    // Scans rows 1 to the row count, so row 0, the header, is never reported.
    std::vector<int32_t> SelectedRows() const {
        std::vector<int32_t> rows;
        for (int32_t r = 1; r <= list.GetNrOfRows(); ++r)
            if (list.GetRowSelect(r)) rows.push_back(r);
        return rows;
    }

    HeadlessReset reset;
    TReportListView list;
    int selectionEvents = 0;
};

using test::PixelAt;

// Measures with the list's font on a scratch 4 by 4 bitmap, so expected widths are in the same
// font as the list's cells.
int32_t TextWidthIn(TReportListView& list, const std::string& text) {
    TBitmap b(4, 4);
    b.GetCanvas()->GetFont()->Assign(list.GetFont());
    return b.GetCanvas()->TextWidth(text);
}

// ---- painting ----

TEST_F(ReplistView, RowBlocksAlternateStartingShaded) {
    // A pattern of 2 shades rows in blocks of two, starting with a shaded block: rows 1 and 2
    // shaded, 3 and 4 normal, 5 and 6 shaded.
    list.SetColPattern(2);
    const TColor shaded = list.GetColorBkgdShaded(), normal = list.GetColorBkgdNormal();
    const TColor expected[] = {shaded, shaded, normal, normal, shaded, shaded};
    auto b = Shot();
    for (int32_t r = 1; r <= 6; ++r)
        EXPECT_EQ(PixelAt(*b, 60, (r + 1) * kPitchY - 3), expected[r - 1]) << r;
    // Pattern 0 turns the banding off, so every row shows the normal colour.
    list.SetColPattern(0);
    for (int32_t r = 1; r <= 6; ++r) EXPECT_EQ(CellFill(1, r), normal) << r;
}

TEST_F(ReplistView, SelectionAndHighlightColoursTakeTurnsAsStated) {
    list.SetColorSelectedBoth(clFuchsia);
    list.SetColorSelectedCol(clLime);
    list.SetColorSelectedRow(clAqua);
    list.SetColorHi(clYellow);
    // Mode 2 allows several rows to be selected at once, which is needed for rows 2 and 3 here.
    list.SetRowSelectMode(2);
    list.SetRowSelect(2, true);
    list.SetRowSelect(3, true);
    list.SetColSelect(2, true);
    // Row 3 is both selected and highlighted, and cell (2, 3) also lies in the selected column, so
    // that cell shows the highlight beating the both-selected colour.
    list.SetHighLightRow(3);
    EXPECT_EQ(CellFill(1, 2), clAqua);     // row only
    EXPECT_EQ(CellFill(2, 2), clFuchsia);  // row and column
    EXPECT_EQ(CellFill(2, 4), clLime);     // column only
    EXPECT_EQ(CellFill(2, 3), clYellow);   // highlight wins over both
    // Moving the highlight from row 3 to column 1 shows that column highlighting uses the same
    // colour; row 5 has no selection of its own.
    list.SetHighLightRow(0);
    list.SetHighLightColumn(1);
    EXPECT_EQ(CellFill(1, 5), clYellow);
}

// What the handler receives shows the colours and style the cell would get.
struct Rendered {
    TColor pen = 0, brush = 0, font = 0;
    TFontStyles style;
};

TEST_F(ReplistView, TextColourAndStyleFollowSelectionHighlightAndEnabled) {
    list.SetColorSelectedBothText(clMaroon);
    list.SetColorHiText(clRed);
    list.SetHighLightBold(true);
    list.SetRowSelectMode(2);
    list.SetRowSelect(2, true);
    list.SetColSelect(1, true);
    // Indexed by row, 0 to 6, so row numbers index directly. The handler records column 1 only.
    std::vector<Rendered> seen(7);
    list.OnBeforeRenderCell = [&](TObject*, int32_t col, int32_t row, TColor& pen, TColor& brush,
                                  TColor& font, TFontStyles& style, std::string&) {
        if (col == 1) seen[static_cast<size_t>(row)] = {pen, brush, font, style};
    };
    // No explicit paint follows. The expectations read seen right after this call, so they rely on
    // it having rendered the cells.
    list.SetHighLightRow(3);
    // Row 2 is selected and lies in selected column 1, so it gets the both-selected text colour.
    // Its pen matches its brush, and only the highlighted row turns bold.
    EXPECT_EQ(seen[2].font, clMaroon);
    EXPECT_EQ(seen[2].pen, seen[2].brush);
    EXPECT_FALSE(seen[2].style.Contains(fsBold));
    EXPECT_EQ(seen[3].font, clRed);
    EXPECT_TRUE(seen[3].style.Contains(fsBold));
    // Disabling the list replaces both the selection and the highlight text colours with
    // clInactiveCaption.
    list.SetEnabled(false);
    list.Paint();
    EXPECT_EQ(seen[2].font, clInactiveCaption);
    EXPECT_EQ(seen[3].font, clInactiveCaption);
}

TEST_F(ReplistView, RenderHandlerHasTheLastWord) {
    list.SetRowSelectMode(2);
    list.SetRowSelect(1, true);
    list.OnBeforeRenderCell = [](TObject*, int32_t, int32_t row, TColor& pen, TColor& brush,
                                 TColor&, TFontStyles&, std::string&) {
        // Setting pen and brush in the handler overrides the selected-row fill, so the cell shows
        // green instead of the selection colour.
        if (row == 1) pen = brush = clGreen;
    };
    EXPECT_EQ(CellFill(1, 1), clGreen);
}

TEST_F(ReplistView, CheckMarkUsesTheSelectionTextColourEvenWhenHighlighted) {
    list.SetCheckedCol(1, true);
    list.SetElemChecked(1, 2, true);
    list.SetColorSelectedRowText(clBlue);
    list.SetRowSelectMode(2);
    list.SetRowSelect(2, true);
    // Row 2 is both selected and highlighted, yet the strokes below still use the selected-row
    // text colour.
    list.SetHighLightRow(2);
    auto b = Shot();
    // The check box of column 1, row 2 starts at left 0, top 50. Its corner lies 4 pixels in, its
    // inside 5 in, and the two strokes of the mark pass through (7, 59) and (11, 57).
    const int32_t left = 0, top = 2 * kPitchY;
    EXPECT_EQ(PixelAt(*b, left + 4, top + 4), ColorToRGB(clBtnShadow));  // box corner
    EXPECT_EQ(PixelAt(*b, left + 5, top + 5), list.GetColorHigh());      // box inside
    EXPECT_EQ(PixelAt(*b, left + 7, top + 9), clBlue);                   // first stroke
    EXPECT_EQ(PixelAt(*b, left + 11, top + 7), clBlue);                  // second stroke
    // An unchecked box has no stroke.
    EXPECT_EQ(PixelAt(*b, left + 7, top + kPitchY + 9), list.GetColorBkgdShaded());
}

// The pixels of a data cell.
std::vector<TColor> CellPixels(TBitmap& b, int32_t col, int32_t row) {
    std::vector<TColor> px;
    // A data cell spans y = 25 row to 25 row + 23 and x = 65 (col - 1) to that plus 63, leaving
    // out the grid lines. Pixels are collected row by row, so equal vectors mean identical cells.
    for (int32_t y = row * kPitchY; y < row * kPitchY + 24; ++y)
        for (int32_t x = (col - 1) * kPitchX; x < (col - 1) * kPitchX + 64; ++x)
            px.push_back(PixelAt(b, x, y));
    return px;
}

TEST_F(ReplistView, PasswordColumnMasksEveryCellButKeepsTheText) {
    list.SetColPattern(0);
    list.SetElem(1, 1, "secret");
    list.SetElem(2, 1, "secret");
    // Masking is set per column: column 1 is masked, while column 2 shows the same text plainly
    // for comparison.
    list.SetColumnIsPwd(1, true);
    auto b = Shot();
    const auto masked = CellPixels(*b, 1, 1);
    EXPECT_EQ(masked, CellPixels(*b, 1, 2));  // an empty cell is masked too
    EXPECT_NE(masked, CellPixels(*b, 2, 1));  // the plain text looks different
    EXPECT_NE(masked, CellPixels(*b, 2, 2));  // and the mask is not blank
    EXPECT_EQ(list.GetElem(1, 1), "secret");
    // Six asterisks written plainly give the same pixels as the masked cells. The masked empty
    // cell matched too, so the mask's length does not follow the text.
    list.SetElem(2, 1, "******");
    EXPECT_EQ(masked, CellPixels(*Shot(), 2, 1));
}

// A text that does not fit is cut as the rule says: the same pixels as the cut text written out.
TEST_F(ReplistView, TooWideTextsEndOrContinueWithAnEllipsis) {
    list.SetColPattern(0);
    const std::string text = "Wolfgang Amadeus Mozart, Salzburg";
    // The width of the text without its first character; the cut length below is derived from it.
    const int32_t w = TextWidthIn(list, text.substr(1));
    // The column width of 64, less the same 6 pixels the fit tests add to a text width.
    const int32_t available = 64 - 6;
    // The count of characters kept: the text's 33 characters scaled by available / w, minus 4,
    // rounded. For instance, if w were 174, 33 * 58 / 174 = 11, minus 4 = 7.
    const auto n = static_cast<size_t>(Round(double(text.size()) * available / w - 4));
    // Guards the premise: the text must overflow the cell, or nothing is cut.
    ASSERT_GT(w, available);
    for (TAlignment a : {taLeftJustify, taRightJustify}) {
        list.SetColAlignment(1, a);
        list.SetColAlignment(2, a);
        // Left-aligned text keeps its first n characters and ends with the ellipsis. Right-aligned
        // text keeps the first character, then the ellipsis, then the last n characters.
        const std::string cut = a == taLeftJustify
                                    ? text.substr(0, n) + "..."
                                    : text.substr(0, 1) + "..." + text.substr(text.size() - n);
        list.SetElem(1, 1, text);
        // Column 2 gets the already cut text, which fits, so equal pixels mean column 1 cut its
        // text exactly that way.
        list.SetElem(2, 1, cut);
        auto b = Shot();
        std::vector<TColor> left = CellPixels(*b, 1, 1), right = CellPixels(*b, 2, 1);
        EXPECT_EQ(left, right) << cut;
    }
}

TEST_F(ReplistView, InterRowLineLiesOnTheBorderBeforeItsRow) {
    list.SetColPattern(0);
    // Marks the line before row 2.
    list.SetInterRowIndi(2);
    auto b = Shot();
    const int32_t y = 2 * kPitchY + 1;  // (k - TopRow + 1) * (row height + 1) + 1
    EXPECT_EQ(PixelAt(*b, 30, y), clRed);
    EXPECT_EQ(PixelAt(*b, 150, y), clRed);
    // y + 4 lies below the line, so the line does not spread into the row.
    EXPECT_NE(PixelAt(*b, 30, y + 4), clRed);
    list.SetInterRowIndi(0);
    EXPECT_NE(PixelAt(*Shot(), 30, y), clRed);
    list.SetInterRowIndi(4);
    // With top row 3, row 4 is the second visible row: (4 - 3 + 1) * 25 + 1 = 51, the same y as
    // before.
    list.SetTopRow(3);  // the line moves up with the rows
    EXPECT_EQ(PixelAt(*Shot(), 30, y), clRed);
    // Top row 5 puts row 4 above the view, so a scan of the whole height at x = 30 finds no red.
    list.SetTopRow(5);  // its row scrolled out of view: no line
    b = Shot();
    for (int32_t yy = 0; yy < 200; ++yy) EXPECT_NE(PixelAt(*b, 30, yy), clRed) << yy;
}

TEST_F(ReplistView, PaintLockKeepsTheOldPicture) {
    list.SetColPattern(0);
    // Paints once with the default colours before locking, so there is an old picture to keep.
    Shot();
    list.SetSuppressPaint(true);
    list.SetRColorNormal(clYellow);
    // While painting is suppressed, a colour change followed by an explicit Paint leaves the
    // captured pixel white.
    list.Paint();
    EXPECT_EQ(PixelAt(*CaptureControl(list), 30, 40), clWhite);
    list.SetSuppressPaint(false);
    EXPECT_EQ(PixelAt(*CaptureControl(list), 60, 45), clYellow);
}

// ---- header clicks and sorting ----

// The point of the sort arrow in the header of data column col with a one-letter name.
TPoint ArrowAt(TReportListView& list, int32_t col) {
    // Measured with the list's font. A one-letter name keeps the arrow well left of the column's
    // end.
    const int32_t w = TextWidthIn(list, list.GetColName(col));
    const int32_t left = (col - 1) * kPitchX + 3;
    // The arrow sits 9 pixels right of the name, but never further right than 9 pixels short of
    // the 64-pixel column's end; y = 2 + 11 = 13. For column 2 named B, x = 68 plus the smaller of
    // B's width + 9 and 55.
    return {left + std::min(w + 9, 64 - 9), 2 + (24 - 2) / 2};
}

TEST_F(ReplistView, HeaderClicksSortAlternatelyAndDrawTheArrow) {
    list.SetColName(1, "A");
    list.SetColName(2, "B");
    const char* values[] = {"pear", "apple", "fig", "kiwi", "date", "lime"};
    for (int r = 1; r <= 6; ++r) list.SetElem(2, r, values[r - 1]);
    // x = 95 is in the middle of column 2's header, and y = 12 is inside the 24-pixel header row.
    Headless::Click(list, kPitchX + 30, 12);
    EXPECT_EQ(list.GetSortedColumn(), 2);
    // The first header click sorts descending, so the largest value, pear, comes first.
    EXPECT_FALSE(list.GetSortFlag());
    EXPECT_EQ(list.GetElem(2, 1), "pear");  // descending
    const TPoint p = ArrowAt(list, 2);
    auto b = Shot();
    EXPECT_EQ(PixelAt(*b, p.X, p.Y - 3), clGray);  // downward: the top edge is grey
    EXPECT_EQ(PixelAt(*b, p.X, p.Y + 3), clGray);  // the tip
    Headless::Click(list, 30, 12);                 // another column: the next direction
    EXPECT_EQ(list.GetSortedColumn(), 1);
    EXPECT_TRUE(list.GetSortFlag());
    // Two more clicks on column 2 flip the direction each time, so the direction alternates with
    // every header click, whichever column it is on.
    Headless::Click(list, kPitchX + 30, 12);
    EXPECT_FALSE(list.GetSortFlag());
    Headless::Click(list, kPitchX + 30, 12);
    EXPECT_TRUE(list.GetSortFlag());
    // The sort is now ascending, so apple comes first.
    EXPECT_EQ(list.GetElem(2, 1), "apple");
    b = Shot();
    EXPECT_EQ(PixelAt(*b, p.X, p.Y - 3), clWhite);  // upward: the tip at the top is white
    EXPECT_EQ(PixelAt(*b, p.X, p.Y + 3), clWhite);  // and so is the base
}

TEST_F(ReplistView, CurrentRowFollowsItsDataThroughASort) {
    const char* values[] = {"c", "e", "a", "f", "b", "d"};
    for (int r = 1; r <= 6; ++r) list.SetElem(1, r, values[r - 1]);
    // Row 2 holds e when it is made current. After the header click sorts column 1, the current
    // row is wherever e now lies.
    ClickRow(2);  // "e"
    Headless::Click(list, 30, 12);
    EXPECT_EQ(list.GetElem(1, list.GetRow()), "e");
}

TEST_F(ReplistView, HeaderBorderZoneDoesNotSortAndADoubleClickFitsTheColumn) {
    list.SetElem(1, 1, "a rather long text");
    // x = 62 is within the last pixels of column 1's 64-pixel header, a border zone where a click
    // does not sort, so the sorted column stays -1.
    Headless::Click(list, 62, 12);
    EXPECT_EQ(list.GetSortedColumn(), -1);
    // With sorting switched off, even a click in the middle of the header leaves the list
    // unsorted.
    list.SortEnabled = false;
    Headless::Click(list, 30, 12);
    EXPECT_EQ(list.GetSortedColumn(), -1);
    DoubleClick(61, 12);  // right part of column 1: fits column 1
    // The fitted width is the widest text plus 6 pixels.
    EXPECT_EQ(list.GetColWidths(1), TextWidthIn(list, "a rather long text") + 6);
    list.SetColWidths(1, 50);
    // Column 1 now ends at x = 49, with its line at 50. x = 53 falls in the first pixels of column
    // 2, which still count as column 1's border.
    DoubleClick(50 + 3, 12);  // the left edge of column 2 is the border of column 1
    EXPECT_EQ(list.GetColWidths(1), TextWidthIn(list, "a rather long text") + 6);
    EXPECT_EQ(list.GetColWidths(2), 64);
    // The right edge of column 2: column 1's width, its one-pixel line and column 2's 64 pixels.
    const int32_t right2 = list.GetColWidths(1) + 1 + 64;
    DoubleClick(right2 - 2, 12);
    // Column 2 holds no data, so it fits to its header text, which the test expects to be C-2.
    EXPECT_EQ(list.GetColWidths(2), TextWidthIn(list, "C-2") + 6);
}

TEST_F(ReplistView, DataDoubleClickFiresOnDblClick) {
    int clicks = 0;
    list.OnDblClick = [&](TObject*) { ++clicks; };
    DoubleClick(30, RowY(2));
    EXPECT_EQ(clicks, 1);
    // A double click on a header border fits the column and does not fire OnDblClick.
    DoubleClick(61, 12);
    EXPECT_EQ(clicks, 1);
}

// ---- selection ----

TEST_F(ReplistView, ModeOneSelectsTheClickedRowOnly) {
    ClickRow(2);
    ClickRow(4);
    EXPECT_EQ(SelectedRows(), std::vector<int32_t>{4});
    // In the default mode each click replaces the selection and counts as one selection change.
    EXPECT_EQ(selectionEvents, 2);
}

TEST_F(ReplistView, ModeTwoSelectsRangesTogglesAndClearsOnReleaseOutside) {
    list.SetRowSelectMode(2);
    // Row 3 becomes the anchor for shift-click ranges.
    ClickRow(3);
    ClickRow(6, {ssShift});
    EXPECT_EQ(SelectedRows(), (std::vector<int32_t>{3, 4, 5, 6}));
    // A control-click toggles row 4 off and makes it the new anchor.
    ClickRow(4, {ssCtrl});
    EXPECT_EQ(SelectedRows(), (std::vector<int32_t>{3, 5, 6}));
    ClickRow(5, {ssShift});  // from the new anchor 4
    // The range 4 to 5 replaces the earlier selection rather than adding to it.
    EXPECT_EQ(SelectedRows(), (std::vector<int32_t>{4, 5}));
    Headless::MouseDown(list, mbLeft, 30, RowY(2));
    // Column 2 ends at x = 128, so releasing at 190 is past the last column, which clears the
    // selection.
    Headless::MouseUp(list, mbLeft, 190, RowY(2));  // right of the last column
    EXPECT_TRUE(SelectedRows().empty());
}

TEST_F(ReplistView, ModeZeroClearsSelectionsYetKeysStillSelect) {
    ClickRow(2);
    // Switching to mode 0 drops the existing selections and moves the selection rectangle's top
    // past the last row.
    list.SetRowSelectMode(0);
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_GT(list.GetSelection().Top, list.GetNrOfRows());
    ClickRow(3);
    EXPECT_TRUE(SelectedRows().empty());
    // The click still made row 3 the current row without selecting it, so the down key moves to
    // row 4 and selects it.
    Headless::PressKey(list, VK_DOWN);
    EXPECT_EQ(SelectedRows(), std::vector<int32_t>{4});
}

TEST_F(ReplistView, SelectionApiCountsAndFindsRowsAndColumns) {
    list.SelectAllRows();
    EXPECT_EQ(list.NumSelectedRows(), 6);
    list.SetRowSelect(1, false);
    EXPECT_EQ(list.FirstSelectedRow(), 2);
    list.DeselectAllRows();
    EXPECT_EQ(list.FirstSelectedRow(), 0);
    list.SelectAllColumns();
    EXPECT_EQ(list.NumSelectedColumns(), 2);
    list.SetColSelect(1, false);
    EXPECT_EQ(list.FirstSelectedColumn(), 2);
    list.DeselectAllColumns();
    EXPECT_EQ(list.NumSelectedColumns(), 0);
    // Rows 0 and 7 lie outside 1 to 6, so setting them changes nothing and fires no event.
    list.SetRowSelect(0, true);
    list.SetRowSelect(7, true);
    EXPECT_FALSE(list.GetRowSelect(7));
    EXPECT_EQ(list.NumSelectedRows(), 0);
    // One event for each of the six selection calls above; the out-of-range calls add none.
    EXPECT_EQ(selectionEvents, 6);
}

TEST_F(ReplistView, ClickIntoACheckBoxTogglesItAndReports) {
    list.SetCheckedCol(2, true);
    std::vector<std::string> reports;
    list.OnCheckedChange = [&](TObject*, bool state, int32_t col, int32_t row) {
        // std::to_string of a bool prints 1 or 0, so a report reads state@column,row.
        reports.push_back(std::to_string(state) + "@" + std::to_string(col) + "," +
                          std::to_string(row));
    };
    // x = 74 is 9 pixels into column 2, inside its check box.
    Headless::Click(list, kPitchX + 9, RowY(3));
    EXPECT_TRUE(list.GetElemChecked(2, 3));
    Headless::Click(list, kPitchX + 9, RowY(3));
    EXPECT_FALSE(list.GetElemChecked(2, 3));
    // x = 105 is outside the box, so neither the mark nor the reports change.
    Headless::Click(list, kPitchX + 40, RowY(3));  // beside the box
    EXPECT_EQ(reports, (std::vector<std::string>{"1@2,3", "0@2,3"}));
}

TEST_F(ReplistView, AutoAdvanceMovesDownOnEnter) {
    ClickRow(2);
    list.AutoAdvance = true;
    // Enter moves to the next row and selects it, as a click does in the default mode.
    Headless::PressKey(list, VK_RETURN);
    EXPECT_EQ(list.GetRow(), 3);
    EXPECT_EQ(SelectedRows(), std::vector<int32_t>{3});
}

// ---- in-place editing ----

TEST_F(ReplistView, EditingIsSwitchedPerColumnAndWritesTheCell) {
    // Row select is turned off for this test; editing is then switched on or off by the column
    // clicked.
    list.SetOptions(list.GetOptions() - goRowSelect);
    list.SetColumnEditable(2, true);
    std::vector<std::string> seen;
    list.OnSetEditText = [&](TObject*, int32_t col, int32_t row, const std::string& v) {
        seen.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + v);
    };
    // Column 1 is not editable, so clicking it leaves goEditing off. Clicking editable column 2
    // turns it on.
    Headless::Click(list, 30, RowY(1));
    EXPECT_FALSE(list.GetOptions().Contains(goEditing));
    Headless::Click(list, kPitchX + 30, RowY(1));
    EXPECT_TRUE(list.GetOptions().Contains(goEditing));
    Headless::TypeText(list, "ok");
    EXPECT_EQ(list.GetElem(2, 1), "ok");
    ASSERT_FALSE(seen.empty());
    // The handler receives column 1 for data column 2, following the grid numbering given with the
    // pitch constants.
    EXPECT_EQ(seen.back(), "1,1=ok");
}

// ---- widths and clipboard ----

TEST_F(ReplistView, ColumnWidthsFitAndExpand) {
    // With no rows, the expected widths follow the extra width alone: 3 gives 9, and -20 is held
    // at 4.
    list.SetNrRows(0);
    list.AutoColWidth(1, false, 3);
    EXPECT_EQ(list.GetColWidths(1), 9);
    list.AutoColWidth(1, false, -20);
    EXPECT_EQ(list.GetColWidths(1), 4);
    list.ExpandColWidth(2, 10);
    // Column 2 expands to fill the 200-pixel width, less the 10 passed and 4 more pixels.
    EXPECT_EQ(list.GetColWidths(2), 200 - 10 - 4);
    // Column 0 stays zero wide.
    EXPECT_EQ(list.GetColWidths(0), 0);
    list.SetDefRowHeight(30);
    TBitmap probe(4, 4);
    probe.GetCanvas()->GetFont()->Assign(list.GetFont());
    // The header row stays at the font's text height plus 4; only the data rows take the default
    // height of 30.
    EXPECT_EQ(list.GetRowHeights(0), probe.GetCanvas()->TextHeight("gM") + 4);
    EXPECT_EQ(list.GetRowHeights(1), 30);
}

TEST_F(ReplistView, ClipboardTextInBothLayouts) {
    list.SetColName(1, "A");
    list.SetColName(2, "B");
    list.SetElem(1, 1, "a1");
    list.SetElem(2, 1, "b1");
    list.SetElem(1, 2, "a2");
    list.SetElem(2, 2, "b2");
    // The tab-separated layout with the header: the header line is followed by an empty line, then
    // one line per row.
    list.CopyToClipBoard(1, 1, 2, 2, true, true);
    EXPECT_EQ(Clipboard()->GetAsText(), "A\tB\n\na1\tb1\na2\tb2\n");
    list.SetElem(1, 2, "abcde");
    list.SetCheckedCol(2, true);
    list.SetColumnIsPwd(2, true);
    // The fixed-width layout without the header. Column 2 copies b1 and b2 as written, even though
    // it is a password column.
    list.CopyToClipBoard(1, 1, 2, 2, false, false);
    // Widths: 5 characters padded to 6; the marked column counts its mark.
    EXPECT_EQ(Clipboard()->GetAsText(), "a1    b1  \nabcde b2  \n");
    // A reversed column range, 2 to 1, copies no cells but still writes the header line, the empty
    // line and one line per row: four newlines.
    list.CopyToClipBoard(2, 1, 1, 2, true, true);
    EXPECT_EQ(Clipboard()->GetAsText(), "\n\n\n\n");
}

// The fixed-width layout keeps a width for every column of the range, however many.
TEST_F(ReplistView, ClipboardTakesRangesWiderThanTheWidthTable) {
    list.SetElem(1, 1, "x");
    // The range runs far past the list's two columns.
    list.CopyToClipBoard(1, 1, 20000, 1, false, false);
    const std::string text = Clipboard()->GetAsText();
    // Two characters for column 1 (x padded by one space), one for each of the other 19999
    // columns, and one newline.
    EXPECT_EQ(text.size(), 2u + 19999u + 1u);
    EXPECT_EQ(text.substr(0, 3), "x  ");
}

}  // namespace
}  // namespace qel::Replist
