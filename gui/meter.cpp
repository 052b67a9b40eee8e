/*
 * Draws an analogue meter whose needles point into an arc spanning MeterMinValue to MeterMaxValue,
 * and publishes the meter and its needle style for streaming. TNeedleLayout holds one needle's
 * style and reports real changes through OnChange, which the meter turns into a repaint. TMeter
 * derives radius, pivot and sweep from its size, rims and layout, and maps values to angles and
 * pixels and back. It classifies the main value against two thresholds to raise over-, under- or
 * normal-range events and to light its lamps. Outside loading, its setters keep the minimum below
 * the maximum and the low threshold at or below the high one; while a form is read they only
 * store, and Loaded then clamps the value and loads the pictures.
 */
#include "gui/meter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "maker/math1.h"
#include "platform/core/store.h"
#include "platform/core/typinfo.h"

namespace qel::Meter {

namespace {

// Min + 1, or the next representable number where adding 1 is lost to rounding.
double Above(double value) {
    // Above 2^53 a step of 1 is lost, so for 1e17 this returns 1e17 + 16; for the largest finite
    // double it returns infinity, which SetMinValue checks for.
    const double up = value + 1;
    return up > value ? up : std::nextafter(value, std::numeric_limits<double>::infinity());
}

// The mirror of Above for SetMaxValue: below −2^53 it steps to the next lower double, and for the
// lowest finite double it gives minus infinity.
double Below(double value) {
    const double down = value - 1;
    return down < value ? down : std::nextafter(value, -std::numeric_limits<double>::infinity());
}

// The starting style shared by both needles. It runs before the constructor hooks OnChange, so
// none of these setters reaches StyleChanged.
void InitNeedleLayout(TNeedleLayout& n) {
    n.SetColorFill(clSilver);
    n.SetColorLine(clBlack);
    n.SetArrowSize1(20);
    n.SetArrowThick(0);
    n.SetNeedleLength(100);
    n.SetArrowAngle1(30);
    n.SetBackShift1(20);
    n.SetShadowDx(0);
    n.SetShadowDy(0);
    n.SetShadowColor(clGray);
}

}  // namespace

// ---- TNeedleLayout ----

void TNeedleLayout::SetColorFill(TColor value) {
    // Each setter notifies only when StoreChanged reports a new value, so repeating a value costs
    // no repaint.
    if (StoreChanged(FColorBody, value)) Changed();
}

void TNeedleLayout::SetColorLine(TColor value) {
    if (StoreChanged(FColorOutline, value)) Changed();
}

void TNeedleLayout::SetShadowColor(TColor value) {
    if (StoreChanged(FShadowColor, value)) Changed();
}

void TNeedleLayout::SetArrowSize1(int32_t value) {
    if (StoreChanged(FHeadSize, value)) Changed();
}

void TNeedleLayout::SetArrowThick(int32_t value) {
    if (StoreChanged(FThickness, value)) Changed();
}

void TNeedleLayout::SetNeedleLength(int32_t value) {
    // The value is clamped before the comparison: with the length already 100, setting 150 stores
    // 100 again and fires no change.
    if (StoreChanged(FPercentNeedleLength, std::clamp<int32_t>(value, 0, 100))) Changed();
}

void TNeedleLayout::SetArrowAngle1(int32_t value) {
    if (StoreChanged(FHeadAngle, std::clamp<int32_t>(value, 0, 180))) Changed();
}

void TNeedleLayout::SetBackShift1(int32_t value) {
    if (StoreChanged(FHeadMidLeng, value)) Changed();
}

void TNeedleLayout::SetShadowDx(int32_t value) {
    if (StoreChanged(FShadowDx, value)) Changed();
}

void TNeedleLayout::SetShadowDy(int32_t value) {
    if (StoreChanged(FShadowDy, value)) Changed();
}

void TNeedleLayout::SetVisible(bool value) {
    if (StoreChanged(FVisible, value)) Changed();
}

void TNeedleLayout::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TNeedleLayout*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Copy assignment would also take the source's OnChange, which may call back into another
    // meter; keeping this layout's own handler keeps notifications going to its owner. The copy
    // fires no change, so callers must repaint themselves.
    TNotifyEvent handler = std::move(OnChange);
    *this = *source;
    OnChange = std::move(handler);
}

void TNeedleLayout::Changed() {
    if (OnChange) OnChange(this);
}

