/*
 * Shows slides Min..Max as a scrolling grid of cells and asks the application for each visible
 * slide's picture through OnImageRequest. FFirstThumbIx is the scroll position: its whole part is
 * the first slide of the top row and its fraction is how far that row is scrolled out of view.
 * Paint works out the columns from the width, draws every visible cell into an off-screen bitmap
 * (PaintSlides, then PaintSlide, then PaintPicture), and copies the result to the control's
 * canvas. The selection is a bit field whose bit 0 stands for Min, so Realign shifts the bits
 * whenever Min moves. Mouse moves draw the focus outline straight onto the control's canvas, and
 * clicks change the selection according to the selection mode.
 */
#include "gui/thumbnails.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/rtl.h"
#include "platform/core/store.h"
#include "platform/core/typinfo.h"

namespace qel::Thumbnails {

namespace {

// Narrows 64-bit geometry to int32 by clamping instead of wrapping, so 3,000,000,000 becomes
// 2147483647.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Pen and brush get the same colour, so Rectangle draws a solid box with no outline of a different
// colour.
void SetPenAndBrush(TCanvas& c, TColor color) {
    c.GetPen()->SetColor(color);
    c.GetBrush()->SetColor(color);
    c.GetBrush()->SetStyle(bsSolid);
}

// Frames of the cells and pictures use fixed colours whatever the colour scheme.
void Frame(TCanvas& c, Qelbase::TFrameStyle style, int32_t l, int32_t t, int32_t r, int32_t b) {
    Qelbase::DrawFrame(c, style, l, t, r, b, 0xFFFFFF, 0xC0C0C0, 0x808080, 0, 0);
}

}  // namespace

TThumbnails::TThumbnails(TComponent* AOwner)
    : TGraphicControl(AOwner), FSelection(std::make_unique<Dstruct::TBitFld>(100)) {
    SetBounds(GetLeft(), GetTop(), 260, 400);
}

TThumbnails::~TThumbnails() = default;

// ---- geometry ----

int32_t TThumbnails::Pitch() const {
    // Distance between the corners of neighbouring cells; with the defaults 120 + 2 + 2 * 7 = 136.
    // The floor of 1 keeps the divisions by the pitch defined.
    return std::max(1, FSlideSize + FSlideDistance + 2 * FSlideMargin);
}

int32_t TThumbnails::CalcCols() const {
    // Takes off the two 10-pixel borders, then adds one SlideDistance back because the last column
    // needs no gap after it. A width of 260 gives (260 - 20 + 2) / 136 = 1 column, and a width of
    // 300 gives 2.
    return std::max(1, (GetWidth() - 20 + FSlideDistance) / Pitch());
}

double TThumbnails::NormalisedIx(double x) const {
    if (std::isnan(x)) x = FMin;
    x = std::clamp(x, static_cast<double>(FMin), static_cast<double>(FMax));
    const int64_t cols = std::max(1, FColumns);
    // Integer division rounds down to the first slide of x's row; rows start at 1, 1 + cols, 1 + 2
    // * cols and so on.
    const double d = static_cast<double>(Trunc(x - 1) / cols * cols + 1);
    // With 3 columns, x = 5.5 gives d = 4 and the result 4 + 1.5 / 3 = 4.5: half a row scrolled
    // past the row that starts at slide 4.
    return d + (x - d) / static_cast<double>(cols);
}

double TThumbnails::PositionInRange(double position) const {
    // Positions are never beyond the slide numbers; anything else is put into range afresh.
    if (!(position >= 1 && position <= FMax)) return NormalisedIx(position);
    const int64_t cols = std::max(1, FColumns), rowStart = Trunc(position);
    // Turns the position back into a slide index: with 3 columns, 4.5 gives 4 + 0.5 * 3 = 5.5.
    const double slide = static_cast<double>(rowStart) +
                         (position - static_cast<double>(rowStart)) * static_cast<double>(cols);
    // The whole part must still begin a row under the current column count.
    const bool normal = (rowStart - 1) % cols == 0;
    if (normal && slide >= FMin && slide <= FMax) return position;
    return NormalisedIx(slide);
}

void TThumbnails::SetFirstThumbIx(double x) {
    // Repaints only when StoreChanged reports that the normalised value differs from the stored
    // one.
    if (StoreChanged(FFirstThumbIx, NormalisedIx(x))) Paint();
}

void TThumbnails::CalcSlidePos(int32_t n, int32_t& X, int32_t& Y) const {
    const int64_t P = Pitch(), cols = std::max(1, FColumns);
    // Offset of n from the first slide of the top row; k % cols is its column and k / cols its
    // row.
    const int64_t k = int64_t{n} - Trunc(FFirstThumbIx);
    X = Saturate(P * (k % cols) + 10);
    // The scrolled fraction of a row moves every cell up by that share of the pitch. With P = 136,
    // 2 columns and FFirstThumbIx = 3.5, slide 6 lands at X = 146, Y = 136 + 2 - 68 + 10 = 80.
    Y = Saturate(P * (k / cols) + FSlideDistance - Round(Frac(FFirstThumbIx) * P) + 10);
}

int32_t TThumbnails::CalcSlideIndex(int32_t X, int32_t Y) const {
    const int64_t P = Pitch(), cols = std::max(1, FColumns), cell = FSlideSize + 2 * FSlideMargin;
    // The division truncates toward zero, so points just left of the grid would give column 1; the
    // X < 10 test below rejects them.
    int64_t c = (int64_t{X} - 10) / P + 1;
    const int64_t left = (c - 1) * P + 10;
    // Points in the gap after a cell, beyond the last column or in the side borders give column 0.
    // With P = 136 and a cell 134 wide, X = 145 lies in the gap (past 10 + 134), while X = 150 is
    // column 2.
    if (X < left || X > left + cell || c > cols || X < 10 || X > GetWidth() - 10) c = 0;
    const int64_t s = Round(Frac(FFirstThumbIx) * P);
    // The same test is made for rows, with the scroll shift s added back.
    int64_t r = (int64_t{Y} - 10 + s - FSlideDistance) / P + 1;
    const int64_t top = (r - 1) * P + FSlideDistance + 10 - s;
    if (Y < top || Y > top + cell || Y < 10 || Y > GetHeight() - 10) r = 0;
    if (c < 1 || r < 1) return 0;
    const int64_t n = Trunc(FFirstThumbIx) + (r - 1) * cols + c - 1;
    // A position past Max also counts as no slide.
    return IsSlide(n) ? static_cast<int32_t>(n) : 0;
}

// ---- settings ----

void TThumbnails::SetFrameStyle(Qelbase::TFrameStyle value) {
    if (StoreChanged(FFrameStyle, value)) Paint();
}

void TThumbnails::SetOuterFrameStyle(Qelbase::TFrameStyle value) {
    if (StoreChanged(FOuterFrameStyle, value)) Paint();
}

void TThumbnails::SetInnerFrameStyle(Qelbase::TFrameStyle value) {
    if (StoreChanged(FInnerFrameStyle, value)) Paint();
}

void TThumbnails::SetColorBG(TColor value) {
    if (StoreChanged(FColorBackGnd, value)) Paint();
}

void TThumbnails::SetColorCover(TColor value) {
    if (StoreChanged(FColorCover, value)) Paint();
}

void TThumbnails::SetColorSelected(TColor value) {
    if (StoreChanged(FColorSelected, value)) Paint();
}

void TThumbnails::SetColorHilite(TColor value) {
    if (StoreChanged(FColorFocus, value)) Paint();
}

void TThumbnails::SetMarkColor(TColor value) {
    if (StoreChanged(FColorMark, value)) Paint();
}

void TThumbnails::SetColorScheme(Qelbase::TColorScheme value) {
    if (!StoreChanged(FColorScheme, value)) return;
    // Refreshes FShadowColor and FHighlightColor from the scheme before repainting.
    Qelbase::SchemeColors(value, FShadowColor, FHighlightColor);
    Paint();
}

void TThumbnails::SetBaseSize(int32_t value) {
    // std::min is applied last, so a control narrower than 50 pixels gets its width: a value of
    // 100 on a 40-pixel control stores 40.
    if (StoreChanged(FSlideSize, std::min(std::max(value, 50), GetWidth()))) Paint();
}

void TThumbnails::SetSlideDist(int32_t value) {
    if (StoreChanged(FSlideDistance, std::clamp(value, 0, 100))) Paint();
}

void TThumbnails::SetSlideMargin(int32_t value) {
    if (StoreChanged(FSlideMargin, std::clamp(value, 0, 100))) Paint();
}

void TThumbnails::SetHiliteThickn(int32_t value) {
    if (StoreChanged(FFocusLinewidth, std::clamp(value, 0, 10))) Paint();
}

void TThumbnails::SetAntiAlias(bool value) {
    if (StoreChanged(FAntiAlias, value)) Paint();
}

// ---- range and selection ----

void TThumbnails::Realign(int32_t value) {
    // Builds a field for value..FMax; FMin still holds the old Min, which gives the shift.
    const int32_t size = std::max(0, FMax - value + 1);
    auto moved = std::make_unique<Dstruct::TBitFld>(size);
    // Bit i (slide oldMin + i) moves to bit i + shift. When Min goes from 5 to 3 the shift is 2,
    // so slide 5 moves from bit 0 to bit 2; bits that fall outside the new range are dropped.
    const int64_t shift = int64_t{FMin} - value;
    for (int32_t i = 0; i < FSelection->GetSize(); ++i)
        if (FSelection->GetBit(i) && i + shift >= 0 && i + shift < size)
            moved->SetBit(static_cast<int32_t>(i + shift), true);
    FSelection = std::move(moved);
    FMin = value;
}

// While a description is read, the range is kept as it comes and put in order by Loaded, so
// that Min and Max may come in any order.
void TThumbnails::SetFMax(int32_t value) {
    value = std::max(value, 1);
    if (value == FMax) return;
    FMax = value;
    // While loading, only the value is kept; Loaded puts the range in order.
    if (IsLoading()) return;
    if (FMin > FMax)
        Realign(FMax);
    else
        FSelection->SetSize(FMax - FMin + 1);
    // The scroll position may now point past Max.
    FFirstThumbIx = PositionInRange(FFirstThumbIx);
    Paint();
}

void TThumbnails::SetFMin(int32_t value) {
    value = std::max(value, 1);
    if (value == FMin) return;
    if (IsLoading()) {
        // The selection is neither shifted nor resized here; Loaded resizes it.
        FMin = value;
        return;
    }
    // Max is raised first, so Realign sizes the field for a range that is not empty.
    if (value > FMax) FMax = value;
    Realign(value);
    FFirstThumbIx = PositionInRange(FFirstThumbIx);
    Paint();
}

void TThumbnails::Loaded() {
    TGraphicControl::Loaded();
    // Min set above Max in the description raises Max, the opposite of SetFMax, which lowers Min.
    if (FMin > FMax) FMax = FMin;
    FSelection->SetSize(FMax - FMin + 1);
    FFirstThumbIx = PositionInRange(FFirstThumbIx);
    Paint();
}

void TThumbnails::SetSlideSelectMode(TSlideSelectMode value) {
    if (!StoreChanged(FSlideSelectMode, value)) return;
    // Switching mode drops every selection.
    FSelection->Clear();
    Paint();
}

void TThumbnails::ResetAllSelections() {
    FSelection->Clear();
    Paint();
}

bool TThumbnails::GetSelectedSlide(int32_t i) const { return FSelection->GetBit(i); }

void TThumbnails::SetSelectedSlide(int32_t i, bool b) {
    FSelection->SetBit(i, b);
    Paint();
}

int32_t TThumbnails::FirstSelectedSlide() const { return FSelection->FirstTrueBit() + FMin; }

int32_t TThumbnails::NumSlidesSelected() const { return FSelection->CountTrueBits(); }

// ---- copying ----

void TThumbnails::Assign(TPersistent* Source) {
    // Any other source goes to the base class.
    auto* s = dynamic_cast<TThumbnails*>(Source);
    if (!s) {
        TGraphicControl::Assign(Source);
        return;
    }
    FFrameStyle = s->FFrameStyle;
    FOuterFrameStyle = s->FOuterFrameStyle;
    FInnerFrameStyle = s->FInnerFrameStyle;
    FColorBackGnd = s->FColorBackGnd;
    FDarkColor = s->FDarkColor;
    FShadowColor = s->FShadowColor;
    FHighlightColor = s->FHighlightColor;
    FColorScheme = s->FColorScheme;
    FFirstThumbIx = s->FFirstThumbIx;
    FMin = s->FMin;
    FMax = s->FMax;
    FColumns = s->FColumns;
    FRows = s->FRows;
    FSlideSize = s->FSlideSize;
    FSlideDistance = s->FSlideDistance;
    FSlideMargin = s->FSlideMargin;
    OnImageRequest = s->OnImageRequest;
    OnImageClick = s->OnImageClick;
    OnImageDblClick = s->OnImageDblClick;
    OnFocusChange = s->OnFocusChange;
    OnFirstImageRequest = s->OnFirstImageRequest;
    OnLastImageRequest = s->OnLastImageRequest;
    FAntiAlias = s->FAntiAlias;
    FColorCover = s->FColorCover;
    FColorSelected = s->FColorSelected;
    FColorFocus = s->FColorFocus;
    FFocusedSlide = s->FFocusedSlide;
    FFocusLinewidth = s->FFocusLinewidth;
    // The selection stays, but must cover the new range.
    FSelection->SetSize(FMax - FMin + 1);
    Paint();
}

void TThumbnails::AssignTo(TPersistent* Dest) {
    // Lets another TThumbnails receive this one's settings through its Assign.
    if (auto* dest = dynamic_cast<TThumbnails*>(Dest))
        dest->Assign(this);
    else
        TGraphicControl::AssignTo(Dest);
}

// ---- painting ----

void TThumbnails::Paint() {
    const bool designing = GetComponentState().Contains(csDesigning);
    if ((!GetVisible() && !designing) || FPainting) return;
    const int32_t W = GetWidth(), H = GetHeight();
    if (W <= 0 || H <= 0) return;
    FPainting = true;
    // The guard clears FPainting on every way out of Paint, including exceptions.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{FPainting};
    GetCanvas()->SetFont(GetFont());
    // Everything is drawn into B, and the control's canvas receives the finished picture in one
    // Draw at the end.
    TBitmap B(W, H);
    TCanvas& c = *B.GetCanvas();
    c.SetFont(GetFont());
    SetPenAndBrush(c, FColorBackGnd);
    c.Rectangle(0, 0, W, H);
    const int32_t cols = CalcCols();
    if (cols != FColumns) {
        FColumns = cols;
        // A new column count changes which slide begins each row, so the scroll position is
        // normalised again; the Paint this triggers returns at once.
        SetFirstThumbIx(FFirstThumbIx);
    }
    // Two extra rows cover the partly visible rows at the top and bottom while the grid is
    // scrolled.
    FRows = std::max(1, H / Pitch() + 2);
    // One buffer is shared by every request in this paint and freed after OnLastImageRequest.
    auto buffer = std::make_unique<TBitmap>();
    if (OnFirstImageRequest) OnFirstImageRequest(this);
    PaintSlides(c, buffer);
    if (OnLastImageRequest) OnLastImageRequest(this);
    buffer.reset();
    // Cells scrolled into the top and bottom bands are covered.
    SetPenAndBrush(c, FColorBackGnd);
    c.Rectangle(0, 0, W, 10);
    c.Rectangle(0, H - 10, W, H);
    // The frame stops 2 pixels short of the right and bottom edges.
    Frame(c, FFrameStyle, 0, 0, W - 2, H - 2);
    GetCanvas()->Draw(0, 0, &B);
}

// Column by column, top to bottom, so that the requests come in that order.
void TThumbnails::PaintSlides(TCanvas& c, std::unique_ptr<TBitmap>& buffer) {
    const int64_t P = Pitch(), first = Trunc(FFirstThumbIx);
    // The scrolled fraction of a row, in pixels.
    const int64_t shift = Round(Frac(FFirstThumbIx) * P);
    for (int32_t col = 1; col <= FColumns; ++col)
        for (int32_t row = 1; row <= FRows; ++row) {
            const int64_t n = first + int64_t{row - 1} * FColumns + col - 1;
            if (n > FMax) break;  // the numbers grow down the column
            if (n < FMin) continue;
            const int32_t x0 = Saturate((col - 1) * P + 10);
            const int32_t y0 = Saturate((row - 1) * P + FSlideDistance + 10 - shift);
            PaintSlide(c, static_cast<int32_t>(n), x0, y0, buffer);
        }
}

void TThumbnails::PaintSlide(TCanvas& c, int32_t n, int32_t x0, int32_t y0,
                             std::unique_ptr<TBitmap>& buffer) {
    const int32_t x1 = x0 + FSlideSize + 2 * FSlideMargin, y1 = y0 + FSlideSize + 2 * FSlideMargin;
    // Without a handler each cell shows the empty box with its number; a mark of -1 means no mark
    // is drawn.
    TImageRequestProcessing how = irpShowEmpty;
    int32_t mark = -1;
    if (OnImageRequest) {
        TBitmap* offered = buffer.get();
        OnImageRequest(this, n, how, mark, offered);
        // Comparing pointers keeps reset from freeing the bitmap when the handler drew into the
        // one offered.
        if (offered != buffer.get()) buffer.reset(offered);
    }
    // Every mode except irpShowNothing gets the cell in its selection colour and the outer frame;
    // irpShowFrameOnly gets nothing more.
    if (how != irpShowNothing) {
        SetPenAndBrush(c, CellColor(n));
        c.Rectangle(x0, y0, x1 + 1, y1 + 1);
        Frame(c, FOuterFrameStyle, x0, y0, x1, y1);
    }
    c.GetPen()->SetColor(clBlack);
    const int32_t m = FSlideMargin;
    if (how == irpShowEmpty) {
        c.GetBrush()->SetColor(clWhite);
        // The white box sits inside the margin and 20 pixels in from the top and bottom, with the
        // slide number centred in the cell.
        c.Rectangle(x0 + m, y0 + m + 20, x1 - m, y1 - m - 20);
        c.GetFont()->SetColor(clBlack);
        const std::string text = std::to_string(n);
        c.TextOut((x0 + x1) / 2 - c.TextWidth(text) / 2, (y0 + y1) / 2 - c.TextHeight(text) / 2,
                  text);
    } else if (how == irpShowSlide && buffer && buffer->GetWidth() > 0 && buffer->GetHeight() > 0) {
        PaintPicture(c, *buffer, x0, y0, x1, y1);
    }
    if (mark != -1) {
        c.GetPen()->SetColor(FColorMark);
        // Only the low byte of the mark is passed, and it is drawn 10 and 12 pixels in from the
        // cell corner.
        Qelbase::DrawMarkOnCanvas(c, static_cast<uint8_t>(mark & 0xFF), x0 + 10, y0 + 12);
    }
    // Called last, so a handler can draw over the finished cell.
    if (OnSlideRendered) OnSlideRendered(this, &c, x0, y0, n);
}

// The picture fills the picture area along its longer side and is centred along the other.
void TThumbnails::PaintPicture(TCanvas& c, TBitmap& picture, int32_t x0, int32_t y0, int32_t x1,
                               int32_t y1) {
    const int32_t w = picture.GetWidth(), h = picture.GetHeight(), S = FSlideSize;
    const int32_t m = FSlideMargin;
    int32_t left, top, right, bottom;
    // A portrait picture takes the full SlideSize in height and is centred across. With S = 120, w
    // = 60 and h = 90, fit = 80, so the picture starts 20 pixels in. Square and landscape pictures
    // take the full width instead.
    if (h > w) {
        const int32_t fit = static_cast<int32_t>(Round(static_cast<double>(w) * S / h));
        left = x0 + m + (S - fit) / 2;
        top = y0 + m;
        right = left + fit;
        bottom = y1 - m;
    } else {
        const int32_t fit = static_cast<int32_t>(Round(static_cast<double>(h) * S / w));
        left = x0 + m;
        top = y0 + m + (S - fit) / 2;
        right = x1 - m;
        bottom = top + fit;
    }
    // HALFTONE averages source pixels; COLORONCOLOR drops rows and columns.
    c.SetStretchBltMode(FAntiAlias ? HALFTONE : COLORONCOLOR);
    c.StretchBlt(left, top, right - left, bottom - top, picture.GetCanvas(), 0, 0, w, h, SRCCOPY);
    Frame(c, FInnerFrameStyle, left, top, right, bottom);
}

TColor TThumbnails::CellColor(int32_t n) const {
    // Slide n is bit n - Min.
    return FSelection->GetBit(n - FMin) ? FColorSelected : FColorCover;
}

// ---- highlight and mouse ----

void TThumbnails::Outline(int32_t n, TColor color) {
    // Draws on the control's canvas, not on the off-screen bitmap, so the next Paint replaces it.
    if (!IsSlide(n)) return;
    const int32_t W = GetWidth(), H = GetHeight(), cell = 2 * FSlideMargin + FSlideSize;
    int32_t X = 0, Y = 0;
    CalcSlidePos(n, X, Y);
    // The outline lies 2 pixels inside the cell and is clipped to the band between y = 2 and H -
    // 3.
    const int32_t right = X + cell - 2, bottom = std::min(H - 3, Y + cell - 2);
    X += 2;
    Y = std::max(2, Y + 2);
    TCanvas& c = *GetCanvas();
    c.GetPen()->SetColor(color);
    c.GetPen()->SetWidth(1);
    // FFocusLinewidth nested 1-pixel rectangles, each one pixel further in.
    for (int32_t i = 1; i <= FFocusLinewidth; ++i)
        Qelbase::DrawRectangle(c, X + i - 1, Y + i - 1, right - i + 1, bottom - i + 1);
    // Covers whatever outline reaches into the top and bottom borders, starting 2 pixels in so the
    // outer frame stays.
    SetPenAndBrush(c, FColorBackGnd);
    c.Rectangle(2, 2, W - 2, 10);
    c.Rectangle(2, H - 10, W - 2, H - 2);
}

void TThumbnails::HiLite(int32_t n) { Outline(n, FColorFocus); }

void TThumbnails::ResetLastHiLite() {
    // Draws the same outline in the cell colour, which hides the focus outline.
    if (IsSlide(FFocusedSlide)) Outline(FFocusedSlide, CellColor(FFocusedSlide));
}

void TThumbnails::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (FFocusLinewidth <= 0) return;
    const int32_t n = CalcSlideIndex(X, Y);
    // Moving onto a gap or border gives 0. HiLite(0) then draws nothing, since Min is at least 1,
    // but FFocusedSlide still becomes 0 and OnFocusChange fires.
    if (n == FFocusedSlide) return;
    ResetLastHiLite();
    HiLite(n);
    FFocusedSlide = n;
    if (OnFocusChange) OnFocusChange(this);
}

