#pragma once
// The two number rules of the platform, side by side because they differ on purpose.
//
// The whole-token rule (ParseWholeInt, ParseWholeReal) is Pascal's Val, StrToInt, StrToFloat
// and the text reader's typed reads: the text given must be one number and nothing else, so
// "12abc" or "1.2.3" is an error with the position of the first bad character, hexadecimal
// integers are taken, and a value out of range fails.
//
// The longest-prefix rule (ScanIntPrefix, ScanRealPrefix) is for fixed-layout records written by
// other programs (structure files): a number ends where its syntax ends, so numbers that touch
// ("-1.2345-2.3456") are told apart and the columns that follow do not spoil it; an out-of-range
// value saturates instead of failing, since one odd field must not cost the whole record.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qel {

// A sign, decimal digits or "$"/"0x"/"0X" and hex digits. Decimal text must fit in 32 bits; hex
// text gives any 32-bit pattern. On failure bad is the index of the first bad character (the
// text's length when it stops too early).
bool ParseWholeInt(std::string_view text, int32_t& value, size_t& bad);

// A sign, digits with at most one separator (at least one digit), then optionally e or E, a sign
// and digits. A value beyond the double range fails with bad at the last character.
bool ParseWholeReal(std::string_view text, char separator, double& value, size_t& bad);

// The longest decimal integer or real number (with "." as point) at the start of s; the count of
// characters used, 0 (and the value 0) when none. Integers saturate at the 32-bit range; reals
// keep within +-1e30, so that arithmetic on them stays finite. No "inf", "nan" or hex forms.
size_t ScanIntPrefix(std::string_view s, int32_t& value);
size_t ScanRealPrefix(std::string_view s, double& value);

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// s without leading and trailing blanks and tabs. (Trim in rtl.h also drops control characters,
// as Pascal's Trim does; fields of records keep them.)
inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The other number rules of the system, each kept apart for what its callers rely on; the pieces
// below are what they share:
// - value texts of form descriptions and properties (ParseWholeInt64, and ParseWholeReal with
//   "."): a whole token that never follows the locale; integers span 64 bits and "$" hex keeps
//   its bit pattern, as properties hold 64-bit values and hex texts write their bits;
// - the table and math scanners (maker's scanNumber): the longest prefix like ScanRealPrefix,
//   but a comma may be the decimal point (numbers typed where one is written), the caller may
//   leave the exponent out, a lone sign or point is consumed, and a value beyond the double range
//   clamps to the greatest double instead of 1e30;
// - the numeric field (gui's ConvertNumText): the whole text under the field's separator
//   setting, which also takes the texts met while one is typed ("-", ".", "1e-") and $, & and %
//   digit patterns;
// - the integer prefixes of the math package and the report list's column formats: blanks
//   first, then one sign and digits clamped to 32 bits, as in ScanIntPrefix;
// - colour numbers (ParseWholePattern32): like ParseWholeInt, but from -2^31 to 2^32 - 1 in
//   decimal and hex alike, as a colour is a 32-bit pattern and system colours are written
//   negative.

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The index past the decimal digits from i on.
inline size_t SkipDigits(std::string_view s, size_t i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

// The index past a complete exponent at i ("e" or "E", an optional sign, at least one digit);
// i itself when there is none, so "1e" and "1e+" end before the "e".
inline size_t SkipExponent(std::string_view s, size_t i) {
    if (i >= s.size() || (s[i] != 'e' && s[i] != 'E')) return i;
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const size_t end = SkipDigits(s, j);
    return end > j ? end : i;
}

// Reads the digits of base (2 to 16; letters in either case) from i on into value (which is not
// reset), which stops growing at cap, so that no run of digits overflows; the index past them.
size_t ScanDigits(std::string_view s, size_t i, uint64_t cap, uint64_t& value, unsigned base = 10);

// The value of an unsigned decimal literal with "." as point ("12", ".5", "5.", "1.5e-3"):
// correctly rounded, the greatest finite double beyond the double range and 0 below it.
double ClampedDecimal(std::string_view literal);

// A whole token: a sign, then decimal digits or "$" and hex digits. The value must fit 64 signed
// bits, except that unsigned hex text gives any 64-bit pattern.
bool ParseWholeInt64(std::string_view text, int64_t& value);

// A whole token: a sign, then decimal digits or "$"/"0x"/"0X" and hex digits, from -2^31 to
// 2^32 - 1; a negative value gives its two's complement.
bool ParseWholePattern32(std::string_view text, uint32_t& value);

}  // namespace qel
