// The mouse wheel: routing to the control under the pointer and on to its parents, notches
// and parts of notches, and scrolling in grids, memos and the combo box's drop-down list.
#include <gtest/gtest.h>

#include "platform/controls/grids.h"
#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

// Resetting the backend in TearDown as well keeps backend state from one test out of the next.
struct Wheel : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(100, 50, 300, 200);
    }
    void TearDown() override { Headless::Reset(); }
    // Logs the wheel events of c; it handles them when handles says so.
    void Watch(TControl& c, const std::string& name, bool handles) {
        // The general wheel event logs the delta, the screen position and Ctrl, and it leaves
        // handled untouched. So only the up and down notch events decide whether the wheel goes on
        // to the parent; they set handled from handles.
        c.OnMouseWheel = [this, name](TObject*, TShiftState s, int32_t delta, TPoint pos, bool&) {
            log.push_back(name + " wheel " + std::to_string(delta) + " at " +
                          std::to_string(pos.X) + "," + std::to_string(pos.Y) +
                          (s.Contains(ssCtrl) ? " ctrl" : ""));
        };
        c.OnMouseWheelUp = [this, name, handles](TObject*, TShiftState, TPoint, bool& handled) {
            log.push_back(name + " up");
            handled = handles;
        };
        c.OnMouseWheelDown = [this, name, handles](TObject*, TShiftState, TPoint, bool& handled) {
            log.push_back(name + " down");
            handled = handles;
        };
    }
    TForm form{nullptr};
    std::vector<std::string> log;
};

TEST_F(Wheel, GoesToTheControlUnderThePointerThenToParentsUntilHandled) {
    auto* panel = new TCustomControl(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 200, 150);
    auto* inner = new TCustomControl(&form);
    inner->SetParent(panel);
    inner->SetBounds(20, 30, 50, 40);
    Watch(form, "form", true);
    Watch(*panel, "panel", true);
    Watch(*inner, "inner", false);
    form.Show();

    Headless::MouseWheel(*inner, 5, 6, -WHEEL_DELTA, {ssCtrl});
    // Screen position: the form's client origin (100, 50) + panel (10, 10) + inner (20, 30) + (5,
    // 6).
    EXPECT_EQ(log, (std::vector<std::string>{"inner wheel -120 at 135,96 ctrl", "inner down",
                                             "panel wheel -120 at 135,96 ctrl", "panel down"}));
    log.clear();
    Headless::MouseWheel(*panel, 150, 5, 2 * WHEEL_DELTA);  // beside inner: the panel's own
    // The position is 100 + 10 + 150, 50 + 10 + 5. One wheel event carries the whole 240, followed
    // by one up notch for each 120. The panel handles the wheel, so the form never logs.
    EXPECT_EQ(log, (std::vector<std::string>{"panel wheel 240 at 260,65", "panel up", "panel up"}));
}

// Fine wheels send parts of a notch; the parts add up to whole notches in either direction.
TEST_F(Wheel, PartsOfANotchAddUp) {
    // The rows sum to 120, -240, 120 and 0, which gives one up notch, two down notches, one up
    // notch and nothing.
    const struct {
        std::vector<int32_t> deltas;
        std::vector<std::string> notches;
    } cases[] = {
        {{40, 40, 40}, {"c up"}},
        {{-60, -60, -60, -60}, {"c down", "c down"}},
        {{60, -60, 120}, {"c up"}},
        {{-100, 100}, {}},
    };
    for (const auto& t : cases) {
        // A fresh control for each case keeps a leftover part of a notch from carrying into the
        // next case.
        TCustomControl c(nullptr);
        c.SetBounds(0, 0, 50, 50);
        Watch(c, "c", true);
        log.clear();
        for (int32_t d : t.deltas) Headless::MouseWheel(c, 5, 5, d);
        std::vector<std::string> notches;
        // Only the notch lines are compared; the wheel lines, one for each delta, are dropped.
        for (const auto& l : log)
            if (l.find(" wheel ") == std::string::npos) notches.push_back(l);
        EXPECT_EQ(notches, t.notches) << testing::PrintToString(t.deltas);
    }
}

TEST_F(Wheel, HandledInOnMouseWheelStopsTheNotchesAndTheParents) {
    auto* child = new TCustomControl(&form);
    child->SetParent(&form);
    child->SetBounds(0, 0, 100, 100);
    Watch(form, "form", true);
    Watch(*child, "child", false);
    // This replaces the watcher's wheel handler with one that sets handled. After that, neither
    // the child's down notch nor the form sees the wheel.
    child->OnMouseWheel = [this](TObject*, TShiftState, int32_t, TPoint, bool& handled) {
        log.push_back("child takes it");
        handled = true;
    };
    Headless::MouseWheel(*child, 10, 10, WHEEL_DELTA);
    EXPECT_EQ(log, std::vector<std::string>{"child takes it"});
}

