#pragma once
// Internal to the run-time library: decimal digits of a double and the text forms built from
// them, shared by FloatToStrF, Format and Str.

#include <string>

namespace qel::rtl {

struct Decimal {
    bool negative = false;
    std::string digits;  // significant digits without trailing zeros; empty for zero
    int exponent = 0;    // digits before the point: value = 0.d1d2... * 10^exponent
};

// |value| rounded half away from zero to at most precision significant digits and, when
// decimals >= 0, to decimals places after the point. value must be finite.
Decimal toDecimal(double value, int precision, int decimals);

// "NAN", "INF" or "-INF"; empty for a finite value.
std::string nonFiniteText(double value);

// Fixed notation of d with exactly decimals places; thousands 0 means no grouping.
std::string fixedText(const Decimal& d, int decimals, char separator, char thousands);

// d.ddd (mantissaDigits digits in all) "E", the exponent's sign ("-" only when alwaysSign is
// false), at least exponentDigits exponent digits.
std::string exponentText(const Decimal& d, int mantissaDigits, char separator, bool alwaysSign,
                         int exponentDigits);

}  // namespace qel::rtl
