/*
 * Tests that TChemGraph draws a connection table and its labels where expected, and that it fits,
 * repaints, frames and publishes its properties. Most tests build a structure with BuildCTab, draw
 * it with DrawMolRaw at scale 1 and offset 0 onto a white Sheet, then check pixels with InkOf,
 * which counts the pixels a predicate accepts and returns their bounding box. The fixture calls
 * PinFontFile with a font path in SetUp and with an empty path in TearDown. Each test gets a fresh
 * fixture and so a fresh graph g. Other tests check the scale and font size that
 * ShowMoleculeInABox picks, and count paints through a subclass that overrides Paint.
 */
#include "chem/chemgrph.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/textfile.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/colors.h"
#include "platform/testing/fontpin.h"
#include "tests/support/chem_builders.h"

namespace qel::Chemgrph {
namespace {

using testsupport::BuildCTab;

// Every Sheet is filled with kBack, so predicates treat any other colour as ink; bonds are
// expected in kBond, and tests colour labels clBlue so label ink can be told from bond ink.
constexpr TColor kBack = clWhite;
constexpr TColor kBond = clMaroon;

// Pixels of one colour in a rectangle, and the box around the pixels that are neither the
// background nor excluded.
struct Ink {
    // The edges start inverted so that the first accepted pixel sets all four. An Ink with count 0
    // keeps these sentinels, so its centres mean nothing when Empty.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN, count = 0;
    bool Empty() const { return count == 0; }
    // Edges are inclusive pixel positions: ink from x 10 to x 49 has its centre at 29.5.
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
};

// Scans rows Top to Bottom and columns Left to Right, with the right and bottom edges excluded,
// and applies the predicate to each pixel.
Ink InkOf(TBitmap& b, const std::function<bool(TColor)>& is, TRect r = Rect(0, 0, 0, 0)) {
    // A Right of 0 means the whole bitmap, so any rectangle passed with Right 0 is also replaced.
    if (r.Right == 0) r = Rect(0, 0, b.GetWidth(), b.GetHeight());
    Ink ink;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (is(b.GetCanvas()->GetPixels(x, y))) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

// Captures the colour by value, so the returned predicate stays valid after this call returns.
auto Exactly(TColor c) {
    return [c](TColor p) { return p == c; };
}

class ChemGraphTest : public ::testing::Test {
  protected:
    // Pins a font file for the whole test; TearDown passes an empty path afterwards.
    void SetUp() override {
        PinFontFile("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf");
    }
    void TearDown() override { PinFontFile(""); }

    // A white bitmap whose canvas uses the given font size.
    std::unique_ptr<TBitmap> Sheet(int w, int h, int fontSize = 10) {
        // New bitmap filled with kBack through the brush. The canvas font is then set, because the
        // tests derive label box sizes from a font size of 10.
        auto b = std::make_unique<TBitmap>(w, h);
        TCanvas* c = b->GetCanvas();
        c->GetBrush()->SetColor(kBack);
        c->FillRect(Rect(0, 0, w, h));
        c->GetFont()->SetName("Courier New");
        c->GetFont()->SetSize(fontSize);
        return b;
    }

    // Draws at scale 1 and offset 0, so structure coordinates are pixels.
    std::unique_ptr<TBitmap> DrawAsPixels(const std::string& ctab, TCGDispMode mode, int w = 100,
                                          int h = 80) {
        // Each call rebuilds the fixture's structure from the text. Atoms are written as
        // element@x,y, and bonds after the semicolon as a-b, with -, =, # and : for single,
        // double, triple and aromatic bonds.
        BuildCTab(*g.GetStructure(), ctab);
        auto b = Sheet(w, h);
        // Scale 1 with zero offsets makes a coordinate of 10 land on pixel 10.
        g.DrawMolRaw(mode, 1, 0, 0, false, b->GetCanvas());
        return b;
    }

    // The graph every fixture test draws with; gtest builds a new fixture for each test, so no
    // state carries over between tests.
    TChemGraph g{nullptr};
};

// Both atoms are carbons on row 10, from x 10 to x 50. A single bond is expected on row 10, a
// double bond at 10 plus or minus 2, and a triple bond at 10 and plus or minus 3.
TEST_F(ChemGraphTest, MultipleBondsAreParallelLinesAtTheirOffsets) {
    struct Case {
        const char* bond;
        std::vector<int> rows;
    } cases[] = {
        {"1-2", {10}},
        {"1=2", {8, 12}},
        {"1#2", {7, 10, 13}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.bond);
        auto b = DrawAsPixels(std::string("C@10,10 C@50,10; ") + tc.bond, dmSkeleton, 60, 20);
        const Ink all = InkOf(*b, [](TColor p) { return p != kBack; });
        // In skeleton mode the carbons carry no label, so the non-background pixels are exactly 40
        // per line, for example 80 for the double bond.
        EXPECT_EQ(all.count, 40 * static_cast<int>(tc.rows.size())) << "only the bond lines";
        for (int y : tc.rows) {
            const Ink row = InkOf(*b, Exactly(kBond), Rect(0, y, 60, y + 1));
            EXPECT_EQ(row.left, 10);
            // LineTo from x 10 to x 50 paints x 10 through 49.
            EXPECT_EQ(row.right, 49) << "LineTo leaves out the end pixel";
            EXPECT_EQ(row.count, 40);
        }
    }
}

TEST_F(ChemGraphTest, DoubleBondOffsetIsPerpendicularForSlantedAndVerticalBonds) {
    // Vertical: the offset is (+-2, 0). Slanted 45 degrees: 1.65 / sqrt 2 rounds to 1 each way.
    auto v = DrawAsPixels("C@20,10 C@20,50; 1=2", dmSkeleton, 40, 60);
    // Columns 18 and 22 each hold the 40 pixels from y 10 to y 49, and the centre column 20 stays
    // empty.
    EXPECT_EQ(InkOf(*v, Exactly(kBond), Rect(18, 0, 19, 60)).count, 40);
    EXPECT_EQ(InkOf(*v, Exactly(kBond), Rect(22, 0, 23, 60)).count, 40);
    EXPECT_EQ(InkOf(*v, Exactly(kBond), Rect(20, 0, 21, 60)).count, 0);

    // A 45 degree bond gives offsets of (1, -1) and (-1, 1), so the two lines pass through (11, 9)
    // and (9, 11) and run 30 steps each.
    auto d = DrawAsPixels("C@10,10 C@40,40; 1=2", dmSkeleton, 50, 50);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(d->GetCanvas()->GetPixels(11 + i, 9 + i), kBond) << i;
        EXPECT_EQ(d->GetCanvas()->GetPixels(9 + i, 11 + i), kBond) << i;
        EXPECT_EQ(d->GetCanvas()->GetPixels(10 + i, 10 + i), kBack) << "no centre line";
    }
}

// A 60 pixel aromatic bond must show gaps, with 30 to 60 lit pixels, and must leave the canvas pen
// solid and 1 wide after drawing.
TEST_F(ChemGraphTest, AromaticBondIsDashedAndLeavesASolidPen) {
    auto b = DrawAsPixels("C@10,10 C@70,10; 1:2", dmSkeleton, 80, 20);
    const Ink row = InkOf(*b, Exactly(kBond), Rect(0, 10, 80, 11));
    EXPECT_EQ(row.left, 10);
    EXPECT_GT(row.count, 30);
    EXPECT_LT(row.count, 60) << "gaps between the dashes";
    EXPECT_EQ(b->GetCanvas()->GetPen()->GetStyle(), psSolid);
    EXPECT_EQ(b->GetCanvas()->GetPen()->GetWidth(), 1);
}

TEST_F(ChemGraphTest, BondsStopAtTheLabelBoxAndLabelsAreCentredOnTheirAtoms) {
    // Font size 10: half-height h = 6, the box of "NH2" is 3 * 6 wide each side.
    struct Case {
        const char* ctab;
        TPoint start;  // first pixel of the shortened bond
    } cases[] = {
        {"N@30,40 C@90,40; 1-2", {48, 40}},
        {"C@90,40 N@30,40; 1-2", {49, 40}},  // drawn toward the label: its end pixel is left out
        {"N@40,10 C@40,70; 1-2", {40, 16}},
        // Leaves through the bottom of the box: y 40 + 6, x on the line through both atoms.
        {"N@30,40 C@90,70; 1-2", {42, 46}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.ctab);
        BuildCTab(*g.GetStructure(), tc.ctab);
        // Finds which atom is the nitrogen: atom 1 if its atomic number is 7, otherwise atom 2.
        const int n = g.GetStructure()->GetAtNum(1) == 7 ? 1 : 2;
        // Only the nitrogen gets a label colour, so any non-background ink that is not kBond
        // belongs to the label.
        g.SetAtColor(n, clBlue);  // labels blue, bonds maroon
        auto b = Sheet(110, 90);
        g.DrawMolRaw(dmHeteroOnly, 1, 0, 0, false, b->GetCanvas());
        // Coordinates are truncated to whole pixels.
        const int ax = static_cast<int>(g.GetStructure()->GetCoords(n, 1));
        const int ay = static_cast<int>(g.GetStructure()->GetCoords(n, 2));
        EXPECT_EQ(b->GetCanvas()->GetPixels(tc.start.X, tc.start.Y), kBond);
        // The window is x from ax - 17 to ax + 17 and y from ay - 5 to ay + 5, just inside the 18
        // by 6 half-box. In the slanted case the line falls 1 pixel per 2, so it reaches the box
        // bottom at y 46 when x = 30 + 6 * 2 = 42, well inside the half-width of 18.
        EXPECT_TRUE(InkOf(*b, Exactly(kBond), Rect(ax - 17, ay - 5, ax + 18, ay + 6)).Empty())
            << "no bond pixel inside the label box";
        const Ink label = InkOf(*b, [](TColor p) { return p != kBack && p != kBond; });
        // The label must be centred within 2 pixels of the atom horizontally, and its vertical
        // span must cover the atom's row.
        EXPECT_NEAR(label.CentreX(), ax, 2);
        EXPECT_LE(label.top, ay);
        EXPECT_GE(label.bottom, ay);
    }
}

TEST_F(ChemGraphTest, OverlappingLabelBoxesDrawNoBackwardBond) {
    // Atoms 8 pixels apart with boxes 18 and 12 wide: the shortened bond would run backwards
    // from x 58 to x 36, across both labels.
    BuildCTab(*g.GetStructure(), "N@40,20 O@48,20; 1-2");
    g.SetAtColor(1, clBlue);
    g.SetAtColor(2, clBlue);
    auto b = Sheet(100, 40);
    g.DrawMolRaw(dmHeteroOnly, 1, 0, 0, false, b->GetCanvas());
    // Not one bond pixel may be drawn, not even a reversed segment.
    EXPECT_TRUE(InkOf(*b, Exactly(kBond)).Empty());
}

// ConstructElemSymb writes the label into s and returns its length. In these cases hydrogens
// depend on the bonds and the charge: N alone gives NH3, N with one single bond gives NH2, and N
// with a double and a single bond gives N. Aromatic bonds are counted too.
TEST_F(ChemGraphTest, ElementLabelsCarryHydrogensAndCharges) {
    struct Case {
        const char* ctab;
        int atom;
        const char* label;
    } cases[] = {
        {"N", 1, "NH3"},
        {"O", 1, "O"},
        {"N+ C; 1-2", 1, "NH3+"},
        {"N C; 1-2", 1, "NH2"},
        {"N C C; 1=2 1-3", 1, "N"},
        {"N+ C C C C; 1-2 1-3 1-4 1-5", 1, "N+"},
        {"O- C; 1-2", 1, "O-"},
        {"O C; 1-2", 1, "OH"},
        {"O+ C; 1=2", 1, "OH+"},
        {"S C C; 1-2 1-3", 1, "S"},
        {"P", 1, "PH3"},
        {"N- C; 1-2", 1, "NH-"},
        {"Na+", 1, "Na+"},
        {"Cl-", 1, "Cl-"},
        {"C+2", 1, "C"},
        {"C C C; 1:2 2:3", 2, "C"},
        {"N C C; 1:2 1:3", 1, "N"},
    };
    for (const Case& tc : cases) {
        BuildCTab(*g.GetStructure(), tc.ctab);
        std::string s;
        EXPECT_EQ(g.ConstructElemSymb(tc.atom, s), static_cast<int>(std::string(tc.label).size()))
            << tc.ctab;
        EXPECT_EQ(s, tc.label) << tc.ctab;
    }
}

// Five atoms, 40 pixels apart on row 40; shown lists whether each atom's label is expected, in
// atom order.
TEST_F(ChemGraphTest, DisplayModesChooseWhichLabelsShow) {
    // Labels in blue so they can be told from bonds; the charged carbon shows in every mode.
    const char* ctab = "C@20,40 C@60,40 O@100,40 C+@140,40 N@180,40; 1-2 2-3 3-4";
    struct Case {
        TCGDispMode mode;
        std::vector<bool> shown;
    } cases[] = {
        {dmSkeleton, {false, false, false, true, true}},
        {dmHeteroOnly, {false, false, true, true, true}},
        {dmAllAtoms, {true, true, true, true, true}},
        {dmNumbers, {true, true, true, true, true}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.mode);
        BuildCTab(*g.GetStructure(), ctab);
        for (int a = 1; a <= 5; ++a) g.SetAtColor(a, clBlue);
        auto b = Sheet(200, 80);
        g.DrawMolRaw(tc.mode, 1, 0, 0, false, b->GetCanvas());
        for (int a = 1; a <= 5; ++a) {
            // Atom a sits at x 20 + 40 * (a - 1), so atom 4, the charged carbon, sits at x 140.
            const int x = 20 + 40 * (a - 1);
            // A 20 by 20 window around the atom; bond pixels are excluded, so bonds crossing the
            // window don't count as a label.
            const Ink label = InkOf(
                *b, [](TColor p) { return p != kBack && p != kBond; },
                Rect(x - 10, 30, x + 10, 50));
            EXPECT_EQ(!label.Empty(), tc.shown[a - 1]) << "atom " << a;
        }
    }
}

TEST_F(ChemGraphTest, NumberLabelsAreOneOrTwoCharactersWide) {
    // Atoms 9 and 10 bonded: the box of "9" is 6 wide each side, that of "10" 12.
    std::string ctab;
    for (int i = 1; i <= 8; ++i) ctab += "C@" + std::to_string(10 * i) + ",70 ";
    ctab += "C@20,30 C@80,30; 9-10";
    // Atom 9 sits at (20, 30) and atom 10 at (80, 30). The bond starts at 20 + 6 = 26 and ends at
    // 80 - 12 = 68, which LineTo leaves out, so x 67 is its last pixel.
    auto b = DrawAsPixels(ctab, dmNumbers, 100, 80);
    EXPECT_EQ(b->GetCanvas()->GetPixels(25, 30), kBack);
    EXPECT_EQ(b->GetCanvas()->GetPixels(26, 30), kBond);
    EXPECT_EQ(b->GetCanvas()->GetPixels(67, 30), kBond);
    EXPECT_EQ(b->GetCanvas()->GetPixels(68, 30), kBack);
}

TEST_F(ChemGraphTest, ClipBoundaryHidesLabelsNearItAndPullsBondEndsInside) {
    // Boundaries at 100 on the right and bottom match the 100 by 100 sheet; DrawMolRaw is then
    // called with true as its fifth argument.
    g.SetClipBoundary(diRight, 100);
    g.SetClipBoundary(diBottom, 100);
    EXPECT_EQ(g.GetClipBoundary(diRight), 100);
    // Atom 1 lies off the sheet to the left. Atom 3 is 20 pixels above the bottom boundary and
    // atom 4 is 30 pixels from the top, and the test expects neither label.
    BuildCTab(*g.GetStructure(), "O@-30,50 C@50,50 N@30,80 N@50,30; 1-2");
    for (int a = 1; a <= 4; ++a) g.SetAtColor(a, clBlue);
    auto b = Sheet(100, 100);
    g.DrawMolRaw(dmAllAtoms, 1, 0, 0, true, b->GetCanvas());
    // Looks for label ink in the 17 by 17 window centred on (x, y).
    auto labelNear = [&](int x, int y) {
        return !InkOf(
                    *b, [](TColor p) { return p != kBack && p != kBond; },
                    Rect(x - 8, y - 8, x + 9, y + 9))
                    .Empty();
    };
    EXPECT_FALSE(labelNear(30, 80)) << "20 pixels from the bottom";
    EXPECT_FALSE(labelNear(50, 30)) << "exactly 30 from the top";
    EXPECT_TRUE(labelNear(50, 50));
    // The bond from (-30, 50) ends at x -18 after the box of "OH", clamped to x 4.
    EXPECT_EQ(InkOf(*b, Exactly(kBond), Rect(0, 50, 100, 51)).left, 4);
}

// The colour and the visual attribute share one display word per atom, which starts as
// dwDefaultColor.
TEST_F(ChemGraphTest, AtomColourAndVisualAttributesLiveInTheDisplayWord) {
    BuildCTab(*g.GetStructure(), "N C; 1-2");
    EXPECT_EQ(g.GetStructure()->GetAtomEntries(1).DisplayWord, dwDefaultColor);
    g.SetVisAttrib(1, 5);
    g.SetAtColor(1, 0xFF123456);
    EXPECT_EQ(g.GetAtColor(1), 0x03123456u);
    EXPECT_EQ(g.GetVisAttrib(1), 5);
    // The attribute 5 sits in the top nibble. The colour reads back with its top byte as 0x03,
    // whatever the top byte passed to SetAtColor was.
    EXPECT_EQ(g.GetStructure()->GetAtomEntries(1).DisplayWord, 0x53123456u);
    g.SetVisAttrib(1, 0xFA);  // only the low three bits count
    // 0xFA is binary 11111010, and its low three bits give 2.
    EXPECT_EQ(g.GetVisAttrib(1), 2);
    EXPECT_EQ(g.GetAtColor(1), 0x03123456u);
    // Index 0, index 3 (one past the two atoms) and index -1 are all ignored by the setters, and
    // the getters return 0 for them.
    for (int atom : {0, 3, -1}) {
        g.SetAtColor(atom, clRed);
        g.SetVisAttrib(atom, 7);
        EXPECT_EQ(g.GetAtColor(atom), 0u);
        EXPECT_EQ(g.GetVisAttrib(atom), 0);
    }
}

// Atom 1 has a label colour of its own. Atom 2 is shown inverse: a box in the structure colour
// with its text in the background colour.
TEST_F(ChemGraphTest, LabelColourAndInverseFollowTheDisplayWord) {
    BuildCTab(*g.GetStructure(), "N@30,20 O@80,20");
    g.SetAtColor(1, clBlue);
    g.SetVisAttrib(2, 2);  // inverse, in the structure colour
    g.SetMolColor(clGreen);
    g.SetColorBakG(clYellow);
    auto b = Sheet(110, 40);
    g.DrawMolRaw(dmAllAtoms, 1, 0, 0, false, b->GetCanvas());
    // Atom 1's half of the sheet shows blue and no structure colour.
    EXPECT_FALSE(InkOf(*b, Exactly(clBlue), Rect(10, 0, 50, 40)).Empty());
    EXPECT_TRUE(InkOf(*b, Exactly(clGreen), Rect(10, 0, 50, 40)).Empty());
    const Ink box = InkOf(*b, Exactly(clGreen), Rect(60, 0, 100, 40));
    EXPECT_GT(box.count, 40) << "a box in the label colour behind the text";
    EXPECT_FALSE(InkOf(*b, Exactly(clYellow), Rect(60, 0, 100, 40)).Empty())
        << "text in the background colour";
}

// The pen, brush and font colour are set to unusual values first, to prove that ShowMoleculeInABox
// restores each of them.
TEST_F(ChemGraphTest, ShowMoleculeInABoxRestoresTheCanvasAndSetsTheFont) {
    BuildCTab(*g.GetStructure(), "C@0,0 C@1.5,0 O@3,1; 1-2 2=3");
    auto b = Sheet(300, 200);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetColor(clLime);
    c->GetPen()->SetMode(pmXor);
    c->GetBrush()->SetColor(clAqua);
    c->GetBrush()->SetStyle(bsCross);
    c->GetFont()->SetColor(clFuchsia);
    g.ShowMoleculeInABox(c, dmHeteroOnly, 0, 0, 300, 200, 30);
    EXPECT_EQ(c->GetPen()->GetColor(), clLime);
    EXPECT_EQ(c->GetPen()->GetMode(), pmXor);
    EXPECT_EQ(c->GetBrush()->GetColor(), clAqua);
    EXPECT_EQ(c->GetBrush()->GetStyle(), bsCross);
    EXPECT_EQ(c->GetFont()->GetColor(), clFuchsia);
    EXPECT_EQ(c->GetFont()->GetName(), "Courier New");
    EXPECT_EQ(c->GetFont()->GetSize(), 10);  // the mean bond drawn 30 pixels long: 30 / 5 + 4
    // The mean bond is (1.5 + 1.803) / 2 = 1.651, so the scale is 30 / 1.651, about 18.17.
    EXPECT_NEAR(g.GetDrawScale(), 30 / ((1.5 + std::hypot(1.5, 1.0)) / 2), 1e-4);
}

// The font size follows the drawn mean bond length in pixels over 5 plus 4, kept between 8 and 20.
// The first case gives 30 / 5 + 4 = 10. The second draws the bond 300 pixels long and is capped at
// 20. The fifth draws it 10000 * 0.003 = 30 pixels long, giving 10.
TEST_F(ChemGraphTest, FittingScalesByTheBoxOrTheMaximumBondLength) {
    struct Case {
        const char* ctab;
        int maxBond, left, top, right, bottom;
        double scale;
        int fontSize;
    } cases[] = {
        {"C@0,0 C@1.5,0; 1-2", 30, 0, 0, 300, 200, 20, 10},  // capped: the bond is 30 pixels
        {"C@0,0 C@1.5,0; 1-2", 0, 0, 0, 300, 200, 200, 20},  // maxX = minX: sy = bottom - top
        {"C@0,0 C@0,1.5 C@0,3; 1-2 2-3", 0, 8, 8, 292, 192, 184 / 3.0, 20},  // sx = width
        {"C@0,0 C@0.01,0.01; 1-2", 0, 0, 0, 5, 5, 500, 8},  // 1.4 / 5 + 4: raised to 8
        {"C@0,0 C@10000,0; 1-2", 0, 0, 0, 30, 30, 0.003, 10},
        {"C", 30, 8, 8, 292, 192, 184 / 6999.0, 8},  // the fixed frame of one atom
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.ctab);
        BuildCTab(*g.GetStructure(), tc.ctab);
        auto b = Sheet(300, 200);
        g.ShowMoleculeInABox(b->GetCanvas(), dmSkeleton, tc.left, tc.top, tc.right, tc.bottom,
                             tc.maxBond);
        EXPECT_NEAR(g.GetDrawScale(), tc.scale, tc.scale * 1e-6);  // coordinates are Single
        EXPECT_EQ(b->GetCanvas()->GetFont()->GetSize(), tc.fontSize);
    }
}

// A chem graph that counts the paints that draw.
class CountingGraph : public TChemGraph {
  public:
    using TChemGraph::TChemGraph;
    // Counts a paint only while suppression is off, then still calls the base Paint so that
    // drawing happens as usual.
    void Paint() override {
        if (!GetSuppressPaint()) ++paints;
        TChemGraph::Paint();
    }
    int paints = 0;
};

// Each setter runs twice with the same value. The second call must not add a paint, so the count
// after both calls equals the count after the first.
TEST_F(ChemGraphTest, SettersRepaintOnlyOnAChange) {
    CountingGraph cg(nullptr);
    BuildCTab(*cg.GetStructure(), "C@0,0 C@1.5,0; 1-2");
    struct Case {
        const char* name;
        std::function<void()> set;
        int paints;  // first call, then the same value again
    } cases[] = {
        {"ColorBkg", [&] { cg.SetColorBakG(clRed); }, 1},
        {"ColorStructure", [&] { cg.SetMolColor(clBlue); }, 1},
        {"ColorScheme", [&] { cg.SetColorScheme(Qelbase::csSystem); }, 1},
        {"DisplayMode", [&] { cg.SetDispMode(dmNumbers); }, 1},
        {"FrameStyle", [&] { cg.SetFrameStyle(Qelbase::fsLowered); }, 1},
        {"MaxBondLeng", [&] { cg.SetMaxbondleng(12); }, 1},
        {"DrawAsIs", [&] { cg.SetDrawAsIs(true); }, 1},
        {"SuppressPaint off", [&] { cg.SetSuppressPaint(false); }, 0},
        {"ClipBoundary", [&] { cg.SetClipBoundary(diTop, 5); }, 0},
    };
    for (const Case& tc : cases) {
        const int before = cg.paints;
        tc.set();
        EXPECT_EQ(cg.paints - before, tc.paints) << tc.name;
        tc.set();
        EXPECT_EQ(cg.paints - before, tc.paints) << tc.name << " again";
    }
    const int before = cg.paints;
    // Changes made through the structure itself also reach Paint; the total of 3 is one paint per
    // call.
    cg.GetStructure()->SetCoords(1, 1, 3.0f);  // the table reports every change
    cg.SetAtColor(1, clRed);
    cg.SetVisAttrib(1, 1);
    EXPECT_EQ(cg.paints - before, 3);
    EXPECT_EQ(cg.GetColorScheme(), Qelbase::csSystem);
}

// While paint is suppressed, a new background colour must leave the surface untouched; clearing
// the flag must paint it at once.
TEST_F(ChemGraphTest, SuppressedPaintDrawsNothingUntilTheFlagIsCleared) {
    BuildCTab(*g.GetStructure(), "C@0,0 C@1.5,0; 1-2");
    g.SetSuppressPaint(true);
    g.SetColorBakG(clRed);
    TBitmap* surface = g.GetSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_NE(surface->GetCanvas()->GetPixels(20, 20), clRed);
    g.SetSuppressPaint(false);
    EXPECT_EQ(surface->GetCanvas()->GetPixels(20, 20), clRed);
}

TEST_F(ChemGraphTest, FrameStylesDrawTheirEdges) {
    g.SetColorBakG(clYellow);
    // S, H, D and B are the shadow, highlight, dark and background colours that the frame edges
    // are expected in.
    const TColor S = clGray, H = clWhite, D = clBlack, B = clYellow;
    struct Case {
        Qelbase::TFrameStyle style;
        TColor outer, innerTopLeft, rightEdge, bottomEdge, rectRight;
    } cases[] = {
        {Qelbase::TFrameStyle(0), B, B, B, B, B}, {Qelbase::TFrameStyle(1), S, B, S, S, B},
        {Qelbase::TFrameStyle(2), S, D, H, H, S}, {Qelbase::TFrameStyle(3), S, H, D, D, S},
        {Qelbase::TFrameStyle(4), H, S, S, S, H}, {Qelbase::TFrameStyle(5), S, H, H, H, S},
        {Qelbase::TFrameStyle(6), S, B, B, B, S},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(int(tc.style));
        g.SetFrameStyle(tc.style);
        g.Paint();
        // The surface is checked as 300 by 200: columns 0, 1, 298 and 299, and rows 0 and 199.
        TCanvas& c = *g.GetSurface()->GetCanvas();
        EXPECT_EQ(c.GetPixels(0, 50), tc.outer);
        EXPECT_EQ(c.GetPixels(50, 0), tc.outer);
        EXPECT_EQ(c.GetPixels(1, 50), tc.innerTopLeft);
        EXPECT_EQ(c.GetPixels(299, 50), tc.rightEdge);
        EXPECT_EQ(c.GetPixels(50, 199), tc.bottomEdge);
        EXPECT_EQ(c.GetPixels(298, 50), tc.rectRight);
    }
}

TEST_F(ChemGraphTest, EmptyTableShowsItsMessageCentred) {
    g.SetColorBakG(clYellow);
    g.Paint();
    TBitmap& s = *g.GetSurface();
    // The inset window skips the frame, so any non-yellow pixel there belongs to the message text.
    const Ink text = InkOf(
        s, [](TColor p) { return p != clYellow; }, Rect(3, 3, 296, 196));
    ASSERT_FALSE(text.Empty());
    EXPECT_NEAR(text.CentreX(), 152, 3) << "2 pixels right of the centre";
    EXPECT_NEAR(text.CentreY(), 100, 4);
    EXPECT_GT(text.right - text.left, 60);
}

TEST_F(ChemGraphTest, SingleAtomIsPlacedNearTheTopLeftOfTheBox) {
    BuildCTab(*g.GetStructure(), "N@0,0");
    g.SetAtColor(1, clBlue);
    g.SetColorBakG(clWhite);
    g.Paint();
    // A single atom at the origin is placed with rounded offsets of 19 and 8, near the top left of
    // the control.
    EXPECT_EQ(Round(g.GetDrawXOffset()), 19);
    EXPECT_EQ(Round(g.GetDrawYOffset()), 8);
    // White, gray and black are excluded so that frame pixels are not taken for the blue label.
    const Ink label = InkOf(
        *g.GetSurface(), [](TColor p) { return p != clWhite && p != clGray && p != clBlack; },
        Rect(3, 2, 60, 40));
    ASSERT_FALSE(label.Empty());
    EXPECT_NEAR(label.CentreX(), 19, 3);
}

TEST_F(ChemGraphTest, BadStructuresDrawWithoutFault) {
    std::string sixtyThree;
    // Atom i sits at (i % 9, i / 9), a grid nine columns wide, and the bonds chain each atom to
    // the next.
    for (int i = 1; i <= 63; ++i)
        sixtyThree += "C@" + std::to_string(i % 9) + "," + std::to_string(i / 9) + " ";
    sixtyThree += ";";
    for (int i = 1; i < 63; ++i)
        sixtyThree += " " + std::to_string(i) + "-" + std::to_string(i + 1);
    struct Case {
        const char* name;
        std::string ctab;
        int w, h;
    } cases[] = {
        {"coincident atoms", "N@5,5 C@5,5 O@5,5; 1=2 2#3", 300, 200},
        {"all on one line", "C@0,0 C@1,1 C@2,2 N@3,3; 1-2 2-3 3-4", 300, 200},
        {"one atom", "O@1e30,-1e30", 300, 200},
        {"63 atoms", sixtyThree, 300, 200},
        {"zero-size control", "C@0,0 N@1,0; 1-2", 0, 0},
        {"tiny control", "C@0,0 N@1,0; 1-2", 16, 16},
        {"huge coordinates", "C@-3e38,-3e38 N@3e38,3e38 O@0,0; 1=2 2-3", 300, 200},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        BuildCTab(*g.GetStructure(), tc.ctab);
        // Sets the control's size, including 0 by 0 and 16 by 16, before the modes are cycled.
        g.SetBounds(0, 0, tc.w, tc.h);
        // SetDispMode repaints on a change, so each mode draws the case's structure at the case's
        // bounds.
        for (TCGDispMode m : {dmSkeleton, dmAllAtoms, dmNumbers}) g.SetDispMode(m);
        auto b = Sheet(120, 90);
        g.ShowMoleculeInABox(b->GetCanvas(), dmAllAtoms, 0, 0, 120, 90, 30);
        const int size = b->GetCanvas()->GetFont()->GetSize();
        // Whatever the structure, the font size set by ShowMoleculeInABox must stay between 8 and
        // 20.
        EXPECT_GE(size, 8);
        EXPECT_LE(size, 20);
    }
    // The 63-atom chain and the diagonal line are drawn.
    BuildCTab(*g.GetStructure(), sixtyThree);
    auto b = Sheet(300, 200);
    g.ShowMoleculeInABox(b->GetCanvas(), dmSkeleton, 0, 0, 300, 200, 30);
    EXPECT_GT(InkOf(*b, Exactly(kBond)).count, 200);
}

TEST_F(ChemGraphTest, IsRegisteredAndPublishesItsProperties) {
    // Register must put TChemGraph on the QEL-Chem palette; the class info must then find each
    // published property by name.
    Register();
    bool found = false;
    for (TComponentClass c : GetPaletteClasses("QEL-Chem")) found |= c->Name == "TChemGraph";
    EXPECT_TRUE(found);
    const TClassInfo* info = ClassOf<TChemGraph>();
    for (const char* name : {"ColorBkg", "ColorScheme", "ColorStructure", "DisplayMode",
                             "FrameStyle", "MaxBondLeng", "OnMoveOverStruct", "Font", "Align"})
        EXPECT_NE(info->FindProp(name), nullptr) << name;
    // No default value: stored even while unchanged.
    EXPECT_TRUE(info->FindProp("MaxBondLeng")->IsStored(g));
    const TPropInfo* mode = info->FindProp("DisplayMode");
    int64_t v = 0;
    // Sets DisplayMode the way a form loader would: the text is turned into an ordinal, which is
    // then written through the property.
    ASSERT_TRUE(TextToOrd(*mode, "dmNumbers", v));
    mode->SetOrd(g, v);
    EXPECT_EQ(g.GetDisplayMode(), dmNumbers);
    const TPropInfo* frame = info->FindProp("FrameStyle");
    // A new graph reports fsRaised as its frame style.
    EXPECT_EQ(OrdToText(*frame, frame->GetOrd(g)), "fsRaised");
}

// Real molecules, written as pictures to look at.
TEST_F(ChemGraphTest, RealMoleculesRenderAsPictures) {
    // Reads SD records one after another until ReadFromMDLSDFile fails. Records alternate between
    // skeleton and hetero-only modes, and each is captured as a picture and saved under the test
    // output directory.
    TTextReader f;
    ASSERT_TRUE(f.Open(std::string(QEL_TEST_DATA_DIR) + "/chemgrph/bzr4.sdf"));
    int n = 0;
    for (; g.GetStructure()->ReadFromMDLSDFile(f, nullptr); ++n) {
        g.SetDispMode(n % 2 ? dmHeteroOnly : dmSkeleton);
        g.SetColorBakG(clWhite);
        auto picture = CaptureControl(g);
        EXPECT_GT(InkOf(*picture, Exactly(kBond), Rect(8, 8, 292, 192)).count, 300);
        picture->SaveToFile(std::string(QEL_TEST_OUTPUT_DIR) + "/chemgrph_bzr" +
                            std::to_string(n + 1) + ".png");
    }
    // The data file is expected to hold exactly four records.
    EXPECT_EQ(n, 4);
}

}  // namespace
}  // namespace qel::Chemgrph
