// The gallery's shipped forms load through the platform's streaming and every component on them
// paints something; the program renders them all to PNG.
#include "tools/qelgallery/gallery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/controls/stdctrls.h"
#include "platform/core/formfile.h"
#include "platform/graphics/graphics.h"
#include "tests/support/temp_dir.h"

namespace qelgallery {
namespace {

using qel::TBitmap;
using qel::TControl;

// The top-left corner of control in the client area of its form.
qel::TPoint originInForm(const TControl& control, const qel::TControl& form) {
    // The walk starts from the control's offset in its parent and adds each ancestor's offset,
    // stopping before the form itself; a control at 5,5 inside a panel at 10,20 on the form gives
    // 15,25.
    qel::TPoint p{control.GetLeft(), control.GetTop()};
    // If form is not an ancestor of control, the loop runs up to the top and adds every parent's
    // offset.
    for (const TControl* c = control.GetParent(); c && c != &form; c = c->GetParent()) {
        p.X += c->GetLeft();
        p.Y += c->GetTop();
    }
    return p;
}

// How many colours the rectangle of control shows in the picture of its form (capped at 3).
int coloursOf(TBitmap& picture, const TControl& control, const TControl& form) {
    const qel::TPoint o = originInForm(control, form);
    std::set<qel::TColor> seen;
    auto* canvas = picture.GetCanvas();
    // Scanning stops once three colours have been seen, since the callers only ask whether at
    // least two show; a rectangle with one flat colour is scanned pixel by pixel to its end.
    for (int y = o.Y; y < o.Y + control.GetHeight() && seen.size() < 3; ++y)
        for (int x = o.X; x < o.X + control.GetWidth() && seen.size() < 3; ++x)
            seen.insert(canvas->GetPixels(x, y));
    return static_cast<int>(seen.size());
}

// Each shipped form is loaded, shown, settled and rendered to a PNG in a temporary folder; the PNG
// is then read back and must have the form's exact size, so control rectangles placed by
// originInForm fall on the same pixels.
TEST(Gallery, EveryShippedFormRendersEveryComponentVisibly) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const auto forms = FindForms(QEL_GALLERY_FORMS_DIR);
    ASSERT_FALSE(forms.empty());
    for (const std::string& path : forms) {
        SCOPED_TRACE(path);
        std::unique_ptr<qel::TForm> form = LoadForm(path);
        form->Show();
        Settle(500);
        const std::string png = dir.Path(PictureName(path));
        RenderForm(*form, png);
        TBitmap picture;
        picture.LoadFromFile(png);
        ASSERT_EQ(picture.GetWidth(), form->GetWidth());
        ASSERT_EQ(picture.GetHeight(), form->GetHeight());
        int components = 0;
        for (int i = 0; i < form->ComponentCount(); ++i) {
            auto* control = dynamic_cast<TControl*>(form->GetComponent(i));
            // Components that are not controls are skipped, and so are labels; every other control
            // must show at least two colours in its own rectangle.
            if (!control || dynamic_cast<qel::TLabel*>(control)) continue;
            ++components;
            EXPECT_GE(coloursOf(picture, *control, *form), 2) << control->GetName() << " is blank";
        }
        // A form whose components are all labels or non-controls fails here, even if it renders.
        EXPECT_GT(components, 0) << "a gallery form shows at least one component";
    }
}

// The meter's background picture is named relative to the form file; LoadForm must find it without
// changing the process's current folder, and the property must still hold the relative text
// dial.png rather than a full path.
TEST(Gallery, RelativeFileNamesAreReadFromTheFormsFolder) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    TBitmap dial(40, 40);
    dial.GetCanvas()->GetBrush()->SetColor(qel::clLime);
    dial.GetCanvas()->FillRect(qel::Rect(0, 0, 40, 40));
    dial.SaveToFile(dir.Path("dial.png"));
    std::ofstream(dir.Path("pictured.qfm")) << "object F: TForm\n"
                                               "  Width = 120\n  Height = 120\n"
                                               "  object M: TMeter\n"
                                               "    Width = 100\n    Height = 100\n"
                                               "    BackGroundImg = 'dial.png'\n"
                                               "    BkgndFillMode = bfTile\n"
                                               "  end\nend\n";
    const auto before = std::filesystem::current_path();
    std::unique_ptr<qel::TForm> form = LoadForm(dir.Path("pictured.qfm"));
    EXPECT_EQ(std::filesystem::current_path(), before);
    auto* meter = form->FindComponent("M");
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(qel::GetPropText(*meter, "BackGroundImg"), "dial.png");
}

TEST(Gallery, ABrokenFormNamesItsLineAndLeavesTheFolderAsItWas) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    std::ofstream(dir.Path("broken.qfm")) << "object F: TForm\n  Width = 'wide'\nend\n";
    std::ofstream(dir.Path("notaform.qfm")) << "object L: TLabel\nend\n";
    const auto before = std::filesystem::current_path();
    try {
        LoadForm(dir.Path("broken.qfm"));
        ADD_FAILURE() << "a malformed description loaded";
    } catch (const qel::EFormFileError& e) {
        EXPECT_EQ(e.Line, 2);
    }
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_THROW(LoadForm(dir.Path("notaform.qfm")), qel::Exception);
    EXPECT_THROW(LoadForm(dir.Path("missing.qfm")), qel::EFOpenError);
    // Path("") names the folder itself; both .qfm files are listed as full paths, broken before
    // notaform, whether or not they load.
    EXPECT_EQ(FindForms(dir.Path("")),
              (std::vector<std::string>{dir.Path("broken.qfm"), dir.Path("notaform.qfm")}));
}

