/*
 * Tests a dot-matrix text label control and its bit fonts: how glyph matrices are built from the
 * built-in design or sampled from a TFont, how characters and texts are drawn in dots and
 * measured, and how the control behaves. The control tests cover defaults, clamping setters, frame
 * styles, colour schemes, auto geometry, timer-driven scrolling on a headless clock, form
 * streaming and palette registration. Small helpers supply a paint counter, the reference built-in
 * matrix and a two-glyph font whose pictures can be traced by hand. Picture tests also save PNGs
 * under the output path for a person to inspect.
 */
#include "gui/rasterlab.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/controls/forms.h"
#include "platform/core/formfile.h"
#include "platform/core/typinfo.h"
#include "platform/testing/headless.h"
#include "tests/support/form_text.h"
#include "tests/support/output_path.h"
#include "tests/support/pixmap.h"

namespace qel::Rasterlab {
namespace {

using test::PixelAt;

using test::OutputPath;

// Counts the paints, to tell a setter's immediate repaint from a later one.
class CountingLab : public TRasterLab {
  public:
    CountingLab() : TRasterLab(nullptr) {}
    // Counts first and then calls the base, so the drawing is the same as a plain lab's and only
    // the counter differs.
    void Paint() override {
        ++paints;
        TRasterLab::Paint();
    }
    int paints = 0;
};

TRDCharMatrix BuiltIn() {
    // The working matrix is built on the heap; it holds at least 256 glyphs of 32 row words each.
    auto m = std::make_unique<TRDCharMatrix>();
    // The matrix built from a null font is the reference that the other tests compare against as
    // the built-in design.
    TRasterLab::CreateBitFont(nullptr, *m);
    return *m;
}

// Two tiny glyphs: 'a' a diagonal over columns 0..1, 'b' one column (1) of two dots.
std::unique_ptr<TRDCharMatrix> TinyFont() {
    auto m = std::make_unique<TRDCharMatrix>();
    // CharWidth is the fixed cell width used when the text is not proportional; CharHeight is the
    // number of glyph rows.
    m->CharWidth = 2;
    m->CharHeight = 2;
    m->LeftCol['a'] = 0;
    m->RightCol['a'] = 1;
    // Bit n of a row word is column n, so 'a' has a dot at column 0 in row 0 and at column 1 in
    // row 1.
    m->Bits['a'][0] = 0b01;
    m->Bits['a'][1] = 0b10;
    // LeftCol 1 leaves column 0 empty: proportional text skips it and 'b' is one column wide,
    // while a fixed cell keeps it.
    m->LeftCol['b'] = 1;
    m->RightCol['b'] = 1;
    m->Bits['b'][0] = 0b10;
    m->Bits['b'][1] = 0b10;
    return m;
}

// ---- the built-in font ----

TEST(RasterLabFont, GlyphColumnsAndRowsOfTheDesign) {
    const TRDCharMatrix m = BuiltIn();
    EXPECT_EQ(m.CharWidth, 7);
    EXPECT_EQ(m.CharHeight, 12);
    struct Case {
        char ch;
        // The expected top and bottom are the first and last rows that have any dot.
        int left, right, top, bottom;  // bottom -1: no dots at all
    };
    for (const Case& c : {Case{'0', 1, 5, 1, 9}, Case{'A', 0, 6, 1, 9}, Case{' ', 0, 6, 0, -1},
                          Case{'g', 0, 5, 4, 11}, Case{'I', 2, 4, 1, 9}}) {
        const uint8_t code = static_cast<uint8_t>(c.ch);
        EXPECT_EQ(m.LeftCol[code], c.left) << c.ch;
        EXPECT_EQ(m.RightCol[code], c.right) << c.ch;
        int top = -1, bottom = -1;
        uint32_t used = 0;
        // Scans all 32 row words, ORing them into a mask of the used columns and noting the first
        // and last nonzero rows.
        for (int r = 0; r < 32; ++r) {
            used |= m.Bits[code][r];
            if (m.Bits[code][r] == 0) continue;
            if (top < 0) top = r;
            bottom = r;
        }
        if (c.bottom < 0) {
            EXPECT_EQ(used, 0u) << c.ch;
            continue;
        }
        EXPECT_EQ(top, c.top) << c.ch;
        EXPECT_EQ(bottom, c.bottom) << c.ch;
        // The columns named are exactly the columns used.
        EXPECT_EQ(used, ((1u << (c.right + 1)) - 1) & ~((1u << c.left) - 1)) << c.ch;
    }
}

// Every character a text may hold has dots within its columns and the 7 x 12 cell, and no two
// letters, digits or signs look alike.
TEST(RasterLabFont, PrintableGlyphsAreDistinctAndInsideTheirColumns) {
    const TRDCharMatrix m = BuiltIn();
    std::vector<int> codes;
    // Only the printable ASCII range 33..126 and the upper range 161..255 are checked; the space
    // and the control codes are left out.
    for (int c = 33; c <= 126; ++c) codes.push_back(c);
    for (int c = 161; c <= 255; ++c)
        if (c != 173) codes.push_back(c);  // the soft hyphen is a short dash by design
    std::set<std::vector<uint32_t>> shapes;
    for (int c : codes) {
        std::vector<uint32_t> rows;
        uint32_t used = 0;
        for (int r = 0; r < 32; ++r) {
            rows.push_back(m.Bits[c][r]);
            used |= m.Bits[c][r];
            // No dots may lie below row 11, the last row of the 12-row cell.
            if (r >= 12) {
                EXPECT_EQ(m.Bits[c][r], 0u) << c;
            }
        }
        ASSERT_NE(used, 0u) << "no dots in " << c;
        EXPECT_LE(m.RightCol[c], 6) << c;
        // Together these checks hold the glyph's dots inside LeftCol..RightCol and need a dot on
        // both edge columns, so the range is exact.
        EXPECT_EQ(used & ((1u << m.LeftCol[c]) - 1), 0u) << c;
        EXPECT_EQ(used >> (m.RightCol[c] + 1), 0u) << c;
        EXPECT_TRUE(used & (1u << m.LeftCol[c])) << c;
        EXPECT_TRUE(used & (1u << m.RightCol[c])) << c;
        // std::set::insert returns false for a row vector already stored, which means two codes
        // share a shape.
        EXPECT_TRUE(shapes.insert(rows).second) << "glyph " << c << " repeats another";
    }
    // Control codes 0..31 must have zero columns and an empty first row.
    for (int c = 0; c < 32; ++c) EXPECT_EQ(m.Bits[c][0] | m.RightCol[c] | m.LeftCol[c], 0u) << c;
}

TEST(RasterLabFont, DefaultNameInAnyCaseSelectsTheBuiltInFont) {
    TFont f;
    // The mixed case shows that the name "default" is matched without regard to case.
    f.SetName("DeFaulT");
    auto m = std::make_unique<TRDCharMatrix>();
    TRasterLab::CreateBitFont(&f, *m);
    EXPECT_EQ(*m == BuiltIn(), true);
}

TEST(RasterLabFont, SampledFontGlyphs) {
    TFont f;
    f.SetName("DejaVu Sans");
    f.SetSize(10);
    f.SetColor(clBlack);
    auto m = std::make_unique<TRDCharMatrix>();
    // A stray bit set before the call must be gone afterwards, so the matrix is cleared before
    // sampling.
    m->Bits[5][3] = 7;  // cleared first
    TRasterLab::CreateBitFont(&f, *m);
    EXPECT_EQ(m->Bits[5][3], 0u);
    EXPECT_GT(m->CharHeight, 8);
    EXPECT_LE(m->CharHeight, 32);
    EXPECT_GT(m->CharWidth, 5);
    // Sampling gives a proportional font: 'i' spans fewer columns than 'W'.
    EXPECT_LT(m->RightCol['i'] - m->LeftCol['i'], m->RightCol['W'] - m->LeftCol['W']);
    EXPECT_EQ(m->LeftCol[' '], 0);
    // A space has no dots, yet it gets columns 0..CharWidth/2 so it still takes up room in a text.
    EXPECT_EQ(m->RightCol[' '], m->CharWidth / 2);
    uint32_t dots = 0;
    for (int r = 0; r < 32; ++r) dots |= m->Bits['A'][r];
    EXPECT_NE(dots, 0u);
}

TEST(RasterLabFont, OversizedGlyphsAreCutToTheirTopLeft32x32) {
    TFont f;
    f.SetName("DejaVu Sans");
    f.SetSize(60);
    f.SetColor(clBlack);
    auto m = std::make_unique<TRDCharMatrix>();
    TRasterLab::CreateBitFont(&f, *m);
    // At size 60 the glyphs exceed 32 dots and are cut to 32 rows; 'W' reaches the last column,
    // 31.
    EXPECT_EQ(m->CharHeight, 32);
    EXPECT_EQ(m->RightCol['W'], 31);
    EXPECT_LE(m->CharWidth, 32);
}

// A font drawn in white leaves every glyph without dots; such glyphs get an empty column range,
// and a text of them still advances (one gap column each) instead of running backwards.
TEST(RasterLabFont, WhiteFontGivesEmptyGlyphsThatStillAdvance) {
    TFont f;
    f.SetName("DejaVu Sans");
    f.SetColor(clWhite);
    auto m = std::make_unique<TRDCharMatrix>();
    TRasterLab::CreateBitFont(&f, *m);
    EXPECT_EQ(m->CharWidth, 0);
    EXPECT_EQ(m->CharHeight, 0);
    // An empty glyph gets LeftCol 31 and RightCol 0, a range with left past right.
    EXPECT_EQ(m->LeftCol['A'], 31);
    EXPECT_EQ(m->RightCol['A'], 0);

    TRasterLab lab(nullptr);
    lab.SetCharMatrix(*m);
    // Each empty glyph counts only its gap column: 2 glyphs × 1 column × pitch 4 = 8.
    EXPECT_EQ(lab.CalcTextBitLength("AB"), 2 * 4);
    TBitmap b(20, 20);
    int32_t length = 0;
    lab.PaintString(*b.GetCanvas(), *m, 1, 1, "AB", 3, 1, clLime, clGray, clBlack, rdbmOn, true,
                    length);
    // PaintString adds one more pixel after the last gap: 8 + 1 = 9.
    EXPECT_EQ(length, 2 * 4 + 1);
}

// ---- drawing characters and texts ----

const test::Legend kLegend = {{clWhite, '.'}, {clLime, '#'}, {clBlack, 'b'}};

TEST(RasterLabDraw, PaintStringBlanksTheGapColumnsInBlockMode) {
    TRasterLab lab(nullptr);
    lab.SetHeight(5);  // the blanking runs down to the control's height
    TBitmap b(18, 5);
    b.GetCanvas()->GetBrush()->SetColor(clWhite);
    b.GetCanvas()->FillRect(Rect(0, 0, 18, 5));
    int32_t length = 0;
    // Dot size 2 and spacing 1 give a pitch of 3; 'a' (2 columns + gap) and 'b' (1 + gap) give (3
    // + 2) × 3 + 1 = 16.
    lab.PaintString(*b.GetCanvas(), *TinyFont(), 3, 0, "ab", 2, 1, clLime, clGray, clBlack, rdbmOn,
                    true, length);
    EXPECT_EQ(length, 16);
    // The text starts at x 3: 'a' takes pixels 3..7, the blanked gaps are at 9..10 and 15..16, 'b'
    // is at 12..13, and the column before the text at 0..1 is blanked too, all down through row 2
    // between the dot rows.
    EXPECT_TRUE(test::MatchesPixelMap(b, R"(
        bb.##....bb.##.bb.
        bb.##....bb.##.bb.
        bb.......bb....bb.
        bb....##.bb.##.bb.
        bb....##.bb.##.bb.
    )",
                                      kLegend));
}

TEST(RasterLabDraw, FixedCellsOfSinglePixelDotsWithoutBlocks) {
    TRasterLab lab(nullptr);
    TBitmap b(6, 2);
    b.GetCanvas()->GetBrush()->SetColor(clWhite);
    b.GetCanvas()->FillRect(Rect(0, 0, 6, 2));
    int32_t length = 0;
    // Pitch 1 with fixed cells: two cells of 2 columns plus a gap each make 6, plus the closing
    // pixel, 7; 'b' keeps its empty column 0.
    lab.PaintString(*b.GetCanvas(), *TinyFont(), 0, 0, "ab", 1, 0, clLime, clGray, clBlack, rdbmOff,
                    false, length);
    EXPECT_EQ(length, 7);
    EXPECT_TRUE(test::MatchesPixelMap(b, R"(
        #...#.
        .#..#.
    )",
                                      kLegend));
}

