// qelgallery: renders the gallery's form descriptions to PNG, or shows them as windows.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/formfile.h"
#include "platform/core/numbers.h"
#include "qel/version.h"
#include "tools/qelgallery/gallery.h"
#include "tools/qelgallery/live_layout.h"
#include "tools/qelgallery/shipped_forms.h"
#ifdef QEL_HAVE_X11
#include "platform/backend/x11/x11.h"
#include "platform/graphics/graphics.h"
#endif

namespace fs = std::filesystem;

namespace qelgallery {
namespace {

constexpr const char* kUsage =
    "usage: qelgallery [-o DIR] [--settle MS] [--live [--seconds S [--screenshot DIR]]]\n"
    "                  [FORM.qfm|DIR]...\n"
    "Renders each form description to DIR/<form>.png (default out/gallery), or with --live\n"
    "shows the forms as windows until they are closed.\n"
    "  -o DIR       folder of the pictures\n"
    "  --settle MS  virtual time that passes before a picture is taken (default 1200)\n"
    "  --live       real windows on the X display; they answer mouse and keyboard\n"
    "  --seconds S  with --live: close the windows after S seconds\n"
    "  --screenshot DIR  with --live --seconds: save the windows as the display shows them\n"
    "  --version    print the version\n"
    "Without FORM arguments the shipped forms are used.\n";

struct Options {
    std::string outDir = "out/gallery";
    uint32_t settleMs = 1200;
    bool live = false;
    double seconds = 0;
    std::string screenshotDir;
    std::vector<std::string> forms;
};

// Numbers of options: 0 to a billion, so that they fit the integers they become.
bool parseNumber(const std::string& text, double& value) {
    size_t bad = 0;
    return qel::ParseWholeReal(text, '.', value, bad) && value >= 0 && value <= 1e9;
}

bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        double n = 0;
        if (a == "-o" && hasValue) {
            o.outDir = argv[++i];
        } else if (a == "--settle" && hasValue && parseNumber(argv[++i], n)) {
            o.settleMs = static_cast<uint32_t>(n);
        } else if (a == "--seconds" && hasValue && parseNumber(argv[++i], n)) {
            o.seconds = n;
        } else if (a == "--screenshot" && hasValue) {
            o.screenshotDir = argv[++i];
        } else if (a == "--live") {
            o.live = true;
        } else if (!a.empty() && a[0] != '-') {
            o.forms.push_back(a);
        } else {
            return false;
        }
    }
    // The windows can be read only while they are open, so the program must close them itself.
    return o.screenshotDir.empty() || (o.live && o.seconds > 0);
}

std::vector<std::string> expandForms(const std::vector<std::string>& args) {
    std::vector<std::string> forms;
    for (const std::string& a : args) {
        if (!fs::is_directory(a)) {
            forms.push_back(a);
            continue;
        }
        for (const std::string& f : FindForms(a)) forms.push_back(f);
    }
    return forms;
}

// Loads every form; a description that fails is reported and left out.
std::vector<std::unique_ptr<qel::TForm>> loadAll(const std::vector<std::string>& paths,
                                                 std::vector<std::string>& loaded, bool& failed) {
    std::vector<std::unique_ptr<qel::TForm>> forms;
    for (const std::string& p : paths) {
        try {
            forms.push_back(LoadForm(p));
            loaded.push_back(p);
        } catch (const qel::EFormFileError& e) {
            std::fprintf(stderr, "qelgallery: %s:%d: %s\n", p.c_str(), e.Line, e.what());
            failed = true;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "qelgallery: %s: %s\n", p.c_str(), e.what());
            failed = true;
        }
    }
    return forms;
}

