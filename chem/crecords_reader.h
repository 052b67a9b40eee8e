#pragma once
// Unit Crecords: the record service. The cutter's pieces are numbered as they are cut (the
// number of their first record and first line), so that each can then be read on any thread
// without waiting for the counts of the others; reading a piece gives one outcome per record:
// its number and first line, and its table and extras, or why it was refused. A text read on
// one thread takes both steps with RecordReader.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chem/crecords.h"
#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Crecords {

// A piece with the numbers it starts at; the format is the one the cutter used.
struct NumberedPiece {
    // The records as the cutter gave them, and the format they are in.
    Piece piece;
    RecordFormat format = RecordFormat::Detect;
    int64_t firstIndex = 1;  // the number of its first record, from 1
    int64_t firstLine = 1;   // the number of its first line, from 1
    int64_t records = 0;     // the records it holds; a record passed over counts
};

// Cuts a text as Cutter does and numbers the pieces. A line too long to be text is found here
// too: the piece ends before the record that holds it, and a LongLine piece follows, so that
// no record after it is ever handed out, whichever thread reads what.
class NumberingCutter {
  public:
    // Cuts a stream, or the text handed over to GetCutter().
    NumberingCutter(TStream& in, RecordFormat format) : cutter_(in, format) {}
    explicit NumberingCutter(RecordFormat format) : cutter_(format) {}

    // The cutter itself: for Feed and End, and the format it settled on.
    Cutter& GetCutter() { return cutter_; }
    // Whether the pieces' first lines are counted (the default). A reader on one thread that
    // counts the lines as it reads them turns it off; firstLine is then not set.
    void SetLineCounting(bool on) { countLines_ = on; }
    // The same for the records: with it off, firstIndex and records are not set.
    void SetRecordCounting(bool on) { countRecords_ = on; }
    // The next piece, as Cutter::Next gives it.
    bool Next(NumberedPiece& piece);

  private:
    // Splits a piece of records at a line too long.
    void splitAtLongLine(NumberedPiece& piece);
    void number(NumberedPiece& piece);

    Cutter cutter_;
    int64_t records_ = 0;
    int64_t lines_ = 0;
    NumberedPiece longLine_;  // the piece after the one handed out, when it ends the text
    bool haveLongLine_ = false;
    bool ended_ = false;
    bool countLines_ = true;
    bool countRecords_ = true;
};

// What became of one record of a piece, or what ends the text.
struct Outcome {
    // What became of the record.
    enum Kind : uint8_t {
        Read,      // the table and extras hold the record
        Refused,   // not read: name and reason say which and why
        LongLine,  // a line too long to be text; no record after it can be told
        ReadError  // the text could not be read on; reason says why
    } kind = Read;
    int64_t index = 0;      // the record's number; for the last two, the record it stops at
    int64_t line = 0;       // the record's first line; LongLine: the long line
    std::string_view text;  // Read and Refused: the record as the text has it
    std::string name;       // Refused: the record's name, possibly empty
    std::string reason;     // "atom count out of range", ...

    // True for LongLine and ReadError: no record follows.
    bool EndsText() const { return kind == LongLine || kind == ReadError; }
};

// When a reader learns the first lines of the records it reads: with each outcome, or only when
// asked (LineOfLast), which saves counting the lines of records no message is about.
enum class LineNumbers : uint8_t { WithEachRecord, OnRequest };

// Reads the records of numbered pieces, one piece at a time; one reader per thread.
class PieceReader {
  public:
    // Reads with the rules given; Start hands it a piece. With LineNumbers::OnRequest the
    // outcome of a record read has line 0; every other outcome has its line.
    explicit PieceReader(const ReadRules& rules = {},
                         LineNumbers lines = LineNumbers::WithEachRecord)
        : rules_(rules), lines_(lines) {}

    // The piece must stay until its last record is read.
    void Start(const NumberedPiece& piece);
    // The rules for the records read from now on.
    void SetRules(const ReadRules& rules) { rules_ = rules; }
    // The next record of the piece into tab and extras; false past its last.
    bool Next(Cstruct::TCTab& tab, Cstruct::MolExtras& extras, Outcome& outcome);
    // The first line of the record the last outcome of Next is about, counted from where the
    // counting stands; asked before the next call of Next.
    int64_t LineOfLast();
    // The line after the piece's text: the first line of the piece that follows it.
    int64_t LineAfter();
    // The number of the first record of the piece that follows, once this one is read.
    int64_t IndexAfter() const;