TEST(RasterLabDraw, PaintCharReturnsTheAdvanceWithoutTheGap) {
    TBitmap b(40, 40);
    const TRDCharMatrix m = BuiltIn();
    struct Case {
        char ch;
        int size, spacing;
        bool fixed;
        int advance;
    };
    // Advances are columns × pitch: '0' spans columns 1..5, so 5 × 4 = 20; fixed cells use
    // CharWidth 7; 'I' at pitch 1 spans 3 columns, and fixed at pitch 5 gives 35.
    for (const Case& c :
         {Case{'0', 3, 1, false, 5 * 4}, Case{'A', 3, 1, false, 7 * 4},
          Case{'0', 3, 1, true, 7 * 4}, Case{'I', 1, 0, false, 3}, Case{'I', 2, 3, true, 7 * 5}})
        EXPECT_EQ(TRasterLab::PaintChar(*b.GetCanvas(), m, 0, 0, c.ch, c.size, c.spacing, clLime,
                                        clGray, clBlack, c.fixed),
                  c.advance)
            << c.ch;
}

TEST(RasterLabDraw, TextWidthsWithTheControlsMatrix) {
    TRasterLab lab(nullptr);
    // Built-in font, p = 4: T 7 columns, e and x 6, t 5; each plus one gap column.
    EXPECT_EQ(lab.CalcTextBitLength("Text"), (8 + 7 + 7 + 6) * 4);
    lab.SetProportional(false);
    // Fixed width is 4 cells of 7 + 1 columns at pitch 4, 128; the closing pixel is not counted
    // here.
    EXPECT_EQ(lab.CalcTextBitLength("Text"), 4 * 32);
    EXPECT_EQ(lab.CalcTextBitLength(""), 0);

    auto m = TinyFont();
    // LeftCol 31 with RightCol 0 marks a glyph with no dots, like the white-font glyphs above.
    m->LeftCol['e'] = 31;  // a glyph without dots
    m->RightCol['e'] = 0;
    m->LeftCol['w'] = 0;  // a right column beyond the 32 that exist
    m->RightCol['w'] = 200;
    lab.SetCharMatrix(*m);
    lab.SetProportional(true);
    struct Case {
        const char* text;
        int32_t length;
    };
    // "ab" is (2 + 1) + (1 + 1) columns; "e" counts only its gap; "w" is capped at 32 columns plus
    // the gap, 33 × 4.
    for (const Case& c : {Case{"ab", (3 + 2) * 4}, Case{"e", 4}, Case{"w", 33 * 4}})
        EXPECT_EQ(lab.CalcTextBitLength(c.text), c.length) << c.text;
}

