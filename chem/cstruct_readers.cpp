// Readers of molfiles, connection-table blocks, SD records and the clear-text layouts.
//
// Beyond the plain column rules, every reader guards the table: a bond naming an atom outside
// the record's atoms, or an atom bonded to itself, is passed over and makes the result False; an
// SD record stops its atom and bond blocks at an "M  " or "$$$$" line, so a record with wrong
// counts cannot swallow the next one.
#include <algorithm>
#include <array>
#include <cmath>

#include "chem/cdata.h"
#include "chem/cstruct.h"
#include "chem/cstruct_entries.h"
#include "chem/cstruct_scan.h"

namespace qel::Cstruct {

using scan::TextCursor;

namespace {

// The element whose symbol equals s exactly, as Cdata::AtomicNumber, through a table of the
// one- and two-letter symbols built once.
int atomicNumber(std::string_view s) {
    if (s.size() > 2) return Cdata::AtomicNumber(std::string(s));
    if (s.empty() || (s.size() == 2 && s[1] == '\0')) return 0;
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> t{};
        for (int z = 103; z >= 1; --z) {
            const std::string sym = Cdata::CElemSymb(z);
            if (sym.empty() || sym.size() > 2) continue;
            const unsigned key = static_cast<unsigned char>(sym[0]) << 8 |
                                 (sym.size() > 1 ? static_cast<unsigned char>(sym[1]) : 0u);
            t[key] = static_cast<uint8_t>(z);  // the lowest number wins, as in a scan from 1
        }
        return t;
    }();
    const unsigned key = static_cast<unsigned char>(s[0]) << 8 |
                         (s.size() > 1 ? static_cast<unsigned char>(s[1]) : 0u);
    return table[key];
}

constexpr const char* kItemNames[NumPropRecs] = {
    "MELTP", "BOILP", "DENSI", "REFRX", "LGKOC", "ACCOF", "WAALA", "WAALB", "WSOLU", "DHF0",
    "DFF0",  "LOGKF", "ENTR0", "LOGHY", "DIPOL", "HEATV", "MOLVL", "RETIX", "CRITT", "POLAR"};

// The field name of an SD data header ("> <NAME>", also with the extra text other programs put
// around it), or empty for any other line.
std::string_view dataFieldName(std::string_view line) {
    if (line.empty() || line[0] != '>') return {};
    const size_t open = line.find('<');
    if (open == std::string_view::npos) return {};
    const size_t close = line.find('>', open + 1);
    if (close == std::string_view::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

// Nearest integer, halves to even, for 0 <= v < 2^51: adding 2^52 leaves no fraction bits, so
// the addition itself rounds in the default rounding mode.
double roundHalfEven(double v) {
    constexpr double kShift = 4503599627370496.0;  // 2^52
    volatile double shifted = v + kShift;
    return shifted - kShift;
}

bool isRecordEnd(std::string_view line) { return scan::TrimBlanks(line) == "$$$$"; }

// The clear-text layouts start after a "/" followed by a keyword; the keyword ends at a blank
// (which it includes) or at the end of its line, and only its first 8 characters count.
void findMarker(TextCursor& in, std::string_view keyword) {
    char c = 0;
    for (;;) {
        do {
            if (!in.ReadChar(c)) return;
        } while (c != '/');
        std::string word;
        while (in.ReadChar(c) && c != '\n') {
            if (word.size() < 8) word += c;
            if (c == ' ') break;
        }
        if (word.find(keyword) != std::string::npos) return;
    }
}

// Name lines of the clear-text layouts: the first character of each is dropped.
void readNameLines(TextCursor& in, int64_t count, std::string& name) {
    std::string_view line;
    for (int64_t i = 0; i < count && in.ReadLine(line); ++i)
        if (line.size() > 1) name.append(line.substr(1));
}

bool readInts(TextCursor& in, std::initializer_list<int32_t*> values) {
    for (int32_t* v : values)
        if (!in.ReadInt(*v)) return false;
    return true;
}

// The counts line of the clear-text layouts: the number of lines and of atoms.
bool readCounts(TextCursor& in, int32_t& lines, int32_t& atoms) {
    if (in.Eof()) return false;
    const bool read = readInts(in, {&lines, &atoms});
    in.SkipLine();
    return read && lines > 0;
}

bool readReals(TextCursor& in, std::initializer_list<double*> values) {
    for (double* v : values)
        if (!in.ReadReal(*v)) return false;
    return true;
}

}  // namespace

void TCTab::setReadAtom(int atom, std::string_view symbol, int massDiff, int chargeCode) {
    CTElem& e = FAtoms[atom];
    e.AtNum = static_cast<uint8_t>(atomicNumber(symbol));
    // Kept to the low 8 bits, also for a mass difference far out of range.
    e.AtWeight = static_cast<uint8_t>(static_cast<uint32_t>(Cdata::IntAtWeight(e.AtNum)) +
                                      static_cast<uint32_t>(massDiff));
    e.Charge =
        static_cast<int8_t>(chargeCode >= 1 && chargeCode <= 7 ? 4 - chargeCode : chargeCode);
}

void TCTab::enterReadBond(int a, int b, int bondType, bool& ok) {
    if (bondType > btAromatic || bondType < 0) {
        ok = false;
        bondType = btSingle;
    }
    if (a < 1 || a > FNAtoms || b < 1 || b > FNAtoms || a == b) {
        ok = false;
        return;
    }
    entries::EnterConn(FAtoms[a], b, bondType);
}

// Moves the lower corner of the bounding box to 0 and scales to whole numbers of at most 32767,
// the same scale on every axis.
void TCTab::placeCoordinates(const double (*raw)[3]) {
    double lo[3] = {1e10, 1e10, 1e10}, hi[3] = {-1e10, -1e10, -1e10};
    for (int i = 1; i <= FNAtoms; ++i)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], raw[i][a]);
            hi[a] = std::max(hi[a], raw[i][a]);
        }
    auto fit = [&](int a, double extent) {
        return hi[a] - lo[a] > 1e-6 ? extent / (hi[a] - lo[a]) : 0.0;
    };
    double scale = std::max(fit(0, 800), fit(1, 600));
    for (int i = 1; i <= FNAtoms; ++i)
        for (int a = 0; a < 3; ++a)
            if ((raw[i][a] - lo[a]) * scale > 32767) scale = 32767 / (raw[i][a] - lo[a]);
    for (int i = 1; i <= FNAtoms; ++i)
        for (int a = 0; a < 3; ++a)
            FAtoms[i].Coords[a + 1] =
                static_cast<float>(roundHalfEven((raw[i][a] - lo[a]) * scale));
}

