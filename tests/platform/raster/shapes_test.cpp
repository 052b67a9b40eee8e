// Lines, rectangles, ellipses, arcs, pies and polygons against hand-drawn pixel maps.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/graphics/graphics.h"
#include "tests/support/pixmap.h"

namespace qel {
namespace {

using test::MatchesPixelMap;

const test::Legend kLegend = {{clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {clBlue, 'b'}};

// The fill is red and the outline black, so every map shows which of the two drew each pixel.
class Shapes : public ::testing::Test {
  protected:
    TBitmap bmp{12, 12};
    TCanvas& c = *bmp.GetCanvas();
    void SetUp() override {
        c.GetBrush()->SetColor(clRed);
        c.GetPen()->SetColor(clBlack);
    }
};

// Each LineTo leaves out its end pixel: (1, 1)-(6, 1) covers x 1 to 5, (1, 3)-(1, 5) covers y 3
// and 4, and (3, 3)-(6, 6) covers (3, 3) to (5, 5). The zero-length line draws nothing but still
// moves the pen.
TEST_F(Shapes, LineToLeavesOutItsEndPixel) {
    c.MoveTo(1, 1);
    c.LineTo(6, 1);
    c.MoveTo(1, 3);
    c.LineTo(1, 5);
    c.MoveTo(3, 3);
    c.LineTo(6, 6);
    c.MoveTo(9, 5);
    c.LineTo(9, 5);  // zero length: nothing
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        ..........
        .#####....
        ..........
        .#.#......
        .#..#.....
        .....#....
        ..........
    )",
                                kLegend));
    EXPECT_EQ(c.GetPenPos(), Point(9, 5));
}

TEST_F(Shapes, PolylineJoinsWithoutItsLastPoint) {
    // Each segment leaves out its end, and the next segment starts there, so only the final point
    // (1, 4) is missing: row 4 covers x 2 to 4.
    c.Polyline({Point(1, 1), Point(4, 1), Point(4, 4), Point(1, 4)});
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        ......
        .####.
        ....#.
        ....#.
        ..###.
        ......
    )",
                                kLegend));
}

// Both bitmaps add the pixel that LineTo leaves out. Equal maps then mean the pixels chosen along
// each course do not depend on the direction of drawing, including where the course passes exactly
// between two pixels.
TEST_F(Shapes, LineAndItsReverseCoverTheSamePixels) {
    const TPoint ends[][2] = {{{0, 0}, {11, 4}}, {{0, 0}, {4, 1}},  {{2, 11}, {9, 0}},
                              {{0, 5}, {11, 7}}, {{3, 0}, {5, 11}}, {{11, 2}, {0, 9}}};
    for (const auto& e : ends) {
        TBitmap a(12, 12), b(12, 12);
        a.GetCanvas()->MoveTo(e[0].X, e[0].Y);
        a.GetCanvas()->LineTo(e[1].X, e[1].Y);
        a.GetCanvas()->SetPixel(e[1].X, e[1].Y, clBlack);
        b.GetCanvas()->MoveTo(e[1].X, e[1].Y);
        b.GetCanvas()->LineTo(e[0].X, e[0].Y);
        b.GetCanvas()->SetPixel(e[0].X, e[0].Y, clBlack);
        const TRect all{0, 0, 12, 12};
        EXPECT_EQ(test::RenderPixelMap(a, all, kLegend), test::RenderPixelMap(b, all, kLegend))
            << e[0].X << "," << e[0].Y << " - " << e[1].X << "," << e[1].Y;
    }
}

// The outline covers x 1 to 5 and y 1 to 4. Swapped corners, in either or both axes, give the same
// pixels.
TEST_F(Shapes, RectangleExcludesRightAndBottomEdgeAndNormalises) {
    for (const TRect& r : {Rect(1, 1, 6, 5), Rect(6, 5, 1, 1), Rect(1, 5, 6, 1)}) {
        TBitmap b(8, 6);
        b.GetCanvas()->GetBrush()->SetColor(clRed);
        b.GetCanvas()->Rectangle(r);
        EXPECT_TRUE(MatchesPixelMap(b, R"(
            ........
            .#####..
            .#rrr#..
            .#rrr#..
            .#####..
            ........
        )",
                                    kLegend));
    }
}

// Without the pen, the fill alone stops one pixel short on the right and bottom: x 1 to 4 and y 1
// to 3.
TEST_F(Shapes, RectangleWithClearPenFillsOnePixelLess) {
    c.GetPen()->SetStyle(psClear);
    c.Rectangle(1, 1, 6, 5);
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        ........
        .rrrr...
        .rrrr...
        .rrrr...
        ........
    )",
                                kLegend));
}

TEST_F(Shapes, RectangleWithClearBrushDrawsOutlineOnly) {
    c.GetBrush()->SetStyle(bsClear);
    c.Rectangle(0, 0, 4, 3);
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        ####.
        #..#.
        ####.
        .....
    )",
                                kLegend));
}

