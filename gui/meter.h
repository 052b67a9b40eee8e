#pragma once
// The analog meter: a needle over a circular scale with a coloured band, ticks, labels, a caption,
// two limit lamps, an optional background picture and a hub over the needle's pivot.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "maker/qelbase.h"
#include "platform/controls/controls.h"
#include "platform/controls/messages.h"
#include "platform/core/classes.h"
#include "platform/graphics/graphics.h"

namespace qel::Meter {

enum TMeterLayout : uint8_t { mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360 };

// Settings of one needle; every setter notifies the owner only on a real change.
class TNeedleLayout : public TPersistent {
  public:
    TColor GetColorBody() const { return FColorBody; }
    void SetColorFill(TColor value);
    TColor GetColorOutline() const { return FColorOutline; }
    void SetColorLine(TColor value);
    int32_t GetHeadSize() const { return FHeadSize; }
    void SetArrowSize1(int32_t value);
    int32_t GetThickness() const { return FThickness; }
    void SetArrowThick(int32_t value);
    int32_t GetPercentNeedleLength() const { return FPercentNeedleLength; }
    void SetNeedleLength(int32_t value);  // clamped to 0..100
    int32_t GetHeadAngle() const { return FHeadAngle; }
    void SetArrowAngle1(int32_t value);  // clamped to 0..180
    int32_t GetHeadMidLeng() const { return FHeadMidLeng; }
    void SetBackShift1(int32_t value);
    int32_t GetShadowDx() const { return FShadowDx; }
    void SetShadowDx(int32_t value);
    int32_t GetShadowDy() const { return FShadowDy; }
    void SetShadowDy(int32_t value);
    TColor GetShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);

    // Copies the eleven settings, not the change handler, and notifies nobody.
    void Assign(TPersistent* Source) override;
    void Changed();
    TNotifyEvent OnChange;

  private:
    // The owning meter fills these right after creating the layout.
    TColor FColorBody = clBlack;
    TColor FColorOutline = clBlack;
    int32_t FHeadSize = 0;
    int32_t FThickness = 0;
    int32_t FPercentNeedleLength = 0;
    int32_t FHeadAngle = 0;
    int32_t FHeadMidLeng = 0;
    int32_t FShadowDx = 0;
    int32_t FShadowDy = 0;
    TColor FShadowColor = clBlack;
    bool FVisible = false;
};

// Rounds half to even into a pixel coordinate; NaN gives 0, and values beyond the Integer range
// stay at its limits.
using qel::PixelRound;

// Decimals of the scale labels: status unless it is -2, which asks for a guess from the span.
int32_t CalcM(int32_t status, double a, double b);

// Where the ticks of a scale from Min to Max go: labelled ticks at First + i * Step, NSub short
// intervals per step.
struct TTickSpacing {
    double First;
    double Step;
    int32_t NSub;
};

// Step is the largest 1, 2 or 5 times a power of ten below (Max - Min) / N (or equal to it when
// that is a power of ten: mantissas of exactly 2 and 5 fall to the step below); First is the
// first multiple of Step not below Min. An empty or non-finite span gives Step 0: one tick at Min.
TTickSpacing CalcTickSpacing(int32_t N, double Min, double Max);

// The spacing gives at most about 55 labelled and 280 short ticks; the bound only stops loops
// whose step vanishes against the magnitude of the values.
inline constexpr int kMaxTickLoop = 4096;

// Calls f(v) for each labelled tick; the last may lie up to a thousandth of a step beyond Max.
template <typename F>
void ForEachLabelledTick(const TTickSpacing& t, double Max, F&& f) {
    for (int i = 0; i < kMaxTickLoop; ++i) {
        f(t.First + i * t.Step);
        const bool more = t.First + (i + 1) * t.Step - Max <= 0.001 * t.Step;
        if (!more || t.Step == 0) break;
    }
}

