// The thumbnail strip scrolls its rows with the wheel and the keys, through FirstThumbIx, from
// the first row to where the last row shows at the bottom.
#include <gtest/gtest.h>

#include "gui/thumbnails.h"
#include "platform/controls/forms.h"
#include "platform/testing/headless.h"
#include "tests/support/pixmap.h"

namespace qel::Thumbnails {
namespace {

// 300 x 300: two columns and two full rows of cells (pitch 136); slides 1..9 make five rows,
// so the last page starts at slide 7.
struct StripScroll : ::testing::Test {
    // Resets the headless platform, then gives the strip a 300 x 300 box inside a larger form and
    // nine slides; ProcessMessages runs the pending messages so the strip is laid out before any
    // test scrolls it.
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(0, 0, 320, 320);
        strip = new TThumbnails(&form);
        strip->SetParent(&form);
        strip->SetBounds(0, 0, 300, 300);
        strip->SetFMax(9);
        form.Show();
        Application->ProcessMessages();
    }
    void TearDown() override { Headless::Reset(); }
    TForm form{nullptr};
    TThumbnails* strip;
};

TEST_F(StripScroll, TheWheelScrollsARowANotchWithinTheSlides) {
    ASSERT_EQ(strip->FullRows(), 2);
    // Each notch down moves one row of two slides, so the position goes from 1 to 3.
    Headless::MouseWheel(*strip, 100, 100, -WHEEL_DELTA);
    EXPECT_EQ(strip->GetFirstThumbIx(), 3.0);
    // Five notches would reach 13, so the position stops at 7, where rows 7 8 and 9 fill the two
    // full rows.
    Headless::MouseWheel(*strip, 100, 100, -5 * WHEEL_DELTA);
    EXPECT_EQ(strip->GetFirstThumbIx(), 7.0) << "slides 7..9 fill the last page";
    Headless::MouseWheel(*strip, 100, 100, WHEEL_DELTA);
    EXPECT_EQ(strip->GetFirstThumbIx(), 5.0);
    // Nine notches up would pass the start, so the position stops at 1.
    Headless::MouseWheel(*strip, 100, 100, 9 * WHEEL_DELTA);
    EXPECT_EQ(strip->GetFirstThumbIx(), 1.0);
}

TEST_F(StripScroll, KeysScrollRowsAndPages) {
    // A row key moves two slides and a page key four (two full rows). From 3, Next gives 7, a
    // second Next stays at 7, and Right and Left also step by one row.
    const struct {
        uint16_t key;
        double first;
    } steps[] = {{VK_DOWN, 3},  {VK_NEXT, 7}, {VK_NEXT, 7}, {VK_UP, 5},  {VK_PRIOR, 1},
                 {VK_RIGHT, 3}, {VK_LEFT, 1}, {VK_END, 7},  {VK_HOME, 1}};
    for (const auto& s : steps) {
        EXPECT_TRUE(strip->ScrollKey(s.key));
        EXPECT_EQ(strip->GetFirstThumbIx(), s.first) << "key " << s.key;
    }
    EXPECT_FALSE(strip->ScrollKey(VK_SPACE));
    // From Home's 1, the page key moves on to 5, and Perform returns 1 for the handled key.
    EXPECT_EQ(strip->Perform(WM_KEYDOWN, VK_NEXT), 1) << "a key message scrolls as well";
    EXPECT_EQ(strip->GetFirstThumbIx(), 5.0);
}

TEST_F(StripScroll, ScrollingRepaintsTheSlidesThatComeIntoView) {
    strip->OnImageRequest = [](TObject*, int32_t id, TImageRequestProcessing& how, int32_t&,
                               TBitmap*& buffer) {
        buffer->SetWidth(10);
        buffer->SetHeight(10);
        buffer->GetCanvas()->GetBrush()->SetColor(id == 3 ? clRed : clBlue);
        buffer->GetCanvas()->FillRect(Rect(0, 0, 10, 10));
        how = irpShowSlide;
    };
    strip->Repaint();
    // The middle of the first column and of the top row: 67 is half of the 134-pixel span of a
    // cell.
    const int32_t cx = 10 + 67, topRowY = 12 + 67;
    EXPECT_EQ(test::PixelAt(*CaptureControl(form), cx, topRowY), clBlue) << "slide 1";
    Headless::MouseWheel(*strip, 100, 100, -WHEEL_DELTA);
    EXPECT_EQ(test::PixelAt(*CaptureControl(form), cx, topRowY), clRed) << "slide 3 at the top now";
}

}  // namespace
}  // namespace qel::Thumbnails
