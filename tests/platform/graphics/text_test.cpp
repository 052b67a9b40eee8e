// Text placement and measures with a pinned font file: positions and boxes, not glyph shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/fonts/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_internal.h"
#include "platform/testing/fontpin.h"

namespace qel {
namespace {

// SetUp skips every Text test when this file does not exist and otherwise hands it to PinFontFile;
// TearDown calls PinFontFile again after each test.
const char* kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// The smallest rectangle holding every pixel that is not the background.
TRect inkBox(TBitmap& b, TColor background) {
    // The box starts inverted so that the first non-background pixel sets all four sides. A bitmap
    // with no ink keeps it inverted, for example 120,120,0,0 for the fixture's bitmap.
    TRect r{b.GetWidth(), b.GetHeight(), 0, 0};
    TCanvas& c = *b.GetCanvas();
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x)
            if (c.GetPixels(x, y) != background) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                // Right and Bottom are exclusive: a single ink pixel at x = 5 gives Left 5 and
                // Right 6.
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

// Edges count as inside, so a box equal to the outer box passes. An inverted box from a blank
// bitmap, such as 120,120,0,0, also passes against any box lying within 0 to 120, so tests that
// rely on this also check the ink's size.
bool inside(const TRect& inner, const TRect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

class Text : public ::testing::Test {
  protected:
    // A black font and a clear brush make text draw glyph pixels only, so inkBox measured against
    // the white background finds just the glyphs.
    void SetUp() override {
        if (!std::filesystem::exists(kSans)) GTEST_SKIP() << "font file missing: " << kSans;
        PinFontFile(kSans);
        c.GetFont()->SetSize(12);
        c.GetFont()->SetColor(clBlack);
        c.GetBrush()->SetStyle(bsClear);
    }
    void TearDown() override { PinFontFile(""); }
    // bmp must be declared before c, because members are built in order and c binds to bmp's
    // canvas.
    TBitmap bmp{120, 120};
    TCanvas& c = *bmp.GetCanvas();
};

TEST_F(Text, HeightIsOneLineForEveryTextAndWidthsAdd) {
    const int h = c.TextHeight("x");
    // TextHeight is the height of the line, not of the ink. A string with an accented capital,
    // descenders and a bar, and the empty string, all measure the same as "x".
    EXPECT_EQ(c.TextHeight("\xC9gj|"), h);
    EXPECT_EQ(c.TextHeight(""), h);
    EXPECT_GT(h, 16);  // 16 pixels is the em of a 12-point font; the line is taller
    EXPECT_LT(h, 24);
    EXPECT_EQ(c.TextWidth(""), 0);
    // Equality means that splitting a string changes nothing where the pieces join (V to A, W to
    // a), so the width of the whole is the sum of the pieces.
    EXPECT_EQ(c.TextWidth("AVAWa"), c.TextWidth("AV") + c.TextWidth("AW") + c.TextWidth("a"));
    EXPECT_EQ(c.TextExtent("Hello"), (TSize{c.TextWidth("Hello"), h}));
}

TEST_F(Text, TransparentTextStaysInItsBoxAndMovesThePen) {
    const std::string s = "Hxg";
    // (10, 20) is the top-left corner of the text's line box.
    c.TextOut(10, 20, s);
    const TRect box = Bounds(10, 20, c.TextWidth(s), c.TextHeight(s));
    const TRect ink = inkBox(bmp, clWhite);
    EXPECT_TRUE(inside(ink, box)) << ink.Left << "," << ink.Top << "," << ink.Right << ","
                                  << ink.Bottom;
    EXPECT_LE(ink.Left, 12);                                // the H starts at the left edge
    // With a line height of 19, this requires ink at or below 20 + 14 = 34, which is lower than
    // the H alone reaches.
    EXPECT_GE(ink.Bottom, box.Top + box.Height() * 3 / 4);  // the g descends
    // The pen ends on the same row, just past the text, so a following TextOut continues from
    // there.
    EXPECT_EQ(c.GetPenPos(), Point(10 + c.TextWidth(s), 20));
}

TEST_F(Text, OpaqueTextFillsExactlyItsBox) {
    c.GetBrush()->SetStyle(bsSolid);
    c.GetBrush()->SetColor(clYellow);
    // With a solid brush, the whole line box is filled, so the ink box equals the measured box
    // exactly, even though the dots ink only a few pixels. The two top corners confirm the fill
    // reaches where no glyph draws.
    c.TextOut(10, 20, "..");
    const TRect box = Bounds(10, 20, c.TextWidth(".."), c.TextHeight(".."));
    EXPECT_EQ(inkBox(bmp, clWhite), box);
    EXPECT_EQ(c.GetPixels(box.Left, box.Top), clYellow);
    EXPECT_EQ(c.GetPixels(box.Right - 1, box.Top), clYellow);
}

TEST_F(Text, TextRectFillsAndClipsToTheRectangle) {
    c.GetBrush()->SetStyle(bsSolid);
    c.GetBrush()->SetColor(clYellow);
    const TRect r = Rect(10, 10, 30, 25);
    // The text starts at (5, 8), above and to the left of r, and eight Ws run well past r's width
    // of 20. The ink box equal to r shows that both the fill and the glyphs are clipped to it.
    c.TextRect(r, 5, 8, "WWWWWWWW");
    EXPECT_EQ(inkBox(bmp, clWhite), r);
    bool black = false;
    for (int x = r.Left; x < r.Right; ++x)
        for (int y = r.Top; y < r.Bottom; ++y) black |= c.GetPixels(x, y) != clYellow;
    EXPECT_TRUE(black) << "the text shows inside the rectangle";
}

TEST_F(Text, RotatedTextLiesInItsTurnedBox) {
    const std::string s = "Rotate";
    const int w = c.TextWidth(s), h = c.TextHeight(s);
    // Orientation is in tenths of a degree. Each box is the unturned box (60, 60)-(60 + w, 60 + h)
    // turned counter-clockwise on screen. At 900 the text runs upward and the line's height
    // extends to the right.
    const struct {
        int tenths;
        TRect box;  // the box turned about (60, 60)
    } cases[] = {
        {900, Rect(60, 60 - w, 60 + h, 60)},
        {1800, Rect(60 - w, 60 - h, 60, 60)},
        {2700, Rect(60 - h, 60, 60, 60 + w)},
    };
    for (const auto& k : cases) {
        TBitmap b(120, 120);
        TCanvas& cv = *b.GetCanvas();
        // The copied font keeps the fixture's size and colour, so only the orientation differs
        // from c.
        cv.GetFont()->Assign(c.GetFont());
        cv.GetFont()->SetOrientation(k.tenths);
        cv.GetBrush()->SetStyle(bsClear);
        EXPECT_EQ(cv.TextWidth(s), w) << k.tenths;
        cv.TextOut(60, 60, s);
        TRect ink = inkBox(b, clWhite), grown = k.box;
        // One pixel of slack on each side allows for rounding in the turned glyphs.
        InflateRect(grown, 1, 1);
        EXPECT_TRUE(inside(ink, grown)) << k.tenths;
        // The text's length lies along x at 1800 and along y at 900 and 2700. Requiring more than
        // three quarters of w also rejects a blank bitmap.
        const int along = k.tenths == 1800 ? ink.Width() : ink.Height();
        EXPECT_GT(along, w * 3 / 4) << k.tenths;
    }
}

TEST_F(Text, FontMadeFromALogicalDescriptionTurnsTheText) {
    TLogFont lf;
    ASSERT_TRUE(GetObject(c.GetFont()->GetHandle(), lf));
    // Under the logical-font convention, a negative height is the character height in pixels; a
    // 12-point font at 96 dots per inch is 16 pixels.
    EXPECT_EQ(lf.lfHeight, -16);
    lf.lfEscapement = lf.lfOrientation = 900;
    lf.lfCharSet = DEFAULT_CHARSET;
    c.GetFont()->SetHandle(CreateFontIndirect(lf));
    EXPECT_EQ(c.GetFont()->GetOrientation(), 900);
    EXPECT_EQ(c.GetFont()->GetColor(), clBlack) << "the colour is not part of the description";
    // At 900 the text rises from y = 100, so the ink is taller than it is wide and ends no lower
    // than one pixel past the starting row.
    c.TextOut(20, 100, "Progress");
    const TRect ink = inkBox(bmp, clWhite);
    EXPECT_GT(ink.Height(), ink.Width());
    EXPECT_LE(ink.Bottom, 101);
}

TEST_F(Text, Windows1252BytesAndStyles) {
    c.TextOut(0, 0, "\x80");  // the euro sign
    // More than 2 pixels of ink shows that a glyph was drawn for the byte.
    EXPECT_GT(inkBox(bmp, clWhite).Width(), 2);
    const int plain = c.TextWidth("MMMM");
    c.GetFont()->SetStyle({fsBold});
    EXPECT_GT(c.TextWidth("MMMM"), plain);
}

TEST(FontLookup, WindowsFamiliesMapToTheirMetricTwins) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"Courier New", "LiberationMono"},
                 {"Arial", "LiberationSans"},
                 {"MS Sans Serif", "LiberationSans"},
                 {"Times New Roman", "LiberationSerif"}};
    for (const auto& k : cases) {
        TFont f;
        f.SetName(k.name);
        // Each case takes the file name of the realized font; the whole test is skipped once a
        // name does not contain Liberation.
        const std::string file = GraphicsAccess::Realized(f).fileName();
        if (file.find("Liberation") == std::string::npos)
            GTEST_SKIP() << "Liberation fonts not installed";
        EXPECT_NE(file.find(k.file), std::string::npos) << k.name << " -> " << file;
    }
    TBitmap b(10, 10);
    TCanvas& c = *b.GetCanvas();
    c.GetFont()->SetName("Courier New");
    // Only a monospaced face gives the narrow i and the wide M the same width.
    EXPECT_EQ(c.TextWidth("iiii"), c.TextWidth("MMMM"));
}

}  // namespace
}  // namespace qel
