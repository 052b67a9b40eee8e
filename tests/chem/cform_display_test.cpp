/*
 * Pixel and behaviour tests for the TMolForm display control. Each pixel test pins one font file,
 * sets a formula and captures the painted control as a bitmap. inkBox and the pixel comparers then
 * find what differs from the background, so the checks state relative positions (subscript below,
 * mass number above, a centred window) rather than exact images. Further tests count Paint and
 * Invalidate calls per setter and round-trip the control through its text description.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "chem/cform.h"
#include "platform/controls/forms.h"
#include "platform/core/formfile.h"
#include "platform/testing/fontpin.h"

namespace qel::Cform {
namespace {

// Text positions depend on the font: pin one file for every test here.
struct PinnedFont {
    PinnedFont() { PinFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }
    ~PinnedFont() { PinFontFile(""); }
};

struct Box {
    // The box starts inverted, so the first ink pixel sets all four edges through min and max;
    // right stays -1 while no pixel is found.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// The box of the pixels in columns [from, to) that differ from the background.
Box inkBox(TBitmap& b, TColor background, int from = 0, int to = INT_MAX) {
    // Scans every row but only the columns clamped to [max(from, 0), min(to, width)). The default
    // range therefore covers the whole bitmap, and a from past the right edge gives an empty box.
    Box box;
    TCanvas* c = b.GetCanvas();
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = std::max(from, 0); x < std::min(to, b.GetWidth()); ++x)
            if (c->GetPixels(x, y) != background) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// A control alone, black on white, that paints at once.
struct Display : ::testing::Test {
    // Every fixture control is 200 pixels wide, which the alignment test relies on when it takes
    // 199 as the last column.
    void SetUp() override {
        f.SetColorBkg(clWhite);
        f.SetColorTxt(clBlack);
        f.SetWidth(200);
    }
    // The control's pixels after painting text (read with brackets).
    std::unique_ptr<TBitmap> shot(const std::string& text) {
        // Each call replaces the formula and captures anew, so earlier captures remain separate
        // bitmaps while the control keeps the settings changed between calls.
        f.SetMolFormula(text);
        return CaptureControl(f);
    }
    // Declared before f, so the font is pinned before the control is built and unpinned only after
    // it is destroyed.
    PinnedFont font;
    TMolForm f{nullptr};
};

TEST_F(Display, CountsAreLoweredAndMassNumbersRaised) {
    f.SetAlignment(taLeftJustify);
    const Box h = inkBox(*shot("H1"), clWhite);
    const Box h2 = inkBox(*shot("H2"), clWhite);
    // Since H2 starts at the same left edge as H1, the columns right of H1's ink hold only the
    // subscript 2.
    const Box sub = inkBox(*shot("H2"), clWhite, h.right + 1);
    ASSERT_FALSE(h.empty());
    ASSERT_FALSE(sub.empty());
    EXPECT_EQ(h2.left, h.left);
    EXPECT_GT(sub.bottom, h.bottom) << "the count reaches below the symbol";
    EXPECT_GT(sub.top, h.top) << "the count is small";

    const Box c = inkBox(*shot("C1"), clWhite);
    auto isotope = shot("13C1");
    const Box all = inkBox(*isotope, clWhite);
    // The first two ink columns of 13C1 belong to the leading mass digit. Its bottom lies above
    // C's baseline, while the whole formula's bottom stays that of C.
    const Box lead = inkBox(*isotope, clWhite, all.left, all.left + 2);
    EXPECT_LT(all.top, c.top) << "the mass number rises above the symbol";
    EXPECT_LT(lead.bottom, c.bottom) << "the leading digit sits above the baseline";
    EXPECT_EQ(all.bottom, c.bottom);

    f.SetIsotVis(ivNone);
    EXPECT_EQ(inkBox(*shot("13C1"), clWhite).top, c.top) << "no mass number shown";
}

bool samePixels(TBitmap& a, TBitmap& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (a.GetCanvas()->GetPixels(x, y) != b.GetCanvas()->GetPixels(x, y)) return false;
    return true;
}

TEST_F(Display, WhatEachPartShows) {
    f.SetAlignment(taLeftJustify);
    // A symbol alone is drawn where ShowAsText draws its text, so a part shown as its bare symbol
    // paints exactly like that text.
    struct Case {
        TIsotVisib vis;
        bool deuter;
        const char* formula;
        const char* text;
        bool same;
    };
    const Case cases[] = {
        {ivSpecial, true, "C1", "C", true},  // a count of 1 has no subscript
        {ivSpecial, true, "C2", "C", false},      {ivSpecial, true, "D1", "D", true},
        {ivSpecial, false, "D1", "D", false},  // H with a raised 2
        {ivSpecial, false, "D1", "H", false},     {ivNone, true, "13C1", "C", true},
        {ivSpecial, true, "13C1", "C", false},    {ivAlways, true, "C1", "C", false},
        {ivSpecial, true, "(C1)0 H1", "H", true},  // a part of count 0 is not painted
    };
    for (const Case& k : cases) {
        f.SetIsotVis(k.vis);
        f.SetUseDeuter(k.deuter);
        auto formula = shot(k.formula);
        f.SetShowAsText(true);
        auto text = shot(k.text);
        f.SetShowAsText(false);
        EXPECT_EQ(samePixels(*formula, *text), k.same) << k.formula << " / " << k.text;
        // Every differing case except C2, whose difference is a subscript below, must put ink
        // higher than the plain symbol, from a raised mass number.
        if (!k.same && std::string(k.formula) != "C2") {
            EXPECT_LT(inkBox(*formula, clWhite).top, inkBox(*text, clWhite).top)
                << k.formula << ": a raised mass number";
        }
    }
}

TEST_F(Display, HeightFollowsTheFont) {
    f.GetFont()->SetSize(8);
    f.Paint();
    const int32_t small = f.GetHeight();
    TBitmap probe(10, 10);
    probe.GetCanvas()->SetFont(f.GetFont());
    // At font size 8 the control's height is twice the text height of M at size Round(8 * 0.8) + 1
    // = 7.
    probe.GetCanvas()->GetFont()->SetSize(int32_t(Round(8 * 0.8)) + 1);
    EXPECT_EQ(small, 2 * probe.GetCanvas()->TextHeight("M"));
    f.GetFont()->SetSize(20);
    f.Paint();
    EXPECT_GT(f.GetHeight(), small);
}

TEST_F(Display, CentredFormulaWiderThanTheControlIsCutOnBothSides) {
    const std::string wide = "C12 H22 O11 N4 S2 Cl3 Br2 Na1 K1 Mg1 Ca1 Fe1 Cu1 Zn1";
    f.SetAlignment(taLeftJustify);
    f.SetWidth(1000);
    auto full = shot(wide);
    const Box ink = inkBox(*full, clWhite);
    // Left-aligned at width 1000, the formula must end before column 900, so this capture serves
    // as the full picture.
    ASSERT_LT(ink.right, 900);
    f.SetWidth(60);
    f.SetAlignment(taCenter);
    auto cut = CaptureControl(f);
    ASSERT_EQ(cut->GetWidth(), 60);
    // The narrow picture is a window of the full one; find where it lies.
    auto matches = [&](int offset) {
        // Row 0 is left out, as in isShiftOf; every other pixel of the 60-wide capture must equal
        // the full picture from offset on.
        for (int y = 1; y < cut->GetHeight(); ++y)
            for (int x = 0; x < 60; ++x)
                if (cut->GetCanvas()->GetPixels(x, y) !=
                    full->GetCanvas()->GetPixels(x + offset, y))
                    return false;
        return true;
    };
    int found = -1;
    for (int offset = 0; offset + 60 <= full->GetWidth() && found < 0; ++offset)
        if (matches(offset)) found = offset;
    ASSERT_GE(found, 0) << "the centred picture is no window of the formula";
    // The ink hidden on each side of the window must exceed 20 pixels, and the two sides may
    // differ by at most 4, so centring cuts both ends almost equally.
    const int hiddenLeft = found - ink.left;
    const int hiddenRight = ink.right + 1 - (found + 60);
    EXPECT_GT(hiddenLeft, 20);
    EXPECT_GT(hiddenRight, 20);
    EXPECT_LE(std::abs(hiddenLeft - hiddenRight), 4);
}

// Whether a equals b moved right by d pixels (rows from 1 down; row 0 stays background).
bool isShiftOf(TBitmap& a, TBitmap& b, int d, TColor background) {
    for (int y = 1; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            // Columns of a that map outside b must show the background.
            const bool inside = x - d >= 0 && x - d < b.GetWidth();
            const TColor expected = inside ? b.GetCanvas()->GetPixels(x - d, y) : background;
            if (a.GetCanvas()->GetPixels(x, y) != expected) return false;
        }
    return true;
}

TEST_F(Display, CentredAndRightAlignedAreUnstretchedCopies) {
    f.SetAlignment(taLeftJustify);
    auto left = shot("C6 H12 O6");
    const Box ink = inkBox(*left, clWhite);
    for (TAlignment a : {taCenter, taRightJustify}) {
        f.SetAlignment(a);
        auto moved = CaptureControl(f);
        int found = -1;
        for (int d = 1; d < 200 && found < 0; ++d)
            if (isShiftOf(*moved, *left, d, clWhite)) found = d;
        ASSERT_GT(found, 0) << "alignment " << int(a);
        // The left gap is the ink's left edge after the shift, and the right gap counts back from
        // the last column, 199. Centred gaps may differ by at most 3 pixels, and right alignment
        // may leave at most 3 pixels on the right.
        const int gapLeft = ink.left + found, gapRight = 199 - (ink.right + found);
        if (a == taCenter)
            EXPECT_LE(std::abs(gapLeft - gapRight), 3);
        else
            EXPECT_LE(gapRight, 3);
    }
}

TEST_F(Display, RightAlignedTextShowsItsEndHoweverLong) {
    f.SetWidth(80);
    f.SetAlignment(taRightJustify);
    f.SetShowAsText(true);
    auto tail = shot(std::string(40, 'x') + " (C H3)3");
    // A 200000-character text must paint exactly like a 40-character one with the same end, so
    // right alignment shows only the tail that fits in 80 pixels.
    auto huge = shot(std::string(200000, 'x') + " (C H3)3");
    EXPECT_TRUE(samePixels(*tail, *huge));
    EXPECT_FALSE(inkBox(*huge, clWhite).empty());
}

TEST(DisplayTransparent, ParentShowsAroundTheGlyphs) {
    PinnedFont font;
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 60);
    form.SetColor(clRed);
    form.GetFont()->SetSize(16);
    // Created with the form as owner and parent, and not deleted in this test.
    auto* m = new TMolForm(&form);
    m->SetParent(&form);
    m->SetBounds(10, 5, 160, 28);
    m->SetColorTxt(clBlack);
    m->SetColorBkg(clWhite);
    m->SetMolFormula("C6 H12 O6");
    auto opaque = CaptureControl(*m);
    m->SetTransparent(true);
    auto clear = CaptureControl(*m);
    // Writes the form's capture as a PNG to the test output directory for inspection; no assertion
    // reads it.
    CaptureControl(form)->SaveToFile(std::string(QEL_TEST_OUTPUT_DIR) + "/cform_transparent.png");
    ASSERT_EQ(opaque->GetWidth(), clear->GetWidth());
    int glyph = 0, parent = 0;
    for (int y = 0; y < clear->GetHeight(); ++y)
        for (int x = 0; x < clear->GetWidth(); ++x) {
            const TColor o = opaque->GetCanvas()->GetPixels(x, y);
            const TColor t = clear->GetCanvas()->GetPixels(x, y);
            // Pure white pixels must show the red form and pure black ones must stay black, while
            // blended edge pixels go unchecked. The counts then demand real glyphs and mostly
            // background.
            if (o == clWhite) {
                EXPECT_EQ(t, clRed) << x << "," << y;
                ++parent;
            } else if (o == clBlack) {
                EXPECT_EQ(t, clBlack) << x << "," << y;
                ++glyph;
            }
        }
    EXPECT_GT(glyph, 20);
    EXPECT_GT(parent, 2 * glyph);
}

// Counts repaints to check which setters paint at once and which invalidate.
class CountingMolForm : public TMolForm {
  public:
    using TMolForm::TMolForm;
    void Paint() override {
        ++paints;
        TMolForm::Paint();
    }
    void Invalidate() override {
        ++invalidates;
        TMolForm::Invalidate();
    }
    int paints = 0, invalidates = 0;
};

TEST(DisplaySetters, PaintAtOnceOrInvalidateWhenTransparent) {
    struct Case {
        const char* name;
        std::function<void(TMolForm&)> change;
        bool transparent;
        int paints, invalidates;
    };
    // When opaque, each change paints at once. When transparent, the colour setters still paint,
    // while alignment, isotope visibility, deuterium, the formula and turning transparency on only
    // invalidate. Setting the current value, such as the default taCenter or clBtnFace, does
    // neither.
    const Case cases[] = {
        {"ColorBkg", [](TMolForm& m) { m.SetColorBkg(clYellow); }, false, 1, 0},
        {"ColorBkg transparent", [](TMolForm& m) { m.SetColorBkg(clYellow); }, true, 1, 0},
        {"ColorTxt transparent", [](TMolForm& m) { m.SetColorTxt(clRed); }, true, 1, 0},
        {"Alignment", [](TMolForm& m) { m.SetAlignment(taRightJustify); }, false, 1, 0},
        {"Alignment transparent", [](TMolForm& m) { m.SetAlignment(taRightJustify); }, true, 0, 1},
        {"IsotopeVis transparent", [](TMolForm& m) { m.SetIsotVis(ivAlways); }, true, 0, 1},
        {"ShowAsText", [](TMolForm& m) { m.SetShowAsText(true); }, false, 1, 0},
        {"UseDeuterium transparent", [](TMolForm& m) { m.SetUseDeuter(false); }, true, 0, 1},
        {"MolFormula", [](TMolForm& m) { m.SetMolFormula("C1 O2"); }, false, 1, 0},
        {"MolFormula transparent", [](TMolForm& m) { m.SetMolFormula("C1 O2"); }, true, 0, 1},
        {"Transparent on", [](TMolForm& m) { m.SetTransparent(true); }, false, 0, 1},
        {"Transparent off", [](TMolForm& m) { m.SetTransparent(false); }, true, 1, 0},
        {"same value", [](TMolForm& m) { m.SetAlignment(taCenter); }, false, 0, 0},
        {"same colour", [](TMolForm& m) { m.SetColorBkg(clBtnFace); }, true, 0, 0},
    };
    for (const Case& c : cases) {
        CountingMolForm m(nullptr);
        m.SetTransparent(c.transparent);
        m.Paint();  // the height settles at the first paint
        // The counts are reset after the settling paint, so only the change itself is counted.
        m.paints = m.invalidates = 0;
        c.change(m);
        EXPECT_EQ(m.paints, c.paints) << c.name;
        EXPECT_EQ(m.invalidates, c.invalidates) << c.name;
    }
}

TEST(DisplayComponent, DefaultsRegistrationAndDescriptionRoundTrip) {
    TMolForm m(nullptr);
    EXPECT_EQ(m.GetWidth(), 120);
    EXPECT_EQ(m.GetAlignment(), taCenter);
    EXPECT_EQ(m.GetColorBkg(), clBtnFace);
    EXPECT_EQ(m.GetColorTxt(), clBlack);
    EXPECT_EQ(m.GetIsotopeVis(), ivSpecial);
    EXPECT_TRUE(m.GetUseDeuterium());
    EXPECT_FALSE(m.GetShowAsText());
    EXPECT_FALSE(m.GetTransparent());

    // Register adds TMolForm to the QEL-Chem palette, which the next two lines look up.
    Register();
    const auto classes = GetPaletteClasses("QEL-Chem");
    EXPECT_NE(std::find(classes.begin(), classes.end(), ClassOf<TMolForm>()), classes.end());

    m.SetName("MolForm1");
    m.SetAlignment(taRightJustify);
    m.SetColorBkg(clYellow);
    m.SetColorTxt(clNavy);
    m.SetIsotVis(ivAlways);
    m.SetMolFormula("13C1 O1 D2");
    m.SetShowAsText(true);
    m.SetTransparent(true);
    m.SetUseDeuter(false);
    // Every property differs from its default before writing, so each value read back shows that
    // it was stored.
    const std::string text = WriteComponentText(m);
    std::unique_ptr<TComponent> back(CreateComponentFromText(text, nullptr));
    auto* b = dynamic_cast<TMolForm*>(back.get());
    ASSERT_NE(b, nullptr) << text;
    EXPECT_EQ(b->GetAlignment(), taRightJustify);
    EXPECT_EQ(b->GetColorBkg(), clYellow);
    EXPECT_EQ(b->GetColorTxt(), clNavy);
    EXPECT_EQ(b->GetIsotopeVis(), ivAlways);
    EXPECT_TRUE(b->GetShowAsText());
    EXPECT_TRUE(b->GetTransparent());
    EXPECT_FALSE(b->GetUseDeuterium());
    // The formula read back is normalised: each part carries its mass number and count, D is
    // written as 2D, and a trailing space ends the text.
    EXPECT_EQ(b->GetMolFormula(), "13C1 16O1 2D2 ");
    EXPECT_EQ(b->CompareTo(&m), 0);
}

// Saving keeps the text as entered wherever it loses nothing: a text shown as entered comes back
// even when it does not parse, and the parts come back as they were.
TEST(DisplayComponent, DescriptionKeepsTheFormulaAsEntered) {
    struct Case {
        const char* text;
        bool showAsText;
        int changedCount;  // 0: parts as read, else the first part's count changed afterwards
        const char* storedText;
    };
    const Case cases[] = {
        {"CH3COOH", true, 0, "CH3COOH"},  // reads as Ch..., which is no element
        {"C2H6O", false, 0, "C2H6O"},
        {"(CH3)2 C O", false, 0, "(CH3)2 C O"},
        {"C2H6O", false, 3, "12C3 1H6 16O "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TMolForm m(nullptr);
        m.SetName("MolForm1");
        m.SetMolFormula(c.text);
        m.SetShowAsText(c.showAsText);
        // Changing a count after setting the text makes the stored text the one rebuilt from the
        // parts, e.g. 12C3 1H6 16O for C2H6O with its first count set to 3.
        if (c.changedCount != 0) m.SetAtCnt(1, c.changedCount);
        std::unique_ptr<TComponent> back(CreateComponentFromText(WriteComponentText(m), nullptr));
        auto* b = dynamic_cast<TMolForm*>(back.get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetFormulaText(), c.storedText);
        // Either way, the parts read back give the same formula as the original control.
        EXPECT_EQ(b->GetMolFormula(), m.GetMolFormula());
    }
}

}  // namespace
}  // namespace qel::Cform
