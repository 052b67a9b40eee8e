// Lines and typed reads for the structure readers.
#include "chem/cstruct_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qel::Cstruct::scan {

namespace {

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Exact powers of ten: a mantissa below 2^53 divided by one of them is correctly rounded, as
// ScanRealPrefix divides.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// One coordinate field of 10 columns: blanks, an optional minus, digits, a point and digits up
// to the field's end.
bool fixedReal(const char* f, double& value) {
    const char* const end = f + 10;
    while (f != end && *f == ' ') ++f;
    const bool negative = f != end && *f == '-';
    f += negative;
    uint64_t mantissa = 0;
    const char* const digits = f;
    for (; f != end && isDigit(*f); ++f) mantissa = mantissa * 10 + static_cast<unsigned>(*f - '0');
    if (f == digits || f == end || *f != '.') return false;
    const char* const point = f++;
    for (; f != end && isDigit(*f); ++f) mantissa = mantissa * 10 + static_cast<unsigned>(*f - '0');
    if (f != end) return false;
    const double v = static_cast<double>(mantissa) / kPow10[end - point - 1];
    value = negative ? -v : v;
    return true;
}

// Eight bytes as one word, the first in the low byte.
uint64_t load8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

constexpr uint64_t kBytes = 0x0101010101010101u;
constexpr uint64_t kHigh = kBytes * 0x80;

// The high bit of each byte of w that equals c, exactly (no borrow runs into the next byte).
uint64_t bytesEqual(uint64_t w, char c) {
    const uint64_t x = w ^ (kBytes * static_cast<unsigned char>(c));
    return ~(((x & ~kHigh) + ~kHigh) | x) & kHigh;
}

// The high bit of each byte of w that is not a decimal digit.
uint64_t nonDigits(uint64_t w) {
    const uint64_t x = w ^ (kBytes * '0');  // digits become 0..9
    return (((x & ~kHigh) + kBytes * 0x76) | x) & kHigh;
}

// A coordinate field as "%10.4f" writes it, read in one pass without a branch per character:
// blanks, an optional minus, at least one digit, the point in the sixth column, four digits.
// Exactly what fixedReal gives for such a field; false for any other.
bool fixedReal4(const char* f, double& value) {
    constexpr uint64_t kZeros = kBytes * '0';
    constexpr uint64_t kHead = 0xFFFFFFFFFFu, kTail = 0xFFFFFFFFu;
    // The five columns before the point and the four after it, each padded with zero digits.
    const uint64_t head = (load8(f) & kHead) | (kZeros & ~kHead);
    const uint64_t frac = load8(f + 2) >> 32;
    const uint64_t other = nonDigits(head);
    const uint64_t minus = bytesEqual(head, '-');
    // Non-digits only before the digits (and at least one digit), blanks first, then a minus.
    const uint64_t prefix = (other >> 7) * 0xFF;
    const uint64_t minusAt = (minus >> 7) * 0xFF;
    if (f[5] != '.' || nonDigits(frac | (kZeros & ~kTail)) != 0 || (prefix & (prefix + 1)) != 0 ||
        prefix > kTail || (other & ~minus) != bytesEqual(head, ' ') ||
        (minusAt != 0 && minusAt != (prefix ^ (prefix >> 8))))
        return false;
    // Nine digit values, the most significant in the low byte; the non-digits count as 0.
    const uint64_t digits = (head & ~prefix) - (kZeros & ~prefix);
    uint64_t eight = ((digits >> 8) & kTail) | ((frac - (kZeros & kTail)) << 32);
    // Pairs of digits, then the four pairs weighted at once.
    eight = eight * 10 + (eight >> 8);
    eight = ((eight & 0x000000FF000000FFu) * (100 + (uint64_t{1000000} << 32)) +
             ((eight >> 16) & 0x000000FF000000FFu) * (1 + (uint64_t{10000} << 32))) >>
            32;
    const uint64_t mantissa = (digits & 0xFF) * 100000000u + eight;
    // The sign is set without a branch: half the coordinates of a file are negative, at random.
    const uint64_t sign = static_cast<uint64_t>(minus != 0) << 63;
    const double v = static_cast<double>(static_cast<int64_t>(mantissa)) / 1e4;
    value = std::bit_cast<double>(std::bit_cast<uint64_t>(v) | sign);
    return true;
}

// One three-column integer field: blanks, then digits up to the field's end.
bool fixedCount(const char* f, int32_t& value) {
    int k = 0;
    while (k < 3 && f[k] == ' ') ++k;
    if (k == 3) return false;
    value = 0;
    for (; k < 3; ++k) {
        if (!isDigit(f[k])) return false;
        value = value * 10 + (f[k] - '0');
    }
    return true;
}

}  // namespace

