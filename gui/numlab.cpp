/*
 * Draws a numeric label: a text left of a framed box, the value's text inside the box and a text
 * to its right. All of it is painted into an off-screen bitmap that is then copied onto the
 * control's canvas in one step. Nearly every setter goes through Store, which repaints only when
 * StoreChanged reports a change. All positions derive from LeftSpace, the box's left edge, and
 * LabelWidth, its width. The block at the end registers the enums and publishes the properties by
 * name for form descriptions.
 */
#include "gui/numlab.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/designintf.h"
#include "platform/core/store.h"
#include "platform/core/typinfo.h"

namespace qel::Numlab {

namespace {
// Equals 16777216, so sums such as LeftSpace + LabelWidth + 2 stay far below the Integer limit.
constexpr int32_t kMaxLabelWidth = 1 << 24;
}

// Keeps the current position and gives a new label a 160 x 28 pixel size.
TNumLab::TNumLab(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(GetLeft(), GetTop(), 160, 28);
}

// Repaints only when StoreChanged returns true, so writing an unchanged value costs no paint.
template <typename T>
void TNumLab::Store(T& field, const T& value) {
    if (StoreChanged(field, value)) Paint();
}

// A negative value is ignored and a larger one is capped to the current width, so the box never
// starts outside the control.
void TNumLab::SetLeftSpace(int32_t value) {
    if (value < 0) return;
    Store(FLeftSpace, std::min(value, GetWidth()));
}

void TNumLab::SetEmpty(bool value) { Store(FEmpty, value); }
// Keeps the pixel arithmetic of the box (LeftSpace + LabelWidth + 2 and the like) inside the
// Integer range.
void TNumLab::SetLabWidth(int32_t value) {
    Store(FLabelWidth, std::clamp(value, -kMaxLabelWidth, kMaxLabelWidth));
}

// Negative precisions are ignored; anything above 15 is stored as 15.
void TNumLab::SetDecP(int32_t value) {
    if (value < 0) return;
    Store(FPrecision, std::min(value, 15));
}

void TNumLab::SetFComma(bool value) { Store(FComma, value); }
void TNumLab::SetFPlusSign(bool value) { Store(FForcePlusSign, value); }
void TNumLab::SetLeftText(const std::string& value) { Store(FLeftText, value); }
void TNumLab::SetRightText(const std::string& value) { Store(FRightText, value); }
void TNumLab::SetFrameStyle(Qelbase::TFrameStyle value) { Store(FFrameStyle, value); }
void TNumLab::SetStateText(const std::string& value) { Store(FStateText, value); }
void TNumLab::SetAlignment(TAlignment value) { Store(FAlignment, value); }
void TNumLab::SetLTAlignment(TAlignment value) { Store(FLeftTextAlignment, value); }
void TNumLab::SetRTAlignment(TAlignment value) { Store(FRightTextAlignment, value); }
void TNumLab::SetOverFlowIndi(const std::string& value) { Store(FOverflowIndicator, value); }

// A NaN compares unequal to itself; it is stored once and not repainted again.
void TNumLab::SetLabValue(double value) {
    if (std::isnan(value) && std::isnan(FValue)) return;
    Store(FValue, value);
}

void TNumLab::SetColorLabBakG(TColor value) { Store(FColorLabBakG, value); }
void TNumLab::SetColorLabText(TColor value) { Store(FColorLabText, value); }
void TNumLab::SetColorOutBakG(TColor value) { Store(FColorOutBakG, value); }
void TNumLab::SetColorOutText(TColor value) { Store(FColorOutText, value); }
void TNumLab::SetDisplayType(TDisplay value) { Store(FDisplayType, value); }
void TNumLab::SetDtFormat(const std::string& value) { Store(FDTFormat, value); }

// Goes around Store because a new scheme also hands the shadow and highlight fields to
// Qelbase::SchemeColors before repainting; an equal scheme returns at once.
void TNumLab::SetColorScheme(Qelbase::TColorScheme value) {
    if (value == FColorScheme) return;
    FColorScheme = value;
    Qelbase::SchemeColors(value, FShadowColor, FHighlightColor);
    Paint();
}

// Records where the pointer is, before the inherited handling runs: 0 up to LeftSpace, 1 over the
// box, 2 beyond it; with LeftSpace 40 and LabelWidth 80, X = 40 gives 0, X = 50 gives 1 and X =
// 130 gives 2.
void TNumLab::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    FMouseArea = 0;
    if (X > FLeftSpace) FMouseArea = 1;
    if (X > FLeftSpace + FLabelWidth) FMouseArea = 2;
    TGraphicControl::MouseMove(Shift, X, Y);
}

