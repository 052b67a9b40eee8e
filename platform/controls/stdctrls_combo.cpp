/*
 * Implements a combo box that keeps its items, text and selected index. It paints either an
 * editable text area or the selected item beside a drop button, and opens a TComboListWindow as
 * its drop-down. SetDroppedDown creates FList on opening and releases it on closing. The list
 * calls back ChooseItem or SetDroppedDown(false), and the combo drives the list's HotIndex from
 * the arrow keys. Choices made by the user go through SelectByUser, which fires Click and then
 * Select. SetItemIndex and SetTextBuf only repaint.
 */
#include <algorithm>

#include "platform/controls/stdctrls.h"

namespace qel {

namespace {

constexpr int32_t kDefaultComboWidth = 145;
constexpr int32_t kDefaultComboHeight = 21;
constexpr int32_t kButtonWidth = 17;

}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = kDefaultComboWidth;
    FHeight = kDefaultComboHeight;
    FTabStop = true;
    ControlStyle = {csCaptureMouse, csDoubleClicks};  // Click means a choice from the list
    // Any change to the item list re-checks FItemIndex and repaints both the combo and an open
    // list.
    FItems.OnChange = [this](TObject*) { ItemsChanged(); };
}

// Deletes the drop-down list if it is still open when the combo is destroyed.
TCustomComboBox::~TCustomComboBox() { delete FList; }

void TCustomComboBox::ItemsChanged() {
    // Only an index past the new end is reset. An index still in range keeps its position even if
    // a different item now sits there.
    if (FItemIndex >= FItems.GetCount()) FItemIndex = -1;
    Invalidate();
    if (FList) FList->Invalidate();
}

void TCustomComboBox::SetItemIndex(int32_t value) {
    // Any out-of-range value, such as 5 with three items, becomes -1, and the text is emptied.
    if (value < 0 || value >= FItems.GetCount()) value = -1;
    FItemIndex = value;
    FText = value >= 0 ? FItems[value] : std::string();
    Invalidate();
}

void TCustomComboBox::SetTextBuf(const std::string& value) {
    const int32_t index = FItems.IndexOf(value);
    // Editable styles store the text verbatim. FItemIndex is set only when the found item equals
    // value exactly. In the list styles, text that is not an item clears the selection through
    // SetItemIndex(-1).
    if (FStyle == csDropDown || FStyle == csSimple) {
        FText = value;
        FItemIndex = index >= 0 && FItems[index] == value ? index : -1;
    } else {
        SetItemIndex(index);
    }
}

void TCustomComboBox::TextChanged() { Invalidate(); }

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
    FStyle = value;
    Invalidate();
}

int32_t TCustomComboBox::GetItemHeight() const {
    if (FItemHeight > 0) return FItemHeight;
    // With no explicit height, the font's "Wg" height plus 3 is used. The const_cast is needed
    // because GetCanvas is called on a non-const object.
    return const_cast<TCustomComboBox*>(this)->GetCanvas()->TextHeight("Wg") + 3;
}

void TCustomComboBox::SetItemHeight(int32_t value) {
    // Zero or negative values are ignored and keep the previous height, or the font-based
    // fallback.
    if (value > 0) FItemHeight = value;
    Invalidate();
}

void TCustomComboBox::SetSorted(bool value) {
    FSorted = value;
    // The selected string is captured before re-sorting and looked up again afterwards, so the
    // selection follows its item to its new place.
    const std::string selected = FItemIndex >= 0 ? FItems[FItemIndex] : std::string();
    FItems.SetSorted(value);
    if (FItemIndex >= 0) FItemIndex = FItems.IndexOf(selected);
}

TRect TCustomComboBox::ButtonRect() const {
    // Example: width 145 and height 21 give Rect(126, 2, 143, 19), inside the 2-pixel sunken
    // frame.
    return Rect(FWidth - 2 - kButtonWidth, 2, FWidth - 2, FHeight - 2);
}

