/*
 * Turns a ParsedRecord's table and extras into a byte string and back. EncodeContent writes a
 * layout byte, the table (name, CAS number, unit, atom entries) and then the extras, in one fixed
 * order. Each 32-bit number is written as four little-endian bytes, and each text as its length
 * followed by its bytes. DecodeContent reads everything back in the same order and throws
 * std::invalid_argument at the first value that would make an unsound table. The Compared use
 * drops the sign of zero coordinates and the folded hydrogen count, so records that differ only in
 * those encode alike.
 */
#include "python/src/record_state.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "chem/cdata.h"

namespace qelpy {

using qel::Cstruct::CTElem;
using qel::Cstruct::MaxAtoms;
using qel::Cstruct::MaxConn;
using qel::Cstruct::MolExtras;
using qel::Cstruct::TCTab;

namespace {

constexpr uint8_t kLayout = 1;  // raised when the layout of the bytes changes

// Numbers little-endian whatever the machine, so bytes made on one machine read on another.
class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}
    void Byte(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    // Lowest byte first: 0x01020304 is written as 04 03 02 01.
    void Word(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(v >> shift));
    }
    void Text(std::string_view text) {
        Word(static_cast<uint32_t>(text.size()));
        out_.append(text);
    }

  private:
    std::string& out_;
};

class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}
    uint8_t Byte() {
        need(1);
        return static_cast<uint8_t>(in_[pos_++]);
    }
    uint32_t Word() {
        uint32_t v = 0;
        for (int shift = 0; shift < 32; shift += 8) v |= uint32_t{Byte()} << shift;
        return v;
    }
    // The length is checked against the bytes left before copying, so a length running past the
    // end throws rather than reading beyond the input.
    std::string Text() {
        const uint32_t size = Word();
        need(size);
        std::string text(in_.substr(pos_, size));
        pos_ += size;
        return text;
    }
    bool AtEnd() const { return pos_ == in_.size(); }

  private:
    // in_.size() - pos_ cannot wrap, because pos_ advances only after need has passed for those
    // bytes.
    void need(size_t n) const {
        if (in_.size() - pos_ < n) throw std::invalid_argument("record state cut short");
    }
    std::string_view in_;
    size_t pos_ = 0;
};

void require(bool condition, const char* what) {
    if (!condition) throw std::invalid_argument(std::string("record state: ") + what);
}

// Bond slots run from 1 to MaxConn. Coordinates are written as their float bits; under Compared,
// -0.0f (bits 0x80000000) compares equal to 0 and so is written as +0.0f (bits 0).
void writeAtom(Writer& w, const CTElem& e, ContentUse use) {
    for (uint8_t v : {e.AtNum, e.AtWeight, e.AtFlag, e.Attrib}) w.Byte(v);
    w.Byte(static_cast<uint8_t>(e.Charge));
    for (int k = 1; k <= MaxConn; ++k) w.Byte(e.ConnTo[k]);
    for (int k = 1; k <= MaxConn; ++k) w.Byte(e.TypConn[k]);
    for (float c : e.Coords)
        w.Word(std::bit_cast<uint32_t>(use == ContentUse::Compared && c == 0 ? 0.0f : c));
}

// The table's atom count is passed in so that a bond naming an atom past it is refused. Charge is
// read back as a signed byte, so 0xFF gives -1. An empty slot (ConnTo 0) must carry type 0, and a
// used one a type from 1 to 4.
CTElem readAtom(Reader& r, int atoms) {
    CTElem e;
    qel::Cstruct::ClearCTElem(e);
    e.AtNum = r.Byte();
    e.AtWeight = r.Byte();
    e.AtFlag = r.Byte();
    e.Attrib = r.Byte();
    e.Charge = static_cast<int8_t>(r.Byte());
    require(e.AtNum <= qel::Cstruct::MaxAtNum, "atomic number out of range");
    require(e.Charge >= qel::Cstruct::MinCharge && e.Charge <= qel::Cstruct::MaxCharge,
            "charge out of range");
    for (int k = 1; k <= MaxConn; ++k) e.ConnTo[k] = r.Byte();
    for (int k = 1; k <= MaxConn; ++k) {
        e.TypConn[k] = r.Byte();
        require(e.ConnTo[k] <= atoms, "bond to no atom of the table");
        require(e.ConnTo[k] == 0 ? e.TypConn[k] == 0 : e.TypConn[k] >= 1 && e.TypConn[k] <= 4,
                "bond type out of range");
    }
    for (float& c : e.Coords) c = std::bit_cast<float>(r.Word());
    return e;
}

// Each bond entered at both of its atoms with the same type, never at the atom itself.
void requireSymmetricBonds(const TCTab& tab) {
    for (int a = 1; a <= tab.GetNAtoms(); ++a)
        for (int k = 1; k <= MaxConn; ++k) {
            const int b = tab.GetConnTo(a, k);
            if (b == 0) continue;
            require(b != a, "bond of an atom to itself");
            require(tab.CheckConnect(b, a) == tab.GetTypConn(a, k), "bond entered at one side");
        }
}

