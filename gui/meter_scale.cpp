/*
 * Turns a value range into tick positions and label text, and paints the dial's background,
 * coloured band, scale arc, ticks, labels and caption. Each painting method maps a value to an
 * angle through ScaleAngle and to pixels through RimPoint or RayPoint, around the pivot and radius
 * that the geometry computation stored.
 */
#include <charconv>
#include <cmath>
#include <string_view>

#include "gui/meter.h"

namespace qel::Meter {

namespace {

// Base-ten logarithms of 2 and 5; the mantissa of the wanted step's logarithm is compared with
// them to pick 1, 2 or 5.
constexpr double kLog2 = 0.3010299956639812;
constexpr double kLog5 = 0.6989700043360189;

}  // namespace

TTickSpacing CalcTickSpacing(int32_t N, double Min, double Max) {
    const TTickSpacing single{Min, 0, 1};
    const double wanted = std::fabs(Min - Max) / N;
    // A zero or NaN span, an N of 0 or an infinite bound ends here with the single tick.
    if (!std::isfinite(Min) || !std::isfinite(wanted) || !(wanted > 0)) return single;
    const double dir = Min < Max ? 1 : -1;
    double x = std::log10(wanted);
    double fr = x - std::trunc(x);
    // An exact power of ten snaps to its integer exponent and then becomes the step unchanged.
    if (std::fabs(fr) < 1e-10 || std::fabs(fr) > 0.9999999999) {
        fr = 0;
        x = static_cast<double>(Round(x));
    }
    // trunc rounds towards zero, so for a negative logarithm x drops by one and fr gains one.
    // Example: Min 0, Max 1, N 3 give wanted 0.333 and x -0.477, which becomes -1.477 with fr
    // 0.523; that lies between the logs of 2 and 5, so the step is 0.2 with four short intervals.
    if (x < 0 && fr != 0) x -= 1;
    if (fr < 0) fr += 1;
    TTickSpacing t{0, 0, 5};
    // A mantissa of 2 or 5 (within rounding) reaches that step.
    if (fr < kLog2 - 1e-10) {
        x = std::trunc(x);
    } else if (fr < kLog5 - 1e-10) {
        x = std::trunc(x) + kLog2;
        t.NSub = 4;
    } else {
        x = std::trunc(x) + kLog5;
    }
    t.Step = dir * std::exp(x * 2.302585092994046);
    // A span so extreme that the power overflows or underflows also falls back to the single tick.
    if (!std::isfinite(t.Step) || t.Step == 0) return single;
    // Start below Min and step up until within a thousandth of a step of it; in the example First
    // goes from -0.2 to 0.
    t.First = (std::trunc(Min / t.Step) - 1) * t.Step;
    for (int i = 0; i < kMaxTickLoop && dir * (Min - t.First) > 0.001 * std::fabs(t.Step); ++i)
        t.First += t.Step;
    return t;
}

// std::to_chars, unlike the run-time library's Str, needs no heap while painting; it always
// writes a full stop.
std::string ScaleLabelText(double v, int32_t decimals) {
    // Room for any double in fixed notation with a few decimals; a failed conversion falls back to
    // Str.
    char buf[400];
    const auto [end, ec] =
        decimals < 0 ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific)
                     : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return Str(v, 0, decimals);
    std::string_view text(buf, static_cast<size_t>(end - buf));
    // A tick a rounding error below zero would otherwise read "-0.0".
    if (text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string_view::npos)
        text.remove_prefix(1);
    return std::string(text);
}

}  // namespace qel::Meter

