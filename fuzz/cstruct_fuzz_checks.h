#pragma once
// Checks shared by the structure-reader fuzz targets: whatever a reader left in the table keeps
// every neighbour inside the table, survives the table's own algorithms, and a connection-table
// block written from it reads back to the same atoms and bonds. A record the reader accepted
// must also mean something: elements 0..103, bond types 1..4 entered at both atoms, charges in
// the readers' range, and no reason given; a refused one gives a short reason.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "chem/cform.h"
#include "chem/cstruct.h"
#include "platform/core/streams.h"

namespace cstruct_fuzz {

using qel::Cstruct::TCTab;

inline std::set<std::pair<int, int>> bondPairs(const TCTab& tab) {
    std::set<std::pair<int, int>> pairs;
    for (int i = 1; i <= tab.GetNAtoms(); ++i)
        for (int k = 1; k <= tab.GetNBonds(i); ++k) {
            const int j = tab.GetConnTo(i, k);
            pairs.emplace(std::min(i, j), std::max(i, j));
        }
    return pairs;
}

inline void checkNeighbours(const TCTab& tab) {
    if (tab.GetNAtoms() < 0 || tab.GetNAtoms() > qel::Cstruct::MaxAtoms) std::abort();
    for (int i = 1; i <= tab.GetNAtoms(); ++i)
        for (int k = 1; k <= qel::Cstruct::MaxConn; ++k) {
            const int j = tab.GetConnTo(i, k);
            if (j == i || j > tab.GetNAtoms() || (j == 0 && k <= tab.GetNBonds(i))) std::abort();
        }
}

inline void runAlgorithms(TCTab& tab) {
    qel::Cstruct::RingListType rings;
    if (tab.FindSSSR(rings) > qel::Cstruct::MaxRings) std::abort();
    tab.CalcAttributes();
    qel::Cform::TFormulaRec formula;
    tab.CalcMolecularFormula(formula);
    tab.CalcChemMolWeight();
    double a, b, c, d, e, f;
    tab.CalcMolExtents(a, b, c, d, e, f);
    TCTab copy(nullptr);
    copy.CopyFrom(tab);
    if (copy.GetNAtoms() > 0) copy.DeleteAtom(1);
    checkNeighbours(copy);
}

// Tables whose lists are not full read back to the same bonds (a full list may have refused the
// partner side of a bond, so those are left out).
inline void checkBlockRoundTrip(const TCTab& tab) {
    for (int i = 1; i <= tab.GetNAtoms(); ++i)
        if (tab.GetNBonds(i) >= qel::Cstruct::MaxConn) return;
    qel::TStringStream out;
    tab.WriteToMDLCTabStream(out);
    out.SetPosition(0);
    TCTab back(nullptr);
    back.ReadFromMDLCTabStream(out);
    if (back.GetNAtoms() != tab.GetNAtoms() || bondPairs(back) != bondPairs(tab)) std::abort();
    for (int i = 1; i <= tab.GetNAtoms(); ++i)
        if (tab.GetAtNum(i) <= 103 && back.GetAtNum(i) != tab.GetAtNum(i)) std::abort();
}

inline void checkMeaning(const TCTab& tab) {
    for (int i = 1; i <= tab.GetNAtoms(); ++i) {
        if (tab.GetAtNum(i) > qel::Cstruct::MaxAtNum) std::abort();
        if (tab.GetCharge(i) < qel::Cstruct::MinCharge ||
            tab.GetCharge(i) > qel::Cstruct::MaxCharge)
            std::abort();
        for (int k = 1; k <= tab.GetNBonds(i); ++k) {
            const int type = tab.GetTypConn(i, k);
            if (type < qel::Cstruct::btSingle || type > qel::Cstruct::btAromatic) std::abort();
            if (tab.CheckConnect(tab.GetConnTo(i, k), i) != type) std::abort();
        }
    }
}

// The reason for a refusal names what was wrong and quotes at most 60 characters of a line.
inline void checkReason(const TCTab& tab, bool accepted) {
    const std::string& reason = tab.GetReadError();
    if (accepted != reason.empty() || reason.size() > 200) std::abort();
}

inline void checkTable(TCTab& tab, bool accepted) {
    checkReason(tab, accepted);
    if (accepted) checkMeaning(tab);
    checkNeighbours(tab);
    runAlgorithms(tab);
    if (tab.GetNAtoms() > 0) checkBlockRoundTrip(tab);
}

}  // namespace cstruct_fuzz
