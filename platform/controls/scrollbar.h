#pragma once
// Scroll bars: the parts of a bar (an arrow at each end, the track, a thumb sized by the share
// that shows) and what a press on them asks for, shared by controls that draw a bar inside
// themselves (the drop-down list) and by TScrollBar, a bar of its own beside what it scrolls.

#include <cstdint>

#include "platform/controls/controls.h"

namespace qel {

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

// One bar at a moment: where it is, and Position out of 0..MaxPosition with PageSize of
// Total showing.
struct TScrollBarParts {
    TRect Bar;
    TScrollBarKind Kind = sbVertical;
    int32_t Position = 0;
    int32_t MaxPosition = 0;
    int32_t PageSize = 1;
    int32_t Total = 1;

    TRect FirstArrow() const;  // up or left
    TRect LastArrow() const;   // down or right
    TRect Thumb() const;
    // The pointer's coordinate along the bar.
    int32_t Along(TPoint p) const { return Kind == sbVertical ? p.Y : p.X; }
    // What a press at p asks for: -1 or +1 on the arrows, -PageSize or +PageSize on the track
    // before or after the thumb, 0 on the thumb.
    int32_t StepAt(TPoint p) const;
    // The position that puts the thumb's start at along (a coordinate along the bar).
    int32_t PositionForThumbAt(int32_t along) const;
    void Paint(TCanvas& c) const;
};

// A scroll bar control. Arrows scroll a line, the track a page, the thumb drags; OnChange
// follows every change of Position, by the user or by code.
class TScrollBar : public TCustomControl {
  public:
    static constexpr int32_t DefaultWidth = 16;
    explicit TScrollBar(TComponent* AOwner);

    TScrollBarKind GetKind() const { return FKind; }
    void SetKind(TScrollBarKind value);
    int32_t GetPosition() const { return FPosition; }
    void SetPosition(int32_t value);  // kept within 0..Max - PageSize
    int32_t GetMax() const { return FMax; }
    int32_t GetPageSize() const { return FPageSize; }
    // The whole (max) and the part that shows (pageSize), in the unit the owner scrolls by.
    void SetParams(int32_t max, int32_t pageSize);
    int32_t MaxPosition() const;
    TScrollBarParts Parts() const;
    // A bar leaves the focus with what it scrolls, so that keys keep going there.
    bool CanFocus() const override { return false; }

    TNotifyEvent OnChange;

    void Paint() override;

  protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

  private:
    TScrollBarKind FKind = sbVertical;
    int32_t FPosition = 0;
    int32_t FMax = 0;
    int32_t FPageSize = 1;
    int32_t FDragOffset = -1;  // where the thumb was grabbed, -1 while not dragging
};

}  // namespace qel