// ---- CalcM ----

int32_t CalcM(int32_t status, double a, double b) {
    // Any status other than −2 is passed through unchanged; −2 asks for a value worked out from
    // the span between a and b.
    if (status != -2) return status;
    const double d = std::fabs(a - b);
    // A NaN span, a span of at least 1e6 or a span of at most 1e−4 gives −1; a span of 100 or more
    // gives 0.
    if (!(d < 1000000) || d <= 0.0001) return -1;
    if (d >= 100) return 0;
    // Otherwise the natural log sets the result: span 10 gives 2 − Round(0.92) = 1, span 1 gives
    // 2, and span 0.01 gives 2 − Round(−1.84) = 4.
    return static_cast<int32_t>(2 - Round(std::log(d) / 2.5));
}

// ---- TMeter: construction and geometry ----

TMeter::TMeter(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FBackground(std::make_unique<TBitmap>(10, 10)),
      FAnchor(std::make_unique<TBitmap>(10, 10)),
      FAnchorMask(std::make_unique<TBitmap>(10, 10)),
      FFontCaption(std::make_unique<TFont>()),
      FNeedleLayout(std::make_unique<TNeedleLayout>()),
      FNeedleLayoutSec(std::make_unique<TNeedleLayout>()) {
    // The caption font starts as a copy of the control's font and is a separate object from then
    // on.
    FFontCaption->Assign(GetFont());
    InitNeedleLayout(*FNeedleLayout);
    InitNeedleLayout(*FNeedleLayoutSec);
    // Only the main needle starts visible; the second stays hidden until a caller or a stream
    // shows it.
    FNeedleLayout->SetVisible(true);
    // Hooked last: the meter is not complete enough to paint before this.
    for (TNeedleLayout* layout : {FNeedleLayout.get(), FNeedleLayoutSec.get()})
        layout->OnChange = [this](TObject* sender) { StyleChanged(sender); };
    // This goes through TMeter's SetBounds, which computes radius, centre and sweep; Paint draws
    // nothing until that radius is positive.
    SetBounds(GetLeft(), GetTop(), 297, 209);
}

TMeter::~TMeter() = default;

// Every size change, including the one in the constructor, recomputes the geometry from the new
// width and height.
void TMeter::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    CalcMeterLayoutParams();
}

void TMeter::CalcMeterLayoutParams() {
    const int32_t w = GetWidth();
    const int32_t h = GetHeight();
    // The default geometry puts the pivot at the bottom middle, 8 pixels above the bottom rim.
    // With rims of 0 and the 297 × 209 start size, the radius is 193 and the centre is (148, 201).
    FRadius = h - FRimBottom - FRimTop - 16;
    FCenterX = w / 2;
    FCenterY = h - FRimBottom - 8;
    FSweep = 90;
    if (FMeterLayout == mlCirc120) {
        // The scale ends lie 60 degrees off the vertical: 1 / cos 30.
        FSweep = 120;
        // The width limits the radius: with rims of 0 and width 297, (148.5 − 8) × 1.1547 ≈ 162.2,
        // which replaces 193.
        const double r = (w / 2.0 - FRimSide - 8) * 1.1547;
        if (r < FRadius) FRadius = r;
    } else if (FMeterLayout == mlCirc300) {
        // The dial reaches R above and R cos 30 below the pivot.
        FSweep = 300;
        // Both the width and the height limit the radius, and the pivot moves down from the top
        // rim. With rims of 0 and 297 × 209, the width gives 140 and the height gives 193 / 1.866
        // ≈ 103.4, so the radius is 103.4 and the centre's y is 111.
        FRadius = w / 2 - FRimSide - 8;
        const double r = (h - FRimTop - FRimBottom - 16) / 1.866;
        if (r < FRadius) FRadius = r;
        FCenterY = PixelRound(FRimTop + 8 + FRadius);
    }
}

void TMeter::SetMeterLayout(TMeterLayout value) {
    // Sweep and radius depend on the layout, so they are recomputed before painting.
    if (!StoreChanged(FMeterLayout, value)) return;
    CalcMeterLayoutParams();
    Paint();
}

// Rims take effect with the next geometry computation, not at once.
void TMeter::SetBRim(int32_t value) {
    if (StoreChanged(FRimBottom, value)) Paint();
}

void TMeter::SetSRim(int32_t value) {
    if (StoreChanged(FRimSide, value)) Paint();
}

