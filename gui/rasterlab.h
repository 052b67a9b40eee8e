#pragma once
// The dot-matrix label: a text drawn as squares of DotSize pixels on a raster of unlit dots, from
// the built-in 7 x 12 font or from glyphs sampled from any font, optionally scrolling on a timer.

#include <cstdint>
#include <memory>
#include <string>

#include "maker/qelbase.h"
#include "platform/controls/controls.h"
#include "platform/controls/messages.h"
#include "platform/controls/services.h"
#include "platform/core/parray.h"
#include "platform/graphics/graphics.h"

namespace qel::Rasterlab {

// One dot-matrix font. Bit j of Bits[c][r] is the dot in column j of row r of character c (row 0
// at the top); LeftCol and RightCol bound the glyph's columns. Applications may build their own
// and pass it to SetCharMatrix, so the layout is fixed.
struct TRDCharMatrix {
    int32_t CharWidth;   // cell width in dot columns (the widest glyph)
    int32_t CharHeight;  // dot rows, at most 32
    PArray<uint8_t, 0, 255> LeftCol;
    PArray<uint8_t, 0, 255> RightCol;
    PArray<PArray<uint32_t, 0, 31>, 0, 255> Bits;
    friend bool operator==(const TRDCharMatrix&, const TRDCharMatrix&) = default;
};

enum TRDBlockMode : uint8_t { rdbmOff, rdbmOn, rdbmRaster };
enum TRDScrollMode : uint8_t { rdsmOff, rdsmLeft, rdsmRight, rdsmDown, rdsmUp };

// The built-in font: 224 entries for the codes 32..255, each LeftCol, RightCol and the masks of
// the rows 0..11 (bit j = column j).
inline constexpr int kBuiltInGlyphBytes = 14;
extern const uint8_t BuiltInFont[224][kBuiltInGlyphBytes];

// Matrices from outside may hold any numbers. Painting and measuring read a glyph through this:
// columns beyond 31 do not exist, and a glyph whose LeftCol lies right of its RightCol (a sampled
// glyph without dots) has no columns, so it advances by the gap column alone instead of moving
// the text backwards.
struct GlyphSpan {
    int32_t Left;
    int32_t Columns;  // 0 or more
};
GlyphSpan GlyphColumns(const TRDCharMatrix& CharMatrix, uint8_t Ch, bool FixedCell);

// Scrolling. The scroll offsets run between minus the text's extent and the control's extent:
// right and down count up and restart from the negative end once beyond the control; left and up
// are their mirror, counting down and restarting from the control's extent once below minus the
// text's extent. Without ScrollLoop the offsets keep counting, held within +-2^30 so that they
// cannot run over. The platform gives the control's own message handler the name WndProc, so
// the timer window's procedure is TimerWndProc.
class TRasterLab : public TGraphicControl {
  public:
    explicit TRasterLab(TComponent* AOwner);
    ~TRasterLab() override;

    Qelbase::TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(Qelbase::TFrameStyle value);
    TRDScrollMode GetScrollMode() const { return FScrollMode; }
    void SetScrollMode(TRDScrollMode value);
    bool GetScrollLoop() const { return FScrollLoop; }
    void SetScrollLoop(bool value);
    bool GetAutoCenter() const { return FAutoCenter; }
    void SetAutoCenter(bool value);
    int32_t GetScrollInterval() const { return FScrollInterval; }
    void SetScrollIv(int32_t value);  // at least 10
    int32_t GetScrollIncrement() const { return FScrollIncrement; }
    void SetScrollInc(int32_t value);  // stored as a positive number
    const std::string& GetText() const { return FText; }
    void SetLabText(const std::string& value);
    TColor GetColorLabBakG() const { return FColorLabBakG; }
    void SetColorLabBakG(TColor value);
    TColor GetColorDotOn() const { return FColorDotOn; }
    void SetColorDotOn(TColor value);
    TColor GetColorDotOff() const { return FColorDotOff; }
    void SetColorDotOff(TColor value);
    bool GetAutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool value);
    TRDBlockMode GetCharBlockMode() const { return FCharBlockMode; }
    void SetCharBlockMode(TRDBlockMode value);
    Qelbase::TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(Qelbase::TColorScheme value);
    bool GetProportional() const { return FProportional; }
    void SetProportional(bool value);
    int32_t GetDotSize() const { return FDotSize; }
    void SetDotSize(int32_t value);  // clamped to 1..32
    int32_t GetDotSpacing() const { return FDotSpacing; }
    void SetDotSpacing(int32_t value);  // clamped to 0..3
    int32_t GetPosX() const { return FPosX; }
    void SetXPos(int32_t value);
    int32_t GetPosY() const { return FPosY; }
    void SetYPos(int32_t value);
    void SetOnScrollTimer(TNotifyEvent value);

