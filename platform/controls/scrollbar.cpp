/*
 * Scroll bar geometry is computed on demand from a TScrollBarParts snapshot, and TScrollBar wraps
 * that geometry in a control. The helpers in the unnamed namespace read Kind to choose between the
 * vertical and the horizontal coordinate, so each part is laid out once for both orientations.
 * TScrollBar stores Max, PageSize and Position, and builds fresh Parts from its client rect for
 * every paint and mouse event. MouseDown either steps through StepAt or starts a drag by recording
 * FDragOffset. MouseMove turns the thumb's new start into a position with PositionForThumbAt, and
 * MouseUp ends the drag.
 */
#include "platform/controls/scrollbar.h"

#include <algorithm>

#include "platform/controls/stdctrls.h"

namespace qel {

namespace {

// The thumb stays at least this long so it can still be grabbed, unless the track itself is
// shorter; thumbLength caps it at the track.
constexpr int32_t kMinThumb = 8;
// The track is lighter than the thumb and the buttons.
constexpr TColor kTrackColor = 0x00E6E6E6;

// The arrow buttons: a square each, or half the bar when it is short.
int32_t arrowLength(const TScrollBarParts& s) {
    // A vertical bar 16 wide and 100 tall gets arrows 16 long. At 16 by 20, each arrow is 10 long
    // and there is no track.
    const TRect& b = s.Bar;
    return s.Kind == sbVertical ? std::min(b.Width(), b.Height() / 2)
                                : std::min(b.Height(), b.Width() / 2);
}

int32_t barStart(const TScrollBarParts& s) { return s.Kind == sbVertical ? s.Bar.Top : s.Bar.Left; }

int32_t barLength(const TScrollBarParts& s) {
    return s.Kind == sbVertical ? s.Bar.Height() : s.Bar.Width();
}

// The part of the bar from along position a to b.
TRect span(const TScrollBarParts& s, int32_t a, int32_t b) {
    return s.Kind == sbVertical ? Rect(s.Bar.Left, a, s.Bar.Right, b)
                                : Rect(a, s.Bar.Top, b, s.Bar.Bottom);
}

int32_t thumbLength(const TScrollBarParts& s) {
    const int32_t track = barLength(s) - 2 * arrowLength(s);
    // The thumb's share of the track is PageSize out of Total. For a 100-tall bar the track is 68,
    // and PageSize 10 of Total 40 gives 68*10/40 = 17. Total 1000 gives 0, which kMinThumb raises
    // to 8. The max(..., 1) guards keep the division valid.
    const int32_t share = track * std::max(s.PageSize, 1) / std::max(s.Total, 1);
    return std::min(std::max(share, kMinThumb), track);
}

// The arrow pointing towards the start (up, left) or the end of the bar.
void drawArrow(TCanvas& c, const TRect& r, TScrollBarKind kind, bool towardsStart) {
    DrawButtonFace(c, r, false);
    const int32_t cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    c.GetBrush()->SetColor(clBtnText);
    c.GetPen()->SetColor(clBtnText);
    // d flips the triangle. Towards the start, the base lies one below the centre and the tip two
    // above; towards the end, the other way round.
    const int32_t d = towardsStart ? 1 : -1;
    if (kind == sbVertical)
        c.Polygon({Point(cx - 3, cy + d), Point(cx + 3, cy + d), Point(cx, cy - 2 * d)});
    else
        c.Polygon({Point(cx + d, cy - 3), Point(cx + d, cy + 3), Point(cx - 2 * d, cy)});
}

}  // namespace

TRect TScrollBarParts::FirstArrow() const {
    return span(*this, barStart(*this), barStart(*this) + arrowLength(*this));
}

TRect TScrollBarParts::LastArrow() const {
    const int32_t end = barStart(*this) + barLength(*this);
    return span(*this, end - arrowLength(*this), end);
}

TRect TScrollBarParts::Thumb() const {
    const int32_t arrow = arrowLength(*this);
    const int32_t track = barLength(*this) - 2 * arrow, thumb = thumbLength(*this);
    // The thumb slides across the room left by the track minus itself, in proportion to Position.
    // With track 68, thumb 17, Position 15 and MaxPosition 30, the offset is 51*15/30 = 25 past
    // the first arrow.
    const int32_t start =
        barStart(*this) + arrow + (track - thumb) * Position / std::max(MaxPosition, 1);
    return span(*this, start, start + thumb);
}

int32_t TScrollBarParts::StepAt(TPoint p) const {
    const int32_t at = Along(p);
    const TRect thumb = Thumb();
    const int32_t thumbStart = Along(thumb.TopLeft()), thumbEnd = Along(thumb.BottomRight());
    // The arrows are tested first and then the track on either side of the thumb; whatever remains
    // is the thumb.
    if (at < Along(FirstArrow().BottomRight())) return -1;
    if (at >= Along(LastArrow().TopLeft())) return 1;
    if (at < thumbStart) return -PageSize;
    if (at >= thumbEnd) return PageSize;
    return 0;
}

int32_t TScrollBarParts::PositionForThumbAt(int32_t along) const {
    const int32_t arrow = arrowLength(*this);
    const int32_t room = barLength(*this) - 2 * arrow - thumbLength(*this);
    // When the thumb fills the whole track, a drag cannot move it, so the position is kept.
    if (room <= 0) return Position;
    const int32_t offset = along - barStart(*this) - arrow;
    // This is the inverse of Thumb, rounded to the nearest position: offset 25, room 51,
    // MaxPosition 30 gives (750 + 25)/51 = 15. The clamp keeps drags past either end within
    // 0..MaxPosition.
    return std::clamp((offset * MaxPosition + room / 2) / room, 0, MaxPosition);
}

void TScrollBarParts::Paint(TCanvas& c) const {
    if (Bar.IsEmpty()) return;
    c.GetBrush()->SetColor(kTrackColor);
    c.FillRect(Bar);
    drawArrow(c, FirstArrow(), Kind, true);
    drawArrow(c, LastArrow(), Kind, false);
    DrawButtonFace(c, Thumb(), false);
}

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, DefaultWidth, 100);
}

