// The backend's header first: it brings the platform's headers before Xlib's, whose macros
// (KeyPress, None, ...) would clash with them.
#include "platform/backend/x11/xlib/x11_backend.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <sys/select.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qel::backend {

namespace {

// Only Shift, Control, Mod1 (taken as Alt) and buttons 1 to 3 carry over; every other modifier or
// button mask is dropped.
uint32_t keysOf(unsigned state) {
    uint32_t keys = 0;
    if (state & ShiftMask) keys |= MK_SHIFT;
    if (state & ControlMask) keys |= MK_CONTROL;
    if (state & Mod1Mask) keys |= MK_ALT;
    if (state & Button1Mask) keys |= MK_LBUTTON;
    if (state & Button2Mask) keys |= MK_MBUTTON;
    if (state & Button3Mask) keys |= MK_RBUTTON;
    return keys;
}

// X buttons 1, 2, 3 are left, middle, right; the platform counts left, right, middle.
int buttonOf(unsigned xbutton) {
    // Example: X button 3 gives 1, the right button. Buttons 4 to 7 give -1, but TranslateWheel
    // takes those first.
    return xbutton == 1 ? 0 : xbutton == 3 ? 1 : xbutton == 2 ? 2 : -1;
}

uint16_t virtualKey(KeySym sym) {
    // Letters of either case give the uppercase code, so XK_a and XK_A both give 'A'. A keysym not
    // handled here gives 0, and TranslateKey then queues no key-down or key-up.
    if (sym >= XK_a && sym <= XK_z) return static_cast<uint16_t>(sym - XK_a + 'A');
    if (sym >= XK_A && sym <= XK_Z) return static_cast<uint16_t>(sym - XK_A + 'A');
    if (sym >= XK_0 && sym <= XK_9) return static_cast<uint16_t>(sym - XK_0 + '0');
    // Example: XK_F4 gives VK_F1 + 3, which is VK_F4.
    if (sym >= XK_F1 && sym <= XK_F12) return static_cast<uint16_t>(sym - XK_F1 + VK_F1);
    switch (sym) {
        case XK_BackSpace:
            return VK_BACK;
        case XK_Tab:
        case XK_ISO_Left_Tab:
            return VK_TAB;
        case XK_Return:
        case XK_KP_Enter:
            return VK_RETURN;
        case XK_Escape:
            return VK_ESCAPE;
        case XK_space:
            return VK_SPACE;
        case XK_Prior:
            return VK_PRIOR;
        case XK_Next:
            return VK_NEXT;
        case XK_End:
            return VK_END;
        case XK_Home:
            return VK_HOME;
        case XK_Left:
            return VK_LEFT;
        case XK_Up:
            return VK_UP;
        case XK_Right:
            return VK_RIGHT;
        case XK_Down:
            return VK_DOWN;
        case XK_Insert:
            return VK_INSERT;
        case XK_Delete:
            return VK_DELETE;
        case XK_Shift_L:
        case XK_Shift_R:
            return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R:
            return VK_CONTROL;
        case XK_Alt_L:
        case XK_Alt_R:
            return VK_MENU;
        default:
            return 0;
    }
}

unsigned cursorShape(TCursor cursor) {
    switch (cursor) {
        case crHourGlass:
            return XC_watch;
        case crIBeam:
            return XC_xterm;
        case crCross:
            return XC_crosshair;
        case crHandPoint:
            return XC_hand2;
        case crSizeWE:
        case crHSplit:
            return XC_sb_h_double_arrow;
        case crSizeNS:
        case crVSplit:
            return XC_sb_v_double_arrow;
        case crSizeAll:
            return XC_fleur;
        default:
            // Shapes without a case here, crArrow and crNone among them, get the plain left
            // pointer. crDefault never reaches this function, because XCursorFor returns 0 for it
            // first.
            return XC_left_ptr;
    }
}

}  // namespace

