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
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool TextFileLines::Next(std::string_view& line) {
    if (!f_.ReadLn(buf_)) return false;
    line = buf_;
    return true;
}

bool StreamLines::Next(std::string_view& line) {
    if (eos_) return false;
    const int64_t before = s_.GetPosition();
    buf_ = Streams::ReadLnStream(s_, eos_);
    if (eos_ && buf_.empty() && s_.GetPosition() == before) return false;
    line = buf_;
    return true;
}

bool StreamLines::AtEnd() { return eos_ || s_.GetPosition() >= s_.GetSize(); }

size_t ParseInt(std::string_view s, int32_t& value) {
    value = 0;
    size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    const size_t digits = i;
    int64_t v = 0;
    for (; i < s.size() && isDigit(s[i]); ++i)
        if (v <= INT32_MAX) v = v * 10 + (s[i] - '0');
    if (i == digits) return 0;
    if (negative) v = -v;
    value = static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    return i;
}

size_t ParseReal(std::string_view s, double& value) {
    value = 0;
    size_t i = 0;
    if (i < s.size() && s[i] == '+') ++i;
    const size_t sign = i < s.size() && s[i] == '-' ? 1 : 0;
    // Only decimal notation: no "inf", "nan" or hexadecimal forms.
    if (i + sign >= s.size() || !(isDigit(s[i + sign]) || s[i + sign] == '.')) return 0;
    double v = 0;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (r.ptr == s.data() + i) return 0;
    if (r.ec == std::errc::result_out_of_range) v = std::signbit(v) ? -kMaxCoord : kMaxCoord;
    value = std::fmax(-kMaxCoord, std::fmin(kMaxCoord, v));
    return static_cast<size_t>(r.ptr - s.data());
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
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

void LineFields::skipBlanks() {
    while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
}

int32_t LineFields::Int() {
    skipBlanks();
    int32_t v = 0;
    pos_ += ParseInt(line_.substr(pos_), v);
    return v;
}

double LineFields::Real() {
    skipBlanks();
    double v = 0;
    pos_ += ParseReal(line_.substr(pos_), v);
    return v;
}

std::string_view LineFields::Chars(int n) {
    const std::string_view s = line_.substr(pos_, static_cast<size_t>(std::max(n, 0)));
    pos_ += s.size();
    return s;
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

bool TextCursor::NextLineStartsWith(std::string_view prefix) {
    if (!ensureLine()) return false;
    return line_.substr(pos_).starts_with(prefix);
}

}  // namespace qel::Cstruct::scan
