// Readers of molfiles, connection-table blocks, SD records and the clear-text layouts.
//
// Beyond the plain column rules, every reader guards the table: what the table cannot hold
// soundly (a bond naming an atom outside the record, a bond type outside 1..4, an eleventh
// bond, a charge out of range) is not stored and makes the result False with a reason; atom and
// bond blocks stop at an "M  " or "$$$$" line, so a record with wrong counts cannot swallow the
// next one.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <utility>

#include "chem/cdata.h"
#include "chem/cstruct.h"
#include "chem/cstruct_entries.h"
#include "chem/cstruct_readers_internal.h"
#include "chem/cstruct_scan.h"
#include "platform/core/rtl.h"

namespace qel::Cstruct {

using scan::TextCursor;

namespace {

// The element whose symbol equals s exactly, as Cdata::AtomicNumber, through a table of the
// one- and two-letter symbols built once. Inlined: it is asked for every atom line.
[[gnu::always_inline]] inline int atomicNumber(std::string_view s) {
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

// Deuterium and tritium are hydrogen with their mass numbers.
bool isHydrogenIsotope(std::string_view s) { return s == "D" || s == "T"; }

// Cdata::IntAtWeight by a table built once.
int32_t nominalWeight(uint8_t atomicNumber) {
    static const std::array<int32_t, 256> table = [] {
        std::array<int32_t, 256> t{};
        for (int z = 0; z < 256; ++z) t[z] = Cdata::IntAtWeight(z);
        return t;
    }();
    return table[atomicNumber];
}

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

// The counts line of the clear-text layouts: the number of lines and of atoms. Empty when they
// are sound, otherwise why not.
std::string readCounts(TextCursor& in, int32_t& lines, int32_t& atoms) {
    if (in.Eof()) return "no record found";
    const bool read = readInts(in, {&lines, &atoms});
    in.SkipLine();
    if (!read) return "no line and atom counts";
    if (lines <= 0) return "line count " + std::to_string(lines) + " is not positive";
    if (atoms < 0) return "atom count " + std::to_string(atoms) + " is negative";
    return {};
}

bool readReals(TextCursor& in, std::initializer_list<double*> values) {
    for (double* v : values)
        if (!in.ReadReal(*v)) return false;
    return true;
}

}  // namespace

int mdl::ElementOf(std::string_view symbol) {
    return isHydrogenIsotope(symbol) ? 1 : atomicNumber(symbol);
}

bool TableReader::refuse(std::string reason) {
    if (t_.FReadError.empty()) t_.FReadError = std::move(reason);
    return false;
}

// A reader's result: a source that had to stop short refuses the record too, and that is the
// reason to give (whatever else went wrong followed from it).
bool TableReader::finishRead(const TextCursor& in, bool ok) {
    if (!in.Overflow().empty()) {
        t_.FReadError = in.Overflow();
        return false;
    }
    if (ok) t_.FReadError.clear();
    return ok;
}

namespace {

// The atomic number of a symbol and the mass number its mass difference counts from.
[[gnu::always_inline]] inline uint8_t elementOf(std::string_view symbol, int32_t& nominal) {
    uint8_t z = static_cast<uint8_t>(atomicNumber(symbol));
    nominal = nominalWeight(z);
    if (z == 0 && isHydrogenIsotope(symbol)) {
        z = 1;
        nominal = symbol == "D" ? 2 : 3;
    }
    return z;
}

}  // namespace

const uint16_t* mdl::UsualElements() {
    static const std::array<uint16_t, scan::kSymbolIndices> table = [] {
        std::array<uint16_t, scan::kSymbolIndices> t{};
        for (char capital = 'A'; capital <= 'Z'; ++capital)
            for (const char second : std::string_view(" abcdefghijklmnopqrstuvwxyz")) {
                const char text[2] = {capital, second};
                int32_t nominal = 0;
                const uint8_t z = elementOf(std::string_view(text, second == ' ' ? 1 : 2), nominal);
                t[scan::SymbolIndex(capital, second)] =
                    static_cast<uint16_t>(z | (static_cast<uint32_t>(nominal) & 0xFF) << 8);
            }
        return t;
    }();
    return table.data();
}

bool TableReader::setReadAtom(int atom, std::string_view symbol, int massDiff, int chargeCode) {
    CTElem& e = t_.FAtoms[atom];
    int32_t nominal = 0;
    e.AtNum = elementOf(symbol, nominal);
    // Kept to the low 8 bits, also for a mass difference far out of range.
    e.AtWeight =
        static_cast<uint8_t>(static_cast<uint32_t>(nominal) + static_cast<uint32_t>(massDiff));
    // A symbol cut short by a control or NUL byte would read as another element or none; no
    // element's symbol holds one, so only a symbol without an element is looked at.
    if (e.AtNum == 0 && mdl::HasControlByte(symbol))
        return refuse("the symbol of " + mdl::AtomText(atom) + " holds a control byte");
    if (chargeCode < 0 || chargeCode > 7) {
        e.Charge = 0;
        return refuse("charge code " + std::to_string(chargeCode) + " of " + mdl::AtomText(atom) +
                      "; codes are 0 to 7");
    }
    e.Charge = static_cast<int8_t>(chargeCode == 0 ? 0 : 4 - chargeCode);
    return true;
}

bool TableReader::enterReadBond(int a, int b, int bondType) {
    bool ok = true;
    if (bondType < btSingle || bondType > btAromatic) {
        ok = refuse(mdl::BondText(a, b) + " has type " + std::to_string(bondType) +
                    "; types are 1 to 4");
        bondType = btSingle;
    }
    if (a < 1 || a > t_.FNAtoms || b < 1 || b > t_.FNAtoms || a == b)
        return refuse(mdl::BondText(a, b) + " names no other atom of the " +
                      std::to_string(t_.FNAtoms) + " atoms");
    // Listed twice (in either direction) with different types: which one was meant is unknown.
    // The entry is still made, as the lists of a refused record show what was read.
    const int listed = t_.CheckConnect(a, b), reverse = t_.CheckConnect(b, a);
    if ((listed != 0 && listed != bondType) || (reverse != 0 && reverse != bondType))
        ok = refuse(mdl::BondText(a, b) + " is listed twice with different types");
    if (!entries::EnterConn(t_.FAtoms[a], b, bondType))
        return refuse(mdl::AtomText(a) + " has more than " + std::to_string(MaxConn) + " bonds");
    return ok;
}

// Enters the bonds of a block once it has been read. A sound block (bonds between atoms of the
// table, types 1 to 4, no pair twice, at most MaxConn per atom) takes both directions of each
// bond at once: first every bond at its first atom in line order, then at its second atom in
// the order of the first, which is the order the one-sided entries and the symmetric pass give.
// Anything else takes that path, with its reasons; a block that ended early keeps the one-sided
// entries.
bool TableReader::enterReadBonds(const int32_t (*bonds)[3], int count, bool complete) {
    if (complete && enterSoundBonds(bonds, count)) return true;
    bool ok = true;
    for (int k = 0; k < count; ++k) ok &= enterReadBond(bonds[k][0], bonds[k][1], bonds[k][2]);
    if (!complete) return ok;
    t_.MakeSymmetricConnections();
    return finishConnections() && ok;
}

namespace {

// The bonds' entries at their second atoms, in the order of the first atoms, once every atom is
// known to have room for them: each follows the atom's own entries (used) and those of the first
// atoms below its own (second holds an atom's partners on that side), so each bond's slot is
// known on its own, without a pass over each atom's few bonds. False, with none entered, when a
// list would overflow.
[[gnu::always_inline]] inline bool enterSecondEntries(const int32_t (*bonds)[3], int count, int n,
                                                      const int* used, const uint64_t* second,
                                                      PArray<CTElem, 1, MaxAtoms>& atoms) {
    for (int i = 1; i <= n; ++i)
        if (used[i] + std::popcount(second[i]) > MaxConn) return false;
    for (int k = 0; k < count; ++k) {
        const int32_t a = bonds[k][0], b = bonds[k][1];
        const int slot = used[b] + std::popcount(second[b] & ((uint64_t{1} << a) - 1)) + 1;
        atoms[b].ConnTo[slot] = static_cast<uint8_t>(a);
        atoms[b].TypConn[slot] = static_cast<uint8_t>(bonds[k][2]);
    }
    return true;
}

// A copy for the processors that count bits in one instruction, chosen at run time by a flag:
// a resolver run while the library is relocated (target_clones) would run before a sanitizer's
// runtime is ready.
__attribute__((target("popcnt"))) bool enterSecondEntriesCounting(
    const int32_t (*bonds)[3], int count, int n, const int* used, const uint64_t* second,
    PArray<CTElem, 1, MaxAtoms>& atoms) {
    return enterSecondEntries(bonds, count, n, used, second, atoms);
}

const bool kPopcount = __builtin_cpu_supports("popcnt");

bool enterSecondSides(const int32_t (*bonds)[3], int count, int n, const int* used,
                      const uint64_t* second, PArray<CTElem, 1, MaxAtoms>& atoms) {
    return kPopcount ? enterSecondEntriesCounting(bonds, count, n, used, second, atoms)
                     : enterSecondEntries(bonds, count, n, used, second, atoms);
}

}  // namespace

bool TableReader::enterSoundBonds(const int32_t (*bonds)[3], int count) {
    // Only the rows of the table's atoms are cleared and used: a bond naming another is refused
    // before its row is looked at.
    const int n = t_.FNAtoms;
    // Held here: through t_, every byte stored would make the compiler fetch the table again.
    PArray<CTElem, 1, MaxAtoms>& atoms = t_.FAtoms;
    // bonded: the atoms bonded to each atom; second: the first atoms of the bonds it is the
    // second atom of; used: its entries made so far.
    uint64_t bonded[MaxAtoms + 1], second[MaxAtoms + 1];
    int used[MaxAtoms + 1];
    std::fill_n(bonded, n + 1, 0);
    std::fill_n(second, n + 1, 0);
    std::fill_n(used, n + 1, 0);
    const auto refused = [&] {
        // The lists were empty: the one-sided path starts from them as they were.
        for (int i = 1; i <= n; ++i)
            for (int s = 1; s <= used[i]; ++s) atoms[i].ConnTo[s] = atoms[i].TypConn[s] = 0;
        return false;
    };
    // The range tests of a bond combined, one branch for all: blocks are almost always sound. The
    // unsigned differences put 0 and negative numbers above every bound.
    const auto above = [](int32_t v, int bound) {
        return static_cast<uint32_t>(v - 1) >= static_cast<uint32_t>(bound);
    };
    for (int k = 0; k < count; ++k) {
        const int32_t a = bonds[k][0], b = bonds[k][1], t = bonds[k][2];
        const bool bad = above(a, n) | above(b, n) | (a == b) | above(t, btAromatic);
        if (bad || (bonded[a] >> b & 1) || used[a] == MaxConn) return refused();
        bonded[a] |= uint64_t{1} << b;
        bonded[b] |= uint64_t{1} << a;
        second[b] |= uint64_t{1} << a;
        const int slot = ++used[a];
        atoms[a].ConnTo[slot] = static_cast<uint8_t>(b);
        atoms[a].TypConn[slot] = static_cast<uint8_t>(t);
    }
    return enterSecondSides(bonds, count, n, used, second, atoms) || refused();
}

// Moves the lower corner of the bounding box to 0 and scales to whole numbers of at most 32767,
// the same scale on every axis.
void TableReader::placeCoordinates(const double (*raw)[3], const RawBounds& bounds) {
    const double(&lo)[3] = bounds.lo;
    const double(&hi)[3] = bounds.hi;
    auto fit = [&](int a, double extent) {
        return hi[a] - lo[a] > 1e-6 ? extent / (hi[a] - lo[a]) : 0.0;
    };
    double scale = std::max(fit(0, 800), fit(1, 600));
    // An atom can only need a smaller scale when the whole extent of an axis does (every
    // raw - lo is at most hi - lo); most structures are flat enough to skip the atoms.
    bool beyond = false;
    for (int a = 0; a < 3; ++a) beyond |= (hi[a] - lo[a]) * scale > 32767;
    for (int i = 1; beyond && i <= t_.FNAtoms; ++i)
        for (int a = 0; a < 3; ++a)
            if ((raw[i][a] - lo[a]) * scale > 32767) scale = 32767 / (raw[i][a] - lo[a]);
    // Round as the platform's Round does (to nearest, halves to even), inline: the values lie in
    // 0..32767, where adding and taking away 2^52 leaves the nearest whole number.
    constexpr double kWhole = 4503599627370496.0;
    const int n = t_.FNAtoms;
    PArray<CTElem, 1, MaxAtoms>& atoms = t_.FAtoms;
#if defined(__SSE2__)
    // X and Y side by side, each lane the same operations as Z's.
    const __m128d scales = _mm_set1_pd(scale), whole = _mm_set1_pd(kWhole);
    const __m128d loXY = _mm_loadu_pd(lo);
    for (int i = 1; i <= n; ++i) {
        const __m128d xy =
            _mm_add_pd(_mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(raw[i]), loXY), scales), whole);
        _mm_storel_pi(reinterpret_cast<__m64*>(&atoms[i].Coords[1]),
                      _mm_cvtpd_ps(_mm_sub_pd(xy, whole)));
        const double z = (raw[i][2] - lo[2]) * scale + kWhole;
        atoms[i].Coords[3] = static_cast<float>(z - kWhole);
    }
#else
    for (int i = 1; i <= n; ++i)
        for (int a = 0; a < 3; ++a) {
            const double shifted = (raw[i][a] - lo[a]) * scale + kWhole;
            atoms[i].Coords[a + 1] = static_cast<float>(shifted - kWhole);
        }
#endif
}

