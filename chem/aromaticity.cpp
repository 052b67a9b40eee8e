// Aromatic rings by electron count over the ring set; see aromaticity.h for the rules.
#include "chem/aromaticity.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>

namespace qel::Aromaticity {

using Cstruct::btAromatic;
using Cstruct::btDouble;
using Cstruct::btTriple;
using Cstruct::CTElem;
using Cstruct::MaxAtoms;
using Cstruct::RingListType;
using Cstruct::RingType;
using Cstruct::TCTab;

namespace {

constexpr size_t kMaxRings = 100;  // the most a ring list holds

constexpr int kNoElectrons = -1;  // the atom has no p orbital to offer
// Fused rings are tried together only while their union has at most this many atoms (a little
// more than the outer ring of a porphyrin), so a large cage costs no more than its rings.
constexpr int kMaxFusedAtoms = 24;

uint64_t atomBit(int atom) { return uint64_t{1} << atom; }

// Pauling electronegativity of the elements that take part (and the halogens an exocyclic
// bond may reach), 0 for the others.
double electronegativity(int atomicNumber) {
    struct Entry {
        int atomicNumber;
        double value;
    };
    static constexpr Entry kTable[] = {{6, 2.55},  {7, 3.04},  {8, 3.44},  {9, 3.98},
                                       {15, 2.19}, {16, 2.58}, {17, 3.16}, {33, 2.18},
                                       {34, 2.55}, {35, 2.96}, {52, 2.10}, {53, 2.66}};
    for (const Entry& e : kTable)
        if (e.atomicNumber == atomicNumber) return e.value;
    return 0.0;
}

// Electrons from a lone pair, or none from the empty orbital of a cation, of an atom without
// double bonds.
int electronsWithoutDoubleBond(int atomicNumber, int charge, int neighbours) {
    switch (atomicNumber) {
        case 6:
            return charge == -1 ? 2 : charge == 1 ? 0 : kNoElectrons;
        case 7:
        case 15:
        case 33:
            return charge <= 0 ? 2 : kNoElectrons;
        case 8:
        case 16:
        case 34:
        case 52:
            return charge == 0 && neighbours == 2 ? 2 : kNoElectrons;
        default:
            return kNoElectrons;
    }
}

bool hasTwoLonePairs(int atomicNumber) {
    return atomicNumber == 8 || atomicNumber == 16 || atomicNumber == 34 || atomicNumber == 52;
}

bool takesPart(int atomicNumber) {
    return atomicNumber != 9 && atomicNumber != 17 && atomicNumber != 35 && atomicNumber != 53 &&
           electronegativity(atomicNumber) > 0.0;
}

// The table as the perception reads it: the ring set, which atom pairs are ring bonds, and the
// electrons each atom can give.
class Perception {
  public:
    explicit Perception(TCTab& tab) : tab_(tab) {
        tab_.FindSSSR(rings_);
        for (int a = 0; a <= MaxAtoms; ++a) ringNeighbours_[a] = 0;
        uint64_t ringAtoms = 0;
        for (int r = 1; r <= rings_.NRings; ++r)
            forEachRingBond(r, [&](int a, int b) {
                ringNeighbours_[a] |= atomBit(b);
                ringNeighbours_[b] |= atomBit(a);
                ringAtoms |= atomBit(a);
            });
        // Only ring atoms are ever counted; numbers past the last atom, which stale slots may
        // name, stay at 0.
        const int n = tab_.GetNAtoms();
        ringAtoms &= n >= 63 ? ~uint64_t{0} : (uint64_t{1} << (n + 1)) - 1;
        for (; ringAtoms; ringAtoms &= ringAtoms - 1) {
            const int a = std::countr_zero(ringAtoms);
            electrons_[a] = electronsOf(a);
        }
    }

    // Marks the bonds of the aromatic rings as aromatic; gives the number of bonds changed.
    int Apply() {
        // Records come by the million: the candidates live on the stack.
        std::array<int, kMaxRings> candidates;
        size_t count = 0;
        for (int r = 1; r <= rings_.NRings; ++r) {
            if (writtenAromatic(r)) continue;
            const int sum = electronSum(ringAtoms(r));
            if (sum < 0) continue;
            candidates[count++] = r;
            if (sum % 4 == 2) markRing(r);
        }
        markFusedCombinations(std::span<const int>(candidates.data(), count));
        return applyMarks();
    }

