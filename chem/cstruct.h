#pragma once
// Connection tables: one chemical structure of at most 63 atoms held as fixed atom entries, each
// listing its neighbours and the bond types to them; ring perception and atom attributes; readers
// and writers of molfiles, SD records and the clear-text /CONTAB and /CTABG layouts.
//
// Nothing here raises: failures are reported by Boolean results, 0 or negative values. Atom
// numbers count from 1; 0 means none.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/parray.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Cform {
struct TFormulaRec;
}

namespace qel::Cstruct {

constexpr int MaxAtoms = 63;     // atoms of one table
constexpr int MaxConn = 10;      // connection slots of one atom
constexpr int MaxRingSize = 64;  // atoms of one ring
constexpr int MaxRings = 100;    // rings of one ring list
constexpr int NumPropRecs = 20;  // data items of one SD record
constexpr int MinCharge = -15;   // formal charges the readers accept (the molfile property
constexpr int MaxCharge = 15;    // lines' range)
// The highest atomic number the tables know.
constexpr uint8_t MaxAtNum = 103;
// Bounds of the readers, far above any real record: characters of one line, and bytes one
// reader call consumes.
constexpr int32_t MaxLineLength = 1 << 20;
constexpr int64_t MaxRecordBytes = int64_t{64} << 20;

// Bond types of TypConn.
constexpr uint8_t btNone = 0;
constexpr uint8_t btSingle = 1;
constexpr uint8_t btDouble = 2;
constexpr uint8_t btTriple = 3;
constexpr uint8_t btAromatic = 4;

// Attrib bits, set by CalcAttributes.
constexpr uint8_t atChain = 0x01;      // member of no ring
constexpr uint8_t atRingOther = 0x02;  // member of a ring of 2 to 4 or of more than 6 atoms
constexpr uint8_t atRing5 = 0x04;      // member of a five-membered ring
constexpr uint8_t atRing6 = 0x08;      // member of a six-membered ring
constexpr uint8_t atBranch = 0x10;     // more than two neighbours
constexpr uint8_t atRing = 0x20;       // ring atom
constexpr uint8_t atChainEnd = 0x40;   // chain atom with exactly one neighbour
constexpr uint8_t atMultiRing = 0x80;  // member of more than one ring

// The display word belongs to the structure display: bits 0..25 a label colour, bits 28..30
// visual attributes, bit 31 the default-colour flag.
constexpr uint32_t DisplayWordCleared = 0x80000000u;

// One atom entry. The field order is part of the interface: entries are passed whole.
struct CTElem {
    uint8_t AtNum;                   // atomic number; 0 in an empty entry
    uint8_t AtWeight;                // mass number
    uint8_t AtFlag;                  // work flag; the ring search leaves it 0
    uint8_t Attrib;                  // attribute bits (at* above)
    int8_t Charge;                   // formal charge
    PArray<uint8_t, 1, 10> ConnTo;   // neighbours, used slots first; 0 = empty slot
    PArray<uint8_t, 1, 10> TypConn;  // bond type to the neighbour in the same slot
    PArray<float, 1, 3> Coords;      // X, Y, Z
    uint32_t DisplayWord;            // owned by the structure display
};

// Puts the entry into the cleared state: every field 0, the display word DisplayWordCleared.
void ClearCTElem(CTElem& entry);

// A list of atoms: entry 0 the number of atoms, entries 1..63 the atom numbers.
using AtListType = PArray<int32_t, 0, 63>;

enum CoordUnitType : uint8_t { cuUnknown, cuPixel, cuNanoM, cuPicoM, cuAngstrom };

// One ring: its atoms in cyclic order, starting at the atom from which it was found.
struct RingType {
    uint8_t NAtoms;  // at most 64
    // Atom numbers, 1..NAtoms used.
    PArray<uint8_t, 1, 64> Atoms;
};

// A list of rings, as the ring searches fill it.
struct RingListType {
    int32_t NRings;  // at most 100
    // Rings 1..NRings used.
    PArray<RingType, 1, 100> Rings;
};

// True when some ring of the list contains every atom of ring (containment, not equality).
bool RingInRingList(const RingType& ring, const RingListType& list);

// A named numeric data item of an SD record; an empty name marks a free entry.
struct TPropRec {
    std::string Name;  // at most 15 characters
    // The item's value as a number.
    double Value;
};

// What an MDL record holds beyond the table, kept by the record readers that are handed one
// (Crecords::ReadRecord), so that a record written back loses nothing the table cannot hold.
struct MolExtras {
    // A bond whose stereo field is not 0, as the bond block lists it (a is its first atom):
    // 1 wedge, 4 either, 6 hash; 3 on a double bond: cis or trans unknown.
    struct BondStereo {
        uint8_t a = 0;       // the first atom, as the bond block lists it
        uint8_t b = 0;       // the second atom
        uint8_t stereo = 0;  // the stereo field
    };
    std::vector<BondStereo> bondStereo;
    std::array<uint8_t, 64> parity{};   // the atom block's parity column, by atom number
    std::array<uint8_t, 64> radical{};  // "M  RAD": 1 singlet, 2 doublet, 3 triplet
    // Every SD data item in file order: the name between the angle brackets, the value lines
    // joined with '\n', without the blank line that ends the item.
    std::vector<std::pair<std::string, std::string>> data;
    int foldedH = 0;  // explicit hydrogen atoms folded into their atoms' implicit counts
    // The SMILES a record was read from, with the stereo marks the table cannot hold.
    std::string smiles;