// ---- the control ----

TEST(RasterLabControl, DefaultsAndTheirPicture) {
    TRasterLab lab(nullptr);
    EXPECT_EQ(lab.GetWidth(), 400);
    EXPECT_EQ(lab.GetHeight(), 68);
    EXPECT_EQ(lab.GetFont()->GetName(), "default");
    EXPECT_EQ(lab.GetFont()->GetSize(), 8);
    EXPECT_EQ(lab.GetText(), "Text");
    EXPECT_EQ(lab.GetFrameStyle(), Qelbase::fsLowered);
    EXPECT_EQ(lab.GetScrollInterval(), 100);
    EXPECT_EQ(lab.GetCharBlockMode(), rdbmOn);
    EXPECT_TRUE(lab.GetProportional());
    EXPECT_TRUE(lab.GetScrollLoop());

    // CaptureControl draws the whole control, frame included, into a bitmap for the pixel checks.
    auto shot = CaptureControl(lab);
    shot->SaveToFile(OutputPath("rasterlab_default.png"));
    // Dots of 3 on a pitch of 4 from (1, 1): gap lines at x and y = 0, 4, 8, ...
    EXPECT_EQ(PixelAt(*shot, 2, 6), clLime);     // the bar of the T (row 1)
    EXPECT_EQ(PixelAt(*shot, 26, 6), clLime);    // its seventh column
    EXPECT_EQ(PixelAt(*shot, 4, 6), clBlack);    // a gap inside the bar
    EXPECT_EQ(PixelAt(*shot, 2, 2), 0x404040);   // the unlit row 0 above it
    // Column 7 of the text, pixels 29..31, is the gap after the T; in block mode it is painted
    // black.
    EXPECT_EQ(PixelAt(*shot, 30, 6), clBlack);   // the blanked column after the T
    EXPECT_EQ(PixelAt(*shot, 30, 50), clBlack);  // ... down to the bottom
    EXPECT_EQ(PixelAt(*shot, 390, 30), 0x404040);
    // Frame style 2: shadow outside, dark inside at the top left, highlight at the bottom right.
    EXPECT_EQ(PixelAt(*shot, 0, 0), clGray);
    EXPECT_EQ(PixelAt(*shot, 398, 30), clGray);
    EXPECT_EQ(PixelAt(*shot, 1, 30), clBlack);
    EXPECT_EQ(PixelAt(*shot, 399, 30), clWhite);
    EXPECT_EQ(PixelAt(*shot, 200, 67), clWhite);
}

