#pragma once
// Design time only: puts the meter on the palette and lets the form designer pick the meter's
// picture files with a file-open dialog instead of typing the path.

#include "platform/controls/designintf.h"

namespace qel::Mtproped {

// The editor of AnchorImage and BackGroundImg: a string editor with a dialog button.
class TFDFileNameProperty : public TStringProperty {
  public:
    using TStringProperty::TStringProperty;
    // Opens the file dialog on the current name; a confirmed choice becomes the new value.
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
};

// The meter on the palette page "QEL-Gui", and the editor for its two picture names.
void Register();

}  // namespace qel::Mtproped