    // Keeps the lists' room: records come by the million.
    void Clear() {
        bondStereo.clear();
        parity.fill(0);
        radical.fill(0);
        data.clear();
        foldedH = 0;
        smiles.clear();
    }
};

// --- Substructure search, fragments, editing: types ----------------------------------------
// Search modes an application may offer; no operation of the table takes one.
enum SSSMode : uint8_t { smSkeleton, smAtoms, smBonds, smAtomAndBonds };

// The kinds FragmentCount counts.
enum FrgType : uint8_t {
    NSglBnd,
    NCCSgl,
    NDblBnd,
    NCCDbl,
    NTrplBnd,
    NCCTrpl,
    NAroBnd,
    NBranch,
    XCnt,
    COOH,
    COO,
    NO2,
    AnyCO,
    AroCl,
    AroBr,
    AnyOH,
    PhOH,
    NH2,
    NHR,
    NR2,
    NCON,
    CN,
    CONR2,
    CHO,
    COX,
    AnySO,
    OCH3,
    NO,
    NNH2
};

// The text form of a fragment code, such as "C2O1O1C"; "ERROR" for a negative code.
std::string FragmentStr(int32_t code);
// --- end of substructure search, fragments, editing: types ---------------------------------

class TSubStrucQuery;
struct PreparedQuery;

// The Attrib bits every embedding carries from a query atom over to its host atom: an atom of a
// query ring lies on a ring of the host of that size. The chain bits describe where a query
// ends, not what the host has there, so a search that asks for them refuses a chain query in a
// ring.
constexpr uint8_t atRingBits = atRingOther | atRing5 | atRing6 | atRing | atMultiRing;

// What a search with a work budget found out.
enum TSubStrucOutcome : uint8_t { soNotFound, soFound, soUndecided };
// The pairings a bounded search tries by default: on any pair of tables they take well under
// two seconds (about 0.3 s on a 2026 server core).
constexpr int64_t SubStrucStepBudget = 5000000;

// A connection table: up to 63 atoms, each with its element, mass number, charge,
// coordinates and up to 10 bonds, with the structure's name and CAS number. Setters that
// change the table fire OnChange (through Changed) unless said otherwise.
class TCTab : public TComponent {
  public:
    // An empty table.
    explicit TCTab(TComponent* AOwner);

    // --- Whole table ------------------------------------------------------------------------
    void Clear();                        // empties everything; fires
    void CopyFrom(const TCTab& source);  // everything but the display words; fires
    void Changed();                      // calls OnChange when assigned

    // The number of atoms, the structure's name, and the unit of the coordinates; these
    // setters do not fire.
    int32_t GetNAtoms() const { return FNAtoms; }
    const std::string& GetStrucName() const { return FStrucName; }
    void SetStrucName(const std::string& value) { FStrucName = value; }
    CoordUnitType GetCoordUnit() const { return FCoordUnit; }
    void SetCoordUnit(CoordUnitType value) { FCoordUnit = value; }
    // The CAS number as text (n-nn-n); SetCASNr stores only a well-formed number with a right
    // check digit, and fires in every case.
    std::string GetCASNr() const;
    // False when no number is stored; GetCASNr then gives "0-00-0".
    bool HasCASNr() const { return FCASNr != 0; }
    void SetCASNr(const std::string& text);
    bool CheckCASNr(int32_t number) const;