void TMeter::SetTRim(int32_t value) {
    if (StoreChanged(FRimTop, value)) Paint();
}

void TMeter::SetAnchorCovrd(bool value) {
    if (StoreChanged(FAnchorCovered, value)) Paint();
}

void TMeter::SetSizeAnchor(int32_t value) {
    if (StoreChanged(FAnchorSize, value)) Paint();
}

void TMeter::SetShortTicks(bool value) {
    if (StoreChanged(FMeterShortTicks, value)) Paint();
}

void TMeter::SetScaleLine(bool value) {
    if (StoreChanged(FMeterScaleLine, value)) Paint();
}

void TMeter::SetLimWatHighOn(bool value) {
    if (StoreChanged(FLimWatchHighOn, value)) Paint();
}

void TMeter::SetLimWatLowOn(bool value) {
    if (StoreChanged(FLimWatchLowOn, value)) Paint();
}

void TMeter::SetLimWatActCol(TColor value) {
    if (StoreChanged(FLimWatchActColor, value)) Paint();
}

void TMeter::SetLimWatPsvCol(TColor value) {
    if (StoreChanged(FLimWatchPsvColor, value)) Paint();
}

void TMeter::SetColorBakG(TColor value) {
    if (StoreChanged(FColorBakG, value)) Paint();
}

void TMeter::SetColorCover(TColor value) {
    if (StoreChanged(FColorCover, value)) Paint();
}

void TMeter::SetColorScale(TColor value) {
    if (StoreChanged(FColorScale, value)) Paint();
}

void TMeter::SetColorBakgLow(TColor value) {
    if (StoreChanged(FColorSclBkLow, value)) Paint();
}

void TMeter::SetColorBakgNorm(TColor value) {
    if (StoreChanged(FColorSclBkNorm, value)) Paint();
}

void TMeter::SetColorBakgHigh(TColor value) {
    if (StoreChanged(FColorSclBkHigh, value)) Paint();
}

void TMeter::SetFrameStyle(Qelbase::TFrameStyle value) {
    if (StoreChanged(FFrameStyle, value)) Paint();
}

void TMeter::SetColorScheme(Qelbase::TColorScheme value) {
    if (!StoreChanged(FColorScheme, value)) return;
    // SchemeColors derives the shadow and highlight colours from the scheme; this happens only
    // when the scheme actually changes.
    Qelbase::SchemeColors(value, FShadowColor, FHighlightColor);
    Paint();
}

// A percentage held to 0..100; unlike the guarded setters above, this repaints even when nothing
// changes.
void TMeter::SetScaleBkWidth(double value) {
    // NaN compares with nothing and would pass the clamp.
    FScaleBkWidth = std::isnan(value) ? 0 : std::clamp(value, 0.0, 100.0);
    Paint();
}

void TMeter::SetScaleBkVis(bool value) {
    FScaleBkVisible = value;
    Paint();
}

void TMeter::SetScaleVis(bool value) {
    FScaleVisible = value;
    Paint();
}

void TMeter::SetBGFillMode(Qelbase::TBkgFill value) {
    FBkgndFillMode = value;
    Paint();
}

void TMeter::SetUnitLabel(const std::string& value) {
    FCaption = value;
    Paint();
}

void TMeter::SetFontCaption(TFont* value) {
    // The font's attributes are copied into the meter's own font, and the caller keeps the object
    // passed. A null font is ignored, but the meter still repaints.
    if (value) FFontCaption->Assign(value);
    Paint();
}

void TMeter::SetDecPlaces(int32_t value) {
    // The early return compares the raw value before clamping to 0..4: with 4 stored, setting 9
    // stores 4 again and repaints.
    if (value == FMeterDecPlaces) return;
    FMeterDecPlaces = std::clamp<int32_t>(value, 0, 4);
    Paint();
}

void TMeter::SetNrTicks(int32_t value) {
    if (value == FMeterNrTicks) return;
    FMeterNrTicks = std::clamp<int32_t>(value, 2, 21);
    Paint();
}

void TMeter::SetNeedleLayout(TNeedleLayout* value) {
    // The layout is copied through Assign, which keeps this meter's OnChange hook; since Assign
    // fires no change, the repaint is explicit.
    if (!value) return;
    FNeedleLayout->Assign(value);
    Paint();
}

