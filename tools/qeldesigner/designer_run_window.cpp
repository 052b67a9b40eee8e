/*
 * Entry point of the designer program. RunDesigner sends "--pictures" to picture rendering,
 * headless commands to RunCommandLine, and everything else to the live window. Each picture builds
 * a fixed-size DesignerWindow, places components through PlaceComponent, selects something,
 * processes pending messages, then captures the window to a file. The live window runs an event
 * loop under X11 until it is hidden or a time limit passes. Any std::exception thrown along the
 * way is reported once at the top.
 */
#include "tools/qeldesigner/designer_run_window.h"

#include <chrono>
#include <filesystem>
#include <ostream>

#include "platform/controls/stdctrls.h"
#include "tools/qeldesigner/cli.h"
#include "tools/qeldesigner/design_commands.h"
#include "tools/qeldesigner/designer_window.h"

#ifdef QEL_HAVE_X11
#include "platform/backend/x11/x11.h"
#endif

namespace qeldesigner {

using namespace qel;

namespace {

// Places a component and gives it the properties listed as (path, value) pairs.
TComponent* place(DesignerWindow& window, const std::string& className, const TRect& bounds,
                  std::initializer_list<std::pair<const char*, const char*>> values = {}) {
    DesignDocument& document = window.Document();
    const Placement placed =
        PlaceComponent(document, FindClass(className), document.Form(), bounds);
    // With no values, no ChangeScope is opened.
    if (values.size() == 0) return placed.component;
    ChangeScope change(document, "Set up");
    for (const auto& [path, value] : values) SetPropText(*placed.component, path, value);
    return placed.component;
}

std::unique_ptr<DesignerWindow> pictureWindow() {
    auto window = std::make_unique<DesignerWindow>(nullptr);
    // The window is 820 x 480 and the form 400 x 290, so pictures come out the same size on every
    // run.
    window->SetBounds(0, 0, 820, 480);
    window->Document().Form().SetBounds(0, 0, 400, 290);
    return window;
}

void savePicture(DesignerWindow& window, const std::filesystem::path& file, std::ostream& out) {
    // Pending messages are handled first, so the capture shows the window after the placements and
    // selection have taken effect.
    Application->ProcessMessages();
    CaptureControl(window)->SaveToFile(file.string());
    out << file.string() << "\n";
}

void meterPicture(const std::filesystem::path& dir, std::ostream& out) {
    const auto owned = pictureWindow();
    DesignerWindow& window = *owned;
    window.PaletteView().ShowPage("QEL-Gui");
    place(window, "TLabel", Bounds(16, 16, 120, 16), {{"Caption", "Boiler pressure"}});
    // Halfway between two scale labels, so that the needle covers none of them.
    TComponent* meter = place(window, "TMeter", Bounds(16, 40, 200, 200), {{"Value", "0.5"}});
    window.Document().Selection().Select(meter);
    window.Inspector().SelectRow("MeterLayout");
    savePicture(window, dir / "designer-meter.png", out);
}

// With a form file, the picture shows that form (its structures drawn live); without, a few
// chemistry components placed afresh.
void chemPalettePicture(const std::filesystem::path& dir, const std::string& form,
                        std::ostream& out) {
    const auto owned = pictureWindow();
    DesignerWindow& window = *owned;
    // A form that fails to open aborts all picture rendering, with the window's status as the
    // message, which RunDesigner reports.
    if (!form.empty() && !window.OpenFile(form)) throw Exception(window.Status());
    if (form.empty()) {
        place(window, "TChemGraph", Bounds(16, 16, 220, 180));
        place(window, "TMolForm", Bounds(16, 210, 220, 24));
    }
    // Room for the whole form beside the inspector.
    const TForm& shown = window.Document().Form();
    // At least 820 x 480, growing with the form: a 700 x 400 form gives 1000 x 590.
    window.SetBounds(0, 0, std::max(820, shown.GetWidth() + 300),
                     std::max(480, shown.GetHeight() + 190));
    window.PaletteView().ShowPage("QEL-Chem");
    // Only the first TChemGraph is selected; with none, the selection stays as it was.
    for (TComponent* component : window.Document().Components())
        if (component->ClassName() == "TChemGraph") {
            window.Document().Selection().Select(component);
            break;
        }
    savePicture(window, dir / "designer-chem-palette.png", out);
}

void selectionPicture(const std::filesystem::path& dir, std::ostream& out) {
    const auto owned = pictureWindow();
    DesignerWindow& window = *owned;
    window.PaletteView().ShowPage("Standard");
    // The edit first: the frame that marks the control align follows goes round it, not round
    // the small label, which has room only for its handles.
    std::vector<TComponent*> picked;
    TComponent* label = place(window, "TLabel", Bounds(24, 28, 80, 16), {{"Caption", "Sample:"}});
    picked.push_back(place(window, "TEdit", Bounds(120, 24, 160, 24), {{"Text", "Caffeine"}}));
    picked.push_back(label);
    place(window, "TCheckBox", Bounds(24, 64, 120, 24), {{"Caption", "Dry weight"}});
    picked.push_back(place(window, "TButton", Bounds(200, 64, 80, 26), {{"Caption", "Weigh"}}));
    picked.push_back(place(window, "TProgBar", Bounds(24, 120, 256, 24)));
    // Set keeps the order of picked, so the edit is the primary item.
    window.Document().Selection().Set(picked);
    savePicture(window, dir / "designer-selection.png", out);
}

#ifdef QEL_HAVE_X11
int runLive(const std::string& file, double seconds, std::ostream& err) {
    if (!X11::UseX11Backend()) {
        // Empty when only the display was missing; otherwise the backend's module did not load.
        const std::string why = X11::TakeError();
        err << "qeldesigner: " << (why.empty() ? "the window needs an X display ($DISPLAY)" : why)
            << "\n";
        // A missing display or an unloadable backend ends the run with 1 before any window is
        // made.
        return 1;
    }
    DesignerWindow window(nullptr);
    if (!file.empty() && !window.OpenFile(file)) err << "qeldesigner: " << window.Status() << "\n";
    window.Show();
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // seconds of 0 or less means no time limit; the loop otherwise ends once the window is hidden.
    while (window.GetVisible() && (seconds <= 0 || elapsed() < seconds)) {
        backend::Current().WaitEvent(20);
        Application->ProcessMessages();
    }
    const std::string error = X11::TakeError();
    if (!error.empty()) err << "qeldesigner: X error: " << error << "\n";
    // An X error recorded during the run turns the exit code into 1, even after a normal close.
    return error.empty() ? 0 : 1;
}
#else
int runLive(const std::string&, double, std::ostream& err) {
    err << "qeldesigner: built without X11; the window is not available\n";
    return 1;
}
#endif

int runWindow(const std::vector<std::string>& args, std::ostream& err) {
    std::string file;
    double seconds = 0;
    // "--seconds N" sets the limit, and the first argument not starting with "--" is the file.
    // Anything else, such as a second file, an unknown option or "--seconds" without a value,
    // hands every argument to RunCommandLine with err as both streams. A non-numeric N makes
    // std::stod throw, which RunDesigner reports.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seconds" && i + 1 < args.size())
            seconds = std::stod(args[++i]);
        else if (file.empty() && !args[i].starts_with("--"))
            file = args[i];
        else
            return RunCommandLine(args, err, err);
    }
    return runLive(file, seconds, err);
}

}  // namespace

int RenderDesignerPictures(const std::string& dir, const std::string& chemForm, std::ostream& out,
                           std::ostream& err) {
    std::error_code ec;
    // The error code keeps create_directories from throwing; an existing folder is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        err << "qeldesigner: " << dir << ": cannot create the folder: " << ec.message() << "\n";
        return 1;
    }
    // Each picture prints its path to out when written; an exception in one skips the ones after
    // it.
    meterPicture(dir, out);
    chemPalettePicture(dir, chemForm, out);
    selectionPicture(dir, out);
    return 0;
}

int RunDesigner(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (!args.empty() && args[0] == "--pictures") {
            // "--pictures" takes a folder and an optional form, so 2 or 3 arguments; anything else
            // is a usage error with exit code 2.
            if (args.size() < 2 || args.size() > 3) {
                err << "qeldesigner: --pictures needs a folder and optionally a form\n";
                return 2;
            }
            return RenderDesignerPictures(args[1], args.size() == 3 ? args[2] : "", out, err);
        }
        if (IsHeadlessCommand(args)) return RunCommandLine(args, out, err);
        return runWindow(args, err);
    } catch (const std::exception& e) {
        err << "qeldesigner: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace qeldesigner
