// Molfiles and SD records written with what MolExtras keep beyond the table, in the V2000 or
// the V3000 layout, so that reading them back gives the same table and extras.
#include <algorithm>
#include <string>
#include <vector>

#include "chem/cdata.h"
#include "chem/crecords.h"
#include "chem/cstruct_readers_internal.h"
#include "chem/cstruct_writers_internal.h"

namespace qel::Crecords {

namespace {

using namespace Cstruct::writers;

// Lines the SD reader would take for something else are written with a leading backslash: a
// record name or value line that begins with "$$$$" (the record's end), a value line that is
// blank (the item's end) or a counts line (the next record). Nothing the reader gives back
// needs it.
constexpr char kEscape = '\\';

bool needsEscape(std::string_view line, bool valueLine) {
    if (Cstruct::mdl::IsRecordEnd(line)) return true;
    return valueLine &&
           (Cstruct::mdl::IsCountsLine(line) ||
            std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; }));
}

std::string escaped(std::string line, bool valueLine) {
    std::replace(line.begin(), line.end(), '\r', ' ');
    return needsEscape(line, valueLine) ? kEscape + line : line;
}

std::string header(const Cstruct::TCTab& tab) {
    bool threeD = false;
    for (int i = 1; i <= tab.GetNAtoms(); ++i) threeD = threeD || tab.GetCoords(i, 3) != 0;
    return escaped(oneLine(tab.GetStrucName(), std::string::npos), false) +
           "\n  Qel               " + (threeD ? "3D" : "2D") + "\n\n";
}

// The V3000 CFG= value of a bond block stereo field.
int bondConfiguration(int type, int stereo) {
    if (type == Cstruct::btSingle) return stereo == 1 ? 1 : stereo == 4 ? 2 : stereo == 6 ? 3 : 0;
    return type == Cstruct::btDouble && stereo == 3 ? 2 : 0;
}

void appendV3000Atom(std::string& out, const Cstruct::TCTab& tab, int i,
                     const Cstruct::MolExtras* extras) {
    const Cstruct::CTElem e = tab.GetAtomEntries(i);
    const std::string element = Cdata::CElemSymb(e.AtNum);
    const char* symbol = element.empty() ? "*" : element.c_str();
    appendf(out, "M  V30 %d %s %.4f %.4f %.4f 0", i, symbol, e.Coords[1], e.Coords[2], e.Coords[3]);
    if (e.Charge != 0) appendf(out, " CHG=%d", e.Charge);
    if (isIsotope(e)) appendf(out, " MASS=%d", e.AtWeight);
    if (extras && extras->radical[i] != 0) appendf(out, " RAD=%d", extras->radical[i]);
    if (extras && extras->parity[i] != 0) appendf(out, " CFG=%d", extras->parity[i]);
    out += '\n';
}

std::string v3000Block(const Cstruct::TCTab& tab, const Cstruct::MolExtras* extras) {
    std::vector<BondEntry> bonds = bondLinesInReadOrder(tab, extras);
    const std::vector<int> stereo = bondStereo(extras, bonds);
    std::string out = "  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\n";
    appendf(out, "M  V30 COUNTS %d %zu 0 0 0\nM  V30 BEGIN ATOM\n", tab.GetNAtoms(), bonds.size());
    for (int i = 1; i <= tab.GetNAtoms(); ++i) appendV3000Atom(out, tab, i, extras);
    out += "M  V30 END ATOM\nM  V30 BEGIN BOND\n";
    for (size_t k = 0; k < bonds.size(); ++k) {
        appendf(out, "M  V30 %zu %d %d %d", k + 1, bonds[k].type, bonds[k].a, bonds[k].b);
        const int cfg = bondConfiguration(bonds[k].type, stereo.empty() ? 0 : stereo[k]);
        if (cfg != 0) appendf(out, " CFG=%d", cfg);
        out += '\n';
    }
    return out + "M  V30 END BOND\nM  V30 END CTAB\nM  END\n";
}

// Each item's name in angle brackets, its value lines and the blank line that ends it. A name
// keeps to one line and cannot hold '>', which would end it early.
std::string dataItems(const Cstruct::MolExtras& extras) {
    std::string out;
    for (const auto& [name, value] : extras.data) {
        std::string shown = oneLine(name, std::string::npos);
        std::replace(shown.begin(), shown.end(), '>', ')');
        out += "> <" + shown + ">\n";
        for (size_t p = 0; p < value.size();) {
            const size_t end = std::min(value.find('\n', p), value.size());
            out += escaped(value.substr(p, end - p), true) + '\n';
            p = end + 1;
        }
        out += '\n';
    }
    return out;
}

}  // namespace

void WriteMolRecord(const Cstruct::TCTab& tab, const Cstruct::MolExtras* extras, TTextWriter& f,
                    MolLayout layout, bool asSdRecord) {
    std::string out = header(tab);
    out += layout == MolLayout::V3000 ? v3000Block(tab, extras)
                                      : ctabBlock(tab, extras, bondLinesInReadOrder(tab, extras));
    if (asSdRecord) {
        if (extras) out += dataItems(*extras);
        out += "$$$$\n";
    }
    f.Write(out);
}

}  // namespace qel::Crecords
