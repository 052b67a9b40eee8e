#pragma once
// The number grammar shared by the base and math packages' text scanners; why it differs from
// the platform's number rules is told in platform/core/numbers.h.

#include <cstddef>
#include <string>

namespace qel::Dstruct::detail {

// Which characters serve as decimal point.
enum class DecimalPoint { Either, Dot, Comma };

struct ScannedNumber {
    double value = 0;
    size_t end = 0;       // index just past the last character consumed
    bool digits = false;  // the mantissa had at least one digit
};

// Reads [sign] digits [point digits] [exponent] starting at index start (0-based) of text,
// without skipping anything. An exponent is taken only when AllowExp and a digit follows the
// "e"/"E" and its sign. Values beyond the Double range clamp to the greatest finite Double,
// values below its smallest to 0. Without any mantissa digit the value is 0 and end stops
// after the sign and point that were seen.
ScannedNumber scanNumber(const std::string& text, size_t start, bool AllowExp, DecimalPoint dp);

}  // namespace qel::Dstruct::detail
