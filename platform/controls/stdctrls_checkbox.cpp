/*
 * Draws a check box as a sunken 13-pixel square with a two-pixel tick and the caption to its
 * right. Space released, or a left-button release inside the control, calls Toggle. Toggle flips
 * FChecked through SetChecked, which repaints only on a real change, and then calls Click.
 */
#include "platform/controls/stdctrls.h"

namespace qel {

namespace {
constexpr int32_t kDefaultCheckBoxWidth = 97;
constexpr int32_t kDefaultCheckBoxHeight = 17;
constexpr int32_t kBoxSize = 13;
}  // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = kDefaultCheckBoxWidth;
    FHeight = kDefaultCheckBoxHeight;
    FTabStop = true;
    FColor = clBtnFace;
    // The assignment replaces the whole style set with csCaptureMouse alone.
    ControlStyle = {csCaptureMouse};  // Click comes from toggling, once
}

void TCheckBox::SetChecked(bool value) {
    // Setting the value it already has is a no-op, with no repaint.
    if (value == FChecked) return;
    FChecked = value;
    Invalidate();
}

void TCheckBox::Toggle() {
    SetChecked(!FChecked);
    Click();
}

void TCheckBox::PaintWindow() {
    TCanvas& c = *GetCanvas();
    // Vertical centring of the box: a height of 17 with kBoxSize 13 gives top = 2.
    const int32_t top = (FHeight - kBoxSize) / 2;
    const TRect box = Rect(0, top, kBoxSize, top + kBoxSize);
    DrawSunkenFrame(c, box);
    c.GetBrush()->SetColor(FEnabled ? clWindow : clBtnFace);
    c.FillRect(Rect(box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2));
    if (FChecked) {
        c.GetPen()->SetColor(FEnabled ? clWindowText : clGrayText);
        // Two polylines one pixel apart form a tick two pixels thick. Relative to the box it runs
        // from (3,5) down to (5,7) and up to (10,2).
        for (int32_t d = 0; d < 2; ++d)
            c.Polyline({Point(box.Left + 3, box.Top + 5 + d), Point(box.Left + 5, box.Top + 7 + d),
                        Point(box.Left + 10, box.Top + 2 + d)});
    }
    c.GetBrush()->SetStyle(bsClear);
    c.GetFont()->SetColor(FEnabled ? FFont->GetColor() : clGrayText);
    const std::string caption = StripHotkey(GetText());
    // The caption starts 4 pixels right of the box and is centred on the height of "Wg".
    c.TextOut(kBoxSize + 4, (FHeight - c.TextHeight("Wg")) / 2, caption);
    c.GetFont()->SetColor(FFont->GetColor());
    c.GetBrush()->SetStyle(bsSolid);
    // The focus frame wraps only the caption, sized from its text width, and is skipped when there
    // is no caption.
    if (Focused() && !caption.empty()) {
        c.GetBrush()->SetColor(clBtnShadow);
        c.FrameRect(Rect(kBoxSize + 2, 0, kBoxSize + 6 + c.TextWidth(caption), FHeight));
    }
}

void TCheckBox::KeyUp(uint16_t& Key, TShiftState Shift) {
    TWinControl::KeyUp(Key, Shift);
    if (Key == VK_SPACE) Toggle();
}

void TCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    TWinControl::MouseUp(Button, Shift, X, Y);
    // Toggling needs the release inside the client area, so dragging off the control before
    // letting go cancels it.
    if (Button == mbLeft && PtInRect(GetClientRect(), Point(X, Y))) Toggle();
}

}  // namespace qel
