/*
 * Implements the dot-matrix label. Paint composes each frame in an off-screen bitmap and copies it
 * to the control in one Draw. It fills the ground, optionally cuts the unlit-dot raster, draws the
 * text through PaintString, PaintChar and GlyphColumns, then adds the frame. Property setters
 * store the value and repaint; the dot-geometry setters and font changes go through
 * GeometryChanged, which first redoes auto height and centring. A hidden window's timer drives
 * ScrollTimerEvent, which moves FScrollX or FScrollY. Horizontal restarts use FTextLength, the
 * width that the last PaintString wrote.
 */
#include "gui/rasterlab.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/controls/forms.h"
#include "platform/core/store.h"
#include "platform/core/typinfo.h"

namespace qel::Rasterlab {

namespace {

// Coordinates this far out are off every canvas; keeping them here leaves room for the sums.
constexpr int64_t kFarOut = int64_t{1} << 30;

// Clamps before narrowing, so 2^31 becomes 2^30 rather than wrapping to a negative number.
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp(v, -kFarOut, kFarOut)); }

// Bits has 32 rows, so a height from an outside matrix is held to 0..32 before it is used as a
// loop bound.
int32_t Rows(const TRDCharMatrix& m) { return std::clamp<int32_t>(m.CharHeight, 0, 32); }

// Rectangle outlines with the pen and fills with the brush, so giving both the same colour yields
// a solid block.
void SetPenAndBrush(TCanvas& c, TColor color) {
    c.GetPen()->SetColor(color);
    c.GetBrush()->SetColor(color);
}

// Dereferences the first point, so the list must hold at least one point.
void Polyline(TCanvas& c, TColor color, std::initializer_list<TPoint> points) {
    c.GetPen()->SetColor(color);
    c.MoveTo(points.begin()->X, points.begin()->Y);
    for (auto p = points.begin() + 1; p != points.end(); ++p) c.LineTo(p->X, p->Y);
}

// Copies the 224 table entries into codes 32..255; each row byte widens to a 32-bit mask. Rows
// 12..31 and codes 0..31 keep whatever the matrix held, which CreateBitFont has already cleared.
void LoadBuiltInFont(TRDCharMatrix& m) {
    m.CharWidth = 7;
    m.CharHeight = 12;
    for (int c = 32; c <= 255; ++c) {
        const uint8_t* e = BuiltInFont[c - 32];
        m.LeftCol[c] = e[0];
        m.RightCol[c] = e[1];
        for (int r = 0; r < 12; ++r) m.Bits[c][r] = e[2 + r];
    }
}

// Any pixel not exactly white belongs to the glyph, so anti-aliased edges count as dots.
void SampleGlyph(TCanvas& c, int code, TRDCharMatrix& m) {
    // Whitens the work area so that only the new glyph's pixels differ from white.
    SetPenAndBrush(c, 0xFFFFFF);
    c.Rectangle(0, 0, 100, 100);
    // Codes 128..255 become negative chars here, but the string still holds the same byte.
    c.TextOut(0, 0, std::string(1, static_cast<char>(code)));
    // A glyph with no dots keeps mn 31 and mx 0, which GlyphColumns reads as zero columns.
    int32_t mn = 31, mx = 0;
    for (int r = 0; r < 32; ++r) {
        uint32_t mask = 0;
        for (int j = 0; j < 32; ++j) {
            // Only the top-left 32 x 32 pixels are read; a larger glyph loses the rest.
            if (c.GetPixels(j, r) == 0xFFFFFF) continue;
            mask |= uint32_t{1} << j;
            mx = std::max(mx, j);
            mn = std::min(mn, j);
        }
        m.Bits[code][r] = mask;
        // CharHeight becomes the lowest dotted row over all glyphs, plus one: a dot in row 9 makes
        // it at least 10.
        if (mask != 0 && r + 1 > m.CharHeight) m.CharHeight = r + 1;
    }
    m.LeftCol[code] = static_cast<uint8_t>(mn);
    m.RightCol[code] = static_cast<uint8_t>(mx);
    // For an empty glyph mx - mn + 1 is -30, so CharWidth is unchanged; for mn 1 and mx 5 it is at
    // least 5.
    if (mx - mn + 1 > m.CharWidth) m.CharWidth = mx - mn + 1;
}

}  // namespace

