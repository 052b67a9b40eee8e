// The V3000 connection table: "M  V30" lines from "BEGIN CTAB" to "END CTAB", read into a
// record of any size. Atoms give their symbol, coordinates, CHG=, MASS=, RAD= and CFG=; bonds
// their type, atoms and CFG=. Other blocks (S-groups, collections) are passed over.
#include <string>
#include <unordered_map>
#include <vector>

#include "chem/cstruct_readers_internal.h"
#include "platform/core/numbers.h"

namespace qel::Cstruct {

namespace {

// The next V3000 line without its "M  V30 " and with its continuations ("-" at the end)
// joined; false at "M  END" (consumed) or at a line of no V3000 kind (left to the caller).
bool nextV30Line(scan::TextCursor& in, std::string& out) {
    out.clear();
    std::string_view line;
    while (in.PeekLine(line)) {
        if (line.starts_with("M  END")) {
            in.SkipLine();
            return false;
        }
        if (!line.starts_with("M  V30")) return false;
        in.SkipLine();
        std::string_view body = TrimBlanks(line.substr(6));
        const bool continued = body.ends_with('-');
        if (continued) body.remove_suffix(1);
        out += body;
        if (!continued) return true;
    }
    return false;
}

// Blank-separated tokens; a parenthesised list or a quoted text is one token.
std::vector<std::string_view> tokens(std::string_view s) {
    std::vector<std::string_view> out;
    size_t p = 0;
    while (p < s.size()) {
        while (p < s.size() && IsBlank(s[p])) ++p;
        if (p >= s.size()) break;
        const size_t start = p;
        int depth = 0;
        bool quoted = false;
        for (; p < s.size() && (depth > 0 || quoted || !IsBlank(s[p])); ++p) {
            if (s[p] == '"') quoted = !quoted;
            if (!quoted) depth += s[p] == '(' ? 1 : s[p] == ')' ? -1 : 0;
        }
        out.push_back(s.substr(start, p - start));
    }
    return out;
}

bool wholeInt(std::string_view s, int32_t& v) {
    return !s.empty() && ScanIntPrefix(s, v) == s.size();
}

bool wholeReal(std::string_view s, double& v) {
    return !s.empty() && ScanRealPrefix(s, v) == s.size();
}

// The value of a KEY=value field, false for another field.
bool keyed(std::string_view field, std::string_view key, int32_t& value) {
    return field.size() > key.size() && field.starts_with(key) && field[key.size()] == '=' &&
           wholeInt(field.substr(key.size() + 1), value);
}

// The bond block's stereo code for a V3000 bond configuration.
int32_t bondStereo(int32_t type, int32_t cfg) {
    if (type == btSingle) return cfg == 1 ? 1 : cfg == 2 ? 4 : cfg == 3 ? 6 : 0;
    return type == btDouble && cfg == 2 ? 3 : 0;
}

}  // namespace

bool TableReader::readV3000(scan::TextCursor& in, WideRecord& r) {
    enum { outside, ctab, atoms, bonds } section = outside;
    int skipped = 0;  // depth of the blocks passed over
    bool ended = false;
    std::unordered_map<int32_t, int32_t> position;  // atom index of the file -> atom number
    std::string line;
    while (nextV30Line(in, line)) {
        const std::vector<std::string_view> t = tokens(line);
        if (t.empty()) continue;
        if (t[0] == "BEGIN" || t[0] == "END") {
            const bool begin = t[0] == "BEGIN";
            const std::string_view what = t.size() > 1 ? t[1] : std::string_view();
            if (skipped > 0 || (what != "CTAB" && what != "ATOM" && what != "BOND")) {
                skipped += begin ? 1 : -1;
                continue;
            }
            ended |= !begin && what == "CTAB";
            section = !begin           ? (what == "CTAB" ? outside : ctab)
                      : what == "ATOM" ? atoms
                      : what == "BOND" ? bonds
                                       : ctab;
            continue;
        }
        if (skipped > 0) continue;
        if (section == atoms && !readV3000Atom(t, r, position)) return false;
        if (section == bonds && !readV3000Bond(t, r, position)) return false;
    }
    if (!ended) return refuse("the V3000 connection table has no END CTAB line");
    return true;
}

bool TableReader::readV3000Atom(const std::vector<std::string_view>& t, WideRecord& r,
                                std::unordered_map<int32_t, int32_t>& position) {
    WideRecord::Atom a;
    int32_t index = 0;
    size_t k = 1;
    if (k < t.size() && t[k] == "NOT") ++k;  // an atom list: no element
    const bool formed = t.size() >= k + 4 && wholeInt(t[0], index) &&
                        wholeReal(t[k + 1], a.xyz[0]) && wholeReal(t[k + 2], a.xyz[1]) &&
                        wholeReal(t[k + 3], a.xyz[2]);
    const int32_t number = static_cast<int32_t>(r.atoms.size()) + 1;
    if (!formed) return refuse("V3000 atom " + std::to_string(number) + " is malformed");
    a.symbol = t[k];
    if (mdl::HasControlByte(a.symbol))
        return refuse("the symbol of " + mdl::AtomText(number) + " holds a control byte");
    for (size_t f = k + 5; f < t.size(); ++f) {
        int32_t v = 0;
        if (keyed(t[f], "CHG", v)) r.properties.push_back({'C', number, v});
        if (keyed(t[f], "MASS", v)) r.properties.push_back({'I', number, v});
        if (keyed(t[f], "RAD", v)) r.properties.push_back({'R', number, v});
        if (keyed(t[f], "CFG", v)) a.parity = v;
    }
    position.emplace(index, number);
    r.atoms.push_back(std::move(a));
    return true;
}

bool TableReader::readV3000Bond(const std::vector<std::string_view>& t, WideRecord& r,
                                const std::unordered_map<int32_t, int32_t>& position) {
    WideRecord::Bond b;
    int32_t index = 0, a1 = 0, a2 = 0;
    if (t.size() < 4 || !wholeInt(t[0], index) || !wholeInt(t[1], b.type) || !wholeInt(t[2], a1) ||
        !wholeInt(t[3], a2))
        return refuse("V3000 bond " + std::to_string(r.bonds.size() + 1) + " is malformed");
    // An atom index the atom block does not hold names no atom; the table reader refuses it.
    const auto numberOf = [&position](int32_t i) {
        const auto found = position.find(i);
        return found == position.end() ? 0 : found->second;
    };
    b.a = numberOf(a1);
    b.b = numberOf(a2);
    for (size_t f = 4; f < t.size(); ++f) {
        int32_t cfg = 0;
        if (keyed(t[f], "CFG", cfg)) b.stereo = bondStereo(b.type, cfg);
    }
    r.bonds.push_back(b);
    return true;
}

}  // namespace qel::Cstruct
