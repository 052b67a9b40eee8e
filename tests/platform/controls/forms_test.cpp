/*
 * Tests forms through the headless backend. A modal dialog with default and cancel buttons is
 * ended by the modal responder's clicks, by keys, by Close or by a result set in code. Other tests
 * cover OnCloseQuery, the close actions that hide or free a form, and the screen cursor. The last
 * writes a form's components to text and reads them back with their nesting, references and event
 * bindings.
 */
#include <gtest/gtest.h>

#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/core/formfile.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

// A dialog with a text field and OK (Default) and Cancel (Cancel) buttons.
struct Dialog : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(100, 100, 240, 90);
        name = new TEdit(&form);
        name->SetParent(&form);
        name->SetBounds(8, 8, 150, 21);
        ok = new TButton(&form);
        ok->SetParent(&form);
        ok->SetBounds(8, 50, 75, 25);
        // OK ends a modal run with mrOk and answers Enter; Cancel ends it with mrCancel and
        // answers Escape.
        ok->ModalResult = mrOk;
        ok->Default = true;
        cancel = new TButton(&form);
        cancel->SetParent(&form);
        cancel->SetBounds(90, 50, 75, 25);
        cancel->ModalResult = mrCancel;
        cancel->Cancel = true;
        // Each close records whether its action was caHide, the action a modal run here closes
        // with.
        form.OnClose = [this](TObject*, TCloseAction& a) {
            closes.push_back(a == caHide ? "hide" : "other");
        };
    }
    void TearDown() override { Headless::Reset(); }
    TForm form{nullptr};
    TEdit* name;
    TButton *ok, *cancel;
    std::vector<std::string> closes;
};

