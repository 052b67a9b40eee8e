// Where the structure pictures put a structure: labels whole inside the picture, one atom in the
// middle, no picture of a record without 2D coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "chem/molpicture.h"
#include "tests/support/chem_builders.h"

namespace qel::Molpicture {
namespace {

using testsupport::MakeCTab;

// The box of the pixels that are not white; Left > Right when there is none.
TRect inkBox(TBitmap& b) {
    TRect ink = Rect(b.GetWidth(), b.GetHeight(), -1, -1);
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x) {
            if (b.GetCanvas()->GetPixels(x, y) == clWhite) continue;
            ink.Left = std::min(ink.Left, x), ink.Right = std::max(ink.Right, x);
            ink.Top = std::min(ink.Top, y), ink.Bottom = std::max(ink.Bottom, y);
        }
    return ink;
}

PictureOptions optionsOf(int width, int height, Chemgrph::TCGDispMode mode, bool smooth) {
    PictureOptions o;
    o.width = width;
    o.height = height;
    o.mode = mode;
    o.smooth = smooth;
    return o;
}

// Chains 1.3 apart ending in an NH2 (or another wide label) at the structure's extreme: the
// label sticks out of the fitted box by half its width or height. File y grows upwards.
TEST(MolpictureFit, LabelsAtTheStructuresEdgeStayWholeInsideThePicture) {
    const struct {
        const char* what;
        const char* ctab;
        int width, height;
        Chemgrph::TCGDispMode mode;
    } cases[] = {
        {"NH2 at the right", "C@0,0 C@1.3,0.75 C@2.6,0 C@3.9,0.75 N@5.2,0; 1-2 2-3 3-4 4-5", 120,
         120, Chemgrph::dmHeteroOnly},
        {"NH2 at the left", "N@0,0 C@1.3,0.75 C@2.6,0 C@3.9,0.75 C@5.2,0; 1-2 2-3 3-4 4-5", 120,
         120, Chemgrph::dmHeteroOnly},
        {"NH2 at the top", "C@0,0 C@0.75,1.3 C@0,2.6 C@0.75,3.9 N@0,5.2; 1-2 2-3 3-4 4-5", 60, 100,
         Chemgrph::dmHeteroOnly},
        {"NH3+ at the bottom", "N+@0,0 C@0.75,1.3 C@0,2.6 C@0.75,3.9; 1-2 2-3 3-4", 60, 100,
         Chemgrph::dmSkeleton},
        {"both ends, every atom labelled", "N@0,0 C@1.3,0.75 C@2.6,0 Cl@3.9,0.75; 1-2 2-3 3-4", 300,
         60, Chemgrph::dmAllAtoms},
        {"numbers",
         "C@0,0 C@1,0 C@2,0 C@3,0 C@4,0 C@5,0 C@6,0 C@7,0 C@8,0 C@9,0 C@10,0; "
         "1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9-10 10-11",
         200, 40, Chemgrph::dmNumbers},
    };
    for (const auto& c : cases)
        for (const bool smooth : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (smooth ? ", smooth" : ", exact"));
            const auto tab = MakeCTab(c.ctab);
            const auto b =
                StructurePicturer().Draw(*tab, optionsOf(c.width, c.height, c.mode, smooth));
            ASSERT_NE(b, nullptr);
            const TRect ink = inkBox(*b);
            ASSERT_LE(ink.Left, ink.Right) << "something is drawn";
            // The smooth picture's glyphs are reduced from a larger size and may spread a pixel.
            const int inset = smooth ? 1 : kPictureMargin / 2;
            EXPECT_GE(ink.Left, inset);
            EXPECT_GE(ink.Top, inset);
            EXPECT_LE(ink.Right, c.width - 1 - inset);
            EXPECT_LE(ink.Bottom, c.height - 1 - inset);
        }
}

TEST(MolpictureFit, OneAtomIsDrawnInTheMiddle) {
    const struct {
        const char* ctab;
        int width, height;
    } cases[] = {
        {"O@0,0", 300, 200},
        {"N@12.5,-3", 300, 200},
        {"Na+@-2,7", 101, 57},
        {"Br", 40, 200},
    };
    for (const auto& c : cases)
        for (const bool smooth : {false, true}) {
            SCOPED_TRACE(std::string(c.ctab) + (smooth ? ", smooth" : ", exact"));
            const auto tab = MakeCTab(c.ctab);
            const auto b = StructurePicturer().Draw(
                *tab, optionsOf(c.width, c.height, Chemgrph::dmHeteroOnly, smooth));
            ASSERT_NE(b, nullptr);
            const TRect ink = inkBox(*b);
            ASSERT_LE(ink.Left, ink.Right) << "the label is drawn";
            EXPECT_NEAR(ink.Left + ink.Right, c.width - 1, 3);
            EXPECT_NEAR(ink.Top + ink.Bottom, c.height - 1, 3);
            // The label is as large as in a molecule, not the display's smallest size.
            EXPECT_GE(ink.Bottom - ink.Top + 1, 9);
        }
}

TEST(MolpictureFit, RecordsWithoutTwoDimensionalCoordinatesAreRefused) {
    const struct {
        const char* what;
        const char* ctab;
        bool refused;
    } cases[] = {
        {"all zero", "C C O; 1-2 2-3", true},
        {"all on one other point", "C@1.5,2 C@1.5,2,7; 1-2", true},
        {"one atom at zero", "O", false},
        {"on a vertical line", "C@0,0 C@0,1.5; 1-2", false},
        {"on a horizontal line", "C@0,0 C@1.5,0 C@3,0; 1-2 2-3", false},
        {"no atoms", "", false},
    };
    for (const auto& c : cases)
        for (const bool smooth : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (smooth ? ", smooth" : ", exact"));
            const auto tab = MakeCTab(c.ctab);
            const PictureOptions o = optionsOf(120, 80, Chemgrph::dmHeteroOnly, smooth);
            EXPECT_EQ(PictureProblem(*tab, o), c.refused ? kNo2DCoordinates : "");
            StructurePicturer picturer;
            EXPECT_EQ(picturer.Draw(*tab, o) == nullptr, c.refused);
            EXPECT_EQ(picturer.Png(*tab, o).empty(), c.refused);
        }
    // A size that does not suit is named first: it is wrong for every record.
    const PictureOptions tiny = optionsOf(10, 10, Chemgrph::dmHeteroOnly, false);
    EXPECT_EQ(PictureProblem(*MakeCTab("C C; 1-2"), tiny), PictureSizeProblem(tiny));
}

}  // namespace
}  // namespace qel::Molpicture
