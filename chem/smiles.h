#pragma once
// SMILES line notation: reading a SMILES string into a connection table, writing a table as
// SMILES, and a canonical SMILES that is the same text for every atom order of one structure.
//
// What a table cannot hold and SMILES can state (a bracket atom's hydrogen count, its class,
// tetrahedral and double-bond stereo marks) is kept in Notes beside the table, so that the
// writers can give it back. Nothing here raises: a string that is refused comes back with the
// position and the reason.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chem/cstruct.h"

namespace qel::Smiles {

// Tetrahedral marks: @ lists the neighbours after the first anticlockwise, @@ clockwise.
enum Chirality : uint8_t { chNone, chAnticlockwise, chClockwise };

// Stands for an atom's implicit hydrogen in a centre's neighbour order.
constexpr uint8_t ImplicitH = 0xFF;
// Marks an atom whose hydrogen count is the table's own (NrHAtoms).
constexpr int8_t HFromTable = -1;

struct Notes {
    // A tetrahedral centre: its mark refers to its neighbours in the order given (ImplicitH for
    // its hydrogen); a centre with three neighbours has its lone pair where a hydrogen would be.
    struct Centre {
        uint8_t atom = 0;
        Chirality mark = chNone;
        uint8_t count = 0;
        std::array<uint8_t, 4> order{};
    };
    // A '/' or '\' on the single bond between two atoms, as written going from `from` to `to`.
    struct BondMark {
        uint8_t from = 0, to = 0;
        char mark = '/';
    };
    std::array<int8_t, 64> hCount{};      // by atom number; HFromTable unless a bracket stated it
    std::array<int32_t, 64> atomClass{};  // 0: none
    std::vector<Centre> centres;
    std::vector<BondMark> bondMarks;

    Notes() { Clear(); }
    void Clear() {
        hCount.fill(HFromTable);
        atomClass.fill(0);
        centres.clear();
        bondMarks.clear();
    }
};

struct ReadOptions {
    // Aromatic atoms and bonds become single and double bonds; otherwise bonds between aromatic
    // atoms are btAromatic.
    bool kekulize = false;
};

struct ReadResult {
    bool ok = false;
    int position = 0;    // 1-based character where the string went wrong; 0 when ok
    std::string reason;  // empty when ok
};

// Reads one SMILES string (blanks or a tab end it; what follows is not read) into tab, which is
// cleared first, and the marks a table cannot hold into notes (may be nullptr). Refused: a
// character that is not SMILES, an element the table does not know, a wildcard atom, an
// unclosed ring or branch, a bond to the atom itself or a second bond between two atoms, a
// charge outside MinCharge..MaxCharge, a mass number above 255, more than MaxAtoms atoms or
// MaxConn bonds at one atom, chirality other than @, @@, @TH1 and @TH2, and (when asked to
// kekulize) aromatic atoms that admit no alternating bonds. A refused string leaves the table
// empty.
ReadResult Read(std::string_view text, Cstruct::TCTab& tab, Notes* notes,
                const ReadOptions& options = {});

// The table as SMILES in atom-number order, bonds as stored (btAromatic as ':' where the atoms
// are not written aromatic), with the notes' hydrogen counts, classes and stereo marks when
// given. Hydrogen atoms stay atoms. An empty table gives an empty string.
std::string Write(const Cstruct::TCTab& tab, const Notes* notes = nullptr);

// The notes of a SMILES string read with options (a table read from it elsewhere, as the record
// service reads SMILES files, keeps only the structure); empty notes for a refused string.
Notes NotesOf(std::string_view text, const ReadOptions& options = {});
// The canonical SMILES: aromatic rings as marked by MarkAromaticBonds (written lower case),
// atoms in an order ranked from the graph alone, stereo marks from notes. Two tables that differ
// only in the numbering of their atoms give the same text.
std::string Canonical(const Cstruct::TCTab& tab, const Notes* notes = nullptr);

}  // namespace qel::Smiles
