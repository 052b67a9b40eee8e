// Pens, brushes and fonts as objects, and canvases drawing on part of another bitmap.

#include <gtest/gtest.h>

#include "platform/graphics/graphics.h"
#include "tests/support/pixmap.h"

namespace qel {
namespace {

// Every case fits height = -(size x 4 / 3) rounded to nearest: 10 gives -13.33, so -13, and a
// negative size gives a positive height. GetSize returns the size set, even though 9 -> -12 does
// not convert back exactly.
TEST(Font, DefaultsAndPointPixelConversion) {
    TFont f;
    EXPECT_EQ(f.GetName(), "MS Sans Serif");
    EXPECT_EQ(f.GetSize(), 8);
    EXPECT_EQ(f.GetHeight(), -11);
    EXPECT_EQ(f.GetColor(), clWindowText);
    const struct {
        int size, height;
    } cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {24, -32}, {-10, 13}};
    for (const auto& c : cases) {
        f.SetSize(c.size);
        EXPECT_EQ(f.GetHeight(), c.height) << c.size;
        EXPECT_EQ(f.GetSize(), c.size) << c.size;
    }
}

TEST(Font, HandleCarriesTheLogicalDescription) {
    TFont f;
    f.SetName("Arial");
    f.SetSize(10);
    f.SetStyle({fsBold, fsUnderline});
    f.SetOrientation(450);
    TLogFont lf;
    // GetObject fills a TLogFont from the handle: bold appears as weight 700 and the orientation
    // as lfEscapement.
    ASSERT_TRUE(GetObject(f.GetHandle(), lf));
    EXPECT_EQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfEscapement, 450);
    lf.lfWeight = 400;
    lf.lfItalic = 1;
    lf.lfEscapement = 1800;
    TFont g;
    g.SetColor(clRed);
    // SetHandle takes name, size, style and orientation from the handle. The colour set before
    // survives, since a TLogFont has no colour.
    g.SetHandle(CreateFontIndirect(lf));
    EXPECT_EQ(g.GetName(), "Arial");
    EXPECT_EQ(g.GetSize(), 10);
    EXPECT_EQ(g.GetStyle(), (TFontStyles{fsItalic, fsUnderline}));
    EXPECT_EQ(g.GetOrientation(), 1800);
    EXPECT_EQ(g.GetColor(), clRed);
    // A default-constructed HFONT describes no font, so GetObject returns false.
    EXPECT_FALSE(GetObject(HFONT(), lf));
}

TEST(GraphicsObjects, OnChangeFiresOncePerEffectiveChange) {
    int n = 0;
    // One counter is shared by all three objects. The seven counted changes are red, width 3,
    // width 0 (stored as 1), clear style, blue, size 9 and italic; width -5 also ends up 1, so it
    // is not counted.
    auto count = [&](TObject*) { ++n; };
    TPen pen;
    TBrush brush;
    TFont font;
    pen.OnChange = brush.OnChange = font.OnChange = count;
    pen.SetColor(clRed);
    pen.SetColor(clRed);
    pen.SetWidth(3);
    pen.SetWidth(0);  // counts as 1
    pen.SetWidth(-5);
    brush.SetStyle(bsClear);
    brush.SetColor(clBlue);
    font.SetSize(8);  // unchanged
    font.SetSize(9);
    font.SetStyle({fsItalic});
    EXPECT_EQ(n, 7);
    EXPECT_EQ(pen.GetWidth(), 1);
    EXPECT_EQ(brush.GetStyle(), bsClear) << "a colour does not make a clear brush solid";
}

TEST(GraphicsObjects, AssignCopiesEverySetting) {
    TPen p;
    p.SetColor(clRed);
    p.SetWidth(4);
    p.SetStyle(psDot);
    p.SetMode(pmXor);
    TPen q;
    // Assign copies every property between objects of the same kind, while assigning a font to a
    // pen throws EConvertError.
    q.Assign(&p);
    EXPECT_EQ(q.GetColor(), clRed);
    EXPECT_EQ(q.GetWidth(), 4);
    EXPECT_EQ(q.GetStyle(), psDot);
    EXPECT_EQ(q.GetMode(), pmXor);
    TFont f;
    f.SetName("Courier New");
    f.SetHeight(-20);
    f.SetColor(clTeal);
    f.SetOrientation(900);
    f.SetStyle({fsStrikeOut});
    TFont g;
    g.Assign(&f);
    EXPECT_EQ(g.GetName(), "Courier New");
    EXPECT_EQ(g.GetHeight(), -20);
    EXPECT_EQ(g.GetColor(), clTeal);
    EXPECT_EQ(g.GetOrientation(), 900);
    EXPECT_EQ(g.GetStyle(), TFontStyles{fsStrikeOut});
    EXPECT_THROW(q.Assign(&g), EConvertError);
}

TEST(Canvas, WithoutATargetMeasuresButRefusesToDraw) {
    // A canvas with no target can still measure text, but drawing throws and reading a pixel
    // returns CLR_INVALID instead of throwing.
    TCanvas c;
    EXPECT_GT(c.TextHeight("x"), 0);
    EXPECT_THROW(c.LineTo(1, 1), EInvalidGraphicOperation);
    EXPECT_EQ(c.GetPixels(0, 0), CLR_INVALID);
}

TEST(Canvas, TargetOriginAndBoundsOffsetAndClipDrawing) {
    TBitmap parent(8, 6);
    TCanvas c;
    // Canvas point (0, 0) maps to parent (2, 1), and the bounds are in parent coordinates. The
    // clip rect comes back in canvas coordinates as (0, 0, 4, 3), and even a far larger FillRect
    // stays inside it.
    c.SetTarget(&parent, Point(2, 1), Rect(2, 1, 6, 4));  // a 4 x 3 child at (2, 1)
    c.GetBrush()->SetColor(clRed);
    c.FillRect(Rect(-5, -5, 50, 50));
    c.SetPixel(0, 0, clBlack);
    c.SetPixel(4, 0, clBlack);  // outside the child
    EXPECT_EQ(c.GetClipRect(), Rect(0, 0, 4, 3));
    EXPECT_EQ(c.GetPixels(0, 0), clBlack);
    EXPECT_EQ(c.GetPixels(4, 0), CLR_INVALID);
    EXPECT_TRUE(test::MatchesPixelMap(parent, R"(
        ........
        ..#rrr..
        ..rrrr..
        ..rrrr..
        ........
        ........
    )",
                                      {{clWhite, '.'}, {clRed, 'r'}, {clBlack, '#'}}));
}

TEST(Canvas, BitmapCanvasFollowsTheBitmapSize) {
    TBitmap b(2, 2);
    TCanvas* c = b.GetCanvas();
    // The canvas pointer taken before resizing stays usable, and its clip rect grows with the
    // bitmap.
    b.SetSize(5, 3);
    EXPECT_EQ(c->GetClipRect(), Rect(0, 0, 5, 3));
    c->SetPixel(4, 2, clRed);
    EXPECT_EQ(c->GetPixels(4, 2), clRed);
    EXPECT_EQ(c->GetPixels(3, 2), clWhite) << "new pixels are white";
}

}  // namespace
}  // namespace qel
