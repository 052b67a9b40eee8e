#pragma once
// Structures from files are shown as their authors laid them out. Molfile y grows upwards, while
// the structure display draws larger y lower, so the tools that load outside files mirror y once,
// on loading; the display itself keeps its mapping.

#include <algorithm>

#include "chem/cstruct.h"

namespace qeltools {

// Mirrors y within the range the atoms cover, so the coordinates keep their bounding box.
inline void MirrorYForDisplay(qel::Cstruct::TCTab& tab) {
    const int n = tab.GetNAtoms();
    if (n == 0) return;
    double lo = tab.GetCoords(1, 2), hi = lo;
    for (int i = 2; i <= n; ++i) {
        lo = std::min(lo, tab.GetCoords(i, 2));
        hi = std::max(hi, tab.GetCoords(i, 2));
    }
    for (int i = 1; i <= n; ++i)
        tab.SetCoords(i, 2, static_cast<float>(lo + hi - tab.GetCoords(i, 2)));
}

}  // namespace qeltools
