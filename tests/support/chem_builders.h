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
#include <vector>

#include "chem/cstruct.h"

namespace qel::testsupport {

void BuildCTab(Cstruct::TCTab& tab, const std::string& text);
std::unique_ptr<Cstruct::TCTab> MakeCTab(const std::string& text);

// Atom by atom: atomic numbers with mass number 0 (as a table edited by hand has them), and
// bonds as atom, atom, bond type.
struct Bond {
    int a, b, type;
};
void BuildCTab(Cstruct::TCTab& tab, const std::vector<int>& atoms, const std::vector<Bond>& bonds);
// A ring of size carbons numbered around it, all bonds of one type.
void BuildCycle(Cstruct::TCTab& tab, int size, int bondType = 1);
// Naphthalene: ring 1-2-3-4-5-6 and ring 5-6-7-8-9-10 fused at 5 and 6 (single bonds).
void BuildNaphthalene(Cstruct::TCTab& tab);

}  // namespace qel::testsupport
