/*
 * Reads a signed decimal number with an optional fraction and exponent from a given index and
 * converts it to a double. scanNumber finds where the number ends and whether the mantissa had
 * digits. It then passes the consumed slice to convert, which strips the sign, turns a comma point
 * into a dot and lets ClampedDecimal produce the magnitude.
 */
#include "maker/dstruct_numscan.h"

#include "platform/core/numbers.h"

namespace qel::Dstruct::detail {

namespace {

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

// literal is never empty here, because scanNumber calls convert only after seeing at least one
// mantissa digit.
double convert(std::string literal) {
    const bool negative = literal[0] == '-';
    if (literal[0] == '+' || literal[0] == '-') literal.erase(0, 1);
    for (char& c : literal)
        if (c == ',') c = '.';
    const double v = ClampedDecimal(literal);
    return negative ? -v : v;
}

}  // namespace

ScannedNumber scanNumber(const std::string& text, size_t start, bool AllowExp, DecimalPoint dp) {
    ScannedNumber r;
    size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t intStart = i;
    i = SkipDigits(text, i);
    r.digits = i > intStart;
    if (i < text.size() && isPoint(text[i], dp)) {
        const size_t fracStart = ++i;
        i = SkipDigits(text, i);
        r.digits = r.digits || i > fracStart;
    }
    r.end = i;
    // A lone sign or point leaves end past it, but the exponent and the conversion are skipped, so
    // value stays 0.
    if (!r.digits) return r;
    if (AllowExp) r.end = SkipExponent(text, i);
    r.value = convert(text.substr(start, r.end - start));
    return r;
}

}  // namespace qel::Dstruct::detail