// Fields are copied directly rather than through the setters, so no clamping is applied again and
// the label repaints once at the end; any other source goes to the inherited Assign.
void TNumLab::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TNumLab*>(Source);
    if (!s) return TGraphicControl::Assign(Source);
    FLeftSpace = s->FLeftSpace;
    FEmpty = s->FEmpty;
    FLabelWidth = s->FLabelWidth;
    FPrecision = s->FPrecision;
    FLeftText = s->FLeftText;
    FRightText = s->FRightText;
    FFrameStyle = s->FFrameStyle;
    FAlignment = s->FAlignment;
    FRightTextAlignment = s->FRightTextAlignment;
    FLeftTextAlignment = s->FLeftTextAlignment;
    FOverflowIndicator = s->FOverflowIndicator;
    FValue = s->FValue;
    FStateText = s->FStateText;
    FColorLabBakG = s->FColorLabBakG;
    FColorLabText = s->FColorLabText;
    FColorOutBakG = s->FColorOutBakG;
    FColorOutText = s->FColorOutText;
    FColorDark = s->FColorDark;
    FShadowColor = s->FShadowColor;
    FHighlightColor = s->FHighlightColor;
    FColorScheme = s->FColorScheme;
    FDisplayType = s->FDisplayType;
    Paint();
}

// Only a label can take over a label's settings; handing over to any other class that this one
// descends from would come straight back here.
void TNumLab::AssignTo(TPersistent* Dest) {
    auto* dest = dynamic_cast<TNumLab*>(Dest);
    const TComponentClass cls = dest ? GetClassInfo(*dest) : nullptr;
    if (cls && cls->IsInstance && cls->IsInstance(this)) return dest->Assign(this);
    TGraphicControl::AssignTo(Dest);
}

// ---- painting ----

void TNumLab::Paint() {
    // Outside the form designer a hidden label paints nothing.
    if (!GetVisible() && !GetComponentState().Contains(csDesigning)) return;
    TCanvas* canvas = GetCanvas();
    canvas->GetFont()->Assign(GetFont());
    // The text height is measured on the control's canvas with its font, and it centres every text
    // row: with height 28 and th 16, y is 6.
    const int32_t th = canvas->TextHeight("(8g]}\xDC\xC4\xA7");
    const int32_t w = GetWidth(), h = GetHeight();
    // Drawing into B first and copying it once keeps the visible canvas from showing the partly
    // drawn layers.
    TBitmap B(w, h);
    TCanvas& c = *B.GetCanvas();
    c.GetFont()->Assign(GetFont());
    c.GetPen()->SetColor(FColorOutBakG);
    c.GetBrush()->SetColor(FColorOutBakG);
    c.Rectangle(0, 0, w, h);
    const int32_t y = (h - th) / 2;
    PaintSideTexts(c, y);
    PaintFrame(c);
    // An Empty label still shows its frame and side texts, only without the value.
    if (!FEmpty) PaintValue(c, y);
    canvas->Draw(0, 0, &B);
}

