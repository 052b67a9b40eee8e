// Programs pay at start-up only for what they use: Xlib and libpng come with modules the platform
// loads the first time a window backend or a PNG file needs them, FreeType and fontconfig are
// opened by the first font.
#include "platform/core/modules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/backend/backend.h"
#include "platform/fonts/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/imagefiles/imagefiles.h"
#ifdef QEL_HAVE_X11
#include "platform/backend/x11/x11.h"
#endif

namespace qel {
namespace {

bool mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

imagefiles::Image palettePicture() {
    imagefiles::Image image;
    image.width = 3;
    image.height = 2;
    image.bitsPerPixel = 8;
    image.palette = {0x000000, 0xFF8000};
    image.data.assign(image.stride() * image.height, 0);
    image.data[1] = 1;
    return image;
}

// More colours than a palette holds: (blue, green) is (x, y).
imagefiles::Image trueColourPicture() {
    imagefiles::Image image;
    image.width = 20;
    image.height = 16;
    image.data.assign(image.stride() * image.height, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            image.row(y)[3 * x] = static_cast<uint8_t>(x);
            image.row(y)[3 * x + 1] = static_cast<uint8_t>(y);
        }
    return image;
}

// One story in one process, as what a process maps can only grow.
TEST(PlatformModules, LoadOnFirstUseOnly) {
    EXPECT_FALSE(mapped("/libpng"));
    EXPECT_FALSE(mapped("/libX11.so"));
    EXPECT_FALSE(mapped("/libfreetype.so"));
    EXPECT_FALSE(mapped("/libfontconfig.so"));

    const auto font = fonts::realize(fonts::FontRequest{.family = "Arial", .height = -20});
    EXPECT_GT(font->textWidth("Qel"), 20);
    EXPECT_TRUE(mapped("/libfreetype.so"));
    EXPECT_TRUE(mapped("/libfontconfig.so"));
    EXPECT_FALSE(font->fileName().empty());

    // Palette pictures are written without libpng.
    const std::vector<uint8_t> palette = imagefiles::writePng(palettePicture());
    EXPECT_TRUE(imagefiles::isPng(palette.data(), palette.size()));
    EXPECT_FALSE(mapped("/libqelplatform_png.so"));
    EXPECT_EQ(imagefiles::readPng(palette.data(), palette.size()).palette.at(1), 0xFF8000u);
    EXPECT_TRUE(mapped("/libqelplatform_png.so"));
    const std::vector<uint8_t> rgb = imagefiles::writePng(trueColourPicture());
    const imagefiles::Image back = imagefiles::readPng(rgb.data(), rgb.size());
    ASSERT_EQ(back.bitsPerPixel, 24);
    EXPECT_EQ(back.row(9)[3 * 17 + 1], 9);
    EXPECT_THROW(imagefiles::readPng(rgb.data(), rgb.size() / 2), Exception);

    std::string error;
    EXPECT_EQ(modules::Open("/nonexistent/libqelplatform_x11.so", "entry", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/libqelplatform_x11.so"), std::string::npos) << error;

#ifdef QEL_HAVE_X11
    EXPECT_FALSE(X11::SendText("x"));
    EXPECT_EQ(X11::ReadWindow(1), nullptr);
    EXPECT_FALSE(mapped("/libX11.so")) << "calls that need a running backend load nothing";
    // A display that cannot exist: the module loads, the connection fails, nothing changes.
    EXPECT_FALSE(X11::UseX11Backend("unix:99999"));
    EXPECT_TRUE(mapped("/libqelplatform_x11.so"));
    EXPECT_TRUE(mapped("/libX11.so"));
    EXPECT_EQ(X11::TakeError(), "");
    EXPECT_STREQ(backend::Current().Name(), "headless");
#endif
}

}  // namespace
}  // namespace qel
