#pragma once
// String helpers of the base package. Positions are 1-based.

#include <cstdint>
#include <string>

namespace qel::Stringl {

// s without leading and trailing blanks (spaces and tabs).
std::string StripLTBlanks(const std::string& s);

// Position of the n-th occurrence of sub in s that begins at or after position start; 0 when
// there are fewer, when sub is empty or n < 1. A start below 1 counts as 1. Occurrences may
// overlap. MatchCase False compares the letters A-Z without regard to case.
int32_t NumberedPos(const std::string& sub, const std::string& s, int32_t start, int32_t n,
                    bool MatchCase);

// s padded with blanks on the right or cut to exactly width characters (empty for width <= 0).
std::string LeftString(const std::string& s, int32_t width);

// s with c appended unless s already ends with c (so an empty s gives c alone).
std::string EnsureTrailingChar(char c, const std::string& s);

// value in fixed-point notation with decimals places (0..255; negative counts as 0), "." as
// decimal point, right-aligned in at least width characters (width up to 255).
std::string strff(double value, int32_t width, int32_t decimals);

}  // namespace qel::Stringl