TEST(RasterLabControl, BlockModes) {
    TRasterLab lab(nullptr);
    lab.SetCharBlockMode(rdbmRaster);
    auto raster = CaptureControl(lab);
    raster->SaveToFile(OutputPath("rasterlab_raster.png"));
    // In raster mode the gap column after a glyph shows unlit dots instead of being blanked, so
    // only the grid lines, such as x = 32, are black.
    EXPECT_EQ(PixelAt(*raster, 30, 6), 0x404040);  // the column after the T is not blanked
    EXPECT_EQ(PixelAt(*raster, 32, 6), clBlack);

    lab.SetCharBlockMode(rdbmOff);
    auto off = CaptureControl(lab);
    // With blocks off, the unlit row-0 dot reads black here where it read the unlit colour in
    // block mode.
    EXPECT_EQ(PixelAt(*off, 2, 2), clBlack);
    EXPECT_EQ(PixelAt(*off, 2, 6), clLime);

    lab.SetCharBlockMode(rdbmRaster);
    // With spacing 0 the dots touch, so a run of pixels away from the text is all unlit colour.
    lab.SetDotSpacing(0);  // no gaps: one solid area of unlit colour
    auto solid = CaptureControl(lab);
    for (int32_t x = 100; x < 110; ++x)
        for (int32_t y = 10; y < 14; ++y) EXPECT_EQ(PixelAt(*solid, x, y), 0x404040);
}

TEST(RasterLabControl, FrameStyles) {
    TRasterLab lab(nullptr);
    lab.SetBounds(0, 0, 40, 20);
    // An empty text with blocks off and a navy background leaves only the frame pixels differing
    // from navy.
    lab.SetLabText("");
    lab.SetCharBlockMode(rdbmOff);
    lab.SetColorLabBakG(clNavy);
    struct Case {
        Qelbase::TFrameStyle style;
        // Outer is the frame's outermost left pixel, inner the one just inside it, and bottom a
        // pixel on the bottom edge.
        TColor outer, inner;  // at (0, 10) and (1, 10)
        TColor bottom;        // at (20, 19)
    };
    for (const Case& c : {Case{Qelbase::fsNone, clNavy, clNavy, clNavy},
                          Case{Qelbase::fsSimple, clGray, clNavy, clGray},
                          Case{Qelbase::fsRaised, clGray, clWhite, clBlack},
                          Case{Qelbase::fsEmbossed, clWhite, clGray, clGray},
                          Case{Qelbase::fsEngraved, clGray, clWhite, clWhite}}) {
        lab.SetFrameStyle(c.style);
        auto shot = CaptureControl(lab);
        EXPECT_EQ(PixelAt(*shot, 0, 10), c.outer) << int(c.style);
        EXPECT_EQ(PixelAt(*shot, 1, 10), c.inner) << int(c.style);
        EXPECT_EQ(PixelAt(*shot, 20, 19), c.bottom) << int(c.style);
    }
}

