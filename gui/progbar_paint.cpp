#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "gui/progbar.h"

namespace qel::Progbar {

namespace {

// One pixel line of the bar per index i, at Origin + Step * i along the axis, spanning the
// inner area across it.
struct BarAxis {
    bool Vertical;  // the bar grows along y
    int32_t Origin;
    int32_t Step;
    int32_t Full;  // inner width or height: the length of a full bar
};

BarAxis AxisOf(Qelbase::TDirection d, const TRect& inner) {
    switch (d) {
        case Qelbase::drUp:
            return {true, inner.Bottom - 1, -1, inner.Bottom - inner.Top};
        case Qelbase::drDown:
            return {true, inner.Top, 1, inner.Bottom - inner.Top};
        case Qelbase::drLeft:
            return {false, inner.Right - 1, -1, inner.Right - inner.Left};
        default:
            return {false, inner.Left, 1, inner.Right - inner.Left};
    }
}

// The pixel rectangle of the lines first..last (inclusive) of the bar.
TRect LinesRect(const BarAxis& a, const TRect& inner, int64_t first, int64_t last) {
    const int32_t p = static_cast<int32_t>(a.Origin + a.Step * first);
    const int32_t q = static_cast<int32_t>(a.Origin + a.Step * last);
    const int32_t lo = std::min(p, q), hi = std::max(p, q) + 1;
    return a.Vertical ? Rect(inner.Left, lo, inner.Right, hi)
                      : Rect(lo, inner.Top, hi, inner.Bottom);
}

void DrawLine(TCanvas& c, const BarAxis& a, const TRect& inner, int64_t i) {
    const int32_t p = static_cast<int32_t>(a.Origin + a.Step * i);
    if (a.Vertical) {
        c.MoveTo(inner.Left, p);
        c.LineTo(inner.Right, p);
    } else {
        c.MoveTo(p, inner.Top);
        c.LineTo(p, inner.Bottom);
    }
}

// The colour-table index of line i of a bar of n lines.
int32_t GradientIndex(TColorMapping mode, int64_t i, int64_t n, int32_t full) {
    const double top = kColorTableHigh;
    double k = 0;
    if (mode == cgmCover)
        k = static_cast<double>(Round(top * i / full));
    else if (mode == cgmStretch)
        k = static_cast<double>(Round(top * i / n));
    else
        k = static_cast<double>(Round(top * i / full)) + top -
            static_cast<double>(Round(top * (n - 1) / full));
    return static_cast<int32_t>(std::clamp(k, 0.0, top));
}

}  // namespace

void TProgBar::Paint() {
    if (!GetVisible() && !GetComponentState().Contains(csDesigning)) return;
    if (GetWidth() <= 0 || GetHeight() <= 0) return;
    TBitmap B(GetWidth(), GetHeight());
    Render(*B.GetCanvas());
    GetCanvas()->Draw(0, 0, &B);
}

void TProgBar::Render(TCanvas& c) {
    const int32_t w = GetWidth(), h = GetHeight();
    const TRect inner = Rect(FMarginLeft, FMarginTop, w - FMarginRight, h - FMarginBottom);
    PaintBackground(c);
    PaintBar(c);
    c.GetBrush()->SetStyle(bsClear);
    PaintFrame(c, FFrameStyleInner, inner);
    PaintFrame(c, FFrameStyleOuter, Rect(0, 0, w, h));
    if (FTextVisible) PaintValueText(c);
}

void TProgBar::PaintBackground(TCanvas& c) {
    const int32_t w = GetWidth(), h = GetHeight();
    const TRect inner = Rect(FMarginLeft, FMarginTop, w - FMarginRight, h - FMarginBottom);
    auto fill = [&c](TColor color, const TRect& r) {
        c.GetPen()->SetColor(color);
        c.GetBrush()->SetColor(color);
        c.Rectangle(r);
    };
    fill(FColorMargin, Rect(0, 0, w, h));
    fill(FColorBackGnd, inner);
    if (FBackGroundImg.empty()) return;
    try {
        c.StretchDraw(inner, FBackground);
    } catch (const std::exception&) {
        fill(FColorBackGnd, inner);
    }
}

// Lines of the bar that cannot reach the picture are skipped, so that a value far outside the
// range costs no more than a full bar and no coordinate overflows.
void TProgBar::PaintBar(TCanvas& c) {
    const int32_t w = GetWidth(), h = GetHeight();
    const TRect inner = Rect(FMarginLeft, FMarginTop, w - FMarginRight, h - FMarginBottom);
    const BarAxis a = AxisOf(FDirection, inner);
    const double f = (FValue - FMin) / (FMax - FMin);
    if (FMax == FMin || std::isnan(f)) return;
    const int64_t reach = static_cast<int64_t>(w) + h + 2;
    const int64_t n = Round(a.Full * f);  // saturates for infinite values
    // Indices whose line can lie on the picture.
    const int64_t onLo = std::max<int64_t>(std::min<int64_t>(n, 0), -reach);
    const int64_t onHi = std::min<int64_t>(std::max<int64_t>(n, 0), reach);
    if (!FShowColorGradient) {
        if (onHi > onLo) {
            c.GetBrush()->SetColor(FColorTable[0]);
            c.FillRect(LinesRect(a, inner, onLo, onHi - 1));
        }
    } else {
        for (int64_t i = std::max<int64_t>(onLo, 0); i < onHi; ++i) {
            c.GetPen()->SetColor(FColorTable[GradientIndex(FColorMapMode, i, n, a.Full)]);
            DrawLine(c, a, inner, i);
        }
    }
    if (FGridDist <= 1) return;
    // Across a horizontal bar the grid reaches the line just past its end, along a vertical
    // one only its last line.
    const int64_t last = std::min<int64_t>(a.Vertical ? n - 1 : n, reach);
    c.GetPen()->SetColor(FColorGrid);
    for (int64_t i = 0; i <= last; i += FGridDist) DrawLine(c, a, inner, i);
}

// Corner pixels of the three-dimensional styles take the margin colour, so that the two colours
// of a frame meet diagonally.
void TProgBar::PaintFrame(TCanvas& c, int32_t style, const TRect& r) {
    const int32_t l = r.Left, t = r.Top, rr = r.Right, b = r.Bottom;
    TPen& pen = *c.GetPen();
    if (style == 1) {
        pen.SetColor(FShadowColor);
        c.Rectangle(l, t, rr, b);
        return;
    }
    if (style < 2 || style > 5) return;
    if (style == 2 || style == 3) {
        pen.SetColor(style == 2 ? FDarkColor : FHighlightColor);
        c.MoveTo(l + 1, b - 3);
        c.LineTo(l + 1, t + 1);
        c.LineTo(rr - 1, t + 1);
        pen.SetColor(style == 2 ? FHighlightColor : FDarkColor);
        c.MoveTo(l + 1, b - 1);
        c.LineTo(rr - 1, b - 1);
        c.LineTo(rr - 1, t);
        pen.SetColor(FShadowColor);
        c.Rectangle(l, t, rr - 1, b - 1);
    } else {
        pen.SetColor(style == 4 ? FShadowColor : FHighlightColor);
        c.Rectangle(l + 1, t + 1, rr, b);
        pen.SetColor(style == 4 ? FHighlightColor : FShadowColor);
        c.Rectangle(l, t, rr - 1, b - 1);
    }
    c.SetPixel(l, b - 1, FColorMargin);
    c.SetPixel(rr - 1, t, FColorMargin);
}

void TProgBar::PaintValueText(TCanvas& c) {
    c.SetFont(GetFont());
    TLogFont lf;
    GetObject(c.GetFont()->GetHandle(), lf);
    lf.lfEscapement = FTextAngle * 10;
    lf.lfOrientation = FTextAngle * 10;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = 0;
    lf.lfClipPrecision = 0;
    lf.lfQuality = 0;
    lf.lfPitchAndFamily = 0;
    c.GetFont()->SetHandle(CreateFontIndirect(lf));
    c.GetBrush()->SetStyle(bsClear);
    std::string t = ProgBarValueText(FValue, FTextDecPlaces);
    if (OnShowValue) OnShowValue(this, t);
    // The reference point is the middle of the text's left edge, centre or right edge; the
    // box's top-left corner lies back from it along the turned text and its height.
    const double w2 = c.TextWidth(t) / 2, h2 = c.TextHeight(t) / 2;
    const double phi = FTextAngle * M_PI / 180, cs = std::cos(phi), sn = std::sin(phi);
    const double along = FTextAlignment == taLeftJustify ? 0 : (FTextAlignment == taCenter ? 1 : 2);
    const int64_t x = FTextPosX + Round(-along * w2 * cs - h2 * sn);
    const int64_t y = FTextPosY + Round(along * w2 * sn - h2 * cs);
    c.TextOut(static_cast<int32_t>(x), static_cast<int32_t>(y), t);
}

}  // namespace qel::Progbar
