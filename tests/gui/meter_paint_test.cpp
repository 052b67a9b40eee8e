/*
 * Paints a TMeter through the shared ShotMeter helper and checks the result pixel by pixel. It
 * covers the scale arc and ticks, the coloured band split by the thresholds, the label event,
 * caption placement, background fill modes, refusal of unreadable, empty or oversized pictures,
 * and every dial layout. Positions are derived from the pivot reported by GetCenterX and
 * GetCenterY. Several tests also save their shots under OutputPath.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/meter.h"
#include "tests/gui/meter_support.h"

namespace qel::Meter {
namespace {

using test::PixelAt;

// A pixel on the ray of a painting angle (degrees) at radius r from the pivot.
TPoint OnRay(const TMeter& m, double degrees, double r) {
    // Angles count anticlockwise from the positive x axis, and y is subtracted because screen rows
    // grow downward. For example, 90 degrees at r 175 from pivot (148,191) gives (148,16).
    const double a = degrees * M_PI / 180;
    return {static_cast<int32_t>(std::lround(m.GetCenterX() + r * std::cos(a))),
            static_cast<int32_t>(std::lround(m.GetCenterY() - r * std::sin(a)))};
}

TEST(MeterPaint, ScaleArcAndLabelledTickAtMin) {
    test::ShotMeter m;
    m.SetValue(0.5);
    auto shot = m.Shot();
    // The top of the arc should be painted in navy at (148,16).
    EXPECT_EQ(PixelAt(*shot, 148, 16), clNavy);  // top of the arc, R = 175 above the pivot
    // The Min tick runs 8 pixels inward from (24, 67) along the 135 degree ray.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(PixelAt(*shot, 24 + i, 67 + i), clNavy) << i;

    m.SetScaleVis(false);
    m.SetUnitLabel("Volt");
    shot = m.Shot();
    // With the scale hidden, both the top of the arc and a point on the Min tick show the white
    // dial again.
    EXPECT_EQ(PixelAt(*shot, 148, 16), clWhite);
    EXPECT_EQ(PixelAt(*shot, 26, 69), clWhite);
    EXPECT_GT(test::CountInk(*shot, Rect(100, 110, 200, 150)), 0);  // the caption stays
}

TEST(MeterPaint, ScaleBandWedgesAndInnerDisc) {
    struct Case {
        double width, low, high;
        double angle, radius;
        TColor expected;
    };
    // The Min end lies on the 135 degree ray, and value 0.5 points straight up, so thresholds 0.3
    // and 0.7 fall at 108 and 72 degrees. That puts 120 in the low colour, 100 in the normal
    // colour 0x0080FF and 60 in the high colour. Width 0 still colours radius 177 but not 100, and
    // width 50 stops short of radius 80. Thresholds of 0 and 1 make the whole sweep normal.
    const Case cases[] = {
        {100, 0.3, 0.7, 120, 100, clLime}, {100, 0.3, 0.7, 100, 100, 0x0080FF},
        {100, 0.3, 0.7, 60, 100, clRed},   {0, 0.3, 0.7, 120, 100, clWhite},
        {0, 0.3, 0.7, 120, 177, clLime},   {50, 0.3, 0.7, 60, 80, clWhite},
        {50, 0.3, 0.7, 60, 100, clRed},    {100, 0, 1, 130, 100, 0x0080FF},
        {100, 0, 1, 50, 100, 0x0080FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.angle << " " << c.radius);
        test::ShotMeter m;
        m.SetValue(0.5);
        m.SetScaleVis(false);
        m.SetScaleBkVis(true);
        m.SetScaleBkWidth(c.width);
        m.SetHighThreshold(c.high);
        m.SetLowThreshold(c.low);
        auto shot = m.Shot();
        const TPoint p = OnRay(m, c.angle, c.radius);
        EXPECT_EQ(PixelAt(*shot, p.X, p.Y), c.expected);
    }
}

TEST(MeterPaint, LabelEventSeesEveryLabelAndMaySuppressIt) {
    test::ShotMeter m;
    m.SetValue(0.5);
    std::vector<std::string> texts;
    m.OnBeforeDrawScaleLabel = [&](TObject* sender, TCanvas* canvas, std::string& text, int32_t,
                                   int32_t) {
        EXPECT_EQ(sender, &m);
        texts.push_back(text);
    };
    auto shot = m.Shot();
    // Over 0..1, the default scale gives one label per step of 0.2 from Min to Max, each with one
    // decimal.
    EXPECT_EQ(texts, (std::vector<std::string>{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}));
    const TRect labels = Rect(20, 20, 280, 120);
    const int withLabels = test::CountInk(*shot, labels);

    // Clearing the text suppresses the label, so the label region holds less ink.
    m.OnBeforeDrawScaleLabel = [](TObject*, TCanvas*, std::string& text, int32_t, int32_t) {
        text.clear();
    };
    shot = m.Shot();
    EXPECT_LT(test::CountInk(*shot, labels), withLabels);
    EXPECT_EQ(PixelAt(*shot, 26, 69), clNavy);  // the tick stays
}

TEST(MeterPaint, TopLabelIsCentredOnThePivot) {
    test::ShotMeter m;
    m.SetMaxValue(100);
    m.SetNrTicks(10);
    m.SetDecPlaces(0);
    bool seen = false;
    m.OnBeforeDrawScaleLabel = [&](TObject*, TCanvas* canvas, std::string& text, int32_t x,
                                   int32_t y) {
        // Only the label 50 is checked, since it is half of 0..100 and so sits straight above the
        // pivot.
        if (text != "50") return;
        seen = true;
        // The x and y arguments are the label's top-left corner, so adding half the text width to
        // x must give the pivot column 148.
        EXPECT_EQ(x + canvas->TextWidth(text) / 2, 148);
        // 15 pixels plus half a line below the top of the scale (y = 16).
        const int h = canvas->TextHeight("100");
        // A tolerance of 1 absorbs the integer halving of the text heights.
        EXPECT_NEAR(y + canvas->TextHeight(text) / 2, 16 + 15 + h / 2.0, 1);
    };
    m.Shot();
    EXPECT_TRUE(seen);
}

TEST(MeterPaint, CaptionSitsAThirdOfTheRadiusAboveThePivot) {
    test::ShotMeter m;
    m.GetFontCaption()->SetColor(clRed);
    m.GetFontCaption()->SetSize(14);
    m.SetUnitLabel("mA");
    auto shot = m.Shot();
    // InkBox bounds the red pixels inside the search rectangle, and only the caption is painted
    // red.
    const TRect ink = test::InkBox(*shot, Rect(60, 90, 236, 180), clRed);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 148, 3);
    // A third of radius 175 above pivot row 191 puts the caption centre near row 132.7, within 6
    // pixels.
    EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 191 - 175 / 3.0, 6);
}

TEST(MeterPaint, BackgroundPictureTilesColumnByColumn) {
    const std::string file = test::WriteTilePicture("meter_tile.bmp");
    test::ShotMeter m;
    m.SetValue(0.5);
    m.SetBakGndFname(file);
    ASSERT_EQ(m.GetBackGroundImg(), file);
    m.SetBGFillMode(Qelbase::bfTile);
    auto shot = m.Shot();
    shot->SaveToFile(test::OutputPath("meter_tiled.png"));
    // Two whole tiles in parts of the dial that nothing else covers.
    for (TPoint origin : {TPoint{32, 128}, TPoint{224, 128}, TPoint{32, 160}})
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(PixelAt(*shot, origin.X + x, origin.Y + y), test::TileColor(x, y))
                    << origin.X + x << "," << origin.Y + y;

    m.SetBGFillMode(Qelbase::bfOriginal);
    shot = m.Shot();
    // In bfOriginal mode the 32-pixel picture is drawn once at the top-left. So (12,30) matches
    // the tile, while (40,140) lies beyond it.
    EXPECT_EQ(PixelAt(*shot, 12, 30), test::TileColor(12, 30));
    EXPECT_EQ(PixelAt(*shot, 40, 140), clWhite);  // the rest of the fresh canvas

    m.SetBGFillMode(Qelbase::bfStretch);
    shot = m.Shot();
    // In bfStretch mode the 32x32 picture is scaled to 297x209, so (40,140) samples tile pixel
    // (4,21): 1280/297 and 4480/209 are truncated.
    EXPECT_EQ(PixelAt(*shot, 40, 140), test::TileColor(40 * 32 / 297, 140 * 32 / 209));
}

TEST(MeterPaint, BadPictureFiles) {
    const std::string garbage = test::OutputPath("meter_garbage.bmp");
    std::ofstream(garbage) << "BM not really a bitmap";
    test::ShotMeter m;
    m.SetBakGndFname(test::OutputPath("no_such_picture.bmp"));
    // A missing file leaves the name empty without throwing, while the unreadable one makes the
    // background setter throw.
    EXPECT_EQ(m.GetBackGroundImg(), "");
    EXPECT_ANY_THROW(m.SetBakGndFname(garbage));
    EXPECT_EQ(m.GetBackGroundImg(), "");
    m.SetACoverFname(garbage);  // caught for the hub picture
    EXPECT_EQ(m.GetAnchorImage(), "");
    // With no hub picture accepted, the plain hub keeps the button-face colour.
    EXPECT_EQ(PixelAt(*m.Shot(), 148, 180), ColorToRGB(clBtnFace));  // the plain hub

    // While loading, names are taken as they are; Loaded drops the unreadable ones.
    m.SetComponentStateFlag(csLoading, true);
    EXPECT_NO_THROW(m.SetBakGndFname(garbage));
    m.SetACoverFname(garbage);
    m.Loaded();
    EXPECT_EQ(m.GetBackGroundImg(), "");
    EXPECT_EQ(m.GetAnchorImage(), "");
}

TEST(MeterPaint, EmptyAndHugePictures) {
    test::ShotMeter m;
    const std::string empty = test::WriteBmp("meter_empty.bmp", 0, 0, {}, test::TileColor);
    for (Qelbase::TBkgFill mode : {Qelbase::bfOriginal, Qelbase::bfStretch, Qelbase::bfTile}) {
        m.SetBGFillMode(mode);
        // A zero-sized picture may be refused with an exception, in which case the name must stay
        // empty. In every fill mode, painting must still not throw.
        try {
            m.SetBakGndFname(empty);
        } catch (const Exception&) {
            EXPECT_EQ(m.GetBackGroundImg(), "");
        }
        m.SetACoverFname(empty);
        EXPECT_NO_THROW(m.Shot());
    }

    // Beyond what the platform loads: refused like any unreadable picture.
    const std::string huge = test::WriteRleBmp("meter_huge.bmp", 10000, 10000);
    EXPECT_THROW(m.SetBakGndFname(huge), Exception);
    EXPECT_EQ(m.GetBackGroundImg(), "");
    // The hub setter refuses the oversized picture without throwing, and the plain hub is painted
    // instead.
    m.SetACoverFname(huge);
    EXPECT_EQ(m.GetAnchorImage(), "");
    EXPECT_EQ(PixelAt(*m.Shot(), 148, 180), ColorToRGB(clBtnFace));

    // A large picture within the limit is drawn clipped to the control.
    const std::string large = test::WriteRleBmp("meter_large.bmp", 4000, 3000);
    m.SetBGFillMode(Qelbase::bfTile);
    m.SetBakGndFname(large);
    ASSERT_EQ(m.GetBackGroundImg(), large);
    // A 4000x3000 picture is tiled into the 297x209 control, and the sampled point shows the
    // picture's blue.
    EXPECT_EQ(PixelAt(*m.Shot(), 40, 140), clBlue);
}

TEST(MeterPaint, PicturesOfEveryLayout) {
    const struct {
        TMeterLayout layout;
        const char* name;
    } layouts[] = {{mlCirc90, "90"},   {mlCirc120, "120"}, {mlCirc180, "180"},
                   {mlCirc270, "270"}, {mlCirc300, "300"}, {mlCirc360, "360"}};
    // Every layout gets the same range, thresholds, band, ticks, caption and needle settings, with
    // value 72 between the thresholds.
    for (const auto& l : layouts) {
        test::ShotMeter m;
        m.SetMeterLayout(l.layout);
        m.SetMaxValue(120);
        m.SetMinValue(-20);
        m.SetLowThreshold(10);
        m.SetHighThreshold(90);
        m.SetScaleBkVis(true);
        m.SetScaleBkWidth(6);
        m.SetNrTicks(7);
        m.SetDecPlaces(0);
        m.SetUnitLabel("kPa");
        m.GetNeedleLayout()->SetShadowDx(2);
        m.GetNeedleLayout()->SetShadowDy(-2);
        m.GetNeedleLayout()->SetArrowThick(4);
        m.SetValue(72);
        auto shot = m.Shot();
        shot->SaveToFile(test::OutputPath(std::string("meter_layout_") + l.name + ".png"));
        // Whatever pivot each layout chooses, the point 10 pixels above it must show the hub's
        // button-face colour.
        EXPECT_EQ(PixelAt(*shot, 148, m.GetCenterY() - 10), ColorToRGB(clBtnFace)) << l.name;
    }
}

}  // namespace
}  // namespace qel::Meter
