/*
 * Drives TSpeedButton and TDateTimePicker through the headless backend's mouse and key input. The
 * speed button tests check that a click needs both press and release over the button, and that the
 * drawing follows the pressed state. They also check that buttons sharing a GroupIndex keep one
 * down. The picker test steps a date and a time with the arrow keys and counts OnChange calls.
 */
#include "platform/controls/buttons.h"

#include <gtest/gtest.h>

#include "platform/controls/comctrls.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

TEST(SpeedButton, ClickNeedsPressAndReleaseOverIt) {
    Headless::Reset();
    TForm form(nullptr);
    auto* b = new TSpeedButton(&form);
    b->SetParent(&form);
    b->SetBounds(10, 10, 60, 25);
    b->SetCaption("OK");
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    Headless::MouseDown(*b, mbLeft, 5, 5);
    auto pressed = CaptureControl(*b);
    // While pressed, the button draws its top-left pixel in the shadow colour. After releasing
    // outside, it draws that pixel in the highlight colour again.
    EXPECT_EQ(pressed->GetCanvas()->GetPixels(0, 0), ColorToRGB(clBtnShadow)) << "drawn down";
    Headless::MouseMove(*b, 100, 5, {ssLeft});
    Headless::MouseUp(*b, mbLeft, 100, 5);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(CaptureControl(*b)->GetCanvas()->GetPixels(0, 0), ColorToRGB(clBtnHighlight));
    Headless::Click(*b, 5, 5);
    EXPECT_EQ(clicks, 1);
}

TEST(SpeedButton, GroupKeepsOneDown) {
    TForm form(nullptr);
    std::vector<TSpeedButton*> group;
    for (int i = 0; i < 3; ++i) {
        auto* b = new TSpeedButton(&form);
        b->SetParent(&form);
        b->SetBounds(i * 30, 0, 25, 25);
        b->SetGroupIndex(1);
        group.push_back(b);
    }
    // Clicking a group member puts it down and puts the others in its group up.
    group[0]->Click();
    group[2]->Click();
    EXPECT_FALSE(group[0]->GetDown());
    EXPECT_TRUE(group[2]->GetDown());
    group[2]->Click();
    EXPECT_TRUE(group[2]->GetDown()) << "stays down without AllowAllUp";
    // AllowAllUp lets a click raise the down button, leaving no button down in the group.
    group[2]->AllowAllUp = true;
    group[2]->Click();
    EXPECT_FALSE(group[2]->GetDown());
}

TEST(DateTimePicker, ShowsItsValueAndStepsWithKeys) {
    Headless::Reset();
    TDateTimePicker picker(nullptr);
    EXPECT_NEAR(picker.GetDateTime(), Now(), 1.0 / 24);
    int changes = 0;
    picker.OnChange = [&](TObject*) { ++changes; };
    picker.SetDateTime(EncodeDate(2024, 2, 28) + EncodeTime(13, 30, 0, 0));
    picker.SetFormat("yyyy-mm-dd");
    EXPECT_EQ(picker.DisplayText(), "2024-02-28");
    picker.SetFocus();
    // Each up key steps one day in the leap year: 02-28, then 02-29, then 03-01.
    Headless::PressKey(picker, VK_UP);
    Headless::PressKey(picker, VK_UP);
    EXPECT_EQ(picker.DisplayText(), "2024-03-01");
    picker.SetTime(EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", picker.GetDateTime()), "2024-03-01 08:00");
    picker.SetKind(dtkTime);
    picker.SetFormat("hh:nn");
    Headless::PressKey(picker, VK_DOWN);
    EXPECT_EQ(picker.DisplayText(), "07:59");
    // Five changes: SetDateTime, two up keys, SetTime, and the down key that steps 08:00 to 07:59.
    // SetFormat and SetKind add none.
    EXPECT_EQ(changes, 5);
}

}  // namespace
}  // namespace qel
