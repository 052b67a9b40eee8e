/*
 * Implements the number rules declared in numbers.h: whole-token parsers that return the index of
 * the first bad character, longest-prefix scanners that saturate instead of failing, and shared
 * helpers for capped digit runs and out-of-range decimal literals. Reals take a fast path when the
 * mantissa and the power of ten are both exact in a double; otherwise they go to strtod in the "C"
 * locale or to from_chars. Integers build up in 64 bits against a limit checked after each digit,
 * so a long run of digits is refused or clamped before it can wrap.
 */
#include "platform/core/numbers.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace qel {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

size_t skipDigits(std::string_view text, size_t i) {
    while (i < text.size() && isDigit(text[i])) ++i;
    return i;
}

// strtod in the "C" locale, so that a program's own locale cannot change the decimal point.
double strtodC(const std::string& text) {
    // The locale object is made once, on first use, and kept for the life of the process.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text.c_str(), nullptr, c);
}

// Index ranges into the text: the integer digits are [intBegin, intEnd) and the fraction digits
// are [fracBegin, fracEnd). Either range may be empty, but ParseWholeReal ensures that not both
// are.
struct RealParts {
    bool negative = false;
    size_t intBegin = 0, intEnd = 0, fracBegin = 0, fracEnd = 0;
    int exponent = 0;  // as written, cut at 100000
};

// Up to 15 significant digits fit a double exactly, as does 10^k up to k = 22, so one
// multiplication or division rounds correctly; most numbers in files take this way.
bool fastValue(std::string_view text, const RealParts& p, double& value) {
    static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    uint64_t mantissa = 0;
    int significant = 0;
    const auto take = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            // Leading zeros are skipped so that they do not count toward the 15 significant
            // digits: in "0.0012" only the 1 and the 2 count.
            if (mantissa == 0 && text[k] == '0') continue;
            mantissa = mantissa * 10 + static_cast<uint64_t>(text[k] - '0');
            ++significant;
        }
    };
    take(p.intBegin, p.intEnd);
    take(p.fracBegin, p.fracEnd);
    // scale is the power of ten the integer mantissa needs. For "12.34e1" the mantissa is 1234
    // with 2 fraction digits, so scale is 1 - 2 = -1 and the value is 1234 / 10.
    const int scale = p.exponent - static_cast<int>(p.fracEnd - p.fracBegin);
    // A zero mantissa is exactly zero whatever the exponent, so even "-0e99999" ends here, keeping
    // its sign.
    if (mantissa == 0) {
        value = p.negative ? -0.0 : 0.0;
        return true;
    }
    // Outside these bounds the mantissa or the power is no longer exact, so false sends the caller
    // to slowValue.
    if (significant > 15 || scale < -22 || scale > 22) return false;
    const double m = static_cast<double>(mantissa);
    value = scale >= 0 ? m * kPow10[scale] : m / kPow10[-scale];
    if (p.negative) value = -value;
    return true;
}

// Everything else goes to strtod in the "C" locale.
double slowValue(std::string_view text, size_t intEnd, char separator) {
    std::string plain(text);
    // Only a separator right after the integer digits becomes ".", the point strtod reads in the
    // "C" locale.
    if (intEnd < plain.size() && plain[intEnd] == separator) plain[intEnd] = '.';
    return strtodC(plain);
}

// What stands before the digits of a whole-token integer: one sign, then "$" (or, where taken,
// "0x"/"0X") for hex digits.
struct IntegerStart {
    bool negative = false;
    unsigned base = 10;
    size_t digits = 0;  // where the digits start
};

// digits is an alias for i, so the result already points past the sign and prefix. "-$1F" gives
// negative, base 16 and digits 2. "+0x" gives digits 3, equal to its length, which every caller
// treats as having no digits.
IntegerStart integerStart(std::string_view text, bool takeZeroX) {
    IntegerStart st;
    size_t& i = st.digits;
    st.negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i < text.size() && text[i] == '$') {
        st.base = 16;
        ++i;
    } else if (takeZeroX && i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        st.base = 16;
        i += 2;
    }
    return st;
}

}  // namespace

