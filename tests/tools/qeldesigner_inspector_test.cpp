// The inspector's rows: order, values, kinds from the property editors, common properties of a
// multiple selection, nested rows, and dialogs recorded for undo.

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/mtproped.h"
#include "platform/controls/dialogs.h"
#include "tests/tools/qeldesigner_support.h"
#include "tools/qeldesigner/inspector_rows.h"

namespace qeldesigner {
namespace {

using namespace testing;

// Collects each row's path in the order Rows() gives, so a test can compare the whole sequence or
// find where a row stands.
std::vector<std::string> paths(const InspectorRows& inspector) {
    std::vector<std::string> p;
    for (const InspectorRow& row : inspector.Rows()) p.push_back(row.path);
    return p;
}

// std::find yields end() for an absent item, and end() minus begin() is the size, so a missing
// item returns list.size().
size_t indexOf(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<size_t>(std::find(list.begin(), list.end(), item) - list.begin());
}

// A single meter with ColorBakG set: Name must head the rows, the remaining rows must match the
// published properties, and sample rows must show the expected text and editor kind.
TEST(DesignerInspector, RowsFollowThePublishedOrderWithValuesAsDescriptionsShowThem) {
    DesignDocument document;
    qel::TControl& meter = Place(document, "TMeter", qel::Bounds(8, 8, 0, 0));
    qel::SetPropText(meter, "ColorBakG", "clYellow");
    InspectorRows inspector(document);
    const std::vector<std::string> rows = paths(inspector);
    ASSERT_EQ(rows.front(), "Name");
    EXPECT_EQ(inspector.Find("Name")->value, "Meter1");

    // Every published property but the events, in the class's order.
    std::vector<std::string> published;
    // The expected order comes from the class info itself; tkMethod properties (the events) are
    // skipped, and so is Name, since it already heads the rows.
    for (const qel::TPropInfo* p : qel::GetClassInfo(meter)->PublishedProps())
        if (p->Kind != qel::tkMethod && p->Name != "Name") published.push_back(p->Name);
    // Everything after the first row is compared, so any property the inspector reorders, adds or
    // drops fails here.
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.end()), published);

    // Class-typed properties show their type name in parentheses and expand into sub-rows; the two
    // picture properties show empty text and open a dialog.
    const struct {
        const char* path;
        const char* value;
        RowKind kind;
    } cases[] = {
        {"ColorBakG", "clYellow", RowKind::Dialog},
        {"MeterLayout", "mlCirc90", RowKind::ValueList},
        {"ScaleVisible", "True", RowKind::ValueList},
        {"NeedleLayout", "(TNeedleLayout)", RowKind::SubProperties},
        {"Font", "(TFont)", RowKind::SubProperties},
        {"AnchorImage", "", RowKind::Dialog},
        {"BackGroundImg", "", RowKind::Dialog},
        {"Left", "8", RowKind::Text},
    };
    // Find returns null for a path with no row, so ASSERT ends that case before the dereference;
    // the streamed path names the failing case.
    for (const auto& c : cases) {
        const InspectorRow* row = inspector.Find(c.path);
        ASSERT_NE(row, nullptr) << c.path;
        EXPECT_EQ(row->value, c.value) << c.path;
        EXPECT_EQ(row->kind, c.kind) << c.path;
    }
    // A boolean row offers exactly False then True; the layout and colour lists only need to
    // contain one known entry each.
    EXPECT_EQ(inspector.Values("ScaleVisible"), (std::vector<std::string>{"False", "True"}));
    const std::vector<std::string> layouts = inspector.Values("MeterLayout");
    EXPECT_NE(std::find(layouts.begin(), layouts.end(), "mlCirc180"), layouts.end());
    const std::vector<std::string> colours = inspector.Values("ColorBakG");
    EXPECT_NE(std::find(colours.begin(), colours.end(), "clBtnFace"), colours.end());
}

