/*
 * Routes backend mouse, wheel and key events of a top-level control to the control that should get
 * them, and keeps the top-level's focus, hover and capture pointers. RouteMouse finds the deepest
 * showing, enabled control under the pointer, sends leave and enter messages when it changes,
 * gives events to the capturing control while a button is down, focuses a pressed control that can
 * take focus, and turns the position into the target's own coordinates. Wheel turns go to the
 * control under the pointer with screen coordinates; keys go to the focused control or, when none,
 * to the top-level. The hint controller hears of uncaptured pointer moves and is cancelled on most
 * other input.
 */
#include "platform/controls/controls.h"
#include "platform/controls/controls_internal.h"
#include "platform/controls/hints.h"

namespace qel {

namespace {

// Capture ends once none of these three flags remains set.
constexpr uint32_t kButtonKeys = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

// Backend button numbers: 1 right, 2 middle, anything else left.
uint32_t buttonKey(uint8_t button) {
    return button == 1 ? MK_RBUTTON : button == 2 ? MK_MBUTTON : MK_LBUTTON;
}

uint32_t mouseMessage(backend::EventKind kind, uint8_t button) {
    using backend::EventKind;
    // The release and double-click messages are taken as the press message plus 1 and plus 2; any
    // other kind becomes a mouse move.
    const uint32_t base = button == 1   ? WM_RBUTTONDOWN
                          : button == 2 ? WM_MBUTTONDOWN
                                        : WM_LBUTTONDOWN;
    switch (kind) {
        case EventKind::ButtonDown:
            return base;
        case EventKind::ButtonUp:
            return base + 1;
        case EventKind::DoubleClick:
            return base + 2;
        default:
            return WM_MOUSEMOVE;
    }
}

// The control under (x, y) of the top-level's client area, the top-level itself if none.
TControl* controlAt(TControl& top, int32_t x, int32_t y) {
    // Disabled controls are skipped and the deepest control is searched, so a disabled control
    // under the pointer does not receive the event.
    if (auto* w = dynamic_cast<TWinControl*>(&top))
        if (TControl* c = w->ControlAtPos(Point(x, y), false, true)) return c;
    return &top;
}

}  // namespace

TWinControl* ControlAccess::FocusOf(TControl& top) {
    return top.FTopState ? top.FTopState->focus : nullptr;
}

TControl* ControlAccess::HoverOf(TControl& top) {
    return top.FTopState ? top.FTopState->hover : nullptr;
}

TControl* ControlAccess::CaptureOf(TControl& top) {
    return top.FTopState ? top.FTopState->capture : nullptr;
}

void ControlAccess::SetFocusOf(TControl& top, TWinControl* control) {
    TControl::TopLevelState& state = top.Top();
    TWinControl* old = state.focus;
    if (old == control) return;
    // Stored before WM_KILLFOCUS, so its handler already sees the new focus; the check afterwards
    // skips WM_SETFOCUS if that handler moved the focus again.
    state.focus = control;
    if (old) old->Perform(WM_KILLFOCUS);
    if (control && state.focus == control) control->Perform(WM_SETFOCUS);
}

void ControlAccess::RouteMouse(TControl& top, backend::EventKind kind, int32_t x, int32_t y,
                               uint8_t button, uint32_t keys) {
    TControl::TopLevelState& state = top.Top();
    if (kind == backend::EventKind::MouseLeave) {
        THintController::Instance().Cancel();
        if (TControl* old = state.hover) {
            state.hover = nullptr;
            old->Perform(CM_MOUSELEAVE);
        }
        return;
    }
    TControl* under = controlAt(top, x, y);
    if (under != state.hover) {
        TControl* old = state.hover;
        state.hover = under;
        if (old) old->Perform(CM_MOUSELEAVE);
        // Re-checked because the leave handler may have changed the hover pointer.
        if (state.hover == under) under->Perform(CM_MOUSEENTER);
    }
    // While a control holds the capture it gets every event, even with the pointer outside it.
    TControl* target = state.capture ? state.capture : under;
    const bool press =
        kind == backend::EventKind::ButtonDown || kind == backend::EventKind::DoubleClick;
    if (kind == backend::EventKind::MouseMove && !state.capture)
        THintController::Instance().PointerMoved(under, top.ClientToScreen(Point(x, y)));
    else
        THintController::Instance().Cancel();
    if (press) {
        // The state passed in is adjusted for the button that changed: with the left button still
        // held, a right release leaves MK_LBUTTON set and the capture stays.
        keys |= buttonKey(button);
        if (target->ControlStyle.Contains(csCaptureMouse)) state.capture = target;
        auto* w = dynamic_cast<TWinControl*>(target);
        if (w && w->CanFocus() && !w->Focused()) w->SetFocus();
    } else if (kind == backend::EventKind::ButtonUp) {
        keys &= ~buttonKey(button);
        if (!(keys & kButtonKeys)) state.capture = nullptr;
    }
    // x and y are top-level client coordinates; subtracting the target's place on the surface
    // makes them its own client coordinates.
    const TPoint o = target->SurfaceOrigin();
    target->Perform(mouseMessage(kind, button), keys, MakeMousePos(x - o.X, y - o.Y));
}

void ControlAccess::RouteWheel(TControl& top, int32_t x, int32_t y, int32_t delta, bool horizontal,
                               uint32_t keys) {
    THintController::Instance().Cancel();
    const TPoint screen = top.ClientToScreen(Point(x, y));
    // The capture is not consulted for wheel turns; the position is sent in screen coordinates.
    controlAt(top, x, y)->Perform(horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
                                  MakeWheelWParam(delta, keys), MakeMousePos(screen.X, screen.Y));
}

uint16_t ControlAccess::RouteKey(TControl& top, backend::EventKind kind, uint16_t key, char ch,
                                 uint32_t keys) {
    if (kind == backend::EventKind::KeyDown) THintController::Instance().Cancel();
    TWinControl* target = FocusOf(top);
    if (!target) target = dynamic_cast<TWinControl*>(&top);
    if (!target) return key;
    TMessage m;
    m.Msg = kind == backend::EventKind::KeyDown ? WM_KEYDOWN
            : kind == backend::EventKind::KeyUp ? WM_KEYUP
                                                : WM_CHAR;
    // A character travels as its byte value in WParam.
    m.WParam = kind == backend::EventKind::Char ? static_cast<uint8_t>(ch) : key;
    m.LParam = keys;
    target->WndProc(m);
    // Returns WParam as the handlers left it, so the caller sees a key they replaced or set to 0;
    // with no window control to receive it the key comes back unchanged.
    return static_cast<uint16_t>(m.WParam);
}

}  // namespace qel
