/*
 * Pascal-style string helpers on std::string, with 1-based positions. Out-of-range indexes and
 * counts are clamped or ignored rather than raised. Case mapping and comparison touch only ASCII
 * letters, so other bytes compare as they are.
 */
#include <algorithm>
#include <cctype>

#include "platform/core/rtl.h"

namespace qel {

namespace {
// Unlike rtl::isBlank, this also counts CR and LF as blanks.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

// An index below 1 counts as 1, and substr cuts the count at the end: Copy("hello", 2, 3) gives
// "ell", and Copy("hello", 4, 9) gives "lo".
std::string Copy(const std::string& s, int index, int count) {
    if (index < 1) index = 1;
    if (count <= 0 || index > static_cast<int>(s.size())) return {};
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

// The result is 1-based, with 0 for no match, so an empty sub is reported as not found.
int Pos(const std::string& sub, const std::string& s) {
    if (sub.empty()) return 0;
    const auto p = s.find(sub);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// A bad index or count leaves s unchanged; a count past the end erases to the end.
void Delete(std::string& s, int index, int count) {
    if (index < 1 || index > static_cast<int>(s.size()) || count <= 0) return;
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(const std::string& sub, std::string& s, int index) {
    // Index 0 or below inserts at the front, and anything past size+1 appends.
    index = std::clamp(index, 1, static_cast<int>(s.size()) + 1);
    s.insert(static_cast<size_t>(index - 1), sub);
}

std::string UpperCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string LowerCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string TrimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (isBlank(s[i]) || static_cast<unsigned char>(s[i]) < ' ')) ++i;
    return s.substr(i);
}

std::string TrimRight(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && (isBlank(s[n - 1]) || static_cast<unsigned char>(s[n - 1]) < ' ')) --n;
    return s.substr(0, n);
}

std::string Trim(const std::string& s) { return TrimLeft(TrimRight(s)); }

std::string StringOfChar(char c, int count) {
    return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}

bool SameText(const std::string& a, const std::string& b) { return LowerCase(a) == LowerCase(b); }

}  // namespace qel
