#pragma once
// The gradient fill: the control's area in equal bands of colour stepping from a first to a last
// colour, across the whole area or out to the middle band and back, with an optional grid.

#include <cstdint>

#include "platform/controls/controls.h"
#include "platform/core/classes.h"
#include "platform/graphics/graphics.h"

namespace qel::Gradfl {

// Bands stacked from top to bottom (Horiz) or side by side from left to right (Vert); the
// mid-band types reach the last colour at the middle band and fall back toward the first.
enum TGradType : uint8_t { gtHoriz, gtVert, gtMidBandHoriz, gtMidBandVert };
// Grid lines over the gradient: horizontal, vertical or both.
enum TGridMode : uint8_t { gmNone, gmHoriz, gmVert, gmBoth };

// Every setter invalidates (the repaint follows in the paint cycle), also without a change.
// The grid divides the area like the bands: horizontal lines on the rows MulDiv(i, H, N) and
// vertical lines on the columns MulDiv(i, W, N) for i = 1 .. N - 1, one pixel wide in GridColor;
// on bands of the same direction they lie on the first line of each band but the first.
class TGradFill : public TGraphicControl {
  public:
    explicit TGradFill(TComponent* AOwner);

    int32_t GetNrColors() const { return FNrColors; }
    void SetNrColors(int32_t value);  // clamped to 1..255
    TGradType GetFillType() const { return FFillType; }
    void SeTGradType(TGradType value);
    TColor GetColorFirst() const { return FColorFirst; }
    void SetColorFirst(TColor value);
    TColor GetColorLast() const { return FColorLast; }
    void SetColorLast(TColor value);
    // First and last colour as set with ColorFlipped False.
    TColor GetUnflippedFirst() const { return FUnflippedFirst; }
    TColor GetUnflippedLast() const { return FUnflippedLast; }
    bool GetColorFlipped() const { return FColorFlipped; }
    void SetColorFlipped(bool value);
    TGridMode GetGridMode() const { return FGridMode; }
    void SetGridMode(TGridMode value);
    TColor GetGridColor() const { return FGridColor; }
    void SetGridColor(TColor value);

    // Draws the gradient (and the grid) over the whole of Bitmap.
    void DrawGradient(TBitmap& Bitmap);
    // Draws into a bitmap of the control's size, copies it to the control, then OnPaint.
    void Paint() override;

    TNotifyEvent OnPaint;

  private:
    void DrawGrid(TCanvas& c, int32_t w, int32_t h);

    int32_t FNrColors = 16;
    TGradType FFillType = gtHoriz;
    TColor FColorFirst = clMaroon;
    TColor FColorLast = clYellow;
    TColor FUnflippedFirst = clMaroon;
    TColor FUnflippedLast = clYellow;
    bool FColorFlipped = false;
    TGridMode FGridMode = gmNone;
    TColor FGridColor = clNavy;
};

// The colour of band i of n: each channel from the first colour's c0 by MulDiv steps of the
// difference toward the last colour (see TGradType), kept to its low 8 bits.
TColor BandColor(TGradType type, TColor first, TColor last, int32_t i, int32_t n);

void Register();

}  // namespace qel::Gradfl
