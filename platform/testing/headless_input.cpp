/*
 * Turns test calls into backend events. Mouse and wheel input gets the target's origin added,
 * giving coordinates in the top level; key events carry the virtual key code, the character and
 * the held keys. deliver posts the event to the form's window when it has a handle, hands it to a
 * windowless form directly, or routes it through ControlAccess into a top level that is no form,
 * and then processes messages. Key calls give the focus to the target first; PressKey and TypeText
 * expand into key down, character and key up, in that order.
 */
#include "platform/controls/controls_internal.h"
#include "platform/testing/headless.h"
#include "platform/testing/headless_internal.h"

namespace qel::Headless {

namespace {

using backend::Event;
using backend::EventKind;

uint32_t buttonKey(TMouseButton b) {
    // Any button other than right or middle maps to MK_LBUTTON.
    return b == mbRight ? MK_RBUTTON : b == mbMiddle ? MK_MBUTTON : MK_LBUTTON;
}

// Posts to the form's window when there is one, else routes straight into the top level.
void deliver(TControl& top, Event e) {
    auto* form = dynamic_cast<TCustomForm*>(&top);
    if (form && form->GetHandle()) {
        e.Window = form->GetHandle();
        RunningBackend().Post(e);
    } else if (form) {
        // A form without a window gets the event synchronously, bypassing the backend's queue.
        form->HandleEvent(e);
    } else if (e.Kind == EventKind::KeyDown || e.Kind == EventKind::KeyUp ||
               e.Kind == EventKind::Char) {
        ControlAccess::RouteKey(top, e.Kind, e.Key, e.Char, e.Keys);
    } else if (e.Kind == EventKind::Wheel) {
        ControlAccess::RouteWheel(top, e.X, e.Y, e.Delta, e.Horizontal, e.Keys);
    } else {
        ControlAccess::RouteMouse(top, e.Kind, e.X, e.Y, e.Button, e.Keys);
    }
    Application->ProcessMessages();
}

void mouse(TControl& target, EventKind kind, TMouseButton button, int32_t x, int32_t y,
           TShiftState shift) {
    // Called only for its check, so a wrong backend throws before any coordinates are computed.
    RunningBackend();
    const TPoint o = ControlAccess::OriginOf(target);
    Event e;
    e.Kind = kind;
    // Example: a control whose origin is (10, 20), clicked at (5, 5), sends (15, 25) to the top
    // level.
    e.X = x + o.X;
    e.Y = y + o.Y;
    e.Button = static_cast<uint8_t>(button);
    e.Keys = ShiftStateToKeys(shift);
    if (kind == EventKind::ButtonUp) e.Keys |= buttonKey(button);  // held until released
    deliver(*target.TopLevel(), e);
}

// Keys go to the focused control; the target takes the focus first unless it is a form.
void focus(TControl& target) {
    RunningBackend();
    auto* w = dynamic_cast<TWinControl*>(&target);
    // Controls that are not TWinControl, and forms, are left as they are; an already focused
    // control is not focused again, so no extra focus events run.
    if (w && !dynamic_cast<TCustomForm*>(&target) && !w->Focused()) w->SetFocus();
}

void key(TControl& target, EventKind kind, uint16_t vk, char ch, TShiftState shift) {
    TControl* top = target.TopLevel();
    Event e;
    e.Kind = kind;
    e.Key = vk;
    e.Char = ch;
    e.Keys = ShiftStateToKeys(shift);
    // The event goes to the top level rather than the target; routing then picks the focused
    // control, which focus() set beforehand.
    deliver(*top, e);
}

// The character a key types, as the platform translates key presses.
char charOfKey(uint16_t vk, TShiftState shift) {
    switch (vk) {
        case VK_BACK:
            return '\b';
        case VK_TAB:
            return '\t';
        case VK_RETURN:
            return '\r';
        case VK_ESCAPE:
            return '\x1b';
        case VK_SPACE:
            return ' ';
        default:
            break;
    }
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives a control code: Ctrl+C, vk 67, gives 67 - 65 + 1 = 3.
        if (shift.Contains(ssCtrl)) return static_cast<char>(vk - 'A' + 1);
        // Alt with a letter types no character, so PressKey sends no Char event for it.
        if (shift.Contains(ssAlt)) return 0;
        return static_cast<char>(shift.Contains(ssShift) ? vk : vk - 'A' + 'a');
    }
    // Shift is not looked at here, so Shift+1 still types '1'.
    if (vk >= '0' && vk <= '9' && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt))
        return static_cast<char>(vk);
    return 0;
}