void TMeter::SetNeedle2Layout(TNeedleLayout* value) {
    if (!value) return;
    FNeedleLayoutSec->Assign(value);
    Paint();
}

// Reached from either needle's OnChange, so every real style change repaints at once.
void TMeter::StyleChanged(TObject* Sender) { Paint(); }

// ---- mapping between values, angles and pixels ----

double TMeter::RangeFraction(double value) const {
    // The fraction is 0 at the minimum and 1 at the maximum: with range 0..100, value 25 gives
    // 0.25. When the bounds are equal or not finite, as they can be while setters only store
    // during loading, the fraction is 0.
    const double f = (value - FMeterMinValue) / (FMeterMaxValue - FMeterMinValue);
    return std::isfinite(f) ? f : 0;
}

double TMeter::CalcNeedleAngle(double value) const {
    // The scale is centred on 180 degrees: with a 90-degree sweep the minimum sits at 135, the
    // maximum at 225, and 25 of 0..100 at 157.5.
    return 180 - FSweep / 2.0 + RangeFraction(value) * FSweep;
}

void TMeter::ConvertToPixelCoords(double value, double percent, int32_t& x, int32_t& y) const {
    // Turns the scale angle into a screen direction: 180 points straight up and 135 points up and
    // to the left. y is subtracted because screen rows grow downward.
    const double a = M_PI * (-90 - CalcNeedleAngle(value)) / 180;
    // percent is a share of the radius, so 100 puts the point on the edge of the dial.
    const double l = 0.01 * percent * FRadius;
    x = PixelRound(std::cos(a) * l + FCenterX);
    y = PixelRound(FCenterY - std::sin(a) * l);
}

bool TMeter::ConvertPixelToValue(int32_t x, int32_t y, double& value) const {
    const double dx = static_cast<double>(x) - FCenterX;
    const double dy = static_cast<double>(y) - FCenterY;
    // The inverse of ConvertToPixelCoords: the pixel's direction from the pivot becomes a scale
    // angle, wrapped into 0..360 so it can be tested against the sweep, which lies around 180.
    double a = Math1::AngleToXAxis(dx, dy) * 57.29577951308232 - 90;
    if (a < 0) a += 360;
    const double lo = 180 - FSweep / 2.0;
    const double hi = 180 + FSweep / 2.0;
    // With a sweep of 300, the valid angles run from 30 to 330.
    if (a < lo || a > hi) {
        value = 0;
        return false;
    }
    // The value is linear between the bounds, so halfway through the sweep gives the middle of the
    // range.
    value = FMeterMinValue + (a - lo) / (hi - lo) * (FMeterMaxValue - FMeterMinValue);
    return true;
}

// ---- value, range bounds and thresholds ----

void TMeter::DoOverFlowEvent() {
    if (OnOverFlow) OnOverFlow(this);
}

void TMeter::DoUnderFlowEvent() {
    if (OnUnderFlow) OnUnderFlow(this);
}

void TMeter::DoNormalRangeEvent() {
    if (OnNormalRange) OnNormalRange(this);
}

void TMeter::WndProc(TMessage& Message) {
    // Mouse moves are routed through WMMouseMoveInMeter; every other message goes straight to the
    // base class.
    if (Message.Msg == WM_MOUSEMOVE) return WMMouseMoveInMeter(Message);
    TGraphicControl::WndProc(Message);
}

// Outside the scale's angle range the event still comes, with WithinRange false and value 0.
void TMeter::WMMouseMoveInMeter(TMessage& Message) {
    // The base class handles the move first, then OnMouseMoveInMeter follows.
    TGraphicControl::WndProc(Message);
    double value = 0;
    const bool within = ConvertPixelToValue(MessageX(Message), MessageY(Message), value);
    MouseMoveInMeter(within, KeysToShiftState(MessageKeys(Message)), value);
}

void TMeter::MouseMoveInMeter(bool WithinRange, TShiftState Shift, double Value) {
    if (OnMouseMoveInMeter) OnMouseMoveInMeter(this, WithinRange, Shift, Value);
}

void TMeter::ClassifyValue(double value) {
    // High wins over low: with both thresholds at 50, a value of 50 counts only as over range.
    FOverRange = value >= FThresholdHigh;
    FUnderRange = !FOverRange && value <= FThresholdLow;
}