// Fixed cells start at column 0 and span CharWidth columns. Proportional glyphs span
// LeftCol..RightCol, each capped at 31: LeftCol 2 and RightCol 6 give {2, 5}, while LeftCol 31 and
// RightCol 0 give {31, 0}.
GlyphSpan GlyphColumns(const TRDCharMatrix& CharMatrix, uint8_t Ch, bool FixedCell) {
    if (FixedCell) return {0, std::clamp<int32_t>(CharMatrix.CharWidth, 0, 32)};
    const int32_t l = std::min<int32_t>(CharMatrix.LeftCol[Ch], 31);
    const int32_t r = std::min<int32_t>(CharMatrix.RightCol[Ch], 31);
    return {l, std::max(0, r - l + 1)};
}

void TRasterLab::CreateBitFont(TFont* Font, TRDCharMatrix& CharMatrix) {
    // Resetting first leaves no rows, widths or codes from the previous font behind.
    CharMatrix = TRDCharMatrix{};
    std::string name = Font ? Font->GetName() : std::string("default");
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (name == "default") {
        LoadBuiltInFont(CharMatrix);
        return;
    }
    TBitmap work(65, 65);
    TCanvas& c = *work.GetCanvas();
    c.SetFont(Font);
    for (int code = 32; code <= 255; ++code) SampleGlyph(c, code, CharMatrix);
    // A sampled space has no dots and would take no width; this gives it columns 0..CharWidth/2,
    // so a CharWidth of 7 yields 4 columns.
    CharMatrix.LeftCol[32] = 0;
    CharMatrix.RightCol[32] = static_cast<uint8_t>(CharMatrix.CharWidth / 2);
}

int32_t TRasterLab::PaintChar(TCanvas& Canvas, const TRDCharMatrix& CharMatrix, int32_t X,
                              int32_t Y, char Ch, int32_t DotSize, int32_t DotSpacing,
                              TColor ColorOn, TColor ColorOff, TColor ColorBkg, bool FixedCell) {
    const uint8_t code = static_cast<uint8_t>(Ch);
    const GlyphSpan span = GlyphColumns(CharMatrix, code, FixedCell);
    const int32_t p = DotSize + DotSpacing;
    // Positions beyond ±2^30 are only measured, so X + k * p cannot overflow.
    if (X < -kFarOut || X > kFarOut || Y < -kFarOut || Y > kFarOut) return span.Columns * p;
    SetPenAndBrush(Canvas, ColorOn);
    for (int32_t q = 0; q < Rows(CharMatrix); ++q) {
        // The shift puts the glyph's left column at k = 0; the inner loop stops as soon as no set
        // bits remain.
        uint32_t m = CharMatrix.Bits[code][q] >> span.Left;
        for (int32_t k = 0; k < span.Columns && m != 0; ++k, m >>= 1) {
            if ((m & 1) == 0) continue;
            const int32_t dx = X + k * p, dy = Y + q * p;
            // A single pixel is set directly: a rectangle would cost far more for one dot.
            if (DotSize == 1)
                Canvas.SetPixel(dx, dy, ColorOn);
            else
                Canvas.Rectangle(dx, dy, dx + DotSize, dy + DotSize);
        }
    }
    // The gap column is not included; PaintString adds it.
    return span.Columns * p;
}

