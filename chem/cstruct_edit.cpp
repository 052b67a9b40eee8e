// Editing a structure as a whole: merging or attaching fragments (atoms carrying the same
// non-zero AtFlag are joined), stripping chains, removing hydrogens, turning onto the principal
// axes. None of these fires OnChange.

#include "chem/cstruct.h"
#include "maker/math2.h"
#include "maker/matrix.h"
#include "platform/core/rtl.h"

namespace qel::Cstruct {
namespace {

// Neighbour numbers of an entry rewritten through map (indexed by the old number; 0 drops the
// bond); bonds onto the entry's own new number are dropped too. The list stays compact.
void remapConnections(CTElem& e, const int (&map)[256], int self) {
    int used = 0;
    for (int k = 1; k <= MaxConn; ++k) {
        const int target = map[e.ConnTo[k]];
        const uint8_t type = e.TypConn[k];
        e.ConnTo[k] = 0;
        e.TypConn[k] = 0;
        if (target == 0 || target == self) continue;
        ++used;
        e.ConnTo[used] = static_cast<uint8_t>(target);
        e.TypConn[used] = type;
    }
}

// The highest-numbered atom up to lastAtom that carries the join label, 0 when none does.
int labelledAtom(const PArray<CTElem, 1, MaxAtoms>& atoms, uint8_t label, int lastAtom) {
    for (int a = lastAtom; a >= 1; --a)
        if (atoms[a].AtFlag == label) return a;
    return 0;
}

}  // namespace

void TCTab::JoinFragment(const TCTab& fragment) {
    // A copy, so that the fragment (which may be this table) stays unchanged.
    const int nFrag = fragment.FNAtoms;
    PArray<CTElem, 1, MaxAtoms> part = fragment.FAtoms;
    const int nOld = FNAtoms;
    int map[256] = {};
    int next = nOld;
    for (int i = 1; i <= nFrag; ++i) {
        const uint8_t label = part[i].AtFlag;
        const int target = label != 0 ? labelledAtom(FAtoms, label, nOld) : 0;
        // An atom whose label no table atom carries is appended like an unlabelled one, so the
        // fragment keeps it and its bonds. Atoms beyond the table's capacity map to 0, which
        // drops every bond to them.
        map[i] = target != 0 ? target : (next < MaxAtoms ? ++next : 0);
    }
    for (int i = 1; i <= nFrag; ++i) {
        if (map[i] == 0) continue;
        remapConnections(part[i], map, map[i]);
        if (map[i] > nOld) {
            AddAtom(part[i]);
            continue;
        }
        CTElem& dest = FAtoms[map[i]];
        dest.AtNum = part[i].AtNum;
        dest.AtWeight = part[i].AtWeight;
        dest.Charge = part[i].Charge;
        for (int k = 1; k <= MaxConn && part[i].ConnTo[k] != 0; ++k)
            EnterConn(map[i], part[i].ConnTo[k], part[i].TypConn[k]);
    }
}

void TCTab::LinkFragment(const TCTab& fragment) {
    const int nOld = FNAtoms;
    const int nFrag = fragment.FNAtoms;
    if (nOld + nFrag > MaxAtoms) return;
    const PArray<CTElem, 1, MaxAtoms> part = fragment.FAtoms;
    int map[256] = {};
    for (int i = 1; i <= nFrag; ++i) map[i] = nOld + i;
    for (int i = 1; i <= nFrag; ++i) {
        FAtoms[nOld + i] = part[i];
        remapConnections(FAtoms[nOld + i], map, nOld + i);
    }
    FNAtoms = nOld + nFrag;
    for (int i = 1; i <= nOld; ++i) {
        if (FAtoms[i].AtFlag == 0) continue;
        for (int j = nOld + 1; j <= FNAtoms; ++j) {
            if (FAtoms[j].AtFlag != FAtoms[i].AtFlag) continue;
            EnterConn(i, j, btSingle);
            EnterConn(j, i, btSingle);
        }
    }
}

int TCTab::StripfromChains() {
    bool deleted = true;
    while (deleted) {
        deleted = false;
        for (int a = 1; a <= FNAtoms; ++a) {
            if (GetNBonds(a) != 1) continue;
            DeleteAtom(a);
            deleted = true;
        }
    }
    if (FNAtoms == 1) DeleteAtom(1);
    return FNAtoms;
}

int TCTab::FindNextEndAtom(int startAtom) const {
    for (int a = startAtom < 1 ? 1 : startAtom; a <= FNAtoms; ++a)
        if (GetNBonds(a) == 1) return a;
    return 0;
}

void TCTab::RemoveHydrogen() {
    int a = 1;
    while (a <= FNAtoms) {
        if (FAtoms[a].AtNum == 1)
            DeleteAtom(a);  // the former last atom now has this number: look again
        else
            ++a;
    }
}

void TCTab::RotateWithPCA() {
    const int n = FNAtoms;
    if (n == 0) return;
    Matrix::TMatrix m(3, n);
    for (int i = 1; i <= n; ++i) {
        m.SetVal(1, i, FAtoms[i].Coords[1]);
        m.SetVal(2, i, FAtoms[i].Coords[2]);
        m.SetVal(3, i, 0.0);
    }
    if (!Math2::CalcPrincComp(m, 1, 3, 1, n, 1)) return;
    for (int i = 1; i <= n; ++i) {
        for (int axis = 1; axis <= 3; ++axis) {
            double sum = 0.0;
            for (int k = 1; k <= 3; ++k) sum += m.GetVal(k, i) * Math2::GetEigenResult(axis, k);
            FAtoms[i].Coords[axis] = static_cast<float>(Round(sum));
        }
    }
}

}  // namespace qel::Cstruct
