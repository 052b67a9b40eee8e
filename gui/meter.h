#pragma once
// The analog meter: a needle over a circular scale with a coloured band, ticks, labels, a caption,
// two limit lamps, an optional background picture and a hub over the needle's pivot.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/classes.h"

namespace qel::Meter {

enum TMeterLayout : uint8_t { mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360 };

// Settings of one needle; every setter notifies the owner only on a real change.
class TNeedleLayout : public TPersistent {
  public:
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
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);

    // Copies the eleven settings, not the change handler, and notifies nobody.
    void Assign(TPersistent* Source) override;
    void Changed();
    TNotifyEvent OnChange;

  private:
    // The owning meter fills these right after creating the layout.
    int32_t FHeadSize = 0;
    int32_t FThickness = 0;
    int32_t FPercentNeedleLength = 0;
    int32_t FHeadAngle = 0;
    int32_t FHeadMidLeng = 0;
    int32_t FShadowDx = 0;
    int32_t FShadowDy = 0;
    bool FVisible = false;
};

// Decimals of the scale labels: status unless it is -2, which asks for a guess from the span.
int32_t CalcM(int32_t status, double a, double b);

// Where the ticks of a scale from Min to Max go: labelled ticks at First + i * Step, NSub short
// intervals per step.
struct TTickSpacing {
    double First;
    double Step;
    int32_t NSub;
};

// Step is the largest 1, 2 or 5 times a power of ten not above (Max - Min) / N; First the first
// multiple of Step not below Min. An empty or non-finite span gives Step 0: a single tick at Min.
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

class TMeter : public TComponent {
  public:
    explicit TMeter(TComponent* AOwner);
    ~TMeter() override;

    int32_t GetWidth() const { return FWidth; }
    int32_t GetHeight() const { return FHeight; }
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);

    // Geometry of the current layout: sweep in degrees, radius and pivot in pixels.
    int32_t GetSweep() const { return FSweep; }
    double GetRadius() const { return FRadius; }
    int32_t GetCenterX() const { return FCenterX; }
    int32_t GetCenterY() const { return FCenterY; }
    void CalcMeterLayoutParams();

    TMeterLayout GetMeterLayout() const { return FMeterLayout; }
    void SetMeterLayout(TMeterLayout value);
    int32_t GetRimBottom() const { return FRimBottom; }
    void SetBRim(int32_t value);
    int32_t GetRimSide() const { return FRimSide; }
    void SetSRim(int32_t value);
    int32_t GetRimTop() const { return FRimTop; }
    void SetTRim(int32_t value);
    int32_t GetMeterDecPlaces() const { return FMeterDecPlaces; }
    void SetDecPlaces(int32_t value);
    int32_t GetMeterNrTicks() const { return FMeterNrTicks; }
    void SetNrTicks(int32_t value);

    double GetValue() const { return FValue; }
    void SetValue(double value);
    double GetValueSec() const { return FValueSec; }
    void SetValue2(double value);
    double GetMeterMinValue() const { return FMeterMinValue; }
    void SetMinValue(double value);
    double GetMeterMaxValue() const { return FMeterMaxValue; }
    void SetMaxValue(double value);
    double GetThresholdLow() const { return FThresholdLow; }
    void SetLowThreshold(double value);
    double GetThresholdHigh() const { return FThresholdHigh; }
    void SetHighThreshold(double value);
    // The lamp states: the last value set was at or above the high (below the low) threshold.
    bool GetOverRange() const { return FOverRange; }
    bool GetUnderRange() const { return FUnderRange; }

    TNeedleLayout* GetNeedleLayout() const { return FNeedleLayout; }
    void SetNeedleLayout(TNeedleLayout* value);
    TNeedleLayout* GetNeedleLayoutSec() const { return FNeedleLayoutSec; }
    void SetNeedle2Layout(TNeedleLayout* value);

    // 180 - S/2 + f * S, with f the value's fraction of the range.
    double CalcNeedleAngle(double value) const;
    // The pixel at `percent` % of the radius on the ray of `value`.
    void ConvertToPixelCoords(double value, double percent, int32_t& x, int32_t& y) const;
    // The value under a pixel; false (and 0) outside the scale's angle range.
    bool ConvertPixelToValue(int32_t x, int32_t y, double& value) const;

    void Loaded() override;
    void StyleChanged(TObject* Sender);
    virtual void Paint();

    void DoOverFlowEvent();
    void DoUnderFlowEvent();
    void DoNormalRangeEvent();

    TNotifyEvent OnOverFlow;
    TNotifyEvent OnUnderFlow;
    TNotifyEvent OnNormalRange;

  private:
    bool IsLoading() const { return GetComponentState().Contains(csLoading); }
    // The value's fraction of the range; 0 where the range is empty or not finite.
    double RangeFraction(double value) const;
    void StoreValue(double& field, double value, TNeedleLayout* layout);
    void ClassifyValue();

    int32_t FWidth = 297;
    int32_t FHeight = 209;
    int32_t FMeterDecPlaces = 1;
    int32_t FMeterNrTicks = 3;
    int32_t FRimBottom = 10;
    int32_t FRimSide = 10;
    int32_t FRimTop = 8;
    bool FOverRange = false;
    bool FUnderRange = false;
    double FThresholdLow = 0;
    double FThresholdHigh = 1;
    TNeedleLayout* FNeedleLayout = nullptr;
    TNeedleLayout* FNeedleLayoutSec = nullptr;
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
