#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gui/meter.h"
#include "tests/gui/meter_support.h"
#include "tests/support/pixmap.h"

namespace qel::Meter {
namespace {

using test::PixelAt;

// A lamp at its top-left corner: black box, light bottom and right, light grey inner bottom and
// right, grey inner top and left, the lamp colour F in the middle.
constexpr const char* kLamp = R"(
    KKKKKKKKKK
    KGGGGGGGGW
    KGFFFFFFSW
    KGFFFFFFSW
    KGFFFFFFSW
    KGFFFFFFSW
    KGFFFFFFSW
    KGFFFFFFSW
    KGSSSSSSSW
    KWWWWWWWWW
)";

TEST(MeterLamps, HighLampActiveLowLampPassive) {
    test::ShotMeter m;
    m.SetLimWatActCol(clRed);
    m.SetLimWatPsvCol(clBlue);
    m.SetValue(1);
    auto shot = m.Shot();
    const ::qel::test::Legend active{
        {clBlack, 'K'}, {0x808080, 'G'}, {clWhite, 'W'}, {0xC0C0C0, 'S'}, {clRed, 'F'}};
    const ::qel::test::Legend passive{
        {clBlack, 'K'}, {0x808080, 'G'}, {clWhite, 'W'}, {0xC0C0C0, 'S'}, {clBlue, 'F'}};
    EXPECT_TRUE(::qel::test::MatchesPixelMap(*shot, kLamp, active, {269, 16}));
    EXPECT_TRUE(::qel::test::MatchesPixelMap(*shot, kLamp, passive, {18, 16}));

    m.SetValue(0);  // the low threshold: under-range
    shot = m.Shot();
    EXPECT_EQ(PixelAt(*shot, 273, 20), clBlue);
    EXPECT_EQ(PixelAt(*shot, 22, 20), clRed);

    m.SetLimWatHighOn(false);
    m.SetLimWatLowOn(false);
    shot = m.Shot();
    EXPECT_EQ(test::CountInk(*shot, Rect(269, 16, 279, 26)), 0);
    EXPECT_EQ(test::CountInk(*shot, Rect(18, 16, 28, 26)), 0);
}

TEST(MeterHub, HalfDiscOnAStemByDefault) {
    test::ShotMeter m;
    m.SetValue(0.5);
    auto shot = m.Shot();
    const TColor cover = ColorToRGB(clBtnFace);
    // Stem from the pivot row (191) to the bottom rim (199), x 124..171.
    EXPECT_EQ(PixelAt(*shot, 148, 195), cover);
    for (int y = 191; y < 199; ++y) {
        EXPECT_EQ(PixelAt(*shot, 124, y), clWhite) << y;   // light left edge
        EXPECT_EQ(PixelAt(*shot, 171, y), 0x808080) << y;  // dark right edge
        EXPECT_EQ(PixelAt(*shot, 123, y), clWhite) << y;   // the dial beside it
        EXPECT_EQ(PixelAt(*shot, 172, y), clWhite) << y;
    }
    EXPECT_EQ(PixelAt(*shot, 148, 180), cover);    // half disc above the pivot
    EXPECT_EQ(PixelAt(*shot, 148, 167), clWhite);  // its light upper rim
    EXPECT_EQ(PixelAt(*shot, 148, 166), clBlack);  // the needle's outline just above
    // The window edge: light bottom and right, dark top and left.
    EXPECT_EQ(PixelAt(*shot, 60, 199), clWhite);
    EXPECT_EQ(PixelAt(*shot, 287, 100), clWhite);
    EXPECT_EQ(PixelAt(*shot, 100, 8), 0x808080);
    EXPECT_EQ(PixelAt(*shot, 9, 100), 0x808080);
}

TEST(MeterHub, FullDiscForTheWideLayouts) {
    test::ShotMeter m;
    m.SetMeterLayout(mlCirc300);
    m.SetValue(0.5);
    auto shot = m.Shot();
    // Pivot (148, 110), radius 24: light upper-left half of the rim, dark lower-right.
    EXPECT_EQ(PixelAt(*shot, 148, 110), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelAt(*shot, 124, 110), clWhite);
    EXPECT_EQ(PixelAt(*shot, 171, 110), 0x808080);
    EXPECT_EQ(PixelAt(*shot, 148, 133), 0x808080);
    EXPECT_EQ(PixelAt(*shot, 140, 150), clWhite);  // no stem below
}

TEST(MeterHub, NoHubLeavesThePivotOpen) {
    test::ShotMeter m;
    m.SetAnchorCovrd(false);
    m.GetNeedleLayout()->SetColorFill(clRed);
    m.GetNeedleLayout()->SetColorLine(clRed);
    m.SetValue(0.5);
    auto shot = m.Shot();
    EXPECT_EQ(PixelAt(*shot, 148, 185), clRed);
    EXPECT_EQ(PixelAt(*shot, 130, 195), clWhite);
}

TEST(MeterHub, PictureHubShowsTheDialThroughColourIndexZero) {
    // Palette entries 0 and 255 deliberately not black and white.
    std::vector<TColor> palette(256, clGreen);
    palette[1] = clRed;
    palette[255] = clYellow;
    const std::string file = test::WriteBmp("meter_hub8.bmp", 16, 16, palette, [](int x, int y) {
        return TColor(x >= 4 && x < 12 && y >= 4 && y < 12 ? 1 : 0);
    });
    test::ShotMeter m;
    m.SetACoverFname(file);
    ASSERT_EQ(m.GetAnchorImage(), file);
    m.SetValue(0.5);
    auto shot = m.Shot();
    shot->SaveToFile(test::OutputPath("meter_picture_hub.png"));
    // The picture is centred on the pivot (148, 191): rows 183..198, columns 140..155.
    EXPECT_EQ(PixelAt(*shot, 148, 191), clRed);
    EXPECT_EQ(PixelAt(*shot, 144, 187), clRed);
    EXPECT_EQ(PixelAt(*shot, 141, 184), clWhite);
    EXPECT_EQ(PixelAt(*shot, 154, 197), clWhite);
    EXPECT_EQ(PixelAt(*shot, 148, 184), clBlack);  // the needle shows through too

    const std::string truecolour =
        test::WriteBmp("meter_hub24.bmp", 16, 16, {}, [](int, int) { return clBlue; });
    m.SetACoverFname(truecolour);
    shot = m.Shot();
    EXPECT_EQ(PixelAt(*shot, 141, 184), clBlue);  // no transparent colour: opaque
}

TEST(MeterFrame, Styles) {
    // Mid-edge pixels, left, top, right and bottom: of the outermost ring and of the one inside
    // it; for the styles 4 and 5, of the rectangle one pixel short of the right and bottom
    // edges and of the lines beside it.
    struct Case {
        int style;
        Qelbase::TColorScheme scheme;
        char outer[5], inner[5];
    };
    const Case cases[] = {
        {0, Qelbase::csGrayWhite, "cccc", "cccc"}, {1, Qelbase::csGrayWhite, "yyyy", "cccc"},
        {2, Qelbase::csGrayWhite, "sshh", "cccc"}, {3, Qelbase::csGrayWhite, "hhss", "cccc"},
        {4, Qelbase::csGrayWhite, "hhhh", "ssss"}, {5, Qelbase::csGrayWhite, "ssss", "hhhh"},
        {6, Qelbase::csGrayWhite, "cccc", "cccc"}, {3, Qelbase::csSystem, "HHSS", "cccc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " scheme " << int(c.scheme));
        test::ShotMeter m;
        m.SetColorBakG(clYellow);
        m.SetColorCover(clTeal);
        m.SetColorScheme(c.scheme);
        m.SetFrameStyle(static_cast<Qelbase::TFrameStyle>(c.style));
        auto shot = m.Shot();
        auto colour = [](char k) -> TColor {
            switch (k) {
                case 'c':
                    return clTeal;
                case 'y':
                    return clYellow;
                case 's':
                    return 0x808080;
                case 'h':
                    return clWhite;
                case 'S':
                    return ColorToRGB(clBtnShadow);
                default:
                    return ColorToRGB(clBtnHighlight);
            }
        };
        const bool ridge = c.style == 4 || c.style == 5;
        const TPoint outer[] = {
            {0, 100}, {148, 0}, {ridge ? 295 : 296, 100}, {148, ridge ? 207 : 208}};
        const TPoint inner[] = {
            {1, 100}, {148, 1}, {ridge ? 296 : 295, 100}, {148, ridge ? 208 : 207}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(PixelAt(*shot, outer[i].X, outer[i].Y), colour(c.outer[i])) << "outer " << i;
            EXPECT_EQ(PixelAt(*shot, inner[i].X, inner[i].Y), colour(c.inner[i])) << "inner " << i;
        }
    }
}

TEST(MeterNeedle, ShadowLiesUpAndLeftForPositiveOffsets) {
    test::ShotMeter m;
    TNeedleLayout* n = m.GetNeedleLayout();
    n->SetColorFill(clRed);
    n->SetColorLine(clRed);
    n->SetShadowColor(clBlue);
    n->SetShadowDx(3);
    n->SetShadowDy(3);
    m.SetValue(0.5);  // straight up: tip at (148, 191 - 171)
    auto shot = m.Shot();
    EXPECT_EQ(PixelAt(*shot, 148, 100), clRed);
    EXPECT_EQ(PixelAt(*shot, 145, 100), clBlue);
    EXPECT_EQ(PixelAt(*shot, 151, 100), clWhite);
    EXPECT_EQ(PixelAt(*shot, 148, 20), clRed);   // tip
    EXPECT_EQ(PixelAt(*shot, 145, 17), clBlue);  // tip of the shadow
    EXPECT_EQ(PixelAt(*shot, 142, 17), clWhite);

    n->SetArrowThick(7);
    shot = m.Shot();
    EXPECT_EQ(PixelAt(*shot, 150, 100), clRed);  // the shaft now has width
    EXPECT_EQ(PixelAt(*shot, 142, 100), clBlue);
}

TEST(MeterNeedle, HandlersAndTheSecondaryNeedle) {
    test::ShotMeter m;
    m.SetValue(0.5);
    m.GetNeedleLayoutSec()->SetVisible(true);
    m.SetValue2(0);  // never drawn
    auto shot = m.Shot();
    EXPECT_EQ(PixelAt(*shot, 100, 143), clWhite);  // on the 135 degree ray
    EXPECT_EQ(PixelAt(*shot, 148, 100), clBlack);  // without thickness the shaft is the outline

    m.GetNeedleLayout()->SetVisible(false);  // drawn all the same
    EXPECT_EQ(PixelAt(*m.Shot(), 148, 100), clBlack);

    int calls = 0;
    m.OnBeforeDrawNeedle = [&](TObject* sender, TCanvas* canvas, bool& drawn) {
        ++calls;
        EXPECT_FALSE(drawn);
        EXPECT_EQ(canvas->GetBrush()->GetStyle(), bsClear);
        drawn = true;
    };
    shot = m.Shot();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(PixelAt(*shot, 148, 100), clWhite);
    // The brush stays clear: cover plate and lamps are drawn as outlines.
    EXPECT_EQ(PixelAt(*shot, 148, 7), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelAt(*shot, 148, 4), clWhite);
    EXPECT_EQ(PixelAt(*shot, 273, 20), clWhite);

    std::vector<TColor> seen;
    m.OnMeterRendered = [&](TObject*, TCanvas* canvas) {
        seen.push_back(canvas->GetPixels(269, 16));  // the lamps are drawn already
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(clFuchsia);
        canvas->FillRect(Rect(0, 0, 297, 209));
    };
    shot = m.Shot();
    EXPECT_EQ(seen, std::vector<TColor>{clBlack});
    EXPECT_EQ(PixelAt(*shot, 148, 100), clFuchsia);
    EXPECT_EQ(PixelAt(*shot, 0, 100), clWhite);  // only the frame comes after
}

TEST(MeterNeedle, DegenerateNeedlesDrawWithoutHarm) {
    test::ShotMeter m;
    TNeedleLayout* n = m.GetNeedleLayout();
    n->SetNeedleLength(0);  // the head around the pivot
    n->SetArrowSize1(-50);
    n->SetBackShift1(100000);
    n->SetArrowThick(-9);
    m.SetValue(0.3);
    auto shot = m.Shot();
    EXPECT_EQ(PixelAt(*shot, 100, 100), clWhite);
}

bool SamePicture(TBitmap& a, TBitmap& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        for (int32_t x = 0; x < a.GetWidth(); ++x)
            if (PixelAt(a, x, y) != PixelAt(b, x, y)) return false;
    return true;
}

// Sizes and offsets near the ends of the integer range paint like merely huge ones: a shadow
// moved off the dial is not seen, a shaft or head wider than the control looks the same.
TEST(MeterNeedle, ExtremeSizesAndOffsetsPaintLikeHugeOnes) {
    constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN, kHuge = 1 << 24;
    struct Case {
        void (TNeedleLayout::*set)(int32_t);
        int32_t extreme, huge;
    };
    const Case cases[] = {
        {&TNeedleLayout::SetShadowDx, kMin, 0},       {&TNeedleLayout::SetShadowDx, kMax, 0},
        {&TNeedleLayout::SetShadowDy, kMin, 0},       {&TNeedleLayout::SetShadowDy, kMax, 0},
        {&TNeedleLayout::SetArrowThick, kMax, kHuge}, {&TNeedleLayout::SetArrowThick, kMin, -kHuge},
        {&TNeedleLayout::SetArrowSize1, kMax, kHuge}, {&TNeedleLayout::SetBackShift1, kMin, -kHuge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extreme << " / " << c.huge);
        test::ShotMeter m;
        m.GetNeedleLayout()->SetShadowColor(clBlue);
        m.SetValue(0.3);
        (m.GetNeedleLayout()->*c.set)(c.huge);
        auto expected = m.Shot();
        (m.GetNeedleLayout()->*c.set)(c.extreme);
        EXPECT_TRUE(SamePicture(*m.Shot(), *expected));
    }
}

}  // namespace
}  // namespace qel::Meter
