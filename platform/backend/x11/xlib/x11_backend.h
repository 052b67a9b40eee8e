#pragma once
// The X11 backend's class; the only header with Xlib types.

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/timerqueue.h"

// Xlib last: its macros (KeyPress, None, ...) must not meet the platform's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qel::backend {

// Keeps X protocol errors for X11::TakeError instead of letting Xlib end the process.
void InstallX11ErrorHandler();

class X11Backend : public Backend {
  public:
    explicit X11Backend(Display* display);
    ~X11Backend() override;

    const char* Name() const override { return "x11"; }
    bool Interactive() const override { return true; }

    WindowId CreateWindow(const WindowDesc& desc) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void SetWindowBounds(WindowId window, int32_t left, int32_t top, int32_t width,
                         int32_t height) override;
    void SetWindowCaption(WindowId window, const std::string& caption) override;
    void Present(WindowId window, const uint32_t* pixels, int32_t width, int32_t height,
                 int32_t stride) override;

    bool PollEvent(Event& event) override;
    void WaitEvent(int32_t timeoutMs) override;
    uint64_t Now() override;

    bool SetTimer(WindowId window, uint32_t id, uint32_t intervalMs) override;
    bool KillTimer(WindowId window, uint32_t id) override;

    void SetClipboardText(const std::string& text) override;
    std::optional<std::string> GetClipboardText() override;
    void ClearClipboard() override;
    void Beep(uint32_t type) override;
    void SetCursor(TCursor cursor) override;
    void SetWindowCursor(WindowId window, TCursor cursor) override;
    void ScreenSize(int32_t& width, int32_t& height) override;

    Display* GetDisplay() const { return display_; }
    Window XWindowOf(WindowId window) const;

  private:
    struct Win {
        Window xwin = 0;  // 0 for hidden windows
        GC gc = nullptr;
        bool popup = false;    // grabs the pointer while it shows
        bool passive = false;  // takes neither the pointer nor the keyboard (hints)
        bool mapped = false;
        int32_t width = 0, height = 0;
        TCursor cursor = crDefault;
    };
    bool Translate(const XEvent& x, Event& e);
    void TranslateKey(const XKeyEvent& x, bool press);
    bool TranslateButton(const XButtonEvent& x, Event& e);
    bool TranslateWheel(const XButtonEvent& x, Event& e);
    void FocusOnPress(WindowId id, Window window);
    void GrabPointerFor(Window xwin);
    void AnswerSelection(const XSelectionRequestEvent& request);
    WindowId IdOf(Window xwin) const;
    Cursor XCursorFor(TCursor cursor);
    void ApplyCursor(const Win& w);
    void PutPixels(Win& w, const uint32_t* pixels, int32_t width, int32_t height, int32_t stride);

    Display* display_;
    int screen_;
    Window helper_;  // owns the clipboard selection
    Atom wmProtocols_, wmDelete_, clipboard_, targets_, transfer_;
    std::map<WindowId, Win> windows_;
    std::vector<WindowId> popups_;  // the popups shown, the last one holding the pointer
    WindowId nextId_ = 1;
    std::deque<Event> pending_;
    TimerQueue timers_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::optional<std::string> clipboardText_;  // what this process put on the clipboard
    TCursor screenCursor_ = crDefault;
    std::map<TCursor, Cursor> cursors_;  // made on first use
    // The last press, for telling double clicks.
    Time lastPressTime_ = 0;
    unsigned lastPressButton_ = 0;
    int lastPressX_ = -100, lastPressY_ = -100;
    WindowId lastPressWindow_ = 0;
};

}  // namespace qel::backend

namespace qel {
class TBitmap;
}

namespace qel::X11::xlib {

// The module's side of the calls of x11.h (the platform reaches them through x11_module.h).
bool UseX11Backend(const std::string& display);
std::string TakeError();
bool SendMouseClick(int32_t screenX, int32_t screenY, int button);
bool SendMouseMove(int32_t screenX, int32_t screenY);
bool SendText(const std::string& text);
std::unique_ptr<TBitmap> ReadWindow(backend::WindowId window);

}  // namespace qel::X11::xlib