  private:
    template <typename F>
    void forEachRingBond(int r, F f) const {
        const RingType& ring = rings_.Rings[r];
        for (int i = 1; i <= ring.NAtoms; ++i)
            f(ring.Atoms[i], ring.Atoms[i == ring.NAtoms ? 1 : i + 1]);
    }

    uint64_t ringAtoms(int r) const {
        uint64_t atoms = 0;
        const RingType& ring = rings_.Rings[r];
        for (int i = 1; i <= ring.NAtoms; ++i) atoms |= atomBit(ring.Atoms[i]);
        return atoms;
    }

    bool writtenAromatic(int r) const {
        bool all = true;
        forEachRingBond(r,
                        [&](int a, int b) { all = all && tab_.CheckConnect(a, b) == btAromatic; });
        return all;
    }

    int electronsOf(int a) const {
        const CTElem e = tab_.GetAtomEntries(a);
        const int neighbours = tab_.GetNBonds(a);
        int doubles = 0, aromatic = 0, partner = 0;
        for (int k = 1; k <= neighbours; ++k) {
            if (e.TypConn[k] == btTriple) return kNoElectrons;
            if (e.TypConn[k] == btAromatic) ++aromatic;
            if (e.TypConn[k] == btDouble) {
                ++doubles;
                partner = e.ConnTo[k];
            }
        }
        if (!takesPart(e.AtNum) || neighbours > 3 || doubles > 1) return kNoElectrons;
        if (doubles == 1) {
            // An exocyclic double bond to a more electronegative atom holds the electron; on
            // O, S, Se or Te (a sulfoxide) it leaves no p orbital for the ring.
            const bool exocyclic = (ringNeighbours_[a] & atomBit(partner)) == 0;
            if (exocyclic && hasTwoLonePairs(e.AtNum)) return kNoElectrons;
            const double pull = electronegativity(tab_.GetAtNum(partner));
            return exocyclic && pull > electronegativity(e.AtNum) ? 0 : 1;
        }
        if (aromatic > 0) return 1;
        return electronsWithoutDoubleBond(e.AtNum, e.Charge, neighbours);
    }

    // The electrons of the atoms, or -1 when one of them has none to give.
    int electronSum(uint64_t atoms) const {
        int sum = 0;
        for (; atoms; atoms &= atoms - 1) {
            const int e = electrons_[std::countr_zero(atoms)];
            if (e == kNoElectrons) return kNoElectrons;
            sum += e;
        }
        return sum;
    }

    // Pairs and triples of candidate rings fused through shared bonds, whose union is 4n+2.
    void markFusedCombinations(std::span<const int> rings) {
        const int n = static_cast<int>(rings.size());
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const uint64_t a = ringAtoms(rings[i]), b = ringAtoms(rings[j]);
                const bool fusedAB = std::popcount(a & b) >= 2;
                if (fusedAB) markIfAromatic(a | b, {rings[i], rings[j]});
                for (int k = j + 1; k < n; ++k) {
                    const uint64_t c = ringAtoms(rings[k]);
                    const int links =
                        fusedAB + (std::popcount(a & c) >= 2) + (std::popcount(b & c) >= 2);
                    if (links >= 2) markIfAromatic(a | b | c, {rings[i], rings[j], rings[k]});
                }
            }
    }

    // The electrons run round the rim of fused rings: a bond the rings share is aromatic only
    // when some aromatic ring or group of its own holds it on its rim.
    void markIfAromatic(uint64_t atoms, std::initializer_list<int> members) {
        if (std::popcount(atoms) > kMaxFusedAtoms || electronSum(atoms) % 4 != 2) return;
        uint64_t once[MaxAtoms + 1] = {}, twice[MaxAtoms + 1] = {};
        for (int r : members)
            forEachRingBond(r, [&](int a, int b) {
                twice[a] |= once[a] & atomBit(b);
                once[a] |= atomBit(b);
                twice[b] |= once[b] & atomBit(a);
                once[b] |= atomBit(a);
            });
        for (int a = 1; a <= tab_.GetNAtoms(); ++a) aromaticNeighbours_[a] |= once[a] & ~twice[a];
    }