void TCustomComboBox::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) {
    // An owner-draw handler replaces the default drawing entirely.
    if (IsOwnerDraw() && OnDrawItem) return OnDrawItem(this, Index, Rect, State);
    TCanvas& c = *GetCanvas();
    c.FillRect(Rect);
    if (Index >= 0 && Index < FItems.GetCount())
        c.TextOut(Rect.Left + 2, Rect.Top + (Rect.Height() - c.TextHeight("Wg")) / 2,
                  FItems[Index]);
}

void TCustomComboBox::PaintItem(TBitmap* surface, TPoint origin, const TRect& clip, int32_t index,
                                const TRect& rect, TOwnerDrawState state) {
    PaintOnSurface(surface, origin, clip, [&] {
        TCanvas& c = *GetCanvas();
        // A disabled combo draws gray text, including on a selected item; otherwise a selected
        // item uses the highlight colours.
        const bool selected = state.Contains(odSelected);
        c.GetBrush()->SetStyle(bsSolid);
        c.GetBrush()->SetColor(selected ? clHighlight : FColor);
        c.GetFont()->Assign(FFont.get());
        c.GetFont()->SetColor(!FEnabled  ? clGrayText
                              : selected ? clHighlightText
                                         : FFont->GetColor());
        DrawItem(index, rect, state);
        c.GetFont()->SetColor(FFont->GetColor());
    });
}

