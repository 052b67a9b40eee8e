// X protocol errors: Xlib's default handler ends the process; ours keeps the first error for the
// program to report in its own words.

#include <string>

#include "platform/backend/x11/xlib/x11_backend.h"

namespace qel::backend {

namespace {

std::string firstError;  // Xlib calls the handler on the thread that talks to the server

int recordError(Display* display, XErrorEvent* event) {
    if (!firstError.empty()) return 0;  // later errors mostly follow from the first
    char text[256] = "";
    XGetErrorText(display, event->error_code, text, sizeof text);
    char request[128] = "";
    const std::string code = std::to_string(event->request_code);
    XGetErrorDatabaseText(display, "XRequest", code.c_str(), code.c_str(), request, sizeof request);
    firstError = std::string(text) + " in " + request;
    return 0;
}

}  // namespace

void InstallX11ErrorHandler() { XSetErrorHandler(recordError); }

}  // namespace qel::backend

namespace qel::X11::xlib {

std::string TakeError() {
    std::string error;
    error.swap(backend::firstError);
    return error;
}

}  // namespace qel::X11::xlib
