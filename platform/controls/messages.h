#pragma once
// Window messages as controls receive them: a TMessage record, the message numbers, shift
// states and mouse buttons (the key flags and virtual key codes come from the backend contract).
//
// A control handles a raw message by overriding WndProc and calling the inherited WndProc for
// the platform's own handling (which turns mouse messages into MouseDown/MouseMove/MouseUp,
// Click and DblClick, and key messages into KeyDown/KeyPress/KeyUp):
//
//   void TMeter::WndProc(TMessage& Message) {
//       if (Message.Msg == WM_MOUSEMOVE) return WMMouseMoveInMeter(Message);
//       TGraphicControl::WndProc(Message);
//   }

#include <cstdint>

#include "platform/backend/inputcodes.h"
#include "platform/core/sets.h"

namespace qel {

struct TMessage {
    uint32_t Msg = 0;
    uint64_t WParam = 0;
    int64_t LParam = 0;
    int64_t Result = 0;
};

constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
// Wheel messages: the key flags in the low 16 bits of WParam, the signed delta in the next 16,
// the pointer's screen position in LParam (as MakeMousePos packs it).
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_MOUSEHWHEEL = 0x020E;
constexpr uint32_t WM_USER = 0x0400;
constexpr uint32_t CM_MOUSEENTER = 0xB013;
constexpr uint32_t CM_MOUSELEAVE = 0xB014;

enum TShiftStateFlag : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

TShiftState KeysToShiftState(uint32_t keys);
uint32_t ShiftStateToKeys(TShiftState shift);

// Mouse messages carry the position in LParam (x in the low 16 bits, y in the next, both
// signed) and the key flags in WParam.
int64_t MakeMousePos(int32_t x, int32_t y);
int32_t MessageX(const TMessage& m);
int32_t MessageY(const TMessage& m);
uint32_t MessageKeys(const TMessage& m);
uint64_t MakeWheelWParam(int32_t delta, uint32_t keys);
int32_t MessageWheelDelta(const TMessage& m);
inline bool IsMouseMessage(uint32_t msg) { return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK; }

}  // namespace qel
