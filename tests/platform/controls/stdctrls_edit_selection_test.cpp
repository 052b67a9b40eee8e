// Selecting with the mouse and keys as on the desktop: a double click selects a word, a third
// click the line, Ctrl+A everything, in edit fields, memos and a grid's in-place editor; typing
// then replaces the selection.
#include <gtest/gtest.h>

#include "platform/controls/grids.h"
#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

struct Selecting : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(0, 0, 400, 300);
        form.Show();
    }
    void TearDown() override { Headless::Reset(); }
    // Double-clicks at (x, y) of c, then clicks there a third time after ms.
    static void TripleClick(TControl& c, int32_t x, int32_t y, uint32_t ms = 0) {
        Headless::DblClick(c, x, y);
        if (ms) Headless::AdvanceTime(ms);
        Headless::Click(c, x, y);
    }
    // The x of the middle of character i in an edit's text (inside its frame and margin).
    static int32_t CharX(TCustomEdit& e, int32_t i) {
        TCanvas& c = *e.GetCanvas();
        const std::string t = e.GetText();
        return 4 + c.TextWidth(t.substr(0, static_cast<size_t>(i))) + c.TextWidth("M") / 2 - 2;
    }
    TForm form{nullptr};
};

TEST_F(Selecting, WordLineAndAllInAnEditField) {
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 250, 24);
    edit->SetText("Mueller Chemie GmbH");
    const int32_t x = CharX(*edit, 10);  // inside "Chemie"
    Headless::DblClick(*edit, x, 10);
    EXPECT_EQ(edit->GetSelText(), "Chemie");
    Headless::Click(*edit, x, 10);
    EXPECT_EQ(edit->GetSelText(), "Mueller Chemie GmbH") << "the third click";
    Headless::TypeText(*edit, "Mueller AG");
    EXPECT_EQ(edit->GetText(), "Mueller AG");

    edit->SetText("Mueller Chemie GmbH");
    TripleClick(*edit, x, 10, DoubleClickMs + 100);
    EXPECT_EQ(edit->GetSelLength(), 0) << "too late for a triple click: the caret moves";
    TripleClick(*edit, x, 10);
    Headless::MouseMove(*edit, x + 40, 10);
    Headless::Click(*edit, x + 40, 10);
    EXPECT_EQ(edit->GetSelLength(), 0) << "a click elsewhere is a click";

    Headless::PressKey(*edit, 'A', {ssCtrl});
    EXPECT_EQ(edit->GetSelText(), "Mueller Chemie GmbH");
}

TEST_F(Selecting, TheThirdClickInAMemoSelectsItsLine) {
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->SetBounds(10, 10, 250, 120);
    memo->SetText("first line\r\nsecond line here\r\nthird");
    const int32_t h = memo->GetCanvas()->TextHeight("Wg");
    const int32_t y = 4 + h + h / 2;  // on the second line
    TripleClick(*memo, 20, y);
    EXPECT_EQ(memo->GetSelText(), "second line here");
    Headless::TypeText(*memo, "2");
    EXPECT_EQ(memo->GetText(), "first line\r\n2\r\nthird");
}

TEST_F(Selecting, TheGridsInPlaceEditorSelectsAsAnEditFieldDoes) {
    auto* grid = new TStringGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(10, 10, 360, 200);
    grid->SetDefaultColWidth(160);
    grid->SetOptions(grid->GetOptions() + goEditing);
    grid->SetCells(1, 1, "Mueller Chemie GmbH");
    const TRect cell = grid->CellRect(1, 1);
    Headless::Click(*grid, cell.Left + 60, cell.Top + 5);  // the current cell: the editor opens
    TInplaceEdit* editor = grid->GetInplaceEditor();
    ASSERT_TRUE(editor && grid->GetEditorMode());
    const int32_t x = cell.Left + 60 - editor->GetLeft();
    TripleClick(*editor, x, 5);
    Headless::TypeText(*editor, "Mueller AG");
    EXPECT_EQ(grid->GetCells(1, 1), "Mueller AG");

    Headless::PressKey(*editor, 'A', {ssCtrl});
    EXPECT_EQ(editor->GetSelText(), "Mueller AG");
}

}  // namespace
}  // namespace qel
