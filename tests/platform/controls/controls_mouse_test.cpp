/*
 * Checks how a form routes mouse input to its controls. A press goes to the topmost enabled
 * control under the pointer, with coordinates made local to that control. The pressed control
 * keeps the mouse until release. Enter and leave follow the pointer. Probes append lines such as
 * "A down L Left 5,5" to log, giving name, event, button, shift state and local position. Further
 * tests cover a raw WndProc override, right-click popup menus, deleting the control that holds the
 * mouse, and RunPopupWindow driven by a modal responder.
 */
#include <gtest/gtest.h>

#include "platform/controls/menus.h"
#include "platform/controls/menus_internal.h"
#include "platform/testing/headless.h"
#include "tests/platform/controls/probes.h"

namespace qel {
namespace {

using namespace probes;

// A form at screen (100, 50): A at 10..30 under B at 20..40; panel P at 50..90 holding C at
// 5..15 (form 55..65) and a disabled D at 20..30 (form 70..80).
struct Mouse : ::testing::Test {
    // A and B are children of the form, and B is created later, so it lies above A where they
    // overlap. C and D are children of P, with bounds relative to P.
    void SetUp() override {
        Headless::Reset();
        form.SetName("F");
        form.SetBounds(100, 50, 100, 60);
        a = new GraphicProbe(&form, &form, "A", Rect(10, 10, 30, 30), &log, clRed);
        b = new GraphicProbe(&form, &form, "B", Rect(20, 20, 40, 40), &log, clBlue);
        p = new CustomProbe(&form, &form, "P", Rect(50, 0, 90, 40), &log, clLime);
        c = new GraphicProbe(&form, p, "C", Rect(5, 5, 15, 15), &log, clYellow);
        d = new GraphicProbe(&form, p, "D", Rect(20, 5, 30, 15), &log, clGray);
        d->SetEnabled(false);
        Application->ProcessMessages();
        // ProcessMessages runs before the log is cleared, so each test starts without entries from
        // creating and showing the controls.
        log.clear();
    }
    void TearDown() override { Headless::Reset(); }
    TForm form{nullptr};
    Log log;
    GraphicProbe *a, *b, *c, *d;
    CustomProbe* p;
};

// (30, 30) lies on both A and B and goes to B at 10,10. (75, 10) is over the disabled D, so the
// press falls to P at 25,10, which is 75 minus 50. Points outside every child reach the form
// itself.
TEST_F(Mouse, PressGoesToTheTopmostEnabledControlUnderThePointer) {
    const struct {
        int x, y;
        const char* expected;
    } cases[] = {
        {15, 15, "A down L Left 5,5"}, {25, 25, "B down L Left 5,5"},
        {10, 10, "A down L Left 0,0"}, {30, 30, "B down L Left 10,10"},
        {60, 10, "C down L Left 5,5"}, {75, 10, "P down L Left 25,10"},
        {5, 5, "F down L Left 5,5"},   {45, 50, "F down L Left 45,50"},
    };
    // The form logs in the probes' format, so a press that no child takes appears as an "F down"
    // line.
    form.OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, int32_t x, int32_t y) {
        log.push_back("F down L " + shiftText(s) + " " + std::to_string(x) + "," +
                      std::to_string(y));
    };
    for (const auto& e : cases) {
        log.clear();
        Headless::MouseDown(form, mbLeft, e.x, e.y);
        Headless::MouseUp(form, mbLeft, e.x, e.y);
        ASSERT_FALSE(log.empty());
        // Only the first down entry is compared, since the release adds further lines.
        const auto down = std::find_if(log.begin(), log.end(), [](const std::string& s) {
            return s.find(" down ") != std::string::npos;
        });
        ASSERT_NE(down, log.end());
        EXPECT_EQ(*down, e.expected) << e.x << "," << e.y;
    }
}

TEST_F(Mouse, ClickSequenceAndShiftState) {
    Headless::MouseMove(form, 15, 15);
    log.clear();
    // Form point (12, 14) is A's local (2, 4). The down line shows the pressed button in its shift
    // state; the up line shows only the keys.
    Headless::Click(form, 12, 14, {ssShift, ssCtrl});
    EXPECT_EQ(log, (Log{"A down L Shift+Ctrl+Left 2,4", "A click", "A up L Shift+Ctrl 2,4"}));
    log.clear();
    Headless::DblClick(*a, 3, 4);
    // A double click gives down, click, up and dblclick, then a second down marked Double, then
    // up, which brings no second click.
    EXPECT_EQ(log, (Log{"A down L Left 3,4", "A click", "A up L - 3,4", "A dblclick",
                        "A down L Left+Double 3,4", "A up L - 3,4"}));
    log.clear();
    Headless::Click(*a, 5, 5, {ssAlt}, mbRight);
    EXPECT_EQ(log, (Log{"A down R Alt+Right 5,5", "A up R Alt 5,5"}));
}

TEST_F(Mouse, PressedControlKeepsTheMouseUntilRelease) {
    Headless::MouseDown(form, mbLeft, 15, 15);
    log.clear();
    // A keeps receiving the move, at local 25,25 (35 minus 10), while enter and leave already
    // track B.
    Headless::MouseMove(form, 35, 35, {ssLeft});  // over B, but A holds the mouse
    Headless::MouseUp(form, mbLeft, 35, 35);
    EXPECT_EQ(log, (Log{"A leave", "B enter", "A move Left 25,25", "A up L - 25,25"}))
        << "released outside A: no click";
    log.clear();
    Headless::MouseMove(form, 36, 36);
    // After the release, moves go to the control under the pointer again: B, at 36 minus 20.
    EXPECT_EQ(log, (Log{"B move - 16,16"}));
}

TEST_F(Mouse, EnterAndLeaveFollowThePointer) {
    Headless::MouseMove(form, 15, 15);
    Headless::MouseMove(form, 16, 15);
    Headless::MouseMove(form, 60, 10);
    Headless::MouseLeave(form);
    // Moving from A to C gives A leave before C enter. MouseLeave on the form ends with C leave.
    EXPECT_EQ(log, (Log{"A enter", "A move - 5,5", "A move - 6,5", "A leave", "C enter",
                        "C move - 5,5", "C leave"}));
}

// Handles the raw mouse-move message and keeps the inherited handling, as components do.
class RawProbe : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    // For WM_MOUSEMOVE the inherited handling runs first, so OnMouseMove still fires. Then the
    // position and shift state are read back from the message.
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_MOUSEMOVE) {
            TGraphicControl::WndProc(Message);
            seen.push_back(std::to_string(MessageX(Message)) + "," +
                           std::to_string(MessageY(Message)) + " " +
                           shiftText(KeysToShiftState(MessageKeys(Message))));
            return;
        }
        if (Message.Msg == CM_MOUSELEAVE) seen.push_back("left");
        TGraphicControl::WndProc(Message);
    }
    Log seen;
};