    // --- Atom access ------------------------------------------------------------------------
    // Getters give 0 (or a cleared entry) for an atom outside 1..NAtoms, a slot outside 1..10 or
    // an axis outside 1..3; setters then do nothing. A setter that stores fires.
    uint8_t GetAtNum(int atom) const;
    void SetAtNum(int atom, uint8_t value);  // only 1..103
    uint8_t GetAtWeight(int atom) const;
    void SetAtWeight(int atom, uint8_t value);
    uint8_t GetAtFlag(int atom) const;
    void SetAtFlag(int atom, uint8_t value);
    uint8_t GetAttrib(int atom) const;
    void SetAttrib(int atom, uint8_t value);
    int8_t GetCharge(int atom) const;
    void SetCharge(int atom, int8_t value);
    uint8_t GetConnTo(int atom, int slot) const;
    void SetConnTo(int atom, int slot, uint8_t value);  // neighbours above 63 are refused
    uint8_t GetTypConn(int atom, int slot) const;
    void SetTypConn(int atom, int slot, uint8_t value);
    double GetCoords(int atom, int axis) const;
    void SetCoords(int atom, int axis, float value);
    CTElem GetAtomEntries(int atom) const;
    // Replaces the whole entry, display word included; neighbours above 63 become empty slots.
    void SetAtomEntries(int atom, const CTElem& entry);

    bool GetCoordsPresent() const;      // some coordinate is not 0
    void SetCoordsPresent(bool value);  // False zeroes every coordinate and fires
    // The number of atoms of the element.
    int AtomCount(uint8_t atomicNumber) const;

    // --- Atoms and bonds --------------------------------------------------------------------
    bool AddAtom(const CTElem& entry);  // False when full; enters only the new atom's side
    void DeleteAtom(int atom);          // the last atom takes its number; does not fire
    void EnterConn(int atom, int neighbour, int bondType);        // one direction of a bond
    bool MakeConnection(int atomA, int atomB, uint8_t bondType);  // type 0 removes the bond
    int CheckConnect(int atomA, int atomB) const;  // bond type A to B, 0 when not bonded
    // Enters every bond at its second atom as well.
    void MakeSymmetricConnections();
    // The bonds of the atom (its used connection slots); 0 outside 1..NAtoms.
    int GetNBonds(int atom) const;
    // The most bonds an atom has; atom receives the first atom with that many (it is left
    // unchanged when no atom has a bond).
    int MaxNBonds(int& atom) const;

    // --- Chemistry and geometry -------------------------------------------------------------
    int NrHAtoms(int atom) const;  // implicit and explicit hydrogens of the atom
    // The hydrogens of all atoms, as NrHAtoms counts them.
    int CalcMissingH() const;
    bool CalcMolecularFormula(Cform::TFormulaRec& formula) const;  // False: above 20 parts
    // The average molecular weight, with the hydrogens NrHAtoms counts.
    double CalcChemMolWeight() const;
    // What several facts of a table need of every atom, from one walk over the atoms.
    struct TAtomSums {
        int Hydrogens = 0;  // as CalcMissingH counts them
        int NetCharge = 0;  // the sum of the formal charges
        int Bonds = 0;      // as BondCount counts them
    };
    TAtomSums SumAtoms() const;
    // The two above with the hydrogens already counted (SumAtoms().Hydrogens or CalcMissingH()):
    // the count is the costly part of each.
    bool CalcMolecularFormula(Cform::TFormulaRec& formula, int hydrogens) const;
    double CalcChemMolWeight(int hydrogens) const;
    // The mean of the atoms' coordinates; 0 for an empty table.
    void CalcMolCenter(double& x, double& y, double& z) const;
    // Bounding box and mean of X and Y; the result is the mean two-dimensional bond length.
    double CalcMolExtents(double& minX, double& minY, double& maxX, double& maxY, double& meanX,
                          double& meanY) const;
    int FindAtomInBox(double x, double y, double z, double dx, double dy, double dz) const;
    void FindClosestAtom(double x, double y, double z, int& atom, double& distance) const;