// FrameRect draws a one-pixel border with the brush at x 5 to 8 and y 0 to 3. Unlike Rectangle,
// FillRect draws nothing for reversed corners.
TEST_F(Shapes, FillRectAndFrameRectUseTheBrush) {
    c.FillRect(Rect(1, 1, 4, 3));
    c.GetBrush()->SetColor(clBlue);
    c.FrameRect(Rect(5, 0, 9, 4));
    c.FillRect(Rect(4, 6, 2, 8));  // reversed: nothing
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        .....bbbb.
        .rrr.b..b.
        .rrr.b..b.
        .....bbbb.
        ..........
        ..........
        ..........
        ..........
    )",
                                kLegend));
}

// The ellipse fills x and y from 0 to 9 of the 10 x 10 box.
TEST_F(Shapes, EllipseFillsItsBoxWithoutRightAndBottomEdge) {
    c.Ellipse(0, 0, 10, 10);
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        ...####....
        .##rrrr##..
        .#rrrrrr#..
        #rrrrrrrr#.
        #rrrrrrrr#.
        #rrrrrrrr#.
        #rrrrrrrr#.
        .#rrrrrr#..
        .##rrrr##..
        ...####....
        ...........
    )",
                                kLegend));
}

// The last two arguments size the corner ellipse, here 4 x 4, so each corner is cut by a quarter
// of it.
TEST_F(Shapes, RoundRectCutsItsCornersWithQuarterEllipses) {
    c.RoundRect(0, 0, 8, 6, 4, 4);
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        .######..
        #rrrrrr#.
        #rrrrrr#.
        #rrrrrr#.
        #rrrrrr#.
        .######..
        .........
    )",
                                kLegend));
}

TEST_F(Shapes, ArcRunsCounterClockwiseFromFirstRayToSecond) {
    // The rays start at the centre (5, 5). Counter-clockwise from the upper right to the upper
    // left sweeps over the top, and an arc draws no fill.
    c.Arc(0, 0, 10, 10, 10, 0, 0, 0);  // from upper right to upper left: the top
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        ...####...
        .##....##.
        ..........
        ..........
    )",
                                kLegend));
}

TEST_F(Shapes, PieQuarterFromEastToNorth) {
    // Counter-clockwise from the ray toward (9, 4) to the ray toward (4, 0) is the upper-right
    // quarter. Its two radii appear as row 4 and column 4 of the outline.
    c.Pie(0, 0, 9, 9, 9, 4, 4, 0);
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        ....###..
        ....#rr#.
        ....#rrr#
        ....#rrr#
        ....#####
        .........
        .........
        .........
        .........
    )",
                                kLegend));
}

TEST_F(Shapes, PieThreeQuartersFromNorthToEast) {
    // Swapping the rays of the quarter pie sweeps the other three quarters.
    c.Pie(0, 0, 9, 9, 4, 0, 9, 4);
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        ..###....
        .#rr#....
        #rrr#....
        #rrr#....
        #rrr#####
        #rrrrrrr#
        #rrrrrrr#
        .#rrrrr#.
        ..#####..
    )",
                                kLegend));
}

TEST_F(Shapes, PieWithEqualRaysIsTheWholeEllipse) {
    TBitmap whole(12, 12);
    whole.GetCanvas()->GetBrush()->SetColor(clRed);
    whole.GetCanvas()->Ellipse(0, 0, 9, 9);
    // When the start ray equals the end ray, the sweep is a full turn, so the result matches
    // Ellipse pixel for pixel.
    c.Pie(0, 0, 9, 9, 9, 4, 9, 4);
    const TRect all{0, 0, 12, 12};
    EXPECT_EQ(test::RenderPixelMap(bmp, all, kLegend), test::RenderPixelMap(whole, all, kLegend));
}

TEST_F(Shapes, ChordCutsAlongTheLineBetweenTheEnds) {
    // The straight side along row 4 closes the half.
    c.Chord(0, 0, 9, 9, 9, 4, 0, 4);  // east to west: the upper half
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        ..#####..
        .#rrrrr#.
        #rrrrrrr#
        #rrrrrrr#
        #########
        .........
    )",
                                kLegend));
}

TEST_F(Shapes, PolygonFillRules) {
    // A single path traces the outer square and then the inner square in the same direction, so
    // inner pixels are crossed twice.
    const std::vector<TPoint> twoSquares = {{1, 1}, {7, 1}, {7, 7}, {1, 7}, {1, 1},
                                            {3, 3}, {5, 3}, {5, 5}, {3, 5}, {3, 3}};
    c.GetPen()->SetStyle(psClear);
    // Under the default rule a pixel is filled only after an odd number of crossings, which leaves
    // the inner square x 3 to 4, y 3 to 4 unfilled.
    c.Polygon(twoSquares);
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        ........
        .rrrrrr.
        .rrrrrr.
        .rr..rr.
        .rr..rr.
        .rrrrrr.
        .rrrrrr.
        ........
    )",
                                kLegend));
    // Under the winding rule the two turns add up, so the inner square is filled as well. The rule
    // stays set on the canvas.
    c.SetPolyFillWinding(true);
    c.GetBrush()->SetColor(clBlue);
    c.Polygon(twoSquares);
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        ........
        .bbbbbb.
        .bbbbbb.
        .bbbbbb.
        .bbbbbb.
        .bbbbbb.
        .bbbbbb.
        ........
    )",
                                kLegend));
}

