// The designer's windows driven headless as a user would: palette, form view, inspector, menus.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "gui/meter.h"
#include "platform/backend/inputcodes.h"
#include "platform/controls/dialogs.h"
#include "platform/testing/headless.h"
#include "tests/tools/qeldesigner_window_fixture.h"
#include "tools/qeldesigner/design_commands.h"
#include "tools/qeldesigner/designer_window.h"

namespace qeldesigner {
namespace {

using namespace qel;

// Drives a shown designer window the way a user would, through headless mouse, wheel, key and
// typing events, with dialog and modal responders giving the user's answers. The helpers take form
// client coordinates and map them into the view with FromForm before sending events. Most tests
// place components directly with PlaceComponent, then check the document, its selection, the
// inspector or captured pixels. Undo gives the document a fresh form, so after an undo the tests
// find components again by name instead of keeping old pointers.
class DesignerWindowTest : public ShownDesignerWindow {
  protected:
    // A click on the form at form client coordinates.
    void clickForm(int32_t x, int32_t y, TShiftState shift = {}) {
        // The view's coordinates differ from the form's by the margin and the scroll offset (see
        // the wheel test), so a click at raw form coordinates would land beside the intended
        // point.
        const TPoint at = window->View().FromForm(Point(x, y));
        Headless::Click(window->View(), at.X, at.Y, shift);
    }
    void dragForm(TPoint from, TPoint to) {
        FormView& view = window->View();
        const TPoint a = view.FromForm(from), b = view.FromForm(to);
        Headless::MouseDown(view, mbLeft, a.X, a.Y);
        // A move to the midpoint with the left button held, between down and up, lets the view see
        // a drag in progress rather than a plain click at the end point.
        Headless::MouseMove(view, (a.X + b.X) / 2, (a.Y + b.Y) / 2, {ssLeft});
        Headless::MouseMove(view, b.X, b.Y, {ssLeft});
        Headless::MouseUp(view, mbLeft, b.X, b.Y);
    }
    void pickFromPalette(const std::string& page, const std::string& className) {
        PaletteBar& palette = window->PaletteView();
        // The page's tab is clicked first, so the page holding the class's button is the current
        // one before the button is looked up.
        Headless::Click(*palette.TabFor(page), 4, 4);
        TSpeedButton* button = palette.ButtonFor(className);
        // An ASSERT in a void helper returns only from the helper, not from the test; the message
        // names the class that had no button.
        ASSERT_NE(button, nullptr) << className;
        Headless::Click(*button, 4, 4);
    }
    // Types text into the inspector's value field of the row at path and presses Enter.
    void typeValue(const std::string& path, const std::string& text) {
        InspectorPanel& inspector = window->Inspector();
        ASSERT_TRUE(inspector.SelectRow(path)) << path;
        TEdit& edit = inspector.ValueEdit();
        ASSERT_TRUE(edit.GetVisible()) << path;
        // Clearing first makes the typed text replace the current value instead of being added to
        // it.
        edit.SetText("");
        Headless::TypeText(edit, text);
        Headless::PressKey(edit, VK_RETURN);
    }
    // Undo goes through the Edit menu, as the user would use it, rather than through the document.
    void undo() { window->MenuItem("Edit", "Undo")->Click(); }
};

TEST_F(DesignerWindowTest, PlacesAMeterFromThePaletteEditsItInTheInspectorAndUndoes) {
    pickFromPalette("QEL-Gui", "TMeter");
    // The class's button stays down while it waits to be placed; after the click it is released
    // again.
    EXPECT_TRUE(window->PaletteView().ButtonFor("TMeter")->GetDown());
    clickForm(40, 40);

    DesignDocument& document = window->Document();
    ASSERT_EQ(document.Components().size(), 1u);
    auto* meter = dynamic_cast<Meter::TMeter*>(document.Components().front());
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->GetLeft(), 40);
    EXPECT_EQ(meter->GetTop(), 40);
    EXPECT_TRUE(document.Selection().Contains(meter));
    // Placed: back to selecting, and the inspector shows the new meter.
    EXPECT_FALSE(window->PaletteView().ButtonFor("TMeter")->GetDown());
    // The selector shows the inspected component as "Name: Class".
    EXPECT_EQ(window->Inspector().Selector().GetText(), meter->GetName() + ": TMeter");

