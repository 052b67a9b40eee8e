// The text cursor's reads beyond the usual line, and lines as messages quote them.
#include <string>

#include "chem/cstruct_scan.h"

namespace qel::Cstruct::scan {

// Bytes 0x20 to 0x7e show as themselves; for a 70-character line the first 60 are kept and the
// quote closes as ...'.
std::string Quote(std::string_view line) {
    constexpr size_t kShown = 60;
    std::string q = "'";
    for (const char c : line.substr(0, kShown)) {
        const auto u = static_cast<unsigned char>(c);
        q += u >= 0x20 && u < 0x7f ? c : '?';
    }
    return q + (line.size() > kShown ? "...'" : "'");
}

bool TextCursor::takeUnusualLine(size_t used) {
    // A read that used no bytes means the text ended, so no line is held.
    if (used == 0) return false;
    if (line_.size() > MaxLineLength) {
        line_ = line_.substr(0, MaxLineLength);
        // Only the first overflow is reported, so a later record-bound message never replaces it.
        if (overflow_.empty())
            overflow_ = "line longer than " + std::to_string(MaxLineLength) +
                        " characters: " + Quote(line_);
    }
    consumed_ += static_cast<int64_t>(used);
    // The bytes count even for a cut line, so the record bound holds however long the lines run.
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
        // An exhausted line counts as a blank; dropping it makes ensureLine cut the next one.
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
        // The line end is read only once; the next call moves to the following line.
        have_ = false;
    }
    return true;
}

bool TextCursor::Eof() {
    if (have_ && pos_ < line_.size()) return false;
    if (consumed_ >= MaxRecordBytes) return true;
    if (at_ < lines_.size()) return false;
    // What was taken from the buffered lines must go back to the reader before its own end is
    // asked.
    handBack();
    return f_.Eof();
}

}  // namespace qel::Cstruct::scan
