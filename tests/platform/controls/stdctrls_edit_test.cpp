/*
 * Exercises the single-line edit, the memo, the label's auto-size and the window's cursor, driving
 * them with headless keys, clicks and typing. The Edit fixture logs every OnChange as the text, a
 * "|" and the caret position. Its state() draws the caret or the selection into the text, so each
 * check reads as a picture of the field. DigitsOnly shows how a Change override can refuse a text
 * by putting back the last one it accepted. Headless::Reset runs before and after each test, so no
 * focus, clipboard or timing carries over between tests.
 */
#include <gtest/gtest.h>

#include "platform/controls/clipbrd.h"
#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

// A form with one edit whose OnChange appends "text|caret" to changes, adding " wrong sender" when
// the sender is not the edit, so a wrong sender fails the vector comparison.
struct Edit : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(0, 0, 200, 100);
        edit = new TEdit(&form);
        edit->SetParent(&form);
        edit->SetBounds(10, 10, 120, 21);
        // The handler reads the edit after the change is applied, so typing "a" into an empty
        // field logs "a|1", with the caret already past the new character.
        edit->OnChange = [this](TObject* sender) {
            changes.push_back(edit->GetText() + "|" + std::to_string(edit->GetSelStart()) +
                              (sender == edit ? "" : " wrong sender"));
        };
    }
    void TearDown() override { Headless::Reset(); }
    // Text with the caret (and selection end) marked: "ab[c]d" or "ab|cd".
    std::string state() const {
        std::string t = edit->GetText();
        const int s = edit->GetSelStart(), n = edit->GetSelLength();
        if (n == 0) return t.insert(static_cast<size_t>(s), "|");
        // The "]" goes in before the "[" because inserting "[" first would move the end index by
        // one; for "hello" with start 1 and length 2 this gives "hel]lo" and then "h[el]lo".
        t.insert(static_cast<size_t>(s + n), "]");
        return t.insert(static_cast<size_t>(s), "[");
    }
    TForm form{nullptr};
    TEdit* edit;
    std::vector<std::string> changes;
};

TEST_F(Edit, TypingInsertsAtTheCaretAndChangesEachTime) {
    Headless::TypeText(*edit, "abd");
    // One change per typed character, never one for the whole string.
    EXPECT_EQ(changes, (std::vector<std::string>{"a|1", "ab|2", "abd|3"}));
    Headless::PressKey(*edit, VK_LEFT);
    Headless::TypeText(*edit, "c");
    EXPECT_EQ(state(), "abc|d");
    EXPECT_TRUE(edit->GetModified());
}

TEST_F(Edit, KeysEditAndMoveTheCaret) {
    edit->SetText("hello world");
    edit->SetFocus();
    edit->SetSelStart(5);
    // The caret starts at 5, right after "hello". Backspace at the start and Delete at the end
    // change nothing. A plain Left or Right collapses a selection to its start or its end, and
    // Ctrl+A selects everything.
    const struct {
        uint16_t key;
        TShiftState shift;
        const char* after;
    } steps[] = {
        {VK_BACK, {}, "hell| world"},        {VK_DELETE, {}, "hell|world"},
        {VK_HOME, {}, "|hellworld"},         {VK_DELETE, {}, "|ellworld"},
        {VK_BACK, {}, "|ellworld"},          {VK_RIGHT, {ssShift}, "[e]llworld"},
        {VK_RIGHT, {ssShift}, "[el]lworld"}, {VK_LEFT, {}, "|ellworld"},
        {VK_END, {ssShift}, "[ellworld]"},   {VK_RIGHT, {}, "ellworld|"},
        {VK_DELETE, {}, "ellworld|"},        {VK_LEFT, {ssShift}, "ellworl[d]"},
        {VK_BACK, {}, "ellworl|"},           {'A', {ssCtrl}, "[ellworl]"},
    };
    for (const auto& s : steps) {
        Headless::PressKey(*edit, s.key, s.shift);
        EXPECT_EQ(state(), s.after) << "after key " << s.key;
    }
    // The typed character replaces the whole Ctrl+A selection.
    Headless::TypeText(*edit, "Z");
    EXPECT_EQ(state(), "Z|");
}

TEST_F(Edit, SettingTextChangesOncePutsTheCaretAtTheStart) {
    edit->SetText("value");
    edit->SetText("value");
    // Setting the same text a second time fires no second change, and text set from code leaves
    // the field unmodified.
    EXPECT_EQ(changes, std::vector<std::string>{"value|0"});
    EXPECT_FALSE(edit->GetModified());
    edit->SetSelStart(2);
    edit->SetSelLength(2);
    EXPECT_EQ(edit->GetSelText(), "lu");
    edit->SetSelText("LU");
    EXPECT_EQ(state(), "vaLU|e");
    // A caret past the end is clamped to the text's length, so 99 becomes 5.
    edit->SetSelStart(99);
    EXPECT_EQ(state(), "vaLUe|");
}

// Refuses a text that is not a number by putting the last valid text back, one position to
// the left of where the refused character was typed: what a numeric field does.
class DigitsOnly : public TEdit {
  public:
    using TEdit::TEdit;
    // Every text that passed the digit check, in order, including a text put back by SetText.
    std::vector<std::string> accepted;

  protected:
    // An all-digit text is stored as last_ and handed to TEdit::Change, so OnChange fires only for
    // valid text. Otherwise SetText(last_) runs, which calls Change again and passes, and the
    // caret is moved one left. For "12" with the caret at 1, typing "x" gives "1x2" with the caret
    // at 2; this restores "12" with the caret at 1.
    void Change() override {
        const std::string t = GetText();
        if (t.find_first_not_of("0123456789") == std::string::npos) {
            last_ = t;
            accepted.push_back(t);
            return TEdit::Change();
        }
        const int32_t caret = GetSelStart();
        SetText(last_);
        SetSelStart(caret - 1);
    }

