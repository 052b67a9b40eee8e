/*
 * Turns wheel messages into control events. WheelMessage calls the horizontal or the vertical
 * handler and passes an unhandled message up to the parent through Perform. DoMouseWheel first
 * lets OnMouseWheel claim the turn. Otherwise it accumulates deltas and fires one up or down event
 * per whole WHEEL_DELTA step, keeping the remainder for later turns.
 */
#include <cstdlib>

#include "platform/controls/controls.h"

namespace qel {

void TControl::WheelMessage(TMessage& Message) {
    const TShiftState shift = KeysToShiftState(MessageKeys(Message));
    const TPoint pos = Point(MessageX(Message), MessageY(Message));
    const int32_t delta = MessageWheelDelta(Message);
    const bool handled = Message.Msg == WM_MOUSEHWHEEL ? DoMouseHWheel(shift, delta, pos)
                                                       : DoMouseWheel(shift, delta, pos);
    if (handled) {
        Message.Result = 1;
        return;
    }
    // Without a parent, an unhandled message keeps the Result it came with.
    if (FParent) Message.Result = FParent->Perform(Message.Msg, Message.WParam, Message.LParam);
}

// With WHEEL_DELTA 120, an accumulator of 0 and a delta of -250 fire two down events and leave
// -10. A turn claimed by OnMouseWheel is not accumulated.
bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled) return true;
    FWheelAccumulator += WheelDelta;
    while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
        const bool down = FWheelAccumulator < 0;
        FWheelAccumulator += down ? WHEEL_DELTA : -WHEEL_DELTA;
        handled =
            (down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos)) || handled;
    }
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseHWheel(TShiftState, int32_t, TPoint) { return false; }

}  // namespace qel
