/*
 * Keeps the generator state in RandSeed, steps it with a 32-bit linear congruence, and scales each
 * new seed into an integer range or a real in [0, 1).
 */
#include <chrono>

#include "platform/core/rtl.h"

namespace qel {

uint32_t RandSeed = 0;

namespace {
uint32_t nextSeed() {
    RandSeed = RandSeed * 0x08088405u + 1u;
    return RandSeed;
}
}  // namespace

int32_t Random(int32_t range) {
    const uint64_t seed = nextSeed();
    if (range <= 0) return 0;
    // Seed times range, shifted down 32 bits, lies in 0..range-1: seed 2^31 with range 10 gives 5.
    return static_cast<int32_t>((seed * static_cast<uint64_t>(range)) >> 32);
}

double Random() { return static_cast<double>(nextSeed()) / 4294967296.0; }

void Randomize() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       std::chrono::system_clock::now().time_since_epoch().count();
    RandSeed = static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

}  // namespace qel
