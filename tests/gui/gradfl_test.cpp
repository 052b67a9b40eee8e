/*
 * Checks a gradient fill that splits a bitmap into NrColors bands along rows or columns. Band i
 * runs from MulDiv(i, size, n) up to MulDiv(i + 1, size, n). Each channel of a band's colour steps
 * from the first colour toward the last by MulDiv(k, difference, n), and the mid-band types reach
 * the last colour in the middle band. Drawing is checked both through DrawGradient on bitmaps and
 * through captures of the control, against colours worked out by hand. Also covered are grid lines
 * on band edges, the flip that swaps the effective colours while keeping an unflipped pair,
 * setters that only invalidate, and the form round trip.
 */
#include "gui/gradfl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/formfile.h"
#include "platform/core/rtl.h"
#include "platform/core/typinfo.h"
#include "tests/support/output_path.h"
#include "tests/support/pixmap.h"

namespace qel::Gradfl {
namespace {

// Sizes the bitmap to the control and fills it, so pixels can be read without painting the
// control.
std::unique_ptr<TBitmap> Drawn(TGradFill& g) {
    auto b = std::make_unique<TBitmap>(g.GetWidth(), g.GetHeight());
    g.DrawGradient(*b);
    return b;
}

using test::PixelAt;

// Band colours of maroon ($000080) toward yellow ($00FFFF): red 128 + MulDiv(k, 127, n),
// green MulDiv(k, 255, n), worked out by hand.
constexpr TColor kBand1of16 = 0x001088;   // red 136, green 16
constexpr TColor kBand14of16 = 0x00DFEF;  // red 239, green 223
constexpr TColor kBand15of16 = 0x00EFF7;  // red 247, green 239
// Seven eighths is fourteen sixteenths, so this equals kBand14of16.
constexpr TColor kSevenEighths = 0x00DFEF;
// 6 × 127 / 8 = 95.25 gives red 128 + 95 = 223; 6 × 255 / 8 = 191.25 gives green 191.
constexpr TColor kSixEighths = 0x00BFDF;

// By default bands run down the rows, so columns 0 and 120 match. MulDiv(1, 121, 16) = 7.56 rounds
// to 8, so row 7 is in band 0, and MulDiv(15, 121, 16) = 113.4 puts row 113 in band 15.
TEST(GradFillDraw, DefaultBandsByMulDiv) {
    TGradFill g(nullptr);
    EXPECT_EQ(g.GetWidth(), 121);
    EXPECT_EQ(g.GetHeight(), 121);
    EXPECT_EQ(g.GetNrColors(), 16);
    auto b = Drawn(g);
    // Band edges MulDiv(i, 121, 16): 0, 8, 15, ..., 113, 121.
    const std::pair<int, TColor> rows[] = {
        {0, clMaroon},      {7, clMaroon},      {8, kBand1of16},   {14, kBand1of16},
        {112, kBand14of16}, {113, kBand15of16}, {120, kBand15of16}};
    for (auto [y, color] : rows) {
        EXPECT_EQ(PixelAt(*b, 0, y), color) << y;
        EXPECT_EQ(PixelAt(*b, 120, y), color) << y;
    }
}

TEST(GradFillDraw, FillTypesAndBandCounts) {
    struct Case {
        TGradType type;
        int32_t n;
        TPoint pixel;
        TColor expected;
    };
    // With three mid-band rows, band edges MulDiv(1, 121, 3) = 40 and MulDiv(2, 121, 3) = 81 put
    // row 60 in the middle band and row 100 in the last band. With 255 bands, MulDiv(253, 121,
    // 255) = 120 and MulDiv(254, 121, 255) = 121, so row 120 is band 253 alone.
    const Case cases[] = {
        {gtVert, 16, {8, 100}, kBand1of16},
        {gtVert, 16, {7, 100}, clMaroon},
        {gtMidBandVert, 2, {60, 5}, clMaroon},  // MulDiv(1, 121, 2) = 61
        {gtMidBandVert, 2, {61, 5}, clYellow},
        {gtMidBandVert, 2, {120, 120}, clYellow},
        {gtMidBandHoriz, 16, {3, 61}, clYellow},  // band 8: rows 61..67
        {gtMidBandHoriz, 16, {3, 67}, clYellow},
        {gtMidBandHoriz, 16, {3, 60}, kSevenEighths},  // band 7
        {gtMidBandHoriz, 16, {3, 68}, kSixEighths},    // band 9
        {gtMidBandHoriz, 16, {3, 120}, clMaroon},      // band 15 falls back to the first
        {gtMidBandHoriz, 3, {3, 60}, clYellow},        // h = 1: the middle band
        {gtMidBandHoriz, 3, {3, 100}, clMaroon},
        {gtHoriz, 255, {3, 120}, 0x00FDFE},  // row 120 is band 253: red 128 + 126, green 253
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.type) << " " << c.n << " " << c.pixel.X << "," << c.pixel.Y);
        TGradFill g(nullptr);
        g.SeTGradType(c.type);
        g.SetNrColors(c.n);
        auto b = Drawn(g);
        EXPECT_EQ(PixelAt(*b, c.pixel.X, c.pixel.Y), c.expected);
    }

