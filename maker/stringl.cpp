/*
 * Implements the 1-based string helpers: trimming, search for the n-th occurrence, padding to a
 * fixed width, a trailing-character guard and fixed-point formatting. NumberedPos tries every
 * start position through matchesAt, which folds only ASCII letters.
 */
#include "maker/stringl.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/numbers.h"

namespace qel::Stringl {

namespace {

constexpr int32_t kMaxField = 255;

// Only a-z are folded, by subtracting 32; every other byte compares as it is.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool matchesAt(const std::string& sub, const std::string& s, size_t at, bool matchCase) {
    for (size_t k = 0; k < sub.size(); ++k) {
        const char a = s[at + k], b = sub[k];
        if (matchCase ? a != b : upper(a) != upper(b)) return false;
    }
    return true;
}

}  // namespace

std::string StripLTBlanks(const std::string& s) { return std::string(TrimBlanks(s)); }

int32_t NumberedPos(const std::string& sub, const std::string& s, int32_t start, int32_t n,
                    bool MatchCase) {
    if (sub.empty() || n < 1 || sub.size() > s.size()) return 0;
    int32_t found = 0;
    // The scan advances one position at a time, so overlapping matches count. For example, "aa" in
    // "aaaa" from start 1 with n = 2 gives 2.
    for (size_t at = static_cast<size_t>(std::max(start, 1)) - 1; at + sub.size() <= s.size();
         ++at) {
        if (matchesAt(sub, s, at, MatchCase) && ++found == n) return static_cast<int32_t>(at) + 1;
    }
    return 0;
}

std::string LeftString(const std::string& s, int32_t width) {
    if (width <= 0) return {};
    std::string r = s.substr(0, static_cast<size_t>(width));
    // Pads with blanks when s is shorter, so "ab" with width 4 becomes "ab  "; substr has already
    // cut a longer s.
    r.resize(static_cast<size_t>(width), ' ');
    return r;
}

std::string EnsureTrailingChar(char c, const std::string& s) {
    return !s.empty() && s.back() == c ? s : s + c;
}

std::string strff(double value, int32_t width, int32_t decimals) {
    // Both values are clamped to 0..255, which keeps the output within the buffer below.
    decimals = std::clamp(decimals, 0, kMaxField);
    width = std::clamp(width, 0, kMaxField);
    std::string text;
    if (std::isnan(value)) {
        text = "NAN";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-INF" : "INF";
    } else {
        char buf[320 + kMaxField];  // 309 integer digits, sign, point and the decimals
        // The fixed format never switches to exponent form and writes "." whatever the locale.
        const auto r =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        text.assign(buf, r.ptr);
    }
    // Padding only widens, and longer text is returned whole. For example, strff(2, 6, 1) gives "
    // 2.0" and strff(3.14159, 3, 2) gives "3.14".
    if (static_cast<int32_t>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

}  // namespace qel::Stringl
