#pragma once
// Driving the headless backend from tests and tools: input, virtual time, timer refusal,
// responders for modal forms, the beeps and the cursor. Each call sets up the headless backend
// when no backend runs yet, and raises Exception when another backend runs.
//
// Input is given in client coordinates of any control; it enters at the top level (the form's
// window when the form has one) and is routed from there as real input is, so it reaches the
// control under the pointer (or the one holding the mouse). Every call processes the messages
// it caused before it returns. Keys go to the focused control; a key sent to a control other
// than a form focuses that control first.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/dialogs.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"

namespace qel::Headless {

// Makes a fresh headless backend the running one (after another backend was used).
void UseHeadlessBackend();

// The mouse; shift gives the keys and buttons held (a move while dragging carries ssLeft).
void MouseMove(TControl& target, int32_t x, int32_t y, TShiftState shift = {});
void MouseDown(TControl& target, TMouseButton button, int32_t x, int32_t y, TShiftState shift = {});
void MouseUp(TControl& target, TMouseButton button, int32_t x, int32_t y, TShiftState shift = {});
// Press and release.
void Click(TControl& target, int32_t x, int32_t y, TShiftState shift = {},
           TMouseButton button = mbLeft);
// Press, release, the second press that makes the double click, release.
void DblClick(TControl& target, int32_t x, int32_t y, TShiftState shift = {});
// The wheel turns at (x, y) by delta (WHEEL_DELTA a notch; positive: up, or right when
// horizontal).
void MouseWheel(TControl& target, int32_t x, int32_t y, int32_t delta, TShiftState shift = {},
                bool horizontal = false);
// The pointer leaves the window of target.
void MouseLeave(TControl& target);

// Keys: virtual key codes, with the character they type delivered in between (Backspace,
// Tab, Enter, Escape, space, letters and digits).
void KeyDown(TControl& target, uint16_t key, TShiftState shift = {});
void KeyUp(TControl& target, uint16_t key, TShiftState shift = {});
void PressKey(TControl& target, uint16_t key, TShiftState shift = {});
// Types each character as its key down, the character, and its key up.
void TypeText(TControl& target, const std::string& text);

// Acts for the user while a form is shown modally; what it leaves open counts as cancelled.
void SetModalResponder(std::function<void(TCustomForm&)> responder);
// Picks the item the user clicks in a popup menu shown at the screen point (x, y); nullptr
// dismisses the menu.
void SetPopupResponder(std::function<TMenuItem*(TPopupMenu&, int32_t x, int32_t y)> responder);
// Acts for the user in a common dialog: sets its result (FileName, Color, ...) and returns
// whether the user confirmed.
void SetDialogResponder(std::function<bool(TCommonDialog&)> responder);

// Moves the virtual clock on by ms, delivering every timer message that falls due on the way,
// in the order of their due times, each with the clock at its due time.
void AdvanceTime(uint32_t ms);
uint64_t Now();
// While refused, starting a timer fails as when the platform has none left.
void RefuseTimers(bool refuse);
size_t ActiveTimers();

// The types of the beeps sounded so far.
std::vector<uint32_t> Beeps();
void ClearBeeps();
int16_t Cursor();
// The cursor the form's window shows for the control under the pointer.
int16_t WindowCursor(const TCustomForm& form);

// Clears responders, beeps, the refusal and the clipboard; pending events are dropped.
void Reset();

}  // namespace qel::Headless