    typeValue("Left", "64");
    EXPECT_EQ(meter->GetLeft(), 64);

    InspectorPanel& inspector = window->Inspector();
    ASSERT_TRUE(inspector.SelectRow("MeterLayout"));
    TComboBox& list = inspector.ValueList();
    ASSERT_TRUE(list.GetVisible());
    const int32_t circ300 = list.GetItems()->IndexOf("mlCirc300");
    ASSERT_GE(circ300, 0);
    const auto before = meter->GetMeterLayout();
    // Chooses mlCirc300, or item 0 if mlCirc300 is already the current item, so the layout changes
    // whatever the meter starts with.
    list.ChooseItem(circ300 == list.GetItemIndex() ? 0 : circ300);
    const auto after = meter->GetMeterLayout();
    EXPECT_NE(after, before);

    // Undo gives the document a fresh form: the meter is found again by its name.
    auto meterNow = [&] { return dynamic_cast<Meter::TMeter*>(document.FindComponent("Meter1")); };
    // Three undos step back through the three edits in reverse: first the layout (Left stays 64),
    // then Left (back to 40), then the placement itself.
    undo();
    ASSERT_NE(meterNow(), nullptr);
    EXPECT_EQ(meterNow()->GetMeterLayout(), before);
    EXPECT_EQ(meterNow()->GetLeft(), 64);
    undo();
    ASSERT_NE(meterNow(), nullptr);
    EXPECT_EQ(meterNow()->GetLeft(), 40);
    // The inspector follows the replaced form.
    EXPECT_EQ(window->Inspector().Rows().Find("Left")->value, "40");
    undo();
    EXPECT_TRUE(document.Components().empty());
}

TEST_F(DesignerWindowTest, DragMovesTheControlAndTheRubberBandSelectsWithHandles) {
    DesignDocument& document = window->Document();
    TComponent* left =
        PlaceComponent(document, FindClass("TButton"), document.Form(), Bounds(16, 16, 80, 24))
            .component;
    TComponent* right =
        PlaceComponent(document, FindClass("TEdit"), document.Form(), Bounds(120, 16, 80, 24))
            .component;
    auto* button = dynamic_cast<TControl*>(left);
    // The drag starts inside the button (16..96 by 16..40) and moves by (16, 8), so the button
    // goes from (16, 16) to (32, 24).
    dragForm(Point(30, 24), Point(46, 32));
    EXPECT_EQ(button->GetLeft(), 32);
    EXPECT_EQ(button->GetTop(), 24);

    // A band from empty space across both selects them.
    dragForm(Point(8, 100), Point(150, 30));
    // The band runs from bottom left to top right and covers x 8..150, y 30..100; the button
    // (32..112, 24..48) and the edit (120..200, 16..40) each lie only partly inside, and both are
    // selected.
    EXPECT_EQ(document.Selection().Count(), 2);
    EXPECT_TRUE(document.Selection().Contains(left));
    EXPECT_TRUE(document.Selection().Contains(right));

    // A multiple selection marks each control with grey handles just outside its corners, and
    // leaves the control itself uncovered.
    auto picture = CaptureControl(window->View());
    // The button drawn alone gives the reference for its own top-left pixel, compared below.
    auto alone = CaptureControl(*button);
    for (TControl* control : {button, dynamic_cast<TControl*>(right)}) {
        const TPoint corner = window->View().FromForm(FormRect(*control).TopLeft());
        // The pixel one step up and left of each control's top-left corner belongs to a handle.
        EXPECT_EQ(picture->GetCanvas()->GetPixels(corner.X - 1, corner.Y - 1), clGray)
            << control->GetName();
    }
    const TPoint buttonAt = window->View().FromForm(FormRect(*button).TopLeft());
    // The control's own top-left pixel equals that of the control drawn alone, so the handle does
    // not paint over it.
    EXPECT_EQ(picture->GetCanvas()->GetPixels(buttonAt.X, buttonAt.Y),
              alone->GetCanvas()->GetPixels(0, 0));

    // Shift-click takes one out again; Delete removes what is left selected.
    clickForm(130, 20, {ssShift});
    EXPECT_FALSE(document.Selection().Contains(right));
    const std::string leftName = left->GetName();  // left is gone after Delete
    Headless::PressKey(window->View(), VK_DELETE);
    EXPECT_EQ(document.FindComponent(leftName), nullptr);
    EXPECT_NE(document.FindComponent(right->GetName()), nullptr);
}

TEST_F(DesignerWindowTest, TheFormViewPaintsTheControlsAsAtRunTime) {
    DesignDocument& document = window->Document();
    auto* bar = dynamic_cast<TControl*>(
        PlaceComponent(document, FindClass("TGradFill"), document.Form(), Bounds(40, 40, 64, 32))
            .component);
    ASSERT_NE(bar, nullptr);
    // With nothing selected, no handles are drawn over the bar in the capture.
    document.Selection().Clear();
    auto inView = CaptureControl(window->View());
    auto alone = CaptureControl(*bar);
    // Each sample point lies inside the 64 x 32 bar; offset from the bar's origin in the view it
    // must match the same offset in the bar drawn alone.
    const TPoint origin = window->View().FromForm(Point(40, 40));
    for (const TPoint p : {Point(8, 8), Point(32, 16), Point(60, 28)})
        EXPECT_EQ(inView->GetCanvas()->GetPixels(origin.X + p.X, origin.Y + p.Y),
                  alone->GetCanvas()->GetPixels(p.X, p.Y))
            << p.X << "," << p.Y;
}

TEST_F(DesignerWindowTest, TheWheelScrollsAFormLargerThanTheViewAndPlacingFollows) {
    DesignDocument& document = window->Document();
    document.Form().SetBounds(0, 0, 2000, 1600);
    FormView& view = window->View();
    // Two notches down scroll vertically, one notch with Shift scrolls horizontally; (48, 96)
    // means 48 pixels per notch: 1 x 48 across, 2 x 48 down.
    Headless::MouseWheel(view, 50, 50, -2 * WHEEL_DELTA);
    Headless::MouseWheel(view, 50, 50, -WHEEL_DELTA, {ssShift});
    EXPECT_EQ(view.Scroll(), Point(48, 96));
    // Never past the form's edge.
    Headless::MouseWheel(view, 50, 50, 10 * WHEEL_DELTA);
    EXPECT_EQ(view.Scroll().Y, 0);
    // One notch down again leaves the scroll at (48, 48).
    Headless::MouseWheel(view, 50, 50, -WHEEL_DELTA);
    pickFromPalette(kStandardPage, "TButton");
    Headless::Click(view, 100, 100);
    ASSERT_EQ(document.Components().size(), 1u);
    const TPoint placedAt = view.ToForm(Point(100, 100));
    // With both offsets at 48, view point (100, 100) maps to form point 100 - kMargin + 48 on each
    // axis.
    EXPECT_EQ(placedAt, Point(100 - FormView::kMargin + 48, 100 - FormView::kMargin + 48));
    auto* button = dynamic_cast<TControl*>(document.Components().front());
    // The placed button's position is that form point snapped to the editor's grid.
    EXPECT_EQ(button->GetLeft(), SnapToGrid(placedAt.X, window->Editor().Grid));
    EXPECT_EQ(button->GetTop(), SnapToGrid(placedAt.Y, window->Editor().Grid));
}

TEST_F(DesignerWindowTest, TheMetersFileNameEditorOpensTheFileDialogAndUndoes) {
    DesignDocument& document = window->Document();
    TComponent* meter =
        PlaceComponent(document, FindClass("TMeter"), document.Form(), Bounds(8, 8, 160, 160))
            .component;
    const std::string picture = std::string(QEL_TEST_DATA_DIR) + "/graphics/core1.bmp";
    std::string filter, preset;
    // Stands in for the open dialog: records the filter and the preset file name it was opened
    // with and answers with the picture; any other kind of dialog gets false.
    Headless::SetDialogResponder([&](TCommonDialog& dialog) {
        auto* open = dynamic_cast<TOpenDialog*>(&dialog);
        if (!open) return false;
        filter = open->Filter;
        preset = open->FileName;
        open->FileName = picture;
        return true;
    });
    InspectorPanel& inspector = window->Inspector();
    ASSERT_TRUE(inspector.SelectRow("AnchorImage"));
    ASSERT_TRUE(inspector.DialogButton().GetVisible());
    Headless::Click(inspector.DialogButton(), 3, 3);
    EXPECT_EQ(filter, "Windows Bitmap Files|*.bmp|All Files|*.*");
    // The meter has no picture yet, so the dialog opens with no file name preset.
    EXPECT_EQ(preset, "");
    EXPECT_EQ(GetPropText(*document.FindComponent(meter->GetName()), "AnchorImage"), picture);
    undo();
    // After undo the meter is looked up again by its name, since the form was replaced.
    EXPECT_EQ(GetPropText(*document.FindComponent("Meter1"), "AnchorImage"), "");
}

TEST_F(DesignerWindowTest, TheFontRowOpensTheFontDialogAndUndoes) {
    DesignDocument& document = window->Document();
    TComponent* label =
        PlaceComponent(document, FindClass("TLabel"), document.Form(), Bounds(8, 8, 80, 16))
            .component;
    const std::string name = label->GetName();
    // Undo replaces the form, so the label is looked up by name each time.
    auto fontSize = [&] {
        return dynamic_cast<TControl*>(document.FindComponent(name))->GetFont()->GetSize();
    };
    const int32_t sizeBefore = fontSize();
    // The dialog sets size 20, so the starting size must differ for the change to be seen.
    ASSERT_NE(sizeBefore, 20);
    Headless::SetDialogResponder([](TCommonDialog& dialog) {
        auto* fonts = dynamic_cast<TFontDialog*>(&dialog);
        if (!fonts) return false;
        fonts->GetFont()->SetSize(20);
        return true;
    });
    InspectorPanel& inspector = window->Inspector();
    ASSERT_TRUE(inspector.SelectRow("Font"));
    ASSERT_TRUE(inspector.DialogButton().GetVisible());
    // The Font row is edited only through its dialog button; it shows no text field.
    EXPECT_FALSE(inspector.ValueEdit().GetVisible());
    Headless::Click(inspector.DialogButton(), 3, 3);
    EXPECT_EQ(fontSize(), 20);
    // The height follows the size: -27 is -20 * 96 / 72 rounded.
    EXPECT_EQ(GetPropText(*document.FindComponent(name), "Font.Height"), "-27");
    undo();
    EXPECT_EQ(fontSize(), sizeBefore);
}

TEST_F(DesignerWindowTest, GridSettingsFromTheMenuChangeSnappingAndShowTheirState) {
    // Menu paths name a submenu and its item separated by "|".
    window->MenuItem("Tools", "Grid settings|Step 16")->Click();
    EXPECT_EQ(window->Editor().Grid.step, 16);
    EXPECT_TRUE(window->MenuItem("Tools", "Grid settings|Step 16")->GetChecked());
    EXPECT_FALSE(window->MenuItem("Tools", "Grid settings|Step 8")->GetChecked());
    pickFromPalette(kStandardPage, "TButton");
    // With step 16, the click at (37, 21) is snapped so both coordinates become multiples of 16.
    clickForm(37, 21);
    auto* button = dynamic_cast<TControl*>(window->Document().Components().front());
    EXPECT_EQ(button->GetLeft() % 16, 0);
    EXPECT_EQ(button->GetTop() % 16, 0);

    // Snapping is toggled off, so the next placement keeps the clicked coordinates exactly.
    window->MenuItem("Tools", "Grid settings|Snap to grid")->Click();
    EXPECT_FALSE(window->MenuItem("Tools", "Grid settings|Snap to grid")->GetChecked());
    pickFromPalette(kStandardPage, "TLabel");
    clickForm(37, 101);
    auto* label = dynamic_cast<TControl*>(window->Document().Components().back());
    EXPECT_EQ(label->GetLeft(), 37);
    EXPECT_EQ(label->GetTop(), 101);
}

TEST_F(DesignerWindowTest, TabOrderModeShowsThePositionsAndClicksNumberTheControls) {
    DesignDocument& document = window->Document();
    std::vector<TControl*> edits;
    for (int32_t x : {16, 120, 224})
        edits.push_back(dynamic_cast<TControl*>(
            PlaceComponent(document, FindClass("TEdit"), document.Form(), Bounds(x, 16, 90, 24))
                .component));
    window->MenuItem("Tools", "Tab order mode")->Click();
    EXPECT_TRUE(window->MenuItem("Tools", "Tab order mode")->GetChecked());
    // Clicking edits 2, 0, 1 in turn gives them tab orders 0, 1, 2; read in placement order (edit
    // 0, 1, 2) that is 1, 2, 0, hence "120".
    for (int i : {2, 0, 1}) clickForm(edits[i]->GetLeft() + 40, 28);
    std::string order;
    for (TComponent* c : document.Components())
        order += std::to_string(dynamic_cast<TWinControl*>(c)->GetTabOrder());
    EXPECT_EQ(order, "120");
    // The positions show in yellow boxes at the controls' corners.
    auto picture = CaptureControl(window->View());
    const TPoint corner = window->View().FromForm(FormRect(*edits[0]).TopLeft());
    // One pixel inside the first edit's corner lies in its yellow number box.
    EXPECT_EQ(picture->GetCanvas()->GetPixels(corner.X + 1, corner.Y + 1), clYellow);
}

TEST_F(DesignerWindowTest, KeysOnTheFormViewMoveAndUndoAndTheNameCellExpandsSubObjects) {
    DesignDocument& document = window->Document();
    TComponent* placed =
        PlaceComponent(document, FindClass("TButton"), document.Form(), Bounds(16, 16, 80, 24))
            .component;
    const std::string name = placed->GetName();
    auto left = [&] { return dynamic_cast<TControl*>(document.FindComponent(name))->GetLeft(); };
    FormView& view = window->View();
    view.SetFocus();
    // Each arrow press moves the selected button by one pixel: 16 to 18 after two.
    Headless::PressKey(view, VK_RIGHT);
    Headless::PressKey(view, VK_RIGHT);
    EXPECT_EQ(left(), 18);
    // Ctrl+Z on the view undoes only the last press, so each move is its own undo step: back to
    // 17.
    Headless::PressKey(view, 'Z', {ssCtrl});
    EXPECT_EQ(left(), 17);

    InspectorPanel& inspector = window->Inspector();
    // Sub-object rows start collapsed; a click on the row's name cell expands them and a second
    // click collapses them.
    EXPECT_EQ(inspector.Rows().Find("Font.Name"), nullptr);
    ASSERT_TRUE(inspector.SelectRow("Font"));
    TDrawGrid& grid = inspector.Grid();
    const TRect nameCell = grid.CellRect(0, grid.GetRow());
    Headless::Click(grid, nameCell.Left + 4, nameCell.Top + 4);
    ASSERT_NE(inspector.Rows().Find("Font.Name"), nullptr);
    Headless::Click(grid, nameCell.Left + 4, nameCell.Top + 4);
    EXPECT_EQ(inspector.Rows().Find("Font.Name"), nullptr);
}

TEST_F(DesignerWindowTest, PreviewRunsTheFormOutsideDesignMode) {
    DesignDocument& document = window->Document();
    PlaceComponent(document, FindClass("TMeter"), document.Form(), Bounds(8, 8, 160, 160));
    window->MenuItem("Tools", "Run preview")->Click();
    TForm* preview = window->PreviewForm();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->GetVisible());
    // The preview form and its meter are not in design mode, while the designed form below keeps
    // its csDesigning state.
    EXPECT_FALSE(preview->GetComponentState().Contains(csDesigning));
    auto* meter = dynamic_cast<Meter::TMeter*>(preview->FindComponent("Meter1"));
    ASSERT_NE(meter, nullptr);
    EXPECT_FALSE(meter->GetComponentState().Contains(csDesigning));
    // The preview meter keeps the bounds it was placed with.
    EXPECT_EQ(meter->GetBoundsRect(), Bounds(8, 8, 160, 160));
    // The designed form is untouched.
    EXPECT_TRUE(document.Form().GetComponentState().Contains(csDesigning));
}

