// The element rules of SMILES: which atoms go without brackets and the hydrogens they imply.
#include <algorithm>
#include <array>

#include "chem/smiles_internal.h"

namespace qel::Smiles::detail {

using Cstruct::btAromatic;
using Cstruct::MaxConn;
using Cstruct::TCTab;

namespace {

// The normal valences of the elements written without brackets, lowest first, 0-terminated.
struct Valences {
    int atNum;
    std::array<int, 4> values;
};
constexpr Valences kValences[] = {{5, {3}},     {6, {4}},        {7, {3, 5}}, {8, {2}},  {9, {1}},
                                  {15, {3, 5}}, {16, {2, 4, 6}}, {17, {1}},   {35, {1}}, {53, {1}}};

const Valences* normalValences(int atNum) {
    for (const Valences& v : kValences)
        if (v.atNum == atNum) return &v;
    return nullptr;
}

}  // namespace

bool MayBeAromatic(int atNum) {
    switch (atNum) {
        case 5:
        case 6:
        case 7:
        case 8:
        case 15:
        case 16:
        case 33:
        case 34:
            return true;
        default:
            return false;
    }
}

int ImpliedH(int atNum, int bondOrderSum, bool aromatic) {
    const int sum = bondOrderSum + (aromatic ? 1 : 0);
    const Valences* v = normalValences(atNum);
    if (!v) return 0;
    // An aromatic atom takes its lowest valence only: thiophene's s has no hydrogen.
    if (aromatic) return std::max(0, v->values[0] - sum);
    for (int valence : v->values)
        if (valence != 0 && valence >= sum) return valence - sum;
    return 0;
}

bool PlainAtomHolds(int atNum, int bondOrderSum, bool aromatic, int hCount) {
    const Valences* v = normalValences(atNum);
    if (!v || hCount != ImpliedH(atNum, bondOrderSum, aromatic)) return false;
    return aromatic || bondOrderSum <= *std::max_element(v->values.begin(), v->values.end());
}

void Atoms::Read(const TCTab& tab) {
    n = tab.GetNAtoms();
    for (int i = 1; i <= n; ++i) {
        const Cstruct::CTElem e = tab.GetAtomEntries(i);
        Atom& a = atom[i];
        a.atNum = e.AtNum;
        a.mass = e.AtWeight;
        a.charge = e.Charge;
        a.degree = 0;
        a.bondOrderSum = 0;
        a.aromaticBond = false;
        // A slot to the atom itself or a second one to a neighbour (tables built through the
        // setters can hold them; the readers refuse them) is no bond of its own.
        uint64_t seen = uint64_t{1} << i;
        for (int k = 1; k <= MaxConn; ++k) {
            const uint64_t bit = uint64_t{1} << (e.ConnTo[k] & 63);
            if (e.ConnTo[k] == 0 || (seen & bit)) continue;
            seen |= bit;
            const uint8_t type = e.TypConn[k];
            a.aromaticBond |= type == btAromatic;
            a.bondOrderSum += BondOrder(type);
            a.neighbour[a.degree] = e.ConnTo[k];
            a.type[a.degree++] = type;
        }
    }
    // A neighbour number beyond n (a damaged table) finds an atom without neighbours.
    for (int i = n + 1; i < 64; ++i) atom[i].degree = 0;
    atom[0].degree = 0;
}

std::array<int, 64> HydrogenCounts(const TCTab& tab, const Atoms& atoms, const Notes* notes) {
    std::array<int, 64> h{};
    for (int i = 1; i <= atoms.n; ++i) {
        const int stated = notes ? notes->hCount[i] : HFromTable;
        if (stated >= 0) {
            h[i] = stated;
            continue;
        }
        // Explicit hydrogen neighbours are written as atoms; only the implicit ones count here.
        const Atoms::Atom& atom = atoms.atom[i];
        int explicitH = 0;
        for (int k = 0; k < atom.degree; ++k)
            explicitH += atom.neighbour[k] <= atoms.n && atoms.atom[atom.neighbour[k]].atNum == 1;
        h[i] = std::max(0, tab.NrHAtoms(i) - explicitH);
    }
    return h;
}

std::array<int, 64> HydrogenCounts(const TCTab& tab, const Notes* notes) {
    return HydrogenCounts(tab, Atoms(tab), notes);
}

}  // namespace qel::Smiles::detail
