#pragma once
// A cut piece of records split into smaller ones, numbered on from it: the last pieces of an
// input are handed out in smaller parts, so that no thread is left with a whole piece to do
// while the others have nothing.

#include <cstddef>
#include <vector>

#include "chem/crecords_reader.h"

namespace qelchem {

// Splits a piece of records into up to `parts` pieces of whole records, each numbered (first
// record, first line, records) as the cutter would have numbered it; piece keeps the first,
// the others are returned in order. Other kinds of pieces, and pieces of one record, stay whole.
std::vector<qel::Crecords::NumberedPiece> SplitPiece(qel::Crecords::NumberedPiece& piece,
                                                     size_t parts);

}  // namespace qelchem