TEST_F(DesignerWindowTest, TheSelectorChoosesWhatIsInspectedAndBadNamesAreRefusedAloud) {
    DesignDocument& document = window->Document();
    TComponent* first =
        PlaceComponent(document, FindClass("TEdit"), document.Form(), Bounds(8, 8, 80, 24))
            .component;
    TComponent* second =
        PlaceComponent(document, FindClass("TEdit"), document.Form(), Bounds(8, 48, 80, 24))
            .component;
    TComboBox& selector = window->Inspector().Selector();
    const int32_t firstEntry = selector.GetItems()->IndexOf(first->GetName() + ": TEdit");
    ASSERT_GE(firstEntry, 0);
    selector.ChooseItem(firstEntry);
    EXPECT_EQ(document.Selection().Items(), std::vector<TComponent*>{first});
    // Entry 0 is the form: choosing it empties the selection and the inspector shows the form's
    // own rows.
    selector.ChooseItem(0);  // the form
    EXPECT_TRUE(document.Selection().Empty());
    EXPECT_EQ(window->Inspector().Rows().Find("Name")->value, document.Form().GetName());

    selector.ChooseItem(selector.GetItems()->IndexOf(first->GetName() + ": TEdit"));
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {{"2fast", false}, {"has space", false}, {"", false}, {"Amount", true}};
    for (const auto& c : cases) {
        const std::string before = first->GetName();
        typeValue("Name", c.name);
        EXPECT_EQ(first->GetName() == c.name, c.accepted) << c.name;
        // An accepted name leaves the status empty; a refused one puts a message there and keeps
        // the old name.
        EXPECT_EQ(window->Status().empty(), c.accepted) << c.name << ": " << window->Status();
        if (!c.accepted) {
            EXPECT_EQ(first->GetName(), before);
        }
    }
    // Another component already has this name, so it is refused and the edit stays "Amount".
    typeValue("Name", second->GetName());  // taken
    EXPECT_EQ(first->GetName(), "Amount");
    EXPECT_FALSE(window->Status().empty());
}

