#pragma once
// Structure records from text that arrives in pieces (a file object read in chunks, a gzip
// stream): the library's cutter makes stretches of whole records of them, and one reader reads
// each stretch record after record. Records that cannot be read come out as refusals with their
// reason, so the caller decides whether to skip them or stop.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chem/crecords.h"
#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qelpy {

using qel::Crecords::RecordFormat;

// "auto", "mol", "sd" (or "sdf"), "contab", "ctabg"; throws std::invalid_argument otherwise.
RecordFormat ParseFormat(const std::string& text);

struct ParsedRecord {
    int64_t index = 0;  // 1-based within the source
    int64_t line = 0;   // first line of the record
    qel::Cstruct::TCTab tab{nullptr};
    std::vector<std::pair<std::string, double>> data;  // the SD data items that hold numbers
};

class RecordPool;

// Gives a record back to its pool when Python lets it go.
struct ReturnToPool {
    std::shared_ptr<RecordPool> pool;
    void operator()(ParsedRecord* record) const;
};
using PooledRecord = std::unique_ptr<ParsedRecord, ReturnToPool>;

// Records let go, kept for the records read next: a new table is cleared twice over before the
// reader clears it once more, a used one only by the reader. Shared by a source and its records,
// which may outlive it; records are let go under the GIL and taken without it, hence the lock.
class RecordPool : public std::enable_shared_from_this<RecordPool> {
  public:
    PooledRecord Take();

  private:
    friend struct ReturnToPool;
    void give(ParsedRecord* record);

    std::mutex m_;
    std::vector<std::unique_ptr<ParsedRecord>> free_;
};

struct Refusal {
    int64_t index = 0;
    int64_t line = 0;
    std::string name;    // as the record gives it, possibly empty
    std::string reason;  // "atom count out of range", ...
};

// One record or the reason it could not be read, in the order of the source.
struct Outcome {
    PooledRecord record;  // null for a refusal
    Refusal refusal;
};

class RecordSource {
  public:
    explicit RecordSource(RecordFormat format) : cutter_(format) {}

    // Takes the next piece of the text; gives the records completed by it.
    std::vector<Outcome> Feed(std::string_view bytes);
    // The end of the text: gives the records still pending.
    std::vector<Outcome> Finish();

  private:
    void takePieces(std::vector<Outcome>& out);
    // The records of an SD or molfile piece, read in turn as from a whole file.
    void readRecords(std::vector<Outcome>& out);
    void readEachRecord(std::vector<Outcome>& out);
    // Reads the next record that starts at line first of the stretch attached; textOf gives
    // the record's lines when asked. False when the reading ends there.
    template <typename TextOf>
    bool readRecord(std::vector<Outcome>& out, int64_t first, TextOf textOf);
    void refuse(std::vector<Outcome>& out, int64_t index, int64_t line, std::string_view name,
                std::string reason);
    // Past a line too long to be text there is no telling where records start.
    void longLine(std::vector<Outcome>& out, int64_t line);

    qel::Crecords::Cutter cutter_;
    RecordFormat format_ = RecordFormat::Detect;  // the cutter's, once it is known
    std::shared_ptr<RecordPool> pool_ = std::make_shared<RecordPool>();
    qel::Crecords::Piece piece_;  // kept, so that its storage serves the next piece
    qel::Crecords::LineCursor lines_{std::string_view()};
    // One reader for all pieces: a reader's read-ahead buffer is large.
    qel::TViewStream stream_;
    qel::TTextReader reader_;
    qel::Cstruct::TPropRec items_[qel::Cstruct::NumPropRecs] = {};
    int64_t index_ = 0;
    int64_t linesBefore_ = 0;  // lines of the pieces before the current one
    bool ended_ = false;
};

}  // namespace qelpy