// Calls f(v) for each short tick: the subdivisions from one step before First up to Max that are
// neither labelled ticks nor below Min.
template <typename F>
void ForEachShortTick(const TTickSpacing& t, double Min, double Max, F&& f) {
    const double s = t.Step / t.NSub;
    const double start = t.First - t.Step;
    for (int j = 0; j < kMaxTickLoop; ++j) {
        const double v = start + j * s;
        const double q = (v - t.First) / t.Step;
        if (std::fabs(q - std::trunc(q)) > 0.00001 && v >= Min) f(v);
        const bool more = start + (j + 1) * s - Max <= 0.001 * s;
        if (!more || s == 0) break;
    }
}

// v with exactly `decimals` decimals and a full stop, whatever the decimal-separator setting.
std::string ScaleLabelText(double v, int32_t decimals);

using TMouseMoveInMeterEvent =
    std::function<void(TObject* Sender, bool WithinRange, TShiftState Shift, double MeterValue)>;
using TBeforeDrawNeedleEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, bool& NeedleDrawn)>;
using TmtBeforeDrawScaleLabelEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, std::string& CurrentTickLabel,
                       int32_t ChartX, int32_t ChartY)>;
using TMeterRenderedEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;

// Setters compare, store and repaint at once. While a form description is read, the value,
// range and threshold setters keep raw values, and picture files wait for Loaded (which drops
// names it cannot read). The hub picture is meant as an 8-bit palette bitmap whose colour
// index 0 lets the dial show through, whatever the palette holds; pictures of other formats are
// drawn opaque. An OnBeforeDrawNeedle handler that draws the needle leaves its brush style to
// the cover plate and lamps drawn after it (clear on entry: they are then outlined only).
class TMeter : public TGraphicControl {
  public:
    explicit TMeter(TComponent* AOwner);
    ~TMeter() override;

    // The bounds change, then the geometry follows them.
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

    // Geometry of the current layout: sweep in degrees, radius and pivot in pixels.
    int32_t GetSweep() const { return FSweep; }
    double GetRadius() const { return FRadius; }
    int32_t GetCenterX() const { return FCenterX; }
    int32_t GetCenterY() const { return FCenterY; }
    void CalcMeterLayoutParams();

