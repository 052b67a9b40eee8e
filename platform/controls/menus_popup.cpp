// The platform's own popup menu: a window of one row per visible item. An item with items below
// it opens them as a submenu beside it while the pointer rests on it (or Right or Enter is
// pressed), and the submenu closes when the pointer moves to another item of its parent (or Left
// or Escape is pressed). Up and Down move through the deepest open menu.

#include <algorithm>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus_internal.h"

namespace qel {

namespace {

// Height of an ordinary row; separator rows take kLineHeight instead.
constexpr int32_t kRowHeight = 20;
constexpr int32_t kLineHeight = 8;
// Caption x position. It leaves room for the bitmap at x 4 and the check mark at x 8.
constexpr int32_t kTextLeft = 24;
constexpr int32_t kMinWidth = 120;

class MenuLevel;

// The open menus, from the root (shown modally) to the deepest open submenu.
struct MenuChain {
    // levels[0] is the root level on RunPopupWindow's stack. Deeper levels are allocated with new
    // and released by CloseFrom.
    std::vector<MenuLevel*> levels;
    // Set by Finish; it is read only when the modal result is mrOk.
    TMenuItem* chosen = nullptr;
    void OpenBelow(size_t depth, int row, bool hoverFirst);
    void CloseFrom(size_t depth);
    void Finish(TMenuItem* item);
    void Key(uint16_t key);
};

class MenuLevel : public TCustomForm {
  public:
    MenuLevel(TMenuItem* root, MenuChain* chain, size_t depth)
        : TCustomForm(nullptr), FRoot(root), FChain(chain), FDepth(depth) {
        SetBorderStyle(bsNone);
        SetColor(clMenu);
        SetPopupWindow(true);
        // Only the root previews keys. Its KeyDown passes them to MenuChain::Key, which acts on
        // the deepest open level.
        KeyPreview = depth == 0;
        // Rows are built from visible items only, so row numbers index FRows, not the item's
        // children.
        for (int i = 0; i < root->GetCount(); ++i)
            if (root->GetItem(i)->GetVisible()) FRows.push_back(root->GetItem(i));
        int32_t width = kMinWidth, height = 2;
        for (TMenuItem* item : FRows) {
            // The extra 24 pixels leave room for the ">" submenu mark. Example: a caption 100
            // pixels wide gives 148, above kMinWidth.
            width = std::max(
                width, kTextLeft + 24 + GetCanvas()->TextWidth(StripHotkey(item->GetCaption())));
            // Height starts at 2 for the one-pixel frame. Example: two items and a separator give
            // 2+20+20+8=50.
            height += item->IsLine() ? kLineHeight : kRowHeight;
        }
        SetBounds(FLeft, FTop, width, height);
    }
    TMenuItem* Root() const { return FRoot; }
    int Hover() const { return FHover; }
    TMenuItem* Item(int row) const { return FRows[static_cast<size_t>(row)]; }
    bool Opens(int row) const {
        // A row of -1 (no hover) never opens. Disabled items with children do not open either.
        return row >= 0 && Item(row)->GetEnabled() && Item(row)->GetCount() > 0;
    }
    // The menu closed this level; later events for it are ignored.
    void Detach() { FChain = nullptr; }

    int32_t RowTop(int index) const {
        int32_t y = 1;
        for (int i = 0; i < index; ++i) y += Item(i)->IsLine() ? kLineHeight : kRowHeight;
        return y;
    }

    void SetHover(int row) {
        if (row == FHover) return;
        FHover = row;
        Invalidate();
    }

    // The next row up or down that is not a line, wrapping around.
    void StepHover(int step) {
        const int n = static_cast<int>(FRows.size());
        // With no hover, the row starts just outside the list, so the first step lands on row 0
        // going down or on row n-1 going up.
        int row = FHover < 0 ? (step > 0 ? -1 : n) : FHover;
        // The loop makes at most n tries. A menu of only separators keeps its hover. With no rows
        // the loop never runs, so there is no modulo by zero.
        for (int tries = 0; tries < n; ++tries) {
            row = (row + step + n) % n;
            if (!Item(row)->IsLine()) return SetHover(row);
        }
    }

