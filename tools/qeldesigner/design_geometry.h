#pragma once
// Where things are on the designed form: every position is in the form's client coordinates.
// Hit testing of controls and of the eight sizing handles, containers, the grid, and the
// rectangle arithmetic of moving and sizing.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/controls/forms.h"

namespace qeldesigner {

enum SizingHandle : uint8_t {
    shNone,
    shTopLeft,
    shTop,
    shTopRight,
    shRight,
    shBottomRight,
    shBottom,
    shBottomLeft,
    shLeft
};

// Handles are squares of this size centred on the corners and edge middles of a control.
constexpr int32_t kHandleSize = 6;

// The eight handle squares of a control's rectangle, shTopLeft first, clockwise.
std::array<qel::TRect, 8> HandleRects(const qel::TRect& bounds);
// The handle of bounds under p, or shNone.
SizingHandle HandleAt(const qel::TRect& bounds, qel::TPoint p);

// The control's rectangle in form coordinates.
qel::TRect FormRect(const qel::TControl& control);
// A point of the form in the client coordinates of container.
qel::TPoint FormToClient(const qel::TWinControl& container, qel::TPoint p);

// The deepest control under p, hidden ones included (a designer shows them); nullptr for the
// form itself.
qel::TControl* DesignControlAt(qel::TForm& form, qel::TPoint p);
// Whether control takes other controls inside it (the form, panel-like controls).
bool AcceptsControls(const qel::TControl& control);
// The deepest control under p that accepts controls; the form when no other does.
qel::TWinControl& ContainerAt(qel::TForm& form, qel::TPoint p);

// The grid the designer snaps to; a step of 1 or less means no snapping.
struct GridSettings {
    int32_t step = 8;
    bool snap = true;
    bool visible = true;
};
int32_t SnapToGrid(int32_t value, const GridSettings& grid);

// The rectangle spanned by two points, whichever corner each is.
qel::TRect SpanRect(qel::TPoint a, qel::TPoint b);
// bounds with the given handle dragged by (dx, dy); never smaller than 1 x 1, and a handle
// dragged across the opposite edge stops there.
qel::TRect ResizeRect(const qel::TRect& bounds, SizingHandle handle, int32_t dx, int32_t dy);
// Whether a and b share at least one pixel.
bool RectsTouch(const qel::TRect& a, const qel::TRect& b);

}  // namespace qeldesigner