void TMeter::StoreValue(double& field, double value, TNeedleLayout* layout) {
    // The stored value is clamped to the range, e.g. 150 with a maximum of 100 stores 100.
    field =
        value > FMeterMaxValue ? FMeterMaxValue : (value < FMeterMinValue ? FMeterMinValue : value);
    FOverRange = false;
    FUnderRange = false;
    if (!layout->GetVisible()) return;
    // For a visible needle exactly one of the three events fires; with thresholds 20 and 80, a
    // value of 85 gives OnOverFlow.
    ClassifyValue(field);
    if (FOverRange)
        DoOverFlowEvent();
    else if (FUnderRange)
        DoUnderFlowEvent();
    else
        DoNormalRangeEvent();
}

// NaN is refused: it compares with nothing, so it would pass the clamp and stay on the scale.
void TMeter::SetValue(double value) {
    // While a form is read, the value is kept raw with no events or paint. Loaded clamps it once
    // the bounds are known, so the streamed order of Value and the bounds does not matter.
    if (IsLoading()) {
        FValue = value;
        return;
    }
    // Repeating the current value fires no event again.
    if (value == FValue || std::isnan(value)) return;
    StoreValue(FValue, value, FNeedleLayout.get());
    Paint();
}

void TMeter::SetValue2(double value) {
    if (IsLoading()) {
        FValueSec = value;
        return;
    }
    if (value == FValueSec || std::isnan(value)) return;
    StoreValue(FValueSec, value, FNeedleLayoutSec.get());
    // The second needle repaints only when it is shown.
    if (FNeedleLayoutSec->GetVisible()) Paint();
}

// Bounds must stay finite and apart, or the value's fraction of the range becomes undefined.
void TMeter::SetMinValue(double value) {
    if (IsLoading()) {
        FMeterMinValue = value;
        return;
    }
    // A non-finite minimum is refused, and so is one that would push the maximum to infinity.
    if (value == FMeterMinValue || !std::isfinite(value)) return;
    if (FMeterMaxValue <= value && !std::isfinite(Above(value))) return;
    FMeterMinValue = value;
    // A minimum at or above the maximum drags the maximum just above it: with a maximum of 100,
    // setting 150 makes the maximum 151.
    if (FMeterMaxValue <= FMeterMinValue) FMeterMaxValue = Above(FMeterMinValue);
    // The value and both thresholds are raised to the new minimum when they fall below it, without
    // range events.
    for (double* field : {&FValue, &FThresholdLow, &FThresholdHigh})
        if (*field < FMeterMinValue) *field = FMeterMinValue;
    Paint();
}

void TMeter::SetMaxValue(double value) {
    if (IsLoading()) {
        FMeterMaxValue = value;
        return;
    }
    if (value == FMeterMaxValue || !std::isfinite(value)) return;
    if (FMeterMinValue >= value && !std::isfinite(Below(value))) return;
    FMeterMaxValue = value;
    // The mirror of SetMinValue: with a minimum of 0, setting −5 makes the minimum −6.
    if (FMeterMinValue >= FMeterMaxValue) FMeterMinValue = Below(FMeterMaxValue);
    for (double* field : {&FValue, &FThresholdLow, &FThresholdHigh})
        if (*field > FMeterMaxValue) *field = FMeterMaxValue;
    Paint();
}

void TMeter::SetLowThreshold(double value) {
    if (IsLoading()) {
        FThresholdLow = value;
        return;
    }
    if (value == FThresholdLow || std::isnan(value)) return;
    FThresholdLow = value;
    // The low threshold is held inside the range and pushes the high one up if it passes it,
    // keeping low ≤ high.
    if (FThresholdLow < FMeterMinValue) FThresholdLow = FMeterMinValue;
    if (FThresholdLow > FMeterMaxValue) FThresholdLow = FMeterMaxValue;
    if (FThresholdLow > FThresholdHigh) FThresholdHigh = FThresholdLow;
    FUnderRange = false;
    // Only the under-range flag is refreshed here; a value at or below the new low fires
    // OnUnderFlow, e.g. value 10 with a new low of 20.
    if (FValue <= FThresholdLow) {
        FUnderRange = true;
        DoUnderFlowEvent();
    }
    Paint();
}

