/*
 * Tests a string grid's cell geometry, hit testing, keyboard and mouse selection, painting and
 * in-place editing, each on the 100 x 70 grid that SetUp builds. The fixture's OnSelectCell and
 * OnDrawCell handlers append to the asked and drawn logs, which the tests compare with literal
 * lists, so a change in the grid's call order or draw state shows up as a mismatch.
 * Headless::Reset runs before and after each test so that no focus or input state carries over.
 */
#include "platform/controls/grids.h"

#include <gtest/gtest.h>

#include "platform/testing/headless.h"

namespace qel {
namespace {

// 5 x 5 cells of 30 x 20 (fixed column and row 0) with one-pixel lines, in a 100 x 70 grid:
// columns start at x = 0, 31, 62, 93; rows at y = 0, 21, 42, 63.
struct Grid : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(0, 0, 300, 200);
        grid = new TStringGrid(&form);
        grid->SetParent(&form);
        grid->SetBounds(10, 10, 100, 70);
        grid->SetDefaultColWidth(30);
        grid->SetDefaultRowHeight(20);
        // Logs each cell the grid asks about before moving there and vetoes only (3, 3), so a test
        // sees both the order of the questions and a refused move.
        grid->OnSelectCell = [this](TObject*, int32_t c, int32_t r, bool& can) {
            asked.push_back(std::to_string(c) + "," + std::to_string(r));
            can = !(c == 3 && r == 3);
        };
        grid->OnDrawCell = [this](TObject*, int32_t c, int32_t r, const TRect& rect,
                                  TGridDrawState s) {
            // Each entry is "col,row left,top" plus the state flags, so one string checks both
            // where a cell was drawn and whether it was fixed, selected or focused.
            drawn.push_back(std::to_string(c) + "," + std::to_string(r) + " " +
                            std::to_string(rect.Left) + "," + std::to_string(rect.Top) +
                            (s.Contains(gdFixed) ? " fixed" : "") +
                            (s.Contains(gdSelected) ? " selected" : "") +
                            (s.Contains(gdFocused) ? " focused" : ""));
        };
    }
    void TearDown() override { Headless::Reset(); }
    TForm form{nullptr};
    TStringGrid* grid;
    std::vector<std::string> asked, drawn;
};

TEST_F(Grid, GeometryFollowsWidthsLinesAndScrolling) {
    // Column 2 starts after two 30-pixel columns and their lines, 2 * 31 = 62, and ends 30 pixels
    // later at 92; row 1 spans 21 to 41.
    EXPECT_EQ(grid->CellRect(2, 1), Rect(62, 21, 92, 41));
    // Column 4 would start at 124, past the 100-pixel width, so the result is an empty rect rather
    // than a clipped one.
    EXPECT_EQ(grid->CellRect(4, 4), TRect{}) << "outside the client area";
    const struct {
        int x, y;
        TGridCoord cell;
    } points[] = {{0, 0, {0, 0}},   {30, 20, {0, 0}},   {31, 21, {1, 1}},
                  {99, 69, {3, 3}}, {100, 10, {-1, 0}}, {-1, 5, {-1, 0}}};
    // A point on a grid line maps to the cell before it, so (30, 20) is still (0, 0); points left
    // or right of the grid give column -1.
    for (const auto& p : points) EXPECT_EQ(grid->MouseCoord(p.x, p.y), p.cell) << p.x << "," << p.y;
    // Only columns 1 (31..61) and 2 (62..92) fit whole; column 3 has just 7 pixels from 93 and is
    // not counted.
    EXPECT_EQ(grid->GetVisibleColCount(), 2);
    EXPECT_EQ(grid->GetGridWidth(), 100);

    grid->SetColWidths(1, 10);
    // With column 1 at 10 pixels, column 2 starts at 31 + 11 = 42.
    EXPECT_EQ(grid->CellRect(2, 1).Left, 42);
    grid->SetLeftCol(3);
    EXPECT_EQ(grid->CellRect(1, 1), TRect{}) << "scrolled out";
    EXPECT_EQ(grid->CellRect(3, 1).Left, 31);
    EXPECT_EQ(grid->MouseCoord(35, 25), (TGridCoord{3, 1}));
    grid->SetLeftCol(99);
    EXPECT_EQ(grid->GetLeftCol(), 4);
}