void TThumbnails::WndProc(TMessage& Message) {
    // The click handlers pass the message to the base class themselves.
    if (Message.Msg == WM_LBUTTONUP) return WMImageClick(Message);
    if (Message.Msg == WM_LBUTTONDBLCLK) return WMImageDblClick(Message);
    if (Message.Msg == WM_KEYDOWN) {
        // Key-down messages never reach the base class; Result 1 reports that the strip scrolled.
        if (ScrollKey(static_cast<uint16_t>(Message.WParam))) Message.Result = 1;
        return;
    }
    TGraphicControl::WndProc(Message);
}

void TThumbnails::WMImageClick(TMessage& Message) {
    TGraphicControl::WndProc(Message);
    const int32_t x = MessageX(Message), y = MessageY(Message);
    // A point of (-1, -1) ends here with no change to the selection and no OnImageClick.
    if (x == -1 && y == -1) return;
    const int32_t n = CalcSlideIndex(x, y);
    // In single mode a click on a gap clears the selection and records 0 as the last click. In
    // multiple mode only clicks on slides count. In ssmDisabled the selection is left alone, but
    // OnImageClick still fires.
    if (FSlideSelectMode == ssmSingle) {
        FSelection->Clear();
        if (IsSlide(n)) FSelection->SetBit(n - FMin, true);
        FLastClicked = n;
        Paint();
    } else if (FSlideSelectMode == ssmMultiple && IsSlide(n)) {
        FSelection->SetBit(n - FMin, !FSelection->GetBit(n - FMin));
        FLastClicked = n;
        Paint();
    }
    // n is 0 when no slide was hit.
    if (OnImageClick) OnImageClick(this, x, y, n);
}

