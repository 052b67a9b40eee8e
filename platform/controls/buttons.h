#pragma once
// Speed buttons: flat-topped buttons without a window, with a caption and an optional glyph.

#include <memory>

#include "platform/controls/controls.h"

namespace qel {

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Pressing shows it down; releasing over it clicks it. In a group (GroupIndex > 0) a click
// keeps it down and raises the others of the group in the same parent.
class TSpeedButton : public TGraphicControl {
  public:
    explicit TSpeedButton(TComponent* AOwner);

    // The picture beside the caption; its bottom-left pixel colour is transparent.
    TBitmap* GetGlyph();
    void SetGlyph(TBitmap* value);
    bool GetDown() const { return FDown; }
    void SetDown(bool value);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool value);
    int32_t GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t value) { FGroupIndex = value; }
    bool AllowAllUp = false;
    TButtonLayout GetLayout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    int32_t GetSpacing() const { return FSpacing; }
    void SetSpacing(int32_t value);
    int32_t NumGlyphs = 1;

    void Click() override;
    void Paint() override;

  protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void TextChanged() override { Invalidate(); }

  private:
    void SetPressed(bool value);
    std::unique_ptr<TBitmap> FGlyph;
    bool FDown = false, FFlat = false, FPressed = false, FHot = false;
    bool FTracking = false;
    int32_t FGroupIndex = 0;
    TButtonLayout FLayout = blGlyphLeft;
    int32_t FSpacing = 4;
};

}  // namespace qel