TEST_F(Mouse, RawMessageHandlerRunsWithTheInheritedHandling) {
    auto* raw = new RawProbe(&form);
    raw->SetBounds(0, 40, 20, 20);
    raw->SetParent(&form);
    int moves = 0;
    raw->OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t) { ++moves; };
    // The control sits at form (0, 40), so (5, 45) is local 5,5. The move to (70, 50) leaves it,
    // which records "left" but no second move.
    Headless::MouseMove(form, 5, 45, {ssShift, ssCtrl});
    Headless::MouseMove(form, 70, 50);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(raw->seen, (Log{"5,5 Shift+Ctrl", "left"}));
}

TEST_F(Mouse, RightClickOpensThePopupMenuAtTheScreenPoint) {
    TPopupMenu menu(&form);
    auto* copy = new TMenuItem(&form);
    copy->SetCaption("&Copy");
    menu.GetItems()->Add(copy);
    int copies = 0;
    copy->OnClick = [&](TObject* sender) { copies += sender == copy; };
    b->SetPopupMenu(&menu);
    TPoint where;
    // The responder stands in for the menu loop. It receives the screen point, here form origin
    // (100, 50) plus (25, 25), and returns the item to click. Find is expected to match "copy"
    // against the caption "&Copy".
    Headless::SetPopupResponder([&](TPopupMenu& m, int32_t x, int32_t y) {
        where = Point(x, y);
        return m.GetItems()->Find("copy");
    });
    Headless::Click(form, 25, 25, {}, mbRight);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(where, Point(125, 75));
    EXPECT_EQ(menu.GetPopupComponent(), b);

    // With no responder the menu is dismissed, so no item is clicked.
    Headless::SetPopupResponder(nullptr);  // dismissed
    Headless::Click(form, 25, 25, {}, mbRight);
    EXPECT_EQ(copies, 1);
}

