#pragma once
// Menus: items in a tree under a popup menu, shown at a screen point. On the headless backend
// the popup responder picks the item the user would click (none installed: nothing is picked).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls.h"

namespace qel {

class TMenu;

class TMenuItem : public TComponent {
  public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;  // frees the items below it

    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool value) { FChecked = value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    bool IsLine() const { return FCaption == "-"; }
    // The picture shown beside the caption; assigning copies it.
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* value);
    bool HasBitmap() const { return FBitmap && !FBitmap->Empty(); }
    std::string Hint;
    int32_t GroupIndex = 0;
    bool RadioItem = false;
    int32_t ShortCut = 0;

    int GetCount() const { return static_cast<int>(FItems.size()); }
    TMenuItem* GetItem(int Index) const;  // nullptr out of range
    TMenuItem* operator[](int Index) const { return GetItem(Index); }
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Remove(TMenuItem* Item);
    void Delete(int Index);  // removes and frees
    void Clear();            // frees all items below
    int IndexOf(const TMenuItem* Item) const;
    // The item below this one whose caption (without '&') equals ACaption, any letter case.
    TMenuItem* Find(const std::string& ACaption) const;
    TMenuItem* GetParent() const { return FParent; }
    // The menu the item belongs to, through its parents.
    TMenu* GetMenu() const;

    // Fires OnClick (when the item is enabled).
    virtual void Click();
    TNotifyEvent OnClick;

  private:
    friend class TMenu;
    std::string FCaption;
    bool FChecked = false, FEnabled = true, FVisible = true;
    std::unique_ptr<TBitmap> FBitmap;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;  // set on the root item of a menu
};

class TMenu : public TComponent {
  public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    TMenuItem* GetItems() const { return FItems; }

  private:
    TMenuItem* FItems;  // the invisible root item, owned by the menu
};

enum TPopupAlignment : uint8_t { paLeft, paRight, paCenter };

class TPopupMenu : public TMenu {
  public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;  // controls that use it forget it

    // Shows the menu at the screen point and clicks the item the user picks, if any. Returns
    // that item, or nullptr when the menu was dismissed.
    virtual TMenuItem* Popup(int32_t X, int32_t Y);
    bool AutoPopup = true;
    TPopupAlignment Alignment = paLeft;
    // The control that was right-clicked to open the menu.
    TComponent* GetPopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* value) { FPopupComponent = value; }
    TNotifyEvent OnPopup;

  private:
    friend struct MenuLinks;
    TComponent* FPopupComponent = nullptr;
    std::vector<TControl*> FLinked;
};

// Removes '&' markers (a doubled "&&" stands for one '&').
std::string StripHotkey(const std::string& caption);

}  // namespace qel