// Drops neighbours outside the table, then checks that every bond is listed at both of its
// atoms with one type (a list that was full refused the partner side of a bond).
bool TableReader::finishConnections() {
    bool ok = true;
    for (int i = 1; i <= t_.FNAtoms; ++i) {
        CTElem& e = t_.FAtoms[i];
        int to = 1;
        for (int k = 1; k <= MaxConn; ++k) {
            const uint8_t b = e.ConnTo[k];
            if (b == 0) continue;
            if (b > t_.FNAtoms || b == i) {
                ok = refuse(mdl::BondText(i, b) + " names no other atom of the " +
                            std::to_string(t_.FNAtoms) + " atoms");
                continue;
            }
            e.ConnTo[to] = b;
            e.TypConn[to++] = e.TypConn[k];
        }
        for (; to <= MaxConn; ++to) e.ConnTo[to] = e.TypConn[to] = 0;
    }
    for (int i = 1; i <= t_.FNAtoms; ++i)
        for (int k = 1; k <= MaxConn && t_.FAtoms[i].ConnTo[k] != 0; ++k) {
            const int j = t_.FAtoms[i].ConnTo[k];
            if (t_.CheckConnect(j, i) == t_.FAtoms[i].TypConn[k]) continue;
            return refuse(
                entries::UsedSlots(t_.FAtoms[j]) == MaxConn
                    ? mdl::AtomText(j) + " has more than " + std::to_string(MaxConn) + " bonds"
                    : mdl::BondText(i, j) + " is listed at one atom only or with two types");
        }
    return ok;
}