TEST(DesignerInspector, NestedRowsExpandAndSetMembersSwitchOneByOne) {
    DesignDocument document;
    qel::TControl& meter = Place(document, "TMeter", qel::Bounds(8, 8, 0, 0));
    qel::TControl& edit = Place(document, "TEdit", qel::Bounds(8, 200, 0, 0));
    document.Selection().Select(&meter);
    InspectorRows inspector(document);
    // Sub-rows exist only after their parent is expanded.
    EXPECT_EQ(inspector.Find("NeedleLayout.ColorBody"), nullptr);
    inspector.SetExpanded("NeedleLayout", true);
    const std::vector<std::string> rows = paths(inspector);
    // A sub-row follows its parent directly and sits one level deeper.
    EXPECT_EQ(indexOf(rows, "NeedleLayout.ColorBody"), indexOf(rows, "NeedleLayout") + 1);
    EXPECT_EQ(inspector.Find("NeedleLayout.ColorBody")->depth, 1);
    // SetValue returns nullopt on success and an error otherwise; the change is recorded under
    // "Set " followed by the full path.
    EXPECT_EQ(inspector.SetValue("NeedleLayout.HeadSize", "12"), std::nullopt);
    EXPECT_EQ(document.UndoLabel(), "Set NeedleLayout.HeadSize");

    document.Selection().Select(&edit);
    // A set property expands into one False/True row per member, and switching a member adds it to
    // the set's text.
    inspector.SetExpanded("Anchors", true);
    EXPECT_EQ(inspector.Find("Anchors")->value, "[akLeft, akTop]");
    EXPECT_EQ(inspector.Find("Anchors")->kind, RowKind::SubProperties);
    ASSERT_NE(inspector.Find("Anchors.akRight"), nullptr);
    EXPECT_EQ(inspector.Find("Anchors.akRight")->value, "False");
    EXPECT_EQ(inspector.SetValue("Anchors.akRight", "True"), std::nullopt);
    EXPECT_EQ(qel::GetPropText(edit, "Anchors"), "[akLeft, akTop, akRight]");
    EXPECT_EQ(inspector.Find("Anchors.akRight")->value, "True");
    // Only False or True is accepted; the first Undo below restores Anchors, which shows that the
    // refused value recorded no step.
    EXPECT_NE(inspector.SetValue("Anchors.akRight", "maybe"), std::nullopt);

    // Undo unwinds in reverse order: first the akRight switch, then the head size, which goes back
    // to 20. Components are looked up again by name.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(qel::GetPropText(*document.FindComponent("Edit1"), "Anchors"), "[akLeft, akTop]");
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(qel::GetPropText(*document.FindComponent("Meter1"), "NeedleLayout.HeadSize"), "20");
}

TEST(DesignerInspector, AMultipleSelectionShowsTheCommonPropertiesAndSetsThemAll) {
    DesignDocument document;
    qel::TControl& meter = Place(document, "TMeter", qel::Bounds(8, 8, 0, 0));
    qel::TControl& label = Place(document, "TLabel", qel::Bounds(8, 200, 0, 0));
    qel::TControl& other = Place(document, "TMeter", qel::Bounds(300, 8, 0, 0));
    document.Selection().Set({&meter, &label});
    InspectorRows inspector(document);
    // A multiple selection shows only the shared properties: Top differs (8 and 200), so it is
    // mixed, while both Lefts are 8; MeterLayout belongs to the meter alone, so it has no row.
    EXPECT_NE(inspector.Find("Top"), nullptr);
    EXPECT_TRUE(inspector.Find("Top")->mixed);
    EXPECT_FALSE(inspector.Find("Left")->mixed);
    EXPECT_EQ(inspector.Find("MeterLayout"), nullptr);
    // One name cannot fit two components, so Name is read-only and setting it fails.
    EXPECT_EQ(inspector.Find("Name")->kind, RowKind::ReadOnly);
    EXPECT_NE(inspector.SetValue("Name", "Both"), std::nullopt);

    // One SetValue writes Left on both selected controls and leaves the unselected meter at 300,
    // and a single Undo restores both, so the change is one undo step.
    EXPECT_EQ(inspector.SetValue("Left", "40"), std::nullopt);
    EXPECT_EQ(meter.GetLeft(), 40);
    EXPECT_EQ(ControlNamed(document, "Label1").GetLeft(), 40);
    EXPECT_EQ(other.GetLeft(), 300);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(ControlNamed(document, "Meter1").GetLeft(), 8);
    EXPECT_EQ(ControlNamed(document, "Label1").GetLeft(), 8);
}