X11Backend::X11Backend(Display* display) : display_(display), screen_(DefaultScreen(display)) {
    // A 1x1 window that asks only for property change events; no call in this file maps it. The
    // atoms are interned once here for close requests and clipboard transfers.
    helper_ = XCreateSimpleWindow(display_, RootWindow(display_, screen_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, helper_, PropertyChangeMask);
    wmProtocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    wmDelete_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    targets_ = XInternAtom(display_, "TARGETS", False);
    transfer_ = XInternAtom(display_, "QEL_SELECTION", False);
}

X11Backend::~X11Backend() {
    // Windows still open when the backend goes are freed before the display closes. The cached
    // cursors and the helper window are freed the same way.
    for (auto& [id, w] : windows_) {
        if (w.gc) XFreeGC(display_, w.gc);
        if (w.xwin) XDestroyWindow(display_, w.xwin);
    }
    for (const auto& [shape, c] : cursors_) XFreeCursor(display_, c);
    XDestroyWindow(display_, helper_);
    XCloseDisplay(display_);
}

Window X11Backend::XWindowOf(WindowId window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? 0 : it->second.xwin;
}

// Linear search. A result of 0 means the X window is not one of the forms' windows (the helper,
// for example), and Translate drops most events for it.
WindowId X11Backend::IdOf(Window xwin) const {
    for (const auto& [id, w] : windows_)
        if (w.xwin == xwin) return id;
    return 0;
}

WindowId X11Backend::CreateWindow(const WindowDesc& desc) {
    const WindowId id = nextId_++;
    Win& w = windows_[id];
    // Every call takes a new id. A Hidden window gets an entry with no X window, so the other
    // calls find a null xwin and return early.
    if (desc.Hidden) return id;
    // A passive popup is placed like a popup but never grabs the pointer.
    w.popup = desc.Popup && !desc.Passive;
    w.passive = desc.Passive;
    // X refuses windows of size zero, so each side is at least 1.
    w.width = std::max(desc.Width, 1);
    w.height = std::max(desc.Height, 1);
    XSetWindowAttributes attributes{};
    // Popups bypass the window manager, so it neither decorates nor moves them.
    attributes.override_redirect = desc.Popup ? True : False;
    attributes.background_pixel = WhitePixel(display_, screen_);
    w.xwin = XCreateWindow(display_, RootWindow(display_, screen_), desc.Left, desc.Top, w.width,
                           w.height, 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect | CWBackPixel, &attributes);
    XSelectInput(display_, w.xwin,
                 ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     KeyPressMask | KeyReleaseMask | StructureNotifyMask | LeaveWindowMask);
    // The window manager then sends WM_DELETE_WINDOW as a ClientMessage instead of ending the
    // connection, and Translate turns it into a Close event.
    XSetWMProtocols(display_, w.xwin, &wmDelete_, 1);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = desc.Left;
    hints.y = desc.Top;
    hints.width = w.width;
    hints.height = w.height;
    XSetWMNormalHints(display_, w.xwin, &hints);
    XStoreName(display_, w.xwin, desc.Caption.c_str());
    w.gc = XCreateGC(display_, w.xwin, 0, nullptr);
    ApplyCursor(w);
    return id;
}

void X11Backend::DestroyWindow(WindowId window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    if (it->second.gc) XFreeGC(display_, it->second.gc);
    if (it->second.xwin) {
        // Hiding a shown popup first releases the pointer grab or hands it on. Its timers and
        // queued events are then removed, so none of them reaches an id that no longer exists.
        if (it->second.popup && it->second.mapped) ShowWindow(window, false);
        XDestroyWindow(display_, it->second.xwin);
    }
    std::erase(popups_, window);
    windows_.erase(it);
    timers_.KillAll(window);
    std::erase_if(pending_, [&](const Event& e) { return e.Window == window; });
    XFlush(display_);
}

void X11Backend::GrabPointerFor(Window xwin) {
    XGrabPointer(display_, xwin, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
}

// A popup keeps the pointer while it shows, so that a click elsewhere reaches it and closes it.
void X11Backend::ShowWindow(WindowId window, bool visible) {
    auto it = windows_.find(window);
    if (it == windows_.end() || !it->second.xwin) return;
    Win& w = it->second;
    // Removing the window first keeps popups_ free of duplicates when a popup is shown again. It
    // also leaves only the other open popups for the hide branch to look at.
    std::erase(popups_, window);
    if (visible) {
        XMapRaised(display_, w.xwin);
        // XSync waits until the server has handled the map, since a pointer grab on a window that
        // is not yet viewable fails.
        XSync(display_, False);
        if (w.popup) {
            popups_.push_back(window);
            GrabPointerFor(w.xwin);
        }
    } else {
        XUnmapWindow(display_, w.xwin);
        // A submenu closing hands the pointer back to the menu that opened it.
        if (w.popup && popups_.empty()) XUngrabPointer(display_, CurrentTime);
        // Example: a menu and its submenu are open, so popups_ holds menu then sub. Hiding sub
        // leaves only menu, which takes the grab back. Hiding menu then empties the list and
        // releases the grab.
        if (w.popup && !popups_.empty()) GrabPointerFor(windows_[popups_.back()].xwin);
    }
    w.mapped = visible;
    XFlush(display_);
}

void X11Backend::SetWindowBounds(WindowId window, int32_t left, int32_t top, int32_t width,
                                 int32_t height) {
    auto it = windows_.find(window);
    if (it == windows_.end() || !it->second.xwin) return;
    // The stored size is what ConfigureNotify compares against, so a resize requested here does
    // not come back as a Resize event.
    it->second.width = std::max(width, 1);
    it->second.height = std::max(height, 1);
    XMoveResizeWindow(display_, it->second.xwin, left, top, it->second.width, it->second.height);
    XFlush(display_);
}

void X11Backend::SetWindowCaption(WindowId window, const std::string& caption) {
    if (Window x = XWindowOf(window)) XStoreName(display_, x, caption.c_str());
}

void X11Backend::Present(WindowId window, const uint32_t* pixels, int32_t width, int32_t height,
                         int32_t stride) {
    auto it = windows_.find(window);
    if (it == windows_.end() || !it->second.xwin || width <= 0 || height <= 0) return;
    PutPixels(it->second, pixels, width, height, stride);
}

void X11Backend::PutPixels(Win& w, const uint32_t* pixels, int32_t width, int32_t height,
                           int32_t stride) {
    Visual* visual = DefaultVisual(display_, screen_);
    const int depth = DefaultDepth(display_, screen_);
    // The surface's 0x00RRGGBB words are what 24-bit TrueColor visuals take; other visuals get
    // each pixel through XPutPixel.
    XImage* image =
        XCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image) return;
    // XDestroyImage frees the data along with the image, so the buffer has to come from malloc.
    image->data =
        static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
    if (!image->data) return (void)XDestroyImage(image);
    // Rows can be copied whole only when pixels are 32 bits, the masks are 0xFF0000, 0xFF00 and
    // 0xFF, and the byte order is LSBFirst. Then the surface words already have the server's
    // layout.
    const bool direct = image->bits_per_pixel == 32 && visual->red_mask == 0xFF0000 &&
                        visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF &&
                        image->byte_order == LSBFirst;
    for (int32_t y = 0; y < height; ++y) {
        // The stride counts 32-bit words, not bytes.
        const uint32_t* row = pixels + static_cast<size_t>(y) * stride;
        if (direct) {
            std::memcpy(image->data + static_cast<size_t>(y) * image->bytes_per_line, row,
                        static_cast<size_t>(width) * 4);
            continue;
        }
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            // Shifts the mask down to its lowest set bit, scales the 0-255 channel to that width
            // and shifts the result back. Example: a red mask of 0xF800 gives m 31 and shift 11,
            // so red 255 becomes 31 << 11, which is 0xF800.
            const auto scale = [](uint32_t v, unsigned long mask) {
                unsigned long m = mask;
                int shift = 0;
                while (m && !(m & 1)) m >>= 1, ++shift;
                return (static_cast<unsigned long>(v) * m / 255) << shift;
            };
            XPutPixel(image, x, y,
                      scale((p >> 16) & 0xFF, visual->red_mask) |
                          scale((p >> 8) & 0xFF, visual->green_mask) |
                          scale(p & 0xFF, visual->blue_mask));
        }
    }
    XPutImage(display_, w.xwin, w.gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XDestroyImage(image);
    XFlush(display_);
}

uint64_t X11Backend::Now() {
    // Milliseconds since start_ on the steady clock, so changes to the wall clock do not move
    // timers.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start_)
                                     .count());
}

