// The molecular formula of a table.
#include <algorithm>

#include "chem/cform.h"
#include "chem/cstruct.h"

namespace qel::Cstruct {

namespace {

constexpr uint8_t anH = 1;
constexpr uint8_t anC = 6, anN = 7, anO = 8, anF = 9, anP = 15, anS = 16, anCl = 17, anBr = 35,
                  anI = 53;

// The formula lists these elements first, in this order.
constexpr uint8_t kLeadingElements[] = {anC, anH, anN, anO, anS, anP, anF, anCl, anBr, anI};

bool isLeading(uint8_t atNum) {
    for (uint8_t z : kLeadingElements)
        if (z == atNum) return true;
    return false;
}

struct FormulaPart {
    uint8_t atNum, mass, count;
};

constexpr int kMaxParts = 20;

// The hydrogen count (parts[0]) takes every explicit hydrogen once per heavy neighbour, whatever
// its mass; the heavier ones (deuterium, tritium) move from it into parts of their own, so that
// a deuterium entered as H with a mass difference stays deuterium.
int splitIsotopicHydrogens(const TCTab& tab, FormulaPart* parts, int nParts) {
    for (int i = 1; i <= tab.GetNAtoms(); ++i) {
        const uint8_t mass = tab.GetAtWeight(i);
        if (tab.GetAtNum(i) != anH || mass <= 1) continue;
        int heavyNeighbours = 0;
        for (int k = 1; k <= MaxConn; ++k) {
            const int b = tab.GetConnTo(i, k);
            heavyNeighbours += b != 0 && tab.GetAtNum(b) != 0 && tab.GetAtNum(b) != anH;
        }
        const int moved = std::min<int>(heavyNeighbours, parts[0].count);
        int p = 1;
        while (p < nParts && parts[p].mass != mass) ++p;
        if (moved == 0 || (p == nParts && nParts == kMaxParts)) continue;
        if (p == nParts) parts[nParts++] = {anH, mass, 0};
        parts[p].count = uint8_t(parts[p].count + moved);
        parts[0].count = uint8_t(parts[0].count - moved);
    }
    if (parts[0].count > 0) return nParts;
    std::copy(parts + 1, parts + nParts, parts);  // only heavy hydrogens remain
    return nParts - 1;
}

}  // namespace

bool TCTab::CalcMolecularFormula(Cform::TFormulaRec& formula) const {
    return CalcMolecularFormula(formula, CalcMissingH());
}

bool TCTab::CalcMolecularFormula(Cform::TFormulaRec& formula, int hydrogens) const {
    FormulaPart parts[kMaxParts];
    int nParts = 0;
    if (hydrogens > 0) {
        parts[nParts++] = {anH, 1, static_cast<uint8_t>(hydrogens)};
        const bool heavyHydrogen =
            std::any_of(&FAtoms[1], &FAtoms[1] + FNAtoms,
                        [](const CTElem& e) { return e.AtNum == anH && e.AtWeight > 1; });
        if (heavyHydrogen) nParts = splitIsotopicHydrogens(*this, parts, nParts);
    }
    for (int i = 1; i <= FNAtoms; ++i) {
        const CTElem& e = FAtoms[i];
        if (e.AtNum == anH) continue;
        int p = 0;
        while (p < nParts && (parts[p].atNum != e.AtNum || parts[p].mass != e.AtWeight)) ++p;
        if (p < nParts) {
            ++parts[p].count;
        } else if (nParts == kMaxParts) {
            return false;
        } else {
            parts[nParts++] = {e.AtNum, e.AtWeight, 1};
        }
    }
    formula.NumAtoms = 0;
    auto emit = [&](const FormulaPart& part) {
        ++formula.NumAtoms;
        formula.AtNum[formula.NumAtoms] = part.atNum;
        formula.AtWgt[formula.NumAtoms] = part.mass;
        formula.AtCnt[formula.NumAtoms] = part.count;
    };
    for (uint8_t z : kLeadingElements)
        for (int p = 0; p < nParts; ++p)
            if (parts[p].atNum == z) emit(parts[p]);
    for (int p = 0; p < nParts; ++p)
        if (!isLeading(parts[p].atNum)) emit(parts[p]);
    return true;
}

}  // namespace qel::Cstruct