void TCustomComboBox::PaintWindow() {
    TCanvas& c = *GetCanvas();
    DrawSunkenFrame(c, GetClientRect());
    const TRect button = ButtonRect();
    // The drop button is drawn pressed for as long as the list is open.
    DrawButtonFace(c, button, FList != nullptr);
    const int32_t cx = (button.Left + button.Right) / 2, cy = (button.Top + button.Bottom) / 2;
    c.GetBrush()->SetColor(FEnabled ? clBtnText : clGrayText);
    c.GetPen()->SetColor(FEnabled ? clBtnText : clGrayText);
    // Small downward triangle centred on the button; for Rect(126,2,143,19) the centre is
    // (134,10).
    c.Polygon({Point(cx - 3, cy - 1), Point(cx + 3, cy - 1), Point(cx, cy + 2)});
    const TRect edit = Rect(3, 3, button.Left - 1, FHeight - 3);
    TOwnerDrawState state = {odComboBoxEdit};
    // The edit part looks selected only while focused with the list closed.
    if (Focused() && !FList) state += TOwnerDrawState{odSelected, odFocused};
    // Editable styles paint FText directly and bypass DrawItem and owner drawing.
    if (FStyle == csDropDown || FStyle == csSimple) {
        c.GetBrush()->SetColor(FColor);
        c.FillRect(edit);
        c.GetBrush()->SetStyle(bsClear);
        c.GetFont()->SetColor(FEnabled ? FFont->GetColor() : clGrayText);
        c.TextOut(edit.Left + 1, edit.Top + (edit.Height() - c.TextHeight("Wg")) / 2, FText);
        c.GetBrush()->SetStyle(bsSolid);
        c.GetFont()->SetColor(FFont->GetColor());
        return;
    }
    // List styles paint the selected item, or an empty row for -1, through PaintItem, so owner
    // drawing applies here too.
    PaintItem(nullptr, Point(0, 0), edit, FItemIndex, edit, state);
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
    // Select falls back to Change when no OnSelect handler is set.
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::SetDroppedDown(bool value) {
    if (value == GetDroppedDown()) return;
    // FList is nulled before the list is detached and released, so code reached from those calls
    // sees the combo as closed.
    if (!value) {
        TComboListWindow* list = FList;
        FList = nullptr;
        list->Detach();
        list->Release();  // the list may be in the middle of handling its own click
        Invalidate();
        CloseUp();
        return;
    }
    // OnDropDown runs first. If the list is then already open, or the combo is not showing, no
    // list is created.
    DropDown();
    if (FList || !GetShowing()) return;
    FList = new TComboListWindow(*this);
    // Example: 3 items with FDropDownCount 8 give 3 rows, 20 items give 8, and no items still give
    // 1. The extra 2 pixels cover the list's one-pixel border above and below.
    const int32_t rows = std::clamp(FItems.GetCount(), 1, std::max(FDropDownCount, 1));
    // The list opens directly under the combo, in screen coordinates, with the same width.
    const TPoint at = ClientToScreen(Point(0, FHeight));
    FList->HotIndex = FItemIndex;
    FList->SetBounds(at.X, at.Y, FWidth, rows * GetItemHeight() + 2);
    FList->ScrollInView(FItemIndex);
    FList->Show();
    Invalidate();
}

void TCustomComboBox::SelectByUser(int32_t index) {
    // Out-of-range indexes are ignored without any event.
    if (index < 0 || index >= FItems.GetCount()) return;
    FItemIndex = index;
    FText = FItems[index];
    Invalidate();
    Click();
    Select();
}

void TCustomComboBox::ChooseItem(int32_t index) {
    // The list is closed first, so it is released before the selection events fire.
    SetDroppedDown(false);
    SelectByUser(index);
}

bool TCustomComboBox::WantsDialogKey(uint16_t key) const {
    // Enter and Escape are claimed only while the list is open.
    return FList && (key == VK_RETURN || key == VK_ESCAPE);
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    const bool onButton = PtInRect(ButtonRect(), Point(X, Y));
    // The second press of a double click is ignored, so a double click does not toggle twice. In
    // csDropDown only the button opens the list; the other styles open it from anywhere on the
    // control.
    if (Button == mbLeft && !Shift.Contains(ssDouble) && (onButton || FStyle != csDropDown))
        SetDroppedDown(!GetDroppedDown());
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    // Alt+Down or F4 toggle the list in any state.
    if ((Key == VK_DOWN && Shift.Contains(ssAlt)) || Key == VK_F4) {
        SetDroppedDown(!GetDroppedDown());
    } else if (FList && (Key == VK_UP || Key == VK_DOWN)) {
        // With the list open, the arrows move only the hot row; the selection changes on Enter.
        // Example: HotIndex -1 plus Down clamps to 0.
        FList->HotIndex = std::clamp(FList->HotIndex + (Key == VK_UP ? -1 : 1), 0,
                                     std::max(FItems.GetCount() - 1, 0));
        FList->ScrollInView(FList->HotIndex);
        FList->Invalidate();
    } else if (FList && Key == VK_RETURN) {
        ChooseItem(FList->HotIndex);
    } else if (FList && Key == VK_ESCAPE) {
        SetDroppedDown(false);
    } else if (Key == VK_UP || Key == VK_DOWN) {
        // With the list closed, the arrows change the selection directly. At either end next
        // equals FItemIndex, so no event fires.
        const int32_t next =
            std::clamp(FItemIndex + (Key == VK_UP ? -1 : 1), 0, FItems.GetCount() - 1);
        if (next != FItemIndex) SelectByUser(next);
    } else {
        return;
    }
    // Each key handled above is zeroed here; any other key returned earlier unchanged.
    Key = 0;
}

// The edit part of csDropDown takes typed text at its end; the list styles jump to the first
// item that starts with the typed character.
void TCustomComboBox::KeyPress(char& Key) {
    TWinControl::KeyPress(Key);
    // Control characters other than backspace are ignored.
    if (static_cast<unsigned char>(Key) < 32 && Key != '\b') return;
    if (FStyle == csDropDown || FStyle == csSimple) {
        if (Key == '\b') {
            if (FText.empty()) return;
            FText.pop_back();
        } else if (FMaxLength <= 0 || static_cast<int32_t>(FText.size()) < FMaxLength) {
            FText += Key;
        }
        // Typing always clears the item index, even when the text now matches an item.
        FItemIndex = -1;
        Invalidate();
        return Change();
    }
    // The match is the first item whose first character equals the key, compared through
    // LowerCase.
    for (int32_t i = 0; i < FItems.GetCount(); ++i)
        if (!FItems[i].empty() &&
            LowerCase(FItems[i].substr(0, 1)) == LowerCase(std::string(1, Key)))
            return SelectByUser(i);
}

}  // namespace qel
