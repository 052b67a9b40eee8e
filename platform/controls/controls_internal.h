#pragma once
// What the parts of the controls unit share: repaint bookkeeping, the routing of input to the
// controls of a top-level control, and access to the state a top-level keeps.

#include <cstdint>

#include "platform/backend/backend.h"
#include "platform/controls/controls.h"

namespace qel {

struct ControlAccess {
    // Repaints everything pending on every surface.
    static void FlushAllPaints();
    static void FlushPaints(TControl& top);
    // Whether the top-level's surface changed since the last call.
    static bool TakeNeedsPresent(TControl& top);
    static void MarkWholePending(TControl& top);
    static void ForgetPending(TControl& top);
    // Paints one control inside a repaint, its canvas bound to origin and clipped to clip.
    static void PaintOne(TControl& c, TBitmap* surface, TPoint origin, const TRect& clip,
                         bool fillBackground);
    static TPoint OriginOf(const TControl& c) { return c.SurfaceOrigin(); }

    // Input for a top-level control, coordinates in its client area.
    static void RouteMouse(TControl& top, backend::EventKind kind, int32_t x, int32_t y,
                           uint8_t button, uint32_t keys);
    // A wheel turn over the client point (x, y): to the control under it, then its parents.
    static void RouteWheel(TControl& top, int32_t x, int32_t y, int32_t delta, bool horizontal,
                           uint32_t keys);
    // Returns the key as the focused control left it (0 when it consumed the key).
    static uint16_t RouteKey(TControl& top, backend::EventKind kind, uint16_t key, char ch,
                             uint32_t keys);
    static TWinControl* FocusOf(TControl& top);
    static void SetFocusOf(TControl& top, TWinControl* control);
    static TControl* CaptureOf(TControl& top);
    static TControl* HoverOf(TControl& top);
};

// Called when a control with a popup menu is right-clicked; set by the menus unit.
extern void (*AutoPopupHook)(TPopupMenu* menu, TControl* control, int32_t x, int32_t y);
// Called when a popup menu is assigned to or taken from a control; set by the menus unit.
extern void (*PopupMenuLinkHook)(TPopupMenu* menu, TControl* control, bool link);

}  // namespace qel
