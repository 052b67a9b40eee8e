/*
 * Runs the platform's own font form through the modal responder. The form shows the dialog's font,
 * and the responder changes the name, size and style and confirms, so the dialog's font takes the
 * new values. A cancelled form holding a size that is no number leaves the font as it was.
 */
#include <gtest/gtest.h>

#include "platform/controls/dialogs.h"
#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

// The platform's own font form, which backends without a dialog of their own show.
class OwnFontDialog : public TFontDialog {
  public:
    using TFontDialog::ExecuteForm;
    using TFontDialog::TFontDialog;
};

template <class C>
std::vector<C*> controlsOf(TCustomForm& form) {
    std::vector<C*> found;
    for (TControl* control : form.Controls())
        if (auto* c = dynamic_cast<C*>(control)) found.push_back(c);
    return found;
}

TEST(FontDialog, TheFormStartsFromTheFontAndGivesBackTheChoice) {
    Headless::Reset();
    OwnFontDialog dialog(nullptr);
    TFont start;
    start.SetName("Arial");
    start.SetSize(10);
    start.SetStyle({fsItalic});
    dialog.SetFont(&start);
    std::vector<std::string> shown;
    Headless::SetModalResponder([&](TCustomForm& form) {
        const auto combos = controlsOf<TComboBox>(form);
        const auto boxes = controlsOf<TCheckBox>(form);
        ASSERT_EQ(combos.size(), 2u);
        ASSERT_EQ(boxes.size(), 4u);
        // The first combo holds the name and the second the size. The first two check boxes hold
        // bold and italic, as the expected values {"Arial", "10", "", "i"} show.
        shown = {combos[0]->GetText(), combos[1]->GetText(), boxes[0]->GetChecked() ? "b" : "",
                 boxes[1]->GetChecked() ? "i" : ""};
        combos[0]->SetText("Courier New");
        combos[1]->SetText("14");
        boxes[0]->SetChecked(true);
        boxes[1]->SetChecked(false);
        form.SetModalResult(mrOk);
    });
    ASSERT_TRUE(dialog.ExecuteForm());
    EXPECT_EQ(shown, (std::vector<std::string>{"Arial", "10", "", "i"}));
    EXPECT_EQ(dialog.GetFont()->GetName(), "Courier New");
    EXPECT_EQ(dialog.GetFont()->GetSize(), 14);
    EXPECT_EQ(dialog.GetFont()->GetStyle(), TFontStyles{fsBold});

    // Cancelled, and a size that is no number: the font stays as it was.
    Headless::SetModalResponder([](TCustomForm& form) {
        controlsOf<TComboBox>(form)[1]->SetText("big");
        form.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(dialog.ExecuteForm());
    EXPECT_EQ(dialog.GetFont()->GetSize(), 14);
    Headless::Reset();
}

}  // namespace
}  // namespace qel
