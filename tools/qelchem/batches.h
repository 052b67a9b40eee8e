#pragma once
// The text of structure files as lines and records: an input cut into batches of whole records,
// and the lines of a record found again in its batch.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/streams.h"
#include "tools/qelchem/records.h"

namespace qelchem {

constexpr size_t kChunk = 256 * 1024;  // bytes read from an input at a time

const char* MarkerOf(Format format);  // "/CONTAB" or "/CTABG"
bool IsClearText(Format format);
std::string_view Trimmed(std::string_view s);  // without blanks, tabs and CRs around it
bool IsBlank(std::string_view text);           // only blanks, tabs and line ends
// The end of the line starting at p: the position of its line end, or the text's end.
size_t LineEnd(std::string_view text, size_t p);
// Past the line end at p: LF, CR LF or a lone CR, as the text reader takes them.
size_t PastLineEnd(std::string_view text, size_t p);
// The name of a record as the file has it: the first line, or in a clear-text record the line
// after the marker's.
std::string_view NameIn(Format format, std::string_view text);

// Lines of a batch by number, for records asked about in the order they come.
class LineCursor {
  public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    void Reset(std::string_view text);
    // The text of lines first .. end - 1 (1-based); first must not go back.
    std::string_view Lines(int64_t first, int64_t end);
    // The number of the first line from first to end - 1 longer than n bytes, or end.
    int64_t LongLine(int64_t first, int64_t end, size_t n);

  private:
    void moveTo(int64_t line);
    std::string_view text_;
    size_t pos_ = 0;
    int64_t line_ = 1;
};

// A stretch of the input in record order: whole records, a record too large to hold (passed
// over), the line too long that ends the reading, or the read error that ends it.
struct Piece {
    enum Kind { Records, Oversized, LongLine, ReadError } kind = Records;
    std::string text;   // Records: the records; Oversized: its start; ReadError: the reason
    int64_t lines = 0;  // Oversized: its lines; LongLine: the lines before the long one
};

// Cuts the text of an input into pieces at record boundaries: after an SD "$$$$" line (the
// line that ends a record wherever the SD reader stands), before a clear-text marker line, after
// a molfile's "M  END" line (where its one record ends). The readers then read the records of
// each piece as they read a whole file.
class Cutter {
  public:
    Cutter(qel::TStream& in, Format format) : in_(in), format_(format) {}

    // Up to n bytes from the start, for telling what the text is.
    std::string_view Head(size_t n);
    void SetFormat(Format format) { format_ = format; }
    bool AnyText() const { return anyText_; }
    // Why the input could not be read to its end; empty when it could.
    const std::string& Error() const { return error_; }

    // The next piece; false at the end.
    bool Next(Piece& piece);

  private:
    // Reads the next chunk; false at the end. Damaged input ends the text where the damage
    // starts, and the reason comes as a piece of its own after the records before it.
    bool fill();

    bool emit(Piece& piece, size_t end);

    // The first boundary at or after from, or npos. When the text read so far cannot tell,
    // pending is where the undecided candidate starts; otherwise the position from which a
    // later search must start.
    size_t boundary(size_t from, size_t& pending) const;

    // A record beyond kMaxRecordBytes from the start of the buffer: passed over to its end,
    // counting its lines, unless a line in it is too long to be text.
    bool oversized(Piece& piece);

    qel::TStream& in_;
    Format format_;
    std::string buf_;
    size_t searched_ = 0;     // no boundary lies before this position
    size_t recordStart_ = 0;  // the last boundary found
    bool eof_ = false;
    bool done_ = false;
    bool anyText_ = false;
    std::string error_;
};

}  // namespace qelchem