TEST(DesignerInspector, NamesAreCheckedForSyntaxAndUniqueness) {
    DesignDocument document;
    Place(document, "TMeter", qel::Bounds(8, 8, 0, 0));
    Place(document, "TMeter", qel::Bounds(8, 200, 0, 0));
    InspectorRows inspector(document);
    // Accepted names begin with a letter or underscore and are unused. Refused: another
    // component's name even in a different case, a leading digit, a space, the empty name, the
    // form's name, and the words end and Object; Ending shows that only the whole word is refused.
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {{"Pressure", true}, {"_x1", true},        {"Meter1", false}, {"meter1", false},
                 {"1st", false},     {"two words", false}, {"", false},       {"Form1", false},
                 {"end", false},     {"Object", false},    {"Ending", true}};
    // The same component is reselected and the rows refreshed before each attempt, so every
    // accepted name renames it again; at the end it is Ending and the other meter is still Meter1.
    qel::TComponent* renamed = document.FindComponent("Meter2");
    for (const auto& c : cases) {
        document.Selection().Select(renamed);
        inspector.Refresh();
        EXPECT_EQ(!inspector.SetValue("Name", c.name).has_value(), c.accepted) << c.name;
    }
    EXPECT_NE(document.FindComponent("Ending"), nullptr);
    EXPECT_NE(document.FindComponent("Meter1"), nullptr);
}

TEST(DesignerInspector, TheMetersPictureNamesUseTheFileDialogAndItsChoiceIsUndoable) {
    // The test begins and ends with Headless::Reset, around the dialog responders it installs.
    qel::Headless::Reset();
    DesignDocument document;
    Place(document, "TMeter", qel::Bounds(8, 8, 0, 0));
    InspectorRows inspector(document);
    // Both picture properties get the file-name editor from Mtproped.
    for (const char* path : {"AnchorImage", "BackGroundImg"}) {
        auto editor = inspector.EditorFor(path);
        EXPECT_NE(dynamic_cast<qel::Mtproped::TFDFileNameProperty*>(editor.get()), nullptr) << path;
    }
    std::string filter, preset;
    // The responder records the open dialog's filter and preset name, then clears the name and
    // confirms; the reference dynamic_cast throws if some other kind of dialog arrives.
    qel::Headless::SetDialogResponder([&](qel::TCommonDialog& d) {
        auto& open = dynamic_cast<qel::TOpenDialog&>(d);
        filter = open.Filter;
        preset = open.FileName;
        open.FileName = "";
        return true;
    });
    // AnchorImage is cleared first, so the preset the dialog receives is expected to be empty.
    qel::SetPropText(*document.FindComponent("Meter1"), "AnchorImage", "");
    // A confirmed dialog counts as success even though the chosen name is empty.
    EXPECT_EQ(inspector.Edit("AnchorImage"), std::nullopt);
    EXPECT_EQ(filter, "Windows Bitmap Files|*.bmp|All Files|*.*");
    EXPECT_EQ(preset, "");

    // A colour chosen in the colour dialog is one undo step.
    qel::Headless::SetDialogResponder([](qel::TCommonDialog& d) {
        dynamic_cast<qel::TColorDialog&>(d).Color = qel::clNavy;
        return true;
    });
    // The colour editor records "Edit " plus the path, and undoing it brings back clWhite, the
    // meter's starting colour.
    EXPECT_EQ(inspector.Edit("ColorBakG"), std::nullopt);
    EXPECT_EQ(inspector.Find("ColorBakG")->value, "clNavy");
    EXPECT_EQ(document.UndoLabel(), "Edit ColorBakG");
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(qel::GetPropText(*document.FindComponent("Meter1"), "ColorBakG"), "clWhite");
    qel::Headless::Reset();
}

TEST(DesignerInspector, TheComponentSelectorListsTheFormAndItsComponents) {
    DesignDocument document;
    Place(document, "TButton", qel::Bounds(8, 8, 0, 0));
    Place(document, "TMeter", qel::Bounds(8, 80, 0, 0));
    InspectorRows inspector(document);
    // The form comes first, then each component in the order it was placed, each written as "Name:
    // Class".
    EXPECT_EQ(inspector.ComponentList(),
              (std::vector<std::string>{"Form1: TForm", "Button1: TButton", "Meter1: TMeter"}));
    ASSERT_TRUE(inspector.SelectComponent("Button1"));
    EXPECT_EQ(inspector.Find("Name")->value, "Button1");
    // Choosing the form empties the selection, and the rows then show the form itself; an unknown
    // name returns false.
    ASSERT_TRUE(inspector.SelectComponent("Form1"));
    EXPECT_TRUE(document.Selection().Empty());
    EXPECT_EQ(inspector.Find("Name")->value, "Form1");
    EXPECT_FALSE(inspector.SelectComponent("Nobody"));
}

}  // namespace
}  // namespace qeldesigner
