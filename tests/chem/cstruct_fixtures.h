#pragma once
// Small structures built atom by atom for the connection-table tests.

#include <array>
#include <initializer_list>

#include "chem/cstruct.h"

namespace qel::Cstruct::testing {

struct Bond {
    int a, b, type;
};

// Fills the table with the atoms (atomic numbers, mass number 0) and bonds, both directions.
inline void Build(TCTab& tab, std::initializer_list<int> atoms, std::initializer_list<Bond> bonds) {
    tab.Clear();
    for (int z : atoms) {
        CTElem e;
        ClearCTElem(e);
        e.AtNum = static_cast<uint8_t>(z);
        tab.AddAtom(e);
    }
    for (const Bond& b : bonds) tab.MakeConnection(b.a, b.b, static_cast<uint8_t>(b.type));
}

// Carbon rings of the given size with single bonds, numbered around the ring.
inline void BuildCycle(TCTab& tab, int size, int bondType = 1) {
    tab.Clear();
    for (int i = 1; i <= size; ++i) {
        CTElem e;
        ClearCTElem(e);
        e.AtNum = 6;
        tab.AddAtom(e);
    }
    for (int i = 1; i <= size; ++i) tab.MakeConnection(i, i % size + 1, bondType);
}

// Naphthalene: ring 1-2-3-4-5-6 and ring 5-6-7-8-9-10 fused at 5 and 6 (single bonds).
inline void BuildNaphthalene(TCTab& tab) {
    Build(tab, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
          {{1, 2, 1},
           {2, 3, 1},
           {3, 4, 1},
           {4, 5, 1},
           {5, 6, 1},
           {6, 1, 1},
           {5, 7, 1},
           {7, 8, 1},
           {8, 9, 1},
           {9, 10, 1},
           {10, 6, 1}});
}

}  // namespace qel::Cstruct::testing
