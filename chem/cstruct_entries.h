#pragma once
// Internal to the connection table: the slot operations on one atom entry that the hot paths
// (readers, ring search, hydrogen counts) share. Kept out of the class so that they inline.

#include <cstdint>
#include <cstring>

#include "chem/cstruct.h"

namespace qel::Cstruct::entries {

// Enters neighbour with bondType into the first slot that is empty or already holds it; a full
// list of other neighbours takes nothing (false).
inline bool EnterConn(CTElem& e, int neighbour, int bondType) {
    for (int k = 1; k <= MaxConn; ++k) {
        if (e.ConnTo[k] == neighbour || e.ConnTo[k] == 0) {
            e.ConnTo[k] = static_cast<uint8_t>(neighbour);
            e.TypConn[k] = static_cast<uint8_t>(bondType);
            return true;
        }
    }
    return false;
}

// The number of bytes of x that are not 0.
inline int NonzeroBytes(uint64_t x) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t high = (((x & kLow7) + kLow7) | x) & ~kLow7;  // the top bit of each
    return static_cast<int>(((high >> 7) * 0x0101010101010101ULL) >> 56);
}

// Eight slots at a time: bonds are counted for every record read.
inline int UsedSlots(const CTElem& e) {
    static_assert(MaxConn == 10 && sizeof(CTElem::ConnTo) == 10);
    uint64_t first = 0, rest = 0;
    std::memcpy(&first, e.ConnTo.data, 8);
    std::memcpy(&rest, e.ConnTo.data + 8, 2);
    return NonzeroBytes(first) + NonzeroBytes(rest);
}

}  // namespace qel::Cstruct::entries
