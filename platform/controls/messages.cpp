/*
 * Converts between key-flag bitmasks and TShiftState sets, flag by flag. It also packs and unpacks
 * pointer coordinates and wheel deltas as signed 16-bit fields inside message parameters, so
 * negative values survive the round trip.
 */
#include "platform/controls/messages.h"

namespace qel {

TShiftState KeysToShiftState(uint32_t keys) {
    TShiftState s;
    if (keys & MK_SHIFT) s.Include(ssShift);
    if (keys & MK_CONTROL) s.Include(ssCtrl);
    if (keys & MK_ALT) s.Include(ssAlt);
    if (keys & MK_LBUTTON) s.Include(ssLeft);
    if (keys & MK_RBUTTON) s.Include(ssRight);
    if (keys & MK_MBUTTON) s.Include(ssMiddle);
    return s;
}

uint32_t ShiftStateToKeys(TShiftState shift) {
    uint32_t keys = 0;
    if (shift.Contains(ssShift)) keys |= MK_SHIFT;
    if (shift.Contains(ssCtrl)) keys |= MK_CONTROL;
    if (shift.Contains(ssAlt)) keys |= MK_ALT;
    if (shift.Contains(ssLeft)) keys |= MK_LBUTTON;
    if (shift.Contains(ssRight)) keys |= MK_RBUTTON;
    if (shift.Contains(ssMiddle)) keys |= MK_MBUTTON;
    return keys;
}

int64_t MakeMousePos(int32_t x, int32_t y) {
    // Each coordinate is truncated to 16 bits. Example: x = -1 is stored as 0xFFFF and read back
    // as -1 by MessageX. Values outside the int16 range wrap.
    const auto lo = static_cast<uint16_t>(static_cast<int16_t>(x));
    const auto hi = static_cast<uint16_t>(static_cast<int16_t>(y));
    return static_cast<int64_t>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}

int32_t MessageX(const TMessage& m) {
    return static_cast<int16_t>(static_cast<uint16_t>(m.LParam & 0xFFFF));
}

int32_t MessageY(const TMessage& m) {
    return static_cast<int16_t>(static_cast<uint16_t>((m.LParam >> 16) & 0xFFFF));
}

// Only the low 16 bits are key flags; wheel messages keep the delta above them.
uint32_t MessageKeys(const TMessage& m) { return static_cast<uint32_t>(m.WParam & 0xFFFF); }

uint64_t MakeWheelWParam(int32_t delta, uint32_t keys) {
    // Example: a delta of -120 becomes 0xFF88 in bits 16–31, and MessageWheelDelta sign-extends it
    // back to -120.
    const auto d = static_cast<uint16_t>(static_cast<int16_t>(delta));
    return (keys & 0xFFFF) | (static_cast<uint64_t>(d) << 16);
}

int32_t MessageWheelDelta(const TMessage& m) {
    return static_cast<int16_t>(static_cast<uint16_t>(m.WParam >> 16));
}

}  // namespace qel
