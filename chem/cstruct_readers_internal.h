#pragma once
// Internal to the structure readers: the steps of reading a record into a table. Each step
// reads from a cursor, fills the table and records the first reason for refusing the record.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chem/cstruct.h"
#include "chem/cstruct_readers_wide.h"
#include "chem/cstruct_scan.h"

namespace qel::Cstruct {

// The bounding box of the raw coordinates, taken atom by atom as they are read.
struct __attribute__((visibility("hidden"))) RawBounds {
    double lo[3] = {1e10, 1e10, 1e10}, hi[3] = {-1e10, -1e10, -1e10};
    void Take(const double (&xyz)[3]) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = xyz[a] < lo[a] ? xyz[a] : lo[a];
            hi[a] = hi[a] < xyz[a] ? xyz[a] : hi[a];
        }
    }
};

// Lines every MDL reader tells apart.
#pragma GCC visibility push(hidden)
namespace mdl {
// The bond count of a counts line has three columns.
constexpr int kMaxBondLines = 999;
// A line that begins with "$$$$" (after blanks) ends an SD record. Most lines are told apart by
// their first character, inline; the rest is looked at by RecordEndAfterBlanks.
bool RecordEndAfterBlanks(std::string_view line);
inline bool IsRecordEnd(std::string_view line) {
    if (!line.empty() && line[0] != '$' && !IsBlank(line[0])) return false;
    return RecordEndAfterBlanks(line);
}
// The property block and the record end, which no atom or bond line can be.
inline bool EndsBlock(std::string_view line) {
    if (line.empty() || (line[0] != 'M' && line[0] != '$')) return false;
    return line.starts_with("M  ") || line.starts_with("$$$$");
}
// The counts line of a molfile header, by its two counts and its version mark. Most lines end with
// something else, told apart inline; the rest is looked at by CountsLineByFields.
bool CountsLineByFields(std::string_view line);
inline bool IsCountsLine(std::string_view line) {
    if (!line.empty() && line.back() != '0' && !IsBlank(line.back())) return false;
    return CountsLineByFields(line);
}
// The name of an SD data header ("> <NAME>", also with text around it); empty otherwise.
std::string_view DataFieldName(std::string_view line);
std::string AtomCountError(int n, std::string_view countsLine);
std::string AtomText(int atom);
// The atomic number of an atom-block symbol, deuterium and tritium as hydrogen; 0 for none.
int ElementOf(std::string_view symbol);
inline bool HasControlByte(std::string_view symbol) {
    for (const char c : symbol)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}
// What setReadAtom makes of the symbols of the usual atom lines, by their scan::SymbolIndex: the
// atomic number in the low byte (0 for none), the low byte of the mass number the mass
// difference counts from above it.
const uint16_t* UsualElements();
// The (atom, value) entries of an "M  CHG", "M  ISO" or "M  RAD" line; gives their number.
int PropertyEntries(std::string_view line, int32_t (&entries)[8][2]);
// A counts line that announces the V3000 layout.
bool IsV3000(std::string_view countsLine);
std::string BondText(int a, int b);
}  // namespace mdl
#pragma GCC visibility pop

class __attribute__((visibility("hidden"))) TableReader {
  public:
    // extras, when given, receives what an MDL record holds beyond the table (the SD data items
    // only with keepData); foldH lets a record over MaxAtoms through explicit hydrogens be read
    // with them folded.
    explicit TableReader(TCTab& table, MolExtras* extras = nullptr, bool foldH = false,
                         bool keepData = true)
        : t_(table), x_(extras), foldH_(foldH && extras), keepData_(keepData && extras) {}

    // A molfile or SD record read with what it holds beyond the table into extras (may be
    // null); the result of the whole read, with the read error set.
    static bool ReadMDL(TCTab& t, TTextReader& f, bool sdRecord, TPropRec* dataItems,
                        MolExtras* extras, bool foldH, bool keepData = true);
    // The read error of a record read by another reader (SMILES); true when reason is empty.
    static bool SetReadError(TCTab& t, std::string reason) {
        t.FReadError = std::move(reason);
        return t.FReadError.empty();
    }

    // properties: the property block up to "M  END" follows, as in a molfile. Without them
    // nothing past the bond block is looked at, so blocks can be read in sequence.
    bool readCTabBlock(scan::TextCursor& in, bool properties = false);
    bool readMolfile(scan::TextCursor& in);
    bool readSDRecord(scan::TextCursor& in, TPropRec* dataItems);
    bool readConnTabBody(scan::TextCursor& in);
    bool readCTABGBody(scan::TextCursor& in);
    // The result of a read: a cursor that had to stop short refuses the record with its reason.
    bool finishRead(const scan::TextCursor& in, bool ok);

