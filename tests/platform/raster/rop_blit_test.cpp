// Pen modes, dashes, copy modes and stretch modes.

#include <gtest/gtest.h>

#include "platform/graphics/graphics.h"
#include "tests/support/pixmap.h"

namespace qel {
namespace {

using test::MatchesPixelMap;

// ~ flips every bit of a value, including those above the 24 colour bits, so expected values built
// with ~ are masked with kMask.
constexpr TColor kPen = 0x3C5A96;   // P
constexpr TColor kDest = 0xA5C30F;  // D
constexpr TColor kMask = 0xFFFFFF;

// The line from (0, 1) to (3, 1) leaves out its end pixel and covers x 0 to 2 of row 1, so (1, 1)
// is drawn. Row 2 must keep the destination colour.
TEST(PenModes, EachModeCombinesPenAndDestinationBitwise) {
    const struct {
        TPenMode mode;
        TColor expected;
    } cases[] = {
        {pmBlack, 0},
        {pmWhite, kMask},
        {pmNop, kDest},
        {pmNot, ~kDest & kMask},
        {pmCopy, kPen},
        {pmNotCopy, ~kPen & kMask},
        {pmMergePenNot, (kPen | ~kDest) & kMask},
        {pmMaskPenNot, kPen & ~kDest},
        {pmMergeNotPen, (~kPen | kDest) & kMask},
        {pmMaskNotPen, ~kPen & kDest},
        {pmMerge, kPen | kDest},
        {pmNotMerge, ~(kPen | kDest) & kMask},
        {pmMask, kPen & kDest},
        {pmNotMask, ~(kPen & kDest) & kMask},
        {pmXor, kPen ^ kDest},
        {pmNotXor, ~(kPen ^ kDest) & kMask},
    };
    // Each mode gets a fresh bitmap, so no result depends on the case before it.
    for (const auto& c : cases) {
        TBitmap b(4, 4);
        TCanvas& cv = *b.GetCanvas();
        cv.GetBrush()->SetColor(kDest);
        cv.FillRect(Rect(0, 0, 4, 4));
        cv.GetPen()->SetColor(kPen);
        cv.GetPen()->SetMode(c.mode);
        cv.MoveTo(0, 1);
        cv.LineTo(3, 1);
        EXPECT_EQ(cv.GetPixels(1, 1), c.expected) << "mode " << int(c.mode);
        EXPECT_EQ(cv.GetPixels(1, 2), kDest) << "mode " << int(c.mode);
    }
}

TEST(PenModes, XorTwiceRestoresAndAppliesToShapes) {
    TBitmap b(8, 6);
    TCanvas& c = *b.GetCanvas();
    // pmNot inverts the destination and ignores the pen colour, which turns the white outline
    // black.
    c.GetPen()->SetMode(pmNot);
    c.GetBrush()->SetStyle(bsClear);
    c.Rectangle(1, 1, 6, 5);
    EXPECT_TRUE(MatchesPixelMap(b, R"(
        ........
        .#####..
        .#...#..
        .#...#..
        .#####..
        ........
    )",
                                {{clWhite, '.'}, {clBlack, '#'}}));
    // Inverting the same pixels a second time brings back the white bitmap, so the map names white
    // only.
    c.Rectangle(1, 1, 6, 5);
    EXPECT_TRUE(
        MatchesPixelMap(b, "........\n........\n........\n........\n........", {{clWhite, '.'}}));
}

// With a one-pixel pen, the runs are dash 18 on and 6 off; dot 3 on and 3 off; dash-dot 9, 6, 3,
// 6; and dash-dot-dot 9, then 3 for each of the others. The last pixel, at x = 24, starts the
// pattern over.
TEST(Dashes, ClassicRunLengthsAndOpaqueGaps) {
    const struct {
        TPenStyle style;
        const char* row;
    } cases[] = {
        {psDash, "##################......#"},
        {psDot, "###...###...###...###...#"},
        {psDashDot, "#########......###......#"},
        {psDashDotDot, "#########...###...###...#"},
    };
    for (const auto& c : cases) {
        TBitmap b(25, 2);
        TCanvas& cv = *b.GetCanvas();
        cv.GetPen()->SetStyle(c.style);
        cv.GetBrush()->SetStyle(bsClear);
        cv.MoveTo(0, 0);
        cv.LineTo(25, 0);
        EXPECT_TRUE(MatchesPixelMap(b, c.row, {{clWhite, '.'}, {clBlack, '#'}})) << int(c.style);
    }
    // With a solid brush the gaps take its colour.
    TBitmap b(9, 1);
    TCanvas& cv = *b.GetCanvas();
    cv.GetPen()->SetStyle(psDot);
    // The brush style keeps its default here, and the expected map shows that this default fills
    // the gaps.
    cv.GetBrush()->SetColor(clRed);
    cv.MoveTo(0, 0);
    cv.LineTo(9, 0);
    EXPECT_TRUE(MatchesPixelMap(b, "###rrr###", {{clRed, 'r'}, {clBlack, '#'}}));
}

TEST(Dashes, WidePensDrawSolid) {
    TBitmap b(25, 3);
    TCanvas& cv = *b.GetCanvas();
    cv.GetPen()->SetStyle(psDot);
    cv.GetPen()->SetWidth(2);
    cv.MoveTo(1, 1);
    cv.LineTo(23, 1);
    // Only x from 2 to 21 is checked, away from the line's ends.
    for (int x = 2; x < 22; ++x) EXPECT_EQ(cv.GetPixels(x, 1), clBlack) << x;
}

// A blue destination with a red sprite laid over it by the mask technique.
TEST(CopyModes, AndMaskThenPaintImageLeavesTheBackgroundElsewhere) {
    TBitmap dest(6, 4), mask(4, 2), image(4, 2);
    dest.GetCanvas()->GetBrush()->SetColor(clBlue);
    dest.GetCanvas()->FillRect(Rect(0, 0, 6, 4));
    mask.GetCanvas()->GetBrush()->SetColor(clWhite);
    mask.GetCanvas()->FillRect(Rect(0, 0, 4, 2));
    image.GetCanvas()->GetBrush()->SetColor(clBlack);
    image.GetCanvas()->FillRect(Rect(0, 0, 4, 2));
    // Each sprite pixel is black in the mask and red in the image; every other pixel is white in
    // the mask and black in the image.
    for (TPoint p : {Point(1, 0), Point(2, 0), Point(0, 1), Point(3, 1)}) {
        mask.GetCanvas()->SetPixel(p.X, p.Y, clBlack);
        image.GetCanvas()->SetPixel(p.X, p.Y, clRed);
    }
    TCanvas& c = *dest.GetCanvas();
    // AND with white keeps the blue and AND with black clears it. OR with black then changes
    // nothing, while OR with red gives red. Trace (2, 1), which is mask (1, 0): blue AND black is
    // 0, and 0 OR red is red.
    c.SetCopyMode(cmSrcAnd);
    c.Draw(1, 1, &mask);
    c.SetCopyMode(cmSrcPaint);
    c.Draw(1, 1, &image);
    EXPECT_TRUE(MatchesPixelMap(dest, R"(
        bbbbbb
        bbrrbb
        brbbrb
        bbbbbb
    )",
                                {{clBlue, 'b'}, {clRed, 'r'}}));
}

