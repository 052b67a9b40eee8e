// What the module hands the platform when it is loaded; the only symbol it exports.

#include "platform/backend/x11/x11_module.h"
#include "platform/graphics/graphics.h"
// Xlib after the platform's headers.
#include "platform/backend/x11/xlib/x11_backend.h"

extern "C" __attribute__((visibility("default"))) const void* qel_x11_module_calls() {
    namespace xlib = qel::X11::xlib;
    static const qel::X11::ModuleCalls calls{xlib::UseX11Backend,  xlib::TakeError,
                                             xlib::SendMouseClick, xlib::SendMouseMove,
                                             xlib::SendText,       xlib::ReadWindow};
    return &calls;
}
