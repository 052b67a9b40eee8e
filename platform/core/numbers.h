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

}  // namespace qel