// The exit code of the gallery program run with args, its output thrown away.
int runGallery(const std::string& args) {
    // The command runs through the shell, so args is split at spaces and both output streams are
    // thrown away; a program ended by a signal returns -1, which no exit code can match.
    const int status = std::system(
        (std::string(QEL_QELGALLERY_PATH) + " " + args + " > /dev/null 2> /dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GalleryProgram, RefusesBadOptions) {
    // Every option set, from a missing, negative or oversized --settle value to an unknown option,
    // must end with exit code 1.
    for (const char* args : {"--settle", "--settle -5", "--settle 1e20", "--seconds x --live",
                             "--screenshot /tmp/x", "--live --screenshot /tmp/x", "--bogus"}) {
        EXPECT_EQ(runGallery(args), 1) << args;
    }
}

// A file name the system refuses to look up fails before any form is read: a message and exit
// code 1, not an abort.
TEST(GalleryProgram, AFailureOutsideTheFormsEndsInExitCodeOne) {
    // The shell passes the 5000 letters as a single argument after the -o folder.
    EXPECT_EQ(runGallery("-o /tmp/qel-never-written " + std::string(5000, 'a')), 1);
}

TEST(GalleryProgram, AnOutputFolderThatCannotBeMadeSaysWhy) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    std::ofstream(dir.Path("file")) << "x";
    // sysfs refuses new folders even to root, as a read-only file system does; the reason it
    // gives differs by user.
    const std::string refusing = "/sys/qel-gallery-test";
    // /sys is probed first: if mkdir succeeds there, the refusal case cannot be shown, so the
    // folder is removed and the test is skipped; ENOENT means there is no sysfs at all.
    if (::mkdir(refusing.c_str(), 0755) == 0) {
        ::rmdir(refusing.c_str());
        GTEST_SKIP() << "sysfs made a folder";
    }
    if (errno == ENOENT) GTEST_SKIP() << "no sysfs";
    // The second case builds its expected reason from the errno the probe left behind, so nothing
    // that can set errno may run between the mkdir and this array.
    struct Case {
        std::string folder, reason;
    } cases[] = {
        {dir.Path("file/out"), "Not a directory"},
        {refusing, std::strerror(errno)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string errors = dir.Path("errors.txt");
        const int status = std::system(
            (std::string(QEL_QELGALLERY_PATH) + " -o " + c.folder + " > /dev/null 2> " + errors)
                .c_str());
        // Each run must exit with 1 and write exactly one line to standard error, giving the
        // program name, the folder and the system's reason; a folder under a regular file gives
        // Not a directory.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        EXPECT_EQ(qel::test::FileText(errors),
                  "qelgallery: " + c.folder + ": cannot create the folder: " + c.reason + "\n");
    }
}

// a.qfm is malformed and b.qfm is sound: the run must end with 1, yet out/b.png must still be
// written.
TEST(GalleryProgram, ABrokenFormFailsTheRunButTheOthersAreRendered) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    std::filesystem::create_directory(dir.Path("forms"));
    std::ofstream(dir.Path("forms/a.qfm")) << "object F: TForm\n  Width = 'wide'\nend\n";
    std::ofstream(dir.Path("forms/b.qfm")) << "object G: TForm\n  Width = 50\n  Height = 40\n"
                                              "  object M: TMolForm\n    Width = 40\n  end\nend\n";
    EXPECT_EQ(runGallery("-o " + dir.Path("out") + " " + dir.Path("forms")), 1);
    // The temporary folder must hold only forms and out afterwards, so a failed form leaves no
    // stray file behind and no a.png.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"forms", "out"}));
    EXPECT_TRUE(std::filesystem::exists(dir.Path("out/b.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("out/a.png")));
}

// The first pixel (row by row) at which two pictures of the same size differ, as "x,y", or "".
std::string firstDifference(TBitmap& a, TBitmap& b) {
    // Both pictures are assumed to be the sizes already checked; b is read at a's coordinates, row
    // by row, and the first mismatch is reported as x,y.
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (a.GetCanvas()->GetPixels(x, y) != b.GetCanvas()->GetPixels(x, y))
                return std::to_string(x) + "," + std::to_string(y);
    return "";
}

// Without xvfb-run the test is skipped; otherwise the same two forms are rendered headless and
// also screenshotted live on a virtual screen, and each pair of pictures must match pixel for
// pixel.
TEST(GalleryLive, WindowsShowWhatTheHeadlessPicturesShow) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // Forms without time-driven components, so both pictures show the same moment.
    const std::string forms = std::string(QEL_GALLERY_FORMS_DIR) + "/formulas.qfm " +
                              QEL_GALLERY_FORMS_DIR + "/meters.qfm";
    const std::string program = QEL_QELGALLERY_PATH;
    ASSERT_EQ(std::system(
                  (program + " -o " + dir.Path("headless") + " " + forms + " > /dev/null").c_str()),
              0);
    // xvfb-run -a picks a free display number, and the screen is 1280x1024 at 24 bits; screenshots
    // go to live/ under the same names the headless run wrote to headless/.
    const std::string live = "xvfb-run -a -s '-screen 0 1280x1024x24' " + program +
                             " --live --seconds 1 --screenshot " + dir.Path("live") + " " + forms +
                             " > /dev/null";
    ASSERT_EQ(std::system(live.c_str()), 0);
    for (const char* name : {"formulas.png", "meters.png"}) {
        SCOPED_TRACE(name);
        TBitmap headless, shown;
        headless.LoadFromFile(dir.Path("headless/") + name);
        shown.LoadFromFile(dir.Path("live/") + name);
        ASSERT_EQ(shown.GetWidth(), headless.GetWidth());
        ASSERT_EQ(shown.GetHeight(), headless.GetHeight());
        EXPECT_EQ(firstDifference(shown, headless), "");
    }
}

}  // namespace
}  // namespace qelgallery
