#pragma once
// Internal to the structure writers: the pieces the molfile writers of Cstruct and Crecords
// share.

#include <string>
#include <utility>
#include <vector>

#include "chem/cstruct.h"

namespace qel::Cstruct {
#pragma GCC visibility push(hidden)
namespace writers {

void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A header or name text on one line: line breaks become blanks.
std::string oneLine(const std::string& s, size_t maxLength);

struct BondEntry {
    int a, b, type;
};
// Every bond once, from its lower-numbered end unless only the higher end lists it.
std::vector<BondEntry> bondList(const TCTab& tab);
// The bonds as lines that a reader turns back into the table's neighbour lists slot for
// slot, each kept stereo bond starting at its first atom, where the lists allow it (they do
// for every table a reader filled); otherwise bondList. extras may be null.
std::vector<BondEntry> bondLinesInReadOrder(const TCTab& tab, const MolExtras* extras);
// The mass number differs from the element's nominal one (0 counts as unset).
bool isIsotope(const CTElem& e);
// "M  CHG", "M  ISO" or "M  RAD" lines, at most eight entries per line.
void appendPropertyLines(std::string& out, const char* tag,
                         const std::vector<std::pair<int, int>>& entries);
// The V2000 connection-table block from the counts line to "M  END" with the bonds as
// listed. With extras: the atoms' parity, the bonds' stereo fields while every kept one
// still names a bond of the table (the first atom of the bond line is the kept one's), and
// "M  RAD".
std::string ctabBlock(const TCTab& tab, const MolExtras* extras, std::vector<BondEntry> bonds);
// The stereo field of each bond of the list (0 for none), in list order, and the list
// turned so that a stereo bond starts at its kept first atom; empty when extras are null or
// do not fit the table.
std::vector<int> bondStereo(const MolExtras* extras, std::vector<BondEntry>& bonds);

}  // namespace writers
#pragma GCC visibility pop
}  // namespace qel::Cstruct
