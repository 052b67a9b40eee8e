#pragma once
// The seam between the controls and a window system: windows, presenting pixels, events,
// timers, the clipboard, the warning beep and the mouse cursor. Two backends exist: headless
// (the default, set up on first use; see headless/headless.h) and x11 (x11/x11.h, chosen
// explicitly). Component code never sees which one runs; forms ask for their windows when first
// shown, so a backend is best chosen before any form is shown.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/inputcodes.h"

namespace qel {

class TCustomForm;
class TPopupMenu;
class TMenuItem;
class TCommonDialog;

namespace backend {

using WindowId = uint32_t;  // 0 is no window

enum class EventKind : uint8_t {
    MouseMove,
    ButtonDown,
    ButtonUp,
    DoubleClick,  // the second press of a double click
    MouseLeave,
    Wheel,  // one or more notches of a mouse wheel (Delta, Horizontal)
    KeyDown,
    KeyUp,
    Char,
    Exposed,  // the window must be shown again (Expose is an X11 macro)
    Resize,
    Close,
    Timer
};

struct Event {
    EventKind Kind = EventKind::MouseMove;
    WindowId Window = 0;
    int32_t X = 0, Y = 0;  // client coordinates; the new client size for Resize
    uint8_t Button = 0;    // 0 left, 1 right, 2 middle
    uint32_t Keys = 0;     // MK_ flags as they were when the event happened
    uint16_t Key = 0;      // virtual key code
    char Char = 0;         // the character typed (one Windows-1252 byte)
    uint32_t TimerId = 0;
    // Wheel: 120 a notch, positive away from the user (up) or, horizontal, to the right.
    int32_t Delta = 0;
    bool Horizontal = false;
};

struct WindowDesc {
    std::string Caption;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool Hidden = false;   // never shown: a receiver of timer messages only
    bool Popup = false;    // no decoration, above the others (menus, drop-down lists)
    bool Passive = false;  // a popup that takes neither the pointer nor the keyboard (hints)
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    // Whether events can arrive by themselves (a user, a clock); the headless backend only
    // delivers what a caller injects, so waiting for it would never end.
    virtual bool Interactive() const = 0;

    virtual WindowId CreateWindow(const WindowDesc& desc) = 0;
    virtual void DestroyWindow(WindowId window) = 0;
    virtual void ShowWindow(WindowId window, bool visible) = 0;
    virtual void SetWindowBounds(WindowId window, int32_t left, int32_t top, int32_t width,
                                 int32_t height) = 0;
    virtual void SetWindowCaption(WindowId window, const std::string& caption) = 0;
    // Shows the client pixels ($00RRGGBB per pixel, rows of stride pixels, top row first).
    virtual void Present(WindowId window, const uint32_t* pixels, int32_t width, int32_t height,
                         int32_t stride) = 0;

    virtual bool PollEvent(Event& event) = 0;  // false when nothing is pending
    // Returns when an event is pending, timeoutMs have passed, or at once for a backend that
    // cannot wait (headless).
    virtual void WaitEvent(int32_t timeoutMs) = 0;
    virtual uint64_t Now() = 0;  // milliseconds

    // Timer messages for window every intervalMs; a second call with the same id restarts it.
    // false when the backend refuses the timer.
    virtual bool SetTimer(WindowId window, uint32_t id, uint32_t intervalMs) = 0;
    virtual bool KillTimer(WindowId window, uint32_t id) = 0;

    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::optional<std::string> GetClipboardText() = 0;  // empty: no text on it
    virtual void ClearClipboard() = 0;
    virtual void Beep(uint32_t type) = 0;
    // The screen cursor: when not crDefault it shows over every window.
    virtual void SetCursor(TCursor cursor) = 0;
    // The cursor of the control under the pointer in window.
    virtual void SetWindowCursor(WindowId window, TCursor cursor) = 0;
    virtual void ScreenSize(int32_t& width, int32_t& height) = 0;

    // Interaction a backend may answer itself (headless: by the responders a test installed).
    // An empty result lets the platform run its own modal loop or dialog form.
    virtual std::optional<int32_t> RunModal(TCustomForm& form) { return std::nullopt; }
    virtual std::optional<TMenuItem*> TrackPopup(TPopupMenu& menu, int32_t x, int32_t y) {
        return std::nullopt;
    }
    virtual std::optional<bool> ExecuteDialog(TCommonDialog& dialog) { return std::nullopt; }
};

// The running backend; the headless one is created on first use.
Backend& Current();
// Makes backend the running one; windows of the previous backend are not carried over.
void Install(std::unique_ptr<Backend> backend);

}  // namespace backend
}  // namespace qel
