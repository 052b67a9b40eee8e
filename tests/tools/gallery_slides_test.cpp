// The gallery's bridge from a folder of pictures to a thumbnail strip on a form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gui/thumbnails.h"
#include "platform/graphics/graphics.h"
#include "tests/support/temp_dir.h"
#include "tools/qelgallery/gallery.h"
#include "tools/qelgallery/slide_pictures.h"

namespace qelgallery {
namespace {

using qel::TColor;

const char* const kForm =
    "object F: TForm\n  Width = 400\n  Height = 160\n"
    "  object Strip: TThumbnails\n    Width = 400\n    Height = 160\n    SlideSize = 100\n"
    "  end\n"
    "  object Slides: TSlidePictures\n    Folder = 'pictures'\n    Thumbnails = Strip\n  end\n"
    "end\n";

// The whole 60 by 40 picture gets one colour, so any pixel sampled from the middle of its slide
// can be compared with that single colour.
void writePicture(const std::string& path, TColor colour) {
    qel::TBitmap b(60, 40);
    b.GetCanvas()->GetBrush()->SetColor(colour);
    b.GetCanvas()->FillRect(qel::Rect(0, 0, 60, 40));
    b.SaveToFile(path);
}

// The colour in the middle of slide n as the strip shows it.
TColor slideCentre(qel::Thumbnails::TThumbnails& strip, qel::TBitmap& shot, int n) {
    // CalcSlidePos gives the top-left corner of slide n, and adding half the slide size lands in
    // its middle; with SlideSize 100 that is 50 to the right and 50 down.
    int32_t x = 0, y = 0;
    strip.CalcSlidePos(n, x, y);
    const int32_t half = strip.GetSlideSize() / 2;
    return shot.GetCanvas()->GetPixels(x + half, y + half);
}

// The files are written in the order b, a, c, with mixed extensions and letter case, so the
// expected order red, blue, lime can only come from sorting the names; notes.txt must be skipped,
// which is why Min and Max span three slides.
TEST(GallerySlides, TheStripShowsThePicturesOfTheFolderInNameOrder) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    std::filesystem::create_directory(dir.Path("pictures"));
    writePicture(dir.Path("pictures/b.png"), qel::clBlue);
    writePicture(dir.Path("pictures/a.bmp"), qel::clRed);
    writePicture(dir.Path("pictures/c.PNG"), qel::clLime);
    std::ofstream(dir.Path("pictures/notes.txt")) << "not a picture\n";
    std::ofstream(dir.Path("strip.qfm")) << kForm;

    auto form = LoadForm(dir.Path("strip.qfm"));
    auto* strip = dynamic_cast<qel::Thumbnails::TThumbnails*>(form->FindComponent("Strip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetMin(), 1);
    EXPECT_EQ(strip->GetMax(), 3);
    // Show comes before the capture, so the strip is displayed when its picture is taken.
    form->Show();
    auto shot = qel::CaptureControl(*strip);
    EXPECT_EQ(slideCentre(*strip, *shot, 1), qel::clRed);
    EXPECT_EQ(slideCentre(*strip, *shot, 2), qel::clBlue);
    EXPECT_EQ(slideCentre(*strip, *shot, 3), qel::clLime);
}

// An empty pictures folder must make LoadForm throw; if the load succeeds, that counts as a
// failure of its own.
TEST(GallerySlides, AFolderWithoutPicturesFailsTheForm) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    std::filesystem::create_directory(dir.Path("pictures"));
    std::ofstream(dir.Path("strip.qfm")) << kForm;
    try {
        LoadForm(dir.Path("strip.qfm"));
        ADD_FAILURE() << "the form loaded";
    } catch (const qel::Exception& e) {
        // The message must name the loader component Slides, so that a broken form can be traced
        // to the component that failed.
        EXPECT_NE(std::string(e.what()).find("Slides"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace qelgallery
