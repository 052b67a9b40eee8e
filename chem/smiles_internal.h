#pragma once
// Internal to the SMILES unit: the element rules reader and writers share, and the writer's
// entry point that the canonical form drives with its own atom ranks.

#include <array>
#include <cstdint>
#include <string>

#include "chem/cstruct.h"
#include "chem/smiles.h"

namespace qel::Smiles::detail {

// Elements that may be written in lower case (aromatic).
bool MayBeAromatic(int atNum);

// Hydrogens an unbracketed atom implies: the lowest normal valence not below its bond-order sum
// (aromatic bonds count 1, and an aromatic atom one more, held to its lowest valence), minus that
// sum; 0 above them all.
int ImpliedH(int atNum, int bondOrderSum, bool aromatic);
// True when an unbracketed atom with these bonds is read with hCount hydrogens by every reader:
// ImpliedH gives hCount and, unless aromatic, the bonds stay within the normal valences (readers
// differ on higher ones, such as iodine's 3 and 5).
bool PlainAtomHolds(int atNum, int bondOrderSum, bool aromatic, int hCount);

// A bond's share of an atom's bond-order sum as the hydrogen rules count it (btAromatic 1).
constexpr int BondOrder(int bondType) { return bondType == Cstruct::btAromatic ? 1 : bondType; }

// The atoms of a table as the writers and the ranking read them again and again, taken out of
// the table in one pass: neighbours in slot order (empty slots left out) and bond types.
// Only atoms 1..n and their first degree neighbours are set.
struct Atoms {
    struct Atom {
        uint8_t atNum, mass, degree;
        int8_t charge;
        int bondOrderSum;  // as the hydrogen rules count it
        bool aromaticBond;
        std::array<uint8_t, Cstruct::MaxConn> neighbour, type;
    };
    int n = 0;
    std::array<Atom, 64> atom;

    explicit Atoms(const Cstruct::TCTab& tab) { Read(tab); }
    void Read(const Cstruct::TCTab& tab);
};

// Hydrogen count of every atom: the notes' stated count, else the table's own (never below 0).
// atoms is the table's.
std::array<int, 64> HydrogenCounts(const Cstruct::TCTab& tab, const Atoms& atoms,
                                   const Notes* notes);
std::array<int, 64> HydrogenCounts(const Cstruct::TCTab& tab, const Notes* notes);

// Gives atoms (tab's) the bonds of tab with its aromatic bonds marked (MarkAromaticBonds on a
// copy) until marking the result again would change nothing: the canonical text is read back
// with its bonds marked, and its canonical text must be the same text.
void SettleAromaticBonds(const Cstruct::TCTab& tab, Atoms& atoms);

// Writes the atoms ordered by rank (lower first, 1..n, all different); hCount as HydrogenCounts
// gives; lowerCase writes atoms with aromatic bonds in lower case.
std::string WriteRanked(const Atoms& atoms, const std::array<int, 64>& rank,
                        const std::array<int, 64>& hCount, const Notes* notes, bool lowerCase);

// Sorts the few items of a neighbour list or a class of atoms; std::sort costs more on runs
// this short.
template <typename T, typename Less>
void InsertionSort(T* items, int count, Less less) {
    for (int i = 1; i < count; ++i) {
        const T item = items[i];
        int j = i;
        for (; j > 0 && less(item, items[j - 1]); --j) items[j] = items[j - 1];
        items[j] = item;
    }
}

}  // namespace qel::Smiles::detail