TEST(RasterLabControl, SettersClampAndRepaintOnlyOnChange) {
    CountingLab lab;
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<int32_t()> get;
        int32_t stored;
        int paints;
    };
    // The cases run in order on one lab, so the "again" and "same" cases compare with the value
    // the case before them stored.
    const std::vector<Case> cases = {
        {"DotSize 0", [&] { lab.SetDotSize(0); }, [&] { return lab.GetDotSize(); }, 1, 1},
        {"DotSize 50", [&] { lab.SetDotSize(50); }, [&] { return lab.GetDotSize(); }, 32, 1},
        {"DotSize again", [&] { lab.SetDotSize(33); }, [&] { return lab.GetDotSize(); }, 32, 0},
        {"DotSpacing 5", [&] { lab.SetDotSpacing(5); }, [&] { return lab.GetDotSpacing(); }, 3, 1},
        {"DotSpacing -1", [&] { lab.SetDotSpacing(-1); }, [&] { return lab.GetDotSpacing(); }, 0,
         1},
        {"ScrollIv 5", [&] { lab.SetScrollIv(5); }, [&] { return lab.GetScrollInterval(); }, 10, 0},
        {"ScrollInc -4", [&] { lab.SetScrollInc(-4); }, [&] { return lab.GetScrollIncrement(); }, 4,
         0},
        {"ScrollInc 0", [&] { lab.SetScrollInc(0); }, [&] { return lab.GetScrollIncrement(); }, 1,
         0},
        {"ScrollInc min", [&] { lab.SetScrollInc(std::numeric_limits<int32_t>::min()); },
         [&] { return lab.GetScrollIncrement(); }, std::numeric_limits<int32_t>::max(), 0},
        {"PosX", [&] { lab.SetXPos(9); }, [&] { return lab.GetPosX(); }, 9, 1},
        {"PosX same", [&] { lab.SetXPos(9); }, [&] { return lab.GetPosX(); }, 9, 0},
        {"PosY", [&] { lab.SetYPos(-3); }, [&] { return lab.GetPosY(); }, -3, 1},
        {"ColorDotOn", [&] { lab.SetColorDotOn(clRed); },
         [&] { return int32_t(lab.GetColorDotOn()); }, int32_t(clRed), 1},
        {"ColorDotOn same", [&] { lab.SetColorDotOn(clRed); },
         [&] { return int32_t(lab.GetColorDotOn()); }, int32_t(clRed), 0},
        {"ScrollLoop same", [&] { lab.SetScrollLoop(true); },
         [&] { return int32_t(lab.GetScrollLoop()); }, 1, 1},
        {"Text", [&] { lab.SetLabText("x"); }, [&] { return int32_t(lab.GetText().size()); }, 1, 1},
        {"Text same", [&] { lab.SetLabText("x"); }, [&] { return int32_t(lab.GetText().size()); },
         1, 0},
    };
    for (const Case& c : cases) {
        const int before = lab.paints;
        c.set();
        EXPECT_EQ(c.get(), c.stored) << c.what;
        EXPECT_EQ(lab.paints - before, c.paints) << c.what;
    }
}

TEST(RasterLabControl, ColorSchemeChoosesTheFrameColours) {
    TRasterLab lab(nullptr);
    lab.SetColorScheme(Qelbase::csSystem);
    EXPECT_EQ(lab.GetShadowColor(), clBtnShadow);
    EXPECT_EQ(lab.GetHighlightColor(), clBtnHighlight);
    lab.SetColorScheme(Qelbase::csGrayWhite);
    EXPECT_EQ(lab.GetShadowColor(), clGray);
    EXPECT_EQ(lab.GetHighlightColor(), clWhite);
}

