#pragma once
// Base vocabulary shared by the components: the error classes, the frame, colour-scheme,
// background-fill and direction enumerations (components act on their ordinals), and the
// progress event.

#include <cstdint>
#include <functional>

#include "platform/core/classes.h"
#include "platform/graphics/colors.h"

namespace qel {
class TCanvas;
}

namespace qel::Qelbase {

class EQELError : public Exception {
  public:
    using Exception::Exception;
};
class EQELRepListError : public EQELError {
  public:
    using EQELError::EQELError;
};
class EQELNTabedError : public EQELError {
  public:
    using EQELError::EQELError;
};
class EQELRasterLabError : public EQELError {
  public:
    using EQELError::EQELError;
};

// Frame around a control or box: none, a flat line, sunken (dark upper-left edge), raised (light
// upper-left edge), a ridge and a groove. Components treat ordinals above 5 themselves.
enum TFrameStyle : uint8_t { fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved };

// Ordinal 0 draws with fixed grey and white; any other ordinal with the system's button colours.
enum TColorScheme : uint8_t { csGrayWhite, csSystem };

// The shadow and highlight colours of a scheme: gray and white, or the system's button colours.
inline void SchemeColors(TColorScheme scheme, TColor& shadow, TColor& highlight) {
    shadow = scheme == csGrayWhite ? clGray : clBtnShadow;
    highlight = scheme == csGrayWhite ? clWhite : clBtnHighlight;
}

// How a background picture covers a control: at its own size in the top-left corner, stretched
// over the whole control, or tiled.
enum TBkgFill : uint8_t { bfOriginal, bfStretch, bfTile };

// Direction in which a bar grows: upward from the bottom, downward from the top, leftward from
// the right, rightward from the left.
// Ordinals 1 and 2 mirror 3 and 0: leftward against rightward, downward against upward.
enum TDirection : uint8_t { drUp, drLeft, drDown, drRight };

using TOnPercentDoneEvent = std::function<void(TObject* Sender, int32_t Percent)>;

// A frame of the style inside the rectangle from (Left, Top) to (Right, Bottom), both corners
// included: fsSimple one line in ColLine; the three-dimensional styles two lines, their outer and
// inner edges lit from the top left with the highlight, light, shadow and dark colours. Styles
// above fsEngraved draw nothing. The canvas's pen is restored afterwards.
void DrawFrame(TCanvas& Canvas, TFrameStyle Style, int32_t Left, int32_t Top, int32_t Right,
               int32_t Bottom, TColor ColHighlight, TColor ColLight, TColor ColShadow,
               TColor ColDark, TColor ColLine);
// The outline through both corners, in the current pen.
void DrawRectangle(TCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
// Mark symbol Mark (0 cross, 1 plus, 2 square, 3 diamond, 4 circle, 5 triangle up, 6 triangle
// down, 7 check mark, 8 star, 9 filled square; others draw nothing), 9 x 9 pixels centred on
// (X, Y), in the current pen.
void DrawMarkOnCanvas(TCanvas& Canvas, uint8_t Mark, int32_t X, int32_t Y);

}  // namespace qel::Qelbase