TEST(CopyModes, EachModeCombinesSourcePatternAndDestination) {
    constexpr TColor S = 0x0F3CA5, D = 0x5AC3F0, P = 0x96690F;
    const struct {
        TCopyMode mode;
        TColor expected;
    } cases[] = {
        {cmSrcCopy, S},
        {cmSrcAnd, S & D},
        {cmSrcPaint, S | D},
        {cmSrcInvert, S ^ D},
        {cmSrcErase, S & ~D & kMask},
        {cmNotSrcCopy, ~S & kMask},
        {cmNotSrcErase, ~(S | D) & kMask},
        {cmMergeCopy, S & P},
        {cmMergePaint, (~S | D) & kMask},
        {cmPatCopy, P},
        {cmPatInvert, P ^ D},
        {cmPatPaint, (P | ~S | D) & kMask},
        {cmBlackness, 0},
        {cmWhiteness, kMask},
        {cmDstInvert, ~D & kMask},
    };
    TBitmap src(2, 2);
    src.GetCanvas()->GetBrush()->SetColor(S);
    src.GetCanvas()->FillRect(Rect(0, 0, 2, 2));
    for (const auto& c : cases) {
        TBitmap dst(3, 3);
        TCanvas& cv = *dst.GetCanvas();
        cv.GetBrush()->SetColor(D);
        cv.FillRect(Rect(0, 0, 3, 3));
        // The brush colour serves as the pattern P in the modes that use one.
        cv.GetBrush()->SetColor(P);
        cv.SetCopyMode(c.mode);
        // The 2 x 2 source lands at (1, 1)-(3, 3). Pixel (0, 0) stays outside it and must keep D.
        cv.CopyRect(Rect(1, 1, 3, 3), src.GetCanvas(), Rect(0, 0, 2, 2));
        EXPECT_EQ(cv.GetPixels(1, 1), c.expected) << std::hex << c.mode;
        EXPECT_EQ(cv.GetPixels(0, 0), D) << std::hex << c.mode;
    }
}

