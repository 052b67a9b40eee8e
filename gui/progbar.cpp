/*
 * Holds the progress bar's setters, its copying between bars and its registration with the
 * property system. Almost every setter stores its value and calls Paint at once, so each property
 * change repaints directly rather than invalidating. The colour table keeps ColorMin at index 0
 * and ColorMax at index 1023, and FillBetweenEnds recomputes the entries between them whenever
 * either end changes. Assign writes fields directly, bypassing the setters, and paints once at the
 * end.
 */
#include "gui/progbar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/rtl.h"
#include "platform/core/store.h"
#include "platform/core/typinfo.h"

namespace qel::Progbar {

namespace {

// Only the low three bytes are ever read through this (shifts 0, 8 and 16), so a colour's top byte
// never reaches the result.
uint32_t Channel(TColor c, int shift) { return (c >> shift) & 0xFF; }

}  // namespace

TColor InterpolateColor(TColor a, TColor b, double x) {
    // NaN is mapped to 0 here because std::clamp cannot order NaN.
    x = std::isnan(x) ? 0 : std::clamp(x, 0.0, 1.0);
    TColor result = 0;
    for (int shift : {0, 8, 16}) {
        const double ca = Channel(a, shift), cb = Channel(b, shift);
        // Truncation, not rounding: halfway from channel 0 to 255 gives 0 + 255 * 0.5 = 127.5,
        // stored as 127.
        result |= static_cast<TColor>(Trunc(ca + (cb - ca) * x)) << shift;
    }
    return result;
}

// The two-digit exponent form is the four-digit one with the leading exponent digits taken out.
std::string ProgBarValueText(double value, int32_t decimals) {
    // Only the two negative modes take the scientific path; SetTextDecPl keeps decimals within
    // -2..10.
    if (decimals >= 0) return Str(value, 0, decimals);
    std::string t = Str(value, 1, -1);
    const size_t e = t.find('E');
    // Four-digit exponent mode, a text without "E" (such as a NaN or infinity text) or one too
    // short for "E", sign and four digits comes back unchanged.
    if (decimals == -2 || e == std::string::npos || t.size() < e + 6) return t;
    // Two leading exponent zeros can be dropped: "1.5E+0003" becomes "1.5E+03".
    if (t[e + 2] == '0' && t[e + 3] == '0') return t.erase(e + 2, 2);
    // The indicator has the length the two-digit form would have: a 9-character "1.5E+0123" gives
    // 7 asterisks.
    return std::string(t.size() - 2, '*');
}

TProgBar::TProgBar(TComponent* AOwner) : TGraphicControl(AOwner) {
    // The bar owns this bitmap and the destructor frees it; SetBakGndFile and Assign copy pictures
    // into it instead of replacing the pointer.
    FBackground = new TBitmap(10, 10);
    FColorTable[0] = clBlue;
    FColorTable[kColorTableHigh] = clRed;
    // The ends must be set before filling, since every entry in between is derived from them.
    FillBetweenEnds();
    // Keeps the current position and sets only the size, 300 by 28.
    SetBounds(GetLeft(), GetTop(), 300, 28);
}

TProgBar::~TProgBar() { delete FBackground; }

void TProgBar::FillBetweenEnds() {
    // x = i / 1023 runs strictly between 0 and 1, so the end entries keep the exact end colours; i
    // = 512 gives x of about 0.5005.
    for (int i = 1; i < kColorTableHigh; ++i)
        FColorTable[i] = InterpolateColor(FColorTable[0], FColorTable[kColorTableHigh],
                                          static_cast<double>(i) / kColorTableHigh);
}

void TProgBar::SetOuterFrameStyle(Qelbase::TFrameStyle value) {
    // Repaints only when StoreChanged reports a change, so setting the same value again draws
    // nothing.
    if (StoreChanged(FFrameStyleOuter, value)) Paint();
}

void TProgBar::SetInnerFrameStyle(Qelbase::TFrameStyle value) {
    if (StoreChanged(FFrameStyleInner, value)) Paint();
}

void TProgBar::SetPBarValue(double value) {
    if (StoreChanged(FValue, value)) Paint();
}

void TProgBar::SetPBarMax(double value) {
    if (StoreChanged(FMax, value)) Paint();
}

void TProgBar::SetPBarMin(double value) {
    if (StoreChanged(FMin, value)) Paint();
}

void TProgBar::SetRange(double a, double b) {
    // Neither value is checked, so Min equal to Max is allowed; such a range draws no bar.
    FMin = std::min(a, b);
    FMax = a == b ? a : std::max(a, b);
    Paint();
}

void TProgBar::SetDirection(Qelbase::TDirection value) {
    if (StoreChanged(FDirection, value)) Paint();
}

void TProgBar::SetColorMargin(TColor value) {
    if (StoreChanged(FColorMargin, value)) Paint();
}

void TProgBar::SetColorBakG(TColor value) {
    if (StoreChanged(FColorBackGnd, value)) Paint();
}

void TProgBar::SetColorGrad(bool value) {
    if (StoreChanged(FShowColorGradient, value)) Paint();
}

void TProgBar::SetColorGrid(TColor value) {
    if (StoreChanged(FColorGrid, value)) Paint();
}

void TProgBar::SetGridDist(int32_t value) {
    if (StoreChanged(FGridDist, value)) Paint();
}

void TProgBar::SetColorScheme(Qelbase::TColorScheme value) {
    if (!StoreChanged(FColorScheme, value)) return;
    // The frame colours must be refreshed before Paint, which draws the frames with them.
    Qelbase::SchemeColors(value, FShadowColor, FHighlightColor);
    Paint();
}

void TProgBar::SetColorMapMode(TColorMapping value) {
    if (StoreChanged(FColorMapMode, value)) Paint();
}

void TProgBar::SetMarginLeft(int32_t value) {
    if (StoreChanged(FMarginLeft, value)) Paint();
}

void TProgBar::SetMarginRight(int32_t value) {
    if (StoreChanged(FMarginRight, value)) Paint();
}

void TProgBar::SetMarginTop(int32_t value) {
    if (StoreChanged(FMarginTop, value)) Paint();
}

void TProgBar::SetMarginBottom(int32_t value) {
    if (StoreChanged(FMarginBottom, value)) Paint();
}

void TProgBar::SetAlignment(TAlignment value) {
    if (StoreChanged(FTextAlignment, value)) Paint();
}

void TProgBar::SetBakGndFile(const std::string& value) {
    if (value.empty()) {
        // Only the name is cleared; the bitmap keeps its last picture.
        FBackGroundImg.clear();
    } else {
        // Loading into a temporary first leaves the current picture untouched when the file cannot
        // be read.
        try {
            TBitmap loaded;
            loaded.LoadFromFile(value);
            FBackground->Assign(&loaded);
            // The name is stored only after a successful load, so it always names the picture
            // actually held.
            FBackGroundImg = value;
        } catch (const std::exception&) {
            // An unreadable file changes nothing.
        }
    }
    Paint();
}

void TProgBar::SetShowValue(bool value) {
    FTextVisible = value;
    Paint();
}

void TProgBar::SetTextPosX(int32_t value) {
    // Clamped against the width at the time of the call; a later resize does not re-clamp the
    // stored position.
    FTextPosX = std::clamp(value, 0, GetWidth());
    Paint();
}

void TProgBar::SetTextPosY(int32_t value) {
    FTextPosY = std::clamp(value, 0, GetHeight());
    Paint();
}

void TProgBar::SetTextDecPl(int32_t value) {
    // -1 and -2 select the two scientific forms of ProgBarValueText.
    FTextDecPlaces = std::clamp(value, -2, 10);
    Paint();
}

void TProgBar::SetTextAngle(int32_t value) {
    FTextAngle = std::clamp(value, 0, 360);
    Paint();
}

void TProgBar::SetColorMin(TColor value) {
    FColorTable[0] = value;
    // Refilling overwrites every in-between entry, including any set one by one through
    // SetBarColorElem.
    FillBetweenEnds();
    Paint();
}

void TProgBar::SetColorMax(TColor value) {
    FColorTable[kColorTableHigh] = value;
    FillBetweenEnds();
    Paint();
}

TColor TProgBar::GetBarColorElem(int32_t i) const {
    return TBarColorTable::InRange(i) ? FColorTable[i] : clBlack;
}

void TProgBar::SetBarColorElem(int32_t i, TColor c) {
    // Writing index 0 or 1023 changes ColorMin or ColorMax without refilling the entries in
    // between.
    if (TBarColorTable::InRange(i)) FColorTable[i] = c;
}

void TProgBar::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TProgBar*>(Source);
    if (!s) {
        TGraphicControl::Assign(Source);
        return;
    }
    // Copying onto itself would gain nothing and would let the bitmap Assign itself.
    if (s == this) return;
    FFrameStyleOuter = s->FFrameStyleOuter;
    FFrameStyleInner = s->FFrameStyleInner;
    FValue = s->FValue;
    FColorMargin = s->FColorMargin;
    FDarkColor = s->FDarkColor;
    FShadowColor = s->FShadowColor;
    FHighlightColor = s->FHighlightColor;
    FColorScheme = s->FColorScheme;
    FMax = s->FMax;
    FMin = s->FMin;
    FDirection = s->FDirection;
    // The whole table is copied, keeping any single entries the source had changed.
    FColorTable = s->FColorTable;
    // The picture's content is copied; each bar keeps its own bitmap.
    FBackground->Assign(s->FBackground);
    FColorBackGnd = s->FColorBackGnd;
    FShowColorGradient = s->FShowColorGradient;
    FColorGrid = s->FColorGrid;
    FGridDist = s->FGridDist;
    FColorMapMode = s->FColorMapMode;
    FMarginLeft = s->FMarginLeft;
    FMarginRight = s->FMarginRight;
    FMarginTop = s->FMarginTop;
    FMarginBottom = s->FMarginBottom;
    FBackGroundImg = s->FBackGroundImg;
    FTextPosX = s->FTextPosX;
    FTextPosY = s->FTextPosY;
    FTextDecPlaces = s->FTextDecPlaces;
    FTextAngle = s->FTextAngle;
    FTextAlignment = s->FTextAlignment;
    OnShowValue = s->OnShowValue;
    FTextVisible = s->FTextVisible;
    // The fields were written directly, so one Paint here replaces the repaints the setters would
    // each have made.
    Paint();
}

