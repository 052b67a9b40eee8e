/*
 * Checks how the table editor paints data cells and headers. It covers the font colour picked from
 * a cell's mark bits, the text drawn for each cell state, the bold highlight on the current
 * column's and row's names, the position text in the top-left cell, and how paint locks and bulk
 * commands limit repaints. Pixel tests capture the control, then use InkBox to find where text was
 * drawn and compare that width with TextWidthOf in the editor's font. Colour tests call
 * ProbeEditor::DrawnColor, which draws one cell and reads back the font colour. With two fixed
 * columns, data column c sits in grid column c + 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/ntabed.h"
#include "tests/gui/ntabed_support.h"

namespace qel::Ntabed {
namespace {

using test::EditorForm;

// The box around the pixels of region that differ from background; empty when there are none.
TRect InkBox(TBitmap& b, const TRect& region, TColor background) {
    // The box starts inverted, with each edge at the opposite side of region, so the first
    // non-background pixel sets all four edges through min and max. For example, a single pixel at
    // (5, 7) gives {5, 7, 6, 8}.
    TRect box{region.Right, region.Bottom, region.Left, region.Top};
    for (int32_t y = region.Top; y < region.Bottom; ++y)
        for (int32_t x = region.Left; x < region.Right; ++x) {
            if (b.GetCanvas()->GetPixels(x, y) == background) continue;
            box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                   std::max(box.Bottom, y + 1)};
        }
    // If no pixel differed, Right never passed Left, and the empty TRect tells callers there is no
    // ink.
    return box.Right > box.Left ? box : TRect{};
}

// A fixed cell without the raised edge the grid draws around it.
TRect Inside(const TRect& r) { return TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1); }

// Measures on a scratch bitmap that carries the editor's font, so the expected width does not
// depend on the control's own canvas state.
int32_t TextWidthOf(TNTabEd& e, const std::string& text) {
    TBitmap b(4, 4);
    b.GetCanvas()->GetFont()->Assign(e.GetFont());
    return b.GetCanvas()->TextWidth(text);
}

// The state goes on data cell (2, 3), which is drawn in grid column 3. csNotANumber does not
// change the colour of an A mark. A selected unmarked cell keeps clHighlightText, but a marked
// cell uses its mark colour even when selected.
TEST(NTabEdDraw, DataCellColourFollowsTheMarks) {
    EditorForm f;
    test::ProbeEditor& e = *f.editor;
    const struct {
        uint8_t state;
        TGridDrawState drawState;
        TColor colour;
    } cases[] = {
        {0, {}, TColor{0x002000}},
        {csMarkA, {}, TColor{0x0000FF}},
        {csMarkB, {}, TColor{0xFF0000}},
        {csMarkA | csMarkB, {}, TColor{0xCC00BB}},
        {csMarkA | csNotANumber, {}, TColor{0x0000FF}},
        {0, {gdSelected}, clHighlightText},  // the grid's selection colour stays
        {csMarkB, {gdSelected}, TColor{0xFF0000}},
    };
    for (const auto& c : cases) {
        // Each case overwrites the whole state, so the marks from one case never carry into the
        // next.
        e.SetCellState(2, 3, c.state);
        EXPECT_EQ(e.DrawnColor(3, 3, c.drawState), c.colour) << int(c.state);
    }
}

// Data rows 1 to 4 of data column 1 show in grid column 2. Any state that includes csNotANumber
// shows NAN, even together with 8. State 8 alone draws nothing, and a plain value uses the default
// three decimals.
TEST(NTabEdDraw, CellTextsByState) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    e.SetElem(1, 1, 1234.5);
    e.SetElem(1, 2, 1234.5);
    e.SetCellState(1, 2, csNotANumber);
    e.SetElem(1, 3, 1234.5);
    e.SetCellState(1, 3, 8);  // invalid for another reason: drawn empty
    e.SetElem(1, 4, 1234.5);
    e.SetCellState(1, 4, 8 | csNotANumber);
    f.Select(3, 3, 3, 3);  // away from the cells looked at
    auto shot = CaptureControl(e);
    const struct {
        int32_t row;
        const char* text;
    } cases[] = {{1, "1234.500"}, {2, "NAN"}, {3, ""}, {4, "NAN"}};
    for (const auto& c : cases) {
        const TRect cell = e.CellRect(2, c.row);
        // The cells are compared against clWindow, the data-cell background, which is why the
        // selection was moved away.
        const TRect ink = InkBox(*shot, cell, ColorToRGB(clWindow));
        if (std::string(c.text).empty()) {
            EXPECT_TRUE(ink.IsEmpty()) << c.row;
            continue;
        }
        EXPECT_EQ(ink.Left, cell.Left + 3 + 0) << c.row;  // left, after the 3-pixel margin
        // A measured width may differ from TextWidth by up to 2 pixels.
        EXPECT_NEAR(ink.Width(), TextWidthOf(e, c.text), 2) << c.row;
    }
}

// The current column highlights its name in row 0 and its attribute in row 1. The current row
// highlights its name in column 0 and its attribute in column 1. Neighbouring names keep the
// normal colour.
TEST(NTabEdDraw, NamesOfTheCurrentColumnAndRowAreHighlighted) {
    EditorForm f;
    test::ProbeEditor& e = *f.editor;
    e.SetColAttVis(true);
    f.Select(3, 4, 4, 5);  // data columns 2..3, rows 2..3; current cell (2, 2)
    EXPECT_EQ(e.DrawnColor(3, 0), e.GetColorSelected());
    EXPECT_EQ(e.DrawnColor(3, 1), e.GetColorSelected());  // the column's attribute
    EXPECT_EQ(e.DrawnColor(4, 0), e.GetColorNormal());
    EXPECT_EQ(e.DrawnColor(0, 4), e.GetColorSelected());
    EXPECT_EQ(e.DrawnColor(1, 4), e.GetColorSelected());  // the row's attribute
    EXPECT_EQ(e.DrawnColor(0, 5), e.GetColorNormal());
    // Bold: the highlighted name is wider than the same name plain.
    e.SetColName(2, "mass");
    e.SetColName(3, "mass");
    auto shot = CaptureControl(e);
    // Inside drops the cell's raised edge, so InkBox finds only the name text against the fixed
    // colour.
    const TRect hl = InkBox(*shot, Inside(e.CellRect(3, 0)), ColorToRGB(e.GetColorFixed()));
    const TRect plain = InkBox(*shot, Inside(e.CellRect(4, 0)), ColorToRGB(e.GetColorFixed()));
    EXPECT_GT(hl.Width(), plain.Width());
}

// The top-left cell shows the current data cell as "col:row". Here that is "11:10", left-aligned
// after the 3-pixel margin. Its bottom-left pixel is clWindow, not the fixed colour.
TEST(NTabEdDraw, TopLeftCellShowsTheCurrentPosition) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    // The table is enlarged so that data cell (11, 10) exists.
    e.Redimension(12, 30);
    f.Select(12, 10, 12, 10);  // data cell (11, 10)
    auto shot = CaptureControl(e);
    const TRect cell = e.CellRect(0, 0);
    const TRect ink = InkBox(*shot, Inside(cell), ColorToRGB(clWindow));
    EXPECT_EQ(shot->GetCanvas()->GetPixels(cell.Left + 1, cell.Bottom - 2), ColorToRGB(clWindow));
    EXPECT_EQ(ink.Left, cell.Left + 3);
    EXPECT_NEAR(ink.Width(), TextWidthOf(e, "11:10"), 2);
}

// The test first measures how many DrawCell calls one full paint makes. While the lock is set,
// edits and Repaint draw nothing, and clearing the lock paints exactly once. The last four calls
// together must stay within four full paints.
TEST(NTabEdDraw, PaintLocksHoldBackPaintsAndBulkCommandsPaintOnce) {
    EditorForm f;
    test::ProbeEditor& e = *f.editor;
    e.drawnCells = 0;
    e.Repaint();
    const int onePaint = e.drawnCells;
    ASSERT_GT(onePaint, 0);
    e.SetSuppressPaint(true);
    e.drawnCells = 0;
    e.SetElem(1, 1, 5);
    e.SetColName(1, "x");
    e.Repaint();
    EXPECT_EQ(e.drawnCells, 0);
    e.SetSuppressPaint(false);  // clearing the lock repaints
    EXPECT_EQ(e.drawnCells, onePaint);

    e.Fill(1);
    f.Select(2, 1, 4, 4);
    // The copy happens before the counter is reset, so only the paste and the commands after it
    // are counted.
    e.PopupMenuClickCopy(nullptr);
    e.drawnCells = 0;
    e.PopupMenuClickPaste(nullptr);  // twelve values, one paint
    e.PopupMenuClickClear(nullptr);
    e.PopupMenuClickMarkAAll(nullptr);
    // Lets queued invalidations paint before the count is read.
    Application->ProcessMessages();
    EXPECT_LE(e.drawnCells, 4 * onePaint);
}

}  // namespace
}  // namespace qel::Ntabed