TEST(CopyModes, OverlappingCopyWithinOneBitmap) {
    TBitmap b(6, 1);
    TCanvas& c = *b.GetCanvas();
    const TColor cols[] = {clRed, clLime, clBlue, clBlack, clWhite, clWhite};
    for (int x = 0; x < 6; ++x) c.SetPixel(x, 0, cols[x]);
    // The destination starts 2 pixels right of the source. Reading pixels that were already
    // overwritten would give r g r g r g, so r g r g b # shows that every source pixel is read as
    // it was before the copy.
    c.CopyRect(Rect(2, 0, 6, 1), &c, Rect(0, 0, 4, 1));
    EXPECT_TRUE(
        MatchesPixelMap(b, "rgrgb#", {{clRed, 'r'}, {clLime, 'g'}, {clBlue, 'b'}, {clBlack, '#'}}));
}

// Row 1 of the source is row 0 reversed, so any flip or dropped column shows in the result.
class Stretch : public ::testing::Test {
  protected:
    TBitmap src{4, 2};
    const test::Legend legend{
        {clRed, 'r'}, {clLime, 'g'}, {clBlue, 'b'}, {clBlack, '#'}, {clWhite, '.'}};
    void SetUp() override {
        // r g b #
        // # b g r
        const TColor row0[] = {clRed, clLime, clBlue, clBlack};
        for (int x = 0; x < 4; ++x) {
            src.GetCanvas()->SetPixel(x, 0, row0[x]);
            src.GetCanvas()->SetPixel(3 - x, 1, row0[x]);
        }
    }
};

TEST_F(Stretch, EnlargingRepeatsPixels) {
    TBitmap d(8, 4);
    // Doubling both sides turns each source pixel into a 2 x 2 block.
    d.GetCanvas()->StretchDraw(Rect(0, 0, 8, 4), &src);
    EXPECT_TRUE(MatchesPixelMap(d, R"(
        rrggbb##
        rrggbb##
        ##bbggrr
        ##bbggrr
    )",
                                legend));
}

TEST_F(Stretch, ColourOnColourDropsColumnsAndHalftoneAverages) {
    TBitmap d(2, 2);
    TCanvas& c = *d.GetCanvas();
    // COLORONCOLOR keeps one source pixel in each pair: columns 0 and 2, which give r and b in row
    // 0 and # and g in row 1.
    c.SetStretchBltMode(COLORONCOLOR);
    c.StretchBlt(0, 0, 2, 2, src.GetCanvas(), 0, 0, 4, 2, SRCCOPY);
    EXPECT_TRUE(MatchesPixelMap(d, "rb\n#g", legend));
    // SetStretchBltMode returns the mode it replaces.
    EXPECT_EQ(c.SetStretchBltMode(HALFTONE), COLORONCOLOR);
    c.StretchBlt(0, 0, 2, 1, src.GetCanvas(), 0, 0, 4, 1, SRCCOPY);
    // Each channel is averaged and the half is rounded up: (255 + 0) / 2 = 127.5 becomes 128.
    EXPECT_EQ(c.GetPixels(0, 0), RGB(128, 128, 0));  // red and lime
    EXPECT_EQ(c.GetPixels(1, 0), RGB(0, 0, 128));    // blue and black
}

TEST_F(Stretch, NegativeExtentsMirror) {
    TBitmap d(4, 2);
    // A destination starting at x = 4 with width -4 runs leftward, so r g b # is written as # b g
    // r.
    d.GetCanvas()->StretchBlt(4, 0, -4, 2, src.GetCanvas(), 0, 0, 4, 2, SRCCOPY);
    EXPECT_TRUE(MatchesPixelMap(d, "#bgr\nrgb#", legend));
}

TEST_F(Stretch, TransparentBitmapLeavesItsKeyColourOut) {
    TBitmap d(4, 2);
    d.GetCanvas()->GetBrush()->SetColor(clWhite);
    d.GetCanvas()->FillRect(Rect(0, 0, 4, 2));
    // Source pixels of the key colour are not drawn, so the white underneath shows where the blue
    // pixels were.
    src.SetTransparent(true);
    src.SetTransparentColor(clBlue);
    d.GetCanvas()->Draw(0, 0, &src);
    EXPECT_TRUE(MatchesPixelMap(d, "rg.#\n#.gr", legend));
}

}  // namespace
}  // namespace qel