TEST_F(Grid, KeysMoveTheCurrentCellAskingSelectCellAndScrolling) {
    grid->SetFocus();
    Headless::PressKey(*grid, VK_RIGHT);
    Headless::PressKey(*grid, VK_DOWN);
    EXPECT_EQ(grid->GetSelection(), (TGridRect{2, 2, 2, 2}));
    Headless::PressKey(*grid, VK_RIGHT);
    Headless::PressKey(*grid, VK_DOWN);  // (3, 3) refuses
    EXPECT_EQ(grid->GetSelection(), (TGridRect{3, 2, 3, 2}));
    EXPECT_EQ(asked, (std::vector<std::string>{"2,1", "2,2", "3,2", "3,3"}));
    // Column 3 only partly showed from 93, so the grid scrolls one column and column 3 then spans
    // 62..92.
    EXPECT_EQ(grid->GetLeftCol(), 2) << "column 3 scrolled into view";
    // Shift moves the current cell but keeps (3, 2) as the anchor, so the selection becomes the
    // rectangle between (2, 1) and (3, 2).
    Headless::PressKey(*grid, VK_LEFT, {ssShift});
    Headless::PressKey(*grid, VK_UP, {ssShift});
    EXPECT_EQ(grid->GetSelection(), (TGridRect{2, 1, 3, 2}));
    EXPECT_EQ(grid->GetCol(), 2);
    EXPECT_EQ(grid->GetRow(), 1);
}

TEST_F(Grid, PaintDrawsEveryShownCellWithItsState) {
    grid->SetFocus();
    grid->SetSelection(TGridRect{1, 1, 2, 1});
    drawn.clear();
    CaptureControl(form);
    // Rows and columns 0 to 3 are drawn, including the partly visible column 3 and row 3; the
    // focused cell (1, 1) carries no selected flag.
    EXPECT_EQ(drawn, (std::vector<std::string>{
                         "0,0 0,0 fixed", "1,0 31,0 fixed", "2,0 62,0 fixed", "3,0 93,0 fixed",
                         "0,1 0,21 fixed", "1,1 31,21 focused", "2,1 62,21 selected", "3,1 93,21",
                         "0,2 0,42 fixed", "1,2 31,42", "2,2 62,42", "3,2 93,42", "0,3 0,63 fixed",
                         "1,3 31,63", "2,3 62,63", "3,3 93,63"}));
    auto shot = CaptureControl(*grid);
    EXPECT_EQ(shot->GetCanvas()->GetPixels(70, 30), ColorToRGB(clHighlight));
    EXPECT_EQ(shot->GetCanvas()->GetPixels(92, 30), clSilver) << "the line right of the cell";
    EXPECT_EQ(shot->GetCanvas()->GetPixels(70, 41), clSilver) << "the line below it";
}

TEST_F(Grid, MouseSelectsAndDragsARangeAndSizesColumns) {
    form.Show();
    Headless::Click(*grid, 40, 30);
    EXPECT_EQ(grid->GetSelection(), (TGridRect{1, 1, 1, 1}));
    Headless::MouseDown(*grid, mbLeft, 40, 30);
    Headless::MouseMove(*grid, 70, 50, {ssLeft});
    Headless::MouseUp(*grid, mbLeft, 70, 50);
    EXPECT_EQ(grid->GetSelection(), (TGridRect{1, 1, 2, 2}));

    grid->SetOptions(grid->GetOptions() + goColSizing);
    Headless::MouseDown(*grid, mbLeft, 61, 5);  // the border right of column 1
    Headless::MouseMove(*grid, 81, 5, {ssLeft});
    Headless::MouseUp(*grid, mbLeft, 81, 5);
    // The border moved from 61 to 81, so column 1 grows by 20, from 30 to 50.
    EXPECT_EQ(grid->GetColWidths(1), 50);
}

TEST_F(Grid, TypingEditsTheCellThroughTheInplaceEditor) {
    std::vector<std::string> edits;
    grid->OnSetEditText = [&](TObject*, int32_t c, int32_t r, const std::string& v) {
        edits.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + v);
    };
    grid->SetCells(1, 1, "old");
    grid->SetFocus();
    Headless::TypeText(*grid, "x");
    EXPECT_FALSE(grid->GetEditorMode()) << "without goEditing typing edits nothing";
    grid->SetOptions(grid->GetOptions() + goEditing);
    Headless::TypeText(*grid, "n");  // opens the editor with the typed character
    ASSERT_TRUE(grid->GetEditorMode());
    EXPECT_EQ(grid->GetInplaceEditor()->GetBoundsRect(), grid->CellRect(1, 1));
    EXPECT_TRUE(grid->GetInplaceEditor()->Focused());
    // The typed "n" had replaced "old", so after "ew" and Enter the cell holds "new" and the
    // editor has closed.
    Headless::TypeText(*grid->GetInplaceEditor(), "ew\r");
    EXPECT_FALSE(grid->GetEditorMode());
    EXPECT_EQ(grid->GetCells(1, 1), "new");
    EXPECT_EQ(edits, (std::vector<std::string>{"1,1=n", "1,1=ne", "1,1=new"}));
    Headless::PressKey(*grid, VK_F2);
    EXPECT_EQ(grid->GetInplaceEditor()->GetText(), "new");
    // Down inside the editor commits, closes it and moves the current cell down to row 2.
    Headless::PressKey(*grid->GetInplaceEditor(), VK_DOWN);
    EXPECT_FALSE(grid->GetEditorMode());
    EXPECT_EQ(grid->GetRow(), 2);
}

}  // namespace
}  // namespace qel
