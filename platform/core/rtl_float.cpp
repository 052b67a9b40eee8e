/*
 * Turns doubles into decimal digits and renders them in fixed, exponent and general notation.
 * toDecimal prints the magnitude with 17 significant digits and rounds those digits half up to the
 * requested precision or number of places. fixedText and exponentText lay out the resulting
 * Decimal. FloatToStrF picks a layout by TFloatFormat, using the global separator and currency
 * settings.
 */
#include "platform/core/rtl_float.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/rtl.h"

namespace qel {

namespace rtl {

namespace {

// A double carries 17 significant decimal digits; rounding starts from those, so 1.005 (stored
// as 1.00499999999999989...) gives 1.00 and 0.125 gives 0.13.
constexpr int kMaxDigits = 17;

void roundTo(Decimal& d, const std::string& all, int keep) {
    if (keep <= 0) {
        // No digit of the kept part survives. At keep 0, the first digit decides between 0 and one
        // unit of the next power, so 0.6 to no places gives 1. A negative keep always gives zero.
        const bool up = keep == 0 && all[0] >= '5';
        d.digits = up ? "1" : "";
        d.exponent = up ? d.exponent + 1 : 0;
        return;
    }
    d.digits = all.substr(0, static_cast<size_t>(keep));
    // A carry runs left through nines. If every kept digit is 9, the result is 1 followed by zeros
    // with one more integer digit; for example, "9996" kept to 3 becomes "1000" with the exponent
    // raised by one.
    if (keep < static_cast<int>(all.size()) && all[static_cast<size_t>(keep)] >= '5') {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
            d.digits[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
}

std::string padNumber(int value, int minDigits) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < minDigits)
        s.insert(0, static_cast<size_t>(minDigits) - s.size(), '0');
    return s;
}

}  // namespace

Decimal toDecimal(double value, int precision, int decimals) {
    Decimal d;
    if (value == 0) return d;
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, kMaxDigits - 1);
    const std::string text(buf, res.ptr);
    const size_t e = text.find('e');
    std::string all;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') all += text[i];
    d.negative = value < 0;
    // to_chars writes d.ddd...e±x, but the Decimal form 0.ddd needs an exponent one higher, so 123
    // gives exponent 3.
    d.exponent = std::atoi(text.c_str() + e + 1) + 1;
    int keep = std::min(precision, kMaxDigits);
    // Places limit the digits counted from the point, so 123.456 to one place keeps at most 4
    // digits.
    if (decimals >= 0) keep = std::min(keep, d.exponent + decimals);
    roundTo(d, all, keep);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // A value rounded away entirely becomes a plain zero, which also drops the minus sign.
    if (d.digits.empty()) d = Decimal{};
    return d;
}

std::string nonFiniteText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    return {};
}

std::string fixedText(const Decimal& d, int decimals, char separator, char thousands) {
    std::string s = d.negative ? "-" : "";
    // The integer digits are counted by exponent; when there are none, a single 0 stands before
    // the point.
    if (d.exponent <= 0) s += '0';
    const auto digitAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)]
                                                               : '0';
    };
    for (int i = 0; i < d.exponent; ++i) {
        // Groups are counted from the point, so digits 1234567 with exponent 7 give 1,234,567.
        if (thousands && i > 0 && (d.exponent - i) % 3 == 0) s += thousands;
        s += digitAt(i);
    }
    if (decimals > 0) {
        s += separator;
        // Positions past the stored digits, or before them, read as 0, so 0.05 (digits 5, exponent
        // -1) at three places gives 0.050. No rounding happens here; d must already be rounded.
        for (int i = 0; i < decimals; ++i) s += digitAt(d.exponent + i);
    }
    return s;
}

std::string exponentText(const Decimal& d, int mantissaDigits, char separator, bool alwaysSign,
                         int exponentDigits) {
    std::string m = d.digits;
    // The mantissa is cut or zero-padded to mantissaDigits without rounding.
    m.resize(static_cast<size_t>(std::max(mantissaDigits, 1)), '0');
    const int e = d.digits.empty() ? 0 : d.exponent - 1;
    std::string s = d.negative ? "-" : "";
    s += m[0];
    if (m.size() > 1) {
        s += separator;
        s.append(m, 1);
    }
    s += 'E';
    // A minus sign is always written; a plus sign only with alwaysSign.
    if (e < 0 || alwaysSign) s += e < 0 ? '-' : '+';
    return s + padNumber(std::abs(e), exponentDigits);
}

}  // namespace rtl

char DecimalSeparator = '.';
char ThousandSeparator = ',';
std::string CurrencyString = "$";
int CurrencyDecimals = 2;

namespace {

std::string generalText(double value, int precision, int exponentDigits) {
    const rtl::Decimal d = rtl::toDecimal(value, precision, -1);
    const int e = d.exponent - 1;
    // Exponent form is used when the point would lie beyond precision digits, or when more than
    // five zeros would follow it, so FloatToStr(0.000001) is 1E-6.
    if (!d.digits.empty() && (e >= precision || e < -5))
        return rtl::exponentText(d, static_cast<int>(d.digits.size()), DecimalSeparator, false,
                                 exponentDigits);
    // Gives just enough places to show every significant digit: 0.5 needs one place and 1234 needs
    // none.
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
    return rtl::fixedText(d, decimals, DecimalSeparator, 0);
}

std::string fixedFamilyText(double value, TFloatFormat format, int precision, int decimals) {
    const rtl::Decimal d = rtl::toDecimal(value, precision, decimals);
    // Fixed form cannot show more integer digits than precision allows, so general form is used
    // instead.
    if (d.exponent > precision) return generalText(value, precision, 0);
    if (format == ffFixed) return rtl::fixedText(d, decimals, DecimalSeparator, 0);
    rtl::Decimal magnitude = d;
    magnitude.negative = false;
    std::string s = rtl::fixedText(magnitude, decimals, DecimalSeparator, ThousandSeparator);
    if (format == ffCurrency) s.insert(0, CurrencyString);
    // The minus sign goes before the currency string, as in -$1,234.50.
    return d.negative ? "-" + s : s;
}

}  // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    if (!std::isfinite(value)) return rtl::nonFiniteText(value);
    // digits means exponent digits (0..4) for general and exponent form, and decimal places
    // (0..18) for the other formats.
    precision = std::clamp(precision, 1, 18);
    switch (format) {
        case ffGeneral:
            return generalText(value, precision, std::clamp(digits, 0, 4));
        case ffExponent:
            return rtl::exponentText(rtl::toDecimal(value, precision, -1), precision,
                                     DecimalSeparator, true, std::clamp(digits, 0, 4));
        default:
            return fixedFamilyText(value, format, precision, std::clamp(digits, 0, 18));
    }
}

std::string FloatToStr(double value) { return FloatToStrF(value, ffGeneral, 15, 0); }

}  // namespace qel
