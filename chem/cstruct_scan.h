#pragma once
// Internal to the structure readers: a cursor over the lines of a text reader with the typed
// reads of a text file (numbers skip blanks and line ends, characters stay within their line),
// and the field rules of atom, bond and counts lines.

#include <cstdint>
#include <string>
#include <string_view>

#include "chem/cstruct.h"
#include "platform/core/numbers.h"
#include "platform/core/textfile.h"

// Hidden from the library's exports: calls among the readers' helpers stay direct, without the
// indirection of exported symbols.
namespace qel::Cstruct {
#pragma GCC visibility push(hidden)
namespace scan {

// Lines are cut at MaxLineLength characters and one reader call consumes at most
// MaxRecordBytes; beyond either the cursor reports the overflow and, past the record bound, no
// further line, so a reader of bad input ends in bounded time and memory. Lines are views into
// the text reader's buffer: a line read stays valid until the cursor reads the next one.
class TextCursor {
  public:
    explicit TextCursor(TTextReader& f) : f_(f) {}

    // The rest of the current line (or the next whole line); moves past its end.
    bool ReadLine(std::string_view& line) {
        if (!PeekLine(line)) return false;
        have_ = false;
        return true;
    }
    void SkipLine() {
        if (ensureLine()) have_ = false;
    }
    // Blanks, tabs and line ends are skipped, then the longest number there is read. False,
    // with the value 0 and nothing consumed beyond the blanks, when no number starts there.
    bool ReadInt(int32_t& value);
    bool ReadReal(double& value);
    // One character; a line end reads as '\n'. False at the end.
    bool ReadChar(char& c);
    bool Eof();
    // The rest of the current line (or the next whole line) without consuming it; false at the
    // end. SkipLine consumes it.
    bool PeekLine(std::string_view& line) {
        if (!ensureLine()) {
            line = {};
            return false;
        }
        line = std::string_view(line_.data() + pos_, line_.size() - pos_);
        return true;
    }
    // Why reading had to stop short, "" when it did not.
    const std::string& Overflow() const { return overflow_; }

  private:
    bool ensureLine() {
        if (have_) return true;
        if (consumed_ >= MaxRecordBytes) return false;
        const int64_t left = MaxRecordBytes - consumed_;
        const size_t used = f_.ReadLine(line_, MaxLineLength + 1, static_cast<size_t>(left));
        // The usual line, within both bounds; anything else is taken apart below.
        if (used == 0 || line_.size() > MaxLineLength || static_cast<int64_t>(used) >= left)
            return takeUnusualLine(used);
        consumed_ += static_cast<int64_t>(used);
        pos_ = 0;
        have_ = true;
        return true;
    }
    // The line just read when it ended the text, was too long or reached the record bound.
    bool takeUnusualLine(size_t used);
    bool skipSpace();

    TTextReader& f_;
    int64_t consumed_ = 0;
    std::string overflow_;
    std::string_view line_;
    size_t pos_ = 0;
    bool have_ = false;
};

// Blank-separated fields of one line; numbers are the longest that start at the position, so
// numbers that touch each other are still told apart. Missing fields read as 0.
class LineFields {
  public:
    explicit LineFields(std::string_view line, size_t pos = 0) : line_(line), pos_(pos) {}
    int32_t Int() {
        int32_t v = 0;
        skipBlanks();
        pos_ += ScanIntPrefix(line_.substr(pos_), v);
        return v;
    }
    double Real() {
        double v = 0;
        skipBlanks();
        pos_ += ScanRealPrefix(line_.substr(pos_), v);
        return v;
    }
    std::string_view Chars(size_t n) {
        const std::string_view s = line_.substr(pos_, n);
        pos_ += s.size();
        return s;
    }

  private:
    void skipBlanks() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    }
    std::string_view line_;
    size_t pos_ = 0;
};

// Field conversions of fixed-column records: leading and trailing blanks allowed; a blank,
// empty or malformed field gives 0.
int32_t IntField(std::string_view line, int firstCol, int width);
// IntField of a three-column field; the usual blank, blank, digit is taken in place (atom
// parity and bond stereo are read from every line).
inline int32_t IntField3(std::string_view line, int firstCol) {
    const size_t p = static_cast<size_t>(firstCol) - 1;
    if (line.size() >= p + 3 && line[p] == ' ' && line[p + 1] == ' ' &&
        static_cast<unsigned>(line[p + 2] - '0') < 10)
        return line[p + 2] - '0';
    return IntField(line, firstCol, 3);
}
double RealField(std::string_view line, int firstCol, int width);
// The field of the columns, 1-based, cut at the end of the line.
std::string_view Columns(std::string_view line, int firstCol, int width);

// The coordinates of an atom line as the columns of the usual layout hold them ("%10.4f" three
// times, then a blank): true when every field is blanks, an optional minus, digits, a point and
// digits, exactly filling its columns, so the blank-separated reading gives the same values.
// Anything else is left to LineFields.
bool FixedCoordinates(std::string_view line, double (&xyz)[3]);
// The symbol, mass difference and charge code of an atom line in the usual layout (the blank
// and two characters of the symbol from column 31, then one-digit numbers in columns 36 and
// 39), as LineFields reads them from column 31; false for anything else.
bool FixedAtomFields(std::string_view line, std::string_view& symbol, int32_t& massDiff,
                     int32_t& chargeCode);
// The three numbers of a bond line in the usual layout (three-column fields of blanks and
// digits, not followed by a digit); false for anything else.
bool FixedBond(std::string_view line, int32_t (&abt)[3]);

// A line as a message quotes it: in single quotes, at most its first 60 characters (then
// "..."), control and non-ASCII bytes shown as "?".
std::string Quote(std::string_view line);

}  // namespace scan
#pragma GCC visibility pop
}  // namespace qel::Cstruct
