// Input through the X server and reading windows back, for tests and tools.

#include <algorithm>

#include "platform/graphics/graphics.h"
// Xlib after the platform's headers.
#include "platform/backend/x11/xlib/x11_backend.h"

#ifdef QEL_HAVE_XTEST
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#endif

namespace qel::X11::xlib {

namespace {

backend::X11Backend* running() { return dynamic_cast<backend::X11Backend*>(&backend::Current()); }

}  // namespace

#ifdef QEL_HAVE_XTEST

namespace {
bool hasXTest(Display* d) {
    int event = 0, error = 0, major = 0, minor = 0;
    return XTestQueryExtension(d, &event, &error, &major, &minor);
}
}  // namespace

bool SendMouseMove(int32_t screenX, int32_t screenY) {
    backend::X11Backend* b = running();
    if (!b || !hasXTest(b->GetDisplay())) return false;
    XTestFakeMotionEvent(b->GetDisplay(), -1, screenX, screenY, CurrentTime);
    XFlush(b->GetDisplay());
    return true;
}

bool SendMouseClick(int32_t screenX, int32_t screenY, int button) {
    if (!SendMouseMove(screenX, screenY)) return false;
    Display* d = running()->GetDisplay();
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
    XFlush(d);
    return true;
}

bool SendText(const std::string& text) {
    backend::X11Backend* b = running();
    if (!b || !hasXTest(b->GetDisplay())) return false;
    Display* d = b->GetDisplay();
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    for (char c : text) {
        const KeySym sym = c == '\r'   ? XK_Return
                           : c == '\b' ? XK_BackSpace
                                       : static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(d, sym);
        if (!code) return false;
        const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
        if (shifted) XTestFakeKeyEvent(d, shift, True, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(d, shift, False, CurrentTime);
    }
    XFlush(d);
    return true;
}

#else

bool SendMouseMove(int32_t, int32_t) { return false; }
bool SendMouseClick(int32_t, int32_t, int) { return false; }
bool SendText(const std::string&) { return false; }

#endif

namespace {

// The part of a window that lies on the screen, in the window's coordinates; empty when the
// window is not shown or lies wholly off the screen.
struct Visible {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

Visible visiblePart(Display* d, Window xwin, const XWindowAttributes& a) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (a.map_state != IsViewable ||
        !XTranslateCoordinates(d, xwin, a.root, 0, 0, &rootX, &rootY, &child))
        return {};
    const int screenW = WidthOfScreen(a.screen), screenH = HeightOfScreen(a.screen);
    return {std::max(0, -rootX), std::max(0, -rootY), std::min(a.width, screenW - rootX),
            std::min(a.height, screenH - rootY)};
}

}  // namespace

std::unique_ptr<TBitmap> ReadWindow(backend::WindowId window) {
    backend::X11Backend* b = running();
    if (!b) return nullptr;
    Display* d = b->GetDisplay();
    const Window xwin = b->XWindowOf(window);
    XWindowAttributes attributes;
    if (!xwin || !XGetWindowAttributes(d, xwin, &attributes)) return nullptr;
    const Visible part = visiblePart(d, xwin, attributes);
    if (part.empty()) return nullptr;
    const int width = part.x1 - part.x0, height = part.y1 - part.y0;
    XImage* image = XGetImage(d, xwin, part.x0, part.y0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return nullptr;
    auto picture = std::make_unique<TBitmap>(width, height);
    TCanvas* canvas = picture->GetCanvas();
    const Visual* v = attributes.visual;
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        unsigned long m = mask;
        int shift = 0;
        while (m && !(m & 1)) m >>= 1, ++shift;
        return m ? static_cast<uint8_t>(((pixel >> shift) & m) * 255 / m) : uint8_t{0};
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            canvas->SetPixels(
                x, y,
                RGB(channel(p, v->red_mask), channel(p, v->green_mask), channel(p, v->blue_mask)));
        }
    XDestroyImage(image);
    return picture;
}

}  // namespace qel::X11::xlib
