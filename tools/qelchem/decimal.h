#pragma once
// Numbers as text, written into a caller's buffer: rows are made by the million, so no string
// per number.

#include <cstdint>

namespace qelchem {

// Room for any number these write.
constexpr int kNumberChars = 512;

// value as printf's "%.*f" writes it (decimals 0 to 17), without its locale and format parsing;
// returns the end of the text.
char* FixedChars(char* out, double value, int decimals);
// A whole number in decimal; returns the end of the text.
char* IntegerChars(char* out, int64_t value);

}  // namespace qelchem