void TMeter::SetHighThreshold(double value) {
    if (IsLoading()) {
        FThresholdHigh = value;
        return;
    }
    if (value == FThresholdHigh || std::isnan(value)) return;
    FThresholdHigh = value;
    // The mirror of SetLowThreshold, pulling the low threshold down when needed.
    if (FThresholdHigh < FMeterMinValue) FThresholdHigh = FMeterMinValue;
    if (FThresholdHigh > FMeterMaxValue) FThresholdHigh = FMeterMaxValue;
    if (FThresholdHigh < FThresholdLow) FThresholdLow = FThresholdHigh;
    FOverRange = false;
    // A value at or above the new high fires OnOverFlow; otherwise the flag is left cleared and no
    // event fires.
    if (FValue >= FThresholdHigh) {
        FOverRange = true;
        DoOverFlowEvent();
    }
    Paint();
}

// ---- pictures ----

// A name whose picture cannot be shown is not kept: the name always tells what is drawn. While a
// form is read the pictures wait for Loaded, so that an unreadable file empties the name there
// instead of failing the whole form.
void TMeter::SetBakGndFname(const std::string& value) {
    // A missing file clears the name before any load is tried.
    FBackGroundImg = FileExists(value) ? value : std::string();
    if (!FBackGroundImg.empty() && !IsLoading()) {
        try {
            FBackground->LoadFromFile(FBackGroundImg);
        } catch (...) {
            FBackGroundImg.clear();
            throw;
        }
    }
    Paint();
}

void TMeter::SetACoverFname(const std::string& value) {
    FAnchorImage = FileExists(value) ? value : std::string();
    // While loading, the picture waits for Loaded; otherwise it is read now.
    if (!FAnchorImage.empty() && !IsLoading()) LoadAnchor();
    Paint();
}

void TMeter::LoadAnchor() {
    try {
        // The mask starts as a copy of the picture, so BuildAnchorMask rewrites the picture's own
        // pixels at its size.
        FAnchor->LoadFromFile(FAnchorImage);
        FAnchorMask->Assign(FAnchor.get());
    } catch (const std::exception&) {
        // A picture that fails to load clears the name and leaves the mask unbuilt, and unlike
        // SetBakGndFname the error is not passed on.
        FAnchorImage.clear();
        return;
    }
    BuildAnchorMask();
}

// Colour index 0 of an 8-bit picture is transparent: the mask turns it white (255) and every
// other index black (0). Setting the two palette entries keeps that true whatever palette the
// file brought. Pictures of other formats get a black mask and cover the dial wholly.
void TMeter::BuildAnchorMask() {
    if (FAnchorMask->GetPixelFormat() != pf8bit) {
        FAnchorMask->GetCanvas()->GetBrush()->SetColor(clBlack);
        FAnchorMask->GetCanvas()->FillRect(
            Rect(0, 0, FAnchorMask->GetWidth(), FAnchorMask->GetHeight()));
        return;
    }
    const int32_t w = FAnchorMask->GetWidth();
    for (int32_t y = 0; y < FAnchorMask->GetHeight(); ++y) {
        uint8_t* row = FAnchorMask->ScanLine(y);
        // In an 8-bit bitmap each scan line holds one palette index per pixel, so this loop
        // rewrites indices, not colours.
        for (int32_t x = 0; x < w; ++x) row[x] = row[x] == 0 ? 255 : 0;
    }
    std::vector<TColor> palette(256, clBlack);
    palette[255] = clWhite;
    FAnchorMask->SetPalette(palette);
    palette = FAnchor->GetPalette();
    if (!palette.empty()) {
        palette[0] = clBlack;
        FAnchor->SetPalette(palette);
    }
}

void TMeter::Loaded() {
    TGraphicControl::Loaded();
    // The value is clamped here because SetValue stored it raw during loading; NaN falls to the
    // minimum.
    if (FValue > FMeterMaxValue) FValue = FMeterMaxValue;
    if (FValue < FMeterMinValue || std::isnan(FValue)) FValue = FMeterMinValue;
    // The lamps show the loaded value's range; the events are for changes, not for loading.
    if (FNeedleLayout->GetVisible()) ClassifyValue(FValue);
    // Unlike SetBakGndFname, a failed load here only clears the name.
    if (!FBackGroundImg.empty()) {
        try {
            FBackground->LoadFromFile(FBackGroundImg);
        } catch (const std::exception&) {
            FBackGroundImg.clear();
        }
    }
    if (!FAnchorImage.empty()) LoadAnchor();
    Paint();
}

// ---- painting: the parts in the order they cover each other ----

