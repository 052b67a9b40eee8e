#include "platform/controls/buttons.h"

#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"

namespace qel {

namespace {
constexpr int32_t kDefaultSize = 23;
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    FWidth = kDefaultSize;
    FHeight = kDefaultSize;
    FColor = clBtnFace;
}

TBitmap* TSpeedButton::GetGlyph() {
    if (!FGlyph) FGlyph = std::make_unique<TBitmap>();
    return FGlyph.get();
}

void TSpeedButton::SetGlyph(TBitmap* value) {
    if (value)
        GetGlyph()->Assign(value);
    else
        FGlyph.reset();
    Invalidate();
}

void TSpeedButton::SetDown(bool value) {
    if (value == FDown) return;
    FDown = value;
    if (value && FGroupIndex > 0 && FParent)
        for (TControl* c : FParent->Controls())
            if (auto* other = dynamic_cast<TSpeedButton*>(c))
                if (other != this && other->FGroupIndex == FGroupIndex) other->SetDown(false);
    Invalidate();
}

void TSpeedButton::SetFlat(bool value) {
    FFlat = value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout value) {
    FLayout = value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int32_t value) {
    FSpacing = value;
    Invalidate();
}

void TSpeedButton::Click() {
    if (FGroupIndex > 0) SetDown(!(FDown && AllowAllUp));
    TGraphicControl::Click();
}

void TSpeedButton::SetPressed(bool value) {
    if (value == FPressed) return;
    FPressed = value;
    Repaint();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Button == mbLeft && FEnabled) {
        FTracking = true;
        SetPressed(true);
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    if (FTracking) SetPressed(PtInRect(GetClientRect(), Point(X, Y)));
    TGraphicControl::MouseMove(Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Button == mbLeft) {
        FTracking = false;
        SetPressed(false);
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::MouseEnter() {
    FHot = true;
    if (FFlat) Invalidate();
    TGraphicControl::MouseEnter();
}

void TSpeedButton::MouseLeave() {
    FHot = false;
    if (FFlat) Invalidate();
    TGraphicControl::MouseLeave();
}

void TSpeedButton::Paint() {
    TCanvas& c = *GetCanvas();
    const bool down = FPressed || FDown;
    if (FFlat && !down && !FHot) {
        c.GetBrush()->SetColor(FColor);
        c.FillRect(GetClientRect());
    } else {
        DrawButtonFace(c, GetClientRect(), down);
    }
    const std::string caption = StripHotkey(GetText());
    const bool glyph = FGlyph && !FGlyph->Empty();
    const int32_t gw = glyph ? FGlyph->GetWidth() / std::max(NumGlyphs, 1) : 0;
    const int32_t gh = glyph ? FGlyph->GetHeight() : 0;
    const int32_t tw = c.TextWidth(caption), th = caption.empty() ? 0 : c.TextHeight(caption);
    const int32_t gap = glyph && !caption.empty() ? FSpacing : 0;
    const bool horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
    const int32_t totalW = horizontal ? gw + gap + tw : std::max(gw, tw);
    const int32_t totalH = horizontal ? std::max(gh, th) : gh + gap + th;
    const int32_t shift = down ? 1 : 0;
    const int32_t x0 = (FWidth - totalW) / 2 + shift, y0 = (FHeight - totalH) / 2 + shift;
    TPoint g = Point(x0, y0 + (totalH - gh) / 2), t = Point(x0 + gw + gap, y0 + (totalH - th) / 2);
    if (FLayout == blGlyphRight) g.X = x0 + tw + gap, t.X = x0;
    if (!horizontal) {
        g = Point(x0 + (totalW - gw) / 2, FLayout == blGlyphTop ? y0 : y0 + th + gap);
        t = Point(x0 + (totalW - tw) / 2, FLayout == blGlyphTop ? y0 + gh + gap : y0);
    }
    if (glyph && NumGlyphs <= 1) {
        FGlyph->SetTransparent(true);
        c.Draw(g.X, g.Y, FGlyph.get());
    } else if (glyph) {  // the first of several pictures side by side
        c.CopyRect(Bounds(g.X, g.Y, gw, gh), FGlyph->GetCanvas(), Rect(0, 0, gw, gh));
    }
    c.GetBrush()->SetStyle(bsClear);
    c.GetFont()->SetColor(FEnabled ? FFont->GetColor() : clGrayText);
    c.TextOut(t.X, t.Y, caption);
    c.GetFont()->SetColor(FFont->GetColor());
    c.GetBrush()->SetStyle(bsSolid);
}

}  // namespace qel
