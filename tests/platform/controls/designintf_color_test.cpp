/*
 * Checks the property editor the designer interface returns for a form's Color. It covers the
 * editor's attributes, its list of colour names, setting and reading by name, and the colour
 * dialog it opens, which the headless dialog responder answers for the user.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/controls/designintf.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

TEST(ColorPropertyEditor, OffersTheColourNamesAndTheDialog) {
    Headless::Reset();
    TForm form(nullptr);
    auto editor = GetPropertyEditor(form, "Color");
    ASSERT_NE(editor, nullptr);
    // The editor offers both a drop-down list of names and a dialog.
    EXPECT_TRUE(editor->GetAttributes().Contains(paValueList));
    EXPECT_TRUE(editor->GetAttributes().Contains(paDialog));
    const std::vector<std::string> names = editor->GetValues();
    for (const char* name : {"clBlack", "clRed", "clBtnFace", "clWindow"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

    editor->SetValue("clRed");
    EXPECT_EQ(form.GetColor(), clRed);
    EXPECT_EQ(editor->GetValue(), "clRed");
}

TEST(ColorPropertyEditor, DialogStartsOnTheColourAndOnlyAConfirmedChoiceIsWritten) {
    Headless::Reset();
    TForm form(nullptr);
    form.SetColor(clYellow);
    auto editor = GetPropertyEditor(form, "Color");
    TColor shown = clBlack;
    bool confirm = false;
    // The responder records the colour the dialog starts on, always picks navy, and returns
    // confirm as the user's answer. The editor writes navy only when that answer is true.
    Headless::SetDialogResponder([&](TCommonDialog& d) {
        auto& dialog = dynamic_cast<TColorDialog&>(d);
        shown = dialog.Color;
        dialog.Color = clNavy;
        return confirm;
    });
    editor->Edit();
    EXPECT_EQ(shown, clYellow);
    EXPECT_EQ(form.GetColor(), clYellow);  // cancelled
    confirm = true;
    editor->Edit();
    EXPECT_EQ(form.GetColor(), clNavy);
    Headless::Reset();
}

TEST(ControlStyle, FormsAcceptControlsAndPlainControlsDoNot) {
    TForm form(nullptr);
    TButton button(nullptr);
    EXPECT_TRUE(form.ControlStyle.Contains(csAcceptsControls));
    EXPECT_FALSE(button.ControlStyle.Contains(csAcceptsControls));
}

}  // namespace
}  // namespace qel