int renderAll(const Options& o, const std::vector<std::string>& paths) {
    bool failed = false;
    std::vector<std::string> loaded;
    auto forms = loadAll(paths, loaded, failed);
    std::error_code ec;
    fs::create_directories(o.outDir, ec);
    if (ec) {
        // Otherwise every picture would fail with "No such file or directory".
        std::fprintf(stderr, "qelgallery: %s: cannot create the folder: %s\n", o.outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (size_t i = 0; i < forms.size(); ++i) {
        const std::string png = (fs::path(o.outDir) / PictureName(loaded[i])).string();
        try {
            forms[i]->Show();
            Settle(o.settleMs);
            RenderForm(*forms[i], png);
            std::printf("%s\n", png.c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "qelgallery: %s: %s\n", png.c_str(), e.what());
            failed = true;
        }
    }
    return failed ? 1 : 0;
}

bool anyShowing(const std::vector<std::unique_ptr<qel::TForm>>& forms) {
    for (const auto& f : forms)
        if (f->GetVisible()) return true;
    return false;
}

#ifdef QEL_HAVE_X11
// Places the windows wholly on the screen: the server keeps no pixels of what lies beyond it.
void tile(const std::vector<std::unique_ptr<qel::TForm>>& forms) {
    std::vector<qel::TSize> sizes;
    for (const auto& f : forms) sizes.push_back({f->GetWidth(), f->GetHeight()});
    int32_t screenW = 0, screenH = 0;
    qel::backend::Current().ScreenSize(screenW, screenH);
    const std::vector<qel::TPoint> corners = TileWindows(sizes, screenW, screenH);
    for (size_t i = 0; i < forms.size(); ++i) {
        forms[i]->SetLeft(corners[i].X);
        forms[i]->SetTop(corners[i].Y);
    }
}

// Lets the windows answer what the server sent them (exposures above all) for ms milliseconds.
void pump(int32_t ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        qel::backend::Current().WaitEvent(10);
        qel::Application->ProcessMessages();
    } while (std::chrono::steady_clock::now() < end);
}

// The window's pixels as the X server holds them, as png. Windows may cover each other where the
// screen is too small for all of them, so the window is raised (shown anew) and repainted first.
bool saveWindow(qel::TForm& form, const std::string& png) {
    form.Hide();
    form.Show();
    pump(100);
    auto shot = qel::X11::ReadWindow(form.GetHandle());
    if (!shot) {
        std::fprintf(stderr, "qelgallery: %s: the window cannot be read\n", png.c_str());
        return false;
    }
    try {
        shot->SaveToFile(png);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qelgallery: %s: %s\n", png.c_str(), e.what());
        return false;
    }
    std::printf("%s\n", png.c_str());
    return true;
}

bool saveWindows(const std::vector<std::unique_ptr<qel::TForm>>& forms,
                 const std::vector<std::string>& paths, const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    bool ok = true;
    for (size_t i = 0; i < forms.size(); ++i) {
        if (!forms[i]->GetVisible()) continue;  // closed by the user
        ok &= saveWindow(*forms[i], (fs::path(dir) / PictureName(paths[i])).string());
    }
    return ok;
}

// An X protocol error, reported in the program's words; true when there was one.
bool reportXError() {
    const std::string error = qel::X11::TakeError();
    if (error.empty()) return false;
    std::fprintf(stderr, "qelgallery: X error: %s\n", error.c_str());
    return true;
}
#endif

int showAll(const Options& o, const std::vector<std::string>& paths) {
#ifdef QEL_HAVE_X11
    if (!qel::X11::UseX11Backend()) {
        // Empty when only the display was missing; otherwise the backend's module did not load.
        const std::string why = qel::X11::TakeError();
        if (why.empty())
            std::fprintf(stderr, "qelgallery: --live needs an X display ($DISPLAY)\n");
        else
            std::fprintf(stderr, "qelgallery: --live: %s\n", why.c_str());
        return 1;
    }
    bool failed = false;
    std::vector<std::string> loaded;
    auto forms = loadAll(paths, loaded, failed);
    tile(forms);
    for (auto& f : forms) f->Show();
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    while (anyShowing(forms) && (o.seconds <= 0 || elapsed() < o.seconds)) {
        qel::backend::Current().WaitEvent(50);
        qel::Application->ProcessMessages();
        if (reportXError()) return 1;
    }
    if (!o.screenshotDir.empty() && !saveWindows(forms, loaded, o.screenshotDir)) failed = true;
    if (reportXError()) failed = true;
    return failed ? 1 : 0;
#else
    std::fprintf(stderr, "qelgallery: built without X11; --live is not available\n");
    return 1;
#endif
}

int run(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") {
            std::printf("%sshipped forms: %s\n", kUsage,
                        ShippedFormsDir(RunningProgramPath()).c_str());
            return 0;
        } else if (std::string(argv[i]) == "--version") {
            std::printf("qelgallery %s\n", QEL_VERSION_STRING);
            return 0;
        }
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(stderr, "%s", kUsage);
        return 1;
    }
    if (o.forms.empty()) o.forms.push_back(ShippedFormsDir(RunningProgramPath()));
    const std::vector<std::string> paths = expandForms(o.forms);
    if (paths.empty()) {
        std::fprintf(stderr, "qelgallery: no form descriptions found\n");
        return 1;
    }
    return o.live ? showAll(o, paths) : renderAll(o, paths);
}

}  // namespace
}  // namespace qelgallery

// Whatever goes wrong ends in a message and exit code 1, never in an abort.
int main(int argc, char** argv) {
    try {
        return qelgallery::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qelgallery: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "qelgallery: unexpected failure\n");
    }
    return 1;
}
