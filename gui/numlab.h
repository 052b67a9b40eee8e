#pragma once
// The numeric label: one number in a framed value box, with an optional caption to its left and
// a unit or comment to its right. The number is written by a display type and precision; a text
// too wide for the box is replaced by an overflow indicator.
//
// Texts of the display types (P = Precision; the decimal mark is "." or, with Comma, ","):
// - dtFloat: P significant digits (0 counts as 1), fixed notation while the integer part has at
//   most P digits and the magnitude is at least 0.00001, else d.dddE+x as the platform's general
//   format writes it (1.235E5); trailing zeros dropped.
// - dtFixP: P decimals. dtExp: P significant digits in all (0 counts as 1), "E", sign, at least
//   three exponent digits (1.23E+003).
// - dtInt: the value rounded, halves to even. dtZeroInt: the same with leading zeros to at least
//   P digits (P = 3: 007, -007).
// - dtHex, dtBin, dtOct: the rounded value in base 16 (upper case), 2 or 8, with leading zeros to
//   at least P digits. Hex and binary show a negative value of the Integer range as its 32-bit
//   pattern (-1: FFFFFFFF), octal writes a "-" before the digits of the magnitude.
// - dtDateTime: the value as a date-time (days since 1899-12-30) written by FormatDateTime with
//   DTFormat ("mmm-dd, yyyy": Mar-05, 2024).
// - dtState: StateText itself, whatever the value; never replaced by the indicator, only clipped.
// - dtDeg: decimal degrees with P decimals and a degree sign (12.50°). dtDegMin: whole degrees
//   and minutes with P decimals (12°30.00'). dtDegMinSec: whole degrees, whole minutes and
//   seconds with P decimals (12°30'45.00"). Minutes and whole seconds have two digits; rounding
//   carries into the larger units; a negative angle gets one "-" in front.
// - A NaN or infinite value shows as NAN, INF or -INF in every type but dtState.
// - A value the type cannot show, an integer type's beyond the 64-bit range or a date-time
//   outside the years 1..9999, shows as the overflow indicator.
// Comma, ForcePlusSign ("+" before values above 0) apply to every type but dtHex, dtDateTime,
// dtState and dtBin.
//
// MouseArea gives the area under the pointer as the last mouse move saw it: 0 left text, 1 value
// box, 2 right text.

#include <cstdint>
#include <functional>
#include <string>

#include "maker/qelbase.h"
#include "platform/controls/controls.h"
#include "platform/controls/stdctrls.h"
#include "platform/core/classes.h"
#include "platform/graphics/graphics.h"

namespace qel::Numlab {

enum TDisplay : uint8_t {
    dtFloat,
    dtFixP,
    dtExp,
    dtHex,
    dtZeroInt,
    dtInt,
    dtDateTime,
    dtState,
    dtBin,
    dtOct,
    dtDeg,
    dtDegMin,
    dtDegMinSec
};

using TBeforeDisplayEvent = std::function<void(TObject* Sender, std::string& Text)>;

// Setters compare, store and repaint at once (Paint, not an invalidation).
class TNumLab : public TGraphicControl {
  public:
    explicit TNumLab(TComponent* AOwner);