  protected:
    void PaintWindow() override {
        TCanvas& c = *GetCanvas();
        c.GetPen()->SetColor(clBtnShadow);
        c.GetBrush()->SetStyle(bsClear);
        c.Rectangle(GetClientRect());
        c.GetBrush()->SetStyle(bsSolid);
        for (size_t i = 0; i < FRows.size(); ++i) PaintRow(c, static_cast<int>(i));
    }

    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override {
        TCustomForm::MouseMove(Shift, X, Y);
        // Positions outside the level or over a separator give -1. Those are ignored, so leaving
        // the menu keeps the hover and any open submenu.
        const int row = PtInRect(GetClientRect(), Point(X, Y)) ? RowAt(Y) : -1;
        if (!FChain || row < 0 || row == FHover) return;
        SetHover(row);
        // Hovering a row opens its submenu or closes every deeper level, so only one submenu per
        // level is open.
        if (Opens(row))
            FChain->OpenBelow(FDepth, row, false);
        else
            FChain->CloseFrom(FDepth + 1);
    }

    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
        TCustomForm::MouseUp(Button, Shift, X, Y);
        if (!FChain) return;
        // A release outside this level ends the whole menu with nullptr, which RunPopupWindow
        // reports as dismissed.
        if (!PtInRect(GetClientRect(), Point(X, Y))) return FChain->Finish(nullptr);
        const int row = RowAt(Y);
        // Clicks on separators and disabled items are ignored, and the menu stays open.
        if (row < 0 || !Item(row)->GetEnabled()) return;
        if (Opens(row)) return FChain->OpenBelow(FDepth, row, false);
        FChain->Finish(Item(row));
    }

    void KeyDown(uint16_t& Key, TShiftState Shift) override {
        TCustomForm::KeyDown(Key, Shift);
        if (FChain && Key) FChain->Key(Key);
        // Key is zeroed, so the key is not handled any further.
        Key = 0;
    }

  private:
    int RowAt(int32_t y) const {
        for (size_t i = 0; i < FRows.size(); ++i) {
            const int32_t top = RowTop(static_cast<int>(i));
            const int32_t h = FRows[i]->IsLine() ? kLineHeight : kRowHeight;
            // A y over a separator yields -1, so separators can never be hovered or chosen.
            if (y >= top && y < top + h) return FRows[i]->IsLine() ? -1 : static_cast<int>(i);
        }
        return -1;
    }

    void PaintRow(TCanvas& c, int index) {
        TMenuItem* item = Item(index);
        const int32_t top = RowTop(index);
        if (item->IsLine()) {
            c.GetPen()->SetColor(clBtnShadow);
            c.MoveTo(2, top + kLineHeight / 2);
            c.LineTo(GetWidth() - 2, top + kLineHeight / 2);
            return;
        }
        // A disabled row is never highlighted, even while hovered.
        const bool hot = index == FHover && item->GetEnabled();
        c.GetBrush()->SetColor(hot ? clHighlight : clMenu);
        c.FillRect(Rect(1, top, GetWidth() - 1, top + kRowHeight));
        if (item->HasBitmap()) c.Draw(4, top + 2, item->GetBitmap());
        c.GetBrush()->SetStyle(bsClear);
        c.GetFont()->SetColor(!item->GetEnabled() ? clGrayText
                              : hot               ? clHighlightText
                                                  : clMenuText);
        if (item->GetChecked()) c.TextOut(8, top + 3, "x");
        c.TextOut(kTextLeft, top + 3, StripHotkey(item->GetCaption()));
        if (item->GetCount() > 0) c.TextOut(GetWidth() - 14, top + 3, ">");
        c.GetBrush()->SetStyle(bsSolid);
    }