// An alignment other than the three handled here draws nothing.
void TNumLab::PaintSideTexts(TCanvas& c, int32_t y) {
    c.GetFont()->SetColor(FColorOutText);
    const int32_t lw = c.TextWidth(FLeftText);
    if (FLeftTextAlignment == taLeftJustify) c.TextOut(7, y, FLeftText);
    // Right-justified left text ends 5 pixels before the box; centred text is centred on
    // 0..LeftSpace.
    if (FLeftTextAlignment == taRightJustify) c.TextOut(FLeftSpace - lw - 5, y, FLeftText);
    if (FLeftTextAlignment == taCenter) c.TextOut((FLeftSpace - lw) / 2, y, FLeftText);
    const int32_t rw = c.TextWidth(FRightText);
    const int32_t boxEnd = FLeftSpace + FLabelWidth;
    if (FRightTextAlignment == taLeftJustify) c.TextOut(boxEnd + 7, y, FRightText);
    if (FRightTextAlignment == taRightJustify) c.TextOut(GetWidth() - rw - 6, y, FRightText);
    // Centred on the space right of the box: width 160, LeftSpace 40, LabelWidth 80 and rw 20 give
    // (160 - 120 - 20) / 2 + 121 = 131.
    if (FRightTextAlignment == taCenter)
        c.TextOut((GetWidth() - boxEnd - rw) / 2 + boxEnd + 1, y, FRightText);
}

void TNumLab::PaintFrame(TCanvas& c) {
    // r is the box's right edge, two pixels past LabelWidth; a style of 0 draws the border in the
    // box background colour, so no frame is visible.
    const int32_t l = FLeftSpace, r = l + FLabelWidth + 2, h = GetHeight();
    const int style = FFrameStyle;
    c.GetPen()->SetColor(style == 0 ? FColorLabBakG : style == 4 ? FHighlightColor : FShadowColor);
    c.GetBrush()->SetColor(FColorLabBakG);
    // Styles 0 and 1 end with a plain rectangle of full height; the others leave the bottom row
    // free for an edge line.
    if (style <= 1) return c.Rectangle(l, 0, r, h);
    c.Rectangle(l, 0, r, h - 1);
    // Only styles 2 to 5 index the two colour tables; style 2 gives dark top-left and highlighted
    // bottom-right edges, style 3 the reverse.
    if (style > 5) return;
    const TColor topLeft[] = {FColorDark, FHighlightColor, FShadowColor, FHighlightColor};
    const TColor bottomRight[] = {FHighlightColor, FColorDark, FShadowColor, FHighlightColor};
    c.GetPen()->SetColor(topLeft[style - 2]);
    // The top-left edge runs up the inner left column and along row 1; the bottom-right edge runs
    // along the last row and up the right column r.
    c.MoveTo(l + 1, h - 3);
    c.LineTo(l + 1, 1);
    c.LineTo(r - 1, 1);
    c.GetPen()->SetColor(bottomRight[style - 2]);
    c.MoveTo(l + 1, h - 1);
    c.LineTo(r, h - 1);
    c.LineTo(r, 0);
}

void TNumLab::PaintValue(TCanvas& c, int32_t y) {
    std::string t = ValueText();
    // The handler may replace the text before its width is measured.
    if (OnBeforeDisplay) OnBeforeDisplay(this, t);
    int32_t w = c.TextWidth(t);
    // A text wider than the box minus 6 pixels is shown as the overflow indicator, except for
    // dtState, which keeps its text.
    if (w > FLabelWidth - 6 && FDisplayType != dtState) {
        t = FOverflowIndicator;
        w = c.TextWidth(t);
    }
    c.GetFont()->SetColor(FColorLabText);
    const int32_t l = FLeftSpace;
    // Centred by default: with LeftSpace 40, LabelWidth 80 and w 30, x is 42 + 25 = 67.
    int32_t x = l + 2 + (FLabelWidth - w) / 2;
    if (FAlignment == taLeftJustify) x = l + 4;
    if (FAlignment == taRightJustify) x = l + FLabelWidth - 2 - w;
    // The text is clipped to the box's inner rectangle, so a long indicator or state text cannot
    // spill over the frame.
    c.TextRect(Rect(l + 3, 2, l + FLabelWidth - 1, GetHeight() - 3), x, y, t);
}