TEST_F(DesignerWindowTest, ATypedValueIsKeptWhenTheUserClicksAnotherRow) {
    DesignDocument& document = window->Document();
    TComponent* placed =
        PlaceComponent(document, FindClass("TButton"), document.Form(), Bounds(16, 16, 80, 24))
            .component;
    const std::string name = placed->GetName();
    InspectorPanel& inspector = window->Inspector();
    ASSERT_TRUE(inspector.SelectRow("Caption"));
    TEdit& edit = inspector.ValueEdit();
    edit.SetFocus();
    edit.SetText("");
    Headless::TypeText(edit, "Start");
    // No Enter: a click on the name of the row above moves on.
    TDrawGrid& grid = inspector.Grid();
    // The row just above Caption, whose value must stay unchanged when its name cell is clicked.
    const int32_t above = grid.GetRow() - 1;
    const std::string abovePath = inspector.Rows().Rows()[above].path;
    const std::string aboveValue = GetPropText(*document.FindComponent(name), abovePath);
    const TRect aboveName = grid.CellRect(0, above);
    // The click on another row's name commits the pending text to Caption even without Enter.
    Headless::Click(grid, aboveName.Left + 4, aboveName.Top + 4);
    EXPECT_EQ(GetPropText(*document.FindComponent(name), "Caption"), "Start");
    EXPECT_EQ(inspector.CurrentPath(), abovePath);
    // The value went to the row it was typed in, not to the row clicked.
    EXPECT_EQ(GetPropText(*document.FindComponent(name), abovePath), aboveValue);
}

