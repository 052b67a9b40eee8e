/*
 * Converts colours using the tables of colors_table. System colours resolve through kSysColors by
 * their low byte, and names through kColorNames and then kColorAliases. Text parsing tries names
 * before numbers; writing prefers a name and falls back to hex.
 */
#include "platform/graphics/colors.h"

#include <cstdio>

#include "platform/core/numbers.h"
#include "platform/core/rtl.h"
#include "platform/graphics/colors_table.h"

namespace qel {

namespace {

bool equalNoCase(const char* a, const std::string& b) {
    size_t i = 0;
    // ASCII-only case folding. The match needs both strings to end together, so "clred" matches
    // "clRed" but "clRe" does not.
    for (; a[i] != 0 && i < b.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return a[i] == 0 && i == b.size();
}

}  // namespace

TColor GetSysColor(int index) {
    // An out-of-range index gives 0, black.
    return index >= 0 && index < kSysColorCount ? kSysColors[index] : 0;
}

TColor ColorToRGB(TColor color) {
    // Only the high byte is tested, so bits 8 to 23 are ignored: 0xFF001205 reads index 5.
    if ((color & 0xFF000000) == clSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
    return color;
}

bool ColorToIdent(TColor color, std::string& ident) {
    // Only kColorNames is searched, so 0xC0C0C0 gives "clSilver", never the alias "clLtGray".
    for (const ColorName& n : kColorNames)
        if (n.color == color) {
            ident = n.name;
            return true;
        }
    return false;
}

bool IdentToColor(const std::string& ident, TColor& color) {
    for (const auto* table : {&kColorNames[0], &kColorAliases[0]}) {
        // The table is chosen by pointer comparison, since the two arrays differ in length.
        const int count = table == kColorNames ? kColorNameCount : kColorAliasCount;
        for (int i = 0; i < count; ++i)
            if (equalNoCase(table[i].name, ident)) {
                color = table[i].color;
                return true;
            }
    }
    return false;
}

std::string ColorToString(TColor color) {
    std::string s;
    if (ColorToIdent(color, s)) return s;
    char buf[16];
    // Example: 0x00123456 becomes "$00123456".
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
    return buf;
}

TColor StringToColor(const std::string& s) {
    TColor c = 0;
    if (IdentToColor(s, c) || ParseWholePattern32(s, c)) return c;
    throw EConvertError("'" + s + "' is not a valid colour");
}

void GetColorValues(const std::function<void(const std::string&)>& proc) {
    // The aliases are not passed to proc.
    for (const ColorName& n : kColorNames) proc(n.name);
}

}  // namespace qel