    int32_t GetLeftSpace() const { return FLeftSpace; }
    void SetLeftSpace(int32_t value);  // negative ignored, at most Width
    bool GetEmpty() const { return FEmpty; }
    void SetEmpty(bool value);
    int32_t GetLabelWidth() const { return FLabelWidth; }
    void SetLabWidth(int32_t value);  // within +-2^24
    int32_t GetPrecision() const { return FPrecision; }
    void SetDecP(int32_t value);  // negative ignored, at most 15
    bool GetComma() const { return FComma; }
    void SetFComma(bool value);
    bool GetForcePlusSign() const { return FForcePlusSign; }
    void SetFPlusSign(bool value);
    const std::string& GetLeftText() const { return FLeftText; }
    void SetLeftText(const std::string& value);
    const std::string& GetRightText() const { return FRightText; }
    void SetRightText(const std::string& value);
    Qelbase::TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(Qelbase::TFrameStyle value);
    const std::string& GetStateText() const { return FStateText; }
    void SetStateText(const std::string& value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TAlignment GetLeftTextAlignment() const { return FLeftTextAlignment; }
    void SetLTAlignment(TAlignment value);
    TAlignment GetRightTextAlignment() const { return FRightTextAlignment; }
    void SetRTAlignment(TAlignment value);
    const std::string& GetOverflowIndicator() const { return FOverflowIndicator; }
    void SetOverFlowIndi(const std::string& value);
    double GetValue() const { return FValue; }
    void SetLabValue(double value);
    TColor GetColorLabBakG() const { return FColorLabBakG; }
    void SetColorLabBakG(TColor value);
    TColor GetColorLabText() const { return FColorLabText; }
    void SetColorLabText(TColor value);
    TColor GetColorOutBakG() const { return FColorOutBakG; }
    void SetColorOutBakG(TColor value);
    TColor GetColorOutText() const { return FColorOutText; }
    void SetColorOutText(TColor value);
    Qelbase::TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(Qelbase::TColorScheme value);
    TDisplay GetDisplayType() const { return FDisplayType; }
    void SetDisplayType(TDisplay value);
    const std::string& GetDTFormat() const { return FDTFormat; }
    void SetDtFormat(const std::string& value);

    // The frame colours the colour scheme chose.
    TColor GetShadowColor() const { return FShadowColor; }
    TColor GetHighlightColor() const { return FHighlightColor; }
    int32_t GetMouseArea() const { return FMouseArea; }

    // The text for Value by the display type, before OnBeforeDisplay and the overflow rule.
    std::string ValueText() const;

    // Draws off-screen and copies the picture to the canvas; nothing while invisible outside
    // the form designer.
    void Paint() override;
    // Everything but Comma, ForcePlusSign, DTFormat and OnBeforeDisplay, then paints.
    void Assign(TPersistent* Source) override;

    TBeforeDisplayEvent OnBeforeDisplay;

  protected:
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void AssignTo(TPersistent* Dest) override;

  private:
    template <typename T>
    void Store(T& field, const T& value);
    void PaintSideTexts(TCanvas& c, int32_t y);
    void PaintFrame(TCanvas& c);
    void PaintValue(TCanvas& c, int32_t y);

    int32_t FLeftSpace = 35;
    bool FEmpty = false;
    int32_t FLabelWidth = 80;
    int32_t FPrecision = 2;
    bool FComma = false;
    bool FForcePlusSign = false;
    std::string FLeftText;
    std::string FRightText;
    Qelbase::TFrameStyle FFrameStyle = Qelbase::fsLowered;
    std::string FStateText = "undefined";
    TAlignment FAlignment = taCenter;
    TAlignment FLeftTextAlignment = taRightJustify;
    TAlignment FRightTextAlignment = taLeftJustify;
    int32_t FMouseArea = 0;
    std::string FOverflowIndicator = "*********";
    double FValue = 0.0;
    TColor FColorLabBakG = clBtnFace;
    TColor FColorLabText = clBlack;
    TColor FColorOutBakG = clBtnFace;
    TColor FColorOutText = clBlack;
    TColor FColorDark = clBlack;
    TColor FShadowColor = clGray;
    TColor FHighlightColor = clWhite;
    Qelbase::TColorScheme FColorScheme = Qelbase::csGrayWhite;
    TDisplay FDisplayType = dtFixP;
    std::string FDTFormat = "mmm-dd, yyyy";
};

// The text of value by a display type, with the decimal mark and plus sign rules applied.
struct TNumLabFormat {
    TDisplay DisplayType = dtFixP;
    int32_t Precision = 2;
    bool Comma = false;
    bool ForcePlusSign = false;
    std::string DTFormat = "mmm-dd, yyyy";
    std::string StateText = "undefined";
    std::string OverflowIndicator = "*********";
};
std::string NumLabText(double value, const TNumLabFormat& format);

void Register();

}  // namespace qel::Numlab
