#pragma once
// The colour table the palettes of the colour selector are filled from.

#include "platform/core/parray.h"
#include "platform/graphics/colors.h"

namespace qel::Qelcolors {

// Every entry has a platform name. Positions 0..15: the 16 basic colours, clBlack to clWhite;
// 16..19: clMoneyGreen, clSkyBlue, clCream, clMedGray; 20..46: the system colours with
// clDefault and clNone, in alphabetical order of their names (clActiveBorder to clWindowText).
extern const PArray<TColor, 0, 46> PredefinedColors;

}  // namespace qel::Qelcolors