bool ParseWholeInt(std::string_view text, int32_t& value, size_t& bad) {
    const IntegerStart start = integerStart(text, true);
    const bool negative = start.negative, hex = start.base == 16;
    size_t i = start.digits;
    // Hex may reach 0xFFFFFFFF, a bit pattern read back as signed. Decimal allows 2147483648 only
    // when negative.
    const uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
    const size_t first = i;
    uint64_t acc = 0;
    for (; i < text.size(); ++i) {
        const int d = hex ? hexValue(text[i]) : (isDigit(text[i]) ? text[i] - '0' : -1);
        if (d < 0) break;
        acc = acc * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        // bad is the digit that first passes the limit, so "2147483648" fails with bad 9.
        if (acc > limit) {
            bad = i;
            return false;
        }
    }
    // No digits, or a character that is not a digit of the base, fails at that index: "12abc"
    // gives bad 2, and "-" gives bad 1, its length.
    if (i == first || i < text.size()) {
        bad = i;
        return false;
    }
    const uint32_t pattern = static_cast<uint32_t>(acc);
    // Negation is done on the unsigned pattern, so "-2147483648" gives INT32_MIN without signed
    // overflow, and "-$1" gives -1.
    value = static_cast<int32_t>(negative ? 0u - pattern : pattern);
    return true;
}

bool ParseWholeReal(std::string_view text, char separator, double& value, size_t& bad) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    RealParts parts;
    parts.negative = i > 0 && text[0] == '-';
    parts.intBegin = i;
    parts.intEnd = skipDigits(text, i);
    size_t end = parts.intEnd;
    parts.fracBegin = parts.fracEnd = end;
    // The separator is taken only right after the integer digits, so "1.2.3" stops at the second
    // point and fails with bad 3.
    if (end < text.size() && text[end] == separator) {
        parts.fracBegin = end + 1;
        parts.fracEnd = end = skipDigits(text, end + 1);
    }
    // A lone sign or separator has no digits: "-." fails with bad 2.
    if (parts.intEnd == parts.intBegin && parts.fracEnd == parts.fracBegin) {
        bad = end;
        return false;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t j = end + 1;
        const bool negativeExp = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
        const size_t expEnd = skipDigits(text, j);
        // An "e" without digits fails where the digits should start: "1e+" gives bad 3.
        if (expEnd == j) {
            bad = j;
            return false;
        }
        // The exponent stops growing once it reaches 100000 (so it is at most 999999), which keeps
        // a long run of exponent digits from overflowing int.
        for (size_t k = j; k < expEnd && parts.exponent < 100000; ++k)
            parts.exponent = parts.exponent * 10 + (text[k] - '0');
        if (negativeExp) parts.exponent = -parts.exponent;
        end = expEnd;
    }
    if (end < text.size()) {
        bad = end;
        return false;
    }
    double v = 0;
    if (!fastValue(text, parts, v)) v = slowValue(text, parts.intEnd, separator);
    // Only the strtod path can give infinity here, for example on "1e400", which then fails with
    // bad at its last character. Values that underflow to 0 are accepted.
    if (!std::isfinite(v)) {
        bad = text.size() - 1;
        return false;
    }
    value = v;
    return true;
}

namespace {

constexpr double kMaxScanned = 1e30;

// Reads the digits at p into m (wrapping, the callers bound the count); returns their end.
inline const char* digitsInto(const char* p, const char* end, uint64_t& m) {
    // The unsigned char cast makes the digit test a single comparison, because characters below
    // '0' wrap to large values.
    for (; p != end && static_cast<unsigned char>(*p - '0') < 10; ++p)
        m = m * 10 + static_cast<unsigned>(*p - '0');
    return p;
}

}  // namespace