  private:
    bool nextOfRecords(Cstruct::TCTab& tab, Cstruct::MolExtras& extras, Outcome& outcome);
    void readOne(std::string_view text, Cstruct::TCTab& tab, Cstruct::MolExtras& extras,
                 Outcome& outcome);
    // Reads the SD record that starts at start in a piece that does not list its end; its text.
    std::string_view readInTurn(size_t start, Cstruct::TCTab& tab, Cstruct::MolExtras& extras,
                                Outcome& outcome);
    bool leavingExtras() const;
    // The outcome of a record read (ok or not) from its text.
    void settle(bool ok, std::string_view text, Cstruct::TCTab& tab, Cstruct::MolExtras& extras,
                Outcome& outcome);
    bool readText(std::string_view text, Cstruct::TCTab& tab, Cstruct::MolExtras* extras);
    // The line of the piece's text at offset at, which may not lie before the last one asked;
    // a record read to its end is passed over with the lines its reader counted.
    int64_t lineAt(size_t at);
    // The line ends of a record the structure reader read to its end are the lines it counted
    // while reading; no second pass over them is needed.
    void noteReadLines(size_t start, size_t end);

    ReadRules rules_;
    LineNumbers lines_;
    const NumberedPiece* piece_ = nullptr;
    size_t next_ = 0;       // the record end the next record ends at
    size_t begin_ = 0;      // where the next record starts in the piece's text
    int64_t index_ = 0;     // of the next record
    size_t countedTo_ = 0;  // the lines of the piece's text are counted up to here
    int64_t line_ = 0;      // the line at countedTo_
    size_t lastStart_ = 0;  // the last record: where it starts in the piece's text, its text
    std::string_view lastText_;
    // The last record read to its end: its stretch of the piece's text and its line ends.
    size_t wholeFrom_ = 0, wholeTo_ = 0;
    int64_t wholeLines_ = 0;
    int64_t readLines_ = -1;  // of the last text read, when the reader took all of it
    bool ended_ = true;       // nothing more in the piece
    // One for all records, each record's text read in place: the buffer it holds for the tail of
    // a piece's last record is large.
    TTextReader reader_;
    // Reading in turn: the reader is attached to the piece's text from base_ on.
    bool inTurn_ = false;
    size_t base_ = 0;
};

// Records of a text on one thread: read from a stream, or handed over with Feed and End.
class RecordReader {
  public:
    // Reads the records of a stream, or (without one) of the text handed over with Feed and
    // End; a format left to Detect is told from the text.
    RecordReader(TStream& in, RecordFormat format, const ReadRules& rules = {})
        : cutter_(in, format), reader_(rules) {
        countAsRead();
    }
    explicit RecordReader(RecordFormat format, const ReadRules& rules = {})
        : cutter_(format), reader_(rules) {
        countAsRead();
    }

    // Hands over the next bytes of the text, and its end.
    void Feed(std::string_view bytes) { cutter_.GetCutter().Feed(bytes); }
    void End() { cutter_.GetCutter().End(); }
    // The next bytes written in place, as Cutter::Room and Cutter::Commit take them.
    char* Room(size_t n) { return cutter_.GetCutter().Room(n); }
    void Commit(size_t k) { cutter_.GetCutter().Commit(k); }
    // The format in use, once it is known.
    RecordFormat GetFormat() const { return pieces_[current_].format; }
    // The rules for the records read from now on.
    void SetRules(const ReadRules& rules) { reader_.SetRules(rules); }
    // The next record; false at the end of the text, or when the handed-over text runs out
    // before the next piece is whole. Nothing follows an outcome that ends the text.
    bool Next(Cstruct::TCTab& tab, Cstruct::MolExtras& extras, Outcome& outcome);

    // The records are cut into two pieces in turn, so an outcome's text stays valid until the
    // piece after its own is read to its end. Before a piece's storage is cut into again,
    // reuse is told which piece (0 or 1): a caller still viewing texts in it copies them then.
    void OnPieceReuse(std::function<void(int piece)> reuse) { reuse_ = std::move(reuse); }
    // The piece the last outcome's text lies in.
    int CurrentPiece() const { return current_; }

  private:
    // Lines, records and the ends of SD records are learnt as the records are read, on this
    // thread, instead of by the cutter.
    void countAsRead() {
        cutter_.SetLineCounting(false);
        cutter_.SetRecordCounting(false);
        cutter_.GetCutter().ListEveryEnd(false);
    }

    NumberingCutter cutter_;
    PieceReader reader_;
    NumberedPiece pieces_[2];
    int current_ = 0;
    std::function<void(int)> reuse_;
    bool pieceOpen_ = false;  // the current piece is being read
    int64_t nextLine_ = 1;    // the first line of the next piece
    int64_t nextIndex_ = 1;   // the number of its first record
    bool ended_ = false;
};

// The line ends of a text: LF, CR LF or a lone CR.
int64_t LineEndsIn(std::string_view text);

// The extras of a record's text (an outcome's text) in the format it was read in, data items
// too, as a reader that keeps them gives them: a reader that passed them over
// (ReadRules::dataItems false, extrasLater) can keep the text and read them when needed.
Cstruct::MolExtras ReadExtras(std::string_view recordText, RecordFormat format,
                              const ReadRules& rules);

}  // namespace qel::Crecords