bool X11Backend::SetTimer(WindowId window, uint32_t id, uint32_t intervalMs) {
    // A timer needs a window this backend knows, hidden ones included; an unknown id is refused.
    if (!windows_.count(window)) return false;
    timers_.Set(window, id, intervalMs, Now());
    return true;
}

bool X11Backend::KillTimer(WindowId window, uint32_t id) { return timers_.Kill(window, id); }

bool X11Backend::PollEvent(Event& event) {
    for (;;) {
        // Order of sources: key events already translated, then at most one due timer, then X
        // events. When an X event gives nothing directly, such as a key press that only filled
        // pending_, the loop goes round and reads pending_ first.
        if (!pending_.empty()) {
            event = pending_.front();
            pending_.pop_front();
            return true;
        }
        Event timer;
        timer.Kind = EventKind::Timer;
        if (timers_.PopDue(Now(), timer.Window, timer.TimerId)) {
            event = timer;
            return true;
        }
        // XPending flushes output and counts the events already arrived without blocking, so 0
        // here means nothing is ready now.
        if (!XPending(display_)) return false;
        XEvent x;
        XNextEvent(display_, &x);
        if (Translate(x, event)) return true;
    }
}

void X11Backend::WaitEvent(int32_t timeoutMs) {
    if (!pending_.empty() || XPending(display_)) return;
    int64_t wait = timeoutMs;
    if (const auto due = timers_.NextDue())
        wait = std::min<int64_t>(wait, static_cast<int64_t>(*due) - static_cast<int64_t>(Now()));
    if (wait <= 0) return;
    const int fd = ConnectionNumber(display_);
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval tv{static_cast<time_t>(wait / 1000), static_cast<suseconds_t>((wait % 1000) * 1000)};
    // The result of select is not checked: readiness, timeout and interruption all simply return.
    select(fd + 1, &set, nullptr, nullptr, &tv);
}

