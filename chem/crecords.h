#pragma once
// Unit Crecords: the text of structure files cut into whole records. A molfile, SD file or
// clear-text file, read from a stream or handed over in pieces as it arrives, comes out as
// stretches of whole records, which the structure readers of Cstruct then read as they read a
// whole file. Lines and records are bounded (kMaxLineBytes, kMaxRecordBytes, far above any real
// record), so neither a text without line ends nor one without record ends can exhaust the
// memory. Beside the cutter: what callers tell from such a text (its format, a record's name,
// the lines of a stretch by number).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Crecords {

// The record formats: told from the text (Detect), molfiles, SD files, the clear-text layouts
// /CONTAB and /CTABG, and SMILES files (a SMILES string and an optional name per line).
enum class RecordFormat : uint8_t { Detect, Mol, Sd, Contab, Ctabg, Smiles };

// A line longer than kMaxLineBytes is not text; a record beyond kMaxRecordBytes is passed
// over.
constexpr size_t kMaxLineBytes = size_t{1} << 20;
constexpr size_t kMaxRecordBytes = size_t{16} << 20;
constexpr size_t kChunk = 256 * 1024;  // the head of a text looked at to tell what it is

// "auto" (Detect), "mol", "sd" or "sdf", "contab", "ctabg", "smi" or "smiles"; false for any
// other name.
bool ParseFormat(std::string_view name, RecordFormat& format);
// SMILES for a file named *.smi or *.smiles (also gzipped, *.smi.gz): a SMILES file cannot be
// told from its text. Detect for any other name.
RecordFormat FormatOfFileName(std::string_view fileName);
// The format of a text from its start up to its first record's end: a /CTABG or /CONTAB
// marker; an SD record end (a line beginning with "$$$$") or data header; else a molfile, which
// ends at "M  END" and is followed by another molfile, or by nothing. Empty while head is too
// short to tell.
std::optional<RecordFormat> TellFormat(std::string_view head);
// As TellFormat, for a whole text; a molfile when it cannot tell.
RecordFormat DetectFormat(std::string_view head);
const char* MarkerOf(RecordFormat format);  // "/CONTAB" or "/CTABG"
bool IsClearText(RecordFormat format);
bool IsBlank(std::string_view text);  // only blanks, tabs and line ends
// The end of the line starting at p: the position of its line end, or the text's end.
size_t LineEnd(std::string_view text, size_t p);
// Past the line end at p: LF, CR LF or a lone CR, as the text reader takes them.
size_t PastLineEnd(std::string_view text, size_t p);
// The name of a record as the file has it, without blanks around it: the first line, in a
// clear-text record the line after the marker's, in a SMILES file what follows the SMILES.
std::string_view NameIn(RecordFormat format, std::string_view text);
// How strictly a record is taken. Not strict: a molfile or SD record over 63 atoms only through
// explicit hydrogens is read with those folded into their atoms' implicit counts.
struct ReadRules {
    bool strict = false;  // refuse over 63 atoms even when explicit hydrogens make it so
    // Every SD data item into extras; a reader that needs none saves copying them.
    bool dataItems = true;
    // A record service that reads SD records leaves extras empty when it can, for ReadExtras to
    // read them from the outcome's text when they are needed.
    bool extrasLater = false;
};
// Reads the next record of a text in the format (not Detect) with the structure reader of
// Cstruct for it; dataItems as ReadFromMDLSDFile takes them, used by SD records only. extras,
// when given, receives what an MDL record holds beyond the table (cleared first).
bool ReadRecord(Cstruct::TCTab& tab, RecordFormat format, TTextReader& reader,
                Cstruct::TPropRec* dataItems = nullptr, Cstruct::MolExtras* extras = nullptr,
                const ReadRules& rules = {});

// The layouts a molfile can be written in.
enum class MolLayout : uint8_t { V2000, V3000 };
// Writes tab as a molfile in the layout with what extras keep (stereo fields, parity, radicals;
// extras may be null), and, as an SD record, every data item of extras and the "$$$$" line. A
// name or data line that would end the record is never written verbatim.
void WriteMolRecord(const Cstruct::TCTab& tab, const Cstruct::MolExtras* extras, TTextWriter& f,
                    MolLayout layout, bool asSdRecord);
// Whether the text a reader could not read at the end of a stretch is no record at all: blank
// lines after the last record, or text before a first clear-text marker.
bool IsNoRecord(RecordFormat format, std::string_view text);
// Whether a structure reader stopped at a line too long to be text (its read error says so);
// past such a line there is no telling where records start.
bool IsLongLineError(std::string_view readError);

