#pragma once
// Base vocabulary shared by the components: the error classes, the frame, colour-scheme,
// background-fill and direction enumerations (components act on their ordinals), and the
// progress event.

#include <cstdint>
#include <functional>

#include "platform/core/classes.h"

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

// How a background picture covers a control: at its own size in the top-left corner, stretched
// over the whole control, or tiled.
enum TBkgFill : uint8_t { bfOriginal, bfStretch, bfTile };

// Direction in which a bar grows: upward from the bottom, downward from the top, leftward from
// the right, rightward from the left.
enum TDirection : uint8_t { drUp, drDown, drLeft, drRight };

using TOnPercentDoneEvent = std::function<void(TObject* Sender, int32_t Percent)>;

}  // namespace qel::Qelbase