    // --- Rings and attributes ---------------------------------------------------------------
    // None of these fires.
    int FindShortestRings(uint16_t startAtom, RingListType& rings);
    // The ring set: the shortest rings through every atom, each once by its atom set; a cage can
    // have more of them than bonds - atoms + 1. Every atom on a cycle is searched except the
    // atoms of two bonds in a row from a searched atom along one of its rings, whose shortest
    // rings all pass that atom.
    // (Skipping every two-bond atom of a ring once found leaves out the rings that are shortest
    // only through such atoms: the third bridge of a bicyclo[2.2.2] cage, the six-membered
    // ring around two fused three-membered rings.)
    // The list holds at most MaxRings rings; cut is set when the set has more (the list then
    // holds the first MaxRings found, and its count means "at least MaxRings").
    int FindSSSR(RingListType& rings, bool& cut);
    int FindSSSR(RingListType& rings);
    // The same set, order and cut as FindSSSR, leaving every flag as it is: for tables shared
    // between threads or read as const.
    int RingSet(RingListType& rings, bool& cut) const;
    int RingsInMolecule() const;  // bonds - atoms + 1
    int BondCount() const;        // each bond once
    int CalcAttributes();         // fills every Attrib; gives the size of the ring set
    void ClearAttributes();

    // --- Readers ----------------------------------------------------------------------------
    // Each reader starts at the current position and stops after the last line it consumed, so
    // records can be read in sequence; the clear-text readers drop what follows the last number
    // on its line. A file or stream of any size is read in constant memory.
    //
    // A True result promises a sound table: elements 0..103, every connection of type 1..4 and
    // entered at both atoms with the same type, at most 10 per atom, charges within
    // MinCharge..MaxCharge. A record that cannot give one is refused with False, keeping what
    // was read (no neighbour outside the table is ever stored): counts out of range, atom or
    // bond blocks that end before the counts line's numbers (at the end, at an "M  " or "$$$$"
    // line), a bond naming an atom outside the record or the atom itself, a bond type outside
    // 1..4 (entered as single), an atom with more than 10 bonds (the extra ones are not
    // entered), a bond listed twice with two types, a molfile charge code outside 0..7 (stored
    // as 0), a symbol holding a control or NUL byte, an "M  CHG" or "M  ISO" entry naming no
    // atom of the record or holding a value the table cannot hold, a value the table cannot
    // hold (stored as 0, never wrapped), a line longer than MaxLineLength or a record longer
    // than MaxRecordBytes (the reader then stops there). The symbols D and T are hydrogen of
    // mass 2 and 3.
    //
    // Molfile and SD record: the property block up to "M  END" is read; the first "M  CHG"
    // line supersedes the atom block's charges, the first "M  ISO" line its mass differences.
    // The V3000 layout is read into the same table. A line that begins with "$$$$" ends an SD
    // record.
    //
    // Molfile and block: fixed columns. A block whose atom count is outside 1..63 leaves the
    // table as it was; the molfile reader still takes the header's name (without a notice). The
    // only notice is Clear's, before filling. The block reader reads nothing past its bond
    // lines, so blocks can follow each other.
    bool ReadFromMDLCTabFile(TTextReader& f);
    bool ReadFromMDLCTabStream(TStream& stream);
    bool ReadFromMDLMolFile(TTextReader& f);
    bool ReadFromMDLMolStream(TStream& stream);
    // One SD record up to and including its "$$$$" line; fires at the end. Atom and bond lines
    // are read as blank-separated fields (numbers that touch are still told apart) and their
    // blocks end early at an "M  " or "$$$$" line, so wrong counts cannot swallow the next
    // record; a "$$$$" among the header lines ends a broken record (False). Data headers are
    // recognised by the name in angle brackets, also in the form other programs write
    // (">  <MELTP>  (1)"). A counts line (ending in V2000 or V3000) among the data items means
    // the "$$$$" line is missing: the record is refused and nothing after that line is taken
    // as its data, up to the next "$$$$". A refused record (atom count outside 1..63) leaves
    // the table as it was, its CAS number included. dataItems points to the first of
    // NumPropRecs entries (nullptr: data items are not kept); a value that is not a number is
    // not kept.
    bool ReadFromMDLSDFile(TTextReader& f, TPropRec* dataItems);
    // The clear-text layouts: the marker keyword ends at a blank or at the end of its line. A
    // negative atom count is refused before the table changes. An atom record with more than
    // 10 connections, a number that is not one, an atomic number outside 0..103, a mass number
    // or attribute outside 0..255, a charge outside MinCharge..MaxCharge or a connection of a
    // type outside 1..4 is refused with the atoms after it; a neighbour that does not exist
    // (dropped), a bond listed at one atom only or with two types, or fewer atoms than
    // announced also give False. The atoms read stay.
    bool ReadFromClearTextFile(TTextReader& f);
    bool ReadFromClearTextFileCTABG(TTextReader& f);
    bool ReadConnTabBody(TTextReader& f);
    // Why the last reader call returned False, in a few words for a message (such as "76 atoms;
    // at most 63 are supported"); a quoted line shows at most its first 60 characters. Empty
    // after a call that returned True.
    const std::string& GetReadError() const { return FReadError; }