    TMenuItem* FRoot;
    MenuChain* FChain;
    size_t FDepth;
    std::vector<TMenuItem*> FRows;
    int FHover = -1;
};

// Opens the items of row's item beside it (to the left when the screen ends on the right).
void MenuChain::OpenBelow(size_t depth, int row, bool hoverFirst) {
    MenuLevel& parent = *levels[depth];
    TMenuItem* item = parent.Item(row);
    // If this row's submenu is already open, it is kept and only its deeper levels close. This way
    // a repeated hover does not reopen it.
    if (levels.size() > depth + 1 && levels[depth + 1]->Root() == item) {
        CloseFrom(depth + 2);
    } else {
        CloseFrom(depth + 1);
        auto* level = new MenuLevel(item, this, depth + 1);
        int32_t screenW = 0, screenH = 0;
        backend::Current().ScreenSize(screenW, screenH);
        // The submenu overlaps its parent by 2 pixels. It flips to the left side when its right
        // edge would pass the screen width.
        int32_t x = parent.GetLeft() + parent.GetWidth() - 2;
        if (x + level->GetWidth() > screenW) x = parent.GetLeft() - level->GetWidth() + 2;
        // The submenu's top lines up with the row, less 1 for the frame, and is kept on screen.
        // Example: screen height 600, level height 100, row top 550 gives 500.
        const int32_t y = std::max(
            std::min(parent.GetTop() + parent.RowTop(row) - 1, screenH - level->GetHeight()), 0);
        level->SetBounds(std::max(x, 0), y, level->GetWidth(), level->GetHeight());
        levels.push_back(level);
        level->Show();
    }
    // Opening by keyboard selects the first row that is not a separator. Opening by mouse leaves
    // the submenu with no hover.
    if (hoverFirst && levels.back()->Hover() < 0) levels.back()->StepHover(1);
}

// Closes the levels from depth on; a level may be handling its own event, so it goes later.
void MenuChain::CloseFrom(size_t depth) {
    // The loop never removes level 0, because the root belongs to RunPopupWindow.
    while (levels.size() > std::max<size_t>(depth, 1)) {
        MenuLevel* level = levels.back();
        levels.pop_back();
        // Detach runs before Hide and Release, so events reaching the level while it closes are
        // ignored. Release frees it later.
        level->Detach();
        level->Hide();
        level->Release();
    }
}

void MenuChain::Finish(TMenuItem* item) {
    chosen = item;
    // Setting the root's modal result ends its ShowModal. This holds even when a submenu level
    // calls Finish.
    levels.front()->SetModalResult(item ? mrOk : mrCancel);
}

void MenuChain::Key(uint16_t key) {
    // levels always holds at least the root while the menu is shown.
    const size_t depth = levels.size() - 1;
    MenuLevel& deepest = *levels.back();
    const int hover = deepest.Hover();
    switch (key) {
        case VK_DOWN:
        case VK_UP:
            return deepest.StepHover(key == VK_DOWN ? 1 : -1);
        case VK_RIGHT:
            if (deepest.Opens(hover)) OpenBelow(depth, hover, true);
            return;
        case VK_LEFT:
            if (depth > 0) CloseFrom(depth);
            return;
        case VK_RETURN:
            // Enter on a submenu row opens it with its first row hovered instead of choosing it.
            // Enter on a disabled or separator row does nothing.
            if (deepest.Opens(hover)) return OpenBelow(depth, hover, true);
            if (hover >= 0 && deepest.Item(hover)->GetEnabled()) Finish(deepest.Item(hover));
            return;
        case VK_ESCAPE:
            // Escape closes only the deepest submenu. At the root, it cancels the whole menu.
            if (depth > 0) return CloseFrom(depth);
            return Finish(nullptr);
        default:
            return;
    }
}

}  // namespace

TMenuItem* RunPopupWindow(TPopupMenu& menu, int32_t x, int32_t y) {
    MenuChain chain;
    MenuLevel root(menu.GetItems(), &chain, 0);
    root.SetBounds(x, y, root.GetWidth(), root.GetHeight());
    chain.levels.push_back(&root);
    // Blocks until Finish sets a modal result.
    const TModalResult result = root.ShowModal();
    // Submenus close after the modal loop ends. Detaching the root makes any later event ignore
    // the chain, which is about to go out of scope.
    chain.CloseFrom(1);
    root.Detach();
    // Any result other than mrOk returns nullptr, even if chosen was set.
    return result == mrOk ? chain.chosen : nullptr;
}

}  // namespace qel
