// The platform's own popup menu window: one row per visible item; clicking an item with items
// below it shows those instead.

#include <algorithm>

#include "platform/controls/forms.h"
#include "platform/controls/menus_internal.h"

namespace qel {

namespace {

constexpr int32_t kRowHeight = 20;
constexpr int32_t kLineHeight = 8;
constexpr int32_t kTextLeft = 24;
constexpr int32_t kMinWidth = 120;

class PopupWindow : public TCustomForm {
  public:
    explicit PopupWindow(TMenuItem* root) : TCustomForm(nullptr) {
        SetBorderStyle(bsNone);
        SetColor(clMenu);
        KeyPreview = true;
        ShowLevel(root);
    }
    TMenuItem* Chosen = nullptr;

    void Paint() {
        TCanvas* c = GetCanvas();
        for (size_t i = 0; i < FRows.size(); ++i) PaintRow(*c, static_cast<int>(i));
    }

  protected:
    void PaintWindow() override { Paint(); }

    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override {
        SetHover(RowAt(Y));
        TCustomForm::MouseMove(Shift, X, Y);
    }

    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
        TCustomForm::MouseUp(Button, Shift, X, Y);
        if (!PtInRect(GetClientRect(), Point(X, Y))) return SetModalResult(mrCancel);
        Choose(RowAt(Y));
    }

    void KeyDown(uint16_t& Key, TShiftState Shift) override {
        TCustomForm::KeyDown(Key, Shift);
        if (Key == VK_ESCAPE) SetModalResult(mrCancel);
        if (Key == VK_RETURN) Choose(FHover);
        if (Key == VK_DOWN || Key == VK_UP) {
            const int n = static_cast<int>(FRows.size());
            if (n) SetHover(((FHover < 0 ? -1 : FHover) + (Key == VK_DOWN ? 1 : n - 1)) % n);
        }
        Key = 0;
    }

  private:
    void ShowLevel(TMenuItem* root) {
        FRows.clear();
        for (int i = 0; i < root->GetCount(); ++i)
            if (root->GetItem(i)->GetVisible()) FRows.push_back(root->GetItem(i));
        int32_t width = kMinWidth, height = 2;
        for (TMenuItem* item : FRows) {
            width = std::max(
                width, kTextLeft + 16 + GetCanvas()->TextWidth(StripHotkey(item->GetCaption())));
            height += item->IsLine() ? kLineHeight : kRowHeight;
        }
        FHover = -1;
        SetBounds(FLeft, FTop, width, height);
        Invalidate();
    }

    int32_t RowTop(int index) const {
        int32_t y = 1;
        for (int i = 0; i < index; ++i)
            y += FRows[static_cast<size_t>(i)]->IsLine() ? kLineHeight : kRowHeight;
        return y;
    }

    int RowAt(int32_t y) const {
        for (size_t i = 0; i < FRows.size(); ++i) {
            const int32_t top = RowTop(static_cast<int>(i));
            const int32_t h = FRows[i]->IsLine() ? kLineHeight : kRowHeight;
            if (y >= top && y < top + h) return FRows[i]->IsLine() ? -1 : static_cast<int>(i);
        }
        return -1;
    }

    void SetHover(int row) {
        if (row == FHover) return;
        FHover = row;
        Invalidate();
    }

    void Choose(int row) {
        if (row < 0) return;
        TMenuItem* item = FRows[static_cast<size_t>(row)];
        if (!item->GetEnabled() || item->IsLine()) return;
        if (item->GetCount() > 0) return ShowLevel(item);
        Chosen = item;
        SetModalResult(mrOk);
    }

    void PaintRow(TCanvas& c, int index) {
        TMenuItem* item = FRows[static_cast<size_t>(index)];
        const int32_t top = RowTop(index);
        if (item->IsLine()) {
            c.GetPen()->SetColor(clBtnShadow);
            c.MoveTo(2, top + kLineHeight / 2);
            c.LineTo(GetWidth() - 2, top + kLineHeight / 2);
            return;
        }
        const bool hot = index == FHover && item->GetEnabled();
        c.GetBrush()->SetColor(hot ? clHighlight : clMenu);
        c.FillRect(Rect(1, top, GetWidth() - 1, top + kRowHeight));
        if (item->HasBitmap()) c.Draw(4, top + 2, item->GetBitmap());
        c.GetBrush()->SetStyle(bsClear);
        c.GetFont()->SetColor(!item->GetEnabled() ? clGrayText
                              : hot               ? clHighlightText
                                                  : clMenuText);
        if (item->GetChecked()) c.TextOut(8, top + 3, "x");
        std::string caption = StripHotkey(item->GetCaption());
        if (item->GetCount() > 0) caption += "  >";
        c.TextOut(kTextLeft, top + 3, caption);
        c.GetBrush()->SetStyle(bsSolid);
    }

    std::vector<TMenuItem*> FRows;
    int FHover = -1;
};

}  // namespace

TMenuItem* RunPopupWindow(TPopupMenu& menu, int32_t x, int32_t y) {
    PopupWindow window(menu.GetItems());
    window.SetBounds(x, y, window.GetWidth(), window.GetHeight());
    window.SetPopupWindow(true);
    return window.ShowModal() == mrOk ? window.Chosen : nullptr;
}

}  // namespace qel