// Lines of a stretch by number, for records asked about in the order they come.
class LineCursor {
  public:
    // Starts at the first line of text; Reset starts again on another text.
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

// A stretch of the text in record order: whole records, a record too large to hold (passed
// over), the line too long that ends the cutting, or the read error that ends it.
struct Piece {
    // What the stretch is; each kind is described above.
    enum Kind { Records, Oversized, LongLine, ReadError } kind = Records;
    std::string text;   // Records: the records; Oversized: its start; ReadError: the reason
    int64_t lines = 0;  // Oversized: its lines; LongLine: the lines before the long one
    // Records: where each record ends in the text, ascending, the last at its end. Text after
    // the last record (blank lines) and before the first marker of a clear-text file stands
    // with a record.
    std::vector<size_t> ends;
    // Records: whether ends holds every record's end; when not, only some of them (the last at
    // the text's end), and the SD records between are told apart as they are read.
    bool everyEnd = true;
};

// The end of the first SD record of a text of whole records: past its first line beginning
// with "$$$$", or the text's end.
size_t FirstSdRecordEnd(std::string_view text);
// Where the SD record that holds position at starts: past the last line beginning with "$$$$"
// before the line at, or 0.
size_t SdRecordStartBefore(std::string_view text, size_t at);
// Where the SD record read from start ends when its reader stopped at at: at, when that is the
// text's end or just past a line beginning with "$$$$" (a reader takes no such line but as its
// record's last); npos when the reader stopped anywhere else.
size_t SdRecordEndAt(std::string_view text, size_t start, size_t at);

// Cuts a text into pieces at record boundaries: after a line beginning with "$$$$" in an SD
// file (the line that ends a record wherever the SD reader stands), before a clear-text marker
// line but the text's first, after each "M  END" line of molfiles, so that molfiles one after
// another are records one after another. The text is either read from a stream, in pieces of at
// least 256 KiB of records so that they can be handed between threads (the first ones smaller,
// from 16 KiB doubling, so that threads need not wait long for their first), or handed over
// with Feed and End, each piece then holding the whole records at hand. A format left to Detect
// is told from the text up to its first record's end.
class Cutter {
  public:
    // Cuts the text of a stream, or (without one) the text handed over with Feed and End.
    Cutter(TStream& in, RecordFormat format) : in_(&in), format_(format) {}
    explicit Cutter(RecordFormat format) : format_(format) {}

    // Up to n bytes from the start (read from the stream as needed), for telling what the
    // text is.
    std::string_view Head(size_t n);
    void SetFormat(RecordFormat format) { format_ = format; }
    // The format in use: the one given, or the one told once enough text has come.
    RecordFormat GetFormat() const { return format_; }
    // Whether anything but blanks and line ends has come so far.
    bool AnyText() const { return anyText_; }
    // Why the stream could not be read to its end; empty when it could.
    const std::string& Error() const { return error_; }
    // Bytes at hand that no piece has taken yet.
    size_t Buffered() const { return end_; }
    // Whether an SD text's pieces list every record's end (the default). A reader on one thread
    // learns where each record ends as it reads it, and saves the search through every record:
    // only the last end at hand is looked for, from the text's end backwards.
    void ListEveryEnd(bool every) { everyEnd_ = every; }
    // The pieces cut from now on hold at least n bytes (and a record) instead of up to 256 KiB:
    // smaller pieces near the text's end let the threads that read them end together.
    void CapPieceBytes(size_t n) { cap_ = n; }

    // Handed-over text: the next bytes, and the end.
    void Feed(std::string_view bytes);
    void End();
    // Handed-over text written in place, saving the copy Feed makes: Room gives n bytes at the
    // text's end for the caller to fill, Commit takes the first k of them. Nothing else may be
    // asked of the cutter in between; what is not committed is dropped.
    char* Room(size_t n);
    void Commit(size_t k);

    // The next piece; false at the end of the text, or when the handed-over text runs out
    // before the next piece is whole. A piece passed in again lends its storage.
    bool Next(Piece& piece);

  private:
    // Reads the next chunk of the stream; false at its end and with handed-over text. Damaged
    // input ends the text where the damage starts, and the reason comes as a piece of its own
    // after the records before it.
    bool fill();
    size_t readSize() const;  // how much fill asks of the stream
    // True once the format is known; false while handed-over text is too short to tell.
    bool detect();
    bool emit(Piece& piece, size_t end);

    // The first boundary at or after from, or npos. When the text read so far cannot tell,
    // pending is where the undecided candidate starts; otherwise the position from which a
    // later search must start.
    size_t boundary(size_t from, size_t& pending);
    // As boundary, but the last boundary at hand from searched_ on when not every end is listed.
    size_t nextBoundary(size_t& pending);
    // The last SD record end at or after from, searched from the text's end backwards.
    size_t lastBoundary(size_t from, size_t& pending);
    // Past the mark line that starts at h, or npos while that line may not be whole yet.
    size_t cutAfterMark(size_t h, std::string_view mark) const;

    // A record beyond kMaxRecordBytes from the start of the buffer: passed over to its end,
    // counting its lines, unless a line in it is too long to be text. False while handed-over
    // text runs out on the way; the passing goes on with the next call.
    bool passOver(Piece& piece);
    // Counts the lines of buf_[0, end) and drops those bytes; false at a line too long.
    bool countAndDrop(size_t end);

    TStream* in_ = nullptr;  // null: the text is handed over
    RecordFormat format_;
    // The text is buf_[0, end_); the bytes past it are storage kept for the next reads, so
    // that they need not be cleared first.
    std::string_view text() const { return {buf_.data(), end_}; }
    // Room for n more bytes at end_.
    char* grow(size_t n);

    std::string buf_;
    size_t end_ = 0;
    size_t room_ = std::string::npos;  // the room handed out, until committed
    size_t searched_ = 0;              // no boundary lies before this position
    size_t recordStart_ = 0;           // the last boundary found
    std::vector<size_t> ends_;         // the boundaries found since the last piece
    // The least the next piece holds: the ramp, small at first and doubled with each piece up
    // to 256 KiB, unless the cap is smaller.
    size_t batchBytes() const;
    size_t ramp_ = size_t{16} << 10;
    size_t cap_ = SIZE_MAX;
    // Clear text: the line of the text's first marker, which begins the first record with the
    // text before it; 0 once the first record is under way.
    size_t firstMarkerLine_ = 0;
    bool markerSeen_ = false;
    bool eof_ = false;
    bool done_ = false;
    bool anyText_ = false;
    bool everyEnd_ = true;
    std::string error_;

    // A record being passed over.
    bool passing_ = false;
    std::string passedStart_;  // its first bytes, for its name
    int64_t passedLines_ = 0;
    size_t lineLength_ = 0;
    bool afterCr_ = false;
};

}  // namespace qel::Crecords
