/*
 * Exercises TProgBar, a progress bar that fills with a solid colour or with entries from a
 * 1024-entry colour table, through its colours, painting, value text, setters, background picture,
 * copying and form streaming. The paint checks capture a bar into a bitmap and read single pixels
 * whose colours follow from the inner area's size, the value's share of the range, the direction
 * and the colour mapping, traced by hand in the comments. PlainBar turns off frames and text and
 * whitens the margin, so each pixel shows margin, background or bar. The setter tests count paints
 * through OnShowValue, and the last test saves pictures to the output folder.
 */
#include "gui/progbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/formfile.h"
#include "platform/core/rtl.h"
#include "platform/core/typinfo.h"
#include "tests/support/form_text.h"
#include "tests/support/output_path.h"
#include "tests/support/pixmap.h"

namespace qel::Progbar {
namespace {

// White margin against the silver default background lets a single pixel tell the two apart in
// PlainBar pictures.
constexpr TColor kMargin = clWhite;
constexpr TColor kBack = clSilver;

using test::OutputPath;

// Repaint comes first so the capture reflects every setting made so far.
std::unique_ptr<TBitmap> Shot(TProgBar& bar) {
    bar.Repaint();
    return CaptureControl(bar);
}

using test::PixelAt;

// The default 300 x 28 bar without frames and text, the margin white: the inner area is
// (4, 4, 296, 24) and every pixel tells what covers it.
struct PlainBar : TProgBar {
    // With no frames and no text, the inner area of the default 300 x 28 bar is 292 columns by 20
    // rows.
    PlainBar() : TProgBar(nullptr) {
        SetOuterFrameStyle(Qelbase::fsNone);
        SetInnerFrameStyle(Qelbase::fsNone);
        SetShowValue(false);
        SetColorMargin(kMargin);
    }
};

// The default table runs from clBlue at entry 0 to clRed at entry 1023, with the ends readable as
// ColorMin and ColorMax.
TEST(ProgBarColors, TableEndsAndInterpolation) {
    TProgBar bar(nullptr);
    // Hand-computed from Trunc(a + (b - a) * i / 1023) per channel, blue to red.
    const std::pair<int, TColor> entries[] = {{0, clBlue},     {1, 0xFE0000},    {508, 0x80007E},
                                              {511, 0x7F007F}, {1016, 0x0100FD}, {1023, clRed}};
    // Entries 1 and 1016 sit next to the ends, and 508 and 511 near the middle, where truncation
    // shows.
    for (auto [i, color] : entries) EXPECT_EQ(bar.GetBarColorElem(i), color) << i;
    EXPECT_EQ(bar.GetColorMin(), clBlue);
    EXPECT_EQ(bar.GetColorMax(), clRed);

    struct Case {
        TColor a, b;
        double x;
        TColor expected;
    };
    // InterpolateColor clamps x to [0, 1] and gives a for NaN. Halfway from black to white each
    // channel becomes 127.5, truncated to 127 (0x7F); a quarter from white to black gives 255 -
    // 63.75 = 191.25, truncated to 0xBF. Only the low 24 bits of each colour take part, so
    // clBtnFace at x = 0 gives 0x00000F and 0x12345678 gives 0x345678.
    const Case cases[] = {
        {clBlack, clWhite, 0.5, 0x7F7F7F},         {clWhite, clBlack, 0.25, 0xBFBFBF},
        {clBlack, clWhite, -1, clBlack},           {clBlack, clWhite, 7, clWhite},
        {clBtnFace, clBlack, 0, 0x00000F},         {0x12345678, 0x12345678, 0.3, 0x345678},
        {clBlack, clWhite, std::nan(""), clBlack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InterpolateColor(c.a, c.b, c.x), c.expected) << c.a << " " << c.b << " " << c.x;
}

// Setting either end rebuilds the whole table, wiping the hand-set entry 500.
TEST(ProgBarColors, EndsRecomputeEverythingBetween) {
    TProgBar bar(nullptr);
    bar.SetBarColorElem(500, clLime);
    EXPECT_EQ(bar.GetBarColorElem(500), clLime);
    bar.SetColorMin(clBlack);
    // Entry 500 is rebuilt as the interpolation between the new start, black, and the old end,
    // red.
    EXPECT_EQ(bar.GetBarColorElem(500), InterpolateColor(clBlack, clRed, 500.0 / 1023));
    EXPECT_EQ(bar.GetBarColorElem(1), 0x000000);

    // System colours stay at the ends; between them their low 24 bits count.
    bar.SetColorMin(clBtnShadow);
    bar.SetColorMax(clBtnHighlight);
    EXPECT_EQ(bar.GetColorMin(), clBtnShadow);
    EXPECT_EQ(bar.GetColorMax(), clBtnHighlight);
    EXPECT_EQ(bar.GetBarColorElem(1022), 0x000013);  // Trunc(16 + 4 * 1022 / 1023)
    EXPECT_EQ(bar.GetBarColorElem(1), 0x000010);

    // Indices outside the table are refused, not written past it.
    for (int i : {-1, 1024, std::numeric_limits<int32_t>::min()}) {
        bar.SetBarColorElem(i, clAqua);
        // A read outside the table returns clBlack, and the ends checked below are unchanged, so
        // the refused writes touched nothing.
        EXPECT_EQ(bar.GetBarColorElem(i), clBlack) << i;
    }
    EXPECT_EQ(bar.GetColorMin(), clBtnShadow);
    EXPECT_EQ(bar.GetColorMax(), clBtnHighlight);
}

// The default bar shows 10 on a 0..100 range as a solid blue fill: 10 % of 292 columns is 29.2,
// rounded to 29, covering columns 4 to 32.
TEST(ProgBarPaint, DefaultsShowTenPercentSolidBlue) {
    TProgBar bar(nullptr);
    EXPECT_EQ(bar.GetWidth(), 300);
    EXPECT_EQ(bar.GetHeight(), 28);
    bar.SetShowValue(false);
    auto shot = Shot(bar);
    // x_e = 4 + Round(292 * 0.1) = 33; the lowered inner frame covers columns 4 and 5.
    EXPECT_EQ(PixelAt(*shot, 6, 12), clBlue);
    EXPECT_EQ(PixelAt(*shot, 32, 12), clBlue);
    EXPECT_EQ(PixelAt(*shot, 33, 12), clSilver);
    EXPECT_EQ(PixelAt(*shot, 200, 12), clSilver);
    EXPECT_EQ(PixelAt(*shot, 2, 12), clSilver);  // margin
}

// Value 50 gives 146 columns or 10 rows. Right fills columns 4 to 149, left 295 down to 150, up
// rows 23 up to 14 and down rows 4 to 13. The corners (3, 3) and (296, 24) lie just outside the
// inner area and stay margin in every direction.
TEST(ProgBarPaint, EveryDirectionFillsFromItsStart) {
    struct Case {
        Qelbase::TDirection dir;
        TPoint firstIn, lastIn, pastEnd;
    };
    // Value 50: 146 of 292 columns, or 10 of 20 rows.
    const Case cases[] = {
        {Qelbase::drRight, {4, 10}, {149, 23}, {150, 10}},
        {Qelbase::drLeft, {295, 10}, {150, 4}, {149, 10}},
        {Qelbase::drUp, {100, 23}, {4, 14}, {100, 13}},
        {Qelbase::drDown, {100, 4}, {295, 13}, {100, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        PlainBar bar;
        bar.SetPBarValue(50);
        bar.SetDirection(c.dir);
        auto shot = Shot(bar);
        EXPECT_EQ(PixelAt(*shot, c.firstIn.X, c.firstIn.Y), clBlue);
        EXPECT_EQ(PixelAt(*shot, c.lastIn.X, c.lastIn.Y), clBlue);
        EXPECT_EQ(PixelAt(*shot, c.pastEnd.X, c.pastEnd.Y), kBack);
        EXPECT_EQ(PixelAt(*shot, 3, 3), kMargin);
        EXPECT_EQ(PixelAt(*shot, 296, 24), kMargin);
    }
}

// For line i of an n-line bar, stretch takes entry Round(1023 i / n); cover divides by the inner
// area's full length instead (292 columns, 20 rows), so a short bar shows only the start of the
// table; move gives the last line entry 1023 and line i entry 1023 minus the cover entry of line n
// - 1 - i. A bar of value 1 has Round(2.92) = 3 columns, so column 6 is its last line.
TEST(ProgBarPaint, GradientModes) {
    struct Case {
        Qelbase::TDirection dir;
        TColorMapping mode;
        double value;
        TPoint pixel;
        TColor expected;  // a table entry, computed by hand
    };
    const Case cases[] = {
        // 146 columns of 292: line 145 is the last.
        {Qelbase::drRight, cgmStretch, 50, {4, 10}, clBlue},
        {Qelbase::drRight, cgmStretch, 50, {149, 10}, 0x0100FD},  // k = Round(1023 * 145 / 146)
        {Qelbase::drRight, cgmCover, 50, {149, 10}, 0x80007E},    // k = 508
        {Qelbase::drRight, cgmCover, 50, {4, 10}, clBlue},
        {Qelbase::drRight, cgmMove, 50, {149, 10}, clRed},
        {Qelbase::drRight, cgmMove, 50, {4, 10}, 0x7E0080},  // k = 1023 - 508
        {Qelbase::drRight, cgmMove, 1, {6, 10}, clRed},      // a bar of 3 columns
        {Qelbase::drRight, cgmMove, 100, {295, 10}, clRed},
        {Qelbase::drRight, cgmMove, 100, {4, 10}, 0xFE0000},  // k = 1023 - 1019
        {Qelbase::drLeft, cgmMove, 50, {150, 10}, clRed},
        {Qelbase::drLeft, cgmStretch, 50, {295, 10}, clBlue},
        // 10 rows of 20 upward: line 9 is row 14, k = Round(1023 * 9 / 10) = 921.
        {Qelbase::drUp, cgmStretch, 50, {50, 14}, 0x1900E5},
        {Qelbase::drUp, cgmStretch, 50, {50, 23}, clBlue},
        {Qelbase::drDown, cgmStretch, 50, {50, 13}, 0x1900E5},
        {Qelbase::drDown, cgmMove, 50, {50, 13}, clRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.dir) << " " << int(c.mode) << " " << c.value);
        PlainBar bar;
        bar.SetColorGrad(true);
        bar.SetDirection(c.dir);
        bar.SetColorMapMode(c.mode);
        bar.SetPBarValue(c.value);
        auto shot = Shot(bar);
        EXPECT_EQ(PixelAt(*shot, c.pixel.X, c.pixel.Y), c.expected);
    }
}

// At a grid distance of 1 every column of the bar stays blue, so that distance draws no lines.
TEST(ProgBarPaint, GridLinesOnlyAcrossTheBar) {
    PlainBar bar;
    bar.SetPBarValue(50);
    bar.SetColorGrid(clLime);
    bar.SetGridDist(1);
    auto shot = Shot(bar);
    // Row 10 is sampled across the whole 146-column bar.
    for (int x = 4; x < 150; ++x) ASSERT_EQ(PixelAt(*shot, x, 10), clBlue) << x;

    // Lines at L, L + 10, ... up to the bar's end inclusive: 150 columns end at x_e = 154.
    bar.SetPBarMax(292);
    bar.SetPBarValue(150);
    bar.SetGridDist(10);
    shot = Shot(bar);
    for (int x = 4; x < 296; ++x) {
        // Lime where a line falls, blue on the bar, background beyond; column 154 is past the bar
        // but still gets its line. Rows 10 and 23 are both checked so the lines run the full
        // height.
        const TColor want = x <= 154 && (x - 4) % 10 == 0 ? clLime : (x < 154 ? clBlue : kBack);
        ASSERT_EQ(PixelAt(*shot, x, 10), want) << x;
        ASSERT_EQ(PixelAt(*shot, x, 23), want) << x;
    }

    // Upward the lines run from the bottom row while they stay on the bar.
    bar.SetPBarMax(100);
    bar.SetPBarValue(50);
    bar.SetDirection(Qelbase::drUp);
    bar.SetGridDist(5);
    shot = Shot(bar);
    for (int y = 4; y < 24; ++y) {
        // The bar covers rows 23 up to 14, so the lines fall on rows 23 and 18, while row 13 is
        // off the bar and gets none.
        const TColor want = y == 23 || y == 18 ? clLime : (y >= 14 ? clBlue : kBack);
        EXPECT_EQ(PixelAt(*shot, 50, y), want) << y;
    }
}

// Values far outside the range, an empty or reversed range and odd margins paint without
// running away; an empty range or an undefined fraction draws no bar at all.
TEST(ProgBarPaint, ExtremeValuesAndGeometry) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double min, max, value;
        TColor at10, at290;  // pixels (10, 10) and (290, 10)
    };
    // Equal ends draw nothing for any value. The reversed range 100 to 0 at 90 gives the fraction
    // (90 - 100) / (0 - 100) = 0.1, so only the start is covered. Values past Max, infinity
    // included, fill the whole area, and -inf fills none.
    const Case cases[] = {
        {50, 50, 50, kBack, kBack},           {50, 50, 70, kBack, kBack},
        {0, 100, std::nan(""), kBack, kBack}, {0, 100, 1e300, clBlue, clBlue},
        {0, 100, inf, clBlue, clBlue},        {0, 100, -inf, kBack, kBack},
        {100, 0, 90, clBlue, kBack},          {0, 100, 150, clBlue, clBlue},
    };
    // Gradient and grid paths run the same cases to check that they finish; only the solid
    // pictures are checked.
    for (bool gradient : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.min << " " << c.max << " " << c.value);
            PlainBar bar;
            bar.SetColorGrad(gradient);
            bar.SetColorMapMode(cgmMove);
            // The grid is blue like a solid bar, so its lines cannot change the checked pixels.
            bar.SetGridDist(2);
            bar.SetColorGrid(clBlue);
            bar.SetPBarMin(c.min);
            bar.SetPBarMax(c.max);
            bar.SetPBarValue(c.value);
            auto shot = Shot(bar);
            if (!gradient) {
                EXPECT_EQ(PixelAt(*shot, 10, 10), c.at10);
                EXPECT_EQ(PixelAt(*shot, 290, 10), c.at290);
            }
        }

