// Hydrogen counts, molecular formula and weight, and the geometric queries of a table.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chem/cdata.h"
#include "chem/cstruct.h"
#include "chem/cstruct_entries.h"
#include "maker/univconst.h"

namespace qel::Cstruct {

namespace {

constexpr uint8_t anH = 1, anB = 5, anC = 6, anN = 7, anO = 8, anF = 9, anSi = 14, anP = 15,
                  anS = 16, anCl = 17, anGe = 32, anBr = 35, anI = 53;

int standardValence(uint8_t atNum) {
    switch (atNum) {
        case anH:
        case anF:
        case anCl:
        case anBr:
        case anI:
            return 1;
        case anO:
        case anS:
            return 2;
        case anB:
        case anN:
        case anP:
            return 3;
        case anC:
        case anSi:
        case anGe:
            return 4;
        default:
            return 0;
    }
}

// How the charge changes the number of bonds an atom can make. Boron gains one per negative
// charge (BH4-); carbon and its group lose one per charge of either sign, since a carbocation and
// a carbanion both have three bonds, unless the atom is aromatic, where the charge belongs to the
// ring (tropylium, cyclopentadienide); for N, P, O, S and the rest the charge adds (NH4+, OH-).
int chargeShift(uint8_t atNum, int charge, bool aromatic) {
    switch (atNum) {
        case anB:
            return -charge;
        case anC:
        case anSi:
        case anGe:
            return aromatic ? 0 : -std::abs(charge);
        default:
            return charge;
    }
}

using AtomArray = PArray<CTElem, 1, MaxAtoms>;

// The hydrogens of the heavy atom e, as NrHAtoms counts them; slots receives its used connection
// slots, which the same walk over them finds.
inline int hydrogensOf(const AtomArray& atoms, int nAtoms, const CTElem& e, int& slots) {
    int explicitH = 0, sum = 0, aromatic = 0;
    slots = 0;
    bool tripleToTerminalC = false;
    for (int k = 1; k <= MaxConn; ++k) {
        const uint8_t b = e.ConnTo[k];
        if (b == 0) continue;
        ++slots;
        const CTElem& nb = atoms[b];
        if (nb.AtNum == anH) ++explicitH;
        if (e.TypConn[k] == btAromatic) {
            aromatic = 1;
            sum += 1;
        } else {
            sum += e.TypConn[k];
        }
        if (e.TypConn[k] == btTriple && nb.AtNum == anC && nb.Charge == 0 && b <= nAtoms &&
            entries::UsedSlots(nb) == 1)
            tripleToTerminalC = true;
    }
    const int valence = standardValence(e.AtNum);
    // A cation of N, P, O or S may carry one bond more than the neutral atom (R3NH+, R2OH+):
    // its charge widens the room for hydrogens.
    const bool onium =
        e.Charge > 0 && (e.AtNum == anN || e.AtNum == anP || e.AtNum == anO || e.AtNum == anS);
    const int room = valence + (onium ? e.Charge : 0);
    if (room > aromatic + sum)
        return std::max(0,
                        valence - aromatic - sum + chargeShift(e.AtNum, e.Charge, aromatic == 1)) +
               explicitH;
    // An isocyanide nitrogen balances the hydrogen counted on its terminal carbon; written as
    // N+#C- the carbon gets none, so there is nothing to balance.
    if (e.AtNum == anN && e.Charge == 0 && tripleToTerminalC) return -1;
    // A neutral phosphorus with four bonds is a P(V) that carries one more (H-phosphonates);
    // the phosphonium R4P+ carries none.
    if (e.AtNum == anP && e.Charge == 0 && sum == 4) return explicitH + 1;
    return explicitH;
}

}  // namespace

int TCTab::NrHAtoms(int atom) const {
    if (!validAtom(atom)) return 0;
    const CTElem& e = FAtoms[atom];
    if (e.AtNum == anH) return 0;
    int slots;
    return hydrogensOf(FAtoms, FNAtoms, e, slots);
}

int TCTab::CalcMissingH() const {
    int total = 0;
    for (int i = 1; i <= FNAtoms; ++i) total += NrHAtoms(i);
    return total;
}

TCTab::TAtomSums TCTab::SumAtoms() const {
    TAtomSums sums;
    int ends = 0;  // every bond is listed at both of its atoms
    for (int i = 1; i <= FNAtoms; ++i) {
        const CTElem& e = FAtoms[i];
        sums.NetCharge += e.Charge;
        int slots = 0;
        if (e.AtNum == anH)
            slots = entries::UsedSlots(e);
        else
            sums.Hydrogens += hydrogensOf(FAtoms, FNAtoms, e, slots);
        ends += slots;
    }
    sums.Bonds = ends / 2;
    return sums;
}

double TCTab::CalcChemMolWeight() const { return CalcChemMolWeight(CalcMissingH()); }

double TCTab::CalcChemMolWeight(int hydrogens) const {
    double weight = hydrogens * Cdata::ChemAtWeight(anH);
    for (int i = 1; i <= FNAtoms; ++i)
        if (FAtoms[i].AtNum != anH) weight += Cdata::ChemAtWeight(FAtoms[i].AtNum);
    return weight;
}

void TCTab::CalcMolCenter(double& x, double& y, double& z) const {
    x = y = z = 0;
    if (FNAtoms == 0) return;
    for (int i = 1; i <= FNAtoms; ++i) {
        x += FAtoms[i].Coords[1];
        y += FAtoms[i].Coords[2];
        z += FAtoms[i].Coords[3];
    }
    x /= FNAtoms;
    y /= FNAtoms;
    z /= FNAtoms;
}

double TCTab::CalcMolExtents(double& minX, double& minY, double& maxX, double& maxY, double& meanX,
                             double& meanY) const {
    if (FNAtoms <= 1) {
        // A fixed frame, so that a lone atom is drawn at a sensible scale.
        minX = 1, minY = 1, maxX = 10000, maxY = 7000, meanX = 5000, meanY = 3500;
        return 0;
    }
    minX = 10000, minY = 7000, maxX = 0, maxY = 0;
    float sumX = 0, sumY = 0;
    double lengths = 0;
    int ends = 0;
    for (int i = 1; i <= FNAtoms; ++i) {
        const CTElem& e = FAtoms[i];
        const double x = e.Coords[1], y = e.Coords[2];
        minX = std::min(minX, x), minY = std::min(minY, y);
        maxX = std::max(maxX, x), maxY = std::max(maxY, y);
        sumX += e.Coords[1];
        sumY += e.Coords[2];
        for (uint8_t b : e.ConnTo) {
            if (b == 0) continue;
            lengths += std::hypot(x - FAtoms[b].Coords[1], y - FAtoms[b].Coords[2]);
            ++ends;
        }
    }
    meanX = sumX / FNAtoms;
    meanY = sumY / FNAtoms;
    return ends == 0 ? 0 : lengths / ends;
}

int TCTab::FindAtomInBox(double x, double y, double z, double dx, double dy, double dz) const {
    for (int i = FNAtoms; i >= 1; --i) {
        const CTElem& e = FAtoms[i];
        if (std::fabs(e.Coords[1] - x) <= dx && std::fabs(e.Coords[2] - y) <= dy &&
            std::fabs(e.Coords[3] - z) <= dz)
            return i;
    }
    return -1;
}

void TCTab::FindClosestAtom(double x, double y, double z, int& atom, double& distance) const {
    distance = Univconst::uc_MaxDouble;
    atom = 0;
    for (int i = 1; i <= FNAtoms; ++i) {
        const CTElem& e = FAtoms[i];
        const double d = std::sqrt((e.Coords[1] - x) * (e.Coords[1] - x) +
                                   (e.Coords[2] - y) * (e.Coords[2] - y) +
                                   (e.Coords[3] - z) * (e.Coords[3] - z));
        if (d < distance) {
            distance = d;
            atom = i;
        }
    }
}

}  // namespace qel::Cstruct
