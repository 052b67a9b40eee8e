#pragma once
// Reducing a picture: drawing at a multiple of the size and reducing gives smooth edges.

#include "platform/raster/raster.h"

namespace qel::raster {

// The picture reduced by factor in both directions, each pixel the rounded mean of the
// factor x factor block it covers, channel by channel (a box filter). Rows and columns that do
// not fill a block are left out; a factor below 1 gives an empty surface.
Surface boxReduce(const Surface& src, int factor);

}  // namespace qel::raster