    // --- Writers ----------------------------------------------------------------------------
    // The connection-table block: counts line, atom lines, bond lines (each bond once), the
    // charge and isotope property lines and "M  END"; coordinates as stored.
    void WriteToMDLCTabFile(TTextWriter& f) const;
    void WriteToMDLCTabStream(TStream& stream) const;
    // The /CONTAB layout that ReadFromClearTextFile reads.
    void WriteToClearTextFile(TTextWriter& f) const;
    // A molfile: the header block, then the connection-table block.
    //   progName  the program name of header line 2, columns 3-10; it is cut to 8 characters
    //             and the cut name is handed back;
    //   initials  the user's initials, header line 2, columns 1-2 (cut or padded to 2);
    //   regNo     the registry number, header line 2, columns 47-52 (after a zero scaling
    //             factor and energy); 0 or less leaves them out;
    //   comment   header line 3.
    // Header line 1 is StrucName. The date stamp of line 2 is the time of writing.
    void WriteToMDLMolFile(TTextWriter& f, std::string& progName, const std::string& initials,
                           int32_t regNo, const std::string& comment) const;
    void WriteToMDLMolStream(TStream& stream, std::string& progName, const std::string& initials,
                             int32_t regNo, const std::string& comment) const;
    // A compact record of the heavy-atom graph for topological-index programs:
    //   line 1  "MOL" id NAtoms bonds (bonds between atoms, each once)
    //   line 2  StrucName
    //   per atom: index, element symbol, hydrogen count (NrHAtoms), charge, number of
    //             neighbours k, then k pairs "neighbour type"
    //   last    "END"
    // Fields are separated by one blank; id is the caller's record number.
    void WriteToMolConnXFile(int32_t id, TTextWriter& f) const;

    // --- Substructure search and comparison (this table is the host) ------------------------
    // Every element of the query occurs at least as often here (atoms only, no implicit H).
    bool SumForContained(const TCTab& query) const;
    // True when the query occurs in this table: its atoms pair one-to-one with atoms here of
    // the same element, with all the query atom's Attrib bits and at least as many connections,
    // and each query bond falls on a bond here of the same type when compareBondTypes is set.
    // A query of several parts needs all of them. map (63 bytes, may be nullptr) receives 1 for
    // exactly the atoms of the embedding found, 0 elsewhere. An empty query is not found.
    bool SearchSubStruc(const TCTab& query, uint8_t* map, bool compareBondTypes) const;
    // The same with a query prepared once, for screening many hosts.
    bool SearchSubStruc(const TSubStrucQuery& query, uint8_t* map, bool compareBondTypes) const;
    // SearchSubStruc with a work budget of `budget` pairings, a pairing being one host atom
    // weighed for one query atom (the query atom under way when they run out finishes its host
    // atoms; a negative budget never runs out). soUndecided, with an all-zero map, when they run
    // out before the answer.
    TSubStrucOutcome SearchSubStrucBounded(const TSubStrucQuery& query, uint8_t* map,
                                           bool compareBondTypes,
                                           int64_t budget = SubStrucStepBudget) const;
    // Lists the atoms fitting the template in ascending order (entry 0 the count). Atomic number
    // and bond count: > 0 requires, < 0 excludes, 0 ignores. Bond types: an atom fits when it
    // has at least as many bonds of each listed type as the type is listed (0 entries ignored).
    void MatchAtomTemplate(int8_t atomicNumber, int8_t bondCount,
                           const PArray<uint8_t, 1, 10>& bondTypes, AtListType& list) const;
    // Sum of the flags of the items that differ: $0001 atom count, $0002 StrucName (case
    // ignored), $0004 coordinate unit, $0008 CAS number, then of any entry $0010 AtNum,
    // $0020 AtWeight, $0040 AtFlag, $0080 Attrib, $0100 Charge, $0200 X, $0400 Y, $0800 Z,
    // $1000 ConnTo, $2000 TypConn. 0 when equal.
    uint16_t CompareWith(const TCTab& other) const;
    bool ContainsUnconnectedAtom() const;

