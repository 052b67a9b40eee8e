#pragma once
// Internal to the structure readers: lines from a text file or a stream, and a cursor over them
// with the typed reads of a text file (numbers skip blanks and line ends, characters stay within
// their line). File and stream variants of a reader share one parser through LineSource.

#include <cstdint>
#include <string>
#include <string_view>

#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Cstruct::scan {

// Lines are cut at MaxLineLength characters and one reader call consumes at most
// MaxRecordBytes; beyond either the source reports the overflow and, past the record bound, no
// further line, so a reader of bad input ends in bounded time and memory.
class LineSource {
  public:
    virtual ~LineSource() = default;
    // The next line without its line end; false when none is left. The view stays valid until
    // the next call.
    virtual bool Next(std::string_view& line) = 0;
    virtual bool AtEnd() = 0;
    // Why reading had to stop short, "" when it did not.
    const std::string& Overflow() const { return overflow_; }

  protected:
    // Counts the bytes of a line; false once the record bound is passed.
    bool consume(int64_t bytes);
    void lineTooLong(std::string_view start);
    bool exhausted() const { return consumed_ >= MaxRecordBytes; }
    int64_t left() const { return MaxRecordBytes - consumed_; }

  private:
    int64_t consumed_ = 0;
    std::string overflow_;
};

class TextFileLines : public LineSource {
  public:
    explicit TextFileLines(TTextReader& f) : f_(f) { buf_.reserve(256); }
    bool Next(std::string_view& line) override;
    bool AtEnd() override { return exhausted() || f_.Eof(); }

  private:
    TTextReader& f_;
    std::string buf_;
    std::string skipped_;
};

// Reads line by line, so the stream stays exactly after the last line consumed.
class StreamLines : public LineSource {
  public:
    explicit StreamLines(TStream& s) : s_(s) {}
    bool Next(std::string_view& line) override;
    bool AtEnd() override;

  private:
    TStream& s_;
    std::string buf_;
    bool eos_ = false;
};

class TextCursor {
  public:
    explicit TextCursor(LineSource& src) : src_(src) {}

    // The rest of the current line (or the next whole line); moves past its end.
    bool ReadLine(std::string_view& line);
    void SkipLine();
    // Blanks, tabs and line ends are skipped, then the longest number there is read. False, with
    // the value 0 and nothing consumed beyond the blanks, when no number starts there.
    bool ReadInt(int32_t& value);
    bool ReadReal(double& value);
    // Up to n characters of the current line.
    std::string_view ReadChars(int n);
    // One character; a line end reads as '\n'. False at the end.
    bool ReadChar(char& c);
    bool Eof();
    // The rest of the current line (or the next whole line) without consuming it; false at the
    // end. SkipLine consumes it.
    bool PeekLine(std::string_view& line);
    const std::string& Overflow() const { return src_.Overflow(); }

  private:
    bool ensureLine();
    bool skipSpace();

    LineSource& src_;
    std::string_view line_;
    size_t pos_ = 0;
    bool have_ = false;
};

// The longest integer or real number at the start of s; the count of characters used, 0 when
// none. Integers saturate at the 32-bit range; reals keep within +-1e30 so that the coordinate
// arithmetic stays finite.
size_t ParseInt(std::string_view s, int32_t& value);
size_t ParseReal(std::string_view s, double& value);

// Blank-separated fields of one line; numbers are the longest that start at the position, so
// numbers that touch each other are still told apart. Missing fields read as 0.
class LineFields {
  public:
    explicit LineFields(std::string_view line) : line_(line) {}
    int32_t Int() {
        int32_t v = 0;
        skipBlanks();
        pos_ += ParseInt(line_.substr(pos_), v);
        return v;
    }
    double Real() {
        double v = 0;
        skipBlanks();
        pos_ += ParseReal(line_.substr(pos_), v);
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
double RealField(std::string_view line, int firstCol, int width);
// The field of the columns, 1-based, cut at the end of the line.
std::string_view Columns(std::string_view line, int firstCol, int width);
std::string_view TrimBlanks(std::string_view s);

// A line as a message quotes it: in single quotes, at most its first 60 characters (then "..."),
// control and non-ASCII bytes shown as "?".
std::string Quote(std::string_view line);

}  // namespace qel::Cstruct::scan