namespace qel::Meter {

namespace {

// The same wedge twice would be drawn as a whole disc: the platform takes equal rays as a full
// turn.
bool SameAngle(double a, double b) { return std::fabs(a - b) <= 0.000001; }

}  // namespace

// With a 90° sweep: Min at 135°, mid-range at 90° (straight up), Max at 45°.
double TMeter::ScaleAngle(double value) const {
    return FSweep / 2.0 + 90 - RangeFraction(value) * FSweep;
}

// Min and Max come from the sweep alone, so the band and arc ends stay put even on an empty range.
TMeter::Angles TMeter::PaintAngles() const {
    const double rad = M_PI / 180;
    return Angles{(FSweep / 2.0 + 90) * rad,
                  (90 - FSweep / 2.0) * rad,
                  ScaleAngle(FThresholdLow) * rad,
                  ScaleAngle(FThresholdHigh) * rad,
                  ScaleAngle(FValue),
                  PixelRound(FRadius)};
}

TPoint TMeter::RimPoint(double theta) const {
    return {PixelRound(std::cos(theta) * FRadius) + FCenterX,
            FCenterY - PixelRound(std::sin(theta) * FRadius)};
}

TPoint TMeter::RayPoint(double theta, double r) const {
    return {PixelRound(std::cos(theta) * r + FCenterX), PixelRound(FCenterY - std::sin(theta) * r)};
}

void TMeter::PaintBackground(TCanvas& c) {
    const int32_t w = GetWidth(), h = GetHeight();
    // Only the plain fill sets the control's font; after a picture the canvas keeps whatever font
    // it had.
    if (FBackGroundImg.empty()) {
        c.SetFont(GetFont());
        c.GetBrush()->SetColor(FColorBakG);
        c.GetPen()->SetColor(FColorBakG);
        c.Rectangle(0, 0, w, h);
        return;
    }
    const int32_t pw = FBackground->GetWidth(), ph = FBackground->GetHeight();
    if (FBkgndFillMode == Qelbase::bfOriginal) {
        c.Rectangle(0, 0, w, h);  // with the fresh canvas's black pen and white brush
        c.StretchDraw(Rect(0, 0, pw, ph), FBackground.get());
    } else if (FBkgndFillMode == Qelbase::bfStretch) {
        c.StretchDraw(Rect(0, 0, w, h), FBackground.get());
    } else if (FBkgndFillMode == Qelbase::bfTile && pw > 0 && ph > 0) {
        // Tile counts round up, and the last row and column are cut at the edge: width 100 over
        // 30-pixel tiles gives 99 / 30 + 1 = 4.
        const int32_t nx = (w - 1) / pw + 1, ny = (h - 1) / ph + 1;
        for (int32_t i = 1; i <= nx; ++i)
            for (int32_t j = 1; j <= ny; ++j)
                c.StretchDraw(Rect(pw * (i - 1), ph * (j - 1), pw * i, ph * j), FBackground.get());
    }
}

void TMeter::PaintScaleBand(TCanvas& c, const Angles& a) {
    // The wedges reach four pixels past the scale line; the background-colour disc drawn after
    // them leaves a ring FScaleBkWidth percent of the radius deep: radius 100 and width 20 give a
    // ring from 80 to 104.
    const int32_t ro = PixelRound(FRadius + 4);
    const int32_t ri = PixelRound((100 - FScaleBkWidth) * FRadius / 100);
    const int32_t cx = FCenterX, cy = FCenterY;
    const struct {
        TColor color;
        double from, to;
    } wedges[] = {{FColorSclBkLow, a.Low, a.Min},
                  {FColorSclBkNorm, a.High, a.Low},
                  {FColorSclBkHigh, a.Max, a.High}};
    for (const auto& wedge : wedges) {
        c.GetBrush()->SetColor(wedge.color);
        c.GetPen()->SetColor(wedge.color);
        if (SameAngle(wedge.from, wedge.to)) continue;
        const TPoint p3 = RimPoint(wedge.from), p4 = RimPoint(wedge.to);
        c.Pie(cx - ro, cy - ro, cx + ro + 1, cy + ro, p3.X, p3.Y, p4.X, p4.Y);
    }
    c.GetBrush()->SetColor(FColorBakG);
    c.GetPen()->SetColor(FColorBakG);
    c.Ellipse(cx - ri, cy - ri, cx + ri + 1, cy + ri);
}

void TMeter::PaintScale(TCanvas& c, const Angles& a) {
    c.GetPen()->SetColor(FColorScale);
    // The clear brush draws the labels without a background box and stays on the canvas for the
    // steps after the scale.
    c.GetBrush()->SetStyle(bsClear);
    if (FMeterScaleLine) {
        const TPoint p3 = RimPoint(a.Max), p4 = RimPoint(a.Min);
        c.Arc(FCenterX - a.Ri, FCenterY - a.Ri, FCenterX + a.Ri + 1, FCenterY + a.Ri, p3.X, p3.Y,
              p4.X, p4.Y);
    }
    const TTickSpacing t = CalcTickSpacing(FMeterNrTicks, FMeterMinValue, FMeterMaxValue);
    if (FMeterShortTicks) {
        ForEachShortTick(t, FMeterMinValue, FMeterMaxValue, [&](double v) {
            const double phi = M_PI * ScaleAngle(v) / 180;
            const TPoint outer = RayPoint(phi, FRadius), inner = RayPoint(phi, FRadius - 4);
            c.MoveTo(outer.X, outer.Y);
            c.LineTo(inner.X, inner.Y);
        });
    }
    PaintLabelledTicks(c, t, CalcM(FMeterDecPlaces, FMeterMinValue, FMeterMaxValue));
}

void TMeter::PaintLabelledTicks(TCanvas& c, const TTickSpacing& t, int32_t decimals) {
    // The label offsets are measured in the font the background step left on the canvas.
    const std::string widest = ScaleLabelText(FMeterMaxValue, decimals);
    // x uses the radius less ox and y the radius less oy, so labels at the sides move in by the
    // label width and those at the top by its height.
    const double ox = c.TextWidth(widest) / 2.0 + 15;
    const double oy = c.TextHeight(widest) / 2.0 + 15;
    c.SetFont(GetFont());
    ForEachLabelledTick(t, FMeterMaxValue, [&](double v) {
        const double phi = M_PI * ScaleAngle(v) / 180;
        const TPoint outer = RayPoint(phi, FRadius), inner = RayPoint(phi, FRadius - 8);
        c.MoveTo(outer.X, outer.Y);
        c.LineTo(inner.X, inner.Y);
        const int32_t lx = PixelRound(std::cos(phi) * (FRadius - ox) + FCenterX);
        const int32_t ly = PixelRound(FCenterY - std::sin(phi) * (FRadius - oy));
        std::string text = ScaleLabelText(v, decimals);
        // The handler sees the position of the original text; changed text is recentred, and
        // emptied text is not drawn.
        if (OnBeforeDrawScaleLabel)
            OnBeforeDrawScaleLabel(this, &c, text, lx - c.TextWidth(text) / 2,
                                   ly - c.TextHeight(text) / 2);
        if (!text.empty()) c.TextOut(lx - c.TextWidth(text) / 2, ly - c.TextHeight(text) / 2, text);
    });
}

void TMeter::PaintCaption(TCanvas& c) {
    c.SetFont(FFontCaption.get());
    // Centred on the pivot, a third of the radius above it.
    c.TextOut(FCenterX - c.TextWidth(FCaption) / 2,
              FCenterY - PixelRound(FRadius / 3) - c.TextHeight(FCaption) / 2, FCaption);
}

}  // namespace qel::Meter