    // --- Fragment codes and counts ----------------------------------------------------------
    // The atom with its neighbours as a code; branching receives the bonds one step further
    // out. -1: the atom, or a neighbour, is not an element of the code table (an atom outside
    // the table counts as such); -2: more than four neighbours.
    int32_t FragmentCode(int atom, int32_t& branching) const;
    int FragmentCount(FrgType kind) const;  // 0 for a value outside FrgType

    // --- Editing (AtFlag is the join label; none of these fires) ----------------------------
    // Merges a fragment: its labelled atoms take the place of the highest-numbered table atom
    // with the same label, the others are appended. A labelled atom whose label no table atom
    // carries is appended too. Atoms beyond 63 are dropped together with their bonds.
    void JoinFragment(const TCTab& fragment);
    // Appends a fragment (nothing when the sum exceeds 63 atoms) and bonds each labelled table
    // atom to the new atoms with the same label.
    void LinkFragment(const TCTab& fragment);
    int StripfromChains();                     // leaves the ring skeleton; gives the atom count
    int FindNextEndAtom(int startAtom) const;  // first atom >= startAtom with one connection
    void RemoveHydrogen();
    void RotateWithPCA();  // X, Y onto the principal axes of the atoms, as whole numbers
    // --- end of substructure search, fragments, editing -------------------------------------

    TNotifyEvent OnChange;

  private:
    bool validAtom(int atom) const { return atom >= 1 && atom <= FNAtoms; }

    friend class TableReader;  // the readers (cstruct_readers.cpp)

    int32_t FNAtoms = 0;
    // Entries beyond both FNAtoms and FDirtyTo are cleared: Clear need not touch them. Raised
    // by the few writes that may reach past the atom count.
    int32_t FDirtyTo = 0;
    std::string FStrucName;
    std::string FReadError;
    int32_t FCASNr = 0;
    CoordUnitType FCoordUnit = cuUnknown;
    PArray<CTElem, 1, MaxAtoms> FAtoms;
};

// A query table prepared for SearchSubStruc: its atoms, bonds, ring count and search order are
// taken once, so screening many hosts does not repeat that work for each. Later changes to the
// query table are not seen.
class TSubStrucQuery {
  public:
    // Takes what the search needs from query; later changes to query are not seen.
    explicit TSubStrucQuery(const TCTab& query);
    ~TSubStrucQuery();
    TSubStrucQuery(const TSubStrucQuery&) = delete;
    TSubStrucQuery& operator=(const TSubStrucQuery&) = delete;

  private:
    friend class TCTab;
    friend TSubStrucOutcome ReadyAndSearch(TCTab& host, const TSubStrucQuery& query, uint8_t* map,
                                           bool compareBondTypes, bool aromatic, int64_t budget);
    std::unique_ptr<PreparedQuery> p_;
};

// Readies a table for the search the front ends run: Attrib computed by CalcAttributes (a query
// keeps only its atRingBits) and, with aromatic, the bonds of aromatic rings marked as type 4.
void PrepareForSearch(TCTab& tab, bool asQuery, bool aromatic);

// The search the front ends run, with a query readied by PrepareForSearch(query, true,
// aromatic): the host is readied only as far as the search will read it (no ring attributes for
// a query without ring atoms, no aromatic rings when any bond fits, neither for a host that lacks
// some element of the query), then searched with SearchSubStrucBounded.
TSubStrucOutcome ReadyAndSearch(TCTab& host, const TSubStrucQuery& query, uint8_t* map,
                                bool compareBondTypes, bool aromatic,
                                int64_t budget = SubStrucStepBudget);

// Puts TCTab on the palette page "QEL-Chem".
void Register();

}  // namespace qel::Cstruct