bool TableReader::readCTabBlock(TextCursor& in, bool properties) {
    std::string_view line;
    if (!in.ReadLine(line)) return refuse("no counts line");
    const int n = scan::IntField(line, 1, 3);
    const int m = scan::IntField(line, 4, 3);
    bool filled = false;
    if (properties && (mdl::IsV3000(line) || (n > MaxAtoms && foldH_)))
        return readWide(in, std::string(line), filled);
    if (n < 1 || n > MaxAtoms) return refuse(mdl::AtomCountError(n, line));
    bool ok = true;
    t_.Clear();
    t_.FNAtoms = n;
    // The next line of a block, unless the block has ended.
    auto blockLine = [&in](std::string_view& l) { return in.PeekLine(l) && !mdl::EndsBlock(l); };
    double raw[MaxAtoms + 1][3] = {};
    RawBounds bounds;
    int i = 1;
    for (; i <= n && blockLine(line); ++i) {
        in.SkipLine();
        raw[i][0] = scan::RealField(line, 1, 10);
        raw[i][1] = scan::RealField(line, 11, 10);
        raw[i][2] = scan::RealField(line, 21, 10);
        bounds.Take(raw[i]);
        ok &= setReadAtom(i, TrimBlanks(scan::Columns(line, 32, 3)), scan::IntField(line, 35, 2),
                          scan::IntField(line, 37, 3));
        if (x_) keepParity(i, scan::IntField(line, 40, 3));
    }
    if (i <= n)
        return refuse("atom block ends after " + std::to_string(i - 1) + " of " +
                      std::to_string(n) + " atoms");
    int32_t bonds[mdl::kMaxBondLines][3];
    int j = 0;
    for (; j < m && blockLine(line); ++j) {
        in.SkipLine();
        bonds[j][0] = scan::IntField(line, 1, 3);
        bonds[j][1] = scan::IntField(line, 4, 3);
        bonds[j][2] = scan::IntField(line, 7, 3);
        if (x_) keepBondStereo(bonds[j][0], bonds[j][1], scan::IntField(line, 10, 3));
    }
    ok &= enterReadBonds(bonds, j, j == m);
    if (properties) ok &= readPropertyBlock(in);
    if (j < m)
        return refuse("bond block ends after " + std::to_string(j) + " of " + std::to_string(m) +
                      " bonds");
    placeCoordinates(raw, bounds);
    return ok;
}