TEST(RasterLabControl, AutoHeightAndAutoCenterFollowTheGeometry) {
    TRasterLab lab(nullptr);
    lab.SetFrameStyle(Qelbase::fsEmbossed);
    lab.SetAutoHeight(true);
    // The embossed frame adds 2 to 12 rows at pitch 4; after dot size 1 the pitch is 2, giving 2 +
    // 2 × 12 = 26.
    EXPECT_EQ(lab.GetHeight(), 2 + 4 * 12);
    lab.SetDotSize(1);
    EXPECT_EQ(lab.GetHeight(), 2 + 2 * 12);

    lab.SetAutoCenter(true);
    // The width is measured at the current dot size 1: "Text" is 28 columns × pitch 2 = 56, so
    // PosX is (400 − 56) / 2 + 3 = 175.
    const int32_t width = lab.CalcTextBitLength("Text");
    EXPECT_EQ(lab.GetPosX(), (400 - width) / 2 + 2 + 1);
    lab.SetLabText("Longer text");
    EXPECT_EQ(lab.GetPosX(), (400 - lab.CalcTextBitLength("Longer text")) / 2 + 3);
    // At 300 'W's the text is wider than 400, so the centred position is negative.
    lab.SetLabText(std::string(300, 'W'));  // wider than the control: starts left of it
    EXPECT_LT(lab.GetPosX(), 0);
    lab.SetAutoCenter(false);
    // Turning auto centre off returns the X position to 1.
    EXPECT_EQ(lab.GetPosX(), 1);
}

TEST(RasterLabControl, FontChangeRebuildsTheMatrixAndTheHeight) {
    TRasterLab lab(nullptr);
    lab.SetAutoHeight(true);
    // Each font change rebuilds the matrix; DejaVu Sans drawn in black at size 14 samples more
    // than 12 rows.
    lab.GetFont()->SetName("DejaVu Sans");
    lab.GetFont()->SetColor(clBlack);
    lab.GetFont()->SetSize(14);
    const int32_t rows = lab.GetCharMatrix().CharHeight;
    EXPECT_GT(rows, 12);
    // The default lowered frame adds 1, so the auto height is 1 + 4 × the sampled rows.
    EXPECT_EQ(lab.GetHeight(), 1 + 4 * rows);
    lab.SetLabText("Qel");
    CaptureControl(lab)->SaveToFile(OutputPath("rasterlab_sampled_font.png"));

    // Going back to the default name restores the built-in matrix and the height 1 + 4 × 12 = 49.
    lab.GetFont()->SetName("Default");
    EXPECT_EQ(lab.GetCharMatrix() == BuiltIn(), true);
    EXPECT_EQ(lab.GetHeight(), 1 + 4 * 12);
}

TEST(RasterLabControl, AssignCopiesTheLookButNotTheGeometry) {
    TRasterLab source(nullptr), target(nullptr);
    source.SetFrameStyle(Qelbase::fsEngraved);
    source.SetLabText("copied");
    source.SetColorLabBakG(clNavy);
    source.SetColorDotOn(clYellow);
    source.SetColorScheme(Qelbase::csSystem);
    source.SetColorDotOff(clRed);
    source.SetDotSize(5);
    source.SetXPos(20);
    // Assign takes the frame style, text, background, lit colour and scheme, and the scheme brings
    // its shadow colour; the expectations show the unlit colour, dot size and X position keep
    // their defaults.
    target.Assign(&source);
    EXPECT_EQ(target.GetFrameStyle(), Qelbase::fsEngraved);
    EXPECT_EQ(target.GetText(), "copied");
    EXPECT_EQ(target.GetColorLabBakG(), clNavy);
    EXPECT_EQ(target.GetColorDotOn(), clYellow);
    EXPECT_EQ(target.GetColorScheme(), Qelbase::csSystem);
    EXPECT_EQ(target.GetShadowColor(), clBtnShadow);
    EXPECT_EQ(target.GetColorDotOff(), 0x404040u);
    EXPECT_EQ(target.GetDotSize(), 3);
    EXPECT_EQ(target.GetPosX(), 1);

    TFont font;
    // Assign accepts another lab only; a TFont source raises Exception.
    EXPECT_THROW(target.Assign(&font), Exception);
}

// ---- scrolling ----

class RasterLabScroll : public ::testing::Test {
  protected:
    // The headless clock and its timers are reset around each test so that ticks and timers from
    // one test never reach another.
    void SetUp() override { Headless::Reset(); }
    void TearDown() override {
        Headless::Reset();
        // Exceptions the application recorded during the test are cleared so later tests count
        // from zero.
        Application->ClearShownExceptions();
    }
};

TEST_F(RasterLabScroll, EveryModeRestartsItsLoopOncePerPass) {
    // Width 100, height 68; "Text" is 112 pixels long (113 with the closing pixel) and 48 high.
    struct Case {
        TRDScrollMode mode;
        int ticksToRestart;  // ticks until the offset first passes its end
        int32_t restartX, restartY;
        int ticksPerPass;  // from the restart to the next one
    };
    // Right: the offset reaches 101, past the width of 100, after 101 ticks and restarts at −113;
    // a pass from −113 to 101 takes 214 ticks. Down uses the height: 69 ticks, a restart at −48,
    // then 48 + 69 = 117 ticks per pass.
    for (const Case& c : {Case{rdsmRight, 101, -113, 0, 214}, Case{rdsmLeft, 114, 100, 0, 214},
                          Case{rdsmDown, 69, 0, -48, 117}, Case{rdsmUp, 49, 0, 68, 117}}) {
        TRasterLab lab(nullptr);
        lab.SetWidth(100);
        int restarts = 0, ticks = 0;
        lab.OnScrollLoopRestart = [&](TObject* sender) {
            EXPECT_EQ(sender, &lab);
            ++restarts;
        };
        lab.OnScrollTimer = [&](TObject*) { ++ticks; };
        lab.SetScrollMode(c.mode);
        // Advancing to one tick short of the restart shows that the restart fires on the expected
        // tick and not before.
        Headless::AdvanceTime(100 * (c.ticksToRestart - 1));
        EXPECT_EQ(restarts, 0) << int(c.mode);
        Headless::AdvanceTime(100);
        EXPECT_EQ(restarts, 1) << int(c.mode);
        EXPECT_EQ(lab.GetScrollX(), c.restartX) << int(c.mode);
        EXPECT_EQ(lab.GetScrollY(), c.restartY) << int(c.mode);
        Headless::AdvanceTime(100 * c.ticksPerPass);
        EXPECT_EQ(restarts, 2) << int(c.mode);
        // OnScrollTimer fires on every tick, including the ticks that restart the loop.
        EXPECT_EQ(ticks, c.ticksToRestart + c.ticksPerPass) << int(c.mode);
    }
}

