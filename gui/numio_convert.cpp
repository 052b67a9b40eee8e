// The grammars of the numeric field's texts and the texts it writes for a value.

#include <cmath>
#include <cstdint>
#include <string>

#include "gui/numio.h"
#include "maker/univconst.h"
#include "platform/core/numbers.h"
#include "platform/core/rtl.h"

namespace qel::Numio {

namespace {

using Univconst::uc_MaxDouble;

enum class Rule : uint8_t { Dot, Comma, Both };

Rule ResolveRule(TDecPSep separators) {
    switch (separators) {
        case dsComma:
            return Rule::Comma;
        case dsBoth:
            return Rule::Both;
        case dsSystem:
            return DecimalSeparator == ',' ? Rule::Comma : Rule::Dot;
        default:
            return Rule::Dot;
    }
}

bool IsSeparator(char c, Rule rule) {
    if (rule == Rule::Both) return c == '.' || c == ',';
    return c == (rule == Rule::Comma ? ',' : '.');
}

// ---- decimal scanner ----

enum State : uint8_t { sStart, sSign, sInt, sPoint, sFraction, sExpMark, sExpSign, sExpDigits };
enum Step : uint8_t {
    xStart,
    xSign,
    xInt,
    xPoint,
    xFraction,
    xExpMark,
    xExpSign,
    xExpDigits,
    xDone,
    xError
};
enum CharClass : uint8_t { cSeparator, cDigit, cSign, cBlank, cE, cOther };

// Rows: states; columns: character classes (the end of the text counts as cOther). An exponent
// mark that is not allowed ends the number (Done), and so does a second separator in the both
// rule; ScanStep applies those two.
constexpr Step kNext[8][6] = {
    {xPoint, xInt, xSign, xStart, xError, xError},           // Start
    {xPoint, xInt, xError, xError, xError, xError},          // Sign
    {xPoint, xInt, xDone, xDone, xExpMark, xDone},           // Int
    {xError, xFraction, xDone, xDone, xExpMark, xDone},      // Point
    {xError, xFraction, xDone, xDone, xExpMark, xDone},      // Fraction
    {xError, xExpDigits, xExpSign, xError, xError, xError},  // ExpMark
    {xError, xExpDigits, xError, xError, xError, xError},    // ExpSign
    {xDone, xExpDigits, xDone, xDone, xDone, xDone},         // ExpDigits
};

CharClass Classify(char c, Rule rule) {
    if (IsSeparator(c, rule)) return cSeparator;
    if (IsDigit(c)) return cDigit;
    if (c == '+' || c == '-') return cSign;
    if (c == ' ') return cBlank;
    if (c == 'e' || c == 'E') return cE;
    return cOther;
}

Step ScanStep(State s, CharClass k, Rule rule, bool allowExp) {
    const Step next = kNext[s][k];
    if (next == xExpMark && !allowExp) return xDone;
    if (s == sFraction && k == cSeparator && rule == Rule::Both) return xDone;
    return next;
}

// The parts of a scanned number; the exponent never exceeds 4200.
struct Literal {
    bool negative = false;
    std::string intDigits, fracDigits;
    bool expNegative = false;
    int exponent = 0;
};

void Collect(Literal& lit, State s, char c) {
    switch (s) {
        case sSign:
            lit.negative = c == '-';
            break;
        case sInt:
            lit.intDigits += c;
            break;
        case sFraction:
            lit.fracDigits += c;
            break;
        case sExpSign:
            lit.expNegative = c == '-';
            break;
        case sExpDigits:
            // A digit that would take the exponent above 4200 is left out.
            if (lit.exponent * 10 + (c - '0') <= 4200) lit.exponent = lit.exponent * 10 + (c - '0');
            break;
        default:
            break;
    }
}

// Missing digits before or after the point count as zero; beyond the Double range the value is
// clamped to +-uc_MaxDouble, below it it is 0.
double LiteralValue(const Literal& lit) {
    const double v = ClampedDecimal((lit.intDigits.empty() ? "0" : lit.intDigits) + "." +
                                    (lit.fracDigits.empty() ? "0" : lit.fracDigits) + "e" +
                                    (lit.expNegative ? "-" : "") + std::to_string(lit.exponent));
    return lit.negative ? -v : v;
}

// True when the scan ends at the end of the text.
bool ScanDecimal(const std::string& t, Rule rule, bool allowExp, double& value) {
    State s = sStart;
    Literal lit;
    for (size_t i = 0;; ++i) {
        const bool end = i == t.size();
        const Step next = ScanStep(s, end ? cOther : Classify(t[i], rule), rule, allowExp);
        if (next == xDone || next == xError) {
            value = next == xDone ? LiteralValue(lit) : 0;
            return end;
        }
        s = static_cast<State>(next);
        Collect(lit, s, t[i]);
    }
}

// While an exponent is being typed ("1e", "1e-") the number reads without it; a mark that does
// not follow a digit or a separator is left for the scanner to refuse.
std::string CutOpenExponent(const std::string& t, Rule rule) {
    const size_t p = t.find('e');
    if (p == std::string::npos || p == 0) return t;
    const std::string tail = t.substr(p + 1);
    const bool open = tail.empty() || tail == "+" || tail == "-";
    const bool afterMantissa = IsDigit(t[p - 1]) || IsSeparator(t[p - 1], rule);
    return open && afterMantissa ? t.substr(0, p) : t;
}

// ---- integer and digit-pattern scanners ----

// A sign alone reads as 0, so that typing a negative number can begin.
bool ScanInteger(const std::string& t, double& value) {
    const bool negative = !t.empty() && t[0] == '-';
    const size_t first = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    constexpr uint64_t kLowest = uint64_t{1} << 31;  // the magnitude of the lowest Integer
    uint64_t magnitude = 0;
    if (ScanDigits(t, first, kLowest + 1, magnitude) != t.size()) return false;
    if (magnitude > (negative ? kLowest : kLowest - 1)) return false;
    const int64_t v = static_cast<int64_t>(magnitude);
    value = static_cast<double>(negative ? -v : v);
    return true;
}

// Digits of base 2^bits after an optional prefix, forming a 32-bit pattern read as Integer; no
// digit at all reads as 0.
bool ScanPattern(const std::string& t, char prefix, unsigned bits, double& value) {
    const size_t first = !t.empty() && t[0] == prefix ? 1 : 0;
    uint64_t pattern = 0;
    if (ScanDigits(t, first, uint64_t{UINT32_MAX} + 1, pattern, 1u << bits) != t.size() ||
        pattern > UINT32_MAX)
        return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(pattern));
    return true;
}

TInFormat Effective(TInFormat format, char first) {
    if (format != itDynamic) return format;
    if (first == '$') return itHex;
    if (first == '&') return itOct;
    if (first == '%') return itBin;
    return itExp;
}

// The low bits of the rounded value as digits of base 2^bits, with leading zeros.
std::string PatternText(double value, int bits, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    uint64_t v = static_cast<uint64_t>(Round(value));
    std::string s(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= bits)
        s[static_cast<size_t>(i)] = kDigits[v & ((1u << bits) - 1)];
    return s;
}

// Sign position, d.ddddd, "E", sign, two exponent digits; twelve "*" when two do not suffice.
std::string ExpText(double value) {
    std::string s = Str(value, 14);
    if (s.size() != 14 || s.compare(10, 2, "00") != 0) return std::string(12, '*');
    return s.erase(10, 2);
}

}  // namespace

