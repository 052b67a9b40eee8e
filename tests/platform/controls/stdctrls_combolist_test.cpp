// The drop-down list of a combo box with more items than rows: its scroll bar (arrows, track,
// thumb), the wheel, and the keys keeping the hot item in view.
#include <gtest/gtest.h>

#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

// 20 items of 18 pixels, 8 rows: the list is 100 x 146, its scroll bar at x 83..98.
struct ComboList : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(0, 0, 200, 150);
        combo = new TComboBox(&form);
        combo->SetParent(&form);
        combo->SetBounds(10, 10, 100, 22);
        combo->SetStyle(csDropDownList);
        combo->SetItemHeight(18);
        for (int i = 0; i < 20; ++i) combo->GetItems()->Add("item" + std::to_string(i));
        form.Show();
        combo->SetFocus();
        combo->SetDroppedDown(true);
        list = combo->GetListWindow();
    }
    void TearDown() override { Headless::Reset(); }
    TForm form{nullptr};
    TComboBox* combo;
    TComboListWindow* list;
};

TEST_F(ComboList, ShowsAScrollBarBesideNarrowerItems) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RowCount(), 8);
    ASSERT_TRUE(list->HasScrollBar());
    EXPECT_EQ(list->ScrollBarRect(), Rect(83, 1, 99, 145));
    auto shot = CaptureControl(*list);
    TCanvas& c = *shot->GetCanvas();
    const TColor itemBackground = c.GetPixels(60, 100), track = c.GetPixels(90, 100);
    const TColor thumb = c.GetPixels(90, list->ThumbRect().Top + 5);
    EXPECT_NE(track, itemBackground) << "the items end before the bar";
    EXPECT_NE(thumb, track);

    combo->GetItems()->SetText("a\nb\nc");
    combo->SetDroppedDown(false);
    combo->SetDroppedDown(true);
    EXPECT_FALSE(combo->GetListWindow()->HasScrollBar()) << "three items fit";
}

TEST_F(ComboList, ArrowsTrackAndThumbScrollWithoutChoosing) {
    const int32_t x = 90;
    Headless::Click(*list, x, 140);  // the down arrow
    EXPECT_EQ(list->TopIndex, 1);
    Headless::Click(*list, x, 5);  // the up arrow
    EXPECT_EQ(list->TopIndex, 0);
    Headless::Click(*list, x, 120);  // the track below the thumb: a page
    EXPECT_EQ(list->TopIndex, 8);
    Headless::Click(*list, x, 20);  // above it
    EXPECT_EQ(list->TopIndex, 0);
    EXPECT_TRUE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), -1);

    const TRect thumb = list->ThumbRect();
    const int32_t grab = thumb.Top + 3;
    Headless::MouseDown(*list, mbLeft, x, grab);
    Headless::MouseMove(*list, x, grab + 200, {ssLeft});
    EXPECT_EQ(list->TopIndex, 12) << "dragged to the end: the last 8 items show";
    Headless::MouseMove(*list, x, grab + (144 - 2 * 16 - thumb.Height()) / 2, {ssLeft});
    EXPECT_EQ(list->TopIndex, 6) << "half way";
    Headless::MouseUp(*list, mbLeft, 40, 50);  // released over an item: still no choice
    EXPECT_TRUE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), -1);

    Headless::Click(*list, 40, 1 + 18 + 5);  // the second row shown
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 7);
    Application->ProcessMessages();
}

TEST_F(ComboList, WheelAndKeysScroll) {
    Headless::MouseWheel(*list, 40, 40, -WHEEL_DELTA);
    EXPECT_EQ(list->TopIndex, WheelScrollLines);
    Headless::MouseWheel(*list, 40, 40, -10 * WHEEL_DELTA);
    EXPECT_EQ(list->TopIndex, 12);
    Headless::MouseWheel(*list, 40, 40, 10 * WHEEL_DELTA);
    EXPECT_EQ(list->TopIndex, 0);
    for (int i = 0; i < 10; ++i) Headless::PressKey(*combo, VK_DOWN);
    EXPECT_EQ(list->HotIndex, 9);
    EXPECT_EQ(list->TopIndex, 2) << "the hot item stays in view at the bottom";
    Headless::PressKey(*combo, VK_RETURN);
    EXPECT_EQ(combo->GetItemIndex(), 9);
    combo->SetDroppedDown(true);
    EXPECT_EQ(combo->GetListWindow()->TopIndex, 2) << "opens with the chosen item in view";
    Application->ProcessMessages();
}

}  // namespace
}  // namespace qel
