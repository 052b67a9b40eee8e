// The aromatic form the canonical SMILES is written in: rings marked until marking again changes
// nothing, with the ring search left out where it cannot find an aromatic ring or a second look
// cannot mark more.
#include <array>
#include <cstdint>

#include "chem/aromaticity.h"
#include "chem/smiles_internal.h"

namespace qel::Smiles::detail {

using Cstruct::btAromatic;
using Cstruct::btDouble;
using Cstruct::btSingle;
using Cstruct::btTriple;
using Cstruct::CTElem;
using Cstruct::MaxConn;
using Cstruct::TCTab;

namespace {

// One look at the atoms: their neighbours and what their bonds allow.
struct Scan {
    int n = 0;
    std::array<std::array<uint8_t, MaxConn>, 64> neighbour;
    std::array<std::array<uint8_t, MaxConn>, 64> type;
    std::array<uint8_t, 64> degree{};
    std::array<bool, 64> aromatic{};  // has an aromatic bond
    uint64_t withoutPiBonds = 0;      // atoms with neither a double nor an aromatic bond
    uint64_t mayBeOnAromaticRing = 0;

    explicit Scan(const TCTab& t) : n(t.GetNAtoms()) {
        for (int i = 1; i <= n; ++i) {
            const CTElem e = t.GetAtomEntries(i);
            int doubles = 0, triples = 0, aromaticBonds = 0, d = 0;
            for (; d < MaxConn && e.ConnTo[d + 1] != 0; ++d) {
                neighbour[i][d] = e.ConnTo[d + 1];
                type[i][d] = e.TypConn[d + 1];
                doubles += type[i][d] == btDouble;
                triples += type[i][d] == btTriple;
                aromaticBonds += type[i][d] == btAromatic;
            }
            degree[i] = static_cast<uint8_t>(d);
            aromatic[i] = aromaticBonds > 0;
            const uint64_t bit = uint64_t{1} << i;
            if (doubles == 0 && aromaticBonds == 0) withoutPiBonds |= bit;
            if (givesPiElectrons(e) && d <= 3 && triples == 0 && doubles <= 1 &&
                (doubles == 1 || aromaticBonds > 0 || e.AtNum != 6 || e.Charge != 0))
                mayBeOnAromaticRing |= bit;
        }
    }

    // Elements that may give pi electrons to an aromatic ring.
    static bool givesPiElectrons(const CTElem& e) {
        switch (e.AtNum) {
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

    // Whether the atoms that may lie on an aromatic ring (an element that gives pi electrons, at
    // most three neighbours, no triple bond, at most one double bond, and something to give: a
    // double or aromatic bond, a lone pair, a charge; never a saturated carbon) close a ring
    // among themselves. Without one the ring search cannot find an aromatic ring.
    bool mayHoldAromaticRing() const {
        std::array<uint8_t, 64> root{};
        for (int i = 1; i <= n; ++i) root[i] = static_cast<uint8_t>(i);
        const auto find = [&root](int a) {
            while (root[a] != a) a = root[a] = root[root[a]];
            return a;
        };
        for (int a = 1; a <= n; ++a) {
            if (!(mayBeOnAromaticRing >> a & 1)) continue;
            for (int k = 0; k < degree[a]; ++k) {
                const int b = neighbour[a][k];
                if (b <= a || b > n || !(mayBeOnAromaticRing >> b & 1)) continue;
                const int ra = find(a), rb = find(b);
                if (ra == rb) return true;
                root[ra] = static_cast<uint8_t>(rb);
            }
        }
        return false;
    }

    // A single bond between atoms that both have aromatic bonds: a link between aromatic rings,
    // or the fusion bond of rings aromatic only together (azulene-like).
    bool singleBetweenAromaticAtoms() const {
        for (int a = 1; a <= n; ++a) {
            if (!aromatic[a]) continue;
            for (int k = 0; k < degree[a]; ++k)
                if (type[a][k] == btSingle && neighbour[a][k] > a && aromatic[neighbour[a][k]])
                    return true;
        }
        return false;
    }

    // Whether one of the atoms given has an aromatic bond.
    bool anyAromatic(uint64_t atoms) const {
        for (int i = 1; i <= n; ++i)
            if (aromatic[i] && (atoms >> i & 1)) return true;
        return false;
    }
};

}  // namespace

// A round of marking can change the electrons only of atoms that had neither a double nor an
// aromatic bond (a lone pair or a charge counts one electron once its atom has aromatic bonds),
// so another round marks more only where such an atom gained an aromatic bond, and a ring that a
// second look can mark holds a single bond between aromatic atoms.
void MarkAromaticUntilSettled(TCTab& t) {
    Scan before(t);
    if (!before.mayHoldAromaticRing()) return;
    for (int round = 0; round < 4; ++round) {
        if (Aromaticity::MarkAromaticBonds(t) == 0) return;
        Scan after(t);
        if (!after.singleBetweenAromaticAtoms() || !after.anyAromatic(before.withoutPiBonds))
            return;
        before = after;
    }
}

}  // namespace qel::Smiles::detail