  private:
    // The last text that passed the check; a refused text is replaced by it.
    std::string last_;
};

TEST_F(Edit, ChangeOverrideCanPutTheLastValidTextBack) {
    auto* digits = new DigitsOnly(&form);
    digits->SetParent(&form);
    Headless::TypeText(*digits, "12");
    Headless::PressKey(*digits, VK_LEFT);
    Headless::TypeText(*digits, "x");
    EXPECT_EQ(digits->GetText(), "12");
    EXPECT_EQ(digits->GetSelStart(), 1);
    Headless::TypeText(*digits, "5");
    EXPECT_EQ(digits->GetText(), "152");
    // Putting the last valid text back is a change of its own and passes the check again.
    EXPECT_EQ(digits->accepted, (std::vector<std::string>{"1", "12", "12", "152"}));
}

// Tab focus selects all 6 characters of "second". A click near the left edge puts the caret at 0,
// and a click near the right edge puts it at 6.
TEST_F(Edit, FocusByTabSelectsAllAndClickPlacesTheCaret) {
    auto* second = new TEdit(&form);
    second->SetParent(&form);
    second->SetBounds(10, 40, 120, 21);
    second->SetText("second");
    edit->SetFocus();
    Headless::PressKey(form, VK_TAB);
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(second->GetSelLength(), 6);
    Headless::Click(*second, 2, 10);
    EXPECT_EQ(second->GetSelStart(), 0);
    EXPECT_EQ(second->GetSelLength(), 0);
    Headless::Click(*second, 115, 10);
    EXPECT_EQ(second->GetSelStart(), 6);
    Headless::PressKey(form, VK_TAB, {ssShift});
    EXPECT_TRUE(edit->Focused());
}

// MaxLength cuts both typing and pasting to 4 characters, so the two-line clipboard text pastes as
// "1234". Read-only then blocks typing and Backspace alike.
TEST_F(Edit, LimitsAndClipboard) {
    edit->SetMaxLength(4);
    Headless::TypeText(*edit, "abcdef");
    EXPECT_EQ(edit->GetText(), "abcd");
    Headless::PressKey(*edit, 'A', {ssCtrl});
    Headless::PressKey(*edit, 'X', {ssCtrl});
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_EQ(Clipboard()->GetAsText(), "abcd");
    Clipboard()->SetAsText("12345\r\nsecond line");
    Headless::PressKey(*edit, 'V', {ssCtrl});
    EXPECT_EQ(edit->GetText(), "1234");
    edit->SetReadOnly(true);
    Headless::TypeText(*edit, "z");
    Headless::PressKey(*edit, VK_BACK);
    EXPECT_EQ(edit->GetText(), "1234");
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
}

TEST(Memo, LinesAndTextStayTogether) {
    Headless::Reset();
    TMemo memo(nullptr);
    memo.GetLines()->Add("first");
    memo.GetLines()->Add("second");
    EXPECT_EQ(memo.GetText(), "first\r\nsecond");
    memo.SetFocus();
    memo.SetSelStart(3);
    Headless::PressKey(memo, VK_DOWN);
    EXPECT_EQ(memo.GetCaretPoint(), Point(3, 1));
    Headless::PressKey(memo, VK_END);
    Headless::TypeText(memo, "\rthird");
    EXPECT_EQ(memo.GetLines()->ToVector(), (std::vector<std::string>{"first", "second", "third"}));
    Headless::PressKey(memo, VK_HOME);
    Headless::PressKey(memo, VK_BACK);  // joins the lines again
    EXPECT_EQ(memo.GetText(), "first\r\nsecondthird");
    memo.SetText("a\r\nb");
    EXPECT_EQ(memo.GetLines()->ToVector(), (std::vector<std::string>{"a", "b"}));
}

// The "&" is not measured, so the width equals that of "Short". A right-justified auto-sized label
// keeps its right edge when it grows. With AutoSize off, the width stays at the longer caption's
// width.
TEST(Label, AutoSizeFollowsTheCaption) {
    TLabel label(nullptr);
    label.SetCaption("&Short");
    const int32_t shortWidth = label.GetWidth();
    EXPECT_EQ(shortWidth, label.GetCanvas()->TextWidth("Short"));
    label.SetAlignment(taRightJustify);
    const int32_t right = label.GetLeft() + label.GetWidth();
    label.SetCaption("A much longer caption");
    EXPECT_GT(label.GetWidth(), shortWidth);
    EXPECT_EQ(label.GetLeft() + label.GetWidth(), right) << "right-aligned keeps its right edge";
    label.SetAutoSize(false);
    label.SetCaption("x");
    EXPECT_GT(label.GetWidth(), shortWidth);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// The window takes its cursor from the control under the pointer: the I-beam over the edit, a
// changed cursor once the pointer moves again, and crDefault where no child control lies.
TEST(Cursor, TheWindowShowsTheCursorOfTheControlUnderThePointer) {
    Headless::Reset();
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 100, 21);
    form.Show();
    Headless::MouseMove(form, 20, 20);
    EXPECT_EQ(Headless::WindowCursor(form), crIBeam);
    edit->SetCursor(crHandPoint);
    Headless::MouseMove(form, 21, 20);
    EXPECT_EQ(Headless::WindowCursor(form), crHandPoint);
    Headless::MouseMove(form, 150, 80);
    EXPECT_EQ(Headless::WindowCursor(form), crDefault);
}

}  // namespace
}  // namespace qel
