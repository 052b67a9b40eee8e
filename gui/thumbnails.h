#pragma once
// The thumbnail strip: slides Min..Max as a vertically scrolling grid of square cells. The
// control holds no pictures; it asks the application for each visible slide, scales the picture
// into the cell keeping its aspect ratio, keeps a selection and highlights the slide under the
// pointer.

#include <cstdint>
#include <functional>
#include <memory>

#include "maker/dstruct.h"
#include "maker/qelbase.h"
#include "platform/controls/controls.h"
#include "platform/controls/messages.h"
#include "platform/graphics/graphics.h"

namespace qel::Thumbnails {

enum TSlideSelectMode : uint8_t { ssmDisabled, ssmSingle, ssmMultiple };
enum TImageRequestProcessing : uint8_t {
    irpShowEmpty,
    irpShowSlide,
    irpShowFrameOnly,
    irpShowNothing
};

// The handler may draw into ImgBuffer, or put a bitmap of its own there: the control then owns
// that bitmap (and frees the one it replaced), and hands it on to the following requests.
using TImageRequestEvent =
    std::function<void(TObject* Sender, int32_t ThumbID, TImageRequestProcessing& HowToProcess,
                       int32_t& MarkIt, TBitmap*& ImgBuffer)>;
using TImageClickEvent =
    std::function<void(TObject* Sender, int32_t X, int32_t Y, int32_t ThumbID)>;
using TSlideRenderedEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, int32_t X, int32_t Y, int32_t ThumbID)>;

// Geometry: pitch P = SlideSize + SlideDistance + 2 * SlideMargin (at least 1), the grid 10
// pixels in from the left and top edges, max(1, (Width - 20 + SlideDistance) div P) columns.
// Slide numbers start at 1 at the lowest: Min is at least 1, and Min never exceeds Max (setting
// one beyond the other moves the other along). Bit i of the selection stands for slide Min + i
// whatever Min becomes. In ssmMultiple a click on a slide toggles it. AntiAlias scales pictures
// with the averaging stretch mode instead of dropping rows and columns.
class TThumbnails : public TGraphicControl {
  public:
    explicit TThumbnails(TComponent* AOwner);
    ~TThumbnails() override;

    Qelbase::TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(Qelbase::TFrameStyle value);
    Qelbase::TFrameStyle GetOuterFrameStyle() const { return FOuterFrameStyle; }
    void SetOuterFrameStyle(Qelbase::TFrameStyle value);
    Qelbase::TFrameStyle GetInnerFrameStyle() const { return FInnerFrameStyle; }
    void SetInnerFrameStyle(Qelbase::TFrameStyle value);
    TColor GetColorBackGnd() const { return FColorBackGnd; }
    void SetColorBG(TColor value);
    TColor GetColorCover() const { return FColorCover; }
    void SetColorCover(TColor value);
    TColor GetColorSelected() const { return FColorSelected; }
    void SetColorSelected(TColor value);
    TColor GetColorFocus() const { return FColorFocus; }
    void SetColorHilite(TColor value);
    TColor GetColorMark() const { return FColorMark; }
    void SetMarkColor(TColor value);
    Qelbase::TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(Qelbase::TColorScheme value);
    TColor GetShadowColor() const { return FShadowColor; }
    TColor GetHighlightColor() const { return FHighlightColor; }

    double GetFirstThumbIx() const { return FFirstThumbIx; }
    // Clamped to Min..Max, then made the first slide of its row plus the fraction of a row.
    void SetFirstThumbIx(double x);
    // Scrolls by whole rows (negative: back) through FirstThumbIx, no further back than Min's
    // row and no further on than where the last row shows at the bottom.
    void ScrollRows(int32_t rows);
    // The rows that show in full (at least 1).
    int32_t FullRows() const;
    // Up/Down and Left/Right scroll a row, PageUp/PageDown a page of full rows, Home and End
    // to the first and the last page. Returns whether the key scrolls the strip. The strip
    // takes no focus itself: a form passes keys on (KeyPreview), or a WM_KEYDOWN reaches it.
    bool ScrollKey(uint16_t Key);
    int32_t GetMin() const { return FMin; }
    void SetFMin(int32_t value);
    int32_t GetMax() const { return FMax; }
    void SetFMax(int32_t value);
    int32_t GetColumns() const { return FColumns; }
    int32_t GetRows() const { return FRows; }
    int32_t GetSlideSize() const { return FSlideSize; }
    void SetBaseSize(int32_t value);  // at least 50, at most Width
    int32_t GetSlideDistance() const { return FSlideDistance; }
    void SetSlideDist(int32_t value);  // 0..100
    int32_t GetSlideMargin() const { return FSlideMargin; }
    void SetSlideMargin(int32_t value);  // 0..100
    bool GetAntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(bool value);
    int32_t GetFocusedSlide() const { return FFocusedSlide; }
    int32_t GetFocusLinewidth() const { return FFocusLinewidth; }
    void SetHiliteThickn(int32_t value);  // 0..10
    TSlideSelectMode GetSlideSelectMode() const { return FSlideSelectMode; }
    void SetSlideSelectMode(TSlideSelectMode value);
    int32_t GetLastClickedSlide() const { return FLastClicked; }