void TProgBar::AssignTo(TPersistent* Dest) {
    // A bar destination copies through its own Assign, so both directions share one field list.
    if (auto* d = dynamic_cast<TProgBar*>(Dest))
        d->Assign(this);
    else
        TGraphicControl::AssignTo(Dest);
}

void Register() { RegisterComponents<TProgBar>("QEL-Gui"); }

namespace {

using P = TProgBar;

// The && chain stops at the first registration that returns false, skipping the remaining ones.
const bool enumsRegistered =
    RegisterEnum<TColorMapping>({"cgmCover", "cgmStretch", "cgmMove"}) &&
    RegisterEnum<Qelbase::TDirection>({"drUp", "drLeft", "drDown", "drRight"}) &&
    RegisterEnum<Qelbase::TColorScheme>({"csGrayWhite", "csSystem"}) &&
    RegisterEnum<Qelbase::TFrameStyle>(
        {"fsNone", "fsSimple", "fsLowered", "fsRaised", "fsEmbossed", "fsEngraved"});

// The property names are the published ones; their setters carry other names, such as SetColorBakG
// for ColorBackGnd.
void PublishLook(TPublisher<P>& p) {
    p.Prop("FrameStyleOuter", &P::GetFrameStyleOuter, &P::SetOuterFrameStyle);
    p.Prop("FrameStyleInner", &P::GetFrameStyleInner, &P::SetInnerFrameStyle);
    p.Prop("Value", &P::GetValue, &P::SetPBarValue);
    p.Prop("Max", &P::GetMax, &P::SetPBarMax);
    p.Prop("Min", &P::GetMin, &P::SetPBarMin);
    p.Prop("Direction", &P::GetDirection, &P::SetDirection);
    p.Color("ColorMin", &P::GetColorMin, &P::SetColorMin);
    p.Color("ColorMax", &P::GetColorMax, &P::SetColorMax);
    p.Color("ColorMargin", &P::GetColorMargin, &P::SetColorMargin);
    p.Color("ColorBackGnd", &P::GetColorBackGnd, &P::SetColorBakG);
    p.Prop("ShowColorGradient", &P::GetShowColorGradient, &P::SetColorGrad);
    p.Color("ColorGrid", &P::GetColorGrid, &P::SetColorGrid);
    p.Prop("GridDist", &P::GetGridDist, &P::SetGridDist);
    p.Prop("ColorScheme", &P::GetColorScheme, &P::SetColorScheme);
    p.Prop("ColorMapMode", &P::GetColorMapMode, &P::SetColorMapMode);
}

void PublishLayout(TPublisher<P>& p) {
    p.Prop("MarginLeft", &P::GetMarginLeft, &P::SetMarginLeft);
    p.Prop("MarginRight", &P::GetMarginRight, &P::SetMarginRight);
    p.Prop("MarginTop", &P::GetMarginTop, &P::SetMarginTop);
    p.Prop("MarginBottom", &P::GetMarginBottom, &P::SetMarginBottom);
    p.Prop("BackGroundImg", &P::GetBackGroundImg, &P::SetBakGndFile);
    p.Prop("TextPosX", &P::GetTextPosX, &P::SetTextPosX);
    p.Prop("TextPosY", &P::GetTextPosY, &P::SetTextPosY);
    p.Prop("TextDecPlaces", &P::GetTextDecPlaces, &P::SetTextDecPl);
    p.Prop("TextAngle", &P::GetTextAngle, &P::SetTextAngle);
    p.Prop("TextAlignment", &P::GetTextAlignment, &P::SetAlignment);
    p.Event("OnShowValue", &P::OnShowValue);
    p.Prop("TextVisible", &P::GetTextVisible, &P::SetShowValue);
}

// The own properties declare no default: a description always stores them.
const bool progBarPublished = PublishClass<P, TGraphicControl>("TProgBar", [](auto& p) {
    // These inherited properties and events are published by name alongside the bar's own.
    p.Publish("Align", "Anchors", "Constraints", "Font", "ParentFont", "ParentShowHint",
              "PopupMenu", "ShowHint", "Visible", "OnClick", "OnDblClick", "OnMouseMove",
              "OnMouseDown", "OnMouseUp");
    PublishLook(p);
    PublishLayout(p);
});

}  // namespace

}  // namespace qel::Progbar
