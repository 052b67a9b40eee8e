#pragma once
// The substructure search in its two stages: the plain backtracking tries at most plainSteps
// pairings; when it has not decided by then, the candidates are narrowed (prechecks, candidate
// filters, look-ahead) and the walk starts again. A negative count never narrows, 0 narrows at
// once; every count gives the same result and map.

#include <cstdint>

#include "chem/cstruct.h"

namespace qel::Cstruct {

bool SearchSubStrucStaged(const TCTab& host, const TCTab& query, uint8_t* map,
                          bool compareBondTypes, int64_t plainSteps);

}  // namespace qel::Cstruct