TEST_F(DesignerWindowTest, UnsavedChangesAreSavedDiscardedOrKeptBeforeTheyWouldBeLost) {
    DesignDocument& document = window->Document();
    auto placeLabel = [&] {
        PlaceComponent(document, FindClass("TLabel"), document.Form(), Bounds(8, 8, 60, 16));
    };
    // Sets the answer the next modal question receives.
    auto answer = [](TModalResult result) {
        Headless::SetModalResponder([result](TCustomForm& form) { form.SetModalResult(result); });
    };
    placeLabel();
    // The question closed without an answer: nothing is lost, nothing closes.
    window->MenuItem("File", "New")->Click();
    EXPECT_EQ(document.Components().size(), 1u);
    window->MenuItem("File", "Exit")->Click();
    EXPECT_TRUE(window->GetVisible());

    // Answering No discards the unsaved label and New clears the document.
    answer(mrNo);
    window->MenuItem("File", "New")->Click();
    EXPECT_TRUE(document.Components().empty());

    const std::string path = std::string(QEL_TEST_OUTPUT_DIR) + "/designer-ui-unsaved.qfm";
    std::filesystem::remove(path);
    Headless::SetDialogResponder([&](TCommonDialog& dialog) {
        dynamic_cast<TSaveDialog&>(dialog).FileName = path;
        return true;
    });
    placeLabel();
    // Save As writes the file and the document counts as unmodified again.
    window->MenuItem("File", "Save As")->Click();
    EXPECT_FALSE(document.Modified());
    placeLabel();
    // The second label makes the document modified again; answering Yes saves it before New clears
    // it.
    answer(mrYes);
    window->MenuItem("File", "New")->Click();
    EXPECT_TRUE(document.Components().empty());
    std::ifstream saved(path);
    const std::string text((std::istreambuf_iterator<char>(saved)), {});
    // Label2 was placed after the Save As, so it is in the file only if the Yes answer saved the
    // latest state.
    EXPECT_NE(text.find("object Label2: TLabel"), std::string::npos) << text;
}

