#include <gtest/gtest.h>

#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/core/formfile.h"

namespace qel {
namespace {

// A form description can create a check box by class name and keeps its caption and state.
TEST(CheckBoxPublished, ReadsBackFromAFormDescription) {
    TForm form(nullptr);
    form.SetName("Form1");
    auto* box = new TCheckBox(&form);
    box->SetParent(&form);
    box->SetName("Agree");
    box->SetCaption("I agree");
    box->SetChecked(true);
    const std::string text = WriteComponentText(form);
    ASSERT_NE(FindClass("TCheckBox"), nullptr);
    ASSERT_TRUE(FindClass("TCheckBox")->Factory);

    TForm copy(nullptr);
    ReadComponentText(text, copy);
    auto* read = dynamic_cast<TCheckBox*>(copy.FindComponent("Agree"));
    ASSERT_NE(read, nullptr) << text;
    EXPECT_EQ(read->GetCaption(), "I agree");
    EXPECT_TRUE(read->GetChecked());
    EXPECT_EQ(read->GetParent(), &copy);
    EXPECT_EQ(WriteComponentText(copy), text);
}

}  // namespace
}  // namespace qel
