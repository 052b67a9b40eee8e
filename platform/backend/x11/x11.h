#pragma once
// The X11 backend: forms become real windows on an X server; expose, mouse, keyboard and timer
// events come from the server and the clock. Modal forms, popup menus and dialogs run the
// platform's own loops and forms. Chosen explicitly, before forms are shown:
//
//   if (!qel::X11::UseX11Backend()) { /* no display: stay headless */ }
//
// Available when the platform was built with Xlib (QEL_HAVE_X11). The backend is a module of its
// own, libqelplatform_x11.so in the qel folder beside the platform library, loaded by the first
// call of UseX11Backend: programs that never ask for it do not load Xlib.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace qel {

class TBitmap;

namespace X11 {

// Connects to display (empty: $DISPLAY) and makes the X11 backend the running one. False, and
// the running backend unchanged, when the display cannot be opened or the backend's module
// cannot be loaded (TakeError then says why).
bool UseX11Backend(const std::string& display = "");

// The first X protocol error since the last call, as "BadMatch (invalid parameter attributes)
// in X_GetImage", or why the backend's module did not load, or empty. While the X11 backend runs,
// an error no longer ends the process (Xlib's default); the program decides what to tell the user.
std::string TakeError();

// For tests and tools on the running X11 backend: input sent through the X server as a user's
// would be (XTest), and the pixels of a window as the server holds them. They return false or
// nullptr when the X11 backend is not running or the server lacks the XTest extension.
bool SendMouseClick(int32_t screenX, int32_t screenY, int button = 1);
bool SendMouseMove(int32_t screenX, int32_t screenY);
bool SendText(const std::string& text);
// Reads only the part of the window that lies on the screen (the server keeps no pixels of the
// rest), so the picture is smaller than the window when the window reaches past an edge; nullptr
// when nothing of it shows or the server refuses.
std::unique_ptr<TBitmap> ReadWindow(backend::WindowId window);

}  // namespace X11
}  // namespace qel