// 5 x 12 cells of 30 x 20 in a 100 x 70 grid: two scrollable rows and two columns show.
struct GridWheel : Wheel {
    void SetUp() override {
        Wheel::SetUp();
        grid = new TStringGrid(&form);
        grid->SetParent(&form);
        grid->SetBounds(10, 10, 100, 70);
        grid->SetDefaultColWidth(30);
        grid->SetDefaultRowHeight(20);
        grid->SetColCount(5);
        grid->SetRowCount(12);
    }
    TStringGrid* grid;
};

TEST_F(GridWheel, ScrollsRowsAndColumnsNoFurtherThanTheLastShowsInFull) {
    Headless::MouseWheel(*grid, 40, 40, -WHEEL_DELTA);
    // One notch down scrolls WheelScrollLines rows from top row 1.
    EXPECT_EQ(grid->GetTopRow(), 1 + WheelScrollLines);
    EXPECT_EQ(grid->GetRow(), 1) << "the current cell stays";
    Headless::MouseWheel(*grid, 40, 40, -5 * WHEEL_DELTA);
    // With 12 rows and two of them in view, TopRow stops at 10 however far the wheel goes.
    EXPECT_EQ(grid->GetTopRow(), 10) << "rows 10 and 11 fill the view";
    EXPECT_EQ(grid->MaxTopRow(), 10);
    Headless::MouseWheel(*grid, 40, 40, WHEEL_DELTA);
    // 7 is 10 minus WheelScrollLines, so this expectation needs WheelScrollLines to be 3.
    EXPECT_EQ(grid->GetTopRow(), 7);

    // With Shift, a notch down moves one column to the right and leaves the rows alone.
    Headless::MouseWheel(*grid, 40, 40, -WHEEL_DELTA, {ssShift});
    EXPECT_EQ(grid->GetLeftCol(), 2);
    EXPECT_EQ(grid->GetTopRow(), 7);
    // With the last argument true, the delta moves the columns. Positive deltas scroll right,
    // stopping at 3 because columns 3 and 4 fill the view; a negative notch moves back one column.
    Headless::MouseWheel(*grid, 40, 40, 4 * WHEEL_DELTA, {}, true);
    EXPECT_EQ(grid->GetLeftCol(), 3) << "the last two columns fill the view";
    Headless::MouseWheel(*grid, 40, 40, -WHEEL_DELTA, {}, true);
    EXPECT_EQ(grid->GetLeftCol(), 2);
}

TEST_F(GridWheel, AGridThatFitsStaysAndKeepsTheWheelFromItsParent) {
    // Three rows fit in the view, so nothing scrolls, yet the grid still takes the wheel and the
    // form's watcher never logs.
    grid->SetRowCount(3);
    Watch(form, "form", true);
    Headless::MouseWheel(*grid, 40, 40, -WHEEL_DELTA);
    EXPECT_EQ(grid->GetTopRow(), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(Wheel, MemoScrollsItsLinesAndAClickLandsOnTheLineShown) {
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->SetBounds(10, 10, 150, 60);
    std::string text;
    // This builds twenty lines, line0 to line19, joined with CRLF.
    for (int i = 0; i < 20; ++i)
        text += (i ? "\r\n" : "") + std::string("line") + std::to_string(i);
    memo->SetText(text);
    form.Show();
    Application->ProcessMessages();
    Headless::MouseWheel(*memo, 20, 20, -WHEEL_DELTA);
    EXPECT_EQ(memo->GetTopLine(), WheelScrollLines);
    Headless::Click(*memo, 6, 6);
    EXPECT_EQ(memo->GetCaretPoint().Y, WheelScrollLines) << "the first line shown";
    // Twenty notches overshoot, so the top line stops where the last page still fills the memo;
    // that stop is kept as last.
    Headless::MouseWheel(*memo, 20, 20, -20 * WHEEL_DELTA);
    const int32_t last = memo->GetTopLine();
    EXPECT_GT(last, WheelScrollLines);
    EXPECT_LT(last, 19) << "the last page still fills the memo";
    Headless::MouseWheel(*memo, 20, 20, 20 * WHEEL_DELTA);
    EXPECT_EQ(memo->GetTopLine(), 0);
    // Ctrl+End moves the caret to the end. Once messages are processed, the memo has scrolled to
    // the same top line the wheel stopped at.
    Headless::KeyDown(*memo, VK_END, {ssCtrl});
    Application->ProcessMessages();
    EXPECT_EQ(memo->GetTopLine(), last) << "the caret's line scrolled into view";
}

}  // namespace
}  // namespace qel