void TMeter::Render(TBitmap& B) {
    // The angles are worked out once and passed to the scale band, the scale and the needle.
    const Angles a = PaintAngles();
    TCanvas& c = *B.GetCanvas();
    PaintBackground(c);
    if (FScaleBkVisible) PaintScaleBand(c, a);
    // With a clear brush, the scale and caption draw without filling their background.
    c.GetBrush()->SetStyle(bsClear);
    if (FScaleVisible) PaintScale(c, a);
    PaintCaption(c);
    PaintNeedle(c, a);
    PaintCover(c);
    PaintHub(c);
    // The high lamp sits at the top right and the low lamp at the top left, each lit by its range
    // flag.
    if (FLimWatchHighOn) PaintLamp(c, GetWidth() - FRimSide - 18, FRimTop + 8, FOverRange);
    if (FLimWatchLowOn) PaintLamp(c, FRimSide + 8, FRimTop + 8, FUnderRange);
    // Handlers draw after every meter part but before the frame, so the frame stays on top.
    if (OnMeterRendered) OnMeterRendered(this, &c);
    PaintFrame(c);
}

void TMeter::Paint() {
    // Nothing is drawn while the radius is zero, negative or NaN, e.g. when the rims leave no
    // room.
    if (!(FRadius > 0)) return;
    // Rendering into a bitmap and copying it once means the control never shows a half-drawn
    // meter; setters call this directly, so their changes show at once.
    TBitmap B(GetWidth(), GetHeight());
    Render(B);
    GetCanvas()->Draw(0, 0, &B);
}

// ---- published properties ----