bool TableReader::readMolfile(TextCursor& in) {
    std::string_view line;
    in.ReadLine(line);
    const std::string name(line);
    in.SkipLine();
    in.SkipLine();
    const bool ok = readCTabBlock(in, true);
    // Also after a refused block: the name then labels the table the caller reports as refused.
    t_.FStrucName = name;
    return ok;
}

// One atom record of a clear-text layout, appended to the table. /CONTAB lists the number of
// connections and its Z coordinate; /CTABG has no Z and always `slots` connections.
bool TableReader::readClearTextAtom(TextCursor& in, int32_t number, int slots, bool contab) {
    int32_t index = 0, atNum = 0, mass = 0, attrib = 0, charge = 0, k = slots;
    double x = 0, y = 0, z = 0;
    const std::string atom = mdl::AtomText(number);
    if (contab && !in.ReadInt(index)) return refuse("no number where " + atom + " starts");
    if (!readInts(in, {&atNum, &mass, &attrib, &charge}) || !readReals(in, {&x, &y}) ||
        (contab && !(in.ReadReal(z) && in.ReadInt(k))))
        return refuse("a number of " + atom + " is missing or malformed");
    if (k < 0 || k > MaxConn)
        return refuse(atom + " lists " + std::to_string(k) + " connections; at most " +
                      std::to_string(MaxConn) + " are supported");
    int32_t conn[2 * MaxConn] = {};
    for (int s = 0; s < 2 * k; ++s)
        if (!in.ReadInt(conn[s])) return refuse("a connection of " + atom + " is malformed");
    if (atNum < 0 || atNum > MaxAtNum)
        return refuse("atomic number " + std::to_string(atNum) + " of " + atom +
                      " is not within 0..103");
    if (mass < 0 || mass > 255 || attrib < 0 || attrib > 255)
        return refuse("mass number or attribute of " + atom + " is not within 0..255");
    if (charge < MinCharge || charge > MaxCharge)
        return refuse("charge " + std::to_string(charge) + " of " + atom + " is not within " +
                      std::to_string(MinCharge) + ".." + std::to_string(MaxCharge));
    CTElem e;
    ClearCTElem(e);
    for (int s = 0; s < k; ++s) {
        const int32_t b = conn[s], t = conn[k + s];
        if (b == 0) continue;
        if (b < 0 || b > MaxAtoms)
            return refuse(atom + " names neighbour " + std::to_string(b) +
                          ", not an atom of a table");
        if (t < btSingle || t > btAromatic)
            return refuse(mdl::BondText(number, b) + " has type " + std::to_string(t) +
                          "; types are 1 to 4");
        e.ConnTo[s + 1] = static_cast<uint8_t>(b);
        e.TypConn[s + 1] = static_cast<uint8_t>(t);
    }
    e.AtNum = static_cast<uint8_t>(atNum);
    e.AtWeight = static_cast<uint8_t>(mass);
    e.Attrib = static_cast<uint8_t>(attrib);
    e.Charge = static_cast<int8_t>(charge);
    e.Coords[1] = static_cast<float>(x);
    e.Coords[2] = static_cast<float>(y);
    e.Coords[3] = static_cast<float>(z);
    if (!t_.AddAtom(e))
        return refuse("more than " + std::to_string(MaxAtoms) + " atoms; at most " +
                      std::to_string(MaxAtoms) + " are supported");
    return true;
}

