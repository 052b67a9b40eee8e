// Structure pictures as qelchem draw and the Python package make them: exact and smooth.
#include "chem/molpicture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/streams.h"
#include "platform/graphics/graphics_internal.h"
#include "platform/imagefiles/imagefiles.h"
#include "platform/raster/raster.h"
#include "tests/support/chem_builders.h"

namespace qel::Molpicture {
namespace {

using qel::testsupport::MakeCTab;

// How much ink a pixel holds: 0 for white, 255 where a channel is 0 (the structure's colour).
int darkness(qel::TBitmap& b, int x, int y) {
    const qel::TColor c = b.GetCanvas()->GetPixels(x, y);
    const int lowest = std::min({c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF});
    return 255 - lowest;
}

bool darkNear(qel::TBitmap& b, int x, int y, int reach, int threshold) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < b.GetWidth() && py < b.GetHeight() &&
                darkness(b, px, py) >= threshold)
                return true;
        }
    return false;
}

PictureOptions options(bool smooth) {
    PictureOptions o;
    o.width = 200;
    o.height = 140;
    o.smooth = smooth;
    return o;
}

// A ring with a label and a double bond: lines in several directions and text.
const char* const kPyridone =
    "C@0,0 C@1.3,0.75 C@1.3,2.25 C@0,3 N@-1.3,2.25 C@-1.3,0.75 O@0,-1.5;"
    " 1-2 2=3 3-4 4=5 5-6 6-1 1=7";

TEST(StructurePicture, SmoothDrawsTheExactPictureWithSoftEdges) {
    const auto tab = MakeCTab(kPyridone);
    const auto exact = StructurePicturer().Draw(*tab, options(false));
    const auto smooth = StructurePicturer().Draw(*tab, options(true));
    ASSERT_EQ(smooth->GetWidth(), 200);
    ASSERT_EQ(smooth->GetHeight(), 140);
    int exactShaded = 0, smoothShaded = 0, strayDark = 0, lostDark = 0;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 200; ++x) {
            const int e = darkness(*exact, x, y), s = darkness(*smooth, x, y);
            exactShaded += e > 0 && e < 255;
            smoothShaded += s > 0 && s < 255;
            // The same lines and labels in the same place: dark smooth pixels lie on or next to
            // dark exact ones, and every exact line pixel is shaded in the smooth picture.
            if (s >= 128 && !darkNear(*exact, x, y, 1, 128)) ++strayDark;
            if (e == 255 && !darkNear(*smooth, x, y, 1, 64)) ++lostDark;
        }
    // Only the labels' glyphs are shaded in the exact picture; the smooth one shades every edge.
    EXPECT_GT(smoothShaded, 2 * exactShaded);
    EXPECT_EQ(strayDark, 0);
    EXPECT_EQ(lostDark, 0);
}

TEST(StructurePicture, SmoothDoubleBondKeepsItsTwoLinesApart) {
    // A horizontal double bond across the middle: a column through it meets two dark lines with
    // lighter pixels between them, as in the exact picture.
    const auto tab = MakeCTab("C@0,0 C@1.5,0; 1=2");
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "exact");
        const auto b = StructurePicturer().Draw(*tab, options(smooth));
        std::vector<int> column;
        for (int y = 50; y < 90; ++y) column.push_back(darkness(*b, 100, y));
        int peaks = 0;
        for (size_t i = 1; i + 1 < column.size(); ++i)
            if (column[i] >= 96 && column[i] >= column[i - 1] && column[i] > column[i + 1]) ++peaks;
        EXPECT_EQ(peaks, 2);
    }
}

TEST(StructurePicture, KeepsTheAuthorsLayoutAndLeavesTheTableAlone) {
    // File y grows upwards: the oxygen above the carbon is drawn in the upper half.
    const auto tab = MakeCTab("C@0,0 O@0,1.5; 1=2");
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "exact");
        const auto b = StructurePicturer().Draw(*tab, options(smooth));
        long upper = 0, lower = 0;
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 200; ++x) (y < 70 ? upper : lower) += darkness(*b, x, y);
        EXPECT_GT(upper, lower) << "the O label lies in the upper half";
    }
    EXPECT_EQ(tab->GetCoords(2, 2), 1.5f);
}

// Equal when both pictures have the same size and pixels.
bool samePixels(qel::TBitmap& a, qel::TBitmap& b) {
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           qel::GraphicsAccess::ReadSurface(a).pixels == qel::GraphicsAccess::ReadSurface(b).pixels;
}

TEST(StructurePicture, OnePicturerDrawsEachPictureAsAFreshOneWould) {
    // Nothing of a picture (its structure, its fit, the smooth drawing's pen and font) may leak
    // into the next one.
    const auto pyridone = MakeCTab(kPyridone);
    const auto ethene = MakeCTab("C@0,0 C@1.5,0; 1=2");
    StructurePicturer reused;
    for (const bool smooth : {true, false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "exact");
        reused.Draw(*pyridone, options(!smooth));
        const auto again = reused.Draw(*ethene, options(smooth));
        const auto fresh = StructurePicturer().Draw(*ethene, options(smooth));
        EXPECT_TRUE(samePixels(*again, *fresh));
    }
}

TEST(StructurePicture, SizesOutsideTheLimitsAreRefused) {
    // A smooth picture is drawn three times larger first, so its sides are bounded lower.
    const auto tab = MakeCTab("C@0,0 O@0,1.5; 1-2");
    const int smoothMost = kPictureMaxSide / kSmoothFactor;
    const struct {
        int width, height;
        bool smooth, allowed;
    } cases[] = {
        {kPictureMinSide, kPictureMaxSide, false, true},
        {kPictureMinSide - 1, 100, false, false},
        {100, kPictureMinSide - 1, false, false},
        {kPictureMaxSide + 1, 100, false, false},
        {0, 0, false, false},
        {smoothMost, kPictureMinSide, true, true},
        {smoothMost + 1, 100, true, false},
        {100, kPictureMaxSide, true, false},
    };
    for (const auto& c : cases) {
        PictureOptions o;
        o.width = c.width;
        o.height = c.height;
        o.smooth = c.smooth;
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.smooth ? " smooth" : ""));
        EXPECT_EQ(PictureSizeProblem(o).empty(), c.allowed);
        EXPECT_EQ(PictureProblem(*tab, o), PictureSizeProblem(o));
        if (!c.allowed) {
            EXPECT_EQ(StructurePicturer().Draw(*tab, o), nullptr);
            EXPECT_TRUE(StructurePicturer().Png(*tab, o).empty());
        }
    }
}

TEST(StructurePicture, PngBytesHoldThePicture) {
    const auto tab = MakeCTab(kPyridone);
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "exact");
        const std::vector<uint8_t> png = StructurePicturer().Png(*tab, options(smooth));
        ASSERT_TRUE(qel::imagefiles::isPng(png.data(), png.size()));
        qel::TStringStream stream(std::string(png.begin(), png.end()));
        qel::TBitmap decoded;
        decoded.LoadFromStream(stream);
        const auto drawn = StructurePicturer().Draw(*tab, options(smooth));
        EXPECT_TRUE(samePixels(decoded, *drawn));
    }
}

}  // namespace
}  // namespace qel::Molpicture
