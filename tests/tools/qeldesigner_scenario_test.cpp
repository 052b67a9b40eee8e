// A designer session from start to end: place, move, size, edit through the inspector, undo
// everything, redo everything, save, reload and compare.

#include <gtest/gtest.h>

#include "platform/backend/inputcodes.h"
#include "tests/tools/qeldesigner_support.h"
#include "tools/qeldesigner/design_editor.h"
#include "tools/qeldesigner/inspector_rows.h"

namespace qeldesigner {
namespace {

using namespace testing;
using qel::TPoint;

TEST(DesignerScenario, EveryStepUndoesAndRedoesExactlyAndTheSavedFormReadsBackTheSame) {
    qel::Headless::Reset();
    DesignDocument document;
    DesignEditor editor(document);
    editor.Grid.step = 8;
    std::vector<std::string> texts = {document.FormText()};
    auto step = [&] {
        ASSERT_NE(document.FormText(), texts.back());
        texts.push_back(document.FormText());
    };

    // A click places a meter at its default size on the grid.
    editor.PickClass(ClassNamed("TMeter"));
    editor.MouseDown({21, 30}, {});
    editor.MouseUp({21, 30}, {});
    step();
    qel::TControl& meter = ControlNamed(document, "Meter1");
    const qel::TRect placed = meter.GetBoundsRect();
    EXPECT_EQ(placed.TopLeft(), (TPoint{24, 32}));
    EXPECT_GT(placed.Width(), 1);
    EXPECT_EQ(editor.Mode(), EditorMode::Select);

    // A drag on empty space with a class picked places it in the dragged rectangle.
    editor.PickClass(ClassNamed("TLabel"));
    editor.MouseDown({200, 10}, {});
    editor.MouseMove({260, 30}, {qel::ssLeft});
    ASSERT_TRUE(editor.RubberBand().has_value());
    editor.MouseUp({280, 40}, {qel::ssLeft});
    step();
    // A label sizes itself to its caption, which starts as its name.
    qel::TControl& label = ControlNamed(document, "Label1");
    EXPECT_EQ(label.GetBoundsRect().TopLeft(), (TPoint{200, 8}));
    EXPECT_EQ(label.GetCaption(), "Label1");
    EXPECT_GT(label.GetWidth(), 0);
    EXPECT_LT(label.GetWidth(), 80);

    // Dragging the meter moves it; the control lands on the grid.
    editor.MouseDown({30, 40}, {});
    editor.MouseMove({40, 50}, {qel::ssLeft});
    editor.MouseMove({47, 61}, {qel::ssLeft});
    editor.MouseUp({47, 61}, {qel::ssLeft});
    step();
    EXPECT_EQ(meter.GetBoundsRect().TopLeft(), (TPoint{40, 56}));
    EXPECT_EQ(meter.GetWidth(), placed.Width());

    // The bottom-right handle sizes it, the dragged edges landing on the grid; Shift+Right sizes
    // it by a pixel, Right moves it.
    const qel::TRect r = meter.GetBoundsRect();
    editor.MouseDown({r.Right - 1, r.Bottom - 1}, {});
    editor.MouseUp({r.Right - 1 + 16, r.Bottom - 1 + 8}, {qel::ssLeft});
    step();
    const qel::TRect sized = meter.GetBoundsRect();
    EXPECT_EQ(sized.TopLeft(), r.TopLeft());
    EXPECT_EQ(sized.Right, (r.Right + 16 + 4) / 8 * 8);
    EXPECT_EQ(sized.Bottom, (r.Bottom + 8 + 4) / 8 * 8);
    EXPECT_TRUE(editor.KeyDown(qel::VK_RIGHT, {qel::ssShift}));
    step();
    EXPECT_EQ(meter.GetWidth(), sized.Width() + 1);
    EXPECT_TRUE(editor.KeyDown(qel::VK_RIGHT, {}));
    step();
    EXPECT_EQ(meter.GetLeft(), r.Left + 1);

    // The inspector writes through the property editors, nested properties included.
    InspectorRows inspector(document);
    EXPECT_EQ(inspector.SetValue("Caption", "kPa"), std::nullopt);
    step();
    EXPECT_EQ(inspector.SetValue("MeterLayout", "mlCirc180"), std::nullopt);
    step();
    inspector.SetExpanded("NeedleLayout", true);
    EXPECT_EQ(inspector.SetValue("NeedleLayout.ColorBody", "clRed"), std::nullopt);
    step();
    EXPECT_EQ(qel::GetPropText(meter, "NeedleLayout.ColorBody"), "clRed");
    EXPECT_TRUE(document.Modified());

    // Undo walks back through every state, redo forward again.
    for (size_t i = texts.size() - 1; i > 0; --i) {
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(document.FormText(), texts[i - 1]) << "undo to state " << i - 1;
    }
    EXPECT_FALSE(document.CanUndo());
    for (size_t i = 1; i < texts.size(); ++i) {
        ASSERT_TRUE(document.Redo());
        EXPECT_EQ(document.FormText(), texts[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(document.CanRedo());

    // Saved and opened again, the form is the same; saving clears the modified flag.
    const std::string path = OutputPath("scenario.qfm");
    ASSERT_EQ(document.SaveAs(path), std::nullopt);
    EXPECT_FALSE(document.Modified());
    DesignDocument reopened;
    ASSERT_EQ(reopened.Open(path), std::nullopt);
    EXPECT_EQ(reopened.FormText(), texts.back());
    EXPECT_EQ(qel::GetPropText(*reopened.FindComponent("Meter1"), "MeterLayout"), "mlCirc180");
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(document.Modified());
}

TEST(DesignerScenario, UndoRestoresTheSelectionByName) {
    DesignDocument document;
    qel::TControl& a = Place(document, "TButton", qel::Bounds(8, 8, 0, 0));
    Place(document, "TButton", qel::Bounds(8, 48, 0, 0));
    document.Selection().Set({&a});
    MoveSelection(document, 5, 0);
    ASSERT_TRUE(document.Undo());
    ASSERT_EQ(document.Selection().Count(), 1);
    EXPECT_EQ(document.Selection().Primary()->GetName(), "Button1");
    EXPECT_EQ(ControlNamed(document, "Button1").GetLeft(), 8);
}

TEST(DesignerScenario, AFailedChangeLeavesTheFormAsItWasAndRecordsNothing) {
    DesignDocument document;
    Place(document, "TMeter", qel::Bounds(8, 8, 0, 0));
    const std::string before = document.FormText();
    InspectorRows inspector(document);
    EXPECT_NE(inspector.SetValue("MeterLayout", "mlNoSuchLayout"), std::nullopt);
    EXPECT_NE(inspector.SetValue("Name", "9lives"), std::nullopt);
    EXPECT_EQ(document.FormText(), before);
    EXPECT_EQ(document.UndoLabel(), "Place TMeter");
}

}  // namespace
}  // namespace qeldesigner