    // A solid bar below Min reaches back over the margin, under where the frames go.
    PlainBar below;
    below.SetPBarValue(-1);  // Round(-2.92) = -3 columns: 1..3
    auto shot = Shot(below);
    // Columns 1 to 3 are blue, column 0 stays margin, and column 4, the first inner column, shows
    // the background.
    EXPECT_EQ(PixelAt(*shot, 1, 10), clBlue);
    EXPECT_EQ(PixelAt(*shot, 0, 10), kMargin);
    EXPECT_EQ(PixelAt(*shot, 4, 10), kBack);

    // Zero- and one-pixel controls with margins far below zero or wider than the control take a
    // huge value, a gradient and a grid, and the width must stay as given.
    for (auto [w, h, margin] : {std::tuple{0, 0, 4}, {1, 1, 4}, {10, 5, -20}, {300, 28, 500}}) {
        TProgBar bar(nullptr);
        bar.SetBounds(0, 0, w, h);
        bar.SetMarginLeft(margin);
        bar.SetMarginTop(margin);
        bar.SetColorGrad(true);
        bar.SetGridDist(3);
        bar.SetPBarValue(1e9);
        EXPECT_EQ(bar.GetWidth(), w);
    }
}

// Fill and margin are both yellow so only frame pixels differ; any colour outside the legend
// becomes '?' and fails its row. fsNone and the value 6 draw nothing.
TEST(ProgBarPaint, FrameStyles) {
    // 8 x 6 control, outer frame only: . margin, D dark, H highlight, S shadow.
    struct Case {
        Qelbase::TFrameStyle style;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {Qelbase::fsNone, {"........", "........", "........", "........", "........", "........"}},
        {Qelbase::fsSimple,
         {"SSSSSSSS", "S......S", "S......S", "S......S", "S......S", "SSSSSSSS"}},
        {Qelbase::fsLowered,
         {"SSSSSSS.", "SDDDDDSH", "SD....SH", "SD....SH", "SSSSSSSH", ".HHHHHHH"}},
        {Qelbase::fsRaised,
         {"SSSSSSS.", "SHHHHHSD", "SH....SD", "SH....SD", "SSSSSSSD", ".DDDDDDD"}},
        {Qelbase::fsEmbossed,
         {"HHHHHHH.", "HSSSSSHS", "HS....HS", "HS....HS", "HHHHHHHS", ".SSSSSSS"}},
        {Qelbase::fsEngraved,
         {"SSSSSSS.", "SHHHHHSH", "SH....SH", "SH....SH", "SSSSSSSH", ".HHHHHHH"}},
        {static_cast<Qelbase::TFrameStyle>(6),
         {"........", "........", "........", "........", "........", "........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        PlainBar bar;
        bar.SetBounds(0, 0, 8, 6);
        bar.SetColorMargin(clYellow);
        bar.SetColorBakG(clYellow);
        bar.SetPBarValue(0);
        bar.SetOuterFrameStyle(c.style);
        auto shot = Shot(bar);
        for (int y = 0; y < 6; ++y) {
            std::string row;
            for (int x = 0; x < 8; ++x) {
                const TColor p = PixelAt(*shot, x, y);
                // Each pixel becomes one letter, so a whole row can be compared with the expected
                // string at once.
                row += p == clYellow  ? '.'
                       : p == clBlack ? 'D'
                       : p == clGray  ? 'S'
                       : p == clWhite ? 'H'
                                      : '?';
            }
            EXPECT_EQ(row, c.rows[y]) << y;
        }
    }
}

// A simple inner frame draws a grey line around the inner area, from column 4 to the last pixel
// (295, 23), and leaves column 296 as margin.
TEST(ProgBarPaint, ColorSchemeAndInnerFrame) {
    PlainBar bar;
    bar.SetPBarValue(0);
    bar.SetInnerFrameStyle(Qelbase::fsSimple);
    auto shot = Shot(bar);
    EXPECT_EQ(PixelAt(*shot, 4, 10), clGray);    // left edge of the inner area
    EXPECT_EQ(PixelAt(*shot, 295, 23), clGray);  // its last pixel
    EXPECT_EQ(PixelAt(*shot, 296, 10), kMargin);
    bar.SetColorScheme(Qelbase::csSystem);
    EXPECT_EQ(bar.GetShadowColor(), clBtnShadow);
    EXPECT_EQ(bar.GetHighlightColor(), clBtnHighlight);
    shot = Shot(bar);
    // Under csSystem the frame takes the button shadow colour, compared with the capture through
    // ColorToRGB.
    EXPECT_EQ(PixelAt(*shot, 4, 10), ColorToRGB(clBtnShadow));
    bar.SetColorScheme(Qelbase::csGrayWhite);
    EXPECT_EQ(bar.GetShadowColor(), clGray);
    EXPECT_EQ(bar.GetHighlightColor(), clWhite);
}

// Decimals of zero or more give fixed notation, so 0.5 rounds to "1". -1 and -2 give scientific
// notation with one decimal and an exponent of two or four digits, with a space where a plus sign
// would go; an exponent that needs three digits, such as 150 or -150, gives eight asterisks at -1.
TEST(ProgBarText, ValueTexts) {
    struct Case {
        double value;
        int32_t decimals;
        std::string expected;
    };
    const Case cases[] = {
        {10, 0, "10"},
        {10, 2, "10.00"},
        {-3.14159, 1, "-3.1"},
        {0.5, 0, "1"},
        {12345, -2, " 1.2E+0004"},
        {12345, -1, " 1.2E+04"},
        {-0.00123, -1, "-1.2E-03"},
        {1e150, -2, " 1.0E+0150"},
        {1e150, -1, "********"},
        {1e-150, -1, "********"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgBarValueText(c.value, c.decimals), c.expected)
            << c.value << " " << c.decimals;
}

// The box around the dark pixels of region (the value text is black on silver).
TRect InkBox(TBitmap& b, const TRect& region) {
    TRect box{region.Right, region.Bottom, region.Left, region.Top};
    for (int32_t y = region.Top; y < region.Bottom; ++y)
        for (int32_t x = region.Left; x < region.Right; ++x) {
            const TColor p = PixelAt(b, x, y);
            // A pixel counts as ink only when its three channels sum to 300 or less; lighter
            // pixels are skipped.
            if (GetRValue(p) + GetGValue(p) + GetBValue(p) > 300) continue;
            box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                   std::max(box.Bottom, y + 1)};
        }
    return box;
}

// The reference point is (150, 60) on a 300 x 120 bar. The text "0.000" (value 0 at 3 decimals) is
// measured with the capture's own canvas font.
TEST(ProgBarText, ReferencePointByAlignmentAndAngle) {
    struct Case {
        TAlignment align;
        int32_t angle;
    };
    const Case cases[] = {{taCenter, 0},       {taLeftJustify, 0}, {taRightJustify, 0},
                          {taLeftJustify, 90}, {taCenter, 90},     {taRightJustify, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.align) << " " << c.angle);
        PlainBar bar;
        bar.SetBounds(0, 0, 300, 120);
        bar.SetPBarValue(0);
        bar.SetColorMargin(kBack);
        bar.SetTextPosX(150);
        bar.SetTextPosY(60);
        bar.SetTextDecPl(3);
        bar.SetAlignment(c.align);
        bar.SetTextAngle(c.angle);
        bar.SetShowValue(true);
        auto shot = Shot(bar);
        const TRect ink = InkBox(*shot, Rect(0, 0, 300, 120));
        const int32_t tw = shot->GetCanvas()->TextWidth("0.000");
        ASSERT_LT(ink.Left, ink.Right);
        // Along the text, the ink starts (or ends, or is centred) at the reference point;
        // across it, it is centred there.
        const double along = c.align == taLeftJustify ? 0 : c.align == taCenter ? 0.5 : 1;
        const double phi = c.angle * M_PI / 180;
        const double startX = 150 - along * tw * std::cos(phi);
        const double startY = 60 + along * tw * std::sin(phi);
        const double midX = (ink.Left + ink.Right) / 2.0, midY = (ink.Top + ink.Bottom) / 2.0;
        // At 90 degrees the text runs upward, so its ink ends at startY at the bottom; at 180 it
        // runs leftward. With right justification at 180, startX = 150 + tw and the ink spans 150
        // to 150 + tw. The tolerances of 3 and 4 pixels leave room for glyph edges.
        if (c.angle == 90) {
            EXPECT_NEAR(midX, 150, 3);
            EXPECT_NEAR(ink.Bottom, startY, 3);
            EXPECT_NEAR(ink.Bottom - ink.Top, tw, 4);
        } else {
            EXPECT_NEAR(midY, 60, 3);
            const double expectLeft = c.angle == 0 ? startX : startX - tw;
            EXPECT_NEAR(ink.Left, expectLeft, 3);
            EXPECT_NEAR(ink.Right - ink.Left, tw, 4);
        }
    }
}

// The handler sees the default text "0" for value 0. An empty replacement leaves the area around
// TextPosX 150 without ink, and "Ready" is drawn at its own width.
TEST(ProgBarText, OnShowValueRewritesTheText) {
    PlainBar bar;
    bar.SetPBarValue(0);
    bar.SetTextPosX(150);
    std::vector<std::string> seen;
    std::string replacement = "";
    bar.OnShowValue = [&](TObject* sender, std::string& text) {
        EXPECT_EQ(sender, &bar);
        seen.push_back(text);
        text = replacement;
    };
    bar.SetShowValue(true);
    auto shot = Shot(bar);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "0");
    TRect ink = InkBox(*shot, Rect(100, 0, 200, 28));
    EXPECT_GE(ink.Left, ink.Right);  // nothing written

    replacement = "Ready";
    shot = Shot(bar);
    ink = InkBox(*shot, Rect(100, 0, 200, 28));
    EXPECT_NEAR(ink.Right - ink.Left, shot->GetCanvas()->TextWidth("Ready"), 3);
}

// Paints are counted through OnShowValue, which each paint that shows the value text calls.
TEST(ProgBarSetters, ClampingAndRepaints) {
    TProgBar bar(nullptr);
    int paints = 0;
    // The setters below clamp the angle to 0..360, the decimals to -2..10, x to 0..300 (the width)
    // and y to 0..28 (the height).
    bar.OnShowValue = [&](TObject*, std::string&) { ++paints; };
    struct Case {
        void (TProgBar::*set)(int32_t);
        int32_t (TProgBar::*get)() const;
        int32_t in, stored;
    };
    const Case cases[] = {
        {&TProgBar::SetTextAngle, &TProgBar::GetTextAngle, 400, 360},
        {&TProgBar::SetTextAngle, &TProgBar::GetTextAngle, -1, 0},
        {&TProgBar::SetTextDecPl, &TProgBar::GetTextDecPlaces, -5, -2},
        {&TProgBar::SetTextDecPl, &TProgBar::GetTextDecPlaces, 11, 10},
        {&TProgBar::SetTextPosX, &TProgBar::GetTextPosX, -3, 0},
        {&TProgBar::SetTextPosX, &TProgBar::GetTextPosX, 301, 300},
        {&TProgBar::SetTextPosY, &TProgBar::GetTextPosY, 29, 28},
    };
    // Each setter is called twice with the same input; the second call repaints as well, so these
    // setters do not compare.
    for (const Case& c : cases) {
        const int before = paints;
        (bar.*c.set)(c.in);
        EXPECT_EQ((bar.*c.get)(), c.stored) << c.in;
        EXPECT_EQ(paints, before + 1);
        (bar.*c.set)(c.in);  // these repaint also without a change
        EXPECT_EQ(paints, before + 2);
    }

    // The comparing setters repaint only on a change.
    int before = paints;
    // All four values equal the defaults, so none of these calls repaints.
    bar.SetPBarValue(10);
    bar.SetGridDist(0);
    bar.SetDirection(Qelbase::drRight);
    bar.SetColorMapMode(cgmStretch);
    EXPECT_EQ(paints, before);
    bar.SetPBarValue(20);
    bar.SetPBarMax(-5);  // Min above Max is kept as given
    EXPECT_EQ(paints, before + 2);
    EXPECT_EQ(bar.GetMax(), -5);
    before = paints;
    // Changing a single table entry does not repaint.
    bar.SetBarColorElem(3, clLime);
    EXPECT_EQ(paints, before);

    // SetRange orders its arguments, so (100, 0) stores Min 0 and Max 100, and equal ends are
    // accepted; the two calls give two repaints.
    bar.SetRange(100, 0);
    EXPECT_EQ(bar.GetMin(), 0);
    EXPECT_EQ(bar.GetMax(), 100);
    bar.SetRange(7, 7);
    EXPECT_EQ(bar.GetMin(), 7);
    EXPECT_EQ(bar.GetMax(), 7);
    EXPECT_EQ(paints, before + 2);

    // Hidden outside the designer, nothing paints; in the designer a hidden bar still does.
    bar.SetVisible(false);
    before = paints;
    bar.SetPBarValue(30);
    EXPECT_EQ(paints, before);
    bar.SetDesigning(true);
    bar.SetPBarValue(40);
    EXPECT_EQ(paints, before + 1);
}

// A 4 x 4 fuchsia bitmap saved to the output folder becomes the background: it shows at (200, 10),
// the bar is drawn over it, and the margin keeps its colour.
TEST(ProgBarBackground, PictureFallbackAndMissingFile) {
    const std::string file = OutputPath("progbar_background.bmp");
    {
        TBitmap picture(4, 4);
        picture.GetCanvas()->GetBrush()->SetColor(clFuchsia);
        picture.GetCanvas()->FillRect(Rect(0, 0, 4, 4));
        picture.SaveToFile(file);
    }
    PlainBar bar;
    bar.SetBakGndFile(file);
    EXPECT_EQ(bar.GetBackGroundImg(), file);
    auto shot = Shot(bar);
    EXPECT_EQ(PixelAt(*shot, 200, 10), clFuchsia);
    EXPECT_EQ(PixelAt(*shot, 10, 10), clBlue);  // the bar lies on the picture
    EXPECT_EQ(PixelAt(*shot, 2, 10), kMargin);

    // A file that cannot be loaded leaves both the old name and the old picture in place.
    bar.SetBakGndFile(OutputPath("no such picture.bmp"));
    EXPECT_EQ(bar.GetBackGroundImg(), file);
    EXPECT_EQ(PixelAt(*Shot(bar), 200, 10), clFuchsia);

    // An empty name removes the picture and brings back the plain background.
    bar.SetBakGndFile("");
    EXPECT_EQ(bar.GetBackGroundImg(), "");
    EXPECT_EQ(PixelAt(*Shot(bar), 200, 10), kBack);
}

// Every setting is changed from its default, so that each check below can show it was copied.
TEST(ProgBarCopy, AssignCopiesEverySettingAndAnIndependentPicture) {
    const std::string file = OutputPath("progbar_assign.bmp");
    {
        TBitmap picture(2, 2);
        picture.GetCanvas()->GetBrush()->SetColor(clTeal);
        picture.GetCanvas()->FillRect(Rect(0, 0, 2, 2));
        picture.SaveToFile(file);
    }
    TProgBar source(nullptr);
    source.SetOuterFrameStyle(Qelbase::fsEmbossed);
    source.SetInnerFrameStyle(Qelbase::fsNone);
    source.SetRange(-5, 5);
    source.SetPBarValue(2.5);
    source.SetDirection(Qelbase::drUp);
    source.SetColorMin(clLime);
    source.SetBarColorElem(7, clAqua);
    source.SetBakGndFile(file);
    source.SetColorMargin(clNavy);
    source.SetColorBakG(clOlive);
    source.SetColorGrad(true);
    source.SetColorGrid(clPurple);
    source.SetGridDist(6);
    source.SetColorScheme(Qelbase::csSystem);
    source.SetColorMapMode(cgmCover);
    source.SetMarginLeft(1);
    source.SetMarginRight(2);
    source.SetMarginTop(3);
    source.SetMarginBottom(5);
    source.SetTextPosX(40);
    source.SetTextPosY(7);
    source.SetTextDecPl(-1);
    source.SetTextAngle(45);
    source.SetAlignment(taRightJustify);
    source.SetShowValue(false);
    int calls = 0;
    source.OnShowValue = [&](TObject*, std::string&) { ++calls; };

    TProgBar dest(nullptr);
    dest.Assign(&source);
    EXPECT_EQ(dest.GetFrameStyleOuter(), Qelbase::fsEmbossed);
    EXPECT_EQ(dest.GetFrameStyleInner(), Qelbase::fsNone);
    EXPECT_EQ(dest.GetMin(), -5);
    EXPECT_EQ(dest.GetMax(), 5);
    EXPECT_EQ(dest.GetValue(), 2.5);
    EXPECT_EQ(dest.GetDirection(), Qelbase::drUp);
    for (int i : {0, 7, 500, 1023}) EXPECT_EQ(dest.GetBarColorElem(i), source.GetBarColorElem(i));
    EXPECT_EQ(dest.GetBarColorElem(7), clAqua);
    EXPECT_EQ(dest.GetBackGroundImg(), file);
    EXPECT_EQ(dest.GetColorMargin(), clNavy);
    EXPECT_EQ(dest.GetColorBackGnd(), clOlive);
    EXPECT_TRUE(dest.GetShowColorGradient());
    EXPECT_EQ(dest.GetColorGrid(), clPurple);
    EXPECT_EQ(dest.GetGridDist(), 6);
    EXPECT_EQ(dest.GetColorScheme(), Qelbase::csSystem);
    EXPECT_EQ(dest.GetShadowColor(), clBtnShadow);
    EXPECT_EQ(dest.GetColorMapMode(), cgmCover);
    EXPECT_EQ(dest.GetMarginLeft(), 1);
    EXPECT_EQ(dest.GetMarginRight(), 2);
    EXPECT_EQ(dest.GetMarginTop(), 3);
    EXPECT_EQ(dest.GetMarginBottom(), 5);
    EXPECT_EQ(dest.GetTextPosX(), 40);
    EXPECT_EQ(dest.GetTextPosY(), 7);
    EXPECT_EQ(dest.GetTextDecPlaces(), -1);
    EXPECT_EQ(dest.GetTextAngle(), 45);
    EXPECT_EQ(dest.GetTextAlignment(), taRightJustify);
    EXPECT_FALSE(dest.GetTextVisible());
    ASSERT_TRUE(dest.OnShowValue);
    std::string t;
    dest.OnShowValue(&dest, t);
    EXPECT_EQ(calls, 1);

    // The picture is a copy of its own.
    source.GetBackGroundPicture()->GetCanvas()->SetPixels(0, 0, clRed);
    EXPECT_EQ(dest.GetBackGroundPicture()->GetCanvas()->GetPixels(0, 0), clTeal);

    // AssignTo copies into another bar in the same way as Assign.
    TProgBar third(nullptr);
    dest.AssignTo(&third);
    EXPECT_EQ(third.GetValue(), 2.5);
    EXPECT_EQ(third.GetBarColorElem(7), clAqua);

    // Anything but a progress bar is left to the inherited handling, which refuses it.
    TFont font;
    EXPECT_THROW(third.Assign(&font), Exception);
    EXPECT_THROW(third.AssignTo(&font), Exception);
    // The refused calls leave the bar's value unchanged.
    EXPECT_EQ(third.GetValue(), 2.5);
}

// Each pair names a published property and a non-default value, written as it appears in a form
// file.
TEST(ProgBarForm, PublishedPropertiesRoundTrip) {
    const char* const changed[][2] = {
        {"FrameStyleOuter", "fsEngraved"},
        {"FrameStyleInner", "fsSimple"},
        {"Value", "42.5"},
        {"Max", "80.0"},
        {"Min", "-20.0"},
        {"Direction", "drLeft"},
        {"ColorMin", "clYellow"},
        {"ColorMax", "clGreen"},
        {"ColorMargin", "clMaroon"},
        {"ColorBackGnd", "clCream"},
        {"ShowColorGradient", "True"},
        {"ColorGrid", "clWhite"},
        {"GridDist", "12"},
        {"ColorScheme", "csSystem"},
        {"ColorMapMode", "cgmMove"},
        {"MarginLeft", "6"},
        {"MarginRight", "7"},
        {"MarginTop", "2"},
        {"MarginBottom", "3"},
        {"TextPosX", "100"},
        {"TextPosY", "9"},
        {"TextDecPlaces", "-2"},
        {"TextAngle", "270"},
        {"TextAlignment", "taLeftJustify"},
        {"TextVisible", "False"},
    };
    TProgBar original(nullptr);
    original.SetName("ProgBar1");
    const auto copy = test::RoundTripProperties(original, changed);
    ASSERT_NE(copy, nullptr);
    // After streaming, the table is rebuilt from the new ends, so entry 500 is interpolated
    // between yellow and green.
    EXPECT_EQ(copy->GetBarColorElem(500), InterpolateColor(clYellow, clGreen, 500.0 / 1023));

    Register();
    const auto classes = GetPaletteClasses("QEL-Gui");
    EXPECT_NE(std::find(classes.begin(), classes.end(), ClassOf<TProgBar>()), classes.end());
}

// Each picture is kept for a look; the pixels its state fixes are checked: where the bar ends
// and which colour of the table the bar's lines there take.
TEST(ProgBarPictures, WriteStates) {
    // A default bar read only for its colour table.
    const TProgBar table(nullptr);  // the default colour table, blue to red
    struct Pixel {
        TPoint at;
        TColor color;
    };
    struct State {
        const char* name;
        void (*setup)(TProgBar&);
        std::vector<Pixel> pixels;
    };
    const State states[] = {
        // 10 % of 292 columns: the bar ends before column 33.
        {"progbar_default.png", [](TProgBar&) {}, {{{32, 8}, clBlue}, {{33, 8}, kBack}}},
        // 70 %: 204 lines, columns 4..207; line i takes entry Round(1023 i / 204).
        {"progbar_stretch.png",
         [](TProgBar& b) {
             b.SetColorGrad(true);
             b.SetPBarValue(70);
             b.SetGridDist(10);
             b.SetTextPosX(150);
         },
         {{{6, 8}, table.GetBarColorElem(10)},
          {{207, 8}, table.GetBarColorElem(1018)},
          {{208, 8}, kBack}}},
        // 40 % to the left: 117 lines from column 295 down to 179; moving with the bar, its
        // last line takes the last entry.
        {"progbar_move_left.png",
         [](TProgBar& b) {
             b.SetColorGrad(true);
             b.SetColorMapMode(cgmMove);
             b.SetDirection(Qelbase::drLeft);
             b.SetPBarValue(40);
             b.SetOuterFrameStyle(Qelbase::fsEmbossed);
             b.SetTextPosX(280);
         },
         {{{179, 8}, clRed}, {{178, 8}, kBack}}},
        // 60 % of 152 rows upwards: 91 lines from row 155 up to row 65, which covers the map
        // only up to entry Round(1023 * 90 / 152).
        {"progbar_up_rotated.png",
         [](TProgBar& b) {
             b.SetBounds(0, 0, 40, 160);
             b.SetColorGrad(true);
             b.SetColorMapMode(cgmCover);
             b.SetDirection(Qelbase::drUp);
             b.SetPBarValue(60);
             b.SetTextAngle(90);
             b.SetTextPosX(20);
             b.SetTextPosY(80);
             b.SetTextDecPl(1);
         },
         {{{8, 65}, table.GetBarColorElem(606)}, {{8, 64}, kBack}}},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        TProgBar bar(nullptr);
        // Each setup runs on a default bar of 300 x 28, or 40 x 160 for the rotated state, with
        // frames and value text. The default lowered inner frame covers columns 4 and 5, so the
        // checks start at column 6.
        s.setup(bar);
        auto shot = Shot(bar);
        // The picture is saved before its pixels are checked, so a failing state can still be
        // viewed.
        shot->SaveToFile(OutputPath(s.name));
        for (const Pixel& p : s.pixels)
            EXPECT_EQ(PixelAt(*shot, p.at.X, p.at.Y), p.color) << p.at.X << "," << p.at.Y;
    }
}

}  // namespace
}  // namespace qel::Progbar
