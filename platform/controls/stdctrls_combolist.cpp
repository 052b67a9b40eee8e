/*
 * Provides the borderless popup list under a combo box. It draws rows from the combo's items, and
 * a vertical scroll bar when they do not all fit. TopIndex is the first row shown and HotIndex the
 * highlighted one. Every scroll goes through SetTopIndex, which clamps to MaxTopIndex. A press on
 * the scroll bar sets FScrollBarPress, and on the thumb also FDragOffset; MouseMove drags with it
 * and MouseUp clears both. A release over an item calls ChooseItem on the combo, and a release
 * outside the window closes it.
 */
#include <algorithm>

#include "platform/controls/scrollbar.h"
#include "platform/controls/stdctrls.h"

namespace qel {

TComboListWindow::TComboListWindow(TCustomComboBox& combo) : TCustomForm(nullptr), FCombo(&combo) {
    SetPopupWindow(true);
    SetBorderStyle(bsNone);
    SetColor(combo.GetColor());
}

int32_t TComboListWindow::ItemCount() const { return FCombo ? FCombo->GetItems()->GetCount() : 0; }

int32_t TComboListWindow::RowCount() const {
    if (!FCombo) return 1;
    // Example: a height of 130 and an item height of 16 give (130 - 2) / 16 = 8 rows. The result
    // is never below 1.
    return std::max((FHeight - 2) / std::max(FCombo->GetItemHeight(), 1), 1);
}

bool TComboListWindow::HasScrollBar() const { return ItemCount() > RowCount(); }

// Example: 20 items in 8 rows give a largest top index of 12; a list that fits gives 0.
int32_t TComboListWindow::MaxTopIndex() const { return std::max(ItemCount() - RowCount(), 0); }

int32_t TComboListWindow::ItemsRight() const {
    // Rows end one pixel before the right border, and further left when the scroll bar takes its
    // width.
    return FWidth - 1 - (HasScrollBar() ? ScrollBarWidth : 0);
}

void TComboListWindow::SetTopIndex(int32_t value) {
    value = std::clamp(value, 0, MaxTopIndex());
    if (value == TopIndex) return;
    TopIndex = value;
    Invalidate();
}

void TComboListWindow::ScrollInView(int32_t index) {
    // A negative index leaves TopIndex where it is but re-clamps it.
    if (index < 0) return SetTopIndex(TopIndex);
    if (index < TopIndex) return SetTopIndex(index);
    // An index below the view scrolls so that it becomes the last row. With top 0, 8 rows and
    // index 10, the new top is 3.
    if (index >= TopIndex + RowCount()) return SetTopIndex(index - RowCount() + 1);
    SetTopIndex(TopIndex);
}

int32_t TComboListWindow::ItemAt(int32_t y) const {
    if (!FCombo || y < 1 || y >= FHeight - 1) return -1;
    // Rows start at y = 1, inside the border. With an item height of 16, y = 33 maps to TopIndex +
    // 2.
    const int32_t index = TopIndex + (y - 1) / std::max(FCombo->GetItemHeight(), 1);
    return index < ItemCount() ? index : -1;
}

TRect TComboListWindow::ScrollBarRect() const {
    if (!HasScrollBar()) return TRect();
    return Rect(FWidth - 1 - ScrollBarWidth, 1, FWidth - 1, FHeight - 1);
}

TScrollBarParts TComboListWindow::ScrollBarParts() const {
    return {ScrollBarRect(), sbVertical, TopIndex, MaxTopIndex(), RowCount(), ItemCount()};
}

TRect TComboListWindow::ThumbRect() const {
    return HasScrollBar() ? ScrollBarParts().Thumb() : TRect();
}

void TComboListWindow::PaintWindow() {
    TCanvas& c = *GetCanvas();
    c.GetBrush()->SetStyle(bsClear);
    c.GetPen()->SetColor(clWindowFrame);
    c.Rectangle(GetClientRect());
    c.GetBrush()->SetStyle(bsSolid);
    if (!FCombo) return;
    const int32_t h = FCombo->GetItemHeight();
    for (int32_t i = TopIndex; i < ItemCount(); ++i) {
        const int32_t top = 1 + (i - TopIndex) * h;
        // Rows stop at the bottom border, and the last visible row is clipped to FHeight - 1.
        if (top >= FHeight - 1) break;
        const TRect r = Rect(1, top, ItemsRight(), std::min(top + h, FHeight - 1));
        const TOwnerDrawState state =
            i == HotIndex ? TOwnerDrawState{odSelected, odFocused} : TOwnerDrawState{};
        // Each row is painted by the combo, so owner drawing and colours match its edit part.
        FCombo->PaintItem(GetSurface(), Point(0, 0), r, i, r, state);
    }
    if (HasScrollBar()) ScrollBarParts().Paint(c);
}

// Arrows scroll a row, the track beside the thumb a page; the thumb is grabbed for dragging.
void TComboListWindow::ScrollBarDown(int32_t Y) {
    const TScrollBarParts parts = ScrollBarParts();
    FScrollBarPress = true;
    // StepAt is probed at the bar's left edge and the pointer's Y. A non-zero step scrolls by that
    // many rows, and zero is taken as a grab of the thumb.
    const int32_t step = parts.StepAt(Point(parts.Bar.Left, Y));
    if (step != 0)
        SetTopIndex(TopIndex + step);
    else
        FDragOffset = Y - parts.Thumb().Top;
}

void TComboListWindow::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Button == mbLeft && PtInRect(ScrollBarRect(), Point(X, Y))) ScrollBarDown(Y);
    TCustomForm::MouseDown(Button, Shift, X, Y);
}

void TComboListWindow::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    if (FDragOffset >= 0) {
        // While dragging, the thumb's top follows the pointer minus the grab offset, and is mapped
        // back to a top index.
        SetTopIndex(ScrollBarParts().PositionForThumbAt(Y - FDragOffset));
    } else if (X < ItemsRight() && !FScrollBarPress) {
        const int32_t hot = ItemAt(Y);
        if (hot >= 0 && hot != HotIndex) {
            HotIndex = hot;
            Invalidate();
        }
    }
    TCustomForm::MouseMove(Shift, X, Y);
}

void TComboListWindow::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    TCustomForm::MouseUp(Button, Shift, X, Y);
    // A release that ends a scroll-bar press neither chooses an item nor closes the list.
    const bool fromScrollBar = FScrollBarPress;
    FScrollBarPress = false;
    FDragOffset = -1;
    if (!FCombo || fromScrollBar) return;
    const bool inside = PtInRect(GetClientRect(), Point(X, Y));
    if (!inside) return FCombo->SetDroppedDown(false);
    // A release over the scroll bar column, or below the last item, gives -1 and leaves the list
    // open.
    const int32_t index = X < ItemsRight() ? ItemAt(Y) : -1;
    if (index >= 0) FCombo->ChooseItem(index);
}

bool TComboListWindow::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    // The wheel scrolls only if the inherited handler did not handle it. The event always counts
    // as handled.
    if (!TCustomForm::DoMouseWheelDown(Shift, MousePos)) SetTopIndex(TopIndex + WheelScrollLines);
    return true;
}

bool TComboListWindow::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (!TCustomForm::DoMouseWheelUp(Shift, MousePos)) SetTopIndex(TopIndex - WheelScrollLines);
    return true;
}

}  // namespace qel
