// Frames, rectangles and marks of the base package's drawing helpers.

#include <gtest/gtest.h>

#include <set>

#include "maker/qelbase.h"
#include "platform/graphics/graphics.h"
#include "tests/support/pixmap.h"

namespace qel::Qelbase {
namespace {

// H, L, S, D and R are the five colours every DrawFrame call here passes, in that order. Each is a
// different colour, so a pixel map shows which argument painted each pixel.
constexpr TColor H = clWhite, L = clSilver, S = clGray, D = clBlack, R = clRed;
// SetUp fills the bitmap with blue, so 'b' marks any pixel that the drawing left untouched.
const test::Legend kLegend = {{H, 'H'}, {L, 'L'}, {S, 'S'}, {D, 'D'}, {R, 'R'}, {clBlue, 'b'}};

class Frames : public ::testing::Test {
  protected:
    // The bitmap is one column and one row larger than the frames drawn from (0, 0) to (5, 4), so
    // the blue edge shows that nothing is drawn past the far corner.
    TBitmap bmp{7, 6};
    TCanvas& c = *bmp.GetCanvas();
    // SetUp repaints the whole bitmap, and EachStyleLightsItsRings calls it again to clear the
    // bitmap between cases.
    void SetUp() override {
        c.GetBrush()->SetColor(clBlue);
        c.FillRect(Rect(0, 0, 7, 6));
    }
};

// The frame covers columns 0 to 5 and rows 0 to 4, so both corner points are included. For
// fsLowered the outer ring is S at top and left and H at bottom and right. The inner ring is D at
// top and left and L at bottom and right. R is not used.
TEST_F(Frames, LoweredFrameLiesInsideBothCorners) {
    DrawFrame(c, fsLowered, 0, 0, 5, 4, H, L, S, D, R);
    EXPECT_TRUE(test::MatchesPixelMap(bmp, R"(
        SSSSSHb
        SDDDLHb
        SDbbLHb
        SLLLLHb
        HHHHHHb
        bbbbbbb
    )",
                                      kLegend));
}

TEST_F(Frames, EachStyleLightsItsRings) {
    const struct {
        TFrameStyle style;
        TColor outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    } cases[] = {
        {fsLowered, S, H, D, L},
        {fsRaised, L, D, H, S},
        {fsEmbossed, H, S, S, H},
        {fsEngraved, S, H, H, S},
    };
    // Row 2 crosses both rings on each side: x 0 and 5 lie on the outer ring, x 1 and 4 on the
    // inner ring, and x 2 must stay blue.
    for (const auto& k : cases) {
        SetUp();
        DrawFrame(c, k.style, 0, 0, 5, 4, H, L, S, D, R);
        EXPECT_EQ(c.GetPixels(0, 2), k.outerTopLeft) << int(k.style);
        EXPECT_EQ(c.GetPixels(5, 2), k.outerBottomRight) << int(k.style);
        EXPECT_EQ(c.GetPixels(1, 2), k.innerTopLeft) << int(k.style);
        EXPECT_EQ(c.GetPixels(4, 2), k.innerBottomRight) << int(k.style);
        EXPECT_EQ(c.GetPixels(2, 2), clBlue) << int(k.style);
    }
}

// The map shows only the fsSimple ring. fsNone and the out-of-range style 6 paint nothing.
// fsSimple draws a single R ring from (1, 1) to (4, 3), both corners included.
TEST_F(Frames, SimpleNoneAndUnknownStylesAndThePenIsKept) {
    c.GetPen()->SetColor(clLime);
    c.GetPen()->SetWidth(3);
    DrawFrame(c, fsNone, 0, 0, 5, 4, H, L, S, D, R);
    DrawFrame(c, static_cast<TFrameStyle>(6), 0, 0, 5, 4, H, L, S, D, R);
    DrawFrame(c, fsSimple, 1, 1, 4, 3, H, L, S, D, R);
    EXPECT_TRUE(test::MatchesPixelMap(bmp, R"(
        bbbbbbb
        bRRRRbb
        bRbbRbb
        bRRRRbb
        bbbbbbb
    )",
                                      kLegend));
    EXPECT_EQ(c.GetPen()->GetColor(), clLime);
    EXPECT_EQ(c.GetPen()->GetWidth(), 3);
}

// The pen colour is used and both corners are included. The degenerate rectangle from (6, 5) to
// (6, 5) still sets its single pixel.
TEST_F(Frames, DrawRectangleTakesInBothCornersAndLeavesTheInside) {
    c.GetPen()->SetColor(clRed);
    DrawRectangle(c, 1, 1, 4, 3);
    DrawRectangle(c, 6, 5, 6, 5);
    EXPECT_TRUE(test::MatchesPixelMap(bmp, R"(
        bbbbbbb
        bRRRRbb
        bRbbRbb
        bRRRRbb
        bbbbbbb
        bbbbbbR
    )",
                                      kLegend));
}

// Mark 0 draws both diagonals through (5, 5), reaching 4 pixels out in each direction, from (1, 1)
// to (9, 9).
TEST(Marks, CrossIsCentredOnThePoint) {
    TBitmap b(11, 11);
    b.GetCanvas()->GetPen()->SetColor(clRed);
    DrawMarkOnCanvas(*b.GetCanvas(), 0, 5, 5);
    EXPECT_TRUE(test::MatchesPixelMap(b, R"(
        ...........
        .R.......R.
        ..R.....R..
        ...R...R...
        ....R.R....
        .....R.....
        ....R.R....
        ...R...R...
        ..R.....R..
        .R.......R.
        ...........
    )",
                                      {{clWhite, '.'}, {clRed, 'R'}}));
}

// Any non-white pixel renders as '?'. If the whole bitmap and the box from (2, 2) to (10, 10) hold
// the same number of '?', no pixel lies outside the 9 x 9 box around (6, 6).
TEST(Marks, EveryMarkIsDistinctAndStaysInItsBox) {
    std::set<std::string> seen;
    for (int mark = 0; mark < 10; ++mark) {
        TBitmap b(13, 13);
        b.GetCanvas()->GetPen()->SetColor(clRed);
        DrawMarkOnCanvas(*b.GetCanvas(), static_cast<uint8_t>(mark), 6, 6);
        const std::string all = test::RenderPixelMap(b, Rect(0, 0, 13, 13), {{clWhite, '.'}});
        const std::string box = test::RenderPixelMap(b, Rect(2, 2, 11, 11), {{clWhite, '.'}});
        EXPECT_EQ(std::count(all.begin(), all.end(), '?'), std::count(box.begin(), box.end(), '?'))
            << "mark " << mark << " leaves its 9 x 9 box";
        EXPECT_NE(box.find('?'), std::string::npos) << "mark " << mark << " draws nothing";
        EXPECT_TRUE(seen.insert(box).second) << "mark " << mark << " repeats another";
    }
    TBitmap b(13, 13);
    // Mark 10 is past the last valid mark and draws nothing.
    DrawMarkOnCanvas(*b.GetCanvas(), 10, 6, 6);
    EXPECT_EQ(test::RenderPixelMap(b, Rect(0, 0, 13, 13), {{clWhite, '.'}}).find('?'),
              std::string::npos);
}

}  // namespace
}  // namespace qel::Qelbase