// Characters wholly outside the canvas's clip rectangle are measured but not drawn, so a long
// text scrolled far out costs little.
void TRasterLab::PaintString(TCanvas& Canvas, const TRDCharMatrix& CharMatrix, int32_t X, int32_t Y,
                             const std::string& Text, int32_t DotSize, int32_t DotSpacing,
                             TColor ColorOn, TColor ColorOff, TColor ColorBkg,
                             TRDBlockMode BlockMode, bool Proportional, int32_t& Length) {
    // x runs in 64 bits, so a long text cannot overflow while it advances.
    const int32_t p = DotSize + DotSpacing;
    const int32_t H = GetHeight();
    const TRect clip = Canvas.GetClipRect();
    // Blanks the gap column x - p .. x - 1 over the full height, but only in rdbmOn and only when
    // that column meets the clip rectangle.
    auto blank = [&](int64_t x) {
        if (BlockMode != rdbmOn || x < clip.Left || x - p > clip.Right) return;
        SetPenAndBrush(Canvas, ColorBkg);
        Canvas.Rectangle(static_cast<int32_t>(x - p), 0, static_cast<int32_t>(x - 1), H);
    };
    int64_t x = X;
    // Blanks the column just left of the first character.
    blank(x);
    for (char ch : Text) {
        const int64_t advance =
            int64_t{GlyphColumns(CharMatrix, static_cast<uint8_t>(ch), !Proportional).Columns} * p;
        if (x + advance >= clip.Left && x <= clip.Right && x >= -kFarOut)
            PaintChar(Canvas, CharMatrix, static_cast<int32_t>(x), Y, ch, DotSize, DotSpacing,
                      ColorOn, ColorOff, ColorBkg, !Proportional);
        // Each step adds the glyph's columns plus one gap column.
        x += advance + p;
        blank(x);
    }
    // With one 5-column glyph and pitch 4, x - X is 24, so Length is 25.
    Length =
        static_cast<int32_t>(std::min<int64_t>(x - X + 1, std::numeric_limits<int32_t>::max()));
}

// Counts each glyph's columns plus its gap column, times the pitch, which equals PaintString's x -
// X. Glyphs of 5 and 3 columns at pitch 4 give (6 + 4) * 4 = 40.
int32_t TRasterLab::CalcTextBitLength(const std::string& Text) const {
    int64_t sum = 0;
    for (char ch : Text)
        sum += GlyphColumns(*FCharMatrix, static_cast<uint8_t>(ch), !FProportional).Columns + 1;
    return static_cast<int32_t>(
        std::min<int64_t>(sum * Pitch(), std::numeric_limits<int32_t>::max()));
}

// ---- construction and settings ----

TRasterLab::TRasterLab(TComponent* AOwner)
    : TGraphicControl(AOwner), FCharMatrix(std::make_unique<TRDCharMatrix>()) {
    ControlStyle = ControlStyle + TControlStyle{csOpaque};
    CreateBitFont(nullptr, *FCharMatrix);
    // Timer messages for this label arrive at TimerWndProc.
    FTimerWindow = std::make_unique<THiddenWindow>([this](TMessage& m) { TimerWndProc(m); });
    SetBounds(GetLeft(), GetTop(), 400, 68);
    GetFont()->SetName("default");
    GetFont()->SetSize(8);
}

TRasterLab::~TRasterLab() = default;

// Pixels the frame takes: one for styles 1..3, two for styles 4 and 5, none otherwise.
int32_t TRasterLab::FrameExtra() const {
    if (FFrameStyle >= 1 && FFrameStyle <= 3) return 1;
    if (FFrameStyle == 4 || FFrameStyle == 5) return 2;
    return 0;
}

// Pitch 4 with 12 rows and style 2 gives 1 + 48 = 49.
void TRasterLab::AdjustAutoHeight() { SetHeight(FrameExtra() + Pitch() * Rows(*FCharMatrix)); }

void TRasterLab::AdjustAutoCenter() {
    // Width 400, text 120 and style 2 give 140 + 1 + 1 = 142; a text wider than the control makes
    // this negative.
    FPosX = (GetWidth() - CalcTextBitLength(FText)) / 2 + FrameExtra() + 1;
}

void TRasterLab::GeometryChanged() {
    if (FAutoHeight) AdjustAutoHeight();
    if (FAutoCenter) AdjustAutoCenter();
    // Repaints after both adjustments, so the picture uses the new height and position.
    Paint();
}

