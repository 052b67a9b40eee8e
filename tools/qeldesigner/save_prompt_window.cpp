/*
 * Builds a modal dialog on the stack, asks whether to save, and turns the pressed button's modal
 * result into a SaveAnswer. The label and buttons are owned by the form, so all of them are gone
 * when the function returns.
 */
#include "tools/qeldesigner/save_prompt_window.h"

#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"

namespace qeldesigner {

using namespace qel;

SaveAnswer AskToSaveChanges(const std::string& formName) {
    TForm form(nullptr);
    form.SetCaption("Form designer");
    form.SetBorderStyle(bsDialog);
    form.SetPosition(poScreenCenter);
    form.SetBounds(0, 0, 330, 100);
    auto* question = new TLabel(&form);
    question->SetParent(&form);
    question->SetCaption("Save the changes to " + formName + "?");
    question->SetBounds(12, 16, 300, 16);
    const struct {
        const char* caption;
        TModalResult result;
    } buttons[] = {{"&Save", mrYes}, {"&Don't save", mrNo}, {"Cancel", mrCancel}};
    // Right-aligns the three buttons on an 84-pixel pitch: 330 - 252 - 6 = 72, so the last
    // 78-pixel button runs from 240 to 318.
    int32_t x = 330 - 3 * 84 - 6;
    for (const auto& b : buttons) {
        auto* button = new TButton(&form);
        button->SetParent(&form);
        button->SetCaption(b.caption);
        button->SetBounds(x, 60, 78, 25);
        button->ModalResult = b.result;
        // Enter picks Save and Escape picks Cancel.
        button->Default = b.result == mrYes;
        button->Cancel = b.result == mrCancel;
        x += 84;
    }
    switch (form.ShowModal()) {
        case mrYes:
            return SaveAnswer::Save;
        case mrNo:
            return SaveAnswer::Discard;
        default:
            return SaveAnswer::Cancel;
    }
}

}  // namespace qeldesigner