uint16_t keyOfChar(char c, TShiftState& shift) {
    if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') {
        // Capitals set ssShift in the caller's state, so their key down, character and key up all
        // carry it.
        shift.Include(ssShift);
        return static_cast<uint16_t>(c);
    }
    if (c >= '0' && c <= '9') return static_cast<uint16_t>(c);
    switch (c) {
        case ' ':
            return VK_SPACE;
        case '\r':
            return VK_RETURN;
        case '\b':
            return VK_BACK;
        case '\t':
            return VK_TAB;
        case '\x1b':
            return VK_ESCAPE;
        default:
            // Any other character yields 0; TypeText then sends it as a Char event alone, with no
            // key events.
            return 0;
    }
}

}  // namespace

void MouseMove(TControl& target, int32_t x, int32_t y, TShiftState shift) {
    mouse(target, EventKind::MouseMove, mbLeft, x, y, shift);
}

void MouseDown(TControl& target, TMouseButton button, int32_t x, int32_t y, TShiftState shift) {
    mouse(target, EventKind::ButtonDown, button, x, y, shift);
}

void MouseUp(TControl& target, TMouseButton button, int32_t x, int32_t y, TShiftState shift) {
    mouse(target, EventKind::ButtonUp, button, x, y, shift);
}

void Click(TControl& target, int32_t x, int32_t y, TShiftState shift, TMouseButton button) {
    MouseDown(target, button, x, y, shift);
    MouseUp(target, button, x, y, shift);
}

void DblClick(TControl& target, int32_t x, int32_t y, TShiftState shift) {
    Click(target, x, y, shift);
    // The second press is sent as DoubleClick instead of ButtonDown, always with the left button;
    // the same shift goes with all four events.
    mouse(target, EventKind::DoubleClick, mbLeft, x, y, shift);
    MouseUp(target, mbLeft, x, y, shift);
}

void MouseWheel(TControl& target, int32_t x, int32_t y, int32_t delta, TShiftState shift,
                bool horizontal) {
    RunningBackend();
    const TPoint o = ControlAccess::OriginOf(target);
    Event e;
    e.Kind = EventKind::Wheel;
    e.X = x + o.X;
    e.Y = y + o.Y;
    e.Delta = delta;
    e.Horizontal = horizontal;
    e.Keys = ShiftStateToKeys(shift);
    deliver(*target.TopLevel(), e);
}

// Sent with position (0, 0) in the target and no keys held.
void MouseLeave(TControl& target) { mouse(target, EventKind::MouseLeave, mbLeft, 0, 0, {}); }

void KeyDown(TControl& target, uint16_t vk, TShiftState shift) {
    focus(target);
    key(target, EventKind::KeyDown, vk, 0, shift);
}

void KeyUp(TControl& target, uint16_t vk, TShiftState shift) {
    focus(target);
    key(target, EventKind::KeyUp, vk, 0, shift);
}

// Once the key is down, its events follow the focus wherever handling the key moved it.
void PressKey(TControl& target, uint16_t vk, TShiftState shift) {
    focus(target);
    key(target, EventKind::KeyDown, vk, 0, shift);
    // Only keys that charOfKey translates get a Char event between down and up; any other key gets
    // just its down and up.
    if (const char c = charOfKey(vk, shift)) key(target, EventKind::Char, 0, c, shift);
    key(target, EventKind::KeyUp, vk, 0, shift);
}

void TypeText(TControl& target, const std::string& text) {
    focus(target);
    for (char c : text) {
        // A fresh shift for each character, so ssShift set for a capital does not carry over to
        // the next character.
        TShiftState shift;
        const uint16_t vk = keyOfChar(c, shift);
        if (vk) key(target, EventKind::KeyDown, vk, 0, shift);
        key(target, EventKind::Char, 0, c, shift);
        if (vk) key(target, EventKind::KeyUp, vk, 0, shift);
    }
}

}  // namespace qel::Headless
