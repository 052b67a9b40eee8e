/*
 * Draws and drives a push button. DrawButtonFace paints a raised or pressed bevel, and the combo
 * box also uses it for its drop button. TButton keeps an FPressed flag that the mouse and keyboard
 * handlers set and clear, repainting each time. Space presses the button on key down and clicks it
 * on key up, while Enter clicks at once. A click with a ModalResult other than mrNone hands that
 * result to the parent form before the inherited Click runs.
 */
#include "platform/controls/stdctrls.h"

namespace qel {

namespace {
constexpr int32_t kDefaultButtonWidth = 75;
constexpr int32_t kDefaultButtonHeight = 25;
}  // namespace

void DrawButtonFace(TCanvas& canvas, const TRect& r, bool pressed) {
    TBrush* brush = canvas.GetBrush();
    TPen* pen = canvas.GetPen();
    // The caller's brush and pen colours are saved here and put back at the end, so drawing a face
    // leaves the canvas as it was.
    const TColor oldBrush = brush->GetColor(), oldPen = pen->GetColor();
    brush->SetColor(clBtnFace);
    canvas.FillRect(r);
    // rr and b are the last pixel column and row inside r; for r = (0,0,75,25) they are 74 and 24.
    const int32_t rr = r.Right - 1, b = r.Bottom - 1;
    pen->SetColor(pressed ? clBtnShadow : clBtnHighlight);
    canvas.Polyline({Point(r.Left, b), Point(r.Left, r.Top), Point(rr, r.Top)});
    pen->SetColor(pressed ? clBtnHighlight : cl3DDkShadow);
    canvas.Polyline({Point(rr, r.Top), Point(rr, b), Point(r.Left - 1, b)});
    // The raised face adds a second shadow line one pixel inside the dark outer edge. The pressed
    // face skips it, so its bevel is one pixel deep.
    if (!pressed) {
        pen->SetColor(clBtnShadow);
        canvas.Polyline({Point(rr - 1, r.Top + 1), Point(rr - 1, b - 1), Point(r.Left, b - 1)});
    }
    brush->SetColor(oldBrush);
    pen->SetColor(oldPen);
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = kDefaultButtonWidth;
    FHeight = kDefaultButtonHeight;
    FTabStop = true;
    FColor = clBtnFace;
}

void TButton::Click() {
    if (ModalResult != mrNone)
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(ModalResult);
    TWinControl::Click();
}

// Only Enter is reported as a wanted dialog key.
bool TButton::WantsDialogKey(uint16_t key) const { return key == VK_RETURN; }

void TButton::PaintWindow() {
    TCanvas& c = *GetCanvas();
    DrawButtonFace(c, GetClientRect(), FPressed);
    const std::string caption = StripHotkey(GetText());
    // A pressed caption moves one pixel right and down, following the sunken face.
    const int32_t shift = FPressed ? 1 : 0;
    c.GetBrush()->SetStyle(bsClear);
    c.GetFont()->SetColor(FEnabled ? FFont->GetColor() : clGrayText);
    // Centring example: a width of 75 and a caption 35 wide give x = 20 (before the shift).
    c.TextOut((FWidth - c.TextWidth(caption)) / 2 + shift,
              (FHeight - c.TextHeight(caption)) / 2 + shift, caption);
    // Put the font colour back, since it was changed for disabled text.
    c.GetFont()->SetColor(FFont->GetColor());
    c.GetBrush()->SetStyle(bsSolid);
    // The focus frame sits 4 pixels inside each edge of the button.
    if (Focused()) {
        c.GetBrush()->SetColor(clBtnShadow);
        c.FrameRect(Rect(4, 4, FWidth - 4, FHeight - 4));
    }
}

void TButton::KeyDown(uint16_t& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    // Space only shows the press here; the click waits for the release in KeyUp.
    if (Key == VK_SPACE) {
        FPressed = true;
        Invalidate();
    } else if (Key == VK_RETURN) {
        Click();
    }
}

void TButton::KeyUp(uint16_t& Key, TShiftState Shift) {
    TWinControl::KeyUp(Key, Shift);
    // FPressed is required, so a Space release with no matching press on this button does not
    // click.
    if (Key == VK_SPACE && FPressed) {
        FPressed = false;
        Invalidate();
        Click();
    }
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Button == mbLeft) {
        FPressed = true;
        Invalidate();
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    // Releasing the left button only clears the visual press; this handler itself calls no Click.
    if (Button == mbLeft && FPressed) {
        FPressed = false;
        Invalidate();
    }
    TWinControl::MouseUp(Button, Shift, X, Y);
}

}  // namespace qel
