// Lines and typed reads for the structure readers.
#include "chem/cstruct_scan.h"

#include <algorithm>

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
    for (int a = 0; a < 3; ++a)
        if (line[10 * a + 10] != ' ' || !fixedReal(line.data() + 10 * a, xyz[a])) return false;
    return true;
}

bool FixedBond(std::string_view line, int32_t (&abt)[3]) {
    if (line.size() < 9 || (line.size() > 9 && isDigit(line[9]))) return false;
    for (int k = 0; k < 3; ++k)
        if (!fixedCount(line.data() + 3 * k, abt[k])) return false;
    // A field that ends in a digit and a next field that starts with one would be one number.
    return line[3] == ' ' && line[6] == ' ';
}

bool TextCursor::ensureLine() {
    if (have_) return true;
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

bool TextCursor::ReadLine(std::string_view& line) {
    line = {};
    if (!ensureLine()) return false;
    line = line_.substr(pos_);
    have_ = false;
    return true;
}

void TextCursor::SkipLine() {
    if (ensureLine()) have_ = false;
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

bool TextCursor::PeekLine(std::string_view& line) {
    if (!ensureLine()) return false;
    line = line_.substr(pos_);
    return true;
}

}  // namespace qel::Cstruct::scan
