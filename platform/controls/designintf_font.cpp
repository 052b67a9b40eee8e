/*
 * Gives the font property editor a dialog: the base attributes plus paDialog, and an Edit that
 * copies the chosen font into the property's font.
 */
#include "platform/controls/designintf.h"
#include "platform/controls/dialogs.h"

namespace qel {

TPropertyAttributes TFontProperty::GetAttributes() {
    return TPropertyEditor::GetAttributes() + paDialog;
}

void TFontProperty::Edit() {
    auto* font = dynamic_cast<TFont*>(FProp->GetObject(*FInstance));
    if (!font) return;
    TFontDialog dialog(nullptr);
    dialog.SetFont(font);
    if (!dialog.Execute()) return;
    font->Assign(dialog.GetFont());
    Modified();
}

}  // namespace qel