TEST_F(DesignerWindowTest, TheAlignMenuSetsAnchorsAndAlignOfTheSelection) {
    DesignDocument& document = window->Document();
    TComponent* placed =
        PlaceComponent(document, FindClass("TEdit"), document.Form(), Bounds(16, 16, 80, 24))
            .component;
    const std::string name = placed->GetName();
    auto edit = [&] { return dynamic_cast<TControl*>(document.FindComponent(name)); };
    // Each anchor item toggles its anchor: from {akLeft, akTop} (as the undo below shows), akRight
    // is added and then akTop removed, leaving {akLeft, akRight}.
    window->MenuItem("Align", "Anchors|akRight")->Click();
    window->MenuItem("Align", "Anchors|akTop")->Click();
    EXPECT_EQ(edit()->GetAnchors(), (TAnchors{akLeft, akRight}));
    // The popup handler sets the check marks from the selection's current anchors.
    window->Menu("Align")->OnPopup(nullptr);
    EXPECT_TRUE(window->MenuItem("Align", "Anchors|akRight")->GetChecked());
    EXPECT_FALSE(window->MenuItem("Align", "Anchors|akTop")->GetChecked());
    // Undo takes back only the last toggle, so akTop comes back and akRight stays.
    undo();
    EXPECT_EQ(edit()->GetAnchors(), (TAnchors{akLeft, akTop, akRight}));

    window->MenuItem("Align", "Align property|alTop")->Click();
    EXPECT_EQ(edit()->GetAlign(), alTop);
    // With alTop the edit spans the form's client width.
    EXPECT_EQ(edit()->GetWidth(), document.Form().GetClientRect().Width());
}

