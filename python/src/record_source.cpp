/*
 * Reads structure records from text fed in pieces and hands them out as pooled ParsedRecord
 * objects. RecordSource passes the bytes to the library's RecordReader and fills a Batch with
 * records and refusals. It draws those records from a spare list that the shared RecordPool
 * refills a batch at a time. An SD record read before anyone asks for extras keeps its text as a
 * view into the reader's piece, and the pool keeps such records in one list per piece. When the
 * reader reuses a piece, the records in that piece's list copy their text. Records go back to the
 * pool through ReturnToPool, and the pool deletes itself once the opener and every record it gave
 * out have let go.
 */
#include "python/src/record_source.h"

#include <algorithm>
#include <stdexcept>

namespace qelpy {

using qel::Crecords::Piece;
using qel::Cstruct::TPropRec;

// The format starts at Detect and is changed only by the library parser; a false return becomes
// the exception.
RecordFormat ParseFormat(const std::string& text) {
    RecordFormat format = RecordFormat::Detect;
    if (!qel::Crecords::ParseFormat(text, format))
        throw std::invalid_argument("unknown format '" + text +
                                    "' (auto, mol, sd, contab, ctabg or smi)");
    return format;
}

namespace {

// The free list never grows past this; give deletes any record returned beyond it.
constexpr size_t kPooledRecords = 256;  // about the records of two pieces

// The stereo marks of a record read from a SMILES file, which its table cannot hold.
std::shared_ptr<const qel::Smiles::Notes> marksOf(const std::string& smiles) {
    // An empty SMILES string, as for a record not read from SMILES, gives no marks, so the
    // record's smiles stays null.
    if (smiles.empty()) return nullptr;
    return std::make_shared<const qel::Smiles::Notes>(
        qel::Smiles::NotesOf(smiles, {.kekulize = true}));
}

}  // namespace

// The pool is reached through the record's own deleter. Noting the request before reading makes
// takeRecords switch the source to reading extras with every later record.
void ReadPendingExtras(const PooledRecord& record) {
    if (!record->extrasPending) return;
    RecordPool& pool = *record.get_deleter().pool;
    pool.NoteExtrasAsked();
    pool.ReadExtras(*record);
}

void ReturnToPool::operator()(ParsedRecord* record) const { pool->give(record); }

RecordPool* RecordPool::Open(std::string source) { return new RecordPool(std::move(source)); }

// The opener's hold is given up at once, so this record's hold alone keeps the pool alive, and
// letting the record go deletes the pool.
PooledRecord RecordPool::TakeAlone(std::string source) {
    RecordPool* pool = Open(std::move(source));
    PooledRecord record = pool->Take();
    pool->Leave();
    return record;
}

void RecordPool::Leave() {
    std::unique_lock lock(m_);
    release(lock);
}

// Called with m_ held. The lock is released before delete this because the mutex is a member, and
// the caller's unique_lock then owns nothing when it goes out of scope.
void RecordPool::release(std::unique_lock<std::mutex>& lock) {
    if (--holders_ > 0) return;
    lock.unlock();
    delete this;
}

// The hold is counted under the same lock that guards the free list; a new record, when none is
// free, is made outside the lock.
PooledRecord RecordPool::Take() {
    std::unique_ptr<ParsedRecord> record;
    {
        std::lock_guard lock(m_);
        ++holders_;
        if (!free_.empty()) {
            record = std::move(free_.back());
            free_.pop_back();
        }
    }
    if (!record) record = std::make_unique<ParsedRecord>();
    return PooledRecord(record.release(), ReturnToPool{this});
}

// Ownership is taken first, so a record the full free list will not keep is deleted on return. A
// record still viewing a piece is taken off its viewer list, so KeepViewedTexts never touches it
// afterwards. release comes last because it may delete the pool.
void RecordPool::give(ParsedRecord* record) {
    std::unique_ptr<ParsedRecord> owned(record);
    owned->extrasPending = false;
    std::unique_lock lock(m_);
    stopViewing(*owned);
    if (free_.size() < kPooledRecords) free_.push_back(std::move(owned));
    release(lock);
}

// Counts all n holds in one step, takes k = min(n, free) records from the back of the free list
// and makes the rest new. For example, n = 16 with 5 free gives 5 reused and 11 new records.
void RecordPool::Refill(std::vector<PooledRecord>& spare, size_t n) {
    std::vector<std::unique_ptr<ParsedRecord>> taken;
    {
        std::lock_guard lock(m_);
        holders_ += n;
        const size_t k = std::min(n, free_.size());
        taken.assign(std::make_move_iterator(free_.end() - static_cast<ptrdiff_t>(k)),
                     std::make_move_iterator(free_.end()));
        free_.resize(free_.size() - k);
    }
    while (taken.size() < n) taken.push_back(std::make_unique<ParsedRecord>());
    const ReturnToPool back{this};
    for (std::unique_ptr<ParsedRecord>& record : taken) spare.emplace_back(record.release(), back);
}

// Each record stores its index in the list named by its viewers field, which lets stopViewing
// remove it without a search.
void RecordPool::View(const std::vector<ParsedRecord*>& records) {
    std::lock_guard lock(m_);
    for (ParsedRecord* record : records) {
        std::vector<ParsedRecord*>& list = viewers_[record->viewers];
        record->viewer = list.size();
        list.push_back(record);
    }
}

// Text is copied into ownText and then pointed at that copy, so it outlives the piece. The list is
// cleared because none of its records views the piece any longer.
void RecordPool::KeepViewedTexts(int list) {
    std::lock_guard lock(m_);
    for (ParsedRecord* record : viewers_[list]) {
        record->ownText.assign(record->text);
        record->text = record->ownText;
        record->viewer = ParsedRecord::kNotViewing;
    }
    viewers_[list].clear();
}

// extrasPending is checked again under the lock, so a record whose extras were already read is
// left as it is. Afterwards the text and its copy are dropped, because only pending extras need
// them.
void RecordPool::ReadExtras(ParsedRecord& record) {
    std::lock_guard lock(m_);
    if (!record.extrasPending) return;
    record.extras = qel::Crecords::ReadExtras(record.text, record.format, record.rules);
    record.extrasPending = false;
    stopViewing(record);
    record.text = {};
    record.ownText.clear();
}

// Swap-remove with m_ held: the list's last record takes the leaving record's slot. For example,
// removing slot 1 of [A, B, C] leaves [A, C] with C's viewer set to 1.
void RecordPool::stopViewing(ParsedRecord& record) {
    if (record.viewer == ParsedRecord::kNotViewing) return;
    std::vector<ParsedRecord*>& list = viewers_[record.viewers];
    ParsedRecord* last = list.back();
    list[record.viewer] = last;
    last->viewer = record.viewer;
    list.pop_back();
    record.viewer = ParsedRecord::kNotViewing;
}

// After the text has ended, a Feed gives an empty batch.
void RecordSource::Feed(std::string_view bytes, Batch& out) {
    out.Clear();
    if (ended_) return;
    reader_.Feed(bytes);
    takeRecords(out);
}

void RecordSource::Commit(size_t k, Batch& out) {
    out.Clear();
    reader_.Commit(k);
    takeRecords(out);
}

void RecordSource::Finish(Batch& out) {
    out.Clear();
    reader_.End();
    takeRecords(out);
}

// Refills with the larger of 16 and the biggest batch so far, so most calls take the pool's lock
// once per batch rather than once per record.
PooledRecord RecordSource::take() {
    if (spare_.empty()) pool_->Refill(spare_, std::max<size_t>(lastBatch_, 16));
    PooledRecord record = std::move(spare_.back());
    spare_.pop_back();
    return record;
}

void RecordSource::registerViewers() {
    if (viewers_.empty()) return;
    pool_->View(viewers_);
    viewers_.clear();
}

// One record taken ahead is always held to read into. A refusal leaves it for the next read, and
// the last unused one goes back to spare_. Each refusal is paired with the number of records
// already in the batch.
void RecordSource::takeRecords(Batch& out) {
    viewers_.clear();  // left over only when the last call was cut short by an exception
    out.records.reserve(lastBatch_);
    // Once any record's extras are asked for, the reader gets the caller's own rules, so from then
    // on records arrive with extras and keep no text.
    if (extrasLater_ && pool_->ExtrasAsked()) {
        reader_.SetRules(rules_);
        extrasLater_ = false;
    }
    PooledRecord record = take();
    qel::Crecords::Outcome o;
    while (!ended_ && reader_.Next(record->tab, record->extras, o)) {
        ended_ = o.EndsText();
        if (o.kind == qel::Crecords::Outcome::Read) {
            record->index = o.index;
            record->line = o.line;
            record->smiles = marksOf(record->extras.smiles);
            keepText(*record, o.text);
            out.records.push_back(std::move(record));
            record = take();
        } else {
            out.refusals.emplace_back(
                out.records.size(),
                Refusal{o.index, o.line, std::move(o.name), std::move(o.reason)});
        }
    }
    spare_.push_back(std::move(record));
    registerViewers();
    lastBatch_ = std::max(lastBatch_, out.records.size());
}

// Only an SD record is read without its extras.
void RecordSource::keepText(ParsedRecord& record, std::string_view text) {
    record.format = reader_.GetFormat();
    // Only this case keeps text; other formats, and every record after the switch, return before
    // any view is taken.
    record.extrasPending = extrasLater_ && record.format == RecordFormat::Sd;
    if (!record.extrasPending) return;
    record.text = text;
    // The piece number picks the pool's viewer list that is cleared when the reader reuses this
    // piece.
    record.viewers = reader_.CurrentPiece();
    record.rules = rules_;
    viewers_.push_back(&record);
}

}  // namespace qelpy
