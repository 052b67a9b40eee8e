#pragma once
// Fixed tables of the pixel engine: hatch patterns and dash patterns.

#include <cstdint>

namespace qel::raster {

// 8 rows of 8 bits (bit 7 = leftmost) for a hatched brush style, null for the others.
const uint8_t* hatchPattern(int brushStyle);

// A cosmetic dash pattern: alternating on and off run lengths, starting with on.
struct DashPattern {
    int count = 0;
    int runs[6] = {};
    int period = 0;
};
// Null for styles that draw solid.
const DashPattern* dashPattern(int penStyle);

}  // namespace qel::raster
