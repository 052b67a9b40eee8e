/*
 * Shrinks a surface with a box filter, summing each channel per output row across factor source
 * rows, then storing the rounded mean.
 */
#include "platform/raster/raster_reduce.h"

#include <algorithm>

namespace qel::raster {

Surface boxReduce(const Surface& src, int factor) {
    Surface out;
    if (factor < 1) return out;
    out.width = src.width / factor;
    out.height = src.height / factor;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    const uint64_t cells = static_cast<uint64_t>(factor) * static_cast<uint64_t>(factor);
    // One row of channel sums per output row, so the source is read row by row.
    std::vector<uint64_t> sums(static_cast<size_t>(out.width) * 3);
    for (int y = 0; y < out.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int dy = 0; dy < factor; ++dy) {
            const uint32_t* row = src.row(y * factor + dy);
            // Columns past out.width * factor do not fill a block and are skipped.
            for (int x = 0; x < out.width * factor; ++x) {
                uint64_t* sum = &sums[static_cast<size_t>(x / factor) * 3];
                sum[0] += (row[x] >> 16) & 0xFF;
                sum[1] += (row[x] >> 8) & 0xFF;
                sum[2] += row[x] & 0xFF;
            }
        }
        uint32_t* dest = out.row(y);
        for (int x = 0; x < out.width; ++x) {
            const uint64_t* sum = &sums[static_cast<size_t>(x) * 3];
            // Adding half of cells rounds to nearest: with factor 2, sums 1+2+2+2 = 7 give (7 + 2)
            // / 4 = 2; the top byte is never set.
            auto mean = [&](uint64_t s) { return static_cast<uint32_t>((s + cells / 2) / cells); };
            dest[x] = (mean(sum[0]) << 16) | (mean(sum[1]) << 8) | mean(sum[2]);
        }
    }
    return out;
}

}  // namespace qel::raster
