/*
 * Tests an owner-drawn combo box: what it draws closed and dropped, choosing with the mouse and
 * keys, and that changes made by code raise no events. Swatches logs each DrawItem call with its
 * index, state, rect and whether the brush was already the highlight colour, then paints a colour
 * swatch, and it logs DropDown and Click before calling the base. The fixture's OnChange,
 * OnDropDown and OnCloseUp handlers add to the same calls list, so the tests can check the exact
 * order of all of them. An editable combo is tested separately with typed text.
 */
#include <gtest/gtest.h>

#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

// Letters are appended in the fixed order S, F, E, so a selected, focused edit part reads "SFE";
// no flags gives "-".
std::string stateText(TOwnerDrawState s) {
    std::string t;
    if (s.Contains(odSelected)) t += "S";
    if (s.Contains(odFocused)) t += "F";
    if (s.Contains(odComboBoxEdit)) t += "E";
    return t.empty() ? "-" : t;
}

// Records what the platform asks it to draw, the way a colour list draws its swatches, and
// the order of the drop-down and click calls.
class Swatches : public TComboBox {
  public:
    using TComboBox::TComboBox;
    // The highlight check looks at the brush before FillRect, so it reports the colour the
    // platform chose for this state.
    void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) override {
        TCanvas& c = *GetCanvas();
        drawn.push_back(std::to_string(Index) + " " + stateText(State) + " " +
                        std::to_string(Rect.Left) + "," + std::to_string(Rect.Top) + "," +
                        std::to_string(Rect.Right) + "," + std::to_string(Rect.Bottom) +
                        (c.GetBrush()->GetColor() == clHighlight ? " highlight" : ""));
        c.FillRect(Rect);
        c.GetBrush()->SetColor(colors[static_cast<size_t>(Index)]);
        // The swatch is 10 pixels wide, 3 pixels in from the left and 2 pixels in from the top and
        // bottom; Index must be 0, 1 or 2 to stay within colors.
        c.Rectangle(Rect.Left + 3, Rect.Top + 2, Rect.Left + 13, Rect.Bottom - 2);
    }
    void DropDown() override {
        calls.push_back("dropdown");
        TComboBox::DropDown();
    }
    void Click() override {
        calls.push_back("click " + std::to_string(GetItemIndex()));
        TComboBox::Click();
    }
    std::vector<std::string> drawn, calls;
    std::vector<TColor> colors = {clRed, clLime, clBlue};
};

struct Combo : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(0, 0, 200, 150);
        combo = new Swatches(&form);
        combo->SetParent(&form);
        combo->SetBounds(10, 10, 100, 22);
        combo->SetStyle(csOwnerDrawFixed);
        combo->SetItemHeight(18);
        combo->GetItems()->SetText("red\nlime\nblue");
        combo->SetItemIndex(1);
        combo->OnChange = [this](TObject*) { combo->calls.push_back("change"); };
        combo->OnDropDown = [this](TObject*) { combo->calls.push_back("ondropdown"); };
        combo->OnCloseUp = [this](TObject*) { combo->calls.push_back("closeup"); };
    }
    void TearDown() override { Headless::Reset(); }
    TForm form{nullptr};
    Swatches* combo;
};

TEST_F(Combo, ClosedBoxDrawsTheSelectedItemInItsEditPart) {
    auto shot = CaptureControl(form);
    // The 22-pixel box leaves 3 pixels on each side, so the edit part spans 3..19 in height and
    // stops at 80, short of the button.
    EXPECT_EQ(combo->drawn, std::vector<std::string>{"1 E 3,3,80,19"});
    // The lime swatch spans 16..26 by 15..27 on the form (10 + 3 + 3, 10 + 3 + 2), so (18, 21)
    // lies inside it.
    EXPECT_EQ(shot->GetCanvas()->GetPixels(10 + 3 + 5, 10 + 3 + 8), clLime);
    combo->drawn.clear();
    combo->SetFocus();
    CaptureControl(form);
    EXPECT_EQ(combo->drawn, std::vector<std::string>{"1 SFE 3,3,80,19 highlight"});
}

