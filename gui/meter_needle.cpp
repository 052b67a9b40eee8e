#include <algorithm>
#include <array>
#include <cmath>

#include "gui/meter.h"

namespace qel::Meter {

namespace {

constexpr TColor kLight = 0xFFFFFF;
constexpr TColor kDark = 0x808080;
constexpr TColor kMid = 0xC0C0C0;
constexpr TColor kBlack = 0x000000;

// Needle sizes and shadow offsets far beyond any screen are cut back before the arithmetic, so
// that no coordinate overflows; such a needle looks the same on the dial.
constexpr int32_t kFarOff = 1 << 20;
int32_t Bounded(int32_t v) { return std::clamp(v, -kFarOff, kFarOff); }

void Line(TCanvas& c, TColor color, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    c.GetPen()->SetColor(color);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

}  // namespace

void TMeter::PaintNeedle(TCanvas& c, const Angles& a) {
    bool drawn = false;
    if (OnBeforeDrawNeedle) OnBeforeDrawNeedle(this, &c, drawn);
    if (drawn) return;
    c.GetBrush()->SetStyle(bsSolid);
    const TNeedleLayout& n = *FNeedleLayout;
    const double ang = M_PI * a.Value / 180;
    const double len = n.GetPercentNeedleLength() * (FRadius - 4) * 0.01;
    const int32_t tx = PixelRound(std::cos(ang) * len + FCenterX);
    const int32_t ty = PixelRound(FCenterY - std::sin(ang) * len);
    const double h = n.GetHeadAngle() * M_PI / 180;
    const double u = std::sin(ang) * Bounded(n.GetThickness()) / 2;
    const double w = std::cos(ang) * Bounded(n.GetThickness()) / 2;
    const double hs = Bounded(n.GetHeadSize()), hm = Bounded(n.GetHeadMidLeng());
    std::array<TPoint, 7> p = {{
        {PixelRound(tx - std::cos(ang + h / 2) * hs), PixelRound(std::sin(ang + h / 2) * hs + ty)},
        {tx, ty},
        {PixelRound(tx - std::cos(ang - h / 2) * hs), PixelRound(std::sin(ang - h / 2) * hs + ty)},
        {PixelRound((tx - u) - std::cos(ang) * hm), PixelRound(std::sin(ang) * hm + (ty - w))},
        {PixelRound(FCenterX - u), PixelRound(FCenterY - w)},
        {PixelRound(FCenterX + u), PixelRound(FCenterY + w)},
        {PixelRound((tx + u) - std::cos(ang) * hm), PixelRound(std::sin(ang) * hm + (ty + w))},
    }};
    const int32_t sdx = Bounded(n.GetShadowDx()), sdy = Bounded(n.GetShadowDy());
    if (sdx != 0 || sdy != 0) {
        std::array<TPoint, 7> shadow = p;
        for (TPoint& q : shadow) q = {q.X - sdx, q.Y - sdy};
        c.GetPen()->SetColor(n.GetShadowColor());
        c.GetBrush()->SetColor(n.GetShadowColor());
        c.Polygon(shadow);
    }
    c.GetPen()->SetColor(n.GetColorOutline());
    c.GetBrush()->SetColor(n.GetColorBody());
    c.Polygon(p);
}

void TMeter::PaintCover(TCanvas& c) {
    const int32_t w = GetWidth(), h = GetHeight();
    c.GetPen()->SetColor(FColorCover);
    c.GetBrush()->SetColor(FColorCover);
    c.Rectangle(0, 0, FRimSide - 1, h);
    c.Rectangle(0, 0, w, FRimTop);
    c.Rectangle(w - FRimSide, 0, w, h);
    c.Rectangle(0, h - FRimBottom, w, h);
}

// The window in the cover plate looks sunk: light at the bottom and right, dark top and left.
void TMeter::PaintWindowEdge(TCanvas& c) {
    const int32_t right = GetWidth() - FRimSide, bottom = GetHeight() - FRimBottom;
    Line(c, kLight, FRimSide - 1, bottom, right, bottom);
    c.LineTo(right, FRimTop);
    c.GetPen()->SetColor(kDark);
    c.LineTo(FRimSide - 1, FRimTop);
    c.LineTo(FRimSide - 1, bottom);
}

void TMeter::PaintHub(TCanvas& c) {
    if (!FAnchorCovered) {
        PaintWindowEdge(c);
    } else if (!FAnchorImage.empty()) {
        PaintPictureHub(c);
    } else if (FMeterLayout == mlCirc270 || FMeterLayout == mlCirc300 ||
               FMeterLayout == mlCirc360) {
        const int32_t cx = FCenterX, cy = FCenterY, r = FAnchorSize;
        c.Ellipse(cx - r, cy - r, cx + r, cy + r);
        PaintWindowEdge(c);
        c.GetPen()->SetColor(kLight);
        c.Arc(cx - r, cy - r, cx + r, cy + r, cx + r, cy - r, cx - r, cy + r);
        c.GetPen()->SetColor(kDark);
        c.Arc(cx - r, cy - r, cx + r, cy + r, cx - r, cy + r, cx + r, cy - r);
    } else {
        PaintHalfDiscHub(c);
    }
}

// A half disc over the pivot on a stem down to the bottom rim, for the scales that leave the
// lower half of the dial empty.
void TMeter::PaintHalfDiscHub(TCanvas& c) {
    const int32_t w = GetWidth(), cx = FCenterX, cy = FCenterY, r = FAnchorSize;
    const int32_t right = w - FRimSide, bottom = GetHeight() - FRimBottom;
    c.Pie(cx - r, cy - r, cx + r, cy + r, w, cy, 0, cy);
    c.Rectangle(cx - r, bottom, cx + r, cy);
    Line(c, kDark, cx + r - 1, cy, cx + r - 1, bottom);
    c.GetPen()->SetColor(kLight);
    c.LineTo(right, bottom);
    c.LineTo(right, FRimTop);
    c.GetPen()->SetColor(kDark);
    c.LineTo(FRimSide - 1, FRimTop);
    c.LineTo(FRimSide - 1, bottom);
    c.GetPen()->SetColor(kLight);
    c.LineTo(cx - r, bottom);
    c.LineTo(cx - r, cy - 1);
    c.Arc(cx - r, cy - r, cx + r, cy + r, w, cy, 0, cy);
    c.GetPen()->SetColor(kDark);
    c.Arc(cx - r, cy - r, cx + r, cy + r, cx + r, cy, cx + r, cy - r);
}

// The mask keeps the dial where the picture is transparent and clears it elsewhere; the picture
// is black where transparent, so OR-ing it in leaves the dial there.
void TMeter::PaintPictureHub(TCanvas& c) {
    PaintWindowEdge(c);
    const int32_t pw = FAnchor->GetWidth(), ph = FAnchor->GetHeight();
    const int32_t left = FCenterX - pw / 2, top = FCenterY - ph / 2;
    const TRect r = Rect(left, top, left + pw, top + ph);
    c.SetCopyMode(cmSrcAnd);
    c.StretchDraw(r, FAnchorMask.get());
    c.SetCopyMode(cmSrcPaint);
    c.StretchDraw(r, FAnchor.get());
}

void TMeter::PaintLamp(TCanvas& c, int32_t x0, int32_t y0, bool active) {
    c.GetBrush()->SetColor(active ? FLimWatchActColor : FLimWatchPsvColor);
    c.GetPen()->SetColor(kBlack);
    c.Rectangle(x0, y0 + 10, x0 + 10, y0);
    Line(c, kLight, x0 + 1, y0 + 9, x0 + 9, y0 + 9);
    c.LineTo(x0 + 9, y0);
    Line(c, kMid, x0 + 2, y0 + 8, x0 + 8, y0 + 8);
    c.LineTo(x0 + 8, y0 + 1);
    Line(c, kDark, x0 + 1, y0 + 8, x0 + 1, y0 + 1);
    c.LineTo(x0 + 9, y0 + 1);
}

void TMeter::PaintFrame(TCanvas& c) {
    const int32_t w = GetWidth(), h = GetHeight();
    const int style = FFrameStyle;
    TColor first = FShadowColor, second = FHighlightColor;
    if (style == Qelbase::fsSimple) first = second = FColorBakG;
    if (style == Qelbase::fsRaised || style == Qelbase::fsEmbossed) std::swap(first, second);
    if (style >= Qelbase::fsSimple && style <= Qelbase::fsRaised) {
        // Two sides in one colour, the other two in the second.
        Line(c, first, 0, h - 1, 0, 0);
        c.LineTo(w - 1, 0);
        c.GetPen()->SetColor(second);
        c.LineTo(w - 1, h - 1);
        c.LineTo(0, h - 1);
    } else if (style == Qelbase::fsEmbossed || style == Qelbase::fsEngraved) {
        // An outer rectangle one pixel short of the right and bottom, then the inner lines.
        Line(c, first, 0, 0, w - 2, 0);
        c.LineTo(w - 2, h - 2);
        c.LineTo(0, h - 2);
        c.LineTo(0, 0);
        Line(c, second, 1, h - 3, 1, 1);
        c.LineTo(w - 2, 1);
        c.MoveTo(1, h - 1);
        c.LineTo(w - 1, h - 1);
        c.LineTo(w - 1, 0);
    }
}

}  // namespace qel::Meter
