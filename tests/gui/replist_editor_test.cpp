/*
 * Exercises the row editor of TReportListView: EditRowEntries builds one labelled control per
 * column from that column's format, shows it modally, and on OK writes the controls back into the
 * row. Each test installs a modal responder that inspects or changes the dialog's components,
 * found by names ending in the column number. The responder then ends the dialog or leaves it to
 * close as cancelled. The tests cover control kinds, write-back, the ways the dialog can end, its
 * geometry, filling a form the caller passes in, and formats supplied by a handler.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/numio.h"
#include "gui/replist.h"
#include "maker/math1.h"
#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel::Replist {
namespace {

// A list whose columns have the given formats, named after their kind.
class RowEditor : public ::testing::Test {
  protected:
    RowEditor() : list(nullptr) {}
    ~RowEditor() override { Headless::Reset(); }

    // Uses eight rows and names column i "Field i", which becomes the label of that column's
    // control.
    void Formats(const std::vector<std::string>& formats) {
        list.SetNrCols(static_cast<int32_t>(formats.size()));
        list.SetNrRows(8);
        for (size_t i = 0; i < formats.size(); ++i) {
            list.SetColumnFormat(static_cast<int32_t>(i) + 1, formats[i]);
            list.SetColName(static_cast<int32_t>(i) + 1, "Field " + std::to_string(i + 1));
        }
    }
    // Runs the dialog for row with respond acting on the dialog form.
    int32_t Edit(int32_t row, const std::function<void(TCustomForm&)>& respond) {
        // The responder must be set before EditRowEntries, which runs it while the dialog is
        // modal; 40 and 50 become the dialog's left and top.
        Headless::SetModalResponder(respond);
        return list.EditRowEntries(row, 40, 50);
    }
    template <class T>
    static T* Find(TCustomForm& f, const std::string& name) {
        return dynamic_cast<T*>(f.FindComponent(name));
    }
    // The widest column name in the dialog's font, plus 8; the geometry expectations build on this
    // label width.
    int32_t LabelWidth(TCustomForm& f) {
        TCanvas& c = *f.GetCanvas();
        c.GetFont()->Assign(f.GetFont());
        int32_t w = 0;
        for (int32_t i = 1; i <= list.GetNrOfColumns(); ++i)
            w = std::max(w, c.TextWidth(list.GetColName(i)));
        return w + 8;
    }

    TReportListView list;
};

TEST_F(RowEditor, ControlsFollowTheFormatsOfAnEmptyRow) {
    // Each format is [kind][width] followed by optional data: a string edit, an integer with rix3,
    // a three-item list with :4, and a bare text with no brackets.
    Formats({"[s][150]", "[i][60]rix3", "[l:4][100]red|green|blue", "hello"});
    bool seen = false;
    const int32_t result = Edit(7, [&](TCustomForm& f) {
        auto* edit = Find<TEdit>(f, "runtime_rlre_Edit1");
        auto* number = Find<Numio::TNumIO>(f, "runtime_rlre_NumIO2");
        auto* box = Find<TComboBox>(f, "runtime_rlre_CBox3");
        auto* plain = Find<TEdit>(f, "runtime_rlre_Edit4");
        ASSERT_TRUE(edit && number && box && plain);
        seen = true;
        EXPECT_EQ(edit->GetWidth(), 150);
        EXPECT_EQ(edit->GetText(), "");
        EXPECT_EQ(number->GetInputFormat(), Numio::itInt);
        // rix3 fills the number with the row written in 3 digits; for row 7 that is
        // Math1::Decimal(7, 3).
        EXPECT_EQ(number->GetText(), Math1::Decimal(7, 3));
        EXPECT_EQ(number->GetWidth(), 60);
        EXPECT_EQ(box->GetStyle(), csDropDownList);
        EXPECT_EQ(box->GetItems()->GetCount(), 3);
        EXPECT_EQ(box->GetItemIndex(), -1);
        EXPECT_EQ(box->GetDropDownCount(), 4);
        // Without brackets, the text becomes the edit's initial value and the width is 200.
        EXPECT_EQ(plain->GetWidth(), 200);
        EXPECT_EQ(plain->GetText(), "hello");
        EXPECT_EQ(Find<TLabel>(f, "runtime_rlre_Label2")->GetCaption(), "Field 2:");
        EXPECT_EQ(edit->GetTag(), 1);
        EXPECT_EQ(f.GetCaption(), "Editing Row 7");
    });
    EXPECT_TRUE(seen);
    // The responder never sets a result, so the dialog ends as cancelled.
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(list.GetElem(2, 7), "");  // cancelled: the row stays as it was
}

TEST_F(RowEditor, OkWritesBackEveryControlIncludingReadOnlyOnes) {
    Formats({"[s][80]", "[#s][80]", "[c][90]x|y", "[l][90]red|green", "[f][60]", "[x][50]abc",
             "[dyyyy-mm-dd][100]"});
    list.SetElem(2, 3, "fixed");
    list.SetElem(4, 3, "GREEN");
    list.SetElem(6, 3, "untouched");
    list.SetElem(7, 3, "2024-01-31");
    const int32_t result = Edit(3, [&](TCustomForm& f) {
        auto* readOnly = Find<TEdit>(f, "runtime_rlre_Edit2");
        ASSERT_TRUE(readOnly);
        EXPECT_FALSE(readOnly->GetEnabled());
        EXPECT_EQ(readOnly->GetColor(), TColor{0xE0E0E0});
        EXPECT_EQ(readOnly->GetFont()->GetColor(), clGray);
        EXPECT_EQ(f.FindComponent("runtime_rlre_Edit6"), nullptr);  // unknown kind: label only
        EXPECT_NE(f.FindComponent("runtime_rlre_Label6"), nullptr);
        // GREEN in the cell selects green, item 1, so list matching ignores case; on OK the item's
        // own spelling is written back.
        EXPECT_EQ(Find<TComboBox>(f, "runtime_rlre_CBox4")->GetItemIndex(), 1);
        Find<TEdit>(f, "runtime_rlre_Edit1")->SetText("typed");
        Find<TComboBox>(f, "runtime_rlre_CBox3")->SetText("free text");
        Find<Numio::TNumIO>(f, "runtime_rlre_NumIO5")->SetText("2.5");
        auto* picker = Find<TDateTimePicker>(f, "runtime_rlre_DtPick7");
        ASSERT_TRUE(picker);
        // Moves the date one day on, so the cell should read the following day in its yyyy-mm-dd
        // form.
        picker->SetDateTime(picker->GetDateTime() + 1);
        // Calls the OK handler directly to end the dialog with mrOk.
        list.EdRowOKClick(nullptr);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(list.GetElem(1, 3), "typed");
    // The read-only field and the column with no control keep their values.
    EXPECT_EQ(list.GetElem(2, 3), "fixed");
    EXPECT_EQ(list.GetElem(3, 3), "free text");
    EXPECT_EQ(list.GetElem(4, 3), "green");
    EXPECT_EQ(list.GetElem(5, 3), "2.5");
    EXPECT_EQ(list.GetElem(6, 3), "untouched");
    EXPECT_EQ(list.GetElem(7, 3), "2024-02-01");
}

TEST_F(RowEditor, EnterInAFieldEndsWithOk) {
    Formats({"[s][80]", "[i][60]"});
    const int32_t result = Edit(1, [&](TCustomForm& f) {
        auto* edit = Find<TEdit>(f, "runtime_rlre_Edit1");
        ASSERT_TRUE(edit);
        Headless::TypeText(*edit, "abc");
        // Return in a field accepts the dialog, just as OK does.
        Headless::PressKey(*edit, VK_RETURN);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(list.GetElem(1, 1), "abc");
}

TEST_F(RowEditor, CancelButtonAndClosingLeaveTheRowUnchanged) {
    Formats({"[s][80]"});
    list.SetElem(1, 2, "before");
    // Three endings: the cancel handler, closing the form, and doing nothing. Each must return
    // mrCancel and leave "before" in the cell.
    const std::function<void(TCustomForm&)> endings[] = {
        [&](TCustomForm& f) {
            Find<TEdit>(f, "runtime_rlre_Edit1")->SetText("changed");
            list.EdRowCancelClick(nullptr);
        },
        [&](TCustomForm& f) {
            Find<TEdit>(f, "runtime_rlre_Edit1")->SetText("changed");
            f.Close();
        },
        [](TCustomForm&) {},
    };
    for (const auto& end : endings) {
        EXPECT_EQ(Edit(2, end), mrCancel);
        EXPECT_EQ(list.GetElem(1, 2), "before");
    }
}

TEST_F(RowEditor, CreatedDialogGeometry) {
    Formats({"[s][80]", "[s][200]", "[s][120]", "[s][40]"});
    list.SetColName(2, "A much longer name");
    Edit(1, [&](TCustomForm& f) {
        const int32_t L = LabelWidth(f);
        // The width is the widest edit, 200, plus the label width L and 28. The height is four
        // rows of 25, plus 45 above the first control, plus 38.
        EXPECT_EQ(f.GetWidth(), 200 + L + 28);
        EXPECT_EQ(f.GetHeight(), 4 * 25 + 45 + 38);
        EXPECT_EQ(f.GetLeft(), 40);
        EXPECT_EQ(f.GetTop(), 50);
        EXPECT_EQ(f.GetBorderStyle(), bsDialog);
        std::vector<TSpeedButton*> buttons;
        for (int i = 0; i < f.ComponentCount(); ++i)
            if (auto* b = dynamic_cast<TSpeedButton*>(f.GetComponent(i))) buttons.push_back(b);
        ASSERT_EQ(buttons.size(), 2u);
        TSpeedButton* ok = buttons[0]->GetCaption() == "OK" ? buttons[0] : buttons[1];
        TSpeedButton* cancel = ok == buttons[0] ? buttons[1] : buttons[0];
        EXPECT_EQ(cancel->GetCaption(), "Cancel");
        EXPECT_LT(ok->GetLeft(), cancel->GetLeft());
        EXPECT_EQ(ok->GetTop(), 4);
        // Cancel is 81 by 29, with its right edge at 200 + L + 12.
        EXPECT_EQ(cancel->GetBoundsRect(), Bounds(200 + L + 12 - 81, 4, 81, 29));
        EXPECT_EQ(Find<TEdit>(f, "runtime_rlre_Edit1")->GetTop(), 45);
        EXPECT_EQ(Find<TLabel>(f, "runtime_rlre_Label1")->GetLeft(), 8);
        Headless::Click(*ok, 5, 5);
    });
}

TEST_F(RowEditor, FormPassedInIsFilledAtTheOffsetAndEmptiedAfterwards) {
    Formats({"[s][80]", "[i][60]"});
    // A form owned by the caller, with one edit of its own that must survive the call.
    TForm form(nullptr);
    form.SetBounds(0, 0, 30, 20);
    auto* own = new TEdit(&form);
    own->SetName("KeepMe");
    own->SetParent(&form);
    int32_t L = 0;
    Headless::SetModalResponder([&](TCustomForm& f) {
        L = LabelWidth(f);
        // Offsets 10 and 30 shift the controls: the label sits at 8 + 10 and 30 + 3, the edit at L
        // + 12 + 10 and 30.
        EXPECT_EQ(Find<TLabel>(f, "runtime_rlre_Label1")->GetBoundsRect().TopLeft(), Point(18, 33));
        EXPECT_EQ(Find<TEdit>(f, "runtime_rlre_Edit1")->GetBoundsRect().TopLeft(),
                  Point(L + 22, 30));
        f.SetModalResult(mrOk);
    });
    EXPECT_EQ(list.EditRowEntries(1, &form, 10, 30), mrOk);
    // The dialog's controls are removed afterwards, leaving only KeepMe.
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.GetComponent(0), own);
    // The form is resized to hold the controls: the widest edit, 80, plus L + 12 + 16 across, and
    // two rows of 25 plus 38 down. Its caption is left empty.
    EXPECT_EQ(form.GetWidth(), 80 + L + 12 + 16);
    EXPECT_EQ(form.GetHeight(), 2 * 25 + 38);
    EXPECT_EQ(form.GetCaption(), "");
}

TEST_F(RowEditor, RequestedFormatsReplaceTheColumnsOncePerColumn) {
    Formats({"[s][80]", "[s][80]"});
    std::vector<std::string> asked;
    list.OnRequestEditFormat = [&](TObject*, int32_t col, int32_t row, std::string& format) {
        asked.push_back(std::to_string(col) + "," + std::to_string(row));
        // Only column 2's format is replaced; rix2 on row 5 gives 05.
        if (col == 2) format = "[i][70]rix2";
    };
    Edit(5, [&](TCustomForm& f) {
        auto* number = Find<Numio::TNumIO>(f, "runtime_rlre_NumIO2");
        ASSERT_TRUE(number);
        EXPECT_EQ(number->GetText(), "05");
        EXPECT_EQ(number->GetWidth(), 70);
    });
    // The handler is asked once per column, in column order, with the edited row.
    EXPECT_EQ(asked, (std::vector<std::string>{"1,5", "2,5"}));
}

}  // namespace
}  // namespace qel::Replist
