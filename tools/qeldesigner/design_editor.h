#pragma once
// The designer's handling of mouse and keys on the designed form, free of windows: the view
// hands in positions in form client coordinates and draws what RubberBand and the selection
// say.
//
// Select mode: a click selects the control under the pointer (Shift toggles it), a press on a
// selected control drags the selection, a press on a handle of a single selected control sizes
// it, and a press on empty form space starts a rubber band that selects the controls it touches
// (partly inside counts), among the children of the container where it started.
// Place mode (after PickClass): a click places the class at its default size, a drag places it
// at the dragged rectangle, in the container under the press; then back to select mode.
// Tab-order mode: each click on a control gives it the next tab position among its siblings.
// Arrows move the selection by one pixel (Ctrl: by a grid step); Shift+arrows size it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/controls/messages.h"
#include "tools/qeldesigner/design_commands.h"
#include "tools/qeldesigner/design_document.h"
#include "tools/qeldesigner/design_geometry.h"

namespace qeldesigner {

enum class EditorMode : uint8_t { Select, Place, TabOrder };

class DesignEditor {
  public:
    explicit DesignEditor(DesignDocument& document);

    EditorMode Mode() const { return mode_; }
    // The class the next click or drag places; nullptr goes back to select mode.
    void PickClass(qel::TComponentClass cls);
    qel::TComponentClass PickedClass() const { return picked_; }
    void SetTabOrderMode(bool on);

    GridSettings Grid;

    void MouseDown(qel::TPoint p, qel::TShiftState shift);
    void MouseMove(qel::TPoint p, qel::TShiftState shift);
    void MouseUp(qel::TPoint p, qel::TShiftState shift);
    // Arrows, Delete and Escape; false for keys the editor leaves to others.
    bool KeyDown(uint16_t key, qel::TShiftState shift);

    // The rubber band or the rectangle being placed, while the mouse is down.
    std::optional<qel::TRect> RubberBand() const;
    // The handle under p of the single selected control (for the cursor), or shNone.
    SizingHandle HandleUnder(qel::TPoint p) const;
    bool Dragging() const { return drag_ != Drag::None; }

  private:
    enum class Drag : uint8_t { None, Move, Size, Band, Place };
    void pressInSelectMode(qel::TPoint p, qel::TShiftState shift);
    void dragTo(qel::TPoint p);
    void finishBand(qel::TPoint p, qel::TShiftState shift);
    void finishPlace(qel::TPoint p);
    void tabOrderClick(qel::TPoint p);
    qel::TControl* singleSelectedControl() const;

    DesignDocument& document_;
    EditorMode mode_ = EditorMode::Select;
    qel::TComponentClass picked_ = nullptr;
    Drag drag_ = Drag::None;
    SizingHandle handle_ = shNone;
    qel::TPoint pressAt_;
    qel::TPoint current_;
    qel::TPoint applied_;   // the offset a move drag has applied so far
    qel::TRect dragStart_;  // the dragged control's rectangle (parent coordinates) at the press
    std::string bandContainer_;  // by name: undo may replace the form during the band
    std::map<std::string, int32_t> nextTabOrder_;  // by the parent's name
};

}  // namespace qeldesigner