bool TCTab::dropDanglingBonds() {
    bool dropped = false;
    for (int i = 1; i <= FNAtoms; ++i) {
        CTElem& e = FAtoms[i];
        int to = 1;
        for (int k = 1; k <= MaxConn; ++k) {
            const uint8_t b = e.ConnTo[k];
            if (b == 0) continue;
            if (b > FNAtoms || b == i) {
                dropped = true;
                continue;
            }
            e.ConnTo[to] = b;
            e.TypConn[to++] = e.TypConn[k];
        }
        for (; to <= MaxConn; ++to) e.ConnTo[to] = e.TypConn[to] = 0;
    }
    return dropped;
}

bool TCTab::readCTabBlock(TextCursor& in) {
    std::string_view line;
    in.ReadLine(line);
    const int n = scan::IntField(line, 1, 3);
    const int m = scan::IntField(line, 4, 3);
    if (n < 1 || n > MaxAtoms) return false;
    bool ok = true;
    Clear();
    FNAtoms = n;
    double raw[MaxAtoms + 1][3] = {};
    for (int i = 1; i <= n && in.ReadLine(line); ++i) {
        raw[i][0] = scan::RealField(line, 1, 10);
        raw[i][1] = scan::RealField(line, 11, 10);
        raw[i][2] = scan::RealField(line, 21, 10);
        setReadAtom(i, scan::TrimBlanks(scan::Columns(line, 32, 3)), scan::IntField(line, 35, 2),
                    scan::IntField(line, 37, 3));
    }
    int j = 0;
    for (; j < m && in.ReadLine(line); ++j)
        enterReadBond(scan::IntField(line, 1, 3), scan::IntField(line, 4, 3),
                      scan::IntField(line, 7, 3), ok);
    if (j >= m) {
        MakeSymmetricConnections();
        placeCoordinates(raw);
    }
    return ok;
}

// "M  CHG" lines of an SD record supersede the atom block's charges, as the format defines: the
// first one clears them all. Writers that keep charges only there would otherwise lose them. (A
// molfile reader stops after the bond block, so it leaves these lines to its caller.)
void TCTab::readChargeLine(std::string_view line, bool& first) {
    if (!line.starts_with("M  CHG")) return;
    if (first)
        for (int i = 1; i <= FNAtoms; ++i) FAtoms[i].Charge = 0;
    first = false;
    scan::LineFields fields(line.substr(6));
    const int32_t pairs = std::clamp(fields.Int(), 0, 8);
    for (int k = 0; k < pairs; ++k) {
        const int32_t atom = fields.Int(), charge = fields.Int();
        if (atom >= 1 && atom <= FNAtoms && charge >= -15 && charge <= 15)
            FAtoms[atom].Charge = static_cast<int8_t>(charge);
    }
}

