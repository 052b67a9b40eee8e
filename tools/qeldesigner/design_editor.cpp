/*
 * Turns presses, moves, releases and keys given in form coordinates into document changes, as a
 * small state machine. The mode (select, place, tab order) decides what a press starts, and drag_
 * holds the running drag until release or Escape. Move and size drags open a document change at
 * the press and close it at the release, so a whole drag is one undo step, and Escape cancels it.
 * Band and place drags change nothing until release, when finishBand sets the selection or
 * finishPlace creates a component through PlaceComponent. Positions snap to the Grid settings.
 */
#include "tools/qeldesigner/design_editor.h"

#include <cstdlib>

#include "platform/backend/inputcodes.h"

namespace qeldesigner {

using qel::TControl;
using qel::TPoint;
using qel::TRect;
using qel::TShiftState;

namespace {

// A press and release closer than this places at the default size rather than a dragged one.
constexpr int32_t kClickSlop = 3;

// A handle that touches neither edge makes the size drag take the right or bottom edge as the one
// that snaps.
bool touchesLeft(SizingHandle h) { return h == shTopLeft || h == shLeft || h == shBottomLeft; }
bool touchesTop(SizingHandle h) { return h == shTopLeft || h == shTop || h == shTopRight; }

}  // namespace

DesignEditor::DesignEditor(DesignDocument& document) : document_(document) {}

void DesignEditor::PickClass(qel::TComponentClass cls) {
    picked_ = cls;
    mode_ = cls ? EditorMode::Place : EditorMode::Select;
}

// Entering or leaving tab-order mode restarts the numbering at 0 for every parent.
void DesignEditor::SetTabOrderMode(bool on) {
    mode_ = on ? EditorMode::TabOrder : EditorMode::Select;
    picked_ = nullptr;
    nextTabOrder_.clear();
}

// Null unless exactly one component is selected and it is a control, so a selected non-visual
// component shows no handles.
TControl* DesignEditor::singleSelectedControl() const {
    const std::vector<TControl*> controls = document_.Selection().Controls();
    return document_.Selection().Count() == 1 && controls.size() == 1 ? controls.front() : nullptr;
}

SizingHandle DesignEditor::HandleUnder(TPoint p) const {
    const TControl* control = singleSelectedControl();
    return control ? HandleAt(FormRect(*control), p) : shNone;
}

void DesignEditor::MouseDown(TPoint p, TShiftState shift) {
    // A press while a drag runs is ignored. Press and current point start equal, so RubberBand
    // begins as an empty rectangle.
    if (drag_ != Drag::None) return;
    pressAt_ = current_ = p;
    if (mode_ == EditorMode::Place) {
        drag_ = Drag::Place;
    } else if (mode_ == EditorMode::TabOrder) {
        tabOrderClick(p);
    } else {
        pressInSelectMode(p, shift);
    }
}

void DesignEditor::pressInSelectMode(TPoint p, TShiftState shift) {
    if (TControl* control = singleSelectedControl()) {
        // Handles are tested first, so a press on a handle sizes the selected control even where
        // another control lies under the point.
        if ((handle_ = HandleAt(FormRect(*control), p)) != shNone) {
            drag_ = Drag::Size;
            dragStart_ = control->GetBoundsRect();
            document_.BeginChange("Size");
            return;
        }
    }
    TControl* hit = DesignControlAt(document_.Form(), p);
    // A Ctrl press inside a container bands among its children instead of moving the container;
    // Shift keeps the existing selection for the band.
    const bool bandInside = hit && AcceptsControls(*hit) && shift.Contains(qel::ssCtrl);
    if (!hit || bandInside) {
        if (!shift.Contains(qel::ssShift)) document_.Selection().Clear();
        drag_ = Drag::Band;
        bandContainer_ = bandInside ? hit->GetName() : document_.Form().GetName();
        return;
    }
    if (shift.Contains(qel::ssShift)) {
        document_.Selection().Toggle(hit);
        return;
    }
    // Pressing a control that is already selected keeps a multiple selection, so the whole group
    // moves.
    if (!document_.Selection().Contains(hit)) document_.Selection().Select(hit);
    drag_ = Drag::Move;
    dragStart_ = hit->GetBoundsRect();
    applied_ = {0, 0};
    document_.BeginChange("Move");
}

void DesignEditor::MouseMove(TPoint p, TShiftState) {
    if (drag_ == Drag::None) return;
    current_ = p;
    dragTo(p);
}

void DesignEditor::dragTo(TPoint p) {
    const int32_t dx = p.X - pressAt_.X, dy = p.Y - pressAt_.Y;
    if (drag_ == Drag::Move) {
        // The control under the press lands on the grid; the others keep their distance to it.
        const TPoint offset = {SnapToGrid(dragStart_.Left + dx, Grid) - dragStart_.Left,
                               SnapToGrid(dragStart_.Top + dy, Grid) - dragStart_.Top};
        // applied_ holds the offset already applied, so each call moves only the difference: when
        // the snapped offset goes from 8 to 16, MoveSelection gets 8, all within the change opened
        // at the press.
        MoveSelection(document_, offset.X - applied_.X, offset.Y - applied_.Y);
        applied_ = offset;
    } else if (drag_ == Drag::Size) {
        TControl* control = singleSelectedControl();
        if (!control) return;
        // The handle's edge, not the pointer, is snapped, so the edge lands on the grid wherever
        // the handle was grabbed.
        const int32_t edgeX = touchesLeft(handle_) ? dragStart_.Left : dragStart_.Right;
        const int32_t edgeY = touchesTop(handle_) ? dragStart_.Top : dragStart_.Bottom;
        SetControlBounds(*control,
                         ResizeRect(dragStart_, handle_, SnapToGrid(edgeX + dx, Grid) - edgeX,
                                    SnapToGrid(edgeY + dy, Grid) - edgeY));
    }
}

void DesignEditor::MouseUp(TPoint p, TShiftState shift) {
    const Drag drag = drag_;
    if (drag == Drag::None) return;
    current_ = p;
    // The last position is applied before the change closes, so the step holds the final bounds.
    // drag_ is cleared before EndChange, so Dragging is false once the document reports the
    // change.
    if (drag == Drag::Move || drag == Drag::Size) dragTo(p);
    drag_ = Drag::None;
    if (drag == Drag::Move || drag == Drag::Size) document_.EndChange();
    if (drag == Drag::Band) finishBand(p, shift);
    if (drag == Drag::Place) finishPlace(p);
}

void DesignEditor::finishBand(TPoint p, TShiftState shift) {
    const TRect band = SpanRect(pressAt_, p);
    std::vector<qel::TComponent*> chosen;
    if (shift.Contains(qel::ssShift)) chosen = document_.Selection().Items();
    // Looked up by name, since undo may have replaced the form since the press. An empty band, a
    // plain click, leaves the selection as the press left it, cleared unless Shift was held. Only
    // controls the form owns are chosen.
    auto* container = dynamic_cast<qel::TWinControl*>(document_.FindComponent(bandContainer_));
    if (band.IsEmpty() || !container) return;
    for (TControl* c : container->Controls())
        if (c->GetOwner() == &document_.Form() && RectsTouch(FormRect(*c), band))
            chosen.push_back(c);
    document_.Selection().Set(chosen);
}

void DesignEditor::finishPlace(TPoint p) {
    qel::TWinControl& container = ContainerAt(document_.Form(), pressAt_);
    const TPoint a = FormToClient(container, pressAt_), b = FormToClient(container, p);
    const TPoint at = {SnapToGrid(a.X, Grid), SnapToGrid(a.Y, Grid)};
    TRect bounds = {at.X, at.Y, at.X, at.Y};
    // Example with kClickSlop 3: a press at (10,10) and release at (12,11) is a click, giving an
    // empty rectangle at the snapped point, so the default size is used. A release at (60,40)
    // spans a rectangle whose corners snap separately.
    if (std::abs(b.X - a.X) > kClickSlop || std::abs(b.Y - a.Y) > kClickSlop) {
        bounds = SpanRect(a, b);
        bounds = {SnapToGrid(bounds.Left, Grid), SnapToGrid(bounds.Top, Grid),
                  SnapToGrid(bounds.Right, Grid), SnapToGrid(bounds.Bottom, Grid)};
    }
    const qel::TComponentClass cls = picked_;
    // Returning to select mode before placing means the mode is reset even when placing fails.
    PickClass(nullptr);
    PlaceComponent(document_, cls, container, bounds);
}

void DesignEditor::tabOrderClick(TPoint p) {
    auto* control = dynamic_cast<qel::TWinControl*>(DesignControlAt(document_.Form(), p));
    if (!control || !control->GetParent()) return;
    // Numbers count per parent name from 0 since the mode was entered. Each click is its own undo
    // step and selects the control, and a second click on a control gives it a higher number.
    int32_t& next = nextTabOrder_[control->GetParent()->GetName()];
    ChangeScope scope(document_, "Tab order");
    control->SetTabOrder(next++);
    document_.Selection().Select(control);
}

bool DesignEditor::KeyDown(uint16_t key, TShiftState shift) {
    using namespace qel;
    // Escape cancels a running move or size, drops a band or placement, and then leaves place or
    // tab-order mode, or clears the selection in select mode.
    if (key == VK_ESCAPE) {
        if (drag_ == Drag::Move || drag_ == Drag::Size) document_.CancelChange();
        drag_ = Drag::None;
        if (mode_ != EditorMode::Select)
            PickClass(nullptr);
        else
            document_.Selection().Clear();
        return true;
    }
    if (drag_ != Drag::None) return false;
    if (key == VK_DELETE) {
        DeleteSelection(document_);
        return true;
    }
    // Ctrl steps by the grid only when its step exceeds 1. Example: with step 8, Ctrl+Left moves
    // the selection by -8, and adding Shift narrows it by 8 instead.
    const int32_t step = shift.Contains(ssCtrl) && Grid.step > 1 ? Grid.step : 1;
    int32_t dx = 0, dy = 0;
    if (key == VK_LEFT) dx = -step;
    if (key == VK_RIGHT) dx = step;
    if (key == VK_UP) dy = -step;
    if (key == VK_DOWN) dy = step;
    if (dx == 0 && dy == 0) return false;
    if (shift.Contains(ssShift))
        ResizeSelection(document_, dx, dy);
    else
        MoveSelection(document_, dx, dy);
    return true;
}

std::optional<TRect> DesignEditor::RubberBand() const {
    if (drag_ != Drag::Band && drag_ != Drag::Place) return std::nullopt;
    // For a place drag this rectangle is in form coordinates; finishPlace converts it to the
    // container's.
    return SpanRect(pressAt_, current_);
}

}  // namespace qeldesigner
