// Lines of MDL records that every MDL reader tells apart, and the property block ("M  CHG",
// "M  ISO", "M  RAD" up to "M  END") that molfiles, connection-table blocks and SD records share.
#include <algorithm>
#include <string>

#include "chem/cdata.h"
#include "chem/cstruct_readers_internal.h"
#include "platform/core/rtl.h"

namespace qel::Cstruct {

namespace mdl {

bool RecordEndAfterBlanks(std::string_view line) { return TrimBlanks(line).starts_with("$$$$"); }

bool CountsLineByFields(std::string_view line) {
    // Most of the lines left hold no version mark before their trailing blanks.
    std::string_view t = line;
    while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
    if (t.size() < 5 || t[t.size() - 5] != 'V') return false;
    const std::string_view mark = t.substr(t.size() - 5);
    if (mark != "V2000" && mark != "V3000") return false;
    for (const int column : {1, 4}) {
        const std::string_view field = TrimBlanks(scan::Columns(line, column, 3));
        int32_t count = 0;
        if (field.empty() || ScanIntPrefix(field, count) != field.size()) return false;
    }
    return true;
}

bool IsV3000(std::string_view countsLine) { return TrimBlanks(countsLine).ends_with("V3000"); }

std::string_view DataFieldName(std::string_view line) {
    if (line.empty() || line[0] != '>') return {};
    // The name's mark is a few characters in, found sooner by a plain loop than a library search.
    size_t open = 1;
    while (open < line.size() && line[open] != '<') ++open;
    if (open == line.size()) return {};
    const size_t close = line.find('>', open + 1);
    if (close == std::string_view::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

std::string AtomCountError(int n, std::string_view countsLine) {
    if (n > MaxAtoms)
        return std::to_string(n) + " atoms; at most " + std::to_string(MaxAtoms) + " are supported";
    const std::string_view field = TrimBlanks(scan::Columns(countsLine, 1, 3));
    if (field == "0") return "no atoms";
    // Anything else is not a count: show what stands there.
    return "no atom count in the counts line " + scan::Quote(countsLine);
}

std::string BondText(int a, int b) { return "bond " + std::to_string(a) + "-" + std::to_string(b); }

std::string AtomText(int atom) { return "atom " + std::to_string(atom); }

}  // namespace mdl

// The lines up to and including "M  END"; a record end, a data header or a counts line ends a
// block without one and is left to the caller.
bool TableReader::nextPropertyLine(scan::TextCursor& in, std::string_view& line) {
    while (in.PeekLine(line) && !mdl::IsRecordEnd(line) && !line.starts_with('>') &&
           !mdl::IsCountsLine(line)) {
        in.SkipLine();
        if (line.starts_with("M  END")) return false;
        if (line.starts_with("M  CHG") || line.starts_with("M  ISO") || line.starts_with("M  RAD"))
            return true;
    }
    return false;
}

int mdl::PropertyEntries(std::string_view line, int32_t (&entries)[8][2]) {
    scan::LineFields fields(line.substr(6));
    const int32_t count = std::clamp(fields.Int(), 0, 8);
    for (int k = 0; k < count; ++k) {
        entries[k][0] = fields.Int();
        entries[k][1] = fields.Int();
    }
    return count;
}

bool TableReader::readPropertyBlock(scan::TextCursor& in) {
    PropertyState state;
    bool ok = true;
    std::string_view line;
    while (nextPropertyLine(in, line)) ok &= readPropertyLine(line, state);
    return ok;
}

// The first "M  CHG" line supersedes every charge of the atom block, the first "M  ISO" line
// every mass difference, as the format defines; writers that keep charges or isotopes only
// there would otherwise lose them. An entry naming no atom of the record or a value the table
// cannot hold refuses the record.
bool TableReader::readPropertyLine(std::string_view line, PropertyState& state) {
    const char kind = line[3];  // C, I or R
    if (kind == 'C' && !state.chargesSet)
        for (int i = 1; i <= t_.FNAtoms; ++i) t_.FAtoms[i].Charge = 0;
    if (kind == 'I' && !state.massesSet)
        for (int i = 1; i <= t_.FNAtoms; ++i)
            t_.FAtoms[i].AtWeight = static_cast<uint8_t>(Cdata::IntAtWeight(t_.FAtoms[i].AtNum));
    state.chargesSet |= kind == 'C';
    state.massesSet |= kind == 'I';
    int32_t entries[8][2];
    const int count = mdl::PropertyEntries(line, entries);
    bool ok = true;
    for (int k = 0; k < count; ++k) {
        const int32_t atom = entries[k][0];
        if (atom < 1 || atom > t_.FNAtoms) {
            ok = refuse(std::string(line.substr(0, 6)) + " names " + mdl::AtomText(atom) +
                        " outside the " + std::to_string(t_.FNAtoms) + " atoms");
            continue;
        }
        ok &= setAtomProperty(kind, atom, entries[k][1]);
    }
    return ok;
}

bool TableReader::setAtomProperty(char kind, int atom, int32_t value) {
    CTElem& e = t_.FAtoms[atom];
    if (kind == 'C') {
        if (value < MinCharge || value > MaxCharge)
            return refuse("charge " + std::to_string(value) + " of " + mdl::AtomText(atom) +
                          " is not within " + std::to_string(MinCharge) + ".." +
                          std::to_string(MaxCharge));
        e.Charge = static_cast<int8_t>(value);
    } else if (kind == 'I') {
        if (value < 1 || value > 255)
            return refuse("mass number " + std::to_string(value) + " of " + mdl::AtomText(atom) +
                          " is not within 1..255");
        e.AtWeight = static_cast<uint8_t>(value);
    } else if (x_ && value >= 0 && value <= 3) {
        x_->radical[atom] = static_cast<uint8_t>(value);
    }
    return true;
}

void TableReader::keepParity(int atom, int32_t parity) {
    if (parity >= 1 && parity <= 3) x_->parity[atom] = static_cast<uint8_t>(parity);
}

// Kept as listed; the writer uses them only while they still name bonds of the table.
void TableReader::keepBondStereo(int32_t a, int32_t b, int32_t stereo) {
    if (stereo < 1 || stereo > 255 || a < 1 || a > MaxAtoms || b < 1 || b > MaxAtoms) return;
    x_->bondStereo.push_back(
        {static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(stereo)});
}

}  // namespace qel::Cstruct