    bool GetAnchorCovered() const { return FAnchorCovered; }
    void SetAnchorCovrd(bool value);
    const std::string& GetBackGroundImg() const { return FBackGroundImg; }
    void SetBakGndFname(const std::string& value);
    Qelbase::TBkgFill GetBkgndFillMode() const { return FBkgndFillMode; }
    void SetBGFillMode(Qelbase::TBkgFill value);
    const std::string& GetAnchorImage() const { return FAnchorImage; }
    void SetACoverFname(const std::string& value);
    bool GetScaleVisible() const { return FScaleVisible; }
    void SetScaleVis(bool value);
    int32_t GetAnchorSize() const { return FAnchorSize; }
    void SetSizeAnchor(int32_t value);
    bool GetLimWatchHighOn() const { return FLimWatchHighOn; }
    void SetLimWatHighOn(bool value);
    bool GetLimWatchLowOn() const { return FLimWatchLowOn; }
    void SetLimWatLowOn(bool value);
    TColor GetLimWatchActColor() const { return FLimWatchActColor; }
    void SetLimWatActCol(TColor value);
    TColor GetLimWatchPsvColor() const { return FLimWatchPsvColor; }
    void SetLimWatPsvCol(TColor value);
    TColor GetColorScale() const { return FColorScale; }
    void SetColorScale(TColor value);
    const std::string& GetCaption() const { return FCaption; }
    void SetUnitLabel(const std::string& value);
    Qelbase::TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(Qelbase::TFrameStyle value);
    int32_t GetMeterDecPlaces() const { return FMeterDecPlaces; }
    void SetDecPlaces(int32_t value);  // clamped to 0..4
    int32_t GetMeterNrTicks() const { return FMeterNrTicks; }
    void SetNrTicks(int32_t value);  // clamped to 2..21
    // Rims take effect with the next geometry computation (resize or layout change).
    int32_t GetRimBottom() const { return FRimBottom; }
    void SetBRim(int32_t value);
    int32_t GetRimSide() const { return FRimSide; }
    void SetSRim(int32_t value);
    int32_t GetRimTop() const { return FRimTop; }
    void SetTRim(int32_t value);
    bool GetMeterShortTicks() const { return FMeterShortTicks; }
    void SetShortTicks(bool value);
    bool GetMeterScaleLine() const { return FMeterScaleLine; }
    void SetScaleLine(bool value);
    TColor GetColorBakG() const { return FColorBakG; }
    void SetColorBakG(TColor value);
    TColor GetColorCover() const { return FColorCover; }
    void SetColorCover(TColor value);
    Qelbase::TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(Qelbase::TColorScheme value);
    TColor GetColorSclBkLow() const { return FColorSclBkLow; }
    void SetColorBakgLow(TColor value);
    TColor GetColorSclBkNorm() const { return FColorSclBkNorm; }
    void SetColorBakgNorm(TColor value);
    TColor GetColorSclBkHigh() const { return FColorSclBkHigh; }
    void SetColorBakgHigh(TColor value);
    TFont* GetFontCaption() const { return FFontCaption.get(); }
    void SetFontCaption(TFont* value);
    double GetScaleBkWidth() const { return FScaleBkWidth; }
    void SetScaleBkWidth(double value);  // clamped to 0..100
    bool GetScaleBkVisible() const { return FScaleBkVisible; }
    void SetScaleBkVis(bool value);
    double GetThresholdLow() const { return FThresholdLow; }
    void SetLowThreshold(double value);
    double GetThresholdHigh() const { return FThresholdHigh; }
    void SetHighThreshold(double value);
    TNeedleLayout* GetNeedleLayout() const { return FNeedleLayout.get(); }
    void SetNeedleLayout(TNeedleLayout* value);
    TNeedleLayout* GetNeedleLayoutSec() const { return FNeedleLayoutSec.get(); }
    void SetNeedle2Layout(TNeedleLayout* value);
    TMeterLayout GetMeterLayout() const { return FMeterLayout; }
    void SetMeterLayout(TMeterLayout value);
    double GetValue() const { return FValue; }
    void SetValue(double value);
    double GetValueSec() const { return FValueSec; }
    void SetValue2(double value);
    double GetMeterMinValue() const { return FMeterMinValue; }
    void SetMinValue(double value);
    double GetMeterMaxValue() const { return FMeterMaxValue; }
    void SetMaxValue(double value);

    // The lamp states: the last value set was at or above the high (at or below the low)
    // threshold.
    bool GetOverRange() const { return FOverRange; }
    bool GetUnderRange() const { return FUnderRange; }
    // The frame colours the colour scheme chose.
    TColor GetShadowColor() const { return FShadowColor; }
    TColor GetHighlightColor() const { return FHighlightColor; }

    // 180 - S/2 + f * S, with f the value's fraction of the range.
    double CalcNeedleAngle(double value) const;
    // The pixel at `percent` % of the radius on the ray of `value`.
    void ConvertToPixelCoords(double value, double percent, int32_t& x, int32_t& y) const;
    // The value under a pixel; false (and 0) outside the scale's angle range.
    bool ConvertPixelToValue(int32_t x, int32_t y, double& value) const;

    void Loaded() override;
    void StyleChanged(TObject* Sender);
    // Builds the picture off-screen and copies it to the control in one go; nothing at all
    // while the control is too small for its rims.
    void Paint() override;

    void DoOverFlowEvent();
    void DoUnderFlowEvent();
    void DoNormalRangeEvent();
    void MouseMoveInMeter(bool WithinRange, TShiftState Shift, double Value);

    TMouseMoveInMeterEvent OnMouseMoveInMeter;
    TNotifyEvent OnOverFlow;
    TNotifyEvent OnUnderFlow;
    TNotifyEvent OnNormalRange;
    TmtBeforeDrawScaleLabelEvent OnBeforeDrawScaleLabel;
    TMeterRenderedEvent OnMeterRendered;
    TBeforeDrawNeedleEvent OnBeforeDrawNeedle;

  protected:
    void WndProc(TMessage& Message) override;
    // Inherited mouse handling first (OnMouseMove), then OnMouseMoveInMeter.
    void WMMouseMoveInMeter(TMessage& Message);

