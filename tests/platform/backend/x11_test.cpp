// The X11 backend against a real X server: Xvfb, started for the test.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/controls/grids.h"
#include "platform/controls/services.h"
#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"
#ifdef QEL_HAVE_X11
#include "platform/backend/x11/x11.h"
// Xlib last: its macros must not meet the platform's headers.
#include <X11/Xlib.h>
#endif

extern char** environ;

namespace qel {
namespace {

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t colon = dirs.find(':', start);
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, colon - start)) / name;
        if (std::filesystem::exists(candidate)) return candidate.string();
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return {};
}

// An Xvfb server on a display number it chooses itself (tests run in parallel would race for a
// free one), stopped again by the destructor.
class Xvfb {
  public:
    bool Start(const std::string& program) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::vector<std::string> args = {program,     "-displayfd", std::to_string(fds[1]),
                                         "-screen",   "0",          "640x480x24",
                                         "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const bool spawned =
            posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
        close(fds[1]);
        // The server writes its display number and a line end once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (spawned && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (c != '\n' || number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = 0;
    std::string display_;
};

// Processes messages until done holds or ten seconds have passed: a loaded machine or a
// sanitised build may take seconds to show a window.
bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Application->HandleMessage();
    }
    return true;
}

class RedBox : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    void Paint() override {
        GetCanvas()->GetBrush()->SetColor(clRed);
        GetCanvas()->FillRect(GetClientRect());
    }
};

// Each test runs on its own Xvfb server with the X11 backend, and the headless backend back after.
class X11Backend : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef QEL_HAVE_X11
        GTEST_SKIP() << "the platform was built without Xlib";
#else
        const std::string program = findProgram("Xvfb");
        if (program.empty()) GTEST_SKIP() << "Xvfb is not installed";
        if (!server_.Start(program)) GTEST_SKIP() << "Xvfb did not start";
        ASSERT_TRUE(X11::UseX11Backend(server_.Display()));
        switched_ = true;
#endif
    }
    void TearDown() override {
        if (switched_) Headless::UseHeadlessBackend();
    }
    const std::string& DisplayName() const { return server_.Display(); }

  private:
    Xvfb server_;
    bool switched_ = false;
};

TEST_F(X11Backend, ShowsAFormTakesInputAndTimersAndReadsTheWindowBack) {
#ifdef QEL_HAVE_X11

    TForm form(nullptr);
    form.SetBounds(40, 30, 220, 130);
    form.SetColor(clWhite);
    auto* box = new RedBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 50, 50);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetBounds(120, 80, 80, 30);
    button->SetCaption("Press");
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(80, 10, 120, 21);
    form.Show();
    edit->SetFocus();

    const auto pixel = [&](int x, int y) {
        auto shot = X11::ReadWindow(form.GetHandle());
        return shot ? shot->GetCanvas()->GetPixels(x, y) : CLR_INVALID;
    };
    ASSERT_TRUE(pumpUntil([&] { return pixel(20, 20) == clRed; })) << "the form was not shown";
    EXPECT_EQ(pixel(5, 5), clWhite);
    X11::ReadWindow(form.GetHandle())
        ->SaveToFile(std::string(QEL_TEST_OUTPUT_DIR) + "/x11_smoke.png");

    ASSERT_TRUE(X11::SendMouseClick(40 + 160, 30 + 95)) << "the server lacks XTest";
    EXPECT_TRUE(pumpUntil([&] { return clicks == 1; }));
    edit->SetFocus();
    ASSERT_TRUE(X11::SendText("ab"));
    EXPECT_TRUE(pumpUntil([&] { return edit->GetText() == "ab"; })) << edit->GetText();

    int ticks = 0;
    THiddenWindow timer([&](TMessage& m) { ticks += m.Msg == WM_TIMER; });
    ASSERT_TRUE(timer.SetTimer(1, 20));
    EXPECT_TRUE(pumpUntil([&] { return ticks >= 3; }));
#endif
}

// A window reaching past the screen's edge is read as far as it shows, and an X protocol error
// is kept for the program instead of ending the process.
TEST_F(X11Backend, ReadsTheVisiblePartAndKeepsProtocolErrors) {
#ifdef QEL_HAVE_X11

    TForm form(nullptr);
    form.SetBounds(600, 420, 100, 90);  // on a 640 x 480 screen: 40 x 60 pixels show
    form.SetColor(clRed);
    form.Show();
    std::unique_ptr<TBitmap> shot;
    ASSERT_TRUE(pumpUntil([&] {
        shot = X11::ReadWindow(form.GetHandle());
        return shot && shot->GetCanvas()->GetPixels(39, 59) == clRed;
    }));
    EXPECT_EQ(shot->GetWidth(), 40);
    EXPECT_EQ(shot->GetHeight(), 60);
    EXPECT_EQ(X11::TakeError(), "");

    // Past the screen's edge the server refuses the request; the handler serves every
    // connection of the process.
    Display* d = XOpenDisplay(DisplayName().c_str());
    ASSERT_NE(d, nullptr);
    XImage* image = XGetImage(d, DefaultRootWindow(d), 630, 0, 20, 20, AllPlanes, ZPixmap);
    XSync(d, False);
    XCloseDisplay(d);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(X11::TakeError(), "BadMatch (invalid parameter attributes) in X_GetImage");
    EXPECT_EQ(X11::TakeError(), "");  // taken
#endif
}

// The wheel arrives as X buttons 4 and 5 (up, down) and 6 and 7 (left, right); a click gives the
// window the keyboard although no window manager runs.
TEST_F(X11Backend, WheelButtonsScrollAndAClickTakesTheKeyboard) {
#ifdef QEL_HAVE_X11

    TForm form(nullptr);
    form.SetBounds(20, 20, 260, 160);
    auto* grid = new TStringGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(0, 0, 200, 100);
    grid->SetColCount(20);
    grid->SetRowCount(40);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(0, 120, 200, 21);
    TForm other(nullptr);
    other.SetBounds(320, 20, 200, 100);
    other.Show();
    form.Show();
    ASSERT_TRUE(pumpUntil([&] { return X11::ReadWindow(form.GetHandle()) != nullptr; }));

    ASSERT_TRUE(X11::SendMouseClick(20 + 100, 20 + 50, 5)) << "the server lacks XTest";
    EXPECT_TRUE(pumpUntil([&] { return grid->GetTopRow() == 1 + WheelScrollLines; }));
    ASSERT_TRUE(X11::SendMouseClick(20 + 100, 20 + 50, 7));
    EXPECT_TRUE(pumpUntil([&] { return grid->GetLeftCol() == 2; }));
    ASSERT_TRUE(X11::SendMouseClick(20 + 100, 20 + 50, 4));
    EXPECT_TRUE(pumpUntil([&] { return grid->GetTopRow() == 1; }));

    ASSERT_TRUE(X11::SendMouseClick(20 + 50, 20 + 130));
    ASSERT_TRUE(X11::SendMouseMove(320 + 50, 20 + 50));  // the pointer rests on the other window
    ASSERT_TRUE(X11::SendText("ok"));
    EXPECT_TRUE(pumpUntil([&] { return edit->GetText() == "ok"; })) << edit->GetText();
    EXPECT_EQ(X11::TakeError(), "");
#endif
}

}  // namespace
}  // namespace qel
