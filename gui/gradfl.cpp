/*
 * Paints the control as NrColors bands of colour that step from a first to a last colour, with
 * optional grid lines, and publishes the control for streaming. BandColor takes each band's
 * fraction from BandStep and blends the two colours per channel. DrawGradient fills the bands and
 * then the grid into a bitmap, and Paint copies that bitmap to the control before calling OnPaint.
 * The colour setters write both the shown pair and the unflipped pair, so ColorFlipped can switch
 * between the two orders without losing either colour.
 */
#include "gui/gradfl.h"

#include <algorithm>

#include "platform/core/rtl.h"
#include "platform/core/typinfo.h"

namespace qel::Gradfl {

namespace {

// True for both types whose bands are stacked top to bottom, so DrawGradient splits the height
// rather than the width.
bool Horizontal(TGradType t) { return t == gtHoriz || t == gtMidBandHoriz; }

// How far band i of n lies from the first colour, as the multiplier and divisor of MulDiv.
void BandStep(TGradType type, int32_t i, int32_t n, int32_t& num, int32_t& den) {
    // Plain types step evenly: band i sits i/n of the way, so with n = 16 the last band stops at
    // 15/16 and never shows the last colour itself.
    if (type == gtHoriz || type == gtVert) {
        num = i;
        den = n;
        return;
    }
    // Mid-band types climb to the middle and mirror back; with n = 5, den is 2 and bands 0..4 get
    // 0, 1, 2, 1, 0 halves, so band 2 shows the last colour.
    den = n / 2;
    num = i <= den ? i : n - i - 1;
}

}  // namespace

TColor BandColor(TGradType type, TColor first, TColor last, int32_t i, int32_t n) {
    const TColor a = ColorToRGB(first), b = ColorToRGB(last);
    // One band shows the first colour alone, which also keeps the mid-band den of n / 2 from being
    // zero.
    if (n <= 1) return a & 0xFFFFFF;
    int32_t num = 0, den = 1;
    BandStep(type, i, n, num, den);
    TColor result = 0;
    // Each 8-bit channel moves by its own signed difference; with num 1 and den 2, a channel going
    // from 128 to 0 gets 128 + MulDiv(1, −128, 2) = 64.
    for (int shift : {0, 8, 16}) {
        const int32_t c0 = (a >> shift) & 0xFF;
        const int32_t d = static_cast<int32_t>((b >> shift) & 0xFF) - c0;
        result |= static_cast<TColor>((c0 + MulDiv(num, d, den)) & 0xFF) << shift;
    }
    return result;
}

TGradFill::TGradFill(TComponent* AOwner) : TGraphicControl(AOwner) {
    // A new control starts 121 pixels square at its current position.
    SetBounds(GetLeft(), GetTop(), 121, 121);
}

void TGradFill::SetNrColors(int32_t value) {
    // Out-of-range counts are pulled in, e.g. 0 becomes 1 and 300 becomes 255, so there is always
    // at least one band.
    FNrColors = std::clamp(value, 1, 255);
    Invalidate();
}

void TGradFill::SeTGradType(TGradType value) {
    FFillType = value;
    Invalidate();
}

void TGradFill::SetColorFirst(TColor value) {
    // While flipped, the shown first colour is the unflipped last one, so the value also goes to
    // that slot, where SetColorFlipped will look for it.
    FColorFirst = value;
    (FColorFlipped ? FUnflippedLast : FUnflippedFirst) = value;
    Invalidate();
}

void TGradFill::SetColorLast(TColor value) {
    // The mirror of SetColorFirst: while flipped, the shown last colour is stored as the unflipped
    // first.
    FColorLast = value;
    (FColorFlipped ? FUnflippedFirst : FUnflippedLast) = value;
    Invalidate();
}

void TGradFill::SetColorFlipped(bool value) {
    FColorFlipped = value;
    // The shown pair is rebuilt from the unflipped pair rather than swapped in place, so setting
    // True twice gives the same colours as setting it once.
    FColorFirst = value ? FUnflippedLast : FUnflippedFirst;
    FColorLast = value ? FUnflippedFirst : FUnflippedLast;
    Invalidate();
}

void TGradFill::SetGridMode(TGridMode value) {
    FGridMode = value;
    Invalidate();
}

void TGradFill::SetGridColor(TColor value) {
    FGridColor = value;
    Invalidate();
}

void TGradFill::DrawGradient(TBitmap& Bitmap) {
    const int32_t w = Bitmap.GetWidth(), h = Bitmap.GetHeight();
    // An empty bitmap gets nothing, and its canvas is not touched.
    if (w <= 0 || h <= 0) return;
    TCanvas& c = *Bitmap.GetCanvas();
    c.GetBrush()->SetStyle(bsSolid);
    const int32_t n = FNrColors;
    for (int32_t i = 0; i < n; ++i) {
        c.GetBrush()->SetColor(BandColor(FFillType, FColorFirst, FColorLast, i, n));
        // Band edges come from i and i + 1 by the same MulDiv, so neighbouring bands share an edge
        // and together cover 0 to h (or w) exactly, whatever n is.
        if (Horizontal(FFillType))
            c.FillRect(Rect(0, MulDiv(i, h, n), w, MulDiv(i + 1, h, n)));
        else
            c.FillRect(Rect(MulDiv(i, w, n), 0, MulDiv(i + 1, w, n), h));
    }
    // Drawn after the bands, so the lines lie on top of them.
    DrawGrid(c, w, h);
}

void TGradFill::DrawGrid(TCanvas& c, int32_t w, int32_t h) {
    if (FGridMode == gmNone) return;
    c.GetPen()->SetColor(FGridColor);
    c.GetPen()->SetStyle(psSolid);
    c.GetPen()->SetWidth(1);
    const int32_t n = FNrColors;
    // Only inner edges get lines: i runs from 1 to n − 1, so with n = 1 no grid is drawn.
    for (int32_t i = 1; i < n; ++i) {
        if (FGridMode == gmHoriz || FGridMode == gmBoth) {
            c.MoveTo(0, MulDiv(i, h, n));
            c.LineTo(w, MulDiv(i, h, n));
        }
        if (FGridMode == gmVert || FGridMode == gmBoth) {
            c.MoveTo(MulDiv(i, w, n), 0);
            c.LineTo(MulDiv(i, w, n), h);
        }
    }
}

void TGradFill::Paint() {
    if (GetWidth() > 0 && GetHeight() > 0) {
        // The whole picture is built in a bitmap and copied in one Draw, so the control never
        // shows a half-drawn gradient.
        TBitmap B(GetWidth(), GetHeight());
        DrawGradient(B);
        GetCanvas()->Draw(0, 0, &B);
    }
    // OnPaint runs even for a zero-size control, after the gradient is on screen, so a handler can
    // draw over it.
    if (OnPaint) OnPaint(this);
}

void Register() { RegisterComponents<TGradFill>("QEL-Gui"); }

namespace {

using G = TGradFill;

// The names follow the order of the enumerators in gradfl.h.
const bool enumsRegistered =
    RegisterEnum<TGradType>({"gtHoriz", "gtVert", "gtMidBandHoriz", "gtMidBandVert"}) &&
    RegisterEnum<TGridMode>({"gmNone", "gmHoriz", "gmVert", "gmBoth"});

// ColorFlipped comes before the colours, so that reading them back restores the unflipped pair.
const bool gradFillPublished = PublishClass<G, TGraphicControl>("TGradFill", [](auto& p) {
    p.Publish("Align", "ParentShowHint", "ShowHint", "Visible", "OnClick", "OnDblClick",
              "OnMouseDown", "OnMouseMove", "OnMouseUp");
    p.Prop("ColorFlipped", &G::GetColorFlipped, &G::SetColorFlipped);
    p.Color("ColorFirst", &G::GetColorFirst, &G::SetColorFirst);
    p.Color("ColorLast", &G::GetColorLast, &G::SetColorLast);
    // The defaults given for FillType and NrColors equal the fields' initial values in gradfl.h.
    p.Prop("FillType", &G::GetFillType, &G::SeTGradType).Default(gtHoriz);
    p.Color("GridColor", &G::GetGridColor, &G::SetGridColor);
    p.Prop("GridMode", &G::GetGridMode, &G::SetGridMode);
    p.Prop("NrColors", &G::GetNrColors, &G::SetNrColors).Default(int64_t{16});
    p.Event("OnPaint", &G::OnPaint);
});

}  // namespace

}  // namespace qel::Gradfl