  private:
    // Draws the whole meter into B, which has the control's size and a fresh canvas.
    void Render(TBitmap& B);

    // Angles of one paint: radians for Min, Max and the thresholds, degrees for the value.
    struct Angles {
        double Min, Max, Low, High, Value;
        int32_t Ri;
    };
    Angles PaintAngles() const;
    // Rim point: rounded before the pivot is added. Ray point: rounded after.
    TPoint RimPoint(double theta) const;
    TPoint RayPoint(double theta, double r) const;

    bool IsLoading() const { return GetComponentState().Contains(csLoading); }
    // The value's fraction of the range; 0 where the range is empty or not finite.
    double RangeFraction(double value) const;
    // Painting angle in degrees, counter-clockwise from the x axis: Min left, Max right.
    double ScaleAngle(double value) const;
    // Sets the over- and under-range flags (the lamps) by the thresholds, without events.
    void ClassifyValue(double value);
    void StoreValue(double& field, double value, TNeedleLayout* layout);
    void LoadAnchor();
    void BuildAnchorMask();

    void PaintBackground(TCanvas& c);
    void PaintScaleBand(TCanvas& c, const Angles& a);
    void PaintScale(TCanvas& c, const Angles& a);
    void PaintLabelledTicks(TCanvas& c, const TTickSpacing& t, int32_t decimals);
    void PaintCaption(TCanvas& c);
    void PaintNeedle(TCanvas& c, const Angles& a);
    void PaintCover(TCanvas& c);
    void PaintWindowEdge(TCanvas& c);
    void PaintHub(TCanvas& c);
    void PaintHalfDiscHub(TCanvas& c);
    void PaintPictureHub(TCanvas& c);
    void PaintLamp(TCanvas& c, int32_t x0, int32_t y0, bool active);
    void PaintFrame(TCanvas& c);

    bool FAnchorCovered = true;
    std::unique_ptr<TBitmap> FBackground;
    std::unique_ptr<TBitmap> FAnchor;
    std::unique_ptr<TBitmap> FAnchorMask;
    std::string FBackGroundImg;
    Qelbase::TBkgFill FBkgndFillMode = Qelbase::bfOriginal;
    std::string FAnchorImage;
    bool FScaleVisible = true;
    int32_t FAnchorSize = 24;
    bool FLimWatchHighOn = true;
    bool FLimWatchLowOn = true;
    TColor FLimWatchActColor = clRed;
    TColor FLimWatchPsvColor = clGray;
    bool FOverRange = false;
    bool FUnderRange = false;
    TColor FColorScale = clNavy;
    std::string FCaption;
    Qelbase::TFrameStyle FFrameStyle = Qelbase::fsRaised;
    int32_t FMeterDecPlaces = 1;
    int32_t FMeterNrTicks = 3;
    int32_t FRimBottom = 10;
    int32_t FRimSide = 10;
    int32_t FRimTop = 8;
    bool FMeterShortTicks = true;
    bool FMeterScaleLine = true;
    TColor FColorBakG = clWhite;
    TColor FColorCover = clBtnFace;
    TColor FShadowColor = clGray;
    TColor FHighlightColor = clWhite;
    Qelbase::TColorScheme FColorScheme = Qelbase::csGrayWhite;
    TColor FColorSclBkLow = clLime;
    TColor FColorSclBkNorm = 0x0080FF;
    TColor FColorSclBkHigh = clRed;
    std::unique_ptr<TFont> FFontCaption;
    double FScaleBkWidth = 0;
    bool FScaleBkVisible = false;
    double FThresholdLow = 0;
    double FThresholdHigh = 1;
    std::unique_ptr<TNeedleLayout> FNeedleLayout;
    std::unique_ptr<TNeedleLayout> FNeedleLayoutSec;
    TMeterLayout FMeterLayout = mlCirc90;
    int32_t FSweep = 90;
    double FRadius = 0;
    int32_t FCenterX = 0;
    int32_t FCenterY = 0;
    double FValue = 0;
    double FValueSec = 0;
    double FMeterMinValue = 0;
    double FMeterMaxValue = 1;
};

}  // namespace qel::Meter