    const TRDCharMatrix& GetCharMatrix() const { return *FCharMatrix; }
    void SetCharMatrix(const TRDCharMatrix& value);
    TColor GetShadowColor() const { return FShadowColor; }
    TColor GetHighlightColor() const { return FHighlightColor; }
    int32_t GetScrollX() const { return FScrollX; }
    int32_t GetScrollY() const { return FScrollY; }
    bool GetTimerActive() const { return FTimerActive; }
    // Width in pixels of the text at the last paint, plus one.
    int32_t GetTextLength() const { return FTextLength; }

    // Builds a matrix from Font: the built-in font when Font is null or named "default" (in any
    // case); otherwise the glyphs of the codes 32..255 as the font draws them, cut to their
    // top-left 32 x 32 pixels. Codes 0..31 stay empty.
    static void CreateBitFont(TFont* Font, TRDCharMatrix& CharMatrix);

    // Draws character Ch with the top-left dot at (X, Y); the whole cell (CharWidth columns) when
    // FixedCell. Returns the advance without the gap column: columns * (DotSize + DotSpacing).
    static int32_t PaintChar(TCanvas& Canvas, const TRDCharMatrix& CharMatrix, int32_t X, int32_t Y,
                             char Ch, int32_t DotSize, int32_t DotSpacing, TColor ColorOn,
                             TColor ColorOff, TColor ColorBkg, bool FixedCell);

    // Draws Text from (X, Y) with one empty dot column after each character; in rdbmOn the dot
    // columns left of the text and between characters are blanked in ColorBkg from the top of the
    // canvas to the control's Height. Length := width drawn + 1.
    void PaintString(TCanvas& Canvas, const TRDCharMatrix& CharMatrix, int32_t X, int32_t Y,
                     const std::string& Text, int32_t DotSize, int32_t DotSpacing, TColor ColorOn,
                     TColor ColorOff, TColor ColorBkg, TRDBlockMode BlockMode, bool Proportional,
                     int32_t& Length);
    // Width in pixels of Text with the control's matrix and dot geometry.
    int32_t CalcTextBitLength(const std::string& Text) const;
    void AdjustAutoHeight();
    void AdjustAutoCenter();

    void UpdateTimer();
    void DoTimer();
    void DoScrLoopRestart();
    void ScrollTimerEvent();

    void Paint() override;
    // From a TRasterLab: frame style, text, background and lit-dot colours, the three frame
    // colours and the colour scheme; then repaints.
    void Assign(TPersistent* Source) override;

    TNotifyEvent OnScrollTimer;
    TNotifyEvent OnScrollLoopRestart;

  protected:
    void AssignTo(TPersistent* Dest) override;
    // Rebuilds the matrix from Font, then the height and centring follow it.
    void FontChanged() override;
    void TimerWndProc(TMessage& Message);

  private:
    bool Designing() const { return GetComponentState().Contains(csDesigning); }
    int32_t Pitch() const { return FDotSize + FDotSpacing; }
    int32_t FrameExtra() const;
    void GeometryChanged();
    void StepRight(int32_t& offset, int32_t extent, int32_t textExtent);
    void StepLeft(int32_t& offset, int32_t extent, int32_t textExtent);
    void PaintRaster(TCanvas& c, int32_t W, int32_t H);
    void PaintFrame(TCanvas& c, int32_t W, int32_t H);

    std::unique_ptr<TRDCharMatrix> FCharMatrix;
    Qelbase::TFrameStyle FFrameStyle = Qelbase::fsLowered;
    TRDScrollMode FScrollMode = rdsmOff;
    int32_t FScrollX = 0;
    int32_t FScrollY = 0;
    bool FScrollLoop = true;
    std::unique_ptr<THiddenWindow> FTimerWindow;
    bool FTimerActive = false;
    bool FAutoCenter = false;
    int32_t FTextLength = 0;
    int32_t FScrollInterval = 100;
    int32_t FScrollIncrement = 1;
    std::string FText = "Text";
    TColor FColorLabBakG = clBlack;
    TColor FColorDotOn = clLime;
    TColor FColorDotOff = 0x404040;
    TColor FDarkColor = clBlack;
    TColor FShadowColor = clGray;
    TColor FHighlightColor = clWhite;
    bool FAutoHeight = false;
    TRDBlockMode FCharBlockMode = rdbmOn;
    Qelbase::TColorScheme FColorScheme = Qelbase::csGrayWhite;
    bool FProportional = true;
    int32_t FDotSize = 3;
    int32_t FDotSpacing = 1;
    int32_t FPosX = 1;
    int32_t FPosY = 1;
};

void Register();

}  // namespace qel::Rasterlab