size_t ScanIntPrefix(std::string_view s, int32_t& value) {
    value = 0;
    const char* const begin = s.data();
    const char* const end = begin + s.size();
    const char* p = begin;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    const char* const digits = p;
    while (p != end && *p == '0') ++p;  // leading zeros add no magnitude
    const char* const significant = p;
    uint64_t v = 0;
    // Beyond 18 digits the value only saturates, so the rest is skipped, not accumulated.
    p = digitsInto(p, end - p > 18 ? p + 18 : end, v);
    // p == digits means not even a zero was read, so an empty text or a lone sign uses no
    // characters, while "-0" uses 2.
    if (p == digits) return 0;
    // Exactly 18 significant digits means the run may have been cut at that point; any further
    // digits are consumed and force saturation.
    if (p - significant == 18)
        for (; p != end && static_cast<unsigned char>(*p - '0') < 10; ++p) v = UINT64_MAX;
    // The negative limit is 2^31 so that "-2147483648" keeps INT32_MIN. "99999999999" clamps to
    // INT32_MAX.
    const uint64_t limit = negative ? uint64_t{1} << 31 : INT32_MAX;
    v = std::min(v, limit);
    // Negating in 64 bits keeps 2^31 from overflowing before it narrows to INT32_MIN.
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    return static_cast<size_t>(p - begin);
}

size_t ScanRealPrefix(std::string_view s, double& value) {
    // Exact powers of ten: a mantissa below 2^53 divided by one of them is correctly rounded.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    value = 0;
    const char* const begin = s.data();
    const char* const end = begin + s.size();
    const char* p = begin;
    // A "+" is skipped before number and a "-" after it, because from_chars accepts a leading
    // minus but no plus.
    if (p != end && *p == '+') ++p;
    const char* const number = p;
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    uint64_t mantissa = 0;
    // Integer and fraction digits build one integer: "12.5" gives mantissa 125 with fraction 1.
    const char* const intEnd = digitsInto(p, end, mantissa);
    const long intDigits = intEnd - p;
    long fraction = 0;
    p = intEnd;
    if (p != end && *p == '.') {
        const char* const fracEnd = digitsInto(p + 1, end, mantissa);
        fraction = fracEnd - (p + 1);
        p = fracEnd;
    }
    // Only decimal notation: no "inf", "nan" or hexadecimal forms.
    if (intDigits + fraction == 0) return 0;
    // With at most 15 digits and no "e", the mantissa and kPow10[fraction] are exact, so one
    // division rounds correctly. A trailing point is consumed too: "5." uses 2 characters.
    if (intDigits + fraction <= 15 && !(p != end && (*p == 'e' || *p == 'E'))) {
        const double v = static_cast<double>(mantissa) / kPow10[fraction];
        value = negative ? -v : v;
        return static_cast<size_t>(p - begin);
    }
    double v = 0;
    const auto r = std::from_chars(number, end, v);
    // Any "e" also goes to from_chars, which takes the exponent only when it is complete, so "1e"
    // ends before the e.
    if (r.ptr == number) return 0;
    // On a range error, ClampedDecimal rereads the consumed digits without the minus, giving 0 or
    // the greatest double, and the sign is then put back.
    if (r.ec == std::errc::result_out_of_range) {
        const char* const digits = number + (negative ? 1 : 0);
        v = ClampedDecimal(std::string_view(digits, static_cast<size_t>(r.ptr - digits)));
        if (negative) v = -v;
    }
    // Every result is brought within +-1e30: "1e40" gives 1e30 and still uses all 4 characters.
    value = std::fmax(-kMaxScanned, std::fmin(kMaxScanned, v));
    return static_cast<size_t>(r.ptr - begin);
}

size_t ScanDigits(std::string_view s, size_t i, uint64_t cap, uint64_t& value, unsigned base) {
    // value * base + d stays within cap exactly when value < high, or value == high and d <= rest.
    const uint64_t high = cap / base, rest = cap % base;
    for (; i < s.size(); ++i) {
        const int d = hexValue(s[i]);
        // hexValue accepts letters up to f, so any digit at or above base ends the run: in base
        // 10, "12a" stops at the a.
        if (d < 0 || static_cast<unsigned>(d) >= base) break;
        const uint64_t digit = static_cast<uint64_t>(d);
        // Once capped, value stays at cap. With cap 1000000 in base 10, high is 100000 and rest is
        // 0: 999999 followed by 5 becomes 1000000, and every later digit keeps it there.
        value = value < high || (value == high && digit <= rest) ? value * base + digit : cap;
    }
    return i;
}