TEST_F(Dialog, ResponderActsForTheUser) {
    bool shownDuringModal = false;
    Headless::SetModalResponder([&](TCustomForm& f) {
        // The responder runs during ShowModal, while the form is visible and modal.
        shownDuringModal = f.GetVisible() && f.IsModal();
        Headless::TypeText(*name, "Ada");
        Headless::Click(*ok, 10, 10);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(shownDuringModal);
    EXPECT_EQ(name->GetText(), "Ada");
    EXPECT_FALSE(form.GetVisible());
    EXPECT_FALSE(form.IsModal());
    EXPECT_EQ(closes, std::vector<std::string>{"hide"});
}

TEST_F(Dialog, KeysAndClosingEndTheModalForm) {
    // With no responder, or one that returns without setting a result, the run ends with mrCancel.
    // The \r typed into the edit acts as Enter.
    const struct {
        const char* what;
        std::function<void(TCustomForm&)> responder;
        TModalResult expected;
    } cases[] = {
        {"no responder", nullptr, mrCancel},
        {"Enter clicks the default button", [&](TCustomForm&) { Headless::TypeText(*name, "x\r"); },
         mrOk},
        {"Escape clicks the cancel button",
         [&](TCustomForm&) { Headless::PressKey(*name, VK_ESCAPE); }, mrCancel},
        {"Space on a focused button", [&](TCustomForm&) { Headless::PressKey(*ok, VK_SPACE); },
         mrOk},
        {"Close", [](TCustomForm& f) { f.Close(); }, mrCancel},
        {"a result set by code", [](TCustomForm& f) { f.SetModalResult(mrRetry); }, mrRetry},
        {"nothing happens", [](TCustomForm&) {}, mrCancel},
    };
    for (const auto& c : cases) {
        Headless::SetModalResponder(c.responder);
        // The same form is reused, and each run must leave it hidden.
        EXPECT_EQ(form.ShowModal(), c.expected) << c.what;
        EXPECT_FALSE(form.GetVisible()) << c.what;
    }
    form.Show();
    // A form that is already shown cannot be shown modally, so ShowModal throws.
    EXPECT_THROW(form.ShowModal(), Exception);
}

TEST_F(Dialog, CloseHidesOrFreesOrStays) {
    bool allow = false;
    // OnCloseQuery can veto Close: while can is false, the form stays visible.
    form.OnCloseQuery = [&](TObject*, bool& can) { can = allow; };
    form.Show();
    form.Close();
    EXPECT_TRUE(form.GetVisible());
    allow = true;
    form.Close();
    EXPECT_FALSE(form.GetVisible());

    bool destroyed = false;
    struct Watched : TForm {
        explicit Watched(bool* d) : TForm(nullptr), d_(d) {}
        // The destructor records that the form was deleted; the test itself never deletes it.
        ~Watched() override { *d_ = true; }
        bool* d_;
    };
    auto* freed = new Watched(&destroyed);
    freed->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    freed->Show();
    freed->Close();
    EXPECT_FALSE(destroyed) << "freed once the current message is handled";
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
}

TEST(Screen, CursorReachesTheBackend) {
    Headless::Reset();
    // A cursor set on Screen reaches the backend.
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Headless::Cursor(), crHourGlass);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(Headless::Cursor(), crDefault);
}

TEST(FormDescription, ControlsRoundTripWithNestingReferencesAndEvents) {
    TForm form(nullptr);
    form.SetName("Form1");
    form.SetCaption("Settings");
    form.SetBounds(10, 20, 300, 200);
    auto* menu = new TPopupMenu(&form);
    menu->SetName("Menu1");
    auto* item = new TMenuItem(&form);
    item->SetName("Item1");
    item->SetCaption("&Reset");
    menu->GetItems()->Add(item);
    auto* sub = new TMenuItem(&form);
    sub->SetName("Item2");
    sub->SetCaption("Deeper");
    item->Add(sub);
    auto* label = new TLabel(&form);
    label->SetName("Label1");
    label->SetParent(&form);
    label->SetCaption("Name:");
    label->GetFont()->SetStyle({fsBold});
    auto* edit = new TEdit(&form);
    edit->SetName("Edit1");
    edit->SetParent(&form);
    edit->SetBounds(60, 8, 100, 21);
    edit->SetText("it's");
    edit->SetPopupMenu(menu);
    auto* combo = new TComboBox(&form);
    combo->SetName("Combo1");
    combo->SetParent(&form);
    combo->SetStyle(csDropDownList);
    combo->GetItems()->SetText("red\ngreen");
    combo->SetItemIndex(1);
    combo->SetColor(clYellow);
    TEventBindings bindings;
    int clicks = 0;
    // Handlers are registered under a name and bound to an event by that name, so the text can
    // refer to them.
    bindings.Add("ItemClick", TNotifyEvent([&](TObject*) { ++clicks; }));
    bindings.Bind(*sub, "OnClick", "ItemClick");

    const std::string text = WriteComponentText(form, &bindings);
    EXPECT_EQ(text.find("TabStop"), std::string::npos) << "defaults are not written";
    EXPECT_NE(text.find("Font.Style = [fsBold]"), std::string::npos);
    EXPECT_NE(text.find("Color = clYellow"), std::string::npos);

    TForm copy(nullptr);
    // The reader resolves handler names through its own copy of the bindings.
    TEventBindings readBindings = bindings;
    ReadComponentText(text, copy, &readBindings);
    // Writing the copy again gives identical text, so nothing is lost in the round trip.
    EXPECT_EQ(WriteComponentText(copy, &readBindings), text);
    auto* edit2 = dynamic_cast<TEdit*>(copy.FindComponent("Edit1"));
    auto* combo2 = dynamic_cast<TComboBox*>(copy.FindComponent("Combo1"));
    auto* menu2 = dynamic_cast<TPopupMenu*>(copy.FindComponent("Menu1"));
    ASSERT_TRUE(edit2 && combo2 && menu2);
    EXPECT_EQ(edit2->GetParent(), &copy);
    EXPECT_EQ(edit2->GetText(), "it's");
    // The popup menu reference resolves to the copy's own menu, not the original's.
    EXPECT_EQ(edit2->GetPopupMenu(), menu2);
    // The combo's text comes from item index 1 of red and green.
    EXPECT_EQ(combo2->GetText(), "green");
    EXPECT_EQ(copy.GetCaption(), "Settings");
    // Find matches "Reset" to the caption "&Reset" and "deeper" to "Deeper", so it skips the
    // ampersand and ignores letter case.
    TMenuItem* deeper = menu2->GetItems()->Find("Reset")->Find("deeper");
    ASSERT_NE(deeper, nullptr);
    deeper->Click();
    // The click reaches the handler bound through the text.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(dynamic_cast<TLabel*>(copy.FindComponent("Label1"))
                    ->GetFont()
                    ->GetStyle()
                    .Contains(fsBold));
}

}  // namespace
}  // namespace qel