void TThumbnails::WMImageDblClick(TMessage& Message) {
    TGraphicControl::WndProc(Message);
    const int32_t x = MessageX(Message), y = MessageY(Message);
    // A double click changes no selection.
    if (OnImageDblClick) OnImageDblClick(this, x, y, CalcSlideIndex(x, y));
}

// ---- registration and published properties ----

void Register() { RegisterComponents<TThumbnails>("QEL-Gui"); }

namespace {

const bool enumsRegistered =
    RegisterEnum<TSlideSelectMode>({"ssmDisabled", "ssmSingle", "ssmMultiple"}) &&
    RegisterEnum<TImageRequestProcessing>(
        {"irpShowEmpty", "irpShowSlide", "irpShowFrameOnly", "irpShowNothing"});

using T = TThumbnails;
void PublishOwn(TPublisher<T>& p) {
    // Several setters differ from their property names, for example ColorBackGnd uses SetColorBG.
    p.Prop("SlideSelectMode", &T::GetSlideSelectMode, &T::SetSlideSelectMode);
    p.Prop("AntiAlias", &T::GetAntiAlias, &T::SetAntiAlias);
    p.Color("ColorBackGnd", &T::GetColorBackGnd, &T::SetColorBG);
    p.Color("ColorCover", &T::GetColorCover, &T::SetColorCover);
    p.Color("ColorSelected", &T::GetColorSelected, &T::SetColorSelected);
    p.Color("ColorFocus", &T::GetColorFocus, &T::SetColorHilite);
    p.Color("ColorMark", &T::GetColorMark, &T::SetMarkColor);
    p.Prop("ColorScheme", &T::GetColorScheme, &T::SetColorScheme);
    p.Prop("FrameStyle", &T::GetFrameStyle, &T::SetFrameStyle);
    p.Prop("FocusLinewidth", &T::GetFocusLinewidth, &T::SetHiliteThickn);
    // Read-only: shown, never stored.
    p.Prop("FocusedSlide", &T::GetFocusedSlide, [](T&, int32_t) {}).Stored([](TPersistent&) {
        return false;
    });
    p.Prop("InnerFrameStyle", &T::GetInnerFrameStyle, &T::SetInnerFrameStyle);
    p.Prop("Max", &T::GetMax, &T::SetFMax);
    p.Prop("Min", &T::GetMin, &T::SetFMin);
    p.Prop("OuterFrameStyle", &T::GetOuterFrameStyle, &T::SetOuterFrameStyle);
    p.Prop("SlideSize", &T::GetSlideSize, &T::SetBaseSize);
    p.Prop("SlideDistance", &T::GetSlideDistance, &T::SetSlideDist);
    p.Prop("SlideMargin", &T::GetSlideMargin, &T::SetSlideMargin);
    p.Event("OnImageRequest", &T::OnImageRequest);
    p.Event("OnImageClick", &T::OnImageClick);
    p.Event("OnImageDblClick", &T::OnImageDblClick);
    p.Event("OnFocusChange", &T::OnFocusChange);
    p.Event("OnFirstImageRequest", &T::OnFirstImageRequest);
    p.Event("OnLastImageRequest", &T::OnLastImageRequest);
    p.Event("OnSlideRendered", &T::OnSlideRendered);
}

const bool thumbnailsPublished = PublishClass<T, TGraphicControl>("TThumbnails", [](auto& p) {
    // Inherited properties are published by name before the control's own ones.
    p.Publish("Align", "Anchors", "DragCursor", "DragMode", "Enabled", "Font", "ParentFont",
              "ParentShowHint", "PopupMenu", "ShowHint", "Visible", "OnClick", "OnDblClick",
              "OnMouseMove", "OnMouseDown", "OnMouseUp", "OnResize");
    PublishOwn(p);
});

}  // namespace

}  // namespace qel::Thumbnails
