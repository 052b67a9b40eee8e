#pragma once
// Internal to the run-time library: the number scanners behind Val, StrToInt, StrToFloat and
// the text reader's typed reads. Each takes the whole text as the number.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qel::rtl {

// A sign, decimal digits or "$"/"0x"/"0X" and hex digits. Decimal text must fit in 32 bits; hex
// text gives any 32-bit pattern. On failure bad is the index of the first bad character (the
// text's length when it stops too early).
bool parseInt(std::string_view text, int32_t& value, size_t& bad);

// A sign, digits with at most one separator (at least one digit), then optionally e or E, a sign
// and digits. A value beyond the double range fails with bad at the last character.
bool parseReal(std::string_view text, char separator, double& value, size_t& bad);

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace qel::rtl