bool TableReader::readConnTabBody(TextCursor& in) {
    int32_t lines = 0, n = 0;
    if (std::string why = readCounts(in, lines, n); !why.empty()) {
        t_.Changed();
        return refuse(std::move(why));
    }
    bool ok = true;
    t_.Clear();
    readNameLines(in, int64_t{lines} - 2 * int64_t{n}, t_.FStrucName);
    // Too many atoms is the reason given, though the atoms that fit are still read.
    if (n > MaxAtoms) refuse(mdl::AtomCountError(n, {}));
    for (int32_t i = 1; i <= std::min(n, MaxAtoms) && ok && !in.Eof(); ++i)
        ok = readClearTextAtom(in, i, 0, true);
    ok = ok && n <= MaxAtoms;
    if (t_.FNAtoms < n && ok)
        ok = refuse("fewer atoms than the " + std::to_string(n) + " announced");
    if (!finishConnections()) ok = false;
    t_.Changed();
    return ok;
}

bool TableReader::readCTABGBody(TextCursor& in) {
    int32_t lines = 0, n = 0;
    if (std::string why = readCounts(in, lines, n); !why.empty()) {
        t_.Changed();
        return refuse(std::move(why));
    }
    bool ok = true;
    t_.Clear();
    readNameLines(in, int64_t{lines} - int64_t{n}, t_.FStrucName);
    // Too many atoms is the reason given, though the atoms that fit are still read.
    if (n > MaxAtoms) refuse(mdl::AtomCountError(n, {}));
    for (int32_t i = 1; i <= std::min(n, MaxAtoms) && ok && !in.Eof(); ++i)
        ok = readClearTextAtom(in, i, 8, false);
    ok = ok && n <= MaxAtoms;
    if (t_.FNAtoms < n && ok)
        ok = refuse("fewer atoms than the " + std::to_string(n) + " announced");
    if (!finishConnections()) ok = false;
    t_.Changed();
    return ok;
}

