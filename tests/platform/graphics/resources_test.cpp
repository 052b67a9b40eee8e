/*
 * Registers named painting callbacks and checks how they are looked up. LoadBitmapResource finds a
 * name in any case and returns a bitmap of the registered size, painted over white, or nullptr if
 * the name is unknown. PaletteBitmap returns only registrations of PaletteBitmapSize, with
 * PaletteBitmapGround as the transparent colour.
 */
#include "platform/graphics/resources.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(BitmapResources, LoadsByNameWithoutRegardToCaseAndPaintsOnWhite) {
    RegisterBitmapResource("TestDot", 5, 3, [](TCanvas& canvas) { canvas.SetPixel(2, 1, clRed); });
    for (const char* name : {"TESTDOT", "testdot", "TestDot"}) {
        auto bitmap = LoadBitmapResource(name);
        ASSERT_NE(bitmap, nullptr) << name;
        EXPECT_EQ(bitmap->GetWidth(), 5);
        EXPECT_EQ(bitmap->GetHeight(), 3);
        EXPECT_EQ(bitmap->GetCanvas()->GetPixels(2, 1), clRed);
        EXPECT_EQ(bitmap->GetCanvas()->GetPixels(0, 0), clWhite);
    }
    EXPECT_EQ(LoadBitmapResource("NoSuchPicture"), nullptr);
}

TEST(BitmapResources, PaletteBitmapsAreSquareOnTheGroundNamedByClass) {
    RegisterPaletteBitmap("TTestWidget", [](TCanvas& canvas) { canvas.SetPixel(10, 10, clBlue); });
    auto bitmap = PaletteBitmap("TTestWidget");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), PaletteBitmapSize);
    EXPECT_EQ(bitmap->GetCanvas()->GetPixels(10, 10), clBlue);
    EXPECT_EQ(bitmap->GetTransparentColor(), PaletteBitmapGround);
    // A resource of another size named like a class is no palette picture.
    RegisterBitmapResource("TWrongSize", 16, 16, [](TCanvas&) {});
    EXPECT_EQ(PaletteBitmap("TWrongSize"), nullptr);
    EXPECT_EQ(PaletteBitmap("TUnknownWidget"), nullptr);
}

}  // namespace
}  // namespace qel
