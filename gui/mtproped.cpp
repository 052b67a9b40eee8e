/*
 * Gives the meter's two picture-name properties a designer editor with a file-open dialog, and
 * registers the meter together with those editors.
 */
#include "gui/mtproped.h"

#include <memory>

#include "gui/meter.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/forms.h"

namespace qel::Mtproped {

void TFDFileNameProperty::Edit() {
    // Owned by the application, freed here whatever happens.
    auto dialog = std::make_unique<TOpenDialog>(Application);
    // Bitmaps are offered first, any file second.
    dialog->Filter = "Windows Bitmap Files|*.bmp|All Files|*.*";
    dialog->FileName = GetValue();
    // A cancelled dialog leaves the old name.
    if (dialog->Execute()) SetValue(dialog->FileName);
}

TPropertyAttributes TFDFileNameProperty::GetAttributes() {
    return TStringProperty::GetAttributes() + paDialog;
}

void Register() {
    RegisterComponents<Meter::TMeter>("QEL-Gui");
    const TComponentClass meter = ClassOf<Meter::TMeter>();
    RegisterPropertyEditor(tkString, meter, "AnchorImage", EditorClass<TFDFileNameProperty>());
    RegisterPropertyEditor(tkString, meter, "BackgroundImg", EditorClass<TFDFileNameProperty>());
}

}  // namespace qel::Mtproped
