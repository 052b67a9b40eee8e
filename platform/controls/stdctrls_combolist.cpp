#include <algorithm>

#include "platform/controls/stdctrls.h"

namespace qel {

namespace {

constexpr int32_t kMinThumb = 8;
// The track is lighter than the thumb and the buttons, darker than the items.
constexpr TColor kTrackColor = 0x00E6E6E6;

// The arrow buttons at the ends of the bar: a square each, or half the bar when it is short.
int32_t arrowLength(const TRect& bar) { return std::min(bar.Width(), bar.Height() / 2); }

void drawArrow(TCanvas& c, const TRect& r, bool up) {
    DrawButtonFace(c, r, false);
    const int32_t cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    c.GetBrush()->SetColor(clBtnText);
    c.GetPen()->SetColor(clBtnText);
    if (up)
        c.Polygon({Point(cx - 3, cy + 1), Point(cx + 3, cy + 1), Point(cx, cy - 2)});
    else
        c.Polygon({Point(cx - 3, cy - 1), Point(cx + 3, cy - 1), Point(cx, cy + 2)});
}

}  // namespace

TComboListWindow::TComboListWindow(TCustomComboBox& combo) : TCustomForm(nullptr), FCombo(&combo) {
    SetPopupWindow(true);
    SetBorderStyle(bsNone);
    SetColor(combo.GetColor());
}

int32_t TComboListWindow::ItemCount() const { return FCombo ? FCombo->GetItems()->GetCount() : 0; }

int32_t TComboListWindow::RowCount() const {
    if (!FCombo) return 1;
    return std::max((FHeight - 2) / std::max(FCombo->GetItemHeight(), 1), 1);
}

bool TComboListWindow::HasScrollBar() const { return ItemCount() > RowCount(); }

int32_t TComboListWindow::MaxTopIndex() const { return std::max(ItemCount() - RowCount(), 0); }

int32_t TComboListWindow::ItemsRight() const {
    return FWidth - 1 - (HasScrollBar() ? ScrollBarWidth : 0);
}

void TComboListWindow::SetTopIndex(int32_t value) {
    value = std::clamp(value, 0, MaxTopIndex());
    if (value == TopIndex) return;
    TopIndex = value;
    Invalidate();
}

void TComboListWindow::ScrollInView(int32_t index) {
    if (index < 0) return SetTopIndex(TopIndex);
    if (index < TopIndex) return SetTopIndex(index);
    if (index >= TopIndex + RowCount()) return SetTopIndex(index - RowCount() + 1);
    SetTopIndex(TopIndex);
}

int32_t TComboListWindow::ItemAt(int32_t y) const {
    if (!FCombo || y < 1 || y >= FHeight - 1) return -1;
    const int32_t index = TopIndex + (y - 1) / std::max(FCombo->GetItemHeight(), 1);
    return index < ItemCount() ? index : -1;
}

TRect TComboListWindow::ScrollBarRect() const {
    if (!HasScrollBar()) return TRect();
    return Rect(FWidth - 1 - ScrollBarWidth, 1, FWidth - 1, FHeight - 1);
}

TRect TComboListWindow::ThumbRect() const {
    const TRect bar = ScrollBarRect();
    if (bar.IsEmpty()) return TRect();
    const int32_t arrow = arrowLength(bar);
    const int32_t track = bar.Height() - 2 * arrow;
    const int32_t thumb = std::min(std::max(track * RowCount() / ItemCount(), kMinThumb), track);
    const int32_t top = bar.Top + arrow + (track - thumb) * TopIndex / std::max(MaxTopIndex(), 1);
    return Rect(bar.Left, top, bar.Right, top + thumb);
}

void TComboListWindow::PaintScrollBar(TCanvas& c) {
    const TRect bar = ScrollBarRect();
    if (bar.IsEmpty()) return;
    const int32_t arrow = arrowLength(bar);
    c.GetBrush()->SetColor(kTrackColor);
    c.FillRect(bar);
    drawArrow(c, Rect(bar.Left, bar.Top, bar.Right, bar.Top + arrow), true);
    drawArrow(c, Rect(bar.Left, bar.Bottom - arrow, bar.Right, bar.Bottom), false);
    DrawButtonFace(c, ThumbRect(), false);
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
        if (top >= FHeight - 1) break;
        const TRect r = Rect(1, top, ItemsRight(), std::min(top + h, FHeight - 1));
        const TOwnerDrawState state =
            i == HotIndex ? TOwnerDrawState{odSelected, odFocused} : TOwnerDrawState{};
        FCombo->PaintItem(GetSurface(), Point(0, 0), r, i, r, state);
    }
    PaintScrollBar(c);
}

// Arrows scroll a row, the track beside the thumb a page; the thumb is grabbed for dragging.
void TComboListWindow::ScrollBarDown(int32_t Y) {
    const TRect bar = ScrollBarRect(), thumb = ThumbRect();
    const int32_t arrow = arrowLength(bar);
    FScrollBarPress = true;
    if (Y < bar.Top + arrow)
        SetTopIndex(TopIndex - 1);
    else if (Y >= bar.Bottom - arrow)
        SetTopIndex(TopIndex + 1);
    else if (Y < thumb.Top)
        SetTopIndex(TopIndex - RowCount());
    else if (Y >= thumb.Bottom)
        SetTopIndex(TopIndex + RowCount());
    else
        FDragOffset = Y - thumb.Top;
}

void TComboListWindow::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Button == mbLeft && PtInRect(ScrollBarRect(), Point(X, Y))) ScrollBarDown(Y);
    TCustomForm::MouseDown(Button, Shift, X, Y);
}

void TComboListWindow::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    if (FDragOffset >= 0) {
        const TRect bar = ScrollBarRect(), thumb = ThumbRect();
        const int32_t arrow = arrowLength(bar);
        const int32_t room = bar.Height() - 2 * arrow - thumb.Height();
        const int32_t along = Y - FDragOffset - bar.Top - arrow;
        if (room > 0) SetTopIndex((along * MaxTopIndex() + room / 2) / room);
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
    const bool fromScrollBar = FScrollBarPress;
    FScrollBarPress = false;
    FDragOffset = -1;
    if (!FCombo || fromScrollBar) return;
    const bool inside = PtInRect(GetClientRect(), Point(X, Y));
    if (!inside) return FCombo->SetDroppedDown(false);
    const int32_t index = X < ItemsRight() ? ItemAt(Y) : -1;
    if (index >= 0) FCombo->ChooseItem(index);
}

bool TComboListWindow::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (!TCustomForm::DoMouseWheelDown(Shift, MousePos)) SetTopIndex(TopIndex + WheelScrollLines);
    return true;
}

bool TComboListWindow::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (!TCustomForm::DoMouseWheelUp(Shift, MousePos)) SetTopIndex(TopIndex - WheelScrollLines);
    return true;
}

}  // namespace qel
