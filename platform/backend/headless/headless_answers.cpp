#include "platform/backend/headless/headless_backend.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"

namespace qel::backend {

// The responder acts for the user while the form is shown; a form it leaves open counts as
// cancelled.
std::optional<int32_t> HeadlessBackend::RunModal(TCustomForm& form) {
    if (ModalResponder) ModalResponder(form);
    return form.GetModalResult() != mrNone ? form.GetModalResult() : mrCancel;
}

// No responder: the menu is dismissed.
std::optional<TMenuItem*> HeadlessBackend::TrackPopup(TPopupMenu& menu, int32_t x, int32_t y) {
    return PopupResponder ? PopupResponder(menu, x, y) : nullptr;
}

// No responder: the dialog is cancelled.
std::optional<bool> HeadlessBackend::ExecuteDialog(TCommonDialog& dialog) {
    return DialogResponder ? DialogResponder(dialog) : false;
}

}  // namespace qel::backend