TEST_F(Shapes, PolygonOutlineClosesThePath) {
    // The outline closes back from the last point to the first, which Polyline does not do.
    c.Polygon({Point(1, 1), Point(5, 1), Point(5, 4), Point(1, 4)});
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        .......
        .#####.
        .#rrr#.
        .#rrr#.
        .#####.
        .......
    )",
                                kLegend));
}

TEST_F(Shapes, WidePenIsCentredAndRound) {
    // The three-pixel pen is centred on row 2 and covers rows 1 to 3. Unlike the one-pixel pen, it
    // reaches past both ends: x runs from 1 to 7 for a line from 2 to 6.
    c.GetPen()->SetWidth(3);
    c.MoveTo(2, 2);
    c.LineTo(6, 2);
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        .........
        .#######.
        .#######.
        .#######.
        .........
    )",
                                kLegend));
}

TEST_F(Shapes, ClipRectangleLimitsEveryPrimitive) {
    // The fill, the line and the pixel are all limited to x 2 to 5 and y 2 to 4. The pixel at (1,
    // 1) falls outside and is dropped.
    c.IntersectClipRect(Rect(2, 2, 6, 5));
    c.FillRect(Rect(0, 0, 12, 12));
    c.MoveTo(0, 3);
    c.LineTo(12, 3);
    c.SetPixel(1, 1, clBlack);
    EXPECT_EQ(c.GetClipRect(), Rect(2, 2, 6, 5));
    EXPECT_TRUE(MatchesPixelMap(bmp, R"(
        ........
        ........
        ..rrrr..
        ..####..
        ..rrrr..
        ........
    )",
                                kLegend));
    // Resetting restores the clip to the whole bitmap.
    c.ResetClipRect();
    EXPECT_EQ(c.GetClipRect(), Rect(0, 0, 12, 12));
}

// A line reaching far beyond the surface covers the pixels of a short line on the same course,
// however close its ends or its width come to the limits of the integer range.
TEST(FarLines, KeepTheirCourseAcrossTheSurface) {
    constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN, k30 = 1 << 30, k29 = 1 << 29;
    struct Line {
        TPoint from, to;
        int32_t width;
    };
    struct Case {
        Line far, near;
    };
    // Each near line follows the far line's course and runs past the 12 x 12 surface, so the end
    // pixel it leaves out is off the surface. Example: (kMax, kMin + 12)-(kMin + 12, kMax)
    // satisfies x + y = 11, and so does (13, -2)-(-2, 13). A pen of width kMax and one of width
    // 100 both cover the whole surface.
    const Case cases[] = {
        {{{kMin, 5}, {kMax, 5}, 1}, {{-1, 5}, {12, 5}, 1}},
        {{{3, kMax}, {3, kMin}, 1}, {{3, 12}, {3, -1}, 1}},
        {{{-k30, -k30}, {k30, k30}, 1}, {{-4, -4}, {16, 16}, 1}},
        {{{kMin, kMin}, {kMax, kMax}, 1}, {{-4, -4}, {16, 16}, 1}},
        {{{-k30, -k29}, {k30, k29}, 1}, {{-24, -12}, {24, 12}, 1}},
        {{{kMax, kMin + 12}, {kMin + 12, kMax}, 1}, {{13, -2}, {-2, 13}, 1}},
        {{{kMin, 5}, {kMax, 5}, 3}, {{-10, 5}, {20, 5}, 3}},
        {{{-k30, -k30}, {k30, k30}, 5}, {{-8, -8}, {20, 20}, 5}},
        {{{5, 5}, {6, 6}, kMax}, {{5, 5}, {6, 6}, 100}},
        {{{kMin, kMin}, {kMax, kMax}, kMax}, {{-4, -4}, {16, 16}, 100}},
    };
    auto draw = [](const Line& line) {
        // The bitmap is returned through a unique_ptr, so it is neither copied nor moved out of
        // the lambda.
        auto b = std::make_unique<TBitmap>(12, 12);
        TCanvas& canvas = *b->GetCanvas();
        canvas.GetPen()->SetWidth(line.width);
        canvas.MoveTo(line.from.X, line.from.Y);
        canvas.LineTo(line.to.X, line.to.Y);
        return b;
    };
    const TRect all{0, 0, 12, 12};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.far.from.X << "," << c.far.from.Y << " - " << c.far.to.X << ","
                     << c.far.to.Y << " width " << c.far.width);
        EXPECT_EQ(test::RenderPixelMap(*draw(c.far), all, kLegend),
                  test::RenderPixelMap(*draw(c.near), all, kLegend));
    }
}

}  // namespace
}  // namespace qel
