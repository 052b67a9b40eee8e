// The platform's own popup menu window: submenus open beside their item on hover and close when
// the pointer moves to another item, a click on a submenu's item keeps the parent menu, and the
// keys navigate as on the desktop.
#include <gtest/gtest.h>

#include "platform/controls/menus.h"
#include "platform/controls/menus_internal.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

constexpr int32_t kRow = 20;  // the height of an item's row; rows start at y = 1

// Open, Recent (a.mol, b.mol), a line, Close.
struct PopupWindow : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        for (const char* caption : {"Open", "Recent", "-", "Close"}) add(menu.GetItems(), caption);
        recent = menu.GetItems()->GetItem(1);
        add(recent, "a.mol");
        add(recent, "b.mol");
    }
    void TearDown() override { Headless::Reset(); }
    TMenuItem* add(TMenuItem* parent, const std::string& caption) {
        auto* item = new TMenuItem(&menu);
        item->SetCaption(caption);
        parent->Add(item);
        return item;
    }
    // The submenu window shown besides root, or nullptr.
    static TCustomForm* Submenu(const TCustomForm& root) {
        for (int i = 0; i < Screen->GetFormCount(); ++i) {
            TCustomForm* f = Screen->GetForm(i);
            if (f != &root && f->GetVisible()) return f;
        }
        return nullptr;
    }
    static int32_t RowY(int row) { return 1 + row * kRow + kRow / 2; }
    // Runs the menu at (100, 80) with act driving its root window.
    TMenuItem* Run(const std::function<void(TCustomForm&)>& act) {
        Headless::SetModalResponder(act);
        TMenuItem* chosen = RunPopupWindow(menu, 100, 80);
        Application->ProcessMessages();
        return chosen;
    }
    TPopupMenu menu{nullptr};
    TMenuItem* recent = nullptr;
};

TEST_F(PopupWindow, HoverOpensTheSubmenuBesideItsItemAndAnotherItemClosesIt) {
    TMenuItem* chosen = Run([&](TCustomForm& root) {
        Headless::MouseMove(root, 30, RowY(1));
        TCustomForm* sub = Submenu(root);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->GetLeft(), root.GetLeft() + root.GetWidth() - 2);
        EXPECT_EQ(sub->GetTop(), root.GetTop() + kRow);
        Headless::MouseMove(root, 30, RowY(0));
        EXPECT_EQ(Submenu(root), nullptr) << "the pointer went to Open";

        Headless::Click(root, 30, RowY(1));  // clicking Recent keeps the menu
        sub = Submenu(root);
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(root.GetVisible());
        EXPECT_EQ(root.GetModalResult(), mrNone);
        Headless::MouseMove(*sub, 20, RowY(1));
        Headless::Click(*sub, 20, RowY(1));
    });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetCaption(), "b.mol");
}

TEST_F(PopupWindow, KeysMoveOpenCloseAndChoose) {
    const struct {
        const char* name;
        std::vector<uint16_t> keys;
        const char* chosen;  // nullptr: dismissed
    } cases[] = {
        {"Down skips nothing at first", {VK_DOWN, VK_RETURN}, "Open"},
        {"Down steps over the line", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, "Close"},
        {"Up wraps to the last", {VK_UP, VK_RETURN}, "Close"},
        {"Right opens on the first item",
         {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN},
         "b.mol"},
        {"Enter opens too", {VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN}, "a.mol"},
        {"Left closes the submenu",
         {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN},
         "Open"},
        {"Escape closes one level",
         {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_DOWN, VK_RETURN},
         "Close"},
        {"Escape at the top dismisses", {VK_DOWN, VK_ESCAPE}, nullptr},
    };
    for (const auto& c : cases) {
        TMenuItem* chosen = Run([&](TCustomForm& root) {
            for (uint16_t key : c.keys) Headless::PressKey(root, key);
        });
        if (!c.chosen) {
            EXPECT_EQ(chosen, nullptr) << c.name;
        } else {
            ASSERT_NE(chosen, nullptr) << c.name;
            EXPECT_EQ(chosen->GetCaption(), c.chosen) << c.name;
        }
    }
}

TEST_F(PopupWindow, AClickOutsideDismissesAndNoSubmenuStaysOpen) {
    TMenuItem* chosen = Run([&](TCustomForm& root) {
        Headless::MouseMove(root, 30, RowY(1));
        ASSERT_NE(Submenu(root), nullptr);
        Headless::Click(root, -30, RowY(1));
    });
    EXPECT_EQ(chosen, nullptr);
    for (int i = 0; i < Screen->GetFormCount(); ++i) EXPECT_FALSE(Screen->GetForm(i)->GetVisible());
}

}  // namespace
}  // namespace qel
