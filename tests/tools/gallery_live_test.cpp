// The live gallery: windows laid out on the screen, read back under Xvfb, failures reported.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "tests/support/temp_dir.h"
#include "tools/qelgallery/gallery.h"
#include "tools/qelgallery/live_layout.h"

namespace qelgallery {
namespace {

using qel::TSize;

bool overlap(qel::TPoint a, TSize sa, qel::TPoint b, TSize sb) {
    return a.X < b.X + sb.cx && b.X < a.X + sa.cx && a.Y < b.Y + sb.cy && b.Y < a.Y + sa.cy;
}

TEST(GalleryLayout, EveryWindowThatFitsLiesOnTheScreen) {
    // The shipped forms' sizes, and a few windows too large for a small screen.
    const std::vector<TSize> shipped = {{560, 300}, {300, 120}, {520, 224}, {420, 236},
                                        {660, 470}, {520, 210}, {640, 440}, {560, 300}};
    struct Case {
        int32_t w, h;
        std::vector<TSize> sizes;
        bool apart;  // room enough for all side by side
    };
    const Case cases[] = {
        {1280, 1024, shipped, false},
        {1024, 768, shipped, false},
        {640, 480, shipped, false},
        {3840, 2160, shipped, true},
        {800, 600, {{200, 100}, {200, 100}, {200, 100}, {200, 100}, {200, 100}}, true},
        {800, 600, {{1000, 100}, {300, 700}, {900, 900}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const std::vector<qel::TPoint> at = TileWindows(c.sizes, c.w, c.h);
        ASSERT_EQ(at.size(), c.sizes.size());
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_GE(at[i].X, 0) << i;
            EXPECT_GE(at[i].Y, 0) << i;
            if (c.sizes[i].cx <= c.w) {
                EXPECT_LE(at[i].X + c.sizes[i].cx, c.w) << i;
            }
            if (c.sizes[i].cy <= c.h) {
                EXPECT_LE(at[i].Y + c.sizes[i].cy, c.h) << i;
            }
            for (size_t j = 0; j < i && c.apart; ++j)
                EXPECT_FALSE(overlap(at[i], c.sizes[i], at[j], c.sizes[j])) << i << " " << j;
        }
    }
}

bool samePixels(qel::TBitmap& a, qel::TBitmap& b) {
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (a.GetCanvas()->GetPixels(x, y) != b.GetCanvas()->GetPixels(x, y)) return false;
    return true;
}

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveXvfb() { return run("command -v xvfb-run > /dev/null 2>&1") == 0; }

std::string live(const std::string& screen, const std::string& args) {
    return "xvfb-run -a -s '-screen 0 " + screen + "' " + QEL_QELGALLERY_PATH + " --live " + args;
}

// Every shipped form, on the README's screen and on a small one where the windows must overlap:
// each window is read back whole and shows what the headless picture shows.
TEST(GalleryLive, EveryFormIsReadBackWholeOnAnyScreen) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string forms = QEL_GALLERY_FORMS_DIR;
    ASSERT_EQ(run(std::string(QEL_QELGALLERY_PATH) + " --settle 0 -o " + dir.Path("headless") +
                  " " + forms + " > /dev/null"),
              0);
    for (const char* screen : {"1280x1024x24", "1024x768x24"}) {
        SCOPED_TRACE(screen);
        const std::string out = dir.Path(std::string("live-") + screen);
        ASSERT_EQ(
            run(live(screen, "--seconds 1 --screenshot " + out + " " + forms) + " > /dev/null"), 0);
        for (const std::string& form : FindForms(forms)) {
            SCOPED_TRACE(form);
            const std::string name = PictureName(form);
            qel::TBitmap headless, shown;
            headless.LoadFromFile(dir.Path("headless/") + name);
            ASSERT_TRUE(std::filesystem::exists(out + "/" + name));
            shown.LoadFromFile(out + "/" + name);
            ASSERT_EQ(shown.GetWidth(), headless.GetWidth());
            ASSERT_EQ(shown.GetHeight(), headless.GetHeight());
            // Forms without time-driven components show the same moment in both.
            if (name == "formulas.png" || name == "meters.png") {
                EXPECT_TRUE(samePixels(shown, headless));
            }
        }
    }
}

// A folder that cannot be written ends the run with the program's message, not an abort.
TEST(GalleryLive, AnUnwritableScreenshotFolderIsReported) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    std::ofstream(dir.Path("file")) << "a file, not a folder\n";
    const std::string err = dir.Path("stderr");
    const std::string form = std::string(QEL_GALLERY_FORMS_DIR) + "/colours.qfm";
    EXPECT_EQ(run(live("640x480x24",
                       "--seconds 0.5 --screenshot " + dir.Path("file/shots") + " " + form) +
                  " > /dev/null 2> " + err),
              1);
    std::ifstream in(err);
    const std::string message((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(message.find("qelgallery: "), std::string::npos) << message;
    EXPECT_NE(message.find("colours.png"), std::string::npos) << message;
}

}  // namespace
}  // namespace qelgallery
