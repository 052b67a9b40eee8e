/*
 * Tests the text form format: a component tree with its properties, children, references and bound
 * events is written, read back and written again. It also covers hand-written syntax, when Loaded
 * runs, errors carrying line numbers, and building a tree from text or a file. The Form fixture
 * registers two named handlers that add to pings. build() makes a root with a panel and an inner
 * widget that the root owns but whose parent is the panel. It adds Buddy references in both
 * directions and two bound events.
 */
#include "platform/core/formfile.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/core/stream_fixture.h"

namespace qel {
namespace {

using namespace streamtest;

// Looks up an owned component by name; yields nullptr if it is missing or is not a TWidget.
TWidget* child(TComponent& root, const char* name) {
    return dynamic_cast<TWidget*>(root.FindComponent(name));
}

struct Form : ::testing::Test {
    Form() {
        // "RootPing" adds 1 and "Number" adds its argument, so calling both after the round trip
        // gives 1 + 10 = 11.
        bindings.Add("RootPing", TNotifyEvent([this](TObject*) { ++pings; }));
        bindings.Add("Number",
                     std::function<void(TObject*, int)>([this](TObject*, int n) { pings += n; }));
    }
    // A root with a nested child, a grandchild, a reference, a sub-object and events.
    std::unique_ptr<TWidget> build() {
        auto root = std::make_unique<TWidget>(nullptr);
        root->SetName("Root");
        // The caption mixes a line break, an apostrophe and bytes above 127, then 150 more
        // characters, so quoting, character codes and long strings are all written.
        root->Caption = "Line 1\r\nIt's \xE9t\xE9";
        root->Caption += std::string(150, 'x');
        root->SetCount(-7);
        root->Ratio = 0.1;
        // Big lies outside the 32-bit range, and Count is negative.
        root->Big = -9000000000;
        root->Shape = shTriangle;
        root->Options = {opWide, opTall};
        root->Color = 0x00FF00;
        root->Enabled = false;
        root->Style.Width = 5;
        root->Items = {"a", "", "c'd"};
        auto* panel = new TWidget(root.get());
        panel->SetName("Panel");
        panel->SetParentWidget(root.get());
        panel->Left = 12;
        // Owned by the root but parented to the panel, so the writer must nest it by parent and
        // not by owner.
        auto* inner = new TWidget(root.get());
        inner->SetName("Inner");
        inner->SetParentWidget(panel);
        inner->Buddy = root.get();
        root->Buddy = inner;
        bindings.Bind(*root, "OnPing", "RootPing");
        bindings.Bind(*inner, "OnNumber", "Number");
        return root;
    }
    TEventBindings bindings;
    int pings = 0;
};

TEST_F(Form, RoundTripKeepsEveryProperty) {
    auto original = build();
    // Writing the read copy must reproduce the text byte for byte.
    const std::string text = WriteComponentText(*original, &bindings);

    TWidget copy(nullptr);
    // A separate copy of the bindings is used for reading.
    TEventBindings readBindings = bindings;
    ReadComponentText(text, copy, &readBindings);
    EXPECT_EQ(WriteComponentText(copy, &readBindings), text);

    EXPECT_EQ(copy.GetName(), "Root");
    EXPECT_EQ(copy.Caption, original->Caption);
    EXPECT_EQ(copy.GetCount(), -7);
    EXPECT_EQ(copy.Ratio, 0.1);
    EXPECT_EQ(copy.Big, -9000000000);
    EXPECT_EQ(copy.Shape, shTriangle);
    EXPECT_EQ(copy.Options, (TOptions{opWide, opTall}));
    EXPECT_EQ(copy.Color, 0x00FF00u);
    EXPECT_FALSE(copy.Enabled);
    EXPECT_EQ(copy.Style.Width, 5);
    EXPECT_EQ(copy.Items, original->Items);
    TWidget* panel = child(copy, "Panel");
    TWidget* inner = child(copy, "Inner");
    ASSERT_TRUE(panel && inner);
    EXPECT_EQ(panel->Left, 12);
    EXPECT_EQ(panel->Parent, &copy);
    EXPECT_EQ(inner->Parent, panel);
    EXPECT_EQ(inner->Buddy, &copy);
    EXPECT_EQ(copy.Buddy, inner);
    copy.OnPing(&copy);
    inner->OnNumber(inner, 10);
    EXPECT_EQ(pings, 11);
}

// Big is written even at 0, while the other properties at their defaults are left out. Loose has
// no parent, so it appears at the root level, before A.
TEST_F(Form, DefaultsAreNotWrittenAndNestingFollowsParents) {
    TWidget root(nullptr);
    root.SetName("W");
    auto* a = new TWidget(&root);
    a->SetName("A");
    a->SetParentWidget(&root);
    auto* loose = new TWidget(&root);  // no parent: written at the root level, first
    loose->SetName("Loose");
    EXPECT_EQ(WriteComponentText(root),
              "object W: TWidget\n  Big = 0\n"
              "  object Loose: TWidget\n    Big = 0\n  end\n"
              "  object A: TWidget\n    Big = 0\n  end\n"
              "end\n");
}

// Keywords in any case, "+" joining strings across lines, #-codes and #$-hex codes, a doubled
// quote, $-hex integers, an exponent, a dotted sub-object property, empty list and set, and an
// unnamed child.
TEST_F(Form, ReadsHandWrittenSyntax) {
    const char* text =
        "OBJECT Root: TWidget\n"
        "  Caption = 'abc' + \n"
        "    'def'#13#10'x''y'#$41\n"
        "  Ratio = -2.5E-3\n"
        "  Count = $10\n"
        "  Style.Tint = $0000FF\n"
        "  Items = ()\n"
        "  Options = [ ]\n"
        "  object : TWidget\n  end\n"
        "End\n";
    TWidget root(nullptr);
    ReadComponentText(text, root);
    EXPECT_EQ(root.Caption, "abcdef\r\nx'yA");
    EXPECT_EQ(root.Ratio, -2.5e-3);
    EXPECT_EQ(root.GetCount(), 16);
    EXPECT_EQ(root.Style.Tint, 0x0000FFu);
    EXPECT_TRUE(root.Options.Empty());
    EXPECT_EQ(root.ComponentCount(), 1);
}

// Buddy = Late is a forward reference to a child defined later. It must be resolved, and
// properties set after the children must be applied, before any Loaded runs. Loaded then runs root
// first, then the children in file order.
TEST_F(Form, LoadedRunsOnceEverythingIsSetRootFirst) {
    const char* text =
        "object Root: TWidget\n"
        "  Buddy = Late\n"
        "  object Early: TWidget\n"
        "    Buddy = Late\n"
        "    Count = 8\n"
        "  end\n"
        "  object Late: TWidget\n"
        "    Caption = 'late'\n"
        "  end\n"
        "  Count = 5\n"
        "  Caption = 'after the children'\n"
        "end\n";
    TWidget root(nullptr);
    std::vector<std::string> order;
    // The log is a static pointer, so it is cleared once reading is done, before order goes out of
    // scope.
    TWidget::LoadedLog = &order;
    ReadComponentText(text, root);
    TWidget::LoadedLog = nullptr;
    EXPECT_EQ(order, (std::vector<std::string>{"Root", "Early", "Late"}));
    EXPECT_EQ(root.LoadedSnapshot, (TWidget::Snapshot{5, "after the children", "Late", true, 2}));
    EXPECT_EQ(child(root, "Early")->LoadedSnapshot, (TWidget::Snapshot{8, "", "Late", true, 0}));
    EXPECT_EQ(root.SetterLog, std::vector<std::string>{"Count loading"});
    EXPECT_FALSE(root.GetComponentState().Contains(csLoading));
    EXPECT_FALSE(child(root, "Late")->GetComponentState().Contains(csLoading));
    EXPECT_FALSE(child(root, "Late")->GetComponentState().Contains(csReading));
}

// Each case gives the line the error must name and a fragment of its message, and every message
// starts with "Line N:". A missing final "end" is reported one line past the text's last line.
TEST_F(Form, MalformedDescriptionsNameTheLineAndLeaveNothingBehind) {
    const struct {
        const char* text;
        int line;
        const char* fragment;
    } cases[] = {
        {"object R: TWidget\n  Caption = 'open\nend\n", 2, "unterminated"},
        {"object R: TWidget\n  object A: TWidget\n  end\n", 4, "'end' expected"},
        {"object R: TWidget\n  object A: TNoSuchClass\n  end\nend\n", 2, "TNoSuchClass"},
        {"object R: TWidget\n  object A: TWidget\n    Nope = 1\n  end\nend\n", 3, "Nope"},
        {"object R: TWidget\n  Shape = shHexagon\nend\n", 2, "Shape"},
        {"object R: TWidget\n  Options = [opBold, opNone]\nend\n", 2, "Options"},
        {"object R: TWidget\n  Count = 'text'\nend\n", 2, "Count"},
        {"object R: TWidget\n  Count = 99999999999\nend\n", 2, "Count"},
        {"object R: TWidget\n  Ratio = $10\nend\n", 2, "Ratio"},
        {"object R: TWidget\n  Style = 1\nend\n", 2, "Style"},
        {"object R: TWidget\n  object A: TWidget\n  end\n  object A: TWidget\n  end\nend\n", 4,
         "duplicate"},
        {"object R: TWidget\n  object A: TWidget\n    Buddy = Ghost\n  end\nend\n", 3, "Ghost"},
        {"object R: TWidget\n  OnPing = NoSuchHandler\nend\n", 2, "NoSuchHandler"},
        {"object R: TWidget\n  OnPing = Number\nend\n", 2, "OnPing"},
        {"object R: TWidget\n  Caption = #300\nend\n", 2, "character code"},
        {"object R: TWidget\nend\nend\n", 3, "after the final"},
        {"object R: TStyle\nend\n", 1, "TStyle"},
        {"\n\n  Caption = 'x'\n", 3, "'object' expected"},
        {"object R: TWidget\n  Count 3\nend\n", 2, "'=' expected"},
        {"object R: TWidget\n  Count = ?\nend\n", 2, "value expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TWidget root(nullptr);
        try {
            ReadComponentText(c.text, root, &bindings);
            ADD_FAILURE() << "no error";
        } catch (const EFormFileError& e) {
            EXPECT_EQ(e.Line, c.line) << e.Message;
            EXPECT_NE(e.Message.find(c.fragment), std::string::npos) << e.Message;
            EXPECT_EQ(e.Message.rfind("Line " + std::to_string(c.line) + ":", 0), 0u);
        }
        // A failed read leaves no children behind and does not leave the root in the loading
        // state.
        EXPECT_EQ(root.ComponentCount(), 0);
        EXPECT_FALSE(root.GetComponentState().Contains(csLoading));
    }
}

TEST_F(Form, CreateFromTextBuildsTheWholeTreeOrNothing) {
    TComponent owner(nullptr);
    const std::string text = WriteComponentText(*build(), &bindings);
    // The built tree is owned by owner; deleting it empties owner again before the broken case.
    TComponent* made = CreateComponentFromText(text, &owner, &bindings);
    ASSERT_NE(dynamic_cast<TWidget*>(made), nullptr);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(made->ComponentCount(), 2);
    delete made;

    // Inserts an unknown property before the final "end", so the error comes after the whole tree
    // has been read. The owner must still end up with no components.
    const std::string broken = text.substr(0, text.rfind("end")) + "  Nope = 1\nend\n";
    EXPECT_THROW(CreateComponentFromText(broken, &owner, &bindings), EFormFileError);
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_THROW(CreateComponentFromText("object X: TNope\nend\n", &owner), EFormFileError);
}

TEST_F(Form, FilesRoundTripAndMissingFilesFail) {
    const std::string file = std::string(QEL_TEST_OUTPUT_DIR) + "/formfile_roundtrip.txt";
    auto original = build();
    WriteComponentFile(file, *original, &bindings);
    TEventBindings readBindings = bindings;
    // A tree read back from the file must write the same text as the original.
    std::unique_ptr<TComponent> copy(CreateComponentFromFile(file, nullptr, &readBindings));
    EXPECT_EQ(WriteComponentText(*copy, &readBindings), WriteComponentText(*original, &bindings));
    TWidget root(nullptr);
    EXPECT_THROW(ReadComponentFile(file + ".missing", root), EFOpenError);
}

// With AllowUnknown, an unknown handler name leaves the event empty but keeps the name, so it is
// written back unchanged.
TEST_F(Form, UnknownHandlersAreKeptByNameWhenAllowed) {
    TEventBindings permissive;
    permissive.AllowUnknown = true;
    TWidget root(nullptr);
    ReadComponentText("object R: TWidget\n  OnPing = Elsewhere\nend\n", root, &permissive);
    EXPECT_FALSE(root.OnPing);
    EXPECT_NE(WriteComponentText(root, &permissive).find("OnPing = Elsewhere"), std::string::npos);
}

}  // namespace
}  // namespace qel