void TRasterLab::FontChanged() {
    // The base class handles the font first, then the matrix is rebuilt from the resulting font.
    TGraphicControl::FontChanged();
    CreateBitFont(GetFont(), *FCharMatrix);
    GeometryChanged();
}

// Copies the whole matrix but adjusts neither the auto height nor the centring.
void TRasterLab::SetCharMatrix(const TRDCharMatrix& value) {
    *FCharMatrix = value;
    Paint();
}

void TRasterLab::SetColorDotOn(TColor value) {
    // Repaints only when StoreChanged returns true; the setters below follow the same pattern.
    if (StoreChanged(FColorDotOn, value)) Paint();
}

void TRasterLab::SetColorDotOff(TColor value) {
    if (StoreChanged(FColorDotOff, value)) Paint();
}

void TRasterLab::SetColorLabBakG(TColor value) {
    if (StoreChanged(FColorLabBakG, value)) Paint();
}

void TRasterLab::SetFrameStyle(Qelbase::TFrameStyle value) {
    if (StoreChanged(FFrameStyle, value)) Paint();
}

void TRasterLab::SetCharBlockMode(TRDBlockMode value) {
    if (StoreChanged(FCharBlockMode, value)) Paint();
}

void TRasterLab::SetProportional(bool value) {
    if (StoreChanged(FProportional, value)) Paint();
}

void TRasterLab::SetXPos(int32_t value) {
    if (StoreChanged(FPosX, value)) Paint();
}

void TRasterLab::SetYPos(int32_t value) {
    if (StoreChanged(FPosY, value)) Paint();
}

void TRasterLab::SetLabText(const std::string& value) {
    if (!StoreChanged(FText, value)) return;
    if (FAutoCenter) AdjustAutoCenter();
    Paint();
}

void TRasterLab::SetAutoHeight(bool value) {
    if (!StoreChanged(FAutoHeight, value)) return;
    if (FAutoHeight) AdjustAutoHeight();
    Paint();
}

void TRasterLab::SetAutoCenter(bool value) {
    if (!StoreChanged(FAutoCenter, value)) return;
    if (FAutoCenter)
        AdjustAutoCenter();
    else
        FPosX = 1;
    Paint();
}

void TRasterLab::SetDotSize(int32_t value) {
    // The clamped value is what gets stored and compared, so 40 is stored as 32.
    if (StoreChanged(FDotSize, std::clamp<int32_t>(value, 1, 32))) GeometryChanged();
}

void TRasterLab::SetDotSpacing(int32_t value) {
    if (StoreChanged(FDotSpacing, std::clamp<int32_t>(value, 0, 3))) GeometryChanged();
}

void TRasterLab::SetColorScheme(Qelbase::TColorScheme value) {
    if (!StoreChanged(FColorScheme, value)) return;
    // The scheme sets the shadow and highlight colours; the dark colour is left as it is.
    Qelbase::SchemeColors(value, FShadowColor, FHighlightColor);
    Paint();
}

// Only the listed fields are copied. The unlit-dot colour, dot geometry, position, font and
// scrolling settings stay as they were.
void TRasterLab::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TRasterLab*>(Source);
    if (!source) {
        TGraphicControl::Assign(Source);
        return;
    }
    FFrameStyle = source->FFrameStyle;
    FText = source->FText;
    FColorLabBakG = source->FColorLabBakG;
    FColorDotOn = source->FColorDotOn;
    FDarkColor = source->FDarkColor;
    FShadowColor = source->FShadowColor;
    FHighlightColor = source->FHighlightColor;
    FColorScheme = source->FColorScheme;
    Paint();
}

void TRasterLab::AssignTo(TPersistent* Dest) {
    // Another TRasterLab receives the copy through its own Assign.
    if (auto* dest = dynamic_cast<TRasterLab*>(Dest))
        dest->Assign(this);
    else
        TGraphicControl::AssignTo(Dest);
}