  private:
    bool readSDBlocks(scan::TextCursor& in, int bonds);
    // One line of the atom block into xyz (bit i of scaled set when it holds the values times
    // 10^4) and atom i; one line of the bond block.
    bool readAtomLine(std::string_view line, int i, double (&xyz)[3], uint64_t& scaled);
    void readBondLine(std::string_view line, int32_t (&abt)[3]);
    // The atom lines in the usual layout at the start of the cursor's buffered text, at most
    // count, as atoms first on (raw rows times 10^4, marked in scaled); ok false when one is
    // refused. The lines taken.
    int takeUsualAtoms(scan::TextCursor& in, int count, int first, double (*raw)[3],
                       uint64_t& scaled, bool& ok);
    // The bond lines in the usual layout at the start of the cursor's buffered text, at most
    // count, into abt (and their stereo into extras); the lines taken.
    int takeUsualBonds(scan::TextCursor& in, int count, int32_t (*abt)[3]);
    // Divides the rows of the atoms set in scaled (bit i: atom i) by 10^4; the bounds of all rows.
    RawBounds unscale(double (*raw)[3], uint64_t scaled) const;
    // Records of any size (cstruct_readers_wide.cpp, cstruct_v3000_read.cpp): read whole, with
    // hydrogens folded when over MaxAtoms and allowed, then filled in as V2000 text. countsLine
    // has been read; the table is left as it was when the record is refused for its size.
    // filled: the table was cleared and filled (also when the record is then refused).
    bool readWide(scan::TextCursor& in, const std::string& countsLine, bool& filled);
    bool readWideV2000(scan::TextCursor& in, const std::string& countsLine, WideRecord& r);
    bool readV3000(scan::TextCursor& in, WideRecord& r);
    bool readV3000Atom(const std::vector<std::string_view>& fields, WideRecord& r,
                       std::unordered_map<int32_t, int32_t>& position);
    bool readV3000Bond(const std::vector<std::string_view>& fields, WideRecord& r,
                       const std::unordered_map<int32_t, int32_t>& position);
    // The SD data items after the property block, up to and including the "$$$$" line.
    bool readDataItems(scan::TextCursor& in, TPropRec* dataItems, bool accepted);
    bool takeBufferedItems(scan::TextCursor& in, TPropRec* dataItems, bool accepted);
    void takeDataItem(std::string_view name, std::string_view value, size_t firstLength,
                      TPropRec* dataItems, bool accepted);
    void takeDataValue(std::string_view name, std::string_view value, TPropRec* dataItems,
                       bool accepted);
    struct PropertyState {
        bool chargesSet = false, massesSet = false;
    };
    bool readPropertyBlock(scan::TextCursor& in);
    // The next "M  CHG", "M  ISO" or "M  RAD" line of the property block; false at its end.
    bool nextPropertyLine(scan::TextCursor& in, std::string_view& line);
    bool readPropertyLine(std::string_view line, PropertyState& state);
    bool setAtomProperty(char kind, int atom, int32_t value);
    // The parity column of an atom line and the stereo field of a bond line, into extras.
    void keepParity(int atom, int32_t parity);
    void keepBondStereo(int32_t a, int32_t b, int32_t stereo);
    bool readClearTextAtom(scan::TextCursor& in, int32_t number, int slots, bool contab);
    bool setReadAtom(int atom, std::string_view symbol, int massDiff, int chargeCode);
    // setReadAtom for a usual atom line; elements is mdl::UsualElements(). The element without
    // an entry and the charge codes that are refused take setReadAtom itself.
    bool setUsualAtom(int atom, const scan::AtomColumns& a, const uint16_t* elements) {
        return usualAtom(t_.FAtoms[atom], a, elements) ||
               setReadAtom(atom, a.Symbol(), a.massDiff, a.chargeCode);
    }
    // The entry of a usual atom line whose element has an entry in elements and whose charge
    // code is sound; false, with e left as it was, for any other.
    static bool usualAtom(CTElem& e, const scan::AtomColumns& a, const uint16_t* elements) {
        const uint16_t element = elements[a.symbolIndex];
        if ((element & 0xFF) == 0 || a.chargeCode > 7) return false;
        e.AtNum = static_cast<uint8_t>(element);
        e.AtWeight = static_cast<uint8_t>((element >> 8) + static_cast<uint32_t>(a.massDiff));
        e.Charge = static_cast<int8_t>(a.chargeCode == 0 ? 0 : 4 - a.chargeCode);
        return true;
    }
    bool enterReadBond(int a, int b, int bondType);
    bool enterReadBonds(const int32_t (*bonds)[3], int count, bool complete);
    bool enterSoundBonds(const int32_t (*bonds)[3], int count);
    void placeCoordinates(const double (*raw)[3], const RawBounds& bounds);
    bool finishConnections();
    // Keeps the first reason given; false.
    bool refuse(std::string reason);

    TCTab& t_;
    MolExtras* x_;
    bool foldH_;
    bool keepData_;
};

}  // namespace qel::Cstruct