TEST_F(RasterLabScroll, TextMovesWithTheOffsetAndReturnsWhenScrollingStops) {
    TRasterLab lab(nullptr);
    lab.SetScrollInc(8);
    lab.SetScrollMode(rdsmRight);
    // Three ticks of 100 ms at increment 8 move the text 24 pixels.
    Headless::AdvanceTime(300);
    EXPECT_EQ(lab.GetScrollX(), 24);
    auto moved = CaptureControl(lab);
    EXPECT_EQ(PixelAt(*moved, 2 + 24, 6), clLime);  // the T's bar, 24 pixels on
    EXPECT_EQ(PixelAt(*moved, 2, 6), 0x404040);

    // Stopping the scroll puts the offset back at 0 and ends the timer, so later time has no
    // effect.
    lab.SetScrollMode(rdsmOff);
    EXPECT_EQ(lab.GetScrollX(), 0);
    EXPECT_EQ(Headless::ActiveTimers(), 0u);
    auto back = CaptureControl(lab);
    EXPECT_EQ(PixelAt(*back, 2, 6), clLime);
    Headless::AdvanceTime(1000);
    EXPECT_EQ(lab.GetScrollX(), 0);
}

TEST_F(RasterLabScroll, WithoutLoopTheOffsetKeepsGoingWithoutRunningOver) {
    TRasterLab lab(nullptr);
    lab.SetScrollLoop(false);
    // With the largest increment and no loop, five ticks would overflow int32 if simply added; the
    // offset stays at or above −2^30 instead.
    lab.SetScrollInc(std::numeric_limits<int32_t>::max());
    int restarts = 0;
    lab.OnScrollLoopRestart = [&](TObject*) { ++restarts; };
    lab.SetScrollMode(rdsmLeft);
    Headless::AdvanceTime(500);
    EXPECT_EQ(restarts, 0);
    EXPECT_LT(lab.GetScrollX(), -lab.GetWidth());
    EXPECT_GE(lab.GetScrollX(), -(1 << 30));
}

TEST_F(RasterLabScroll, IntervalAndIncrementTakeEffectAtOnce) {
    TRasterLab lab(nullptr);
    lab.SetScrollMode(rdsmDown);
    // The interval and increment are set after scrolling has started and still apply: 1000 / 250 =
    // 4 ticks × 3 = 12.
    lab.SetScrollIv(250);
    lab.SetScrollInc(3);
    Headless::AdvanceTime(1000);
    EXPECT_EQ(lab.GetScrollY(), 4 * 3);
}

TEST_F(RasterLabScroll, RefusedTimerRaisesWithTheComponentsName) {
    TRasterLab lab(nullptr);
    lab.SetName("Banner");
    // With timers refused, starting a scroll raises EQELRasterLabError whose message quotes the
    // component's name.
    Headless::RefuseTimers(true);
    try {
        lab.SetScrollMode(rdsmRight);
        FAIL() << "no exception";
    } catch (const Qelbase::EQELRasterLabError& e) {
        EXPECT_EQ(e.Message, "Component \"Banner\": no timer available");
    }
    EXPECT_EQ(Headless::ActiveTimers(), 0u);
}

TEST_F(RasterLabScroll, AFailingTickGoesToTheApplicationAndTheTimerGoesOn) {
    TRasterLab lab(nullptr);
    int ticks = 0;
    // Each tick throws; the expectations show that the exception goes to the application's shown
    // list while the offset still moves and the timer keeps ticking.
    lab.SetOnScrollTimer([&](TObject*) {
        ++ticks;
        throw Exception("tick failed");
    });
    lab.SetScrollMode(rdsmRight);
    Headless::AdvanceTime(300);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(lab.GetScrollX(), 3);
    ASSERT_EQ(Application->GetShownExceptions().size(), 3u);
    EXPECT_EQ(Application->GetShownExceptions()[0], "tick failed");
}