// ---- painting ----

void TRasterLab::Paint() {
    if (!GetVisible() && !Designing()) return;
    const int32_t W = GetWidth(), H = GetHeight();
    if (W <= 0 || H <= 0) return;
    TBitmap B(W, H);
    TCanvas& c = *B.GetCanvas();
    // In rdbmOn and rdbmRaster the ground takes the unlit-dot colour, which PaintRaster then cuts
    // with background lines; in rdbmOff it is plain background.
    SetPenAndBrush(c, FCharBlockMode != rdbmOff ? FColorDotOff : FColorLabBakG);
    // When a frame style is set, a one-pixel border is left for PaintFrame to draw.
    if (FFrameStyle == 0)
        c.Rectangle(0, 0, W, H);
    else
        c.Rectangle(1, 1, W - 1, H - 1);
    if (FCharBlockMode != rdbmOff) PaintRaster(c, W, H);
    // The scroll offset is added in 64 bits and saturated; this call also stores the width that
    // the scroll steps read.
    PaintString(c, *FCharMatrix, Saturate(int64_t{FPosX} + FScrollX),
                Saturate(int64_t{FPosY} + FScrollY), FText, FDotSize, FDotSpacing, FColorDotOn,
                FColorDotOff, FColorLabBakG, FCharBlockMode, FProportional, FTextLength);
    PaintFrame(c, W, H);
    GetCanvas()->Draw(0, 0, &B);
}

// Lines of the background colour cut the ground into the unlit dots, in step with the text's
// dots (the remainders keep the sign of the position, as the text may stand left of the edge).
void TRasterLab::PaintRaster(TCanvas& c, int32_t W, int32_t H) {
    // The pitch is at least 1, because DotSize is clamped to 1..32.
    const int32_t p = Pitch();
    SetPenAndBrush(c, FColorLabBakG);
    // C++ % keeps the sign of the dividend: a position of -7 with pitch 4 gives -3.
    const int32_t oy = static_cast<int32_t>((int64_t{FPosY} + FScrollY) % p);
    const int32_t ox = static_cast<int32_t>((int64_t{FPosX} + FScrollX) % p);
    // One band more than H / p is drawn, so the shifted grid still reaches the bottom edge.
    for (int32_t b = 0; b <= H / p + 1; ++b)
        for (int32_t i = 1; i <= FDotSpacing; ++i) {
            // Lines fill the DotSpacing pixels just before each dot row. With oy 1, pitch 4 and
            // spacing 1, lines fall at 0, 4, 8 and dots at 1..3, 5..7. A spacing of 0 draws no
            // lines.
            const int32_t y = oy + b * p - FDotSpacing - 1 + i;
            c.MoveTo(0, y);
            c.LineTo(W, y);
        }
    for (int32_t b = 0; b <= W / p + 1; ++b)
        for (int32_t i = 1; i <= FDotSpacing; ++i) {
            const int32_t x = ox + b * p - FDotSpacing - 1 + i;
            c.MoveTo(x, 0);
            c.LineTo(x, H);
        }
}

