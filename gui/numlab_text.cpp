// The texts of the numeric label's display types.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "gui/numlab.h"
#include "platform/core/rtl.h"

namespace qel::Numlab {

namespace {

constexpr char kDegree = '\xB0';  // the degree sign of the single-byte code page

std::string Digits(uint64_t v, unsigned base, int32_t minDigits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), kDigits[v % base]);
        v /= base;
    } while (v != 0);
    if (static_cast<int32_t>(s.size()) < minDigits)
        s.insert(0, static_cast<size_t>(minDigits) - s.size(), '0');
    return s;
}

// A negative value of the Integer range as its 32-bit pattern, like the platform's hex texts.
std::string PatternText(double value, unsigned base, int32_t minDigits) {
    const int64_t v = Round(value);
    const bool pattern = v < 0 && v >= std::numeric_limits<int32_t>::min();
    const uint64_t u = pattern ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
    return Digits(u, base, minDigits);
}

std::string SignedDigits(double value, unsigned base, int32_t minDigits) {
    const int64_t v = Round(value);
    const uint64_t magnitude = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : uint64_t(v);
    return (v < 0 ? "-" : "") + Digits(magnitude, base, minDigits);
}

// n as "whole.fraction" with `decimals` fraction digits, the whole part at least `width` digits.
std::string Scaled(uint64_t n, uint64_t scale, int32_t decimals, int32_t width) {
    std::string s = Digits(n / scale, 10, width);
    if (decimals > 0) s += "." + Digits(n % scale, 10, decimals);
    return s;
}

// Degrees split into `parts` sexagesimal units (1: minutes, 2: minutes and seconds); the
// smallest unit carries the decimals and is rounded once, so that 59.999' becomes a whole degree.
std::string Sexagesimal(double value, int parts, int32_t decimals) {
    const double magnitude = std::fabs(value);
    double degrees = std::floor(magnitude);
    uint64_t scale = 1;
    for (int32_t i = 0; i < decimals; ++i) scale *= 10;
    const uint64_t perDegree = (parts == 1 ? 60 : 3600) * scale;
    // The fraction is below 1, so its count stays within 3600 * 10^15.
    uint64_t units = static_cast<uint64_t>(Round((magnitude - degrees) * double(perDegree)));
    if (units >= perDegree) {
        units -= perDegree;
        degrees += 1;
    }
    std::string s = Str(degrees, 0, 0) + kDegree;
    if (parts == 1) {
        s += Scaled(units, scale, decimals, 2) + "'";
    } else {
        s += Digits(units / (60 * scale), 10, 2) + "'";
        s += Scaled(units % (60 * scale), scale, decimals, 2) + "\"";
    }
    const bool zero = degrees == 0 && units == 0;
    return value < 0 && !zero ? "-" + s : s;
}

std::string RawText(double v, const TNumLabFormat& f) {
    const int32_t p = f.Precision;
    switch (f.DisplayType) {
        case dtFloat:
            return Format("%*.*g", {1, std::max(p, 1), v});
        case dtExp:
            return Format("%*.*e", {1, std::max(p, 1), v});
        case dtInt:
            return Format("%*.*d", {1, 0, Round(v)});
        case dtZeroInt:
            return Format("%*.*d", {1, p, Round(v)});
        case dtHex:
            return PatternText(v, 16, p);
        case dtBin:
            return PatternText(v, 2, p);
        case dtOct:
            return SignedDigits(v, 8, p);
        case dtDateTime:
            return FormatDateTime(f.DTFormat, v);
        case dtState:
            return f.StateText;
        case dtDeg:
            return Str(v, 0, p) + kDegree;
        case dtDegMin:
            return Sexagesimal(v, 1, p);
        case dtDegMinSec:
            return Sexagesimal(v, 2, p);
        default:
            return Format("%*.*f", {1, p, v});
    }
}

// Whether the type can write the (finite) value: integer types need it rounded within 64 bits,
// dates within the years 1..9999.
bool Representable(double v, TDisplay t) {
    switch (t) {
        case dtInt:
        case dtZeroInt:
        case dtHex:
        case dtBin:
        case dtOct:
            return v >= -0x1p63 && v < 0x1p63;
        case dtDateTime: {
            int year = 0, month = 0, day = 0;
            DecodeDate(v, year, month, day);
            return year != 0;
        }
        default:
            return true;
    }
}

bool TakesMarkAndSign(TDisplay t) {
    return t != dtHex && t != dtDateTime && t != dtState && t != dtBin;
}

}  // namespace

std::string NumLabText(double value, const TNumLabFormat& f) {
    if (f.DisplayType == dtState) return f.StateText;
    if (std::isfinite(value) && !Representable(value, f.DisplayType)) return f.OverflowIndicator;
    std::string t = std::isfinite(value) ? RawText(value, f) : FloatToStr(value);
    if (!TakesMarkAndSign(f.DisplayType)) return t;
    const char from = f.Comma ? '.' : ',';
    std::replace(t.begin(), t.end(), from, f.Comma ? ',' : '.');
    return f.ForcePlusSign && value > 0 ? "+" + t : t;
}

std::string TNumLab::ValueText() const {
    TNumLabFormat f;
    f.DisplayType = FDisplayType;
    f.Precision = FPrecision;
    f.Comma = FComma;
    f.ForcePlusSign = FForcePlusSign;
    f.DTFormat = FDTFormat;
    f.StateText = FStateText;
    f.OverflowIndicator = FOverflowIndicator;
    return NumLabText(FValue, f);
}

}  // namespace qel::Numlab