bool TCTab::ReadFromMDLCTabFile(TTextReader& f) {
    FReadError.clear();
    TextCursor in(f);
    TableReader r(*this);
    return r.finishRead(in, r.readCTabBlock(in));
}

bool TCTab::ReadFromMDLCTabStream(TStream& stream) {
    TTextReader f;
    f.Attach(stream);
    const bool ok = ReadFromMDLCTabFile(f);
    f.Detach();
    return ok;
}

bool TableReader::ReadMDL(TCTab& t, TTextReader& f, bool sdRecord, TPropRec* dataItems,
                          MolExtras* extras, bool foldH, bool keepData) {
    t.FReadError.clear();
    if (extras) extras->Clear();
    TextCursor in(f);
    TableReader r(t, extras, foldH, keepData);
    return r.finishRead(in, sdRecord ? r.readSDRecord(in, dataItems) : r.readMolfile(in));
}

bool TCTab::ReadFromMDLMolFile(TTextReader& f) {
    return TableReader::ReadMDL(*this, f, false, nullptr, nullptr, false);
}

bool TCTab::ReadFromMDLMolStream(TStream& stream) {
    TTextReader f;
    f.Attach(stream);
    const bool ok = ReadFromMDLMolFile(f);
    f.Detach();
    return ok;
}

bool TCTab::ReadFromMDLSDFile(TTextReader& f, TPropRec* dataItems) {
    return TableReader::ReadMDL(*this, f, true, dataItems, nullptr, false);
}

bool TCTab::ReadConnTabBody(TTextReader& f) {
    FReadError.clear();
    TextCursor in(f);
    TableReader r(*this);
    return r.finishRead(in, r.readConnTabBody(in));
}

bool TCTab::ReadFromClearTextFile(TTextReader& f) {
    FReadError.clear();
    TextCursor in(f);
    findMarker(in, "CONTAB");
    TableReader r(*this);
    const bool ok = r.readConnTabBody(in);
    Changed();
    return r.finishRead(in, ok);
}

bool TCTab::ReadFromClearTextFileCTABG(TTextReader& f) {
    FReadError.clear();
    TextCursor in(f);
    findMarker(in, "CTABG");
    TableReader r(*this);
    return r.finishRead(in, r.readCTABGBody(in));
}

}  // namespace qel::Cstruct
