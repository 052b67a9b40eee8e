#pragma once
// The editing commands of the designer. Each runs as one change of the document (one undo step)
// and acts on the current selection unless it says otherwise.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/qeldesigner/design_document.h"
#include "tools/qeldesigner/design_geometry.h"

namespace qeldesigner {

// Creates a component of cls named uniquely. A control goes into parent at bounds; a bounds
// without size gets the class's default size at its top-left corner. Selects it. The reason
// when the class cannot be created.
struct Placement {
    qel::TComponent* component = nullptr;
    std::string error;
};
Placement PlaceComponent(DesignDocument& document, qel::TComponentClass cls,
                         qel::TWinControl& parent, const qel::TRect& bounds);

// Gives control the bounds (in its parent's coordinates); a control that sizes itself (AutoSize)
// takes its own size again, as it would when the form is read.
void SetControlBounds(qel::TControl& control, const qel::TRect& bounds);

// Moves the selected controls by (dx, dy) and sizes them by (dw, dh).
void MoveSelection(DesignDocument& document, int32_t dx, int32_t dy);
void ResizeSelection(DesignDocument& document, int32_t dw, int32_t dh);

// Lines up the selected controls with the first selected one.
enum class AlignEdge : uint8_t { Lefts, Rights, Tops, Bottoms, HorizontalCentres, VerticalCentres };
void AlignSelection(DesignDocument& document, AlignEdge edge);
// Gives the selected controls the width, the height or both of the first selected one.
enum class SizeMatch : uint8_t { Width, Height, Both };
void MakeSameSize(DesignDocument& document, SizeMatch match);

void SetSelectionAlign(DesignDocument& document, qel::TAlign align);
void SetSelectionAnchors(DesignDocument& document, qel::TAnchors anchors);

// Numbers the tab order of controls (all of one parent) in the given order, from 0.
void SetTabOrder(DesignDocument& document, const std::vector<qel::TWinControl*>& order);

// Destroys the selected components (with what they contain) and clears the selection.
void DeleteSelection(DesignDocument& document);
void SelectAll(DesignDocument& document);

}  // namespace qeldesigner
