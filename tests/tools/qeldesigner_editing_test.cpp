// Selecting, placing, moving and arranging controls with the mouse and keys.

#include <gtest/gtest.h>

#include "platform/backend/inputcodes.h"
#include "tests/tools/qeldesigner_support.h"
#include "tools/qeldesigner/design_editor.h"

namespace qeldesigner {
namespace {

using namespace testing;
using qel::TPoint;
using qel::TRect;

// A panel-like control that takes other controls inside it.
class TTestPanel : public qel::TCustomControl {
  public:
    // csAcceptsControls is added to the inherited style so placed controls can take this panel as
    // their parent; 120 by 80 is its size until placement sets its bounds.
    explicit TTestPanel(qel::TComponent* owner) : qel::TCustomControl(owner) {
        ControlStyle = ControlStyle + qel::TControlStyle{qel::csAcceptsControls};
        SetBounds(0, 0, 120, 80);
    }
};
// Registering at namespace scope runs before any test, so TTestPanel can be placed by name; the
// bool only keeps the registration's result.
const bool testPanelPublished = qel::PublishClass<TTestPanel, qel::TCustomControl>(
    "TTestPanel", [](auto& p) { p.Publish("Align", "Anchors"); });

// The rectangle spans x 10 to 110 and y 20 to 70 with right and bottom exclusive, so its last
// pixels are 109 and 69 and its middles are 60 and 45. A point a few pixels outside a corner, as
// (7, 17) or (111, 71), still hits it, but (113, 73) does not; a point on an edge away from its
// middle, as (30, 20), hits nothing.
TEST(DesignerGeometry, HandlesSitOnCornersAndEdgeMiddles) {
    const TRect r = qel::Rect(10, 20, 110, 70);
    const struct {
        TPoint p;
        SizingHandle handle;
    } cases[] = {
        {{10, 20}, shTopLeft},      {{7, 17}, shTopLeft}, {{60, 20}, shTop},
        {{109, 20}, shTopRight},    {{109, 45}, shRight}, {{109, 69}, shBottomRight},
        {{111, 71}, shBottomRight}, {{60, 69}, shBottom}, {{10, 69}, shBottomLeft},
        {{10, 45}, shLeft},         {{60, 45}, shNone},   {{30, 20}, shNone},
        {{113, 73}, shNone},
    };
    for (const auto& c : cases) EXPECT_EQ(HandleAt(r, c.p), c.handle) << c.p.X << "," << c.p.Y;
}

// ResizeRect keeps at least one pixel: the left edge dragged 100 to the right stops at 49, one
// short of right 50, and the top edge dragged 50 down stops at 29; the top handle ignores dx.
// Snapping rounds to the nearest multiple of 8 and a tie goes up: 4 becomes 8, 12 becomes 16 and
// -12 becomes -8, while -5 becomes -8. With the second grid flag false, 13 is returned as it is.
TEST(DesignerGeometry, ResizingStopsAtTheOppositeEdgeAndSnappingRoundsToTheNearestStep) {
    const TRect r = qel::Rect(10, 10, 50, 30);
    EXPECT_EQ(ResizeRect(r, shLeft, 100, 0), qel::Rect(49, 10, 50, 30));
    EXPECT_EQ(ResizeRect(r, shBottomRight, -5, 4), qel::Rect(10, 10, 45, 34));
    EXPECT_EQ(ResizeRect(r, shTop, 7, 50), qel::Rect(10, 29, 50, 30));
    const GridSettings grid{8, true, true};
    const struct {
        int32_t value, snapped;
    } cases[] = {{0, 0}, {3, 0}, {4, 8}, {11, 8}, {12, 16}, {-3, 0}, {-5, -8}, {-12, -8}};
    for (const auto& c : cases) EXPECT_EQ(SnapToGrid(c.value, grid), c.snapped) << c.value;
    EXPECT_EQ(SnapToGrid(13, GridSettings{8, false, true}), 13);
}

// Snapping is off so drags and key moves work in whole pixels. Place leaves each new control
// selected, so the selection is cleared to start every test with none.
struct DesignerEditing : ::testing::Test {
    DesignDocument document;
    DesignEditor editor{document};
    DesignerEditing() {
        editor.Grid.snap = false;
        Place(document, "TButton", qel::Bounds(10, 10, 60, 20));   // Button1
        Place(document, "TButton", qel::Bounds(100, 10, 60, 20));  // Button2
        Place(document, "TEdit", qel::Bounds(10, 100, 80, 20));    // Edit1
        document.Selection().Clear();
    }
    // Names in selection order, for comparing with the expected lists.
    std::vector<std::string> selected() const {
        std::vector<std::string> names;
        for (qel::TComponent* c : document.Selection().Items()) names.push_back(c->GetName());
        return names;
    }
    void click(TPoint p, qel::TShiftState shift = {}) {
        editor.MouseDown(p, shift);
        editor.MouseUp(p, shift);
    }
    // The move adds ssLeft to the given shift so the editor sees the left button held between
    // press and release.
    void drag(TPoint from, TPoint to, qel::TShiftState shift = {}) {
        editor.MouseDown(from, shift);
        editor.MouseMove(to, shift + qel::TShiftState{qel::ssLeft});
        editor.MouseUp(to, shift);
    }
};

// Button1 spans 10 to 70 across and Button2 100 to 160, so (20, 15) and (110, 15) hit them and
// (300, 200) is bare form. None of these clicks is an undo step: the last step is still the
// placing of Edit1 and nothing can be redone.
TEST_F(DesignerEditing, ClickSelectsShiftClickTogglesAndAClickOnTheFormClears) {
    click({20, 15});
    EXPECT_EQ(selected(), std::vector<std::string>{"Button1"});
    click({110, 15}, {qel::ssShift});
    EXPECT_EQ(selected(), (std::vector<std::string>{"Button1", "Button2"}));
    click({20, 15}, {qel::ssShift});
    EXPECT_EQ(selected(), std::vector<std::string>{"Button2"});
    click({300, 200});
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(document.CanRedo());
    EXPECT_EQ(document.UndoLabel(), "Place TEdit");  // selecting is no change of the form
}

TEST_F(DesignerEditing, TheRubberBandSelectsWhatItTouches) {
    const struct {
        TPoint from, to;
        std::vector<std::string> names;
    } cases[] = {
        {{5, 5}, {200, 40}, {"Button1", "Button2"}},            // wholly inside
        {{65, 25}, {105, 5}, {"Button1", "Button2"}},           // partly inside counts
        {{0, 50}, {300, 90}, {}},                               // between them
        {{69, 29}, {99, 99}, {}},                               // the excluded edges do not
        {{300, 300}, {0, 0}, {"Button1", "Button2", "Edit1"}},  // any corner may start it
    };
    // The cases run one after another on the same editor, each drag replacing the selection.
    // Button2 starts at x 100 and Edit1 at y 100, so a band reaching 99 stops one pixel short of
    // both.
    for (const auto& c : cases) {
        drag(c.from, c.to);
        EXPECT_EQ(selected(), c.names) << c.from.X << "," << c.from.Y;
    }
}

// Undo rebuilds the form while the band is open; the release is then measured against the new
// form, which still holds both buttons.
TEST_F(DesignerEditing, AFormReplacedDuringARubberBandLeavesTheBandWorking) {
    editor.MouseDown({300, 200}, {});
    ASSERT_TRUE(document.Undo());  // takes Edit1 away and makes a new form object
    editor.MouseUp({0, 0}, {});
    EXPECT_EQ(selected(), (std::vector<std::string>{"Button1", "Button2"}));
}

// Pressing on Button1 while it is already selected drags the whole selection. The ten moves end at
// (30, 35), 10 right and 20 down from the press, so Button1 goes from (10, 10) to (20, 30) and
// Edit1 from (10, 100) to (20, 120); all the moves make a single Move step, and one Undo restores
// both.
TEST_F(DesignerEditing, DraggingMovesTheWholeSelectionAsOneUndoStep) {
    document.Selection().Set({document.FindComponent("Button1"), document.FindComponent("Edit1")});
    editor.MouseDown({20, 15}, {});
    for (int i = 1; i <= 10; ++i) editor.MouseMove({20 + i, 15 + 2 * i}, {qel::ssLeft});
    editor.MouseUp({30, 35}, {});
    EXPECT_EQ(ControlNamed(document, "Button1").GetBoundsRect().TopLeft(), (TPoint{20, 30}));
    EXPECT_EQ(ControlNamed(document, "Edit1").GetBoundsRect().TopLeft(), (TPoint{20, 120}));
    EXPECT_EQ(document.UndoLabel(), "Move");
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(ControlNamed(document, "Edit1").GetBoundsRect().TopLeft(), (TPoint{10, 100}));
    EXPECT_EQ(document.UndoLabel(), "Place TEdit");
}

// KeyDown returns true for a key it handles. After Escape the release applies nothing, and no undo
// step is left behind.
TEST_F(DesignerEditing, EscapeDuringADragPutsEverythingBack) {
    click({20, 15});
    const std::string before = document.FormText();
    editor.MouseDown({20, 15}, {});
    editor.MouseMove({80, 90}, {qel::ssLeft});
    EXPECT_TRUE(editor.KeyDown(qel::VK_ESCAPE, {}));
    editor.MouseUp({80, 90}, {});
    EXPECT_EQ(document.FormText(), before);
    EXPECT_EQ(document.UndoLabel(), "Place TEdit");
}

// The bounds build up step by step on Button1, starting at 10, 10, 60, 20. Right moves it 1 pixel
// and Ctrl+Down one grid step of 8, taking the top from 10 to 18. Shift+Left shrinks the width
// from 60 to 59 and Shift+Down grows the height from 20 to 21, while Shift+Ctrl+Up shrinks the
// height by a step to 13. A key the editor does not handle returns false.
TEST_F(DesignerEditing, ArrowKeysMoveByAPixelOrAGridStepAndShiftArrowsSize) {
    click({20, 15});
    editor.Grid.step = 8;
    const struct {
        uint16_t key;
        qel::TShiftState shift;
        TRect bounds;
    } steps[] = {
        {qel::VK_RIGHT, {}, qel::Bounds(11, 10, 60, 20)},
        {qel::VK_DOWN, {qel::ssCtrl}, qel::Bounds(11, 18, 60, 20)},
        {qel::VK_LEFT, {qel::ssShift}, qel::Bounds(11, 18, 59, 20)},
        {qel::VK_DOWN, {qel::ssShift}, qel::Bounds(11, 18, 59, 21)},
        {qel::VK_UP, {qel::ssShift, qel::ssCtrl}, qel::Bounds(11, 18, 59, 13)},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(editor.KeyDown(s.key, s.shift));
        EXPECT_EQ(ControlNamed(document, "Button1").GetBoundsRect(), s.bounds) << s.key;
    }
    EXPECT_FALSE(editor.KeyDown('A', {}));
}

TEST_F(DesignerEditing, AlignAndSameSizeFollowTheFirstSelected) {
    {
        // ChangeScope, held for the braces, records the change under the label Set up; Button2
        // goes to 100, 40 with size 30 by 10.
        ChangeScope change(document, "Set up");
        ControlNamed(document, "Button2").SetBounds(100, 40, 30, 10);
    }
    const struct {
        AlignEdge edge;
        TRect second;
    } cases[] = {
        {AlignEdge::Lefts, qel::Bounds(10, 40, 30, 10)},
        {AlignEdge::Rights, qel::Bounds(40, 40, 30, 10)},
        {AlignEdge::Tops, qel::Bounds(100, 10, 30, 10)},
        {AlignEdge::Bottoms, qel::Bounds(100, 20, 30, 10)},
        {AlignEdge::HorizontalCentres, qel::Bounds(25, 40, 30, 10)},
        {AlignEdge::VerticalCentres, qel::Bounds(100, 15, 30, 10)},
    };
    // Button1 is selected first and stays the reference at 10, 10, 60, 20, with right 70, bottom
    // 30 and centre (40, 20). Button2, 30 by 10, moves to match: Rights puts its left at 70 - 30 =
    // 40 and Bottoms its top at 30 - 10 = 20, while the centres give 40 - 15 = 25 and 20 - 5 = 15.
    // Undo after each case puts Button2 back for the next.
    for (const auto& c : cases) {
        document.Selection().Set(
            {document.FindComponent("Button1"), document.FindComponent("Button2")});
        AlignSelection(document, c.edge);
        EXPECT_EQ(ControlNamed(document, "Button2").GetBoundsRect(), c.second);
        EXPECT_EQ(ControlNamed(document, "Button1").GetBoundsRect(), qel::Bounds(10, 10, 60, 20));
        ASSERT_TRUE(document.Undo());
    }
    // Edit1 is first now, so Button1 takes its width of 80; Both changes nothing more because both
    // heights are already 20.
    document.Selection().Set({document.FindComponent("Edit1"), document.FindComponent("Button1")});
    MakeSameSize(document, SizeMatch::Width);
    EXPECT_EQ(ControlNamed(document, "Button1").GetBoundsRect(), qel::Bounds(10, 10, 80, 20));
    MakeSameSize(document, SizeMatch::Both);
    EXPECT_EQ(ControlNamed(document, "Button1").GetBoundsRect(), qel::Bounds(10, 10, 80, 20));
}

// With a class picked, a drag draws the new control's rectangle. The panel sits at 200, 100, so
// the form rectangle 210, 130 to 250, 150 becomes 10, 30 to 50, 50 in panel coordinates. FormRect
// maps it back, and DesignControlAt returns the button rather than the panel beneath it.
TEST_F(DesignerEditing, PlacingGoesIntoTheContainerUnderThePointer) {
    qel::TControl& panel = Place(document, "TTestPanel", qel::Bounds(200, 100, 120, 80));
    editor.PickClass(qel::FindClass("TButton"));
    drag({210, 130}, {250, 150});
    qel::TControl& inside = ControlNamed(document, "Button3");
    EXPECT_EQ(inside.GetParent(), &panel);
    EXPECT_EQ(inside.GetBoundsRect(), qel::Rect(10, 30, 50, 50));
    EXPECT_EQ(FormRect(inside), qel::Rect(210, 130, 250, 150));
    EXPECT_EQ(DesignControlAt(document.Form(), {215, 135}), &inside);

    // Moving the panel with the button selected too moves the button only once.
    document.Selection().Set({&panel, &inside});
    // Only the panel moves: the button keeps its Left of 10 inside it, and its form position
    // follows to 210 + 5 = 215.
    MoveSelection(document, 5, 0);
    EXPECT_EQ(inside.GetLeft(), 10);
    EXPECT_EQ(FormRect(inside).Left, 215);

    // Deleting the panel takes its button with it; undo brings both back.
    document.Selection().Select(&panel);
    EXPECT_TRUE(editor.KeyDown(qel::VK_DELETE, {}));
    EXPECT_EQ(document.FindComponent("Button3"), nullptr);
    ASSERT_TRUE(document.Undo());
    ASSERT_NE(document.FindComponent("Button3"), nullptr);
    // The restored button's parent is the restored panel, named TestPanel1.
    EXPECT_EQ(ControlNamed(document, "Button3").GetParent(), document.FindComponent("TestPanel1"));
}

// In tab order mode, clicks number Edit1, Button2 and Button1 as 0, 1 and 2, in the order they are
// clicked, and the last undo step is Tab order.
TEST_F(DesignerEditing, TabOrderModeNumbersTheClickedControlsInOrder) {
    editor.SetTabOrderMode(true);
    for (TPoint p : {TPoint{20, 105}, TPoint{110, 15}, TPoint{20, 15}}) click(p);
    EXPECT_EQ(qel::GetPropText(*document.FindComponent("Edit1"), "TabOrder"), "0");
    EXPECT_EQ(qel::GetPropText(*document.FindComponent("Button2"), "TabOrder"), "1");
    EXPECT_EQ(qel::GetPropText(*document.FindComponent("Button1"), "TabOrder"), "2");
    EXPECT_EQ(document.UndoLabel(), "Tab order");
}

// alTop stretches Edit1 to the form's client width. The two Undos take back the anchors and then
// the align, restoring Edit1's placed bounds; SelectAll then lists all three controls.
TEST_F(DesignerEditing, AlignAndAnchorsChangeAsCommands) {
    document.Selection().Set({document.FindComponent("Edit1")});
    SetSelectionAlign(document, qel::alTop);
    EXPECT_EQ(ControlNamed(document, "Edit1").GetAlign(), qel::alTop);
    EXPECT_EQ(ControlNamed(document, "Edit1").GetWidth(), document.Form().GetClientWidth());
    SetSelectionAnchors(document, {qel::akLeft, qel::akRight});
    EXPECT_EQ(qel::GetPropText(ControlNamed(document, "Edit1"), "Anchors"), "[akLeft, akRight]");
    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(ControlNamed(document, "Edit1").GetBoundsRect(), qel::Bounds(10, 100, 80, 20));
    SelectAll(document);
    EXPECT_EQ(selected(), (std::vector<std::string>{"Button1", "Button2", "Edit1"}));
}

}  // namespace
}  // namespace qeldesigner

