// The aromatic form the canonical SMILES is written in: rings marked until marking again changes
// nothing, with the ring search left out where it cannot find an aromatic ring or a second look
// cannot mark more.
#include <algorithm>
#include <array>
#include <cstdint>

#include "chem/aromaticity.h"
#include "chem/smiles_internal.h"

namespace qel::Smiles::detail {

using Cstruct::btAromatic;
using Cstruct::btDouble;
using Cstruct::btSingle;
using Cstruct::btTriple;
using Cstruct::TCTab;

namespace {

uint64_t bit(int atom) { return uint64_t{1} << atom; }

// Elements that may give pi electrons to an aromatic ring.
bool givesPiElectrons(int atNum) {
    switch (atNum) {
        case 6:
        case 7:
        case 8:
        case 15:
        case 16:
        case 33:
        case 34:
        case 52:
            return true;
        default:
            return false;
    }
}

struct PiBonds {
    int doubles = 0, triples = 0;
};

PiBonds piBonds(const Atoms::Atom& a) {
    PiBonds p;
    for (int k = 0; k < a.degree; ++k) {
        p.doubles += a.type[k] == btDouble;
        p.triples += a.type[k] == btTriple;
    }
    return p;
}

// Whether the atom may lie on an aromatic ring: an element that gives pi electrons, at most
// three neighbours, no triple bond, at most one double bond, and something to give (a double or
// aromatic bond, a lone pair, a charge); never a saturated carbon.
bool mayBeOnAromaticRing(const Atoms::Atom& a) {
    if (!givesPiElectrons(a.atNum) || a.degree > 3) return false;
    const PiBonds p = piBonds(a);
    if (p.triples > 0 || p.doubles > 1) return false;
    return p.doubles == 1 || a.aromaticBond || a.atNum != 6 || a.charge != 0;
}

// Whether a bond that is not aromatic yet lies on a ring of atoms that may all lie on an
// aromatic ring. Without one the ring search finds nothing to mark: every ring it could mark is
// written aromatic already, or holds an atom that gives no pi electrons. A bond lies on such a
// ring unless it is a bridge of the graph of those atoms (found by depth-first low links).
class UnmarkedRingBond {
  public:
    explicit UnmarkedRingBond(const Atoms& atoms) : atoms_(atoms) {
        for (int i = 1; i <= atoms.n; ++i)
            if (mayBeOnAromaticRing(atoms.atom[i])) candidates_ |= bit(i);
    }

    bool Find() {
        for (int i = 1; i <= atoms_.n && !found_; ++i)
            if ((candidates_ & bit(i)) && order_[i] == 0) visit(i, 0);
        return found_;
    }

  private:
    // Gives the lowest visiting order reachable from u's subtree by one back bond.
    uint8_t visit(int u, int parent) {
        order_[u] = low_[u] = ++visited_;
        const Atoms::Atom& atom = atoms_.atom[u];
        for (int k = 0; k < atom.degree && !found_; ++k) {
            const int v = atom.neighbour[k];
            if (v == parent || v > atoms_.n || !(candidates_ & bit(v))) continue;
            if (order_[v] != 0) {
                low_[u] = std::min(low_[u], order_[v]);
                // A back bond closes a ring: it and the tree path lie on it.
                if (order_[v] < order_[u] && atom.type[k] != btAromatic) found_ = true;
                continue;
            }
            low_[u] = std::min(low_[u], visit(v, u));
            // The tree bond u-v lies on a ring when v's subtree reaches above v.
            if (low_[v] <= order_[u] && atom.type[k] != btAromatic) found_ = true;
        }
        return low_[u];
    }

    const Atoms& atoms_;
    uint64_t candidates_ = 0;
    std::array<uint8_t, 64> order_{}, low_{};
    uint8_t visited_ = 0;
    bool found_ = false;
};

// Atoms with neither a double nor an aromatic bond.
uint64_t withoutPiBonds(const Atoms& atoms) {
    uint64_t found = 0;
    for (int i = 1; i <= atoms.n; ++i)
        if (!atoms.atom[i].aromaticBond && piBonds(atoms.atom[i]).doubles == 0) found |= bit(i);
    return found;
}

// A single bond between atoms that both have aromatic bonds: a link between aromatic rings, or
// the fusion bond of rings aromatic only together (azulene-like).
bool singleBetweenAromaticAtoms(const Atoms& atoms) {
    for (int a = 1; a <= atoms.n; ++a) {
        const Atoms::Atom& atom = atoms.atom[a];
        if (!atom.aromaticBond) continue;
        for (int k = 0; k < atom.degree; ++k) {
            const int b = atom.neighbour[k];
            if (atom.type[k] == btSingle && b > a && b <= atoms.n && atoms.atom[b].aromaticBond)
                return true;
        }
    }
    return false;
}

bool anyAromatic(const Atoms& atoms, uint64_t among) {
    for (int i = 1; i <= atoms.n; ++i)
        if (atoms.atom[i].aromaticBond && (among & bit(i))) return true;
    return false;
}

}  // namespace

// A round of marking can change the electrons only of atoms that had neither a double nor an
// aromatic bond (a lone pair or a charge counts one electron once its atom has aromatic bonds),
// so another round marks more only where such an atom gained an aromatic bond; and a ring that a
// second look can mark holds a single bond between aromatic atoms.
void SettleAromaticBonds(const TCTab& tab, Atoms& atoms) {
    if (!UnmarkedRingBond(atoms).Find()) return;
    TCTab t(nullptr);
    t.CopyFrom(tab);
    for (int round = 0; round < 4; ++round) {
        const uint64_t watched = withoutPiBonds(atoms);
        if (Aromaticity::MarkAromaticBonds(t) == 0) return;
        atoms.Read(t);
        if (!singleBetweenAromaticAtoms(atoms) || !anyAromatic(atoms, watched) ||
            !UnmarkedRingBond(atoms).Find())
            return;
    }
}

}  // namespace qel::Smiles::detail
