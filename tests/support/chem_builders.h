#pragma once
// Connection tables written compactly for tests:
//
//   "C C O; 1-2 2=3"          atoms by element symbol, numbered 1, 2, ... in order, then bonds
//   "C C C C C C; 1:2:3:4:5:6:1"   a chain of bonds: - single, = double, # triple, : aromatic
//   "N+ O O-; 1=2 1-3"       a charge follows the symbol: + - +2 -3
//   "C[5] C@1.5,2"           [label] sets AtFlag, @x,y[,z] the coordinates
//
// Mass numbers are the elements' nominal weights, as the readers store them. Malformed text
// throws std::invalid_argument.

#include <memory>
#include <string>

#include "chem/cstruct.h"

namespace qel::testsupport {

void BuildCTab(Cstruct::TCTab& tab, const std::string& text);
std::unique_ptr<Cstruct::TCTab> MakeCTab(const std::string& text);

}  // namespace qel::testsupport
