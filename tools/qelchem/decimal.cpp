#include "tools/qelchem/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace qelchem {

namespace {

constexpr double kPowersOfTen[] = {1,   1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

// Below 2^40 the scaled product is off the exact one by less than 2^-13, so a fraction that
// far from one half rounds as the exact value does.
constexpr double kFastLimit = 1099511627776.0;  // 2^40
constexpr double kHalfMargin = 1.0 / 4096;

// The digits of scaled (a whole number) with a decimal point before the last `decimals`, and
// a 0 before the point when nothing else would be there. A plain digit loop: a row's numbers
// have a handful of digits.
char* scaledChars(char* out, uint64_t scaled, int decimals) {
    char digits[24];  // last digit first
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    } while (scaled != 0 || n <= decimals);
    for (int k = n - 1; k >= 0; --k) {
        *out++ = digits[k];
        if (k == decimals && decimals > 0) *out++ = '.';
    }
    return out;
}

}  // namespace

char* FixedChars(char* out, double value, int decimals) {
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    if (std::isfinite(scaled) && scaled < kFastLimit) {
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > kHalfMargin) {
            if (std::signbit(value)) *out++ = '-';
            const auto rounded = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
            return scaledChars(out, rounded, decimals);
        }
    }
    // Near a half (or large, or not finite) only the exact conversion rounds as printf does.
    const auto r =
        std::to_chars(out, out + kNumberChars, value, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) return r.ptr;
    return out + std::snprintf(out, kNumberChars, "%.*f", decimals, value);
}

char* IntegerChars(char* out, int64_t value) {
    return std::to_chars(out, out + kNumberChars, value).ptr;
}

}  // namespace qelchem
