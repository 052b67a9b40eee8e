#pragma once
// Structure records from text that arrives in pieces (a file object read in chunks, a gzip
// stream), read by the library's record service. Records that cannot be read come out as refusals
// with their reason, so the caller decides whether to skip them or stop.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chem/crecords.h"
#include "chem/crecords_reader.h"
#include "chem/cstruct.h"
#include "chem/smiles.h"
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
    // What the record holds beyond the table, data items too; of an SD record only once
    // ReadPendingExtras ran.
    qel::Cstruct::MolExtras extras;
    std::shared_ptr<const qel::Smiles::Notes> smiles;  // a record read from SMILES: its marks
    // Most scripts never look at data items, stereo fields or parities: the record's text is
    // kept instead, and they are read from it on first use.
    bool extrasPending = false;
    // The record as the source has it, while extrasPending: a view of the piece it was read
    // from while the source reads that piece, of its own copy once the source moves on.
    std::string_view text;
    std::string ownText;
    // While viewing the piece: which of the pool's viewer lists holds it, and where.
    static constexpr size_t kNotViewing = ~size_t{0};
    size_t viewer = kNotViewing;
    int viewers = 0;
    RecordFormat format = RecordFormat::Detect;
    qel::Crecords::ReadRules rules;
};

class RecordPool;

// Gives a record back to its pool when Python lets it go.
struct ReturnToPool {
    RecordPool* pool = nullptr;
    void operator()(ParsedRecord* record) const;
};
using PooledRecord = std::unique_ptr<ParsedRecord, ReturnToPool>;

// Reads the extras of a record kept as text; nothing when they are read.
void ReadPendingExtras(const PooledRecord& record);

// Records let go, kept for the records read next: a new table is cleared twice over before the
// reader clears it once more, a used one only by the reader. Shared by a source and its records,
// which may outlive it; records are let go under the GIL and taken without it, hence the lock.
// The pool counts its holders under that lock, so that a record costs no count of its own.
class RecordPool {
  public:
    // A pool for the records of the source named, held by the caller until Leave.
    static RecordPool* Open(std::string source);
    // A record of a pool of its own.
    static PooledRecord TakeAlone(std::string source);
    // The caller's hold given up: the pool goes with the last of its records.
    void Leave();
    // The path or stream name the records were read from.
    const std::string& Source() const { return source_; }

    PooledRecord Take();
    // Up to n records more into spare, under one lock (new ones when the pool has too few).
    void Refill(std::vector<PooledRecord>& spare, size_t n);
    // The records, each set to view its text in its list (text and viewers), keep the view
    // until KeepViewedTexts(list); registered under one lock.
    void View(const std::vector<ParsedRecord*>& records);
    // The records of a viewer list copy the text they view: it is about to change.
    void KeepViewedTexts(int list);
    // The extras of a record whose text is pending, read under the lock KeepViewedTexts takes.
    void ReadExtras(ParsedRecord& record);
    // Whether a record's extras were asked for: a script that asks for them of one record
    // mostly asks for them of every record, which are then read with their extras at once.
    void NoteExtrasAsked() { extrasAsked_ = true; }
    bool ExtrasAsked() const { return extrasAsked_; }

  private:
    friend struct ReturnToPool;
    explicit RecordPool(std::string source) : source_(std::move(source)) {}
    void give(ParsedRecord* record);
    void stopViewing(ParsedRecord& record);
    // One hold fewer; the pool is deleted with the last.
    void release(std::unique_lock<std::mutex>& lock);

    const std::string source_;
    std::mutex m_;
    size_t holders_ = 1;  // the opener and every record taken
    std::vector<std::unique_ptr<ParsedRecord>> free_;
    // Records given out that view a piece of the source, a list for each of its two pieces.
    std::vector<ParsedRecord*> viewers_[2];
    std::atomic<bool> extrasAsked_ = false;
};

struct Refusal {
    int64_t index = 0;
    int64_t line = 0;
    std::string name;    // as the record gives it, possibly empty
    std::string reason;  // "atom count out of range", ...
};

// What one call of the source gives: the records in the order of the source, and the records
// that could not be read, each with the number of records before it. Kept by the caller from
// call to call, so that its storage serves again.
struct Batch {
    std::vector<PooledRecord> records;
    std::vector<std::pair<size_t, Refusal>> refusals;
    void Clear() {
        records.clear();
        refusals.clear();
    }
};

// The library's record service, fed with the text as it arrives.
class RecordSource {
  public:
    // The records' extras are read when first asked for, whatever rules.dataItems says, until
    // they are asked for: from then on with the records.
    RecordSource(RecordFormat format, const qel::Crecords::ReadRules& rules, std::string name)
        : reader_(format, leavingExtras(rules)),
          rules_(rules),
          pool_(RecordPool::Open(std::move(name))) {
        reader_.OnPieceReuse([this](int piece) {
            registerViewers();
            pool_->KeepViewedTexts(piece);
        });
    }
    // Records kept after their source copy the text they still view.
    ~RecordSource() {
        pool_->KeepViewedTexts(0);
        pool_->KeepViewedTexts(1);
        spare_.clear();
        pool_->Leave();
    }
    RecordSource(const RecordSource&) = delete;
    RecordSource& operator=(const RecordSource&) = delete;

    // Takes the next piece of the text; gives the records completed by it (out is cleared
    // first).
    void Feed(std::string_view bytes, Batch& out);
    // The next piece written in place instead: n bytes to fill, of which Commit takes the first
    // k and gives the records completed by them. The room lasts until the next call.
    char* Room(size_t n) { return reader_.Room(n); }
    void Commit(size_t k, Batch& out);
    // The end of the text: gives the records still pending.
    void Finish(Batch& out);

  private:
    static qel::Crecords::ReadRules leavingExtras(qel::Crecords::ReadRules rules) {
        rules.dataItems = false;
        rules.extrasLater = true;
        return rules;
    }
    void takeRecords(Batch& out);
    void keepText(ParsedRecord& record, std::string_view text);
    // A record from the records taken from the pool ahead, a batch at a time.
    PooledRecord take();
    void registerViewers();

    // Records view the text of the piece they were read from until the reader cuts into its
    // storage again; only the records still viewing it then copy their text.
    qel::Crecords::RecordReader reader_;
    qel::Crecords::ReadRules rules_;
    bool extrasLater_ = true;
    size_t lastBatch_ = 0;  // the most records one call gave: room for the next
    RecordPool* pool_;
    // Taken from the pool and given back a batch at a time, not under a lock for each record.
    std::vector<PooledRecord> spare_;
    std::vector<ParsedRecord*> viewers_;  // records viewing their piece, not yet registered
    bool ended_ = false;
};

}  // namespace qelpy
