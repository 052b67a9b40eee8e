/*
 * Drives the editor's text input. It covers the in-place cell editor turning typed text into
 * values, the name editor opened from the header menu for names and attributes, the comment memo
 * on the top-left cell, and the cursor and Enter keys. Headless types text and presses keys into
 * controls, and EditorForm::Choose right-clicks a cell and picks a menu item by component name.
 * Text that does not convert leaves the stored value as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/ntabed.h"
#include "tests/gui/ntabed_support.h"

namespace qel::Ntabed {
namespace {

using test::EditorForm;

// Data cell (1, 2) is grid cell (2, 2). A decimal comma, leading blanks and exponent form are all
// accepted. Letters, empty text and trailing characters such as "2.5x" keep the old 5.0.
TEST(NTabEdEdit, ValueTextsConvertOrLeaveTheOldValue) {
    EditorForm f;
    test::ProbeEditor& e = *f.editor;
    e.SetElem(1, 2, 5.0);
    const struct {
        const char* typed;
        double stored;
    } cases[] = {{"3,25", 3.25}, {"  -7.5", -7.5}, {"1e3", 1000},
                 {"abc", 5.0},   {"", 5.0},        {"2.5x", 5.0}};
    for (const auto& c : cases) {
        // Each round starts again from 5.0, so a refused text is always measured against a known
        // value.
        e.SetElem(1, 2, 5.0);
        EXPECT_EQ(e.GetEditText(2, 2), "5.000");  // the editor opens on the cell
        e.SetEditText(2, 2, c.typed);
        EXPECT_EQ(e.GetElem(1, 2), c.stored) << c.typed;
    }
}

// Typing sends each keystroke through SetEditText, so "12" is stored for a moment before "12x" is
// refused. What comes back is 8.0, the value from before editing began, not 12.
TEST(NTabEdEdit, TypingARefusedTextPutsBackTheValueFromBefore) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    e.SetElem(2, 3, 8.0);
    // Editing is off by default, so it is switched on through the same handler that the "Edit
    // on/off" item uses.
    e.PopupMenuClickEdit(nullptr);
    ASSERT_TRUE(e.GetOptions().Contains(goEditing));
    f.Select(3, 3, 3, 3);
    std::vector<std::string> seen;
    e.OnSetEditText = [&](TObject*, int32_t c, int32_t r, const std::string& v) {
        if (c == 3 && r == 3) seen.push_back(v);
    };
    Headless::TypeText(e, "12x");  // "12" converts on the way
    EXPECT_EQ(e.GetElem(2, 3), 8.0);
    EXPECT_EQ(seen.back(), "12x");  // the event gets the text as typed
    Headless::PressKey(*e.GetInplaceEditor(), VK_ESCAPE);
    Headless::TypeText(e, "4,5");
    EXPECT_EQ(e.GetElem(2, 3), 4.5);
}

// Enter applies the typed text and Escape drops it. An attribute typed as 300 is stored as 44 (300
// − 256), and 2.5 is stored as 2. The cases run in order, so "x" is checked against the 2 left by
// the case before it.
TEST(NTabEdEdit, NameEditorAppliesNamesAndAttributes) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    e.SetColAttVis(true);
    const struct {
        int32_t c, r;  // grid cell
        const char* typed;
        char key;
        std::string (*read)(TNTabEd&);
        const char* expected;
    } cases[] = {
        {3, 0, "mass", '\r', [](TNTabEd& t) { return t.GetColName(2); }, "mass"},
        {3, 0, "lost", '\x1b', [](TNTabEd& t) { return t.GetColName(2); }, "mass"},
        {3, 1, "300", '\r', [](TNTabEd& t) { return std::to_string(t.GetColAttrib(2)); }, "44"},
        {3, 1, "2.5", '\r', [](TNTabEd& t) { return std::to_string(t.GetColAttrib(2)); }, "2"},
        {3, 1, "x", '\r', [](TNTabEd& t) { return std::to_string(t.GetColAttrib(2)); }, "2"},
        {0, 3, "sample", '\r', [](TNTabEd& t) { return t.GetRowName(2); }, "sample"},
        {1, 3, "7", '\r', [](TNTabEd& t) { return std::to_string(t.GetRowAttrib(2)); }, "7"},
    };
    for (const auto& c : cases) {
        // HIt1 is the "Edit Identifier" item of the header menu. With the attribute row shown,
        // grid row 1 holds column attributes and grid column 1 holds row attributes.
        f.Choose(c.c, c.r, "HIt1");
        ASSERT_TRUE(e.GetNameEditorOpen()) << c.typed;
        TEdit& ed = *e.GetNameEditor();
        EXPECT_TRUE(ed.GetVisible());
        // The editor opens holding the cell's current text, which is cleared here so the typed
        // text replaces it.
        ed.SetText("");
        Headless::TypeText(ed, c.typed);
        Headless::TypeText(ed, std::string(1, c.key));
        EXPECT_FALSE(e.GetNameEditorOpen());
        EXPECT_FALSE(ed.GetVisible());
        EXPECT_EQ(c.read(e), c.expected) << c.typed;
    }
}

// The name editor opens on the row attribute of data row 3 and starts with its text "19". While it
// is open, clicks on the grid leave the selection unchanged. After Escape closes it, the same
// click moves the selection.
TEST(NTabEdEdit, NameEditorStartsWithTheCellsTextAndHoldsTheMouse) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    e.SetRowAttrib(3, 19);
    f.Choose(1, 3, "HIt1");
    ASSERT_TRUE(e.GetNameEditorOpen());
    EXPECT_EQ(e.GetNameEditor()->GetText(), "19");
    f.Click(4, 4);  // ignored while the name editor is open
    EXPECT_EQ(e.GetSelection().Left, 2);
    Headless::TypeText(*e.GetNameEditor(), "\x1b");
    f.Click(4, 4);
    EXPECT_EQ(e.GetSelection().Left, 4);
}

// A right click on the top-left cell opens the comment memo to the right of column 0, 20 pixels
// narrower than the rest of the control. While the memo is open, pixel (2, 2) is clTeal. Enter
// takes the text and fires one OnChange. A left click on the same cell closes the memo without
// taking its text, and the cell returns to clWindow.
TEST(NTabEdEdit, CommentEditorOpensOnTheTopLeftCell) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    e.SetComment("old");
    f.Click(0, 0, mbRight);
    ASSERT_TRUE(e.GetCommentEditorOpen());
    TMemo& memo = *e.GetCommentEditor();
    EXPECT_TRUE(memo.GetVisible());
    EXPECT_EQ(memo.GetText(), "old");
    EXPECT_EQ(memo.GetLeft(), e.GetColWidths(0));
    EXPECT_EQ(memo.GetWidth(), e.GetWidth() - e.GetColWidths(0) - 20);
    auto shot = CaptureControl(e);
    EXPECT_EQ(shot->GetCanvas()->GetPixels(2, 2), ColorToRGB(clTeal));

    int changes = 0;
    e.OnChange = [&](TObject*) { ++changes; };
    memo.SetText("");
    // The trailing "\r" ends the edit, and the text before it becomes the comment.
    Headless::TypeText(memo, "new note\r");
    EXPECT_FALSE(e.GetCommentEditorOpen());
    EXPECT_EQ(e.GetComment(), "new note");
    EXPECT_EQ(changes, 1);

    f.Click(0, 0, mbRight);
    e.GetCommentEditor()->SetText("dropped");
    f.Click(0, 0);  // a left click on the top-left cell closes it without taking the text
    EXPECT_FALSE(e.GetCommentEditorOpen());
    EXPECT_EQ(e.GetComment(), "new note");
    shot = CaptureControl(e);
    EXPECT_EQ(shot->GetCanvas()->GetPixels(2, 2), ColorToRGB(clWindow));
}

// Arrow keys move the selection, and the name highlight follows the current column. Enter stays on
// the same row unless AutoAdvance is set; then it moves one row down.
TEST(NTabEdEdit, KeysMoveTheCursorAndEnterAdvances) {
    EditorForm f;
    test::ProbeEditor& e = *f.editor;
    f.Select(2, 1, 2, 1);
    Headless::PressKey(e, VK_RIGHT);
    EXPECT_EQ(e.GetSelection().Left, 3);
    EXPECT_EQ(e.DrawnColor(3, 0), e.GetColorSelected());
    EXPECT_EQ(e.DrawnColor(2, 0), e.GetColorNormal());
    Headless::PressKey(e, VK_RETURN);
    EXPECT_EQ(e.GetSelection().Top, 1);
    e.AutoAdvance = true;
    Headless::PressKey(e, VK_RETURN);
    EXPECT_EQ(e.GetSelection().Top, 2);
}

}  // namespace
}  // namespace qel::Ntabed
