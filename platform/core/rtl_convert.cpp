/*
 * Converts between numbers and text and rounds doubles to integers. TryStrToInt and TryStrToFloat
 * pass the text through TrimBlanks and report only success, and the throwing forms wrap them with
 * EConvertError. Val skips only leading blanks and turns the parser's failure offset into a
 * 1-based position. Str uses the Decimal helpers of rtl_float.h. Round, Trunc and PixelRound map
 * NaN and out-of-range input to fixed values instead of overflowing.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/core/numbers.h"
#include "platform/core/rtl.h"
#include "platform/core/rtl_float.h"

namespace qel {

namespace {

// Pads with spaces on the left up to width. Text already at least width long, or a width of zero
// or less, comes back unchanged.
std::string rightAligned(std::string s, int width) {
    if (width > static_cast<int>(s.size())) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

// Doubles at or beyond 2^63 do not fit; the lower end -2^63 itself does.
constexpr double kTwo63 = 9223372036854775808.0;

// Maps NaN to 0 and values outside the int64 range to the nearest end of it. Callers pass values
// with no fraction, so the cast of an in-range value is exact.
int64_t saturate(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= kTwo63) return std::numeric_limits<int64_t>::max();
    if (whole < -kTwo63) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(whole);
}

}  // namespace

std::string IntToStr(int64_t value) { return std::to_string(value); }

std::string IntToHex(int64_t value, int digits) {
    uint64_t bits = static_cast<uint64_t>(value);
    // A negative value that fits in 32 bits prints as 32-bit two's complement, so -1 gives
    // FFFFFFFF rather than sixteen F's. Smaller values keep all 64 bits.
    if (value < 0 && value >= std::numeric_limits<int32_t>::min()) bits &= 0xFFFFFFFFu;
    std::string s;
    // do/while so that 0 still yields one digit.
    do {
        s.insert(s.begin(), "0123456789ABCDEF"[bits & 15]);
        bits >>= 4;
    } while (bits);
    // Zero padding stops at 64 digits; IntToHex(255, 4) is 00FF.
    if (digits > static_cast<int>(s.size()))
        s.insert(0, static_cast<size_t>(std::min(digits, 64)) - s.size(), '0');
    return s;
}

bool TryStrToInt(const std::string& s, int32_t& value) {
    size_t bad = 0;
    return ParseWholeInt(TrimBlanks(s), value, bad);
}

int32_t StrToInt(const std::string& s) {
    int32_t v = 0;
    // The message quotes the input as given, before trimming.
    if (!TryStrToInt(s, v)) throw EConvertError("'" + s + "' is not a valid integer value");
    return v;
}

int32_t StrToIntDef(const std::string& s, int32_t def) {
    int32_t v = 0;
    return TryStrToInt(s, v) ? v : def;
}

bool TryStrToFloat(const std::string& s, double& value) {
    size_t bad = 0;
    // Uses the global DecimalSeparator, whereas Val always parses '.'.
    return ParseWholeReal(TrimBlanks(s), DecimalSeparator, value, bad);
}

double StrToFloat(const std::string& s) {
    double v = 0;
    if (!TryStrToFloat(s, v))
        throw EConvertError("'" + s + "' is not a valid floating point value");
    return v;
}

std::string Str(double value, int width, int decimals) {
    if (!std::isfinite(value)) return rightAligned(rtl::nonFiniteText(value), width);
    if (decimals >= 0) {
        // Fixed notation with at most 17 significant digits and at most 18 places, always with '.'
        // and no grouping.
        decimals = std::min(decimals, 18);
        return rightAligned(rtl::fixedText(rtl::toDecimal(value, 17, decimals), decimals, '.', 0),
                            width);
    }
    // The exponent layout is a sign or space, one digit, '.', k digits, 'E', the exponent's sign
    // and four exponent digits, which is k + 9 characters, so k = width - 9 fills width exactly.
    // For example, Str(1.5, 12, -1) gives " 1.500E+0000". With no width, k is 16.
    const int k = width > 0 ? std::clamp(width - 9, 1, 16) : 16;
    const rtl::Decimal d = rtl::toDecimal(value, k + 1, -1);
    // The sign is written separately so that a positive value gets a leading space instead.
    rtl::Decimal magnitude = d;
    magnitude.negative = false;
    const std::string text =
        (value < 0 ? "-" : " ") + rtl::exponentText(magnitude, k + 1, '.', true, 4);
    return rightAligned(text, width);
}

std::string Str(int64_t value, int width) { return rightAligned(std::to_string(value), width); }

namespace {

size_t leadingBlanks(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return i;
}

}  // namespace

void Val(const std::string& s, double& value, int& code) {
    const size_t start = leadingBlanks(s);
    size_t bad = 0;
    double v = 0;
    const bool ok = ParseWholeReal(std::string_view(s).substr(start), '.', v, bad);
    value = ok ? v : 0;
    // On failure, code is the 1-based position in s: the parser's offset within the text after the
    // blanks, plus the blanks skipped, plus one.
    code = ok ? 0 : static_cast<int>(start + bad + 1);
}

void Val(const std::string& s, int32_t& value, int& code) {
    const size_t start = leadingBlanks(s);
    size_t bad = 0;
    int32_t v = 0;
    const bool ok = ParseWholeInt(std::string_view(s).substr(start), v, bad);
    value = ok ? v : 0;
    code = ok ? 0 : static_cast<int>(start + bad + 1);
}

int64_t Round(double x) {
    // From 2^52 on every double is whole; NaN and infinities saturate.
    if (!(std::fabs(x) < 4503599627370496.0)) return saturate(x);
    // Adding 2^52 leaves no fraction bits, so the addition itself rounds to nearest, halves to
    // even; without a branch on the fraction, which values with random fractions mispredict.
    const double shift = std::copysign(4503599627370496.0, x);
    // Relies on the default round-to-nearest mode. Round(2.5) is 2 and Round(3.5) is 4, because
    // 2.5 + 2^52 and 3.5 + 2^52 round to their even neighbours.
    return static_cast<int64_t>((x + shift) - shift);
}

int32_t PixelRound(double x, int32_t limit) {
    if (std::isnan(x)) return 0;
    const double bound = limit;
    // limit must not be negative, since std::clamp needs -limit <= limit. The clamp keeps the cast
    // to int32 in range.
    return static_cast<int32_t>(Round(std::clamp(x, -bound, bound)));
}

int64_t Trunc(double x) { return saturate(std::trunc(x)); }

// Keeps the sign of x; Frac(-1.25) is -0.25.
double Frac(double x) { return x - std::trunc(x); }

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return -1;
    // The product of two int32 values always fits in int64.
    const int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t q = product / denominator;
    const int64_t r = product % denominator;
    // Rounds half away from zero: the truncated quotient moves one step in the sign of the true
    // result when twice the remainder reaches the divisor. MulDiv(5, 1, 2) gives 3 and MulDiv(-5,
    // 1, 2) gives -3.
    if (2 * (r < 0 ? -r : r) >=
        (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator))
        q += (product < 0) == (denominator < 0) ? 1 : -1;
    // -1 marks both a zero denominator and a result outside int32.
    if (q < std::numeric_limits<int32_t>::min() || q > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(q);
}

}  // namespace qel