TEST_F(Combo, ClickDropsTheListAndChoosingAnItemSelectsIt) {
    form.Show();
    Headless::Click(*combo, 20, 10);
    ASSERT_TRUE(combo->GetDroppedDown());
    TComboListWindow* list = combo->GetListWindow();
    EXPECT_EQ(list->GetClientOrigin(), combo->ClientToScreen(Point(0, 22)));
    // Three 18-pixel rows plus a one-pixel border at top and bottom: rows start at y = 1, 19 and
    // 37.
    EXPECT_EQ(list->GetHeight(), 3 * 18 + 2);
    combo->drawn.clear();
    list->Invalidate();
    auto shot = CaptureControl(*list);
    EXPECT_EQ(combo->drawn, (std::vector<std::string>{"0 - 1,1,99,19", "1 SF 1,19,99,37 highlight",
                                                      "2 - 1,37,99,55"}));
    // Item 2's swatch spans 4..14 by 39..53, which contains (8, 46).
    EXPECT_EQ(shot->GetCanvas()->GetPixels(8, 37 + 9), clBlue);

    Headless::MouseMove(*list, 20, 40);
    // y = 40 lies in row 2, 37..55.
    EXPECT_EQ(list->HotIndex, 2);
    Headless::Click(*list, 20, 40);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 2);
    EXPECT_EQ(combo->GetText(), "blue");
    EXPECT_EQ(combo->calls,
              (std::vector<std::string>{"dropdown", "ondropdown", "closeup", "click 2", "change"}));
    Application->ProcessMessages();  // the closed list goes away
}

TEST_F(Combo, KeysSelectWhileCodeChangesQuietly) {
    combo->SetFocus();
    Headless::PressKey(*combo, VK_DOWN);
    EXPECT_EQ(combo->GetItemIndex(), 2);
    // No wrap and no events: calls shows only the first Down's click and change.
    Headless::PressKey(*combo, VK_DOWN);  // stays on the last item
    EXPECT_EQ(combo->GetItemIndex(), 2);
    // Typing a letter moves to the item that starts with it, "red".
    Headless::TypeText(*combo, "r");
    EXPECT_EQ(combo->GetItemIndex(), 0);
    EXPECT_EQ(combo->calls, (std::vector<std::string>{"click 2", "change", "click 0", "change"}));
    combo->calls.clear();
    combo->SetItemIndex(1);
    // An index out of range is stored as -1 and clears the text.
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->GetItemIndex(), -1);
    EXPECT_EQ(combo->GetText(), "");
    // "Blue" matches the item "blue" despite the case.
    combo->SetText("Blue");
    EXPECT_EQ(combo->GetItemIndex(), 2);
    // None of these calls from code raised Click or OnChange.
    EXPECT_TRUE(combo->calls.empty());
}

TEST_F(Combo, EscapeClosesTheListWithoutChange) {
    form.Show();
    combo->SetFocus();
    Headless::PressKey(*combo, VK_DOWN, {ssAlt});
    ASSERT_TRUE(combo->GetDroppedDown());
    Headless::PressKey(*combo, VK_DOWN);
    Headless::PressKey(*combo, VK_ESCAPE);
    EXPECT_FALSE(combo->GetDroppedDown());
    // Escape closes the list and keeps the index that was chosen before it dropped, despite the
    // Down.
    EXPECT_EQ(combo->GetItemIndex(), 1);
    Headless::PressKey(*combo, VK_F4);
    Headless::PressKey(*combo, VK_UP);
    Headless::PressKey(*combo, VK_RETURN);
    EXPECT_EQ(combo->GetItemIndex(), 0);
}

TEST(ComboEditable, TypedTextAndItems) {
    Headless::Reset();
    TComboBox combo(nullptr);
    combo.GetItems()->Add("alpha");
    combo.GetItems()->Add("beta");
    int changes = 0;
    combo.OnChange = [&](TObject*) { ++changes; };
    combo.SetText("free text");
    EXPECT_EQ(combo.GetItemIndex(), -1);
    EXPECT_EQ(changes, 0);
    combo.SetFocus();
    // "free text!" then two backspaces leaves "free tex", one OnChange per key.
    Headless::TypeText(combo, "!\b\b");
    EXPECT_EQ(combo.GetText(), "free tex");
    EXPECT_EQ(changes, 3);
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.GetText(), "beta");
}

}  // namespace
}  // namespace qel