namespace {

// The base package's enumerations are streamed by these names as well.
const bool enumsRegistered =
    RegisterEnum<TMeterLayout>(
        {"mlCirc90", "mlCirc120", "mlCirc180", "mlCirc270", "mlCirc300", "mlCirc360"}) &&
    RegisterEnum<Qelbase::TBkgFill>({"bfOriginal", "bfStretch", "bfTile"}) &&
    RegisterEnum<Qelbase::TColorScheme>({"csGrayWhite", "csSystem"}) &&
    RegisterEnum<Qelbase::TFrameStyle>(
        {"fsNone", "fsSimple", "fsLowered", "fsRaised", "fsEmbossed", "fsEngraved"});

using N = TNeedleLayout;
// The streamed names differ from the setter names, e.g. ColorBody is set through SetColorFill.
const bool needlePublished = PublishClass<N>("TNeedleLayout", [](auto& p) {
    p.Color("ColorBody", &N::GetColorBody, &N::SetColorFill);
    p.Color("ColorOutline", &N::GetColorOutline, &N::SetColorLine);
    p.Prop("HeadSize", &N::GetHeadSize, &N::SetArrowSize1);
    p.Prop("Thickness", &N::GetThickness, &N::SetArrowThick);
    p.Prop("PercentNeedleLength", &N::GetPercentNeedleLength, &N::SetNeedleLength);
    p.Prop("HeadAngle", &N::GetHeadAngle, &N::SetArrowAngle1);
    p.Prop("HeadMidLeng", &N::GetHeadMidLeng, &N::SetBackShift1);
    p.Prop("ShadowDx", &N::GetShadowDx, &N::SetShadowDx);
    p.Prop("ShadowDy", &N::GetShadowDy, &N::SetShadowDy);
    p.Color("ShadowColor", &N::GetShadowColor, &N::SetShadowColor);
    p.Event("OnChange", &N::OnChange);
    p.Prop("Visible", &N::GetVisible, &N::SetVisible);
});

using M = TMeter;
void PublishOwnLook(TPublisher<M>& p) {
    p.Prop("AnchorCovered", &M::GetAnchorCovered, &M::SetAnchorCovrd);
    p.Prop("BackGroundImg", &M::GetBackGroundImg, &M::SetBakGndFname);
    p.Prop("BkgndFillMode", &M::GetBkgndFillMode, &M::SetBGFillMode);
    p.Prop("AnchorImage", &M::GetAnchorImage, &M::SetACoverFname);
    p.Prop("ScaleVisible", &M::GetScaleVisible, &M::SetScaleVis);
    p.Prop("AnchorSize", &M::GetAnchorSize, &M::SetSizeAnchor);
    p.Prop("LimWatchHighOn", &M::GetLimWatchHighOn, &M::SetLimWatHighOn);
    p.Prop("LimWatchLowOn", &M::GetLimWatchLowOn, &M::SetLimWatLowOn);
    p.Color("LimWatchActColor", &M::GetLimWatchActColor, &M::SetLimWatActCol);
    p.Color("LimWatchPsvColor", &M::GetLimWatchPsvColor, &M::SetLimWatPsvCol);
    p.Color("ColorScale", &M::GetColorScale, &M::SetColorScale);
    p.Prop("Caption", &M::GetCaption, &M::SetUnitLabel);
    p.Prop("FrameStyle", &M::GetFrameStyle, &M::SetFrameStyle);
    p.Prop("MeterDecPlaces", &M::GetMeterDecPlaces, &M::SetDecPlaces);
    p.Prop("MeterNrTicks", &M::GetMeterNrTicks, &M::SetNrTicks);
    p.Prop("RimBottom", &M::GetRimBottom, &M::SetBRim);
    p.Prop("RimSide", &M::GetRimSide, &M::SetSRim);
    p.Prop("RimTop", &M::GetRimTop, &M::SetTRim);
    p.Prop("MeterShortTicks", &M::GetMeterShortTicks, &M::SetShortTicks);
    p.Prop("MeterScaleLine", &M::GetMeterScaleLine, &M::SetScaleLine);
    p.Color("ColorBakG", &M::GetColorBakG, &M::SetColorBakG);
    p.Color("ColorCover", &M::GetColorCover, &M::SetColorCover);
    p.Prop("ColorScheme", &M::GetColorScheme, &M::SetColorScheme);
    p.Color("ColorSclBkLow", &M::GetColorSclBkLow, &M::SetColorBakgLow);
    p.Color("ColorSclBkNorm", &M::GetColorSclBkNorm, &M::SetColorBakgNorm);
    p.Color("ColorSclBkHigh", &M::GetColorSclBkHigh, &M::SetColorBakgHigh);
    // FontCaption is published with a getter only, so streaming fills the meter's own font object.
    p.Object("FontCaption", &M::GetFontCaption);
}

void PublishOwnValues(TPublisher<M>& p) {
    p.Prop("ScaleBkWidth", &M::GetScaleBkWidth, &M::SetScaleBkWidth);
    p.Prop("ScaleBkVisible", &M::GetScaleBkVisible, &M::SetScaleBkVis);
    p.Prop("ThresholdLow", &M::GetThresholdLow, &M::SetLowThreshold);
    p.Prop("ThresholdHigh", &M::GetThresholdHigh, &M::SetHighThreshold);
    // The needle layouts are likewise read into the meter's own objects.
    p.Object("NeedleLayout", &M::GetNeedleLayout);
    p.Object("NeedleLayoutSec", &M::GetNeedleLayoutSec);
    p.Prop("MeterLayout", &M::GetMeterLayout, &M::SetMeterLayout);
    // Value is listed before the bounds; this does no harm because the setters only store while
    // loading and Loaded clamps afterwards.
    p.Prop("Value", &M::GetValue, &M::SetValue);
    p.Prop("ValueSec", &M::GetValueSec, &M::SetValue2);
    p.Prop("MeterMinValue", &M::GetMeterMinValue, &M::SetMinValue);
    p.Prop("MeterMaxValue", &M::GetMeterMaxValue, &M::SetMaxValue);
    p.Event("OnMouseMoveInMeter", &M::OnMouseMoveInMeter);
    p.Event("OnOverFlow", &M::OnOverFlow);
    p.Event("OnUnderFlow", &M::OnUnderFlow);
    p.Event("OnNormalRange", &M::OnNormalRange);
    p.Event("OnBeforeDrawScaleLabel", &M::OnBeforeDrawScaleLabel);
    p.Event("OnMeterRendered", &M::OnMeterRendered);
    p.Event("OnBeforeDrawNeedle", &M::OnBeforeDrawNeedle);
}

// The own properties declare no default: a description always stores them.
const bool meterPublished = PublishClass<M, TGraphicControl>("TMeter", [](auto& p) {
    // Inherited properties and events are republished by name.
    p.Publish("Align", "DragKind", "DragCursor", "DragMode", "Font", "Hint", "ParentFont",
              "ParentShowHint", "ShowHint", "Visible", "OnClick", "OnDblClick", "OnMouseMove",
              "OnMouseDown", "OnMouseUp");
    PublishOwnLook(p);
    PublishOwnValues(p);
});

}  // namespace

}  // namespace qel::Meter