void readTable(Reader& r, TCTab& tab) {
    tab.Clear();
    tab.SetStrucName(r.Text());
    const auto cas = static_cast<int32_t>(r.Word());
    // A CAS number of 0 skips the check-digit test.
    require(cas == 0 || qel::Cdata::CheckCASNr(cas), "CAS number with a wrong check digit");
    tab.SetCASNr(qel::Cdata::FormatCASNr(cas));
    const uint8_t unit = r.Byte();
    require(unit <= qel::Cstruct::cuAngstrom, "coordinate unit out of range");
    tab.SetCoordUnit(static_cast<qel::Cstruct::CoordUnitType>(unit));
    // The count is read as one byte, so it can never exceed 255, whatever MaxAtoms is.
    const int atoms = r.Byte();
    require(atoms <= MaxAtoms, "more atoms than a table holds");
    // Entered without their bonds first: a bond can name an atom further down.
    CTElem entries[MaxAtoms];
    for (int a = 0; a < atoms; ++a) {
        entries[a] = readAtom(r, atoms);
        CTElem bare = entries[a];
        bare.ConnTo.Fill(0);
        bare.TypConn.Fill(0);
        tab.AddAtom(bare);
    }
    // Only once every atom exists are the full entries set, numbered from 1; the symmetry check
    // can run only after that.
    for (int a = 0; a < atoms; ++a) tab.SetAtomEntries(a + 1, entries[a]);
    requireSymmetricBonds(tab);
}

// The atom count comes from the table already read, so stereo bonds must name atoms from 1 to that
// count. Parity and radicals are read as whole fixed-size arrays, just as EncodeContent writes
// them.
void readExtras(Reader& r, MolExtras& x, int atoms) {
    x.Clear();
    x.bondStereo.resize(r.Word());
    for (MolExtras::BondStereo& s : x.bondStereo) {
        s.a = r.Byte();
        s.b = r.Byte();
        s.stereo = r.Byte();
        require(s.a >= 1 && s.a <= atoms && s.b >= 1 && s.b <= atoms, "stereo bond to no atom");
    }
    for (uint8_t& p : x.parity) p = r.Byte();
    for (uint8_t& v : x.radical) v = r.Byte();
    // Written as a 32-bit word: a value above INT32_MAX comes back negative and is refused.
    x.foldedH = static_cast<int32_t>(r.Word());
    require(x.foldedH >= 0, "negative folded hydrogen count");
    const uint32_t items = r.Word();
    for (uint32_t i = 0; i < items; ++i) {
        // The name is read into its own variable first so that it is read before the value; the
        // order of two reads inside one call would be unspecified.
        std::string name = r.Text();
        x.data.emplace_back(std::move(name), r.Text());
    }
}

}  // namespace

// The atom count goes out as one byte, which matches readTable's one-byte read. Under Compared,
// equal content gives equal bytes, so the result can serve as the key for equality and hashing.
std::string EncodeContent(const ParsedRecord& record, ContentUse use) {
    std::string out;
    Writer w(out);
    const TCTab& tab = record.tab;
    w.Byte(kLayout);
    w.Text(tab.GetStrucName());
    int32_t cas = 0;
    qel::Cdata::ConvertStrToCASNr(tab.GetCASNr(), cas);
    w.Word(static_cast<uint32_t>(cas));
    w.Byte(tab.GetCoordUnit());
    w.Byte(static_cast<uint8_t>(tab.GetNAtoms()));
    for (int a = 1; a <= tab.GetNAtoms(); ++a) writeAtom(w, tab.GetAtomEntries(a), use);
    const MolExtras& x = record.extras;
    w.Word(static_cast<uint32_t>(x.bondStereo.size()));
    for (const MolExtras::BondStereo& s : x.bondStereo)
        for (uint8_t v : {s.a, s.b, s.stereo}) w.Byte(v);
    for (uint8_t p : x.parity) w.Byte(p);
    for (uint8_t v : x.radical) w.Byte(v);
    // How the record was read, not what it holds: the folded atoms are in the table.
    w.Word(use == ContentUse::Compared ? 0 : static_cast<uint32_t>(x.foldedH));
    w.Word(static_cast<uint32_t>(x.data.size()));
    for (const auto& [name, value] : x.data) {
        w.Text(name);
        w.Text(value);
    }
    return out;
}

// A failed check throws with record partly filled. The final AtEnd check refuses trailing bytes,
// so the input must hold exactly one record.
void DecodeContent(std::string_view bytes, ParsedRecord& record) {
    Reader r(bytes);
    require(r.Byte() == kLayout, "made by another version of qel");
    readTable(r, record.tab);
    readExtras(r, record.extras, record.tab.GetNAtoms());
    require(r.AtEnd(), "bytes after the record");
}

}  // namespace qelpy