void TScrollBar::SetKind(TScrollBarKind value) {
    if (value == FKind) return;
    FKind = value;
    Invalidate();
}

// Max 100 with PageSize 20 allows positions up to 80. When Max is not above PageSize, the only
// position is 0.
int32_t TScrollBar::MaxPosition() const { return std::max(FMax - FPageSize, 0); }

void TScrollBar::SetParams(int32_t max, int32_t pageSize) {
    max = std::max(max, 0);
    pageSize = std::max(pageSize, 1);
    if (max == FMax && pageSize == FPageSize) return;
    FMax = max;
    FPageSize = pageSize;
    Invalidate();
    // The new range may shorten the allowed positions. Passing FPosition back through SetPosition
    // clamps it and fires OnChange if it moved.
    SetPosition(FPosition);
}

void TScrollBar::SetPosition(int32_t value) {
    value = std::clamp(value, 0, MaxPosition());
    if (value == FPosition) return;
    FPosition = value;
    Invalidate();
    if (OnChange) OnChange(this);
}

TScrollBarParts TScrollBar::Parts() const {
    return {GetClientRect(), FKind, FPosition, MaxPosition(), FPageSize, std::max(FMax, 1)};
}

void TScrollBar::Paint() { Parts().Paint(*GetCanvas()); }

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const TScrollBarParts parts = Parts();
    const int32_t step = parts.StepAt(Point(X, Y));
    if (step != 0)
        SetPosition(FPosition + step);
    else
        FDragOffset = parts.Along(Point(X, Y)) - parts.Along(parts.Thumb().TopLeft());
}

void TScrollBar::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    // A negative offset means no drag is under way; a grab exactly at the thumb's start gives 0,
    // which still drags.
    if (FDragOffset < 0) return;
    const TScrollBarParts parts = Parts();
    SetPosition(parts.PositionForThumbAt(parts.Along(Point(X, Y)) - FDragOffset));
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // Any button's release ends a drag.
    FDragOffset = -1;
}

}  // namespace qel