void TRasterLab::PaintFrame(TCanvas& c, int32_t W, int32_t H) {
    const TColor dark = FDarkColor, shadow = FShadowColor, light = FHighlightColor;
    const std::initializer_list<TPoint> outer = {
        {0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}, {0, 0}};
    const std::initializer_list<TPoint> topLeft = {{1, H - 3}, {1, 1}, {W - 2, 1}};
    const std::initializer_list<TPoint> inset = {
        {0, 0}, {W - 2, 0}, {W - 2, H - 2}, {0, H - 2}, {0, 0}};
    const std::initializer_list<TPoint> shifted = {
        {1, 1}, {W - 1, 1}, {W - 1, H - 1}, {1, H - 1}, {1, 1}};
    switch (FFrameStyle) {
        case 1:
            Polyline(c, shadow, outer);
            break;
        case 2:
        case 3:
            // Style 2 draws dark top-left and light bottom-right edges; style 3 swaps them.
            Polyline(c, FFrameStyle == 2 ? dark : light, topLeft);
            if (FFrameStyle == 2)
                Polyline(c, light, {{2, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
            else
                Polyline(c, dark, {{0, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
            // A shadow rectangle one pixel in from the right and bottom edges completes both
            // styles.
            Polyline(c, shadow, inset);
            break;
        case 4:
        case 5:
            // Two rectangles offset by one pixel; style 4 puts the shadow colour on the
            // lower-right one and style 5 puts the highlight there.
            Polyline(c, FFrameStyle == 4 ? shadow : light, shifted);
            Polyline(c, FFrameStyle == 4 ? light : shadow, inset);
            break;
        default:
            break;
    }
}

// ---- scrolling ----

void TRasterLab::SetScrollMode(TRDScrollMode value) {
    if (!StoreChanged(FScrollMode, value)) return;
    // At design time the timer is never started.
    if (!Designing()) {
        FTimerActive = value != rdsmOff;
        UpdateTimer();
    }
    // Only switching off resets the offsets; changing between directions keeps the current
    // position.
    if (value != rdsmOff) return;
    FScrollX = 0;
    FScrollY = 0;
    Paint();
}

void TRasterLab::SetScrollIv(int32_t value) {
    // Intervals below 10 ms are raised to 10.
    if (StoreChanged(FScrollInterval, std::max<int32_t>(value, 10))) UpdateTimer();
}

void TRasterLab::SetScrollInc(int32_t value) {
    // Zero becomes 1, so an active scroll always moves.
    if (value == 0) value = 1;
    // This compares the value before the sign is dropped, so setting -3 while 3 is stored still
    // restarts the timer.
    if (value == FScrollIncrement) return;
    // The most negative Integer has no positive counterpart: it gives the largest one.
    FScrollIncrement = static_cast<int32_t>(
        std::min<int64_t>(std::abs(int64_t{value}), std::numeric_limits<int32_t>::max()));
    UpdateTimer();
}

void TRasterLab::SetScrollLoop(bool value) {
    // No change check here; the label always repaints.
    FScrollLoop = value;
    Paint();
}

void TRasterLab::SetOnScrollTimer(TNotifyEvent value) {
    OnScrollTimer = std::move(value);
    UpdateTimer();
}

void TRasterLab::UpdateTimer() {
    // Killing the timer first lets a new interval take effect and stops it when any condition
    // below fails.
    FTimerWindow->KillTimer(1);
    if (FScrollInterval <= 0 || FScrollMode == rdsmOff || !FTimerActive) return;
    // The timer is on id 1; if the platform refuses it, the error is raised to the caller.
    if (!FTimerWindow->SetTimer(1, static_cast<uint32_t>(FScrollInterval)))
        throw Qelbase::EQELRasterLabError("Component \"" + GetName() + "\": no timer available");
}

void TRasterLab::TimerWndProc(TMessage& Message) {
    if (Message.Msg != WM_TIMER) return;
    // An exception from a scroll step goes to the application handler rather than out of the
    // window procedure.
    try {
        DoTimer();
    } catch (...) {
        Application->HandleException(this);
    }
}

void TRasterLab::DoTimer() {
    // The offsets move and the label repaints before the user's handler runs.
    ScrollTimerEvent();
    if (OnScrollTimer) OnScrollTimer(this);
}

void TRasterLab::DoScrLoopRestart() {
    if (OnScrollLoopRestart) OnScrollLoopRestart(this);
}

// With width 400, text length 121 and increment 1, an offset of 401 restarts at -121 and fires
// OnScrollLoopRestart.
void TRasterLab::StepRight(int32_t& offset, int32_t extent, int32_t textExtent) {
    offset = Saturate(int64_t{offset} + FScrollIncrement);
    if (!FScrollLoop || offset <= extent) return;
    offset = -textExtent;
    DoScrLoopRestart();
}

// Mirror of StepRight: an offset below -textExtent restarts at the control's extent.
void TRasterLab::StepLeft(int32_t& offset, int32_t extent, int32_t textExtent) {
    offset = Saturate(int64_t{offset} - FScrollIncrement);
    if (!FScrollLoop || offset >= -textExtent) return;
    offset = extent;
    DoScrLoopRestart();
}

void TRasterLab::ScrollTimerEvent() {
    // The vertical extent is the number of dot rows times the pitch.
    const int32_t textHeight = Pitch() * Rows(*FCharMatrix);
    switch (FScrollMode) {
        case rdsmOff:
            // Clears the flag and the offsets; the timer itself is not killed here.
            FTimerActive = false;
            FScrollX = 0;
            FScrollY = 0;
            break;
        case rdsmRight:
            StepRight(FScrollX, GetWidth(), FTextLength);
            break;
        case rdsmLeft:
            StepLeft(FScrollX, GetWidth(), FTextLength);
            break;
        case rdsmDown:
            StepRight(FScrollY, GetHeight(), textHeight);
            break;
        case rdsmUp:
            StepLeft(FScrollY, GetHeight(), textHeight);
            break;
    }
    Paint();
}

// ---- registration and published properties ----

void Register() { RegisterComponents<TRasterLab>("QEL-Gui"); }

namespace {

// Runs at static initialisation; the names follow enumerator order.
const bool enumsRegistered =
    RegisterEnum<TRDBlockMode>({"rdbmOff", "rdbmOn", "rdbmRaster"}) &&
    RegisterEnum<TRDScrollMode>({"rdsmOff", "rdsmLeft", "rdsmRight", "rdsmDown", "rdsmUp"});

using R = TRasterLab;
// Publishes the inherited properties and events listed below, then each label property through its
// getter and setter.
const bool rasterLabPublished = PublishClass<R, TGraphicControl>("TRasterLab", [](auto& p) {
    p.Publish("Align", "Anchors", "Font", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint",
              "Visible", "OnClick", "OnDblClick", "OnMouseMove", "OnMouseDown", "OnMouseUp");
    p.Prop("AutoHeight", &R::GetAutoHeight, &R::SetAutoHeight);
    p.Prop("AutoCenter", &R::GetAutoCenter, &R::SetAutoCenter);
    p.Color("ColorLabBakG", &R::GetColorLabBakG, &R::SetColorLabBakG);
    p.Color("ColorDotOn", &R::GetColorDotOn, &R::SetColorDotOn);
    p.Color("ColorDotOff", &R::GetColorDotOff, &R::SetColorDotOff);
    p.Prop("ColorScheme", &R::GetColorScheme, &R::SetColorScheme);
    p.Prop("DotSpacing", &R::GetDotSpacing, &R::SetDotSpacing);
    p.Prop("DotSize", &R::GetDotSize, &R::SetDotSize);
    p.Prop("FrameStyle", &R::GetFrameStyle, &R::SetFrameStyle);
    p.Prop("PosX", &R::GetPosX, &R::SetXPos);
    p.Prop("PosY", &R::GetPosY, &R::SetYPos);
    p.Prop("Proportional", &R::GetProportional, &R::SetProportional);
    p.Prop("ScrollMode", &R::GetScrollMode, &R::SetScrollMode);
    p.Prop("ScrollInterval", &R::GetScrollInterval, &R::SetScrollIv);
    p.Prop("ScrollIncrement", &R::GetScrollIncrement, &R::SetScrollInc);
    p.Prop("ScrollLoop", &R::GetScrollLoop, &R::SetScrollLoop);
    p.Prop("CharBlockMode", &R::GetCharBlockMode, &R::SetCharBlockMode);
    p.Prop("Text", &R::GetText, &R::SetLabText);
    p.Event("OnScrollTimer", &R::OnScrollTimer);
    p.Event("OnScrollLoopRestart", &R::OnScrollLoopRestart);
});

}  // namespace

}  // namespace qel::Rasterlab
