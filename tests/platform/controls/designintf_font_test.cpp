/*
 * Edits a label's Font through its property editor. The font dialog, answered by the headless
 * responder, starts from the label's font. A confirmed choice is written back and reported once
 * through OnModified; a cancelled one changes nothing.
 */
#include <gtest/gtest.h>

#include "platform/controls/designintf.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

TEST(FontProperty, TheFontDialogStartsFromTheFontAndWritesTheChoiceBack) {
    Headless::Reset();
    TLabel label(nullptr);
    label.GetFont()->SetName("Arial");
    label.GetFont()->SetSize(9);
    auto editor = GetPropertyEditor(label, "Font");
    ASSERT_NE(dynamic_cast<TFontProperty*>(editor.get()), nullptr);
    EXPECT_TRUE(editor->GetAttributes().Contains(paDialog));
    // Besides the dialog, the font's parts can be edited as sub-properties.
    EXPECT_TRUE(editor->GetAttributes().Contains(paSubProperties));
    int modified = 0;
    editor->OnModified = [&](TObject*) { ++modified; };

    std::string seen;
    Headless::SetDialogResponder([&](TCommonDialog& dialog) {
        auto& fonts = dynamic_cast<TFontDialog&>(dialog);
        seen = fonts.GetFont()->GetName() + " " + std::to_string(fonts.GetFont()->GetSize());
        fonts.GetFont()->SetSize(14);
        fonts.GetFont()->SetStyle({fsBold});
        // Returning true confirms the dialog; false cancels it.
        return true;
    });
    editor->Edit();
    EXPECT_EQ(seen, "Arial 9");
    EXPECT_EQ(label.GetFont()->GetSize(), 14);
    EXPECT_EQ(label.GetFont()->GetStyle(), TFontStyles{fsBold});
    EXPECT_EQ(modified, 1);

    // Cancelled: the font stays, and nothing is reported as modified.
    Headless::SetDialogResponder([](TCommonDialog& dialog) {
        dynamic_cast<TFontDialog&>(dialog).GetFont()->SetSize(30);
        return false;
    });
    editor->Edit();
    EXPECT_EQ(label.GetFont()->GetSize(), 14);
    EXPECT_EQ(modified, 1);
    Headless::Reset();
}

}  // namespace
}  // namespace qel