void Register() { RegisterComponents<TNumLab>("QEL-Gui"); }

// ---- published properties ----

namespace {

// Registers each enum's value names with the type system, so form descriptions store these
// properties by name; it runs during static initialisation.
const bool enumsRegistered =
    RegisterEnum<TDisplay>({"dtFloat", "dtFixP", "dtExp", "dtHex", "dtZeroInt", "dtInt",
                            "dtDateTime", "dtState", "dtBin", "dtOct", "dtDeg", "dtDegMin",
                            "dtDegMinSec"}) &&
    RegisterEnum<Qelbase::TColorScheme>({"csGrayWhite", "csSystem"}) &&
    RegisterEnum<Qelbase::TFrameStyle>(
        {"fsNone", "fsSimple", "fsLowered", "fsRaised", "fsEmbossed", "fsEngraved"});

using L = TNumLab;

// Size, texts and alignment properties, each bound to its getter and setter.
void PublishOwnLayout(TPublisher<L>& p) {
    p.Prop("LeftSpace", &L::GetLeftSpace, &L::SetLeftSpace);
    p.Prop("Empty", &L::GetEmpty, &L::SetEmpty);
    p.Prop("LabelWidth", &L::GetLabelWidth, &L::SetLabWidth);
    p.Prop("Precision", &L::GetPrecision, &L::SetDecP);
    p.Prop("Comma", &L::GetComma, &L::SetFComma);
    p.Prop("ForcePlusSign", &L::GetForcePlusSign, &L::SetFPlusSign);
    p.Prop("LeftText", &L::GetLeftText, &L::SetLeftText);
    p.Prop("RightText", &L::GetRightText, &L::SetRightText);
    p.Prop("FrameStyle", &L::GetFrameStyle, &L::SetFrameStyle);
    p.Prop("StateText", &L::GetStateText, &L::SetStateText);
    p.Prop("Alignment", &L::GetAlignment, &L::SetAlignment);
    p.Prop("LeftTextAlignment", &L::GetLeftTextAlignment, &L::SetLTAlignment);
    p.Prop("RightTextAlignment", &L::GetRightTextAlignment, &L::SetRTAlignment);
    p.Prop("OverflowIndicator", &L::GetOverflowIndicator, &L::SetOverFlowIndi);
}

// Value, colours, display mode and the event; colours go through Color rather than Prop.
void PublishOwnLook(TPublisher<L>& p) {
    p.Prop("Value", &L::GetValue, &L::SetLabValue);
    p.Color("ColorLabBakG", &L::GetColorLabBakG, &L::SetColorLabBakG);
    p.Color("ColorLabText", &L::GetColorLabText, &L::SetColorLabText);
    p.Color("ColorOutBakG", &L::GetColorOutBakG, &L::SetColorOutBakG);
    p.Color("ColorOutText", &L::GetColorOutText, &L::SetColorOutText);
    p.Prop("ColorScheme", &L::GetColorScheme, &L::SetColorScheme);
    p.Prop("DisplayType", &L::GetDisplayType, &L::SetDisplayType);
    p.Prop("DTFormat", &L::GetDTFormat, &L::SetDtFormat);
    p.Event("OnBeforeDisplay", &L::OnBeforeDisplay);
}

// The own properties declare no default: a description always stores them.
const bool numlabPublished = PublishClass<L, TGraphicControl>("TNumLab", [](auto& p) {
    // Inherited properties and events published by name only, with their inherited accessors.
    p.Publish("Align", "Anchors", "Font", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint",
              "Visible", "OnClick", "OnDblClick", "OnMouseMove", "OnMouseDown", "OnMouseUp");
    PublishOwnLayout(p);
    PublishOwnLook(p);
});

}  // namespace

}  // namespace qel::Numlab
