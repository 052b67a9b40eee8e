#pragma once
// A zlib stream made for drawings: long runs of one value and rows that repeat the row above are
// all it looks for, so it needs no hash table, no window set-up and no per-picture tables.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qel::imagefiles {

// Appends the zlib stream of `size` bytes of rows that start `stride` bytes apart (any stride:
// rows too far apart to be referred to are simply not compared).
void deflateRows(const uint8_t* data, size_t size, size_t stride, std::vector<uint8_t>& out);

}  // namespace qel::imagefiles