    void ResetAllSelections();
    // Bit i of the selection: slide Min + i.
    bool GetSelectedSlide(int32_t i) const;
    void SetSelectedSlide(int32_t i, bool b);
    // The first selected slide; Min - 1 when none is selected.
    int32_t FirstSelectedSlide() const;
    int32_t NumSlidesSelected() const;

    // The slide under the point, 0 when none.
    int32_t CalcSlideIndex(int32_t X, int32_t Y) const;
    // Top-left corner of slide n's cell.
    void CalcSlidePos(int32_t n, int32_t& X, int32_t& Y) const;
    // Outlines slide n in ColorFocus on the control's canvas; ResetLastHiLite paints the
    // outlines of FocusedSlide over in its cell colour.
    void HiLite(int32_t n);
    void ResetLastHiLite();

    void Paint() override;
    void Loaded() override;
    // From a TThumbnails: the frame styles and colours, the range and scroll position, the
    // geometry, the image events, AntiAlias and the focus settings; not the selection, the
    // selection mode, ColorMark nor OnSlideRendered. Then repaints.
    void Assign(TPersistent* Source) override;

    TImageRequestEvent OnImageRequest;
    TSlideRenderedEvent OnSlideRendered;
    TImageClickEvent OnImageClick;
    TImageClickEvent OnImageDblClick;
    TNotifyEvent OnFocusChange;
    TNotifyEvent OnFirstImageRequest;
    TNotifyEvent OnLastImageRequest;

  protected:
    void AssignTo(TPersistent* Dest) override;
    void WndProc(TMessage& Message) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void WMImageClick(TMessage& Message);
    void WMImageDblClick(TMessage& Message);
    // A notch of the wheel scrolls a row.
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

  private:
    int32_t Pitch() const;
    int32_t CalcCols() const;
    bool IsSlide(int64_t n) const { return n >= FMin && n <= FMax; }
    bool IsLoading() const { return GetComponentState().Contains(csLoading); }
    // The scroll position of slide index x: the first slide of its row plus the fraction of a
    // row that x lies beyond it.
    double NormalisedIx(double x) const;
    // A scroll position after Min or Max changed: unchanged while the slide it stands for is
    // still in range, else that slide put into range.
    double PositionInRange(double position) const;
    // Moves Min to value keeping each slide's selection; then the bit field has Max - Min + 1
    // bits.
    void Realign(int32_t value);
    TColor CellColor(int32_t n) const;
    void Outline(int32_t n, TColor color);
    void PaintSlides(TCanvas& c, std::unique_ptr<TBitmap>& buffer);
    void PaintSlide(TCanvas& c, int32_t n, int32_t x0, int32_t y0,
                    std::unique_ptr<TBitmap>& buffer);
    void PaintPicture(TCanvas& c, TBitmap& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    Qelbase::TFrameStyle FFrameStyle = Qelbase::fsLowered;
    TColor FColorBackGnd = clBtnFace;
    TColor FDarkColor = clBlack;
    TColor FShadowColor = clGray;
    TColor FHighlightColor = clWhite;
    Qelbase::TColorScheme FColorScheme = Qelbase::csGrayWhite;
    double FFirstThumbIx = 1.0;
    int32_t FMin = 1;
    int32_t FMax = 100;
    int32_t FColumns = 2;
    int32_t FRows = 0;
    int32_t FSlideSize = 120;
    int32_t FSlideDistance = 2;
    int32_t FSlideMargin = 7;
    Qelbase::TFrameStyle FOuterFrameStyle = Qelbase::fsRaised;
    Qelbase::TFrameStyle FInnerFrameStyle = Qelbase::fsLowered;
    bool FAntiAlias = false;
    TColor FColorCover = clSilver;
    TColor FColorSelected = clNavy;
    TColor FColorFocus = clBlue;
    TColor FColorMark = clBlack;
    int32_t FFocusedSlide = 0;
    int32_t FFocusLinewidth = 1;
    bool FPainting = false;
    std::unique_ptr<Dstruct::TBitFld> FSelection;
    TSlideSelectMode FSlideSelectMode = ssmSingle;
    int32_t FLastClicked = 0;
};

void Register();

}  // namespace qel::Thumbnails