    // One band is the first colour everywhere, whatever the type; a system colour is drawn as
    // its current RGB value.
    for (TGradType t : {gtHoriz, gtVert, gtMidBandHoriz, gtMidBandVert}) {
        TGradFill g(nullptr);
        g.SeTGradType(t);
        g.SetNrColors(1);
        g.SetColorFirst(clBtnFace);
        auto b = Drawn(g);
        for (TPoint p : {TPoint{0, 0}, TPoint{60, 60}, TPoint{120, 120}})
            EXPECT_EQ(PixelAt(*b, p.X, p.Y), ColorToRGB(clBtnFace)) << int(t);
    }
}

// Drawing follows the bitmap passed in, not the control's size; g keeps gtVert and black to white
// through both parts.
TEST(GradFillDraw, AnyBitmapSize) {
    TGradFill g(nullptr);
    g.SeTGradType(gtVert);
    g.SetNrColors(4);
    g.SetColorFirst(clBlack);
    g.SetColorLast(clWhite);
    TBitmap b(10, 3);
    g.DrawGradient(b);
    // Columns MulDiv(i, 10, 4): 0, 3, 5, 8, 10; grey levels MulDiv(i, 255, 4): 0, 64, 128, 191.
    const TColor want[10] = {0,        0,        0,        0x404040, 0x404040,
                             0x808080, 0x808080, 0x808080, 0xBFBFBF, 0xBFBFBF};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(PixelAt(b, x, 2), want[x]) << x;

    // 255 bands on a few columns: most bands are empty; column 0 gets the band that first
    // reaches column 1 (MulDiv(i + 1, w, 255) = 1).
    struct Small {
        int32_t w, h;
        TColor column0;
    };
    // The 0 × 0 and 1 × 0 bitmaps must only draw without a pixel check. For w = 1, MulDiv(k, 1,
    // 255) first reaches 1 at k = 128, so band 127 gives grey 127. For w = 3, MulDiv(k, 3, 255)
    // first reaches 1 at k = 43, so band 42 gives grey 42.
    for (const Small& c : {Small{0, 0, 0}, {1, 0, 0}, {1, 1, 0x7F7F7F}, {3, 300, 0x2A2A2A}}) {
        TBitmap small(c.w, c.h);
        g.SetNrColors(255);
        g.DrawGradient(small);
        if (c.w > 0 && c.h > 0) {
            EXPECT_EQ(PixelAt(small, 0, c.h - 1), c.column0) << c.w;
        }
    }
}

