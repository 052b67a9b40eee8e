// The row editor follows a column's check box and password settings: a check-box column gets a
// check box that writes the mark back, a password column a masked field.
#include <gtest/gtest.h>

#include "gui/replist.h"
#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel::Replist {
namespace {

// Three string columns, each 120 wide. Column 2 is a check-box column, marked in row 1, and column
// 3 is a password column.
struct RowEditorColumns : ::testing::Test {
    void SetUp() override {
        list.SetNrCols(3);
        list.SetNrRows(2);
        for (int32_t c = 1; c <= 3; ++c) list.SetColumnFormat(c, "[s][120]");
        list.SetCheckedCol(2, true);
        list.SetColumnIsPwd(3, true);
        list.SetElem(1, 1, "Lab A");
        list.SetElem(2, 1, "approved");
        list.SetElemChecked(2, 1, true);
        list.SetElem(3, 1, "4711");
    }
    void TearDown() override { Headless::Reset(); }
    TReportListView list{nullptr};
};

TEST_F(RowEditorColumns, CheckBoxColumnGetsABoxAndPasswordColumnAMaskedField) {
    Headless::SetModalResponder([](TCustomForm& f) {
        // Component names end in the column number, so Edit2 would be a text field for column 2;
        // the check-box column has none.
        ASSERT_EQ(f.FindComponent("runtime_rlre_Edit2"), nullptr) << "no text field for the box";
        auto* box = dynamic_cast<TCheckBox*>(f.FindComponent("runtime_rlre_Check2"));
        auto* pin = dynamic_cast<TEdit*>(f.FindComponent("runtime_rlre_Edit3"));
        auto* name = dynamic_cast<TEdit*>(f.FindComponent("runtime_rlre_Edit1"));
        ASSERT_TRUE(box && pin && name);
        EXPECT_TRUE(box->GetChecked());
        EXPECT_EQ(pin->GetPasswordChar(), '*');
        EXPECT_EQ(name->GetPasswordChar(), 0);
        // Clicking the box clears the mark, and 99 is then typed into the masked field before OK.
        Headless::Click(*box, 5, 8);
        EXPECT_FALSE(box->GetChecked());
        Headless::TypeText(*pin, "99");
        f.SetModalResult(mrOk);
    });
    ASSERT_EQ(list.EditRowEntries(1, 40, 50), mrOk);
    EXPECT_FALSE(list.GetElemChecked(2, 1));
    EXPECT_EQ(list.GetElem(2, 1), "approved") << "the text beside the box stays";
    // Only the mark is written back for column 2. Column 3 is checked for 99 anywhere in its text,
    // not for an exact value.
    EXPECT_NE(list.GetElem(3, 1).find("99"), std::string::npos);
}

TEST_F(RowEditorColumns, CancelLeavesTheMark) {
    Headless::SetModalResponder([](TCustomForm& f) {
        auto* box = dynamic_cast<TCheckBox*>(f.FindComponent("runtime_rlre_Check2"));
        ASSERT_NE(box, nullptr);
        // Space toggles the box just as a click does, but cancelling discards the change.
        Headless::PressKey(*box, VK_SPACE);
        EXPECT_FALSE(box->GetChecked());
        f.SetModalResult(mrCancel);
    });
    list.EditRowEntries(1, 40, 50);
    EXPECT_TRUE(list.GetElemChecked(2, 1));
}

}  // namespace
}  // namespace qel::Replist