bool ConvertNumText(const std::string& text, TInFormat format, TDecPSep separators, double& value) {
    value = 0;
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return true;
    const std::string t = LowerCase(text.substr(start));
    if (t.find(' ') != std::string::npos) return false;
    const Rule rule = ResolveRule(separators);
    switch (Effective(format, t[0])) {
        case itExp:
            return ScanDecimal(CutOpenExponent(t, rule), rule, true, value);
        case itFloat:
        case itFixPoint:
            return ScanDecimal(t, rule, false, value);
        case itInt:
            return ScanInteger(t, value);
        case itHex:
            return ScanPattern(t, '$', 4, value);
        case itOct:
            return ScanPattern(t, '&', 3, value);
        case itBin:
            return ScanPattern(t, '%', 1, value);
        default:
            return false;
    }
}

std::string NumText(double value, TInFormat format, int32_t decimals, char point) {
    if (std::isnan(value)) return "NAN";
    value = std::fmax(-uc_MaxDouble, std::fmin(value, uc_MaxDouble));
    std::string s;
    switch (format) {
        case itFloat:
            s = Str(value, 0, 8);
            break;
        case itFixPoint:
            s = Str(value, 0, decimals);
            break;
        case itInt:
            return IntToStr(Round(value));
        case itHex:
            return PatternText(value, 4, 8);
        case itOct:
            return PatternText(value, 3, 8);
        case itBin:
            return PatternText(value, 1, 8);
        default:
            s = ExpText(value);
            break;
    }
    for (char& c : s)
        if (c == '.') c = point;
    return s;
}

}  // namespace qel::Numio
