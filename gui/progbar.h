#pragma once
// The progress bar: a value between Min and Max shown as a solid or gradient bar inside a framed
// inner area with a margin around it, a background picture, a grid over the bar and a rotatable
// value text.

#include <cstdint>
#include <functional>
#include <string>

#include "maker/qelbase.h"
#include "platform/controls/controls.h"
#include "platform/controls/stdctrls.h"
#include "platform/core/classes.h"
#include "platform/core/parray.h"
#include "platform/graphics/graphics.h"

namespace qel::Progbar {

// How the gradient lies on the bar: fixed to the whole inner area and uncovered by the bar,
// squeezed onto the bar, or at the scale of the inner area but ending in ColorMax at the bar's
// end.
enum TColorMapping : uint8_t { cgmCover, cgmStretch, cgmMove };

using TBeforeShowValueEvent = std::function<void(TObject* Sender, std::string& ValueText)>;

inline constexpr int kColorTableHigh = 1023;
using TBarColorTable = PArray<TColor, 0, kColorTableHigh>;

// Colour a + (b - a) * x per 8-bit channel, truncated; x is clamped to 0..1 and the top bytes of
// a and b are ignored.
TColor InterpolateColor(TColor a, TColor b, double x);

// The value text for decimals d: fixed with d decimals (d >= 0); scientific with one mantissa
// decimal and a two-digit exponent (d = -1, all "*" when the exponent needs more digits) or a
// four-digit exponent (d = -2).
std::string ProgBarValueText(double value, int32_t decimals);

// Direction: drUp grows from the bottom, drLeft from the right, drDown from the top, drRight
// from the left; drDown mirrors drUp and drLeft mirrors drRight. While Max equals Min (or the
// value's fraction of the range is undefined) no bar is drawn: the inner area stays empty. Values
// outside Min..Max are not clamped: the bar then reaches beyond the inner area, under the frames.
// Colour-table indices outside 0..1023 are ignored by SetBarColorElem and read as clBlack.
class TProgBar : public TGraphicControl {
  public:
    explicit TProgBar(TComponent* AOwner);
    ~TProgBar() override;

    Qelbase::TFrameStyle GetFrameStyleOuter() const { return FFrameStyleOuter; }
    void SetOuterFrameStyle(Qelbase::TFrameStyle value);
    Qelbase::TFrameStyle GetFrameStyleInner() const { return FFrameStyleInner; }
    void SetInnerFrameStyle(Qelbase::TFrameStyle value);
    double GetValue() const { return FValue; }
    void SetPBarValue(double value);
    double GetMax() const { return FMax; }
    void SetPBarMax(double value);
    double GetMin() const { return FMin; }
    void SetPBarMin(double value);
    // Min becomes the smaller, Max the larger of a and b; repaints always.
    void SetRange(double a, double b);
    Qelbase::TDirection GetDirection() const { return FDirection; }
    void SetDirection(Qelbase::TDirection value);
    TColor GetColorMargin() const { return FColorMargin; }
    void SetColorMargin(TColor value);
    TColor GetColorBackGnd() const { return FColorBackGnd; }
    void SetColorBakG(TColor value);
    bool GetShowColorGradient() const { return FShowColorGradient; }
    void SetColorGrad(bool value);
    TColor GetColorGrid() const { return FColorGrid; }
    void SetColorGrid(TColor value);
    int32_t GetGridDist() const { return FGridDist; }
    void SetGridDist(int32_t value);
    Qelbase::TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(Qelbase::TColorScheme value);
    TColorMapping GetColorMapMode() const { return FColorMapMode; }
    void SetColorMapMode(TColorMapping value);
    int32_t GetMarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(int32_t value);
    int32_t GetMarginRight() const { return FMarginRight; }
    void SetMarginRight(int32_t value);
    int32_t GetMarginTop() const { return FMarginTop; }
    void SetMarginTop(int32_t value);
    int32_t GetMarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(int32_t value);
    // An empty name stops drawing the picture; a file that cannot be loaded leaves name and
    // picture as they were. Repaints always.
    const std::string& GetBackGroundImg() const { return FBackGroundImg; }
    void SetBakGndFile(const std::string& value);
    int32_t GetTextPosX() const { return FTextPosX; }
    void SetTextPosX(int32_t value);  // clamped to 0..Width
    int32_t GetTextPosY() const { return FTextPosY; }
    void SetTextPosY(int32_t value);  // clamped to 0..Height
    int32_t GetTextDecPlaces() const { return FTextDecPlaces; }
    void SetTextDecPl(int32_t value);  // clamped to -2..10
    int32_t GetTextAngle() const { return FTextAngle; }
    void SetTextAngle(int32_t value);  // clamped to 0..360
    TAlignment GetTextAlignment() const { return FTextAlignment; }
    void SetAlignment(TAlignment value);
    bool GetTextVisible() const { return FTextVisible; }
    void SetShowValue(bool value);

    TColor GetColorMin() const { return FColorTable[0]; }
    void SetColorMin(TColor value);
    TColor GetColorMax() const { return FColorTable[kColorTableHigh]; }
    void SetColorMax(TColor value);
    TColor GetBarColorElem(int32_t i) const;
    void SetBarColorElem(int32_t i, TColor c);  // no repaint

    TColor GetShadowColor() const { return FShadowColor; }
    TColor GetHighlightColor() const { return FHighlightColor; }
    TBitmap* GetBackGroundPicture() const { return FBackground; }

    void Assign(TPersistent* Source) override;
    void AssignTo(TPersistent* Dest) override;
    // Draws off-screen and copies the picture to the control; nothing while the control is
    // hidden outside the designer.
    void Paint() override;

    TBeforeShowValueEvent OnShowValue;

  private:
    void Render(TCanvas& c);
    void PaintBackground(TCanvas& c);
    void PaintBar(TCanvas& c);
    void PaintFrame(TCanvas& c, int32_t style, const TRect& r);
    void PaintValueText(TCanvas& c);
    void FillBetweenEnds();

    Qelbase::TFrameStyle FFrameStyleOuter = Qelbase::fsRaised;
    Qelbase::TFrameStyle FFrameStyleInner = Qelbase::fsLowered;
    double FValue = 10.0;
    double FMax = 100.0;
    double FMin = 0.0;
    Qelbase::TDirection FDirection = Qelbase::drRight;
    TBarColorTable FColorTable{};
    TBitmap* FBackground = nullptr;
    TColor FColorMargin = clSilver;
    TColor FColorBackGnd = clSilver;
    bool FShowColorGradient = false;
    TColor FColorGrid = clBlack;
    int32_t FGridDist = 0;
    TColor FDarkColor = clBlack;
    TColor FShadowColor = clGray;
    TColor FHighlightColor = clWhite;
    Qelbase::TColorScheme FColorScheme = Qelbase::csGrayWhite;
    TColorMapping FColorMapMode = cgmStretch;
    int32_t FMarginLeft = 4;
    int32_t FMarginRight = 4;
    int32_t FMarginTop = 4;
    int32_t FMarginBottom = 4;
    std::string FBackGroundImg;
    int32_t FTextPosX = 14;
    int32_t FTextPosY = 14;
    int32_t FTextDecPlaces = 0;
    int32_t FTextAngle = 0;
    TAlignment FTextAlignment = taCenter;
    bool FTextVisible = true;
};

void Register();

}  // namespace qel::Progbar
