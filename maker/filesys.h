#pragma once
// File-system related helpers of the base package.

#include <cstdint>
#include <string>

namespace qel::Filesys {

// A made-up password of n characters (at most 255; empty for n <= 0) drawn from letters and
// digits without the look-alikes 0, O, 1, l and I. Each call draws afresh from a generator of
// its own, so the platform's Random sequence is not disturbed.
std::string InventPassword(int32_t n);

}  // namespace qel::Filesys