TEST_F(DesignerWindowTest, TheSearchFieldFiltersTheButtonsAcrossPages) {
    PaletteBar& palette = window->PaletteView();
    // The search matches class names regardless of case and across pages: "grid" finds both grids.
    Headless::TypeText(palette.SearchField(), "grid");
    std::set<std::string> hints;
    for (TSpeedButton* b : palette.ClassButtons()) hints.insert(b->GetHint());
    EXPECT_EQ(hints, (std::set<std::string>{"TStringGrid", "TDrawGrid"}));
    // Clearing the search shows the current page's full set of buttons again.
    palette.SearchField().SetText("");
    EXPECT_EQ(palette.ClassButtons().size(),
              window->Palette().Classes(palette.CurrentPage()).size());
}

TEST_F(DesignerWindowTest, AFormThatCannotBeReadOpensNothingAndSaysWhere) {
    DesignDocument& document = window->Document();
    PlaceComponent(document, FindClass("TLabel"), document.Form(), Bounds(8, 8, 60, 16));
    const std::string path = std::string(QEL_TEST_OUTPUT_DIR) + "/designer-ui-broken.qfm";
    {
        std::ofstream out(path);
        out << "object Form1: TForm\n  Left = 1\n  object X: TNoSuchWidget\n  end\nend\n";
    }
    EXPECT_FALSE(window->OpenFile(path));
    EXPECT_NE(window->Status().find(":3:"), std::string::npos) << window->Status();
    // The failed open leaves the current document, with its one label, as it was.
    EXPECT_EQ(document.Components().size(), 1u);
}

}  // namespace
}  // namespace qeldesigner
