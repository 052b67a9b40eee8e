/*
 * Implements the menu item tree, the menu that owns its root item, and popup menus linked to
 * controls. Items hold raw pointers to their children and to their parent. Insert first detaches
 * an item from its old parent. An item's destructor frees its children and then unlinks itself, so
 * deleting an item keeps the tree consistent. Popup asks the backend first and falls back to the
 * platform's own window, then clicks the chosen leaf. MenuLinks fills two hooks at static
 * initialization, and the registrations give streaming names, defaults and children.
 */
#include "platform/controls/menus.h"

#include <algorithm>

#include "platform/controls/controls_internal.h"
#include "platform/controls/menus_internal.h"

namespace qel {

std::string StripHotkey(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // A doubled "&&" keeps one '&'; a single or trailing '&' is dropped. Example: "Save &&
            // &Exit" becomes "Save & Exit".
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    Clear();
    // Clear runs first, so the children go before this item leaves its parent's list.
    if (FParent) FParent->Remove(this);
}

TBitmap* TMenuItem::GetBitmap() {
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    return FBitmap.get();
}

void TMenuItem::SetBitmap(TBitmap* value) {
    if (value)
        GetBitmap()->Assign(value);
    else
        FBitmap.reset();
}

TMenuItem* TMenuItem::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) return nullptr;
    return FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(GetCount(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    // Walks from this item up to the root. Inserting an item below itself or below its own
    // descendant would make a cycle.
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == Item) throw Exception("A menu item cannot be inserted below itself");
    if (Item->FParent) Item->FParent->Remove(Item);
    // The index is clamped after the item has left its old parent. So moving an item within the
    // same parent counts indices without it, and Insert(99, x) on three children appends at 3.
    Index = std::clamp(Index, 0, GetCount());
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    // An item that is not a child is ignored, and its FParent is left untouched.
    if (it == FItems.end()) return;
    FItems.erase(it);
    Item->FParent = nullptr;
}

// An out-of-range index gives nullptr from GetItem, and deleting nullptr does nothing.
void TMenuItem::Delete(int Index) { delete GetItem(Index); }

void TMenuItem::Clear() {
    while (!FItems.empty()) delete FItems.back();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenuItem* TMenuItem::Find(const std::string& ACaption) const {
    for (TMenuItem* item : FItems)
        if (SameText(StripHotkey(item->FCaption), StripHotkey(ACaption))) return item;
    return nullptr;
}

TMenu* TMenuItem::GetMenu() const {
    const TMenuItem* root = this;
    while (root->FParent) root = root->FParent;
    // Only a menu's root item has FMenu set. A detached subtree therefore yields nullptr.
    return root->FMenu;
}

void TMenuItem::Click() {
    if (FEnabled && OnClick) OnClick(this);
}

// The root item is created with the menu as its owner, and its FMenu is set, so GetMenu from any
// descendant finds this menu.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) {
    FItems->FMenu = this;
}

TMenu::~TMenu() = default;  // the root item is owned, so TComponent frees it

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() {
    // The loop iterates a copy, so it stays valid if SetPopupMenu changes FLinked, as
    // MenuLinks::link does.
    const std::vector<TControl*> linked = FLinked;
    for (TControl* c : linked) c->SetPopupMenu(nullptr);
}

TMenuItem* TPopupMenu::Popup(int32_t X, int32_t Y) {
    if (OnPopup) OnPopup(this);
    // If the backend gives an answer, it is used even when it holds nullptr. Only when there is no
    // answer does the platform window run.
    auto answer = backend::Current().TrackPopup(*this, X, Y);
    TMenuItem* chosen = answer ? *answer : RunPopupWindow(*this, X, Y);
    // A disabled, hidden or submenu item is not clicked, and Popup returns nullptr as if the menu
    // had been dismissed.
    if (!chosen || !chosen->GetEnabled() || !chosen->GetVisible() || chosen->GetCount() > 0)
        return nullptr;
    chosen->Click();
    return chosen;
}

struct MenuLinks {
    // Keeps FLinked in step with the controls that use the menu. Removing a control erases every
    // copy of it from the list.
    static void link(TPopupMenu* menu, TControl* control, bool on) {
        if (on)
            menu->FLinked.push_back(control);
        else
            std::erase(menu->FLinked, control);
    }
    static void autoPopup(TPopupMenu* menu, TControl* control, int32_t x, int32_t y) {
        // With AutoPopup off, nothing happens, and PopupComponent is not updated either.
        if (!menu->AutoPopup) return;
        menu->SetPopupComponent(control);
        // The click point arrives in the control's client coordinates, while Popup takes screen
        // coordinates.
        const TPoint p = control->ClientToScreen(Point(x, y));
        menu->Popup(p.X, p.Y);
    }
};

namespace {

const bool hooksInstalled = [] {
    PopupMenuLinkHook = &MenuLinks::link;
    AutoPopupHook = &MenuLinks::autoPopup;
    return true;
}();

// Collects a snapshot of the direct children, as TComponent pointers, for the streaming
// registration.
std::vector<TComponent*> itemsOf(TMenuItem& item) {
    std::vector<TComponent*> list;
    for (int i = 0; i < item.GetCount(); ++i) list.push_back(item.GetItem(i));
    return list;
}

const bool alignmentNames = RegisterEnum<TPopupAlignment>({"paLeft", "paRight", "paCenter"});

const bool itemPublished = PublishClass<TMenuItem, TComponent>("TMenuItem", [](auto& p) {
    p.Prop("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption).Default("");
    p.Prop("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked).Default(false);
    p.Prop("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled).Default(true);
    p.Prop("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible).Default(true);
    p.Prop("Hint", &TMenuItem::Hint, &TMenuItem::Hint).Default("");
    p.Prop("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::GroupIndex).Default(int64_t{0});
    p.Prop("RadioItem", &TMenuItem::RadioItem, &TMenuItem::RadioItem).Default(false);
    p.Prop("ShortCut", &TMenuItem::ShortCut, &TMenuItem::ShortCut).Default(int64_t{0});
    p.Event("OnClick", &TMenuItem::OnClick);
    p.Children(itemsOf);
    // A streamed item is attached to a menu's root item or to a parent item. Under any other
    // parent it stays unattached.
    p.ParentSetter([](TMenuItem& item, TComponent& parent) {
        if (auto* menu = dynamic_cast<TMenu*>(&parent)) menu->GetItems()->Add(&item);
        if (auto* owner = dynamic_cast<TMenuItem*>(&parent)) owner->Add(&item);
    });
});

const bool menuPublished = PublishClass<TMenu, TComponent>(
    "TMenu", [](auto& p) { p.Children([](TMenu& m) { return itemsOf(*m.GetItems()); }); });

const bool popupPublished = PublishClass<TPopupMenu, TMenu>("TPopupMenu", [](auto& p) {
    p.Prop("Alignment", &TPopupMenu::Alignment, &TPopupMenu::Alignment).Default(paLeft);
    p.Prop("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::AutoPopup).Default(true);
    p.Event("OnPopup", &TPopupMenu::OnPopup);
});

}  // namespace

}  // namespace qel
