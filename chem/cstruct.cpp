// The connection table itself: entries, accessors, atoms and bonds.
#include "chem/cstruct.h"

#include <algorithm>

#include "chem/cdata.h"
#include "chem/cstruct_entries.h"
#include "maker/stringl.h"
#include "platform/core/typinfo.h"

namespace qel::Cstruct {

// Value-initialising zeroes every field, the connection and coordinate arrays included; only the
// display word then gets its non-zero cleared value.
void ClearCTElem(CTElem& entry) {
    entry = CTElem{};
    entry.DisplayWord = DisplayWordCleared;
}

namespace {

// Slots and axes count from 1, as the entry's arrays do; slot 0 or axis 0 is refused like any
// other out-of-range index.
bool validSlot(int slot) { return slot >= 1 && slot <= MaxConn; }
bool validAxis(int axis) { return axis >= 1 && axis <= 3; }

// Moves the used slots to the front, keeping their order.
void compactList(CTElem& e) {
    // `to` trails `k` and ends one past the last used slot. For example, slots 4,0,7,0,… become
    // 4,7,0,… with each bond type moving with its neighbour.
    int to = 1;
    for (int k = 1; k <= MaxConn; ++k) {
        if (e.ConnTo[k] == 0) continue;
        if (to != k) {
            e.ConnTo[to] = e.ConnTo[k];
            e.TypConn[to] = e.TypConn[k];
        }
        ++to;
    }
    // Zeroes the slots the moved entries came from; when nothing moved, they were empty already.
    for (; to <= MaxConn; ++to) {
        e.ConnTo[to] = 0;
        e.TypConn[to] = 0;
    }
}

// Empties the slots that repeat an earlier neighbour, then compacts.
void removeDuplicates(CTElem& e) {
    // Slot j stays and the later slot k is emptied, so the first occurrence keeps its bond type.
    // For neighbours 3,5,3 the third slot is emptied, leaving 3,5.
    for (int k = 2; k <= MaxConn; ++k)
        for (int j = 1; j < k && e.ConnTo[k] != 0; ++j)
            if (e.ConnTo[j] == e.ConnTo[k]) {
                e.ConnTo[k] = 0;
                e.TypConn[k] = 0;
            }
    compactList(e);
}

// Empties every slot holding neighbour; true when one was emptied.
bool removeNeighbour(CTElem& e, int neighbour) {
    // Leaves holes in the list; MakeConnection compacts afterwards, and DeleteAtom's final
    // removeDuplicates pass does.
    bool removed = false;
    for (int k = 1; k <= MaxConn; ++k)
        if (e.ConnTo[k] == neighbour) {
            e.ConnTo[k] = 0;
            e.TypConn[k] = 0;
            removed = true;
        }
    return removed;
}

// Puts neighbour into the first empty slot; dropped when the list is full.
void appendNeighbour(CTElem& e, uint8_t neighbour, uint8_t bondType) {
    // Checks for no repeat; a neighbour already listed is entered a second time.
    for (int k = 1; k <= MaxConn; ++k)
        if (e.ConnTo[k] == 0) {
            e.ConnTo[k] = neighbour;
            e.TypConn[k] = bondType;
            return;
        }
}

// Neighbours above MaxAtoms would point outside the table.
void dropInvalidNeighbours(CTElem& e) {
    // Compares with MaxAtoms, not the atom count, so a neighbour number up to 63 stays even when
    // the table has fewer atoms.
    for (int k = 1; k <= MaxConn; ++k)
        if (e.ConnTo[k] > MaxAtoms) {
            e.ConnTo[k] = 0;
            e.TypConn[k] = 0;
        }
}

// A namespace-scope constant, so the properties and the event are published during static
// initialisation, before any table exists.
const bool published = PublishClass<TCTab, TComponent>("TCTab", [](auto& p) {
    p.Prop("StrucName", &TCTab::GetStrucName, &TCTab::SetStrucName);
    p.Prop("CASNr", &TCTab::GetCASNr, &TCTab::SetCASNr);
    p.Event("OnChange", &TCTab::OnChange);
});

}  // namespace

void Register() { RegisterComponents<TCTab>("QEL-Chem"); }

// Every entry starts cleared, which is what lets Clear touch only the entries below FNAtoms or
// FDirtyTo.
TCTab::TCTab(TComponent* AOwner) : TComponent(AOwner) {
    for (CTElem& e : FAtoms) ClearCTElem(e);
}

void TCTab::Clear() {
    FStrucName.clear();
    FCASNr = 0;
    FCoordUnit = cuUnknown;
    // Only the entries the last structure may have used; the rest are cleared already. Copied
    // from one cleared entry: clearing each on its own costs a call to memset an entry.
    static const CTElem cleared = [] {
        CTElem e;
        ClearCTElem(e);
        return e;
    }();
    // With 5 atoms and FDirtyTo at 8, entries 1 to 8 are overwritten, display words included; the
    // entries after them were never written.
    const int used = std::max(FNAtoms, FDirtyTo);
    std::fill_n(&FAtoms[1], used, cleared);
    FNAtoms = 0;
    FDirtyTo = 0;
    Changed();
}

void TCTab::CopyFrom(const TCTab& source) {
    FNAtoms = source.FNAtoms;
    FStrucName = source.FStrucName;
    FCoordUnit = source.FCoordUnit;
    FCASNr = source.FCASNr;
    // The whole array is copied below, so the dirty range must cover the source's written entries
    // as well as this table's own.
    FDirtyTo = std::max({FDirtyTo, source.FDirtyTo, source.FNAtoms});
    for (int i = 1; i <= MaxAtoms; ++i) {
        // Each index keeps its own display word, so the display's colours stay with the atom
        // numbers.
        const uint32_t display = FAtoms[i].DisplayWord;
        FAtoms[i] = source.FAtoms[i];
        FAtoms[i].DisplayWord = display;
    }
    Changed();
}

void TCTab::Changed() {
    if (OnChange) OnChange(this);
}

std::string TCTab::GetCASNr() const { return Cdata::FormatCASNr(FCASNr); }

void TCTab::SetCASNr(const std::string& text) {
    // Starting from the stored number means a failed conversion leaves it unchanged; Changed still
    // runs.
    int32_t nr = FCASNr;
    if (Cdata::ConvertStrToCASNr(Stringl::StripLTBlanks(text), nr)) FCASNr = nr;
    Changed();
}

bool TCTab::CheckCASNr(int32_t number) const { return Cdata::CheckCASNr(number); }

// Atoms count up to FNAtoms, not MaxAtoms: an entry past the count reads as 0 even when it holds
// data.
uint8_t TCTab::GetAtNum(int atom) const { return validAtom(atom) ? FAtoms[atom].AtNum : 0; }
uint8_t TCTab::GetAtWeight(int atom) const { return validAtom(atom) ? FAtoms[atom].AtWeight : 0; }
uint8_t TCTab::GetAtFlag(int atom) const { return validAtom(atom) ? FAtoms[atom].AtFlag : 0; }
uint8_t TCTab::GetAttrib(int atom) const { return validAtom(atom) ? FAtoms[atom].Attrib : 0; }
int8_t TCTab::GetCharge(int atom) const { return validAtom(atom) ? FAtoms[atom].Charge : 0; }

uint8_t TCTab::GetConnTo(int atom, int slot) const {
    return validAtom(atom) && validSlot(slot) ? FAtoms[atom].ConnTo[slot] : 0;
}
uint8_t TCTab::GetTypConn(int atom, int slot) const {
    return validAtom(atom) && validSlot(slot) ? FAtoms[atom].TypConn[slot] : 0;
}
double TCTab::GetCoords(int atom, int axis) const {
    return validAtom(atom) && validAxis(axis) ? FAtoms[atom].Coords[axis] : 0.0;
}

CTElem TCTab::GetAtomEntries(int atom) const {
    if (validAtom(atom)) return FAtoms[atom];
    CTElem e;
    ClearCTElem(e);
    return e;
}

void TCTab::SetAtNum(int atom, uint8_t value) {
    if (!validAtom(atom)) return;
    // An atomic number outside 1..103 is ignored, yet Changed still fires.
    if (value >= 1 && value <= 103) FAtoms[atom].AtNum = value;
    Changed();
}

void TCTab::SetAtWeight(int atom, uint8_t value) {
    if (!validAtom(atom)) return;
    FAtoms[atom].AtWeight = value;
    Changed();
}

void TCTab::SetAtFlag(int atom, uint8_t value) {
    if (!validAtom(atom)) return;
    FAtoms[atom].AtFlag = value;
    Changed();
}

void TCTab::SetAttrib(int atom, uint8_t value) {
    if (!validAtom(atom)) return;
    FAtoms[atom].Attrib = value;
    Changed();
}

void TCTab::SetCharge(int atom, int8_t value) {
    if (!validAtom(atom)) return;
    FAtoms[atom].Charge = value;
    Changed();
}

void TCTab::SetConnTo(int atom, int slot, uint8_t value) {
    if (!validAtom(atom) || !validSlot(slot)) return;
    // Value 0 empties the slot without compacting the list; nothing is entered at the neighbour's
    // side.
    if (value <= MaxAtoms) FAtoms[atom].ConnTo[slot] = value;
    Changed();
}

void TCTab::SetTypConn(int atom, int slot, uint8_t value) {
    if (!validAtom(atom) || !validSlot(slot)) return;
    FAtoms[atom].TypConn[slot] = value;
    Changed();
}

void TCTab::SetCoords(int atom, int axis, float value) {
    if (!validAtom(atom) || !validAxis(axis)) return;
    // Stored as float; GetCoords widens it back to double.
    FAtoms[atom].Coords[axis] = value;
    Changed();
}

void TCTab::SetAtomEntries(int atom, const CTElem& entry) {
    if (!validAtom(atom)) return;
    // The display word is replaced too, unlike in CopyFrom and DeleteAtom.
    FAtoms[atom] = entry;
    dropInvalidNeighbours(FAtoms[atom]);
    Changed();
}

bool TCTab::GetCoordsPresent() const {
    for (int i = 1; i <= FNAtoms; ++i)
        for (float c : FAtoms[i].Coords)
            if (c != 0) return true;
    return false;
}

void TCTab::SetCoordsPresent(bool value) {
    // True cannot invent coordinates, so it leaves the table alone and does not fire.
    if (value) return;
    for (int i = 1; i <= FNAtoms; ++i) FAtoms[i].Coords.Fill(0.0f);
    Changed();
}

int TCTab::AtomCount(uint8_t atomicNumber) const {
    int count = 0;
    for (int i = 1; i <= FNAtoms; ++i)
        if (FAtoms[i].AtNum == atomicNumber) ++count;
    return count;
}

// The new entry is cleared first, so the source's display word is not copied. Connections are
// entered at the new atom only; its neighbours learn of them only through MakeSymmetricConnections
// or their own EnterConn.
bool TCTab::AddAtom(const CTElem& entry) {
    if (FNAtoms >= MaxAtoms) return false;
    ++FNAtoms;
    CTElem& e = FAtoms[FNAtoms];
    ClearCTElem(e);
    e.AtNum = entry.AtNum;
    e.AtWeight = entry.AtWeight;
    e.AtFlag = entry.AtFlag;
    e.Attrib = entry.Attrib;
    e.Charge = entry.Charge;
    e.Coords = entry.Coords;
    for (int k = 1; k <= MaxConn; ++k)
        if (entry.ConnTo[k] != 0) EnterConn(FNAtoms, entry.ConnTo[k], entry.TypConn[k]);
    return true;
}

void TCTab::DeleteAtom(int atom) {
    if (!validAtom(atom)) return;
    const int d = atom;
    const int n = FNAtoms;
    // A copy, because entry d is overwritten by the last atom before its neighbours are needed
    // again.
    const CTElem deleted = FAtoms[d];
    // Bond the former neighbours to each other so that the rest stays connected.
    for (int i = 1; i <= n; ++i) {
        // An atom not bonded to d gains nothing. Each former neighbour i gets every other
        // neighbour of d, with d's bond type to that atom. For 1-2-3 with 2 deleted, 1 gains 3 and
        // 3 gains 1.
        if (i == d || !removeNeighbour(FAtoms[i], d)) continue;
        for (int k = 1; k <= MaxConn; ++k) {
            const uint8_t b = deleted.ConnTo[k];
            if (b != 0 && b != i && b != d) appendNeighbour(FAtoms[i], b, deleted.TypConn[k]);
        }
    }
    const uint32_t display = FAtoms[d].DisplayWord;
    // The last atom n moves into d's number. When d is n, this copies the entry onto itself, and
    // the entry is then cleared below.
    FAtoms[d] = FAtoms[n];
    FAtoms[d].DisplayWord = display;
    FNAtoms = n - 1;
    for (int i = 1; i <= FNAtoms; ++i)
        for (uint8_t& b : FAtoms[i].ConnTo)
            if (b == n) b = static_cast<uint8_t>(d);
    ClearCTElem(FAtoms[n]);
    // Bridging can duplicate an existing bond: in triangle 1-2-3 with 2 deleted, 1 already had 3.
    for (int i = 1; i <= FNAtoms; ++i) removeDuplicates(FAtoms[i]);
}

void TCTab::EnterConn(int atom, int neighbour, int bondType) {
    // Checked against MaxAtoms, not FNAtoms, so an entry past the atom count may be written.
    // Raising FDirtyTo keeps Clear reaching it.
    if (atom < 1 || atom > MaxAtoms || neighbour < 1 || neighbour > MaxAtoms) return;
    FDirtyTo = std::max(FDirtyTo, atom);
    entries::EnterConn(FAtoms[atom], neighbour, bondType);
}

bool TCTab::MakeConnection(int atomA, int atomB, uint8_t bondType) {
    if (!validAtom(atomA) || !validAtom(atomB)) return false;
    // Both directions carry the same type; nothing fires here.
    if (bondType != 0) {
        EnterConn(atomA, atomB, bondType);
        EnterConn(atomB, atomA, bondType);
        return true;
    }
    // True when either side held the bond, so a one-sided bond also counts as removed.
    const bool removedA = removeNeighbour(FAtoms[atomA], atomB);
    const bool removedB = removeNeighbour(FAtoms[atomB], atomA);
    compactList(FAtoms[atomA]);
    compactList(FAtoms[atomB]);
    return removedA || removedB;
}

int TCTab::CheckConnect(int atomA, int atomB) const {
    // Only the used slots are scanned, which relies on used slots coming first. An atom outside
    // the table has 0 slots, giving 0.
    const int used = GetNBonds(atomA);
    for (int k = 1; k <= used; ++k)
        if (FAtoms[atomA].ConnTo[k] == atomB) return FAtoms[atomA].TypConn[k];
    return 0;
}

void TCTab::MakeSymmetricConnections() {
    for (int i = 1; i <= FNAtoms; ++i)
        for (int k = 1; k <= MaxConn; ++k)
            if (const uint8_t j = FAtoms[i].ConnTo[k]; j != 0) {
                // The neighbour j may lie beyond FNAtoms, up to 63, hence the dirty bound.
                FDirtyTo = std::max(FDirtyTo, int32_t{j});
                entries::EnterConn(FAtoms[j], i, FAtoms[i].TypConn[k]);
            }
}

int TCTab::GetNBonds(int atom) const {
    return validAtom(atom) ? entries::UsedSlots(FAtoms[atom]) : 0;
}

int TCTab::MaxNBonds(int& atom) const {
    int best = 0;
    for (int i = 1; i <= FNAtoms; ++i) {
        const int nb = GetNBonds(i);
        // The strict comparison keeps the first atom on ties; with no bonds anywhere, atom is
        // never written.
        if (nb > best) {
            best = nb;
            atom = i;
        }
    }
    return best;
}

}  // namespace qel::Cstruct
