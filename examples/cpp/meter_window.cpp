// A form with a meter. On an X display it opens as a window until it is closed (or for the
// seconds given); with --png FILE it is drawn to a picture instead, with no display at all.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/meter.h"
#include "platform/backend/backend.h"
#include "platform/controls/forms.h"
#ifdef QEL_HAVE_X11
#include "platform/backend/x11/x11.h"
#endif

using namespace qel;

// Shows the form in a window until it is closed or the seconds (0: no limit) have passed.
int showWindow(TForm& form, double seconds) {
#ifdef QEL_HAVE_X11
    if (!X11::UseX11Backend()) {
        std::fprintf(stderr, "meter_window: no X display; try --png FILE\n");
        return 1;
    }
    form.Show();
    const auto start = std::chrono::steady_clock::now();
    const auto waited = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    while (form.GetVisible() && (seconds <= 0 || waited() < seconds)) {
        backend::Current().WaitEvent(50);
        Application->ProcessMessages();
    }
    return 0;
#else
    std::fprintf(stderr, "meter_window: built without X11; try --png FILE\n");
    return 1;
#endif
}

int main(int argc, char** argv) {
    const std::string option = argc > 2 ? argv[1] : "";
    if (argc > 3 || (argc == 3 && option != "--png" && option != "--seconds") || argc == 2) {
        std::fprintf(stderr, "usage: meter_window [--png FILE | --seconds S]\n");
        return 1;
    }
    try {
        TForm form(nullptr);
        form.SetBounds(100, 100, 240, 200);
        form.SetCaption("Pressure");
        auto* meter = new Meter::TMeter(&form);  // the form owns and frees it
        meter->SetParent(&form);
        meter->SetBounds(10, 10, 210, 150);
        meter->SetMeterLayout(Meter::mlCirc270);
        meter->SetMinValue(0);
        meter->SetMaxValue(10);
        meter->SetValue(6.5);
        if (option == "--png") {
            form.Show();
            CaptureControl(form)->SaveToFile(argv[2]);
            return 0;
        }
        return showWindow(form, option == "--seconds" ? std::atof(argv[2]) : 0);
    } catch (const Exception& e) {
        std::fprintf(stderr, "meter_window: %s\n", e.what());
        return 1;
    }
}