bool TCTab::readMolfile(TextCursor& in) {
    std::string_view line;
    in.ReadLine(line);
    const std::string name(line);
    in.SkipLine();
    in.SkipLine();
    const bool ok = readCTabBlock(in);
    // Also after a refused block: the name then labels the table the caller reports as refused.
    FStrucName = name;
    return ok;
}

bool TCTab::readSDRecord(TextCursor& in, TPropRec* dataItems) {
    // Name, two header lines and the counts line; a "$$$$" among them ends a broken record.
    std::string name;
    std::string_view line;
    int n = 0, m = 0;
    bool ended = false;
    for (int h = 0; h < 4 && !ended && in.ReadLine(line); ++h) {
        ended = isRecordEnd(line);
        if (h == 0) name = line;
        if (h == 3) n = scan::IntField(line, 1, 3), m = scan::IntField(line, 4, 3);
    }
    if (ended) n = 0;
    const bool accepted = n >= 1 && n <= MaxAtoms;
    bool ok = accepted;
    if (accepted) {
        Clear();
        FStrucName = name;
        FNAtoms = n;
        readSDBlocks(in, m, ok);
    }
    if (dataItems)
        for (int k = 0; k < NumPropRecs; ++k) dataItems[k].Name.clear();
    bool firstCharges = true;
    while (!ended && in.ReadLine(line) && !isRecordEnd(line)) {
        if (accepted) readChargeLine(line, firstCharges);
        const std::string_view field = dataFieldName(line);
        if (field.empty()) continue;
        const bool cas = field == "CAS_RN" || field == "CASREGNR";
        const auto item = std::find(std::begin(kItemNames), std::end(kItemNames), field);
        if (!cas && item == std::end(kItemNames)) continue;
        std::string_view value;
        if (!in.ReadLine(value) || isRecordEnd(value)) break;
        // The CAS number of a refused record must not land on the structure left in the table.
        if (cas) {
            if (accepted) SetCASNr(std::string(value));
            continue;
        }
        double v = 0;
        if (!dataItems || scan::ParseReal(scan::TrimBlanks(value), v) == 0) continue;
        TPropRec* free = std::find_if(dataItems, dataItems + NumPropRecs,
                                      [](const TPropRec& p) { return p.Name.empty(); });
        if (free != dataItems + NumPropRecs) {
            free->Name = *item;
            free->Value = v;
        }
    }
    Changed();
    return ok;
}

// Atom and bond lines of an SD record, read as blank-separated fields. Both blocks end early at
// an "M  " or "$$$$" line, which is left for the data-item scan.
void TCTab::readSDBlocks(TextCursor& in, int bonds, bool& ok) {
    auto nextLine = [&in](std::string_view& line) {
        if (!in.PeekLine(line) || (!line.empty() && (line[0] == 'M' || line[0] == '$') &&
                                   (line.starts_with("M  ") || line.starts_with("$$$$"))))
            return false;
        in.SkipLine();
        return true;
    };
    std::string_view line;
    double raw[MaxAtoms + 1][3] = {};
    for (int i = 1; i <= FNAtoms && nextLine(line); ++i) {
        scan::LineFields fields(line);
        for (double& c : raw[i]) c = fields.Real();
        // The blank before the symbol and two characters of it: longer symbols are cut.
        const std::string_view symbol = scan::TrimBlanks(fields.Chars(3));
        const int32_t massDiff = fields.Int();
        setReadAtom(i, symbol, massDiff, fields.Int());
    }
    for (int j = 1; j <= bonds && nextLine(line); ++j) {
        scan::LineFields fields(line);
        const int32_t a = fields.Int(), b = fields.Int();
        enterReadBond(a, b, fields.Int(), ok);
    }
    if (!in.Eof()) {
        MakeSymmetricConnections();
        placeCoordinates(raw);
    }
}