namespace qeldesigner {
namespace {

// The designed components paint as at run time, and a move repaints both places.
TEST(DesignerPainting, PlacedControlsPaintLiveAndAMoveRepaintsWhereTheyWere) {
    // The meter covers 10 to 130 across and 10 to 100 down; the pixel at (300, 250) lies outside
    // it and gives the plain form colour. More than 100 yellow pixels inside show the placed meter
    // painting with its own colour.
    DesignDocument document;
    qel::TControl& meter = testing::Place(document, "TMeter", qel::Bounds(10, 10, 120, 90));
    qel::SetPropText(meter, "ColorBakG", "clYellow");
    auto before = qel::CaptureControl(document.Form());
    const qel::TColor face = before->GetCanvas()->GetPixels(300, 250);
    int yellow = 0;
    for (int y = 10; y < 100; ++y)
        for (int x = 10; x < 130; ++x)
            yellow += before->GetCanvas()->GetPixels(x, y) == qel::clYellow;
    EXPECT_GT(yellow, 100);

    document.Selection().Select(&meter);
    // After a move of 200 to the right, every sampled pixel of the old area, every 7th each way,
    // must be plain form. The area from 210 to 330 must hold exactly as many yellow pixels as
    // before.
    MoveSelection(document, 200, 0);
    auto after = qel::CaptureControl(document.Form());
    for (int y = 10; y < 100; y += 7)
        for (int x = 10; x < 130; x += 7)
            ASSERT_EQ(after->GetCanvas()->GetPixels(x, y), face) << x << "," << y;
    int moved = 0;
    for (int y = 10; y < 100; ++y)
        for (int x = 210; x < 330; ++x)
            moved += after->GetCanvas()->GetPixels(x, y) == qel::clYellow;
    EXPECT_EQ(moved, yellow);
}

}  // namespace
}  // namespace qeldesigner

