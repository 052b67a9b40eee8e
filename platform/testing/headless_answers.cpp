#include "platform/controls/forms.h"
#include "platform/testing/headless.h"
#include "platform/testing/headless_internal.h"

namespace qel::Headless {

// The responder acts for the user while the form is shown; a form it leaves open counts as
// cancelled.
void SetModalResponder(std::function<void(TCustomForm&)> responder) {
    if (!responder) {
        RunningBackend().ModalResponder = nullptr;
        return;
    }
    RunningBackend().ModalResponder = [responder = std::move(responder)](TCustomForm& form) {
        responder(form);
        return form.GetModalResult() != mrNone ? form.GetModalResult() : mrCancel;
    };
}

void SetPopupResponder(std::function<TMenuItem*(TPopupMenu&, int32_t, int32_t)> responder) {
    RunningBackend().PopupResponder = std::move(responder);
}

void SetDialogResponder(std::function<bool(TCommonDialog&)> responder) {
    RunningBackend().DialogResponder = std::move(responder);
}

}  // namespace qel::Headless
