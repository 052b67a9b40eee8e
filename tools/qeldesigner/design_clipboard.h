#pragma once
// Cut, copy and paste as form description text: the clipboard holds one "object ... end" block
// per selected component (what a text editor or another designer can take), and pasting reads
// such blocks back, naming the pasted components uniquely.

#include <optional>
#include <string>

#include "tools/qeldesigner/design_document.h"

namespace qeldesigner {

// The description of the selected components, without those inside another selected one.
std::string SelectionText(const DesignDocument& document);
void CopySelection(const DesignDocument& document);
void CutSelection(DesignDocument& document);

// Creates the described components in parent (the form when null) as one change and selects
// them; pasted controls move a grid step when they would cover what they were copied from.
// The reason when the text is no description or names an unknown class; nothing is pasted then.
std::optional<std::string> PasteText(DesignDocument& document, const std::string& text,
                                     qel::TWinControl* parent = nullptr);
std::optional<std::string> PasteFromClipboard(DesignDocument& document,
                                              qel::TWinControl* parent = nullptr);

}  // namespace qeldesigner
