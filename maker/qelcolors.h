#pragma once
// The colour table the palettes of the colour selector are filled from.

#include <cstdint>

#include "platform/core/parray.h"

namespace qel {
using TColor = uint32_t;
}

namespace qel::Qelcolors {

// Positions 0..15: the 16 basic VGA colours (black to white); 16..19: money green, sky blue,
// cream and medium grey; 20..46: 27 system colours (scroll bar to info background, hot light,
// gradient active caption).
extern const PArray<TColor, 0, 46> PredefinedColors;

}  // namespace qel::Qelcolors