std::string Quote(std::string_view line) {
    constexpr size_t kShown = 60;
    std::string q = "'";
    for (const char c : line.substr(0, kShown)) {
        const auto u = static_cast<unsigned char>(c);
        q += u >= 0x20 && u < 0x7f ? c : '?';
    }
    return q + (line.size() > kShown ? "...'" : "'");
}

std::string_view Columns(std::string_view line, int firstCol, int width) {
    const size_t from = static_cast<size_t>(firstCol - 1);
    if (from >= line.size()) return {};
    return line.substr(from, static_cast<size_t>(width));
}

int32_t IntField(std::string_view line, int firstCol, int width) {
    const std::string_view f = TrimBlanks(Columns(line, firstCol, width));
    int32_t v = 0;
    return ScanIntPrefix(f, v) == f.size() ? v : 0;
}

double RealField(std::string_view line, int firstCol, int width) {
    const std::string_view f = TrimBlanks(Columns(line, firstCol, width));
    double v = 0;
    return ScanRealPrefix(f, v) == f.size() ? v : 0;
}

bool FixedCoordinates(std::string_view line, double (&xyz)[3]) {
    // The blank after each field keeps a number from running on into the next columns.
    if (line.size() < 31) return false;
    for (int a = 0; a < 3; ++a) {
        const char* const f = line.data() + 10 * a;
        if (f[10] != ' ' || !(fixedReal4(f, xyz[a]) || fixedReal(f, xyz[a]))) return false;
    }
    return true;
}

bool FixedAtomFields(std::string_view line, std::string_view& symbol, int32_t& massDiff,
                     int32_t& chargeCode) {
    // "%-3s%2d%3d" from column 32 with one-digit numbers; a digit after the charge code would
    // belong to it.
    if (line.size() < 39 || (line.size() > 39 && isDigit(line[39]))) return false;
    const char* const c = line.data() + 33;
    if (c[0] != ' ' || c[1] != ' ' || !isDigit(c[2]) || c[3] != ' ' || c[4] != ' ' ||
        !isDigit(c[5]))
        return false;
    symbol = TrimBlanks(line.substr(30, 3));
    massDiff = c[2] - '0';
    chargeCode = c[5] - '0';
    return true;
}

bool FixedBond(std::string_view line, int32_t (&abt)[3]) {
    if (line.size() < 9 || (line.size() > 9 && isDigit(line[9]))) return false;
    for (int k = 0; k < 3; ++k)
        if (!fixedCount(line.data() + 3 * k, abt[k])) return false;
    // A field that ends in a digit and a next field that starts with one would be one number.
    return line[3] == ' ' && line[6] == ' ';
}

bool TextCursor::nextLine() {
    if (consumed_ >= MaxRecordBytes) return false;
    const size_t used =
        f_.ReadLine(line_, MaxLineLength + 1, static_cast<size_t>(MaxRecordBytes - consumed_));
    if (used == 0) return false;
    if (line_.size() > MaxLineLength) {
        line_ = line_.substr(0, MaxLineLength);
        if (overflow_.empty())
            overflow_ = "line longer than " + std::to_string(MaxLineLength) +
                        " characters: " + Quote(line_);
    }
    consumed_ += static_cast<int64_t>(used);
    if (consumed_ >= MaxRecordBytes && overflow_.empty())
        overflow_ = "record longer than " + std::to_string(MaxRecordBytes) + " bytes";
    pos_ = 0;
    have_ = true;
    return true;
}

// Moves to the next character that is not a blank or a line end; false at the end.
bool TextCursor::skipSpace() {
    for (;;) {
        if (!ensureLine()) return false;
        while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
        if (pos_ < line_.size()) return true;
        have_ = false;
    }
}

bool TextCursor::ReadInt(int32_t& value) {
    value = 0;
    if (!skipSpace()) return false;
    const size_t used = ScanIntPrefix(line_.substr(pos_), value);
    pos_ += used;
    return used > 0;
}

bool TextCursor::ReadReal(double& value) {
    value = 0;
    if (!skipSpace()) return false;
    const size_t used = ScanRealPrefix(line_.substr(pos_), value);
    pos_ += used;
    return used > 0;
}

bool TextCursor::ReadChar(char& c) {
    if (!ensureLine()) return false;
    if (pos_ < line_.size()) {
        c = line_[pos_++];
    } else {
        c = '\n';
        have_ = false;
    }
    return true;
}

bool TextCursor::Eof() {
    return (!have_ || pos_ >= line_.size()) && (consumed_ >= MaxRecordBytes || f_.Eof());
}

}  // namespace qel::Cstruct::scan
