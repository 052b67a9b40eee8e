/*
 * Geometry for the designer, all in the designed form's client coordinates. FormRect adds up
 * parent offsets as far as the form. Hit testing walks the form-owned children from the last in
 * Controls() to the first, recursing into windowed controls, and ContainerAt climbs from the hit
 * control to the nearest one that accepts controls. Handles, grid snapping, spanning and resizing
 * are plain rectangle arithmetic that needs no control.
 */
#include "tools/qeldesigner/design_geometry.h"

#include <algorithm>

namespace qeldesigner {

using qel::TControl;
using qel::TPoint;
using qel::TRect;
using qel::TWinControl;

namespace {

bool isForm(const TWinControl& control) {
    return dynamic_cast<const qel::TCustomForm*>(&control) != nullptr;
}

// The child controls of container that belong to the designed form, topmost first: a
// component's own inner controls (an editor inside a grid) are not the designer's business.
std::vector<TControl*> designedChildren(const TWinControl& container, const qel::TForm& form) {
    std::vector<TControl*> children;
    // Walks Controls() backwards, so the last control is tested first, and keeps only controls the
    // form owns.
    for (auto it = container.Controls().rbegin(); it != container.Controls().rend(); ++it)
        if ((*it)->GetOwner() == &form) children.push_back(*it);
    return children;
}

TControl* deepestAt(const TWinControl& container, const qel::TForm& form, TPoint p) {
    for (TControl* child : designedChildren(container, form)) {
        // Both the child's rectangle and p are in form coordinates; visibility is not checked, so
        // hidden controls are hit too.
        if (!FormRect(*child).Contains(p)) continue;
        if (auto* win = dynamic_cast<TWinControl*>(child))
            if (TControl* inner = deepestAt(*win, form, p)) return inner;
        return child;
    }
    return nullptr;
}

}  // namespace

std::array<TRect, 8> HandleRects(const TRect& r) {
    // Right and Bottom are exclusive, hence the - 1. For r = (10, 20, 40, 30), cx is 25 and cy is
    // 25, and the top-left handle is the 6 x 6 square from (7, 17) to (13, 23).
    const int32_t cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
    const std::array<TPoint, 8> centres = {{{r.Left, r.Top},
                                            {cx, r.Top},
                                            {r.Right - 1, r.Top},
                                            {r.Right - 1, cy},
                                            {r.Right - 1, r.Bottom - 1},
                                            {cx, r.Bottom - 1},
                                            {r.Left, r.Bottom - 1},
                                            {r.Left, cy}}};
    std::array<TRect, 8> rects;
    for (size_t i = 0; i < centres.size(); ++i)
        rects[i] = qel::Bounds(centres[i].X - kHandleSize / 2, centres[i].Y - kHandleSize / 2,
                               kHandleSize, kHandleSize);
    return rects;
}

SizingHandle HandleAt(const TRect& bounds, TPoint p) {
    const std::array<TRect, 8> rects = HandleRects(bounds);
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains(p)) return static_cast<SizingHandle>(i + 1);
    return shNone;
}

TRect FormRect(const TControl& control) {
    TRect r = control.GetBoundsRect();
    // The designed form may itself sit inside a designer's window: stop at the form.
    for (const TWinControl* p = control.GetParent(); p && !isForm(*p); p = p->GetParent()) {
        r.Left += p->GetLeft(), r.Right += p->GetLeft();
        r.Top += p->GetTop(), r.Bottom += p->GetTop();
    }
    return r;
}

TPoint FormToClient(const TWinControl& container, TPoint p) {
    // The form's client coordinates are already form coordinates.
    if (isForm(container)) return p;
    const TRect r = FormRect(container);
    return {p.X - r.Left, p.Y - r.Top};
}

TControl* DesignControlAt(qel::TForm& form, TPoint p) { return deepestAt(form, form, p); }

bool AcceptsControls(const TControl& control) {
    return control.ControlStyle.Contains(qel::csAcceptsControls);
}

TWinControl& ContainerAt(qel::TForm& form, TPoint p) {
    // Climbs from the deepest hit control; when nothing is hit, the loop never runs and the form
    // is the result.
    for (TControl* c = DesignControlAt(form, p); c; c = c->GetParent())
        if (auto* win = dynamic_cast<TWinControl*>(c); win && AcceptsControls(*win)) return *win;
    return form;
}

int32_t SnapToGrid(int32_t value, const GridSettings& grid) {
    // Snapping is off, or a step of 0 or 1 would make every value a cell, so the value is returned
    // unchanged.
    if (!grid.snap || grid.step <= 1) return value;
    const int32_t shifted = value + grid.step / 2;
    // Rounds toward minus infinity, so that negative positions snap like positive ones.
    const int32_t cells =
        shifted >= 0 ? shifted / grid.step : -((-shifted + grid.step - 1) / grid.step);
    return cells * grid.step;
}

TRect SpanRect(TPoint a, TPoint b) {
    return qel::Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
                     std::max(a.Y, b.Y));
}

TRect ResizeRect(const TRect& bounds, SizingHandle handle, int32_t dx, int32_t dy) {
    TRect r = bounds;
    const bool left = handle == shTopLeft || handle == shLeft || handle == shBottomLeft;
    const bool right = handle == shTopRight || handle == shRight || handle == shBottomRight;
    const bool top = handle == shTopLeft || handle == shTop || handle == shTopRight;
    const bool bottom = handle == shBottomLeft || handle == shBottom || handle == shBottomRight;
    // Each dragged edge is clamped one pixel short of the opposite edge: Left 10, Right 50 and dx
    // 60 give Left 49.
    if (left) r.Left = std::min(bounds.Left + dx, bounds.Right - 1);
    if (right) r.Right = std::max(bounds.Right + dx, bounds.Left + 1);
    if (top) r.Top = std::min(bounds.Top + dy, bounds.Bottom - 1);
    if (bottom) r.Bottom = std::max(bounds.Bottom + dy, bounds.Top + 1);
    return r;
}

bool RectsTouch(const TRect& a, const TRect& b) {
    TRect common;
    // Only whether the intersection is non-empty matters; common is discarded.
    return qel::IntersectRect(common, a, b);
}

}  // namespace qeldesigner