TEST_F(RasterLabScroll, TimerEndsWithTheControlAndNeverRunsInTheDesigner) {
    {
        TRasterLab lab(nullptr);
        lab.SetScrollMode(rdsmUp);
        EXPECT_EQ(Headless::ActiveTimers(), 1u);
    }
    EXPECT_EQ(Headless::ActiveTimers(), 0u);

    TRasterLab designed(nullptr);
    // In design mode a scroll mode is stored but no timer starts.
    designed.SetDesigning(true);
    designed.SetScrollMode(rdsmRight);
    EXPECT_FALSE(designed.GetTimerActive());
    EXPECT_EQ(Headless::ActiveTimers(), 0u);
}

// ---- streaming and registration ----

TEST(RasterLabForm, EveryOwnPropertyRoundTrips) {
    // Each pair is a property name and a non-default form-text value that must survive streaming
    // out and back in.
    const char* const changed[][2] = {
        {"AutoHeight", "True"},
        {"AutoCenter", "True"},
        {"ColorLabBakG", "clNavy"},
        {"ColorDotOn", "clYellow"},
        {"ColorDotOff", "clMaroon"},
        {"ColorScheme", "csSystem"},
        {"DotSpacing", "2"},
        {"DotSize", "4"},
        {"FrameStyle", "fsEmbossed"},
        {"Proportional", "False"},
        {"ScrollInterval", "250"},
        {"ScrollIncrement", "3"},
        {"ScrollLoop", "False"},
        {"CharBlockMode", "rdbmRaster"},
        {"Text", "Hello"},
        {"PosY", "7"},
    };
    TRasterLab original(nullptr);
    // The name gives the streamed object its "Lab1" header.
    original.SetName("Lab1");
    test::RoundTripProperties(original, changed);
}

TEST(RasterLabForm, ADescriptionWithAScrollModeStartsScrolling) {
    // This test is not in the scroll fixture, so it resets the headless clock itself before and
    // after.
    Headless::Reset();
    std::unique_ptr<TComponent> c(CreateComponentFromText(
        "object Lab1: TRasterLab\n  ScrollMode = rdsmRight\nend\n", nullptr));
    auto* lab = dynamic_cast<TRasterLab*>(c.get());
    ASSERT_NE(lab, nullptr);
    // The scroll mode read from the form text starts the timer: 5 ticks of 100 ms give an offset
    // of 5.
    Headless::AdvanceTime(500);
    EXPECT_EQ(lab->GetScrollX(), 5);
    // The component is destroyed before the reset so that its timer is gone first.
    c.reset();
    Headless::Reset();
}

TEST(RasterLabForm, RegisteredOnTheGuiPage) {
    // Register must run before the palette is queried; the lab class must appear on the "QEL-Gui"
    // page.
    Register();
    const auto classes = GetPaletteClasses("QEL-Gui");
    bool found = false;
    for (TComponentClass c : classes) found |= c == ClassOf<TRasterLab>();
    EXPECT_TRUE(found);
}

// ---- pictures for people to look at ----

TEST(RasterLabPictures, TheWholeBuiltInFont) {
    TRasterLab lab(nullptr);
    // Room for 16 cells of 8 dot columns across and 14 rows of 13 dots down at pitch 4, plus a
    // 4-pixel border.
    lab.SetBounds(0, 0, 16 * 8 * 4 + 4, 14 * 13 * 4 + 4);
    lab.SetLabText("");
    TBitmap sheet(lab.GetWidth(), lab.GetHeight());
    sheet.GetCanvas()->GetBrush()->SetColor(clBlack);
    sheet.GetCanvas()->FillRect(Rect(0, 0, sheet.GetWidth(), sheet.GetHeight()));
    int dots = 0;
    for (int code = 32; code <= 255; ++code) {
        const int cell = code - 32;
        // Codes 32..255 fill 14 rows of 16 cells, 32 pixels wide and 52 high; for example, code 65
        // is cell 33, placed at x 34, y 106.
        const int32_t x = 2 + (cell % 16) * 32, y = 2 + (cell / 16) * 52;
        TRasterLab::PaintChar(*sheet.GetCanvas(), lab.GetCharMatrix(), x, y,
                              static_cast<char>(code), 3, 1, clLime, clGray, clBlack, true);
        // Samples the pixel inside dot column 3 of row 5; the count only shows that some glyphs
        // were drawn lit.
        dots += PixelAt(sheet, x + 4 * 3, y + 4 * 5) == clLime;
    }
    sheet.SaveToFile(OutputPath("rasterlab_font.png"));
    EXPECT_GT(dots, 0);

    lab.SetBounds(0, 0, 420, 68);
    // A text with bytes above 127, drawn with the built-in font at dot size 2 for a person to
    // inspect.
    lab.SetLabText(
        "Gr\xF6\xDF"
        "e 12,5 \xB0"
        "C \xB7 \xC7"
        "a va? \xC0\xC9\xCE\xD5\xDC\xE6\xF8");
    lab.SetDotSize(2);
    CaptureControl(lab)->SaveToFile(OutputPath("rasterlab_latin1.png"));
}

}  // namespace
}  // namespace qel::Rasterlab
