// Writers: the molfile and its connection-table block, the /CONTAB layout and a compact graph
// record. Each builds its text once and hands it to the text file or stream in one piece.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

#include "chem/cdata.h"
#include "chem/cstruct.h"
#include "chem/cstruct_writers_internal.h"

namespace qel::Cstruct {

namespace writers {

// Formats into a 256-byte buffer and appends the result. vsnprintf reports the full length it
// wanted, so the append is capped at 255 characters and a longer line loses its tail. A zero or
// negative result appends nothing.
void appendf(std::string& out, const char* format, ...) {
    char buf[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (n > 0) out.append(buf, static_cast<size_t>(std::min<int>(n, sizeof buf - 1)));
}

// Keeps at most maxLength characters; npos keeps them all. Each CR and each LF becomes one blank,
// so "A\r\nB" turns into "A  B" with the same length.
std::string oneLine(const std::string& s, size_t maxLength) {
    std::string r = s.substr(0, maxLength);
    std::replace_if(
        r.begin(), r.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return r;
}

namespace {

// True when any of e's connection slots holds atom.
bool listsNeighbour(const CTElem& e, int atom) {
    return std::find(e.ConnTo.begin(), e.ConnTo.end(), atom) != e.ConnTo.end();
}

}  // namespace

// Walks each atom's slots in slot order and skips empty slots (0), slots pointing at the atom
// itself and numbers above the atom count. The type comes from the slot of the atom that emits the
// bond.
std::vector<BondEntry> bondList(const TCTab& tab) {
    std::vector<BondEntry> bonds;
    const int n = tab.GetNAtoms();
    for (int i = 1; i <= n; ++i) {
        const CTElem e = tab.GetAtomEntries(i);
        for (int k = 1; k <= MaxConn; ++k) {
            const int j = e.ConnTo[k];
            if (j == 0 || j == i || j > n) continue;
            const bool duplicate = std::any_of(bonds.begin(), bonds.end(), [&](const BondEntry& b) {
                return (b.a == i && b.b == j) || (b.a == j && b.b == i);
            });
            // A lower neighbour j that also lists i has already emitted this bond while its own
            // slots were walked. If atoms 1 and 2 list each other, this yields {1,2}; if only atom
            // 2 lists 1, it yields {2,1}.
            if (duplicate || (j < i && listsNeighbour(tab.GetAtomEntries(j), i))) continue;
            bonds.push_back({i, j, e.TypConn[k]});
        }
    }
    return bonds;
}

bool isIsotope(const CTElem& e) {
    // AtWeight 0 means no mass was set. The nominal mass is compared after narrowing to uint8_t,
    // the same width as AtWeight.
    return e.AtWeight != 0 && e.AtWeight != static_cast<uint8_t>(Cdata::IntAtWeight(e.AtNum));
}

void appendPropertyLines(std::string& out, const char* tag,
                         const std::vector<std::pair<int, int>>& entries) {
    // Eight entries per line: ten charges give a line counted 8 and a line counted 2. An empty
    // list writes no line.
    for (size_t first = 0; first < entries.size(); first += 8) {
        const size_t count = std::min<size_t>(8, entries.size() - first);
        appendf(out, "M  %s%3zu", tag, count);
        for (size_t i = first; i < first + count; ++i)
            appendf(out, " %3d %3d", entries[i].first, entries[i].second);
        out += '\n';
    }
}

// Matches each kept stereo entry to a bond in either orientation. It rewrites that bond so its
// first atom is the entry's first atom, because the stereo field refers to the first atom of the
// bond line. If two entries name the same bond, the later one's stereo wins.
std::vector<int> bondStereo(const MolExtras* extras, std::vector<BondEntry>& bonds) {
    if (!extras || extras->bondStereo.empty()) return {};
    std::vector<int> stereo(bonds.size(), 0);
    for (const MolExtras::BondStereo& s : extras->bondStereo) {
        const auto bond = std::find_if(bonds.begin(), bonds.end(), [&s](const BondEntry& b) {
            return (b.a == s.a && b.b == s.b) || (b.a == s.b && b.b == s.a);
        });
        // A kept field naming no bond: the structure has changed since, and none fits.
        if (bond == bonds.end()) return {};
        *bond = {s.a, s.b, bond->type};
        stereo[static_cast<size_t>(bond - bonds.begin())] = s.stereo;
    }
    return stereo;
}

}  // namespace writers

namespace {

using namespace writers;

// The limits are the widest values a %10.4f field holds in ten characters, so the atom columns
// never shift.
double columnValue(double v) { return std::clamp(v, -9999.9999, 99999.9999); }

void appendAtomLine(std::string& out, const CTElem& e, int parity) {
    std::string symbol = Cdata::CElemSymb(e.AtNum);
    // Atoms with no element symbol are written as "*".
    if (symbol.empty()) symbol = "*";
    int massDiff = 0;
    if (isIsotope(e)) {
        const int diff = e.AtWeight - Cdata::IntAtWeight(e.AtNum);
        // The mass difference goes into a two-character field, so only -9..99 fits; larger
        // differences leave 0 here, and the M  ISO line still carries the mass.
        if (diff >= -9 && diff <= 99) massDiff = diff;
    }
    // Maps charge +1..+3 to 3..1 and -1..-3 to 5..7 (4 - charge). Zero or charges beyond ±3 give
    // 0, and those charges appear only in M  CHG.
    const int chargeCode = e.Charge >= -3 && e.Charge <= 3 && e.Charge != 0 ? 4 - e.Charge : 0;
    appendf(out, "%10.4f%10.4f%10.4f %-3s%2d%3d%3d  0  0  0  0  0  0  0  0  0\n",
            columnValue(e.Coords[1]), columnValue(e.Coords[2]), columnValue(e.Coords[3]),
            symbol.c_str(), massDiff, chargeCode, parity);
}

}  // namespace

std::string writers::ctabBlock(const TCTab& tab, const MolExtras* extras,
                               std::vector<BondEntry> bonds) {
    std::string out;
    // Runs before anything is written, so the counts line and the bond lines already see stereo
    // bonds turned to their kept first atom.
    const std::vector<int> stereo = bondStereo(extras, bonds);
    appendf(out, "%3d%3zu  0  0  0  0  0  0  0  0999 V2000\n", tab.GetNAtoms(), bonds.size());
    std::vector<std::pair<int, int>> charges, isotopes, radicals;
    for (int i = 1; i <= tab.GetNAtoms(); ++i) {
        const CTElem e = tab.GetAtomEntries(i);
        // parity and radical are indexed by atom number.
        appendAtomLine(out, e, extras ? extras->parity[i] : 0);
        if (e.Charge != 0) charges.emplace_back(i, e.Charge);
        // M  ISO records the absolute mass, while the atom line records the difference from the
        // nominal mass.
        if (isIsotope(e)) isotopes.emplace_back(i, e.AtWeight);
        if (extras && extras->radical[i] != 0) radicals.emplace_back(i, extras->radical[i]);
    }
    for (size_t k = 0; k < bonds.size(); ++k)
        appendf(out, "%3d%3d%3d%3d  0  0  0\n", bonds[k].a, bonds[k].b, bonds[k].type,
                stereo.empty() ? 0 : stereo[k]);
    appendPropertyLines(out, "CHG", charges);
    appendPropertyLines(out, "ISO", isotopes);
    appendPropertyLines(out, "RAD", radicals);
    out += "M  END\n";
    return out;
}

namespace {

std::string molfile(const TCTab& tab, std::string& progName, const std::string& initials,
                    int32_t regNo, const std::string& comment) {
    // Shortens the caller's own progName to 8 characters, since it is passed by reference.
    progName = progName.substr(0, 8);
    bool threeD = false;
    // The header says 3D as soon as any atom has a nonzero z coordinate.
    for (int i = 1; i <= tab.GetNAtoms(); ++i) threeD = threeD || tab.GetCoords(i, 3) != 0;
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    std::string out = oneLine(tab.GetStrucName(), 80) + '\n';
    appendf(out, "%-2.2s%-8.8s%02d%02d%02d%02d%02d%s", initials.c_str(), progName.c_str(),
            t.tm_mon + 1, t.tm_mday, t.tm_year % 100, t.tm_hour, t.tm_min, threeD ? "3D" : "2D");
    // The registry number is written after zeroed scaling and energy fields and keeps only its
    // last six digits: 12345678 becomes 345678.
    if (regNo > 0) appendf(out, "%2d%10.5f%12.5f%6d", 0, 0.0, 0.0, regNo % 1000000);
    out += '\n' + oneLine(comment, 80) + '\n';
    // Passes no extras, so a molfile carries no parity, bond stereo or radicals.
    return out + ctabBlock(tab, nullptr, bondList(tab));
}

std::string clearText(const TCTab& tab) {
    constexpr size_t kNameChunk = 70;
    const std::string name = oneLine(tab.GetStrucName(), std::string::npos);
    std::vector<std::string> nameLines;
    for (size_t p = 0; p < name.size(); p += kNameChunk)
        nameLines.push_back(name.substr(p, kNameChunk));
    // With a 150-character name and 5 atoms, the header count is 3 name lines + 2·5 atom lines =
    // 13.
    if (nameLines.empty()) nameLines.emplace_back();  // a record always has a line to count
    const int n = tab.GetNAtoms();
    std::string out;
    appendf(out, "/CONTAB %zu %d\n", nameLines.size() + 2 * static_cast<size_t>(n), n);
    for (const std::string& line : nameLines) out += ' ' + line + '\n';
    for (int i = 1; i <= n; ++i) {
        const CTElem e = tab.GetAtomEntries(i);
        // One line of atom data per atom, followed by a line holding the bond count, every
        // neighbour and then every bond type.
        appendf(out, "%d %d %d %d %d %.9g %.9g %.9g\n", i, e.AtNum, e.AtWeight, e.Attrib, e.Charge,
                e.Coords[1], e.Coords[2], e.Coords[3]);
        std::string types;
        appendf(out, "%d", tab.GetNBonds(i));
        for (int k = 1; k <= MaxConn; ++k) {
            if (e.ConnTo[k] == 0) continue;
            appendf(out, " %d", e.ConnTo[k]);
            // The types are collected separately so that all neighbours come before all types on
            // the line.
            appendf(types, " %d", e.TypConn[k]);
        }
        out += types + '\n';
    }
    return out;
}

std::string molConnX(const TCTab& tab, int32_t id) {
    std::string out;
    // The bond count comes from bondList, so each bond is counted once even when both of its atoms
    // list it.
    appendf(out, "MOL %d %d %zu\n", id, tab.GetNAtoms(), bondList(tab).size());
    out += oneLine(tab.GetStrucName(), std::string::npos) + '\n';
    for (int i = 1; i <= tab.GetNAtoms(); ++i) {
        const CTElem e = tab.GetAtomEntries(i);
        std::string symbol = Cdata::CElemSymb(e.AtNum);
        if (symbol.empty()) symbol = "*";
        // The per-atom fields are number, symbol, hydrogen count, charge and bond count, followed
        // by neighbour/type pairs.
        appendf(out, "%d %s %d %d %d", i, symbol.c_str(), tab.NrHAtoms(i), e.Charge,
                tab.GetNBonds(i));
        for (int k = 1; k <= MaxConn; ++k)
            if (e.ConnTo[k] != 0) appendf(out, " %d %d", e.ConnTo[k], e.TypConn[k]);
        out += '\n';
    }
    out += "END\n";
    return out;
}

void writeStream(TStream& stream, const std::string& text) {
    // The whole text goes to the stream in a single WriteBuffer call.
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

}  // namespace

void TCTab::WriteToMDLCTabFile(TTextWriter& f) const {
    // Written without extras: no parity, stereo or radicals.
    f.Write(ctabBlock(*this, nullptr, bondList(*this)));
}

void TCTab::WriteToMDLCTabStream(TStream& stream) const {
    writeStream(stream, ctabBlock(*this, nullptr, bondList(*this)));
}

void TCTab::WriteToClearTextFile(TTextWriter& f) const { f.Write(clearText(*this)); }

void TCTab::WriteToMDLMolFile(TTextWriter& f, std::string& progName, const std::string& initials,
                              int32_t regNo, const std::string& comment) const {
    f.Write(molfile(*this, progName, initials, regNo, comment));
}

void TCTab::WriteToMDLMolStream(TStream& stream, std::string& progName, const std::string& initials,
                                int32_t regNo, const std::string& comment) const {
    writeStream(stream, molfile(*this, progName, initials, regNo, comment));
}

void TCTab::WriteToMolConnXFile(int32_t id, TTextWriter& f) const { f.Write(molConnX(*this, id)); }

}  // namespace qel::Cstruct
