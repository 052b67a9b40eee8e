#pragma once
// Internal to the connection table: the slot operations on one atom entry that the hot paths
// (readers, ring search, hydrogen counts) share. Kept out of the class so that they inline.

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

inline int UsedSlots(const CTElem& e) {
    int count = 0;
    for (int k = 1; k <= MaxConn; ++k) count += e.ConnTo[k] != 0;
    return count;
}

}  // namespace qel::Cstruct::entries
