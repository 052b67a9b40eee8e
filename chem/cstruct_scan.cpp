// Lines and typed reads for the structure readers.
#include "chem/cstruct_scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "maker/streams.h"

namespace qel::Cstruct::scan {

namespace {

constexpr double kMaxCoord = 1e30;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool LineSource::consume(int64_t bytes) {
    consumed_ += bytes;
    if (consumed_ < MaxRecordBytes) return true;
    if (overflow_.empty())
        overflow_ = "record longer than " + std::to_string(MaxRecordBytes) + " bytes";
    return false;
}

void LineSource::lineTooLong(std::string_view start) {
    if (overflow_.empty())
        overflow_ =
            "line longer than " + std::to_string(MaxLineLength) + " characters: " + Quote(start);
}

bool TextFileLines::Next(std::string_view& line) {
    if (exhausted() || f_.Eof()) return false;
    const auto upTo = [this](int64_t n) { return static_cast<int>(std::min(n, left())); };
    f_.ReadChars(upTo(MaxLineLength + 1), buf_);
    bool within = consume(static_cast<int64_t>(buf_.size()));
    if (buf_.size() > MaxLineLength) {
        buf_.resize(MaxLineLength);
        lineTooLong(buf_);
        // The rest is passed over in pieces, so a line without end costs no memory.
        constexpr int64_t kPiece = 64 * 1024;
        while (within && !f_.Eoln()) {
            f_.ReadChars(upTo(kPiece), skipped_);
            within = consume(static_cast<int64_t>(skipped_.size()));
        }
    }
    if (within && f_.Eoln()) {
        f_.SkipLine();
        consume(1);
    }
    line = buf_;
    return true;
}

bool StreamLines::Next(std::string_view& line) {
    if (eos_ || exhausted()) return false;
    const int64_t before = s_.GetPosition();
    buf_ = Streams::ReadLnStream(s_, eos_, MaxLineLength + 1);
    if (eos_ && buf_.empty() && s_.GetPosition() == before) return false;
    if (buf_.size() > MaxLineLength) {
        buf_.resize(MaxLineLength);
        lineTooLong(buf_);
    }
    consume(s_.GetPosition() - before);
    line = buf_;
    return true;
}

bool StreamLines::AtEnd() { return eos_ || exhausted() || s_.GetPosition() >= s_.GetSize(); }

namespace {

// Reads the digits at p into m (wrapping, the callers bound the count); returns their end.
inline const char* digitsInto(const char* p, const char* end, uint64_t& m) {
    for (; p != end && static_cast<unsigned char>(*p - '0') < 10; ++p)
        m = m * 10 + static_cast<unsigned>(*p - '0');
    return p;
}

}  // namespace

size_t ParseInt(std::string_view s, int32_t& value) {
    value = 0;
    const char* const begin = s.data();
    const char* const end = begin + s.size();
    const char* p = begin;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    const char* const digits = p;
    uint64_t v = 0;
    // Beyond 18 digits the value only saturates, so the rest is skipped, not accumulated.
    p = digitsInto(p, end - p > 18 ? p + 18 : end, v);
    if (p == digits) return 0;
    if (p - digits == 18)
        for (; p != end && static_cast<unsigned char>(*p - '0') < 10; ++p) v = UINT64_MAX;
    const uint64_t limit = negative ? uint64_t{1} << 31 : INT32_MAX;
    v = std::min(v, limit);
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    return static_cast<size_t>(p - begin);
}

size_t ParseReal(std::string_view s, double& value) {
    // Exact powers of ten: a mantissa below 2^53 divided by one of them is correctly rounded.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    value = 0;
    const char* const begin = s.data();
    const char* const end = begin + s.size();
    const char* p = begin;
    if (p != end && *p == '+') ++p;
    const char* const number = p;
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    uint64_t mantissa = 0;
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
    if (intDigits + fraction <= 15 && !(p != end && (*p == 'e' || *p == 'E'))) {
        const double v = static_cast<double>(mantissa) / kPow10[fraction];
        value = negative ? -v : v;
        return static_cast<size_t>(p - begin);
    }
    double v = 0;
    const auto r = std::from_chars(number, end, v);
    if (r.ptr == number) return 0;
    if (r.ec == std::errc::result_out_of_range) v = std::signbit(v) ? -kMaxCoord : kMaxCoord;
    value = std::fmax(-kMaxCoord, std::fmin(kMaxCoord, v));
    return static_cast<size_t>(r.ptr - begin);
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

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
    return ParseInt(f, v) == f.size() ? v : 0;
}

double RealField(std::string_view line, int firstCol, int width) {
    const std::string_view f = TrimBlanks(Columns(line, firstCol, width));
    double v = 0;
    return ParseReal(f, v) == f.size() ? v : 0;
}

bool TextCursor::ensureLine() {
    if (have_) return true;
    if (!src_.Next(line_)) return false;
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
        while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
        if (pos_ < line_.size()) return true;
        have_ = false;
    }
}

bool TextCursor::ReadInt(int32_t& value) {
    value = 0;
    if (!skipSpace()) return false;
    const size_t used = ParseInt(line_.substr(pos_), value);
    pos_ += used;
    return used > 0;
}

bool TextCursor::ReadReal(double& value) {
    value = 0;
    if (!skipSpace()) return false;
    const size_t used = ParseReal(line_.substr(pos_), value);
    pos_ += used;
    return used > 0;
}

std::string_view TextCursor::ReadChars(int n) {
    if (!ensureLine() || n <= 0) return {};
    const std::string_view s = line_.substr(pos_, static_cast<size_t>(n));
    pos_ += s.size();
    return s;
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

bool TextCursor::Eof() { return (!have_ || pos_ >= line_.size()) && src_.AtEnd(); }

bool TextCursor::PeekLine(std::string_view& line) {
    if (!ensureLine()) return false;
    line = line_.substr(pos_);
    return true;
}

}  // namespace qel::Cstruct::scan