    void markRing(int r) {
        forEachRingBond(r, [this](int a, int b) {
            aromaticNeighbours_[a] |= atomBit(b);
            aromaticNeighbours_[b] |= atomBit(a);
        });
    }

    // Writes the marks into the slots without firing for each; the caller fires once.
    int applyMarks() {
        int changed = 0;
        for (int a = 1; a <= tab_.GetNAtoms(); ++a) {
            if (aromaticNeighbours_[a] == 0) continue;
            CTElem e = tab_.GetAtomEntries(a);
            bool touched = false;
            for (int k = 1; k <= Cstruct::MaxConn; ++k) {
                const int b = e.ConnTo[k];
                if (b == 0 || !(aromaticNeighbours_[a] & atomBit(b))) continue;
                if (e.TypConn[k] == btAromatic) continue;
                e.TypConn[k] = btAromatic;
                touched = true;
                if (a < b) ++changed;
            }
            if (touched) tab_.SetAtomEntries(a, e);
        }
        return changed;
    }

    TCTab& tab_;
    RingListType rings_;
    uint64_t ringNeighbours_[MaxAtoms + 1];
    uint64_t aromaticNeighbours_[MaxAtoms + 1] = {};
    int electrons_[MaxAtoms + 1] = {};
};

// Whether some ring consists of atoms that give electrons without a double bond (lone pairs,
// or a charged carbon): such a ring may be aromatic although the table has no double bond.
bool hasLonePairRing(const TCTab& tab) {
    uint64_t givers = 0;
    for (int a = 1; a <= tab.GetNAtoms(); ++a) {
        const int neighbours = tab.GetNBonds(a);
        const int atNum = tab.GetAtNum(a);
        bool triple = false;
        for (int k = 1; k <= neighbours; ++k) triple |= tab.GetTypConn(a, k) == btTriple;
        if (neighbours >= 2 && neighbours <= 3 && !triple && takesPart(atNum) &&
            electronsWithoutDoubleBond(atNum, tab.GetCharge(a), neighbours) != kNoElectrons)
            givers |= atomBit(a);
    }
    // Peel off givers with fewer than two giving neighbours; what stays lies on giver rings.
    for (bool peeled = true; peeled && givers != 0;) {
        peeled = false;
        for (uint64_t rest = givers; rest != 0; rest &= rest - 1) {
            const int a = std::countr_zero(rest);
            int inside = 0;
            for (int k = 1; k <= tab.GetNBonds(a); ++k)
                inside += (givers & atomBit(tab.GetConnTo(a, k))) != 0;
            if (inside < 2) {
                givers &= ~atomBit(a);
                peeled = true;
            }
        }
    }
    return givers != 0;
}

// An aromatic ring has an atom with two neighbours or more and a double (or written aromatic)
// bond, or consists of atoms that give electrons without one; tables with neither are done
// without a ring search.
bool mayHoldAromaticRing(const TCTab& tab) {
    for (int a = 1; a <= tab.GetNAtoms(); ++a) {
        const int neighbours = tab.GetNBonds(a);
        for (int k = 1; k <= neighbours && neighbours >= 2; ++k) {
            const uint8_t type = tab.GetTypConn(a, k);
            if (type == btDouble || type == btAromatic) return true;
        }
    }
    return hasLonePairRing(tab);
}

}  // namespace

int MarkAromaticBonds(TCTab& tab) {
    if (!mayHoldAromaticRing(tab)) return 0;
    // Quiet while the atoms are rewritten, one notice at the end.
    TNotifyEvent onChange = std::exchange(tab.OnChange, nullptr);
    const int changed = Perception(tab).Apply();
    tab.OnChange = std::move(onChange);
    if (changed > 0) tab.Changed();
    return changed;
}

}  // namespace qel::Aromaticity