bool X11Backend::Translate(const XEvent& x, Event& e) {
    // The event is reset so no field of an earlier event leaks into this one.
    e = Event();
    e.Window = IdOf(x.xany.window);
    switch (x.type) {
        case Expose:
            // Only the last Expose of a series, the one with count 0, becomes an Exposed event,
            // because that event carries no rectangle.
            if (x.xexpose.count != 0 || !e.Window) return false;
            e.Kind = EventKind::Exposed;
            return true;
        case ConfigureNotify: {
            auto it = windows_.find(e.Window);
            // ConfigureNotify also arrives for moves and restacking. An unchanged size gives no
            // event.
            if (it == windows_.end() || (x.xconfigure.width == it->second.width &&
                                         x.xconfigure.height == it->second.height))
                return false;
            it->second.width = x.xconfigure.width;
            it->second.height = x.xconfigure.height;
            e.Kind = EventKind::Resize;
            e.X = x.xconfigure.width;
            e.Y = x.xconfigure.height;
            return true;
        }
        case ButtonPress:
        case ButtonRelease:
            if (!e.Window) return false;
            if (x.type == ButtonPress) FocusOnPress(e.Window, x.xbutton.window);
            return TranslateButton(x.xbutton, e);
        case MotionNotify:
            if (!e.Window) return false;
            e.Kind = EventKind::MouseMove;
            e.X = x.xmotion.x;
            e.Y = x.xmotion.y;
            e.Keys = keysOf(x.xmotion.state);
            return true;
        case LeaveNotify:
            // Crossings caused by a grab or ungrab, such as a popup taking the pointer, are not a
            // real leave.
            if (!e.Window || x.xcrossing.mode != NotifyNormal) return false;
            e.Kind = EventKind::MouseLeave;
            return true;
        case KeyPress:
        case KeyRelease:
            if (!e.Window) return false;
            TranslateKey(x.xkey, x.type == KeyPress);
            return false;  // queued in pending_
        case ClientMessage:
            // Other client messages, and close requests for unknown windows, are dropped.
            if (static_cast<Atom>(x.xclient.data.l[0]) != wmDelete_ || !e.Window) return false;
            e.Kind = EventKind::Close;
            return true;
        case SelectionRequest:
            AnswerSelection(x.xselectionrequest);
            return false;
        case SelectionClear:
            clipboardText_.reset();
            return false;
        default:
            return false;
    }
}

// Presses of the same button close together in time and place make a double click.
bool X11Backend::TranslateButton(const XButtonEvent& x, Event& e) {
    // A wheel release returns false, so only the press becomes an event.
    if (TranslateWheel(x, e)) return x.type == ButtonPress;
    const int button = buttonOf(x.button);
    if (button < 0) return false;
    e.X = x.x;
    e.Y = x.y;
    e.Button = static_cast<uint8_t>(button);
    e.Keys = keysOf(x.state);
    e.Kind = x.type == ButtonRelease ? EventKind::ButtonUp : EventKind::ButtonDown;
    if (x.type != ButtonPress) return true;
    const bool again = x.button == lastPressButton_ && e.Window == lastPressWindow_ &&
                       x.time - lastPressTime_ < DoubleClickMs &&
                       std::abs(e.X - lastPressX_) <= DoubleClickDistance &&
                       std::abs(e.Y - lastPressY_) <= DoubleClickDistance;
    if (again) e.Kind = EventKind::DoubleClick;
    // Setting the button to 0 after a double click makes the next press a single click. Example:
    // presses at 0, 200 and 350 ms give ButtonDown, DoubleClick, then ButtonDown, because the
    // third press is compared against button 0.
    lastPressButton_ = again ? 0 : x.button;
    lastPressTime_ = x.time;
    lastPressX_ = e.X;
    lastPressY_ = e.Y;
    lastPressWindow_ = e.Window;
    return true;
}

