// The scroll bar control: what a press on each part does, dragging the thumb, both kinds, and
// a position kept within what can show.
#include "platform/controls/scrollbar.h"

#include <gtest/gtest.h>

#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

// 100 lines of which 10 show: positions 0..90. The bar is 16 x 200 (or 200 x 16), arrows 16.
struct ScrollBarTest : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(0, 0, 300, 300);
        bar = new TScrollBar(&form);
        bar->SetParent(&form);
        bar->SetParams(100, 10);
        bar->OnChange = [this](TObject*) { ++changes; };
        form.Show();
    }
    void TearDown() override { Headless::Reset(); }
    void shape(TScrollBarKind kind) {
        bar->SetKind(kind);
        if (kind == sbVertical)
            bar->SetBounds(10, 10, 16, 200);
        else
            bar->SetBounds(10, 10, 200, 16);
    }
    // A point at along pixels from the bar's start, across its middle.
    TPoint at(int32_t along) const {
        return bar->GetKind() == sbVertical ? Point(8, along) : Point(along, 8);
    }
    TForm form{nullptr};
    TScrollBar* bar = nullptr;
    int changes = 0;
};

TEST_F(ScrollBarTest, PressesOnTheArrowsAndTheTrackMoveALineOrAPage) {
    const struct {
        int32_t start;
        int32_t along;  // where the press falls
        int32_t expected;
    } cases[] = {
        {40, 5, 39},    // first arrow
        {40, 195, 41},  // last arrow
        {40, 20, 30},   // track before the thumb: a page back
        {40, 180, 50},  // track after the thumb: a page on
        {0, 5, 0},      // nothing before the start
        {90, 195, 90},  // nor past the end
        {3, 20, 0},     // a page back stops at the start
    };
    for (TScrollBarKind kind : {sbVertical, sbHorizontal}) {
        shape(kind);
        for (const auto& c : cases) {
            bar->SetPosition(c.start);
            const TPoint p = at(c.along);
            Headless::Click(*bar, p.X, p.Y);
            EXPECT_EQ(bar->GetPosition(), c.expected) << kind << " " << c.start << " " << c.along;
        }
    }
}

TEST_F(ScrollBarTest, TheThumbIsSizedByTheShareThatShowsAndDragsToTheEnds) {
    for (TScrollBarKind kind : {sbVertical, sbHorizontal}) {
        shape(kind);
        bar->SetPosition(0);
        const TScrollBarParts parts = bar->Parts();
        const TRect thumb = parts.Thumb();
        // 168 pixels of track, a tenth of it for the thumb, at the track's start.
        EXPECT_EQ(parts.Along(thumb.TopLeft()), 16) << kind;
        EXPECT_EQ(parts.Along(thumb.BottomRight()) - parts.Along(thumb.TopLeft()), 16) << kind;
        const TPoint grab = at(24), end = at(400), back = at(-50), middle = at(24 + 76);
        Headless::MouseDown(*bar, mbLeft, grab.X, grab.Y);
        Headless::MouseMove(*bar, middle.X, middle.Y, {ssLeft});
        EXPECT_EQ(bar->GetPosition(), 45) << kind;
        Headless::MouseMove(*bar, end.X, end.Y, {ssLeft});
        EXPECT_EQ(bar->GetPosition(), 90) << kind;
        Headless::MouseMove(*bar, back.X, back.Y, {ssLeft});
        EXPECT_EQ(bar->GetPosition(), 0) << kind;
        Headless::MouseUp(*bar, mbLeft, back.X, back.Y);
        // Released, a move drags nothing.
        Headless::MouseMove(*bar, end.X, end.Y);
        EXPECT_EQ(bar->GetPosition(), 0) << kind;
    }
}

TEST_F(ScrollBarTest, ThePositionStaysWithinWhatCanShowAndEveryChangeIsReported) {
    bar->SetPosition(500);
    EXPECT_EQ(bar->GetPosition(), 90);
    EXPECT_EQ(changes, 1);
    bar->SetPosition(90);
    EXPECT_EQ(changes, 1);
    // Fewer lines: the position follows the new end.
    bar->SetParams(50, 10);
    EXPECT_EQ(bar->GetPosition(), 40);
    // All of it shows: nothing to scroll, the thumb fills the track.
    bar->SetParams(5, 10);
    EXPECT_EQ(bar->GetPosition(), 0);
    shape(sbVertical);
    const TRect thumb = bar->Parts().Thumb();
    EXPECT_EQ(thumb.Top, 16);
    EXPECT_EQ(thumb.Bottom, 184);
    EXPECT_EQ(changes, 3);
}

TEST_F(ScrollBarTest, AClickLeavesTheFocusWhereItWas) {
    shape(sbVertical);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(100, 10, 80, 22);
    edit->SetFocus();
    Headless::Click(*bar, 8, 195);
    EXPECT_EQ(bar->GetPosition(), 1);
    EXPECT_TRUE(edit->Focused());
}

TEST_F(ScrollBarTest, PaintsTrackThumbAndArrows) {
    shape(sbVertical);
    bar->SetPosition(45);
    auto shot = CaptureControl(*bar);
    TCanvas& c = *shot->GetCanvas();
    const TRect thumb = bar->Parts().Thumb();
    const TColor track = c.GetPixels(8, 30),
                 thumbFace = c.GetPixels(8, (thumb.Top + thumb.Bottom) / 2);
    EXPECT_NE(track, thumbFace);
    // The arrows' triangles in the button text colour.
    EXPECT_EQ(c.GetPixels(8, 7), ColorToRGB(clBtnText));
    EXPECT_EQ(c.GetPixels(8, 192), ColorToRGB(clBtnText));
}

}  // namespace
}  // namespace qel