// A grid is drawn only on inner band edges and only along the axes the mode asks for. MulDiv(8,
// 121, 16) = 60.5 rounds to 61, so row 61 is an edge. The edge at 0 is never drawn, so (0, 0)
// stays a band colour.
TEST(GradFillDraw, GridAtTheBandEdges) {
    struct Case {
        TGridMode mode;
        bool rows, columns;
    };
    const Case cases[] = {{gmNone, false, false},
                          {gmHoriz, true, false},
                          {gmVert, false, true},
                          {gmBoth, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        TGradFill g(nullptr);
        g.SetGridMode(c.mode);
        g.SetGridColor(clLime);
        auto b = Drawn(g);
        // Row 8 and column 8 are edges (MulDiv(1, 121, 16)); 7 and 0 are not.
        EXPECT_EQ(PixelAt(*b, 3, 8) == clLime, c.rows);
        EXPECT_EQ(PixelAt(*b, 3, 113) == clLime, c.rows);
        EXPECT_EQ(PixelAt(*b, 120, 61) == clLime, c.rows);
        EXPECT_EQ(PixelAt(*b, 8, 3) == clLime, c.columns);
        EXPECT_EQ(PixelAt(*b, 113, 120) == clLime, c.columns);
        EXPECT_NE(PixelAt(*b, 3, 7), clLime);
        EXPECT_NE(PixelAt(*b, 7, 3), clLime);
        EXPECT_NE(PixelAt(*b, 0, 0), clLime);
    }
}

// While flipped, the getters return the pair swapped. Setting a colour while flipped writes the
// opposite unflipped slot, so after unflipping, first is navy and last is red.
TEST(GradFillColors, FlipKeepsTheUnflippedPair) {
    TGradFill g(nullptr);
    g.SetColorFlipped(true);
    EXPECT_EQ(g.GetColorFirst(), clYellow);
    EXPECT_EQ(g.GetColorLast(), clMaroon);
    EXPECT_EQ(PixelAt(*Drawn(g), 5, 0), clYellow);

    // While flipped, the effective colours land in the opposite unflipped slots.
    g.SetColorFirst(clRed);
    EXPECT_EQ(g.GetUnflippedLast(), clRed);
    g.SetColorLast(clNavy);
    EXPECT_EQ(g.GetUnflippedFirst(), clNavy);
    g.SetColorFlipped(false);
    EXPECT_EQ(g.GetColorFirst(), clNavy);
    EXPECT_EQ(g.GetColorLast(), clRed);
    EXPECT_EQ(PixelAt(*Drawn(g), 5, 0), clNavy);

    // NrColors is clamped to 1..255 rather than refused.
    for (auto [in, stored] : {std::pair{0, 1}, {-5, 1}, {300, 255}, {255, 255}, {7, 7}}) {
        g.SetNrColors(in);
        EXPECT_EQ(g.GetNrColors(), stored) << in;
    }
}

// The paint count stays the same right after each setter, which shows painting waits for Update.
// The setters here write values the control already holds.
TEST(GradFillControl, SettersInvalidateAndPaintFiresOnPaint) {
    TGradFill g(nullptr);
    int painted = 0;
    g.OnPaint = [&](TObject* sender) {
        EXPECT_EQ(sender, &g);
        ++painted;
    };
    g.Update();
    const int start = painted;
    // Each setter only invalidates, also without a change: the paint comes with Update.
    const std::function<void()> setters[] = {
        [&] { g.SetNrColors(16); },         [&] { g.SeTGradType(gtHoriz); },
        [&] { g.SetColorFirst(clMaroon); }, [&] { g.SetColorLast(clYellow); },
        [&] { g.SetColorFlipped(false); },  [&] { g.SetGridMode(gmNone); },
        [&] { g.SetGridColor(clNavy); },
    };
    for (size_t i = 0; i < std::size(setters); ++i) {
        setters[i]();
        EXPECT_EQ(painted, start + static_cast<int>(i)) << i;
        g.Update();
        EXPECT_EQ(painted, start + static_cast<int>(i) + 1) << i;
    }

    // Two columns of bands: edge MulDiv(1, 121, 2) = 61 puts column 10 in band 0 and column 100 in
    // band 1.
    g.SetNrColors(2);
    g.SeTGradType(gtVert);
    auto shot = CaptureControl(g);
    EXPECT_EQ(PixelAt(*shot, 10, 10), clMaroon);
    EXPECT_EQ(PixelAt(*shot, 100, 10), 0x0080C0);  // red 128 + MulDiv(1, 127, 2), green 128
}

// Properties at their defaults, such as NrColors and FillType, are left out of the text, while
// ColorFirst is written even at its default.
TEST(GradFillControl, FormRoundTripAndDefaults) {
    TGradFill original(nullptr);
    original.SetName("GradFill1");
    std::string text = WriteComponentText(original);
    EXPECT_EQ(text.find("NrColors"), std::string::npos);
    EXPECT_EQ(text.find("FillType"), std::string::npos);
    EXPECT_NE(text.find("ColorFirst"), std::string::npos);

    original.SetColorFirst(clTeal);
    original.SetColorLast(clLime);
    original.SetColorFlipped(true);
    original.SeTGradType(gtMidBandVert);
    original.SetNrColors(9);
    original.SetGridMode(gmBoth);
    original.SetGridColor(clWhite);
    text = WriteComponentText(original);
    std::unique_ptr<TComponent> copy(CreateComponentFromText(text, nullptr));
    auto* g = dynamic_cast<TGradFill*>(copy.get());
    ASSERT_NE(g, nullptr);
    // The copy comes back flipped, with the same effective and unflipped pairs as the original;
    // reading the flip and the colours does not swap them a second time.
    EXPECT_TRUE(g->GetColorFlipped());
    EXPECT_EQ(g->GetColorFirst(), clLime);
    EXPECT_EQ(g->GetColorLast(), clTeal);
    EXPECT_EQ(g->GetUnflippedFirst(), clTeal);
    EXPECT_EQ(g->GetUnflippedLast(), clLime);
    EXPECT_EQ(g->GetFillType(), gtMidBandVert);
    EXPECT_EQ(g->GetNrColors(), 9);
    EXPECT_EQ(g->GetGridMode(), gmBoth);
    EXPECT_EQ(g->GetGridColor(), clWhite);

    // Registering puts TGradFill on the "QEL-Gui" palette.
    Register();
    const auto classes = GetPaletteClasses("QEL-Gui");
    EXPECT_NE(std::find(classes.begin(), classes.end(), ClassOf<TGradFill>()), classes.end());
}

// Each picture is kept for a look; the pixels its state fixes are checked.
TEST(GradFillPictures, WriteStates) {
    struct Pixel {
        TPoint at;
        TColor color;
    };
    struct State {
        const char* name;
        TGradType type;
        int32_t n;
        TGridMode grid;
        bool flipped;
        std::vector<Pixel> pixels;
    };
    const State states[] = {
        // Sixteen bands downwards: the first maroon, the last one step short of yellow.
        {"gradfl_default.png",
         gtHoriz,
         16,
         gmNone,
         false,
         {{{3, 0}, clMaroon}, {{3, 120}, kBand15of16}}},
        // The outer bands take the first colour, the middle one the last.
        {"gradfl_midband_vert.png",
         gtMidBandVert,
         12,
         gmNone,
         false,
         {{{0, 5}, clMaroon}, {{61, 5}, clYellow}, {{120, 5}, clMaroon}}},
        // Flipped, the first band is yellow; grid lines in navy on the band edges
        // (MulDiv(1, 121, 8) = 15) both ways.
        {"gradfl_flipped_grid.png",
         gtVert,
         8,
         gmBoth,
         true,
         {{{3, 5}, clYellow}, {{15, 5}, clNavy}, {{3, 15}, clNavy}}},
        {"gradfl_midband_horiz.png", gtMidBandHoriz, 255, gmNone, false, {{{3, 60}, clYellow}}},
    };
    // The grid colour is left at its default, and the navy pixels on edge 15 of the flipped state
    // check that default.
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        TGradFill g(nullptr);
        g.SeTGradType(s.type);
        g.SetNrColors(s.n);
        g.SetGridMode(s.grid);
        g.SetColorFlipped(s.flipped);
        auto shot = CaptureControl(g);
        shot->SaveToFile(test::OutputPath(s.name));
        for (const Pixel& p : s.pixels)
            EXPECT_EQ(PixelAt(*shot, p.at.X, p.at.Y), p.color) << p.at.X << "," << p.at.Y;
    }
}

}  // namespace
}  // namespace qel::Gradfl
