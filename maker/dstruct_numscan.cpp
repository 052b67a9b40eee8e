#include "maker/dstruct_numscan.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace qel::Dstruct::detail {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isPoint(char c, DecimalPoint dp) {
    switch (dp) {
        case DecimalPoint::Dot:
            return c == '.';
        case DecimalPoint::Comma:
            return c == ',';
        default:
            return c == '.' || c == ',';
    }
}

size_t skipDigits(const std::string& s, size_t i) {
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

// Index past an exponent starting at i, or i when there is no complete exponent.
size_t exponentEnd(const std::string& s, size_t i) {
    if (i >= s.size() || (s[i] != 'e' && s[i] != 'E')) return i;
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const size_t k = skipDigits(s, j);
    return k > j ? k : i;
}

// Decimal order of magnitude of an unsigned literal with a non-zero digit: 0 for 1..9.99,
// -1 for 0.1..0.999, and so on; saturated far beyond the Double range.
int64_t decimalOrder(const std::string& lit) {
    const size_t e = lit.find_first_of("eE");
    const std::string mantissa = lit.substr(0, e);
    const size_t point = std::min(mantissa.find_first_of(".,"), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos) return 0;
    int64_t order = first < point ? static_cast<int64_t>(point - first) - 1
                                  : -static_cast<int64_t>(first - point);
    if (e != std::string::npos) {
        int64_t x = 0;
        for (size_t i = e + 1; i < lit.size(); ++i)
            if (isDigit(lit[i])) x = std::min<int64_t>(x * 10 + (lit[i] - '0'), 1'000'000);
        order += lit.find('-', e) != std::string::npos ? -x : x;
    }
    return order;
}

double convert(std::string literal) {
    const bool negative = literal[0] == '-';
    if (literal[0] == '+' || literal[0] == '-') literal.erase(0, 1);
    for (char& c : literal)
        if (c == ',') c = '.';
    double v = 0;
    const auto r = std::from_chars(literal.data(), literal.data() + literal.size(), v);
    // from_chars leaves v alone when the value is beyond the Double range either way.
    if (r.ec == std::errc::result_out_of_range)
        v = decimalOrder(literal) < 0 ? 0.0 : std::numeric_limits<double>::max();
    return negative ? -v : v;
}

}  // namespace

ScannedNumber scanNumber(const std::string& text, size_t start, bool AllowExp, DecimalPoint dp) {
    ScannedNumber r;
    size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t intStart = i;
    i = skipDigits(text, i);
    r.digits = i > intStart;
    if (i < text.size() && isPoint(text[i], dp)) {
        const size_t fracStart = ++i;
        i = skipDigits(text, i);
        r.digits = r.digits || i > fracStart;
    }
    r.end = i;
    if (!r.digits) return r;
    if (AllowExp) r.end = exponentEnd(text, i);
    r.value = convert(text.substr(start, r.end - start));
    return r;
}

}  // namespace qel::Dstruct::detail