namespace {

// The decimal order of magnitude of an unsigned literal with a non-zero digit: 0 for 1 to 9.99,
// -1 for 0.1 to 0.999 and so on; far beyond the double range it saturates.
int64_t decimalOrder(std::string_view literal) {
    const size_t e = std::min(literal.find_first_of("eE"), literal.size());
    const std::string_view mantissa = literal.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    // The order counts the places between the first non-zero digit and the point: "123.4" gives 3
    // - 0 - 1 = 2, and "0.05" gives -(3 - 1) = -2.
    int64_t order = first < point ? static_cast<int64_t>(point - first) - 1
                                  : -static_cast<int64_t>(first - point);
    if (e < literal.size()) {
        size_t i = e + 1;
        const bool negative = i < literal.size() && literal[i] == '-';
        if (i < literal.size() && (literal[i] == '+' || literal[i] == '-')) ++i;
        uint64_t x = 0;
        // The exponent is capped at 1000000 so it cannot overflow, yet it stays far beyond any
        // order a double can reach.
        ScanDigits(literal, i, 1'000'000, x);
        order += negative ? -static_cast<int64_t>(x) : static_cast<int64_t>(x);
    }
    return order;
}

}  // namespace

double ClampedDecimal(std::string_view literal) {
    double v = 0;
    const auto r = std::from_chars(literal.data(), literal.data() + literal.size(), v);
    // from_chars leaves v alone when the value is beyond the double range either way.
    if (r.ec == std::errc::result_out_of_range)
        v = decimalOrder(literal) < 0 ? 0.0 : std::numeric_limits<double>::max();
    // On a range error, the sign of the order chose the side: "1e-400" has order -400 and gives 0,
    // while "1e400" gives the greatest finite double. Text from_chars cannot read leaves 0.
    return v;
}

bool ParseWholeInt64(std::string_view text, int64_t& value) {
    const IntegerStart start = integerStart(text, false);
    const bool negative = start.negative, hex = start.base == 16;
    const char* const first = text.data() + start.digits;
    const char* const last = text.data() + text.size();
    if (first == last) return false;
    uint64_t magnitude = 0;
    // from_chars on an unsigned type refuses a second sign and any magnitude beyond 64 bits; end
    // != last catches trailing text.
    const auto [end, ec] = std::from_chars(first, last, magnitude, start.base);
    if (ec != std::errc() || end != last) return false;
    if (hex && !negative) {
        value = static_cast<int64_t>(magnitude);  // $FFFFFFFF style literals keep their bits
        return true;
    }
    // A negative magnitude may reach INT64_MAX + 1, which 0 - magnitude turns into INT64_MIN. The
    // same bound applies to negative hex.
    if (magnitude > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return false;
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool ParseWholePattern32(std::string_view text, uint32_t& value) {
    const IntegerStart start = integerStart(text, true);
    // Text that ends at or before its digits, such as "-" or "0x", fails.
    if (start.digits >= text.size()) return false;
    const uint64_t limit = start.negative ? 0x80000000u : 0xFFFFFFFFu;
    uint64_t v = 0;
    // The cap of limit + 1 makes any larger run fail the v > limit test: "-2147483649" fails,
    // while "-2147483648" gives 0x80000000.
    if (ScanDigits(text, start.digits, limit + 1, v, start.base) != text.size() || v > limit)
        return false;
    // Negative values wrap to their two's complement: "-1" gives 0xFFFFFFFF.
    value = static_cast<uint32_t>(start.negative ? 0 - v : v);
    return true;
}

}  // namespace qel