// A press gives its window the keyboard, also when no window manager would; popups (menus,
// drop-down lists) leave it with the window that opened them.
void X11Backend::FocusOnPress(WindowId id, Window window) {
    auto it = windows_.find(id);
    // A press in a popup or passive window leaves the keyboard focus where it was.
    if (it == windows_.end() || it->second.popup || it->second.passive) return;
    // With RevertToParent, focus moves to the parent window when this window stops being viewable.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
}

// Buttons 4 and 5 turn the wheel up and down, 6 and 7 tilt it left and right; a press is a
// notch, the release carries nothing.
bool X11Backend::TranslateWheel(const XButtonEvent& x, Event& e) {
    if (x.button < 4 || x.button > 7) return false;
    e.Kind = EventKind::Wheel;
    e.X = x.x;
    e.Y = x.y;
    e.Keys = keysOf(x.state);
    e.Horizontal = x.button >= 6;
    // Example: button 4 gives +120 and button 5 gives -120. Tilt button 6 gives -120 and button 7
    // gives +120.
    e.Delta = x.button == 4 || x.button == 7 ? WHEEL_DELTA : -WHEEL_DELTA;
    return true;
}

// A key press gives its key-down and the character it types, as the platform translates it.
void X11Backend::TranslateKey(const XKeyEvent& x, bool press) {
    char buffer[8] = {};
    KeySym sym = NoSymbol;
    // XLookupString takes a non-const event, hence the copy.
    XKeyEvent copy = x;
    const int n = XLookupString(&copy, buffer, sizeof buffer, &sym, nullptr);
    Event e;
    e.Window = IdOf(x.window);
    e.Keys = keysOf(x.state);
    e.Key = virtualKey(sym);
    // One X key event can queue a key-down or key-up, a Char, both or neither. The key event is
    // queued first, so a key-down always comes before its character.
    if (e.Key) {
        e.Kind = press ? EventKind::KeyDown : EventKind::KeyUp;
        pending_.push_back(e);
    }
    // Only a single-byte result types a Char. The byte 127 is skipped, and a multi-byte or empty
    // lookup types nothing.
    if (press && n == 1 && static_cast<unsigned char>(buffer[0]) != 127) {
        e.Kind = EventKind::Char;
        e.Char = buffer[0];
        pending_.push_back(e);
    }
}

void X11Backend::Beep(uint32_t) {
    // The platform's beep type is ignored; 0 rings at the bell's base volume.
    XBell(display_, 0);
    XFlush(display_);
}

Cursor X11Backend::XCursorFor(TCursor cursor) {
    // crDefault gives no cursor, so ApplyCursor undefines it and the window takes its parent's
    // cursor.
    if (cursor == crDefault) return 0;
    auto it = cursors_.find(cursor);
    // Each font cursor is made once per shape and kept until the destructor frees it.
    if (it == cursors_.end())
        it = cursors_.emplace(cursor, XCreateFontCursor(display_, cursorShape(cursor))).first;
    return it->second;
}

// The screen cursor, when set, wins over the control's.
void X11Backend::ApplyCursor(const Win& w) {
    if (!w.xwin) return;
    // Example: with the screen cursor at crHourGlass every window shows the watch. Setting it back
    // to crDefault brings back each window's own cursor.
    const Cursor c = XCursorFor(screenCursor_ != crDefault ? screenCursor_ : w.cursor);
    if (c)
        XDefineCursor(display_, w.xwin, c);
    else
        XUndefineCursor(display_, w.xwin);
}

void X11Backend::SetCursor(TCursor cursor) {
    screenCursor_ = cursor;
    // Every window, hidden ones included, is updated; ApplyCursor skips those without an X window.
    for (const auto& [id, w] : windows_) ApplyCursor(w);
    XFlush(display_);
}

void X11Backend::SetWindowCursor(WindowId window, TCursor cursor) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    it->second.cursor = cursor;
    ApplyCursor(it->second);
    XFlush(display_);
}

void X11Backend::ScreenSize(int32_t& width, int32_t& height) {
    width = DisplayWidth(display_, screen_);
    height = DisplayHeight(display_, screen_);
}

}  // namespace qel::backend

namespace qel::X11::xlib {

bool UseX11Backend(const std::string& display) {
    // An empty name passes nullptr, so Xlib uses $DISPLAY.
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!d) return false;
    // The error handler is installed before the backend, and only after the display has opened.
    backend::InstallX11ErrorHandler();
    backend::Install(std::make_unique<backend::X11Backend>(d));
    return true;
}

}  // namespace qel::X11::xlib