TEST_F(Mouse, DestroyingTheControlHoldingTheMouseIsSafe) {
    Headless::MouseDown(form, mbLeft, 15, 15);
    delete a;
    log.clear();
    Headless::MouseMove(form, 15, 15, {ssLeft});
    Headless::MouseUp(form, mbLeft, 15, 15);
    // After A is deleted while it holds the mouse, the following move and release produce no line
    // for A.
    EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                             [](const std::string& s) { return s.rfind("A ", 0) == 0; }));
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// RunPopupWindow shows the menu as a modal window at the given point and returns the clicked item,
// or nullptr when the menu closes without a choice.
TEST(OwnPopup, ClickingAnItemOrGoingIntoItsSubmenu) {
    Headless::Reset();
    TPopupMenu menu(nullptr);
    const auto add = [&](TMenuItem* parent, const char* caption) {
        auto* item = new TMenuItem(&menu);
        item->SetCaption(caption);
        parent->Add(item);
        return item;
    };
    add(menu.GetItems(), "First");
    add(menu.GetItems(), "-");
    TMenuItem* more = add(menu.GetItems(), "More");
    TMenuItem* deep = add(more, "Deep");
    add(menu.GetItems(), "Off")->SetEnabled(false);
    TPoint at;
    // Rows are 20 pixels high below a one-pixel border; a line takes 8 pixels.
    Headless::SetModalResponder([&](TCustomForm& window) {
        at = Point(window.GetLeft(), window.GetTop());
        // 1 + 20 + 8 + 5 = 34 lies in the third row, "More", below "First" (20 pixels) and the
        // line (8 pixels).
        Headless::Click(window, 30, 1 + 20 + 8 + 5);  // "More" opens its items beside it
        TCustomForm* submenu = nullptr;
        // The submenu is found as the other visible form.
        for (int i = 0; i < Screen->GetFormCount(); ++i)
            if (Screen->GetForm(i) != &window && Screen->GetForm(i)->GetVisible())
                submenu = Screen->GetForm(i);
        ASSERT_NE(submenu, nullptr);
        Headless::Click(*submenu, 30, 1 + 5);  // "Deep"
    });
    EXPECT_EQ(RunPopupWindow(menu, 70, 80), deep);
    EXPECT_EQ(at, Point(70, 80));

    Headless::SetModalResponder([](TCustomForm& window) {
        // 1 + 20 + 8 + 20 + 5 = 54 hits the disabled "Off" row, so the click chooses nothing.
        // Escape then closes the menu.
        Headless::Click(window, 30, 1 + 20 + 8 + 20 + 5);  // disabled: nothing
        Headless::PressKey(window, VK_ESCAPE);
    });
    EXPECT_EQ(RunPopupWindow(menu, 0, 0), nullptr);
    Headless::Reset();
}

}  // namespace
}  // namespace qel
