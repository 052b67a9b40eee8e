/*
 * Implements the math package's integer and floating-point scanners, hexadecimal and decimal text,
 * sorted-array insertion and the vector angle. The scanners turn the caller's 1-based ChPos into a
 * 0-based index through firstNonBlank, read from there, and write back the 1-based position after
 * the number only when something was consumed. Hex and Decimal build the bare digits and share
 * padded for leading zeros. SortIntoArray and InsertIntoArray share highIndex to keep HighIx
 * inside the span.
 */
#include "maker/math1.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "maker/dstruct_numscan.h"
#include "platform/core/numbers.h"

namespace qel::Math1 {

namespace {

constexpr int32_t kMaxDigits = 255;

// 0-based index of the first non-blank at or after 1-based pos; npos when pos is outside.
size_t firstNonBlank(const std::string& s, int32_t pos) {
    if (pos < 1 || static_cast<size_t>(pos) > s.size()) return std::string::npos;
    return s.find_first_not_of(" \t", static_cast<size_t>(pos) - 1);
}

// Digits above 255 count as 255 and negative Digits as 0; for example, Digits 4 turns "1F" into
// "001F".
std::string padded(std::string digits, int32_t Digits) {
    const size_t want = static_cast<size_t>(std::clamp(Digits, 0, kMaxDigits));
    if (digits.size() < want) digits.insert(0, want - digits.size(), '0');
    return digits;
}

// Widening to 64 bits lets an empty span give -1 instead of wrapping size - 1 to a huge unsigned
// value.
int32_t highIndex(size_t size, int32_t HighIx) {
    return std::min<int64_t>(HighIx, static_cast<int64_t>(size) - 1);
}

}  // namespace

int32_t ScanDecimal(const std::string& Instring, int32_t& ChPos) {
    size_t i = firstNonBlank(Instring, ChPos);
    if (i == std::string::npos) return 0;
    const bool negative = Instring[i] == '-';
    if (Instring[i] == '+' || Instring[i] == '-') ++i;
    uint64_t magnitude = 0;
    const size_t end = ScanDigits(Instring, i, uint64_t{1} << 31, magnitude);
    if (end == i) return 0;
    // The 0-based end index becomes 1-based again by adding one.
    ChPos = static_cast<int32_t>(end) + 1;
    const int64_t v = static_cast<int64_t>(magnitude);
    // The clamp is applied after the sign, so a magnitude of 2^31 keeps -2147483648 exact while
    // +2147483648 becomes 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(negative ? -v : v,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

double ScanFPNum(const std::string& Instring, bool AllowExp, int32_t DecPType, int32_t& ChPos) {
    const size_t i = firstNonBlank(Instring, ChPos);
    if (i == std::string::npos) return 0;
    using Dstruct::detail::DecimalPoint;
    const DecimalPoint dp = DecPType == 1   ? DecimalPoint::Dot
                            : DecPType == 2 ? DecimalPoint::Comma
                                            : DecimalPoint::Either;
    const Dstruct::detail::ScannedNumber n = Dstruct::detail::scanNumber(Instring, i, AllowExp, dp);
    // Only a scan that consumed at least one character moves ChPos, so a position with no number
    // leaves it unchanged.
    if (n.end > i) ChPos = static_cast<int32_t>(n.end) + 1;
    return n.value;
}

std::string Hex(int64_t Value, int32_t Digits) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    // A negative Value keeps only its low 32 bits; for example, -1 gives FFFFFFFF.
    uint64_t v = Value < 0 ? static_cast<uint32_t>(Value) : static_cast<uint64_t>(Value);
    std::string s;
    // The do-while lets 0 still produce one digit, "0".
    do {
        s.insert(s.begin(), hexDigits[v & 15]);
        v >>= 4;
    } while (v != 0);
    return padded(s, Digits);
}

std::string Decimal(int64_t Value, int32_t Digits) {
    // The negation is done in unsigned arithmetic, so INT64_MIN gets its magnitude without the
    // signed overflow that negating it directly would cause.
    const uint64_t magnitude =
        Value < 0 ? uint64_t{0} - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
    const std::string digits = padded(std::to_string(magnitude), Digits);
    return Value < 0 ? "-" + digits : digits;
}

void SortArray(std::span<int32_t> Arr, bool Ascending) {
    if (Ascending)
        std::sort(Arr.begin(), Arr.end());
    else
        std::sort(Arr.begin(), Arr.end(), std::greater<>());
}

int32_t SortIntoArray(std::span<double> Arr, int32_t HighIx, double Value, bool Ascending,
                      bool AfterEquals) {
    const int32_t high = highIndex(Arr.size(), HighIx);
    if (high < 0 || std::isnan(Value)) return -1;
    // Value goes before the first entry it must precede.
    const auto precedes = [&](double entry) {
        // With AfterEquals an equal entry does not stop the search. In ascending [1,3,3,5], Value
        // 3 goes to place 3 with AfterEquals and to place 1 without it.
        if (AfterEquals) return Ascending ? Value < entry : Value > entry;
        return Ascending ? Value <= entry : Value >= entry;
    };
    int32_t p = 0;
    while (p <= high && !precedes(Arr[p])) ++p;
    if (p > high) return -1;
    // This shifts Arr[p..high-1] up one and overwrites Arr[high], which is the entry that drops
    // out.
    std::copy_backward(Arr.begin() + p, Arr.begin() + high, Arr.begin() + high + 1);
    Arr[p] = Value;
    return p;
}

void InsertIntoArray(std::span<int32_t> Arr, int32_t HighIx, int32_t Value, int32_t Pos) {
    const int32_t high = highIndex(Arr.size(), HighIx);
    if (Pos < 0 || Pos > high) return;
    std::copy_backward(Arr.begin() + Pos, Arr.begin() + high, Arr.begin() + high + 1);
    Arr[Pos] = Value;
}

double AngleToXAxis(double dx, double dy) {
    // Testing for zero with == also catches -0 components, for which atan2 could return pi or -pi.
    if (std::isnan(dx) || std::isnan(dy) || (dx == 0 && dy == 0)) return 0;
    const double a = std::atan2(dy, dx);
    if (a >= 0) return a;
    // A tiny negative angle would round up to 2 pi itself.
    const double b = a + 2 * std::numbers::pi;
    return b < 2 * std::numbers::pi ? b : 0;
}

}  // namespace qel::Math1