bool TCTab::readConnTabBody(TextCursor& in) {
    int32_t lines = 0, n = 0;
    if (!readCounts(in, lines, n)) {
        Changed();
        return false;
    }
    bool ok = true;
    Clear();
    readNameLines(in, int64_t{lines} - 2 * int64_t{n}, FStrucName);
    for (int32_t i = 0; i < n && ok && !in.Eof(); ++i) {
        int32_t index = 0, atNum = 0, mass = 0, attrib = 0, charge = 0, k = 0;
        double x = 0, y = 0, z = 0;
        ok = readInts(in, {&index, &atNum, &mass, &attrib, &charge}) &&
             readReals(in, {&x, &y, &z}) && in.ReadInt(k) && k >= 0 && k <= MaxConn;
        CTElem e;
        ClearCTElem(e);
        int32_t v = 0;
        for (int s = 1; s <= k && ok; ++s) {
            ok = in.ReadInt(v);
            e.ConnTo[s] = static_cast<uint8_t>(v >= 0 && v <= MaxAtoms ? v : 0);
        }
        for (int s = 1; s <= k && ok; ++s) {
            ok = in.ReadInt(v);
            e.TypConn[s] = static_cast<uint8_t>(v);
        }
        if (!ok) break;
        e.AtNum = static_cast<uint8_t>(atNum);
        e.AtWeight = static_cast<uint8_t>(mass);
        e.Attrib = static_cast<uint8_t>(attrib);
        e.Charge = static_cast<int8_t>(charge);
        e.Coords[1] = static_cast<float>(x);
        e.Coords[2] = static_cast<float>(y);
        e.Coords[3] = static_cast<float>(z);
        ok = AddAtom(e);
    }
    if (FNAtoms < n) ok = false;
    if (dropDanglingBonds()) ok = false;
    Changed();
    return ok;
}

bool TCTab::readCTABGBody(TextCursor& in) {
    int32_t lines = 0, n = 0;
    if (!readCounts(in, lines, n)) {
        Changed();
        return false;
    }
    bool ok = true;
    Clear();
    readNameLines(in, int64_t{lines} - int64_t{n}, FStrucName);
    for (int32_t i = 0; i < n && ok && !in.Eof(); ++i) {
        int32_t atNum = 0, mass = 0, attrib = 0, charge = 0;
        double x = 0, y = 0;
        int32_t conn[2 * 8] = {};
        ok = readInts(in, {&atNum, &mass, &attrib, &charge}) && readReals(in, {&x, &y});
        for (int s = 0; s < 16 && ok; ++s) ok = in.ReadInt(conn[s]);
        if (!ok) break;
        CTElem e;
        ClearCTElem(e);
        e.AtNum = static_cast<uint8_t>(atNum);
        e.AtWeight = static_cast<uint8_t>(mass);
        e.Attrib = static_cast<uint8_t>(attrib);
        e.Charge = static_cast<int8_t>(charge);
        e.Coords[1] = static_cast<float>(x);
        e.Coords[2] = static_cast<float>(y);
        for (int s = 1; s <= 8; ++s) {
            const int32_t b = conn[s - 1];
            e.ConnTo[s] = static_cast<uint8_t>(b >= 0 && b <= MaxAtoms ? b : 0);
            e.TypConn[s] = static_cast<uint8_t>(conn[s + 7]);
        }
        ok = AddAtom(e);
    }
    if (FNAtoms < n) ok = false;
    if (dropDanglingBonds()) ok = false;
    Changed();
    return ok;
}

bool TCTab::ReadFromMDLCTabFile(TTextReader& f) {
    scan::TextFileLines src(f);
    TextCursor in(src);
    return readCTabBlock(in);
}

bool TCTab::ReadFromMDLCTabStream(TStream& stream) {
    scan::StreamLines src(stream);
    TextCursor in(src);
    return readCTabBlock(in);
}

bool TCTab::ReadFromMDLMolFile(TTextReader& f) {
    scan::TextFileLines src(f);
    TextCursor in(src);
    return readMolfile(in);
}

bool TCTab::ReadFromMDLMolStream(TStream& stream) {
    scan::StreamLines src(stream);
    TextCursor in(src);
    return readMolfile(in);
}

bool TCTab::ReadFromMDLSDFile(TTextReader& f, TPropRec* dataItems) {
    scan::TextFileLines src(f);
    TextCursor in(src);
    return readSDRecord(in, dataItems);
}

bool TCTab::ReadConnTabBody(TTextReader& f) {
    scan::TextFileLines src(f);
    TextCursor in(src);
    return readConnTabBody(in);
}

bool TCTab::ReadFromClearTextFile(TTextReader& f) {
    scan::TextFileLines src(f);
    TextCursor in(src);
    findMarker(in, "CONTAB");
    const bool ok = readConnTabBody(in);
    Changed();
    return ok;
}

bool TCTab::ReadFromClearTextFileCTABG(TTextReader& f) {
    scan::TextFileLines src(f);
    TextCursor in(src);
    findMarker(in, "CTABG");
    return readCTABGBody(in);
}

}  // namespace qel::Cstruct
