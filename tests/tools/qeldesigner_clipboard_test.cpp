// Cut, copy and paste as form description text.

#include <gtest/gtest.h>

#include "tests/tools/qeldesigner_support.h"
#include "tools/qeldesigner/design_clipboard.h"

namespace qeldesigner {
namespace {

using namespace testing;

// Meter1 is selected before Button1 and the copied text begins with Meter1's object, so the text
// follows selection order. Each paste of the same text lands a further 8 pixels to the right, at
// the meter's Left + 8 and then + 16, under names no component holds yet.
TEST(DesignerClipboard, CopiedTextPastesAsNewComponentsWithFreeNamesAndOffsetPositions) {
    qel::Headless::Reset();
    DesignDocument document;
    qel::TControl& meter = Place(document, "TMeter", qel::Bounds(16, 16, 0, 0));
    qel::SetPropText(meter, "Caption", "kPa");
    qel::SetPropText(meter, "NeedleLayout.ColorBody", "clRed");
    Place(document, "TButton", qel::Bounds(300, 16, 0, 0));
    document.Selection().Set({&meter, document.FindComponent("Button1")});
    CopySelection(document);
    const std::string copied = qel::Clipboard()->GetAsText();
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // Meter1's object.
    EXPECT_EQ(copied.rfind("object Meter1: TMeter\n", 0), 0u) << copied;
    EXPECT_NE(copied.find("\nobject Button1: TButton\n"), std::string::npos) << copied;
    EXPECT_NE(copied.find("Caption = 'kPa'"), std::string::npos);

    // nullopt means the paste was accepted; a refusal returns its reason, as the last test shows.
    // The nested NeedleLayout property comes through, the two new components become the selection,
    // and the change is recorded under the undo label Paste.
    ASSERT_EQ(PasteFromClipboard(document), std::nullopt);
    qel::TControl& meter2 = ControlNamed(document, "Meter2");
    EXPECT_EQ(qel::GetPropText(meter2, "NeedleLayout.ColorBody"), "clRed");
    EXPECT_EQ(meter2.GetLeft(), meter.GetLeft() + 8);
    EXPECT_NE(document.FindComponent("Button2"), nullptr);
    EXPECT_EQ(document.Selection().Count(), 2);
    EXPECT_EQ(document.UndoLabel(), "Paste");

    // Pasting the same text again finds the next free names.
    ASSERT_EQ(PasteText(document, copied), std::nullopt);
    EXPECT_NE(document.FindComponent("Meter3"), nullptr);
    EXPECT_EQ(ControlNamed(document, "Meter3").GetLeft(), meter.GetLeft() + 16);
}

// Handler names stay plain names through paste, through copy, and in the whole form text.
TEST(DesignerClipboard, EventHandlerNamesSurvivePasteAndCopy) {
    DesignDocument document;
    ASSERT_EQ(PasteText(document,
                        "object Save: TButton\n  Caption = 'Save'\n  OnClick = SaveClick\nend\n"),
              std::nullopt);
    EXPECT_NE(document.FindComponent("Save"), nullptr);
    // The text is taken from the selection, which after the paste holds Save.
    const std::string copied = SelectionText(document);
    EXPECT_NE(copied.find("OnClick = SaveClick"), std::string::npos) << copied;
    EXPECT_NE(document.FormText().find("OnClick = SaveClick"), std::string::npos);
}

// Place leaves Edit1 selected, so CutSelection takes it; the cut text reaches the clipboard and
// one Undo gives back the exact form text.
TEST(DesignerClipboard, CutRemovesAndOneUndoBringsItBack) {
    DesignDocument document;
    Place(document, "TEdit", qel::Bounds(8, 8, 0, 0));
    const std::string before = document.FormText();
    CutSelection(document);
    EXPECT_EQ(document.FindComponent("Edit1"), nullptr);
    EXPECT_NE(qel::Clipboard()->GetAsText().find("object Edit1: TEdit"), std::string::npos);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.FormText(), before);
}

TEST(DesignerClipboard, TextThatCannotBePastedIsRefusedWithTheReasonAndChangesNothing) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"object Gauge1: TGauge\n  Left = 8\nend\n", "unknown class TGauge"},
        {"object Button9: TButton\nend\nobject X1: TNoSuchThing\nend\n",
         "unknown class TNoSuchThing"},
        {"object Button9: TButton\n  Left = ]\nend\n", "line 2"},
        {"just some words", "no form description"},
        {"object Button9: TButton\n  NoSuchProperty = 1\nend\n", "NoSuchProperty"},
    };
    // Each case starts from a fresh document holding Button1, so any part of a refused paste left
    // behind would show in the form text, and an unchanged undo label shows no step was recorded.
    // In the second case the first object is valid, yet it must not stay either.
    for (const auto& c : cases) {
        DesignDocument document;
        Place(document, "TButton", qel::Bounds(8, 8, 0, 0));
        const std::string before = document.FormText();
        const std::string label = document.UndoLabel();
        const std::optional<std::string> refused = PasteText(document, c.text);
        ASSERT_TRUE(refused.has_value()) << c.text;
        EXPECT_NE(refused->find(c.reason), std::string::npos) << *refused;
        EXPECT_EQ(document.FormText(), before) << c.text;
        EXPECT_EQ(document.UndoLabel(), label) << c.text;
    }
}

}  // namespace
}  // namespace qeldesigner