namespace qeldesigner {
namespace {

// A component that writes a value it refuses to read back.
class TTestStubborn : public qel::TGraphicControl {
  public:
    using qel::TGraphicControl::TGraphicControl;
    // Form text sets Mood through SetMood, which throws on sulky, while the public field can be
    // assigned directly; so text saying sulky can be written but not read back.
    std::string Mood = "calm";
    void SetMood(const std::string& value) {
        if (value == "sulky") throw qel::Exception("refuses to be sulky");
        Mood = value;
    }
};
const bool stubbornPublished = qel::PublishClass<TTestStubborn, qel::TGraphicControl>(
    "TTestStubborn",
    [](auto& p) { p.Prop("Mood", &TTestStubborn::Mood, &TTestStubborn::SetMood).Default("calm"); });

TEST(DesignerHistory, AStateThatCannotBeReadBackIsNotUndoneIntoAndNothingIsLost) {
    DesignDocument document;
    auto& stubborn = dynamic_cast<TTestStubborn&>(
        testing::Place(document, "TTestStubborn", qel::Bounds(8, 8, 40, 40)));
    {
        // Assigning the field skips SetMood, so the form now holds a value its own text cannot
        // restore.
        ChangeScope change(document, "Sulk");
        stubborn.Mood = "sulky";
    }
    MoveSelection(document, 5, 0);
    const std::string text = document.FormText();
    // Undoing the Move would go back to a state with Mood sulky, which cannot be read. Undo
    // returns false and leaves the form text, the undo label and the very same object in place,
    // still at 8 + 5 = 13.
    EXPECT_FALSE(document.Undo());
    EXPECT_EQ(document.FormText(), text);
    EXPECT_EQ(document.UndoLabel(), "Move");
    EXPECT_EQ(stubborn.GetLeft(), 13);  // the same object: the form was not replaced
}

}  // namespace
}  // namespace qeldesigner
