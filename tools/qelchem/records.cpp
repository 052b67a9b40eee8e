#include "tools/qelchem/records.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/streams.h"
#include "platform/core/textfile.h"
#include "tools/qelchem/input.h"
#include "tools/qelchem/output.h"
#include "tools/qelchem/progress.h"

namespace qelchem {

using namespace qel::Crecords;
using qel::Cstruct::TCTab;

namespace {

constexpr size_t kQuoteLength = 60;
constexpr size_t kSniffBytes = 4096;

// What a text is when its first bytes show it is no text, by its share of control characters:
// text may hold a stray one (a NUL in a name), binary data is full of them. Empty for text.
std::string binaryKind(std::string_view head) {
    if (head.starts_with("\x1f\x8b")) return "gzip-compressed twice; decompress it once first";
    size_t control = 0;
    for (const char ch : head) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') ||
            c == 0x7F)
            ++control;
    }
    return control * 16 > head.size() ? "binary data, not a structure file" : "";
}

}  // namespace

std::string_view Record::Text() const { return lines->Lines(firstLine, endLine); }

void Output::Warn(const std::string& message) { messages_ += "qelchem: " + message + "\n"; }

namespace {

// "FILE:LINE: record N ("NAME")WHY, skipped"; why starts with its own separator.
std::string skippedMessage(const std::string& file, int64_t line, int64_t index,
                           const std::string& name, const std::string& why) {
    return file + ":" + std::to_string(line) + ": record " + std::to_string(index) +
           (name.empty() ? "" : " (" + Quoted(name) + ")") + why + ", skipped";
}

}  // namespace

void Output::Skip(const Record& r, const std::string& why) {
    Warn(skippedMessage(r.file, r.line, r.index, r.tab.GetStrucName(), ": " + why));
    ++skipped_;
}

std::string Quoted(const std::string& text) {
    std::string out;
    const size_t n = std::min(text.size(), kQuoteLength);
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return text.size() > n ? out + "..." : out;
}

const std::vector<std::string> kRecordOptions = {"--format", "--shard", "--jobs"};

Format ParseFormat(const std::string& text) {
    Format format = Format::Detect;
    if (qel::Crecords::ParseFormat(text, format)) return format;
    throw UsageError{"unknown format " + text + " (mol, sd, contab, ctabg, auto)"};
}

Shard ParseShard(const std::string& text) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) throw UsageError{"--shard wants i/n, got " + text};
    Shard s{ParseInteger(text.substr(0, slash), "--shard"),
            ParseInteger(text.substr(slash + 1), "--shard")};
    if (s.count < 1 || s.index < 0 || s.index >= s.count)
        throw UsageError{"--shard i/n needs 0 <= i < n, got " + text};
    return s;
}

ReadOptions ReadOptionsFrom(const Args& args) {
    ReadOptions o;
    if (auto f = args.Value("--format")) o.format = ParseFormat(*f);
    if (auto s = args.Value("--shard")) o.shard = ParseShard(*s);
    o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (auto j = args.Value("--jobs")) {
        const int64_t n = ParseInteger(*j, "--jobs");
        if (n < 1 || n > 1024) throw UsageError{"--jobs wants 1 to 1024, got " + *j};
        o.jobs = static_cast<int>(n);
    }
    return o;
}

namespace {

// One table per record of a batch, kept from reading to visiting.
struct Slot {
    TCTab tab{nullptr};
    qel::Cstruct::MolExtras extras;
    bool ok = false;
    bool longLine = false;
    std::string why;
    int64_t first = 0, end = 0;  // lines within the batch
};

// A piece on its way through the threads, and what became of it.
struct Batch {
    int64_t seq = 0;
    Piece piece;
    std::vector<std::unique_ptr<Slot>> slots;
    size_t used = 0;      // slots read
    int64_t records = 0;  // read or passed over, whether the shard takes them or not
    int64_t lines = 0;
    int64_t recordsBefore = 0, linesBefore = 0;  // in the batches before it
    Output out;
    bool endsFile = false;    // the reading of the file ends with it
    bool endsAtRead = false;  // and that is known from reading it: a line too long
    bool cut = false;         // at a line too long
};

}  // namespace

// Reads one input with `jobs` threads, the calling one among them. A thread cuts the next batch
// from the input (one thread at a time, in input order) and reads its records. A batch's record
// and line numbers follow from the counts of the batches before it: when those are known the
// thread visits it, else it leaves the batch for the thread that makes them known and cuts
// another, so no thread waits for another's reading. The thread that finishes the batch due
// next writes it and the finished ones after it, so output comes in record order with no thread
// of its own, and one job runs on the calling thread alone.
class Pipeline {
  public:
    Pipeline(RecordWalker& walker, const std::string& file, Format format, Cutter& cutter,
             Input& input, const RecordWalker::Visit& visit)
        : walker_(walker),
          file_(file),
          format_(format),
          cutter_(cutter),
          input_(input),
          visit_(visit),
          jobs_(walker.options_.jobs),
          progress_(file, input.Size()) {}

    ~Pipeline() { shutDown(); }

    // The number of records read.
    int64_t Run() {
        threads_.reserve(jobs_ - 1);
        for (int w = 1; w < jobs_; ++w) {
            try {
                threads_.emplace_back([this] { guarded(); });
            } catch (const std::system_error&) {
                break;  // a busy system gives fewer threads; they write the same output
            }
        }
        guarded();
        // The other threads end as the input does; only an error stops them early.
        for (std::thread& t : threads_) t.join();
        threads_.clear();
        progress_.Clear();
        if (error_) std::rethrow_exception(error_);
        return records_;
    }

    // Whether reading ended early: at a line too long or at damaged data.
    bool EndedEarly() const { return cut_ || readFailed_; }

  private:
    // Batches cut but not yet written, at most: enough that a thread held up for a while does
    // not stop the others, few enough to keep the memory small.
    int window() const { return 4 * jobs_; }

    void guarded() {
        try {
            work();
        } catch (...) {
            std::lock_guard lock(m_);
            if (!error_) error_ = std::current_exception();
            stopAll_ = true;
            room_.notify_all();
        }
    }

    void shutDown() {
        {
            std::lock_guard lock(m_);
            stopAll_ = true;
        }
        room_.notify_all();
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
        threads_.clear();
        progress_.Clear();
    }

    void work() {
        qel::TTextReader reader;
        LineCursor parseLines({}), visitLines({});
        for (;;) {
            std::unique_ptr<Batch> batch = numbered();
            if (!batch) {
                batch = take();
                if (!batch) return;
                readBatch(*batch, reader, parseLines);
                batch = publish(std::move(batch));
                if (!batch) continue;
            }
            visitLines.Reset(batch->piece.text);
            visitBatch(*batch, visitLines);
            finish(std::move(batch));
        }
    }

    // The next batch of the input; null when the input or the walk is over.
    std::unique_ptr<Batch> take() {
        std::lock_guard cutting(cutting_);
        std::unique_ptr<Batch> batch;
        {
            std::unique_lock lock(m_);
            // Only the thread holding cutting_ waits here.
            room_.wait(lock, [&] {
                return stopAll_ || stopSeq_.load() < nextCut_ || nextCut_ < written_ + window();
            });
            if (stopAll_ || inputDone_ || stopSeq_.load() < nextCut_) return nullptr;
            if (spare_.empty()) {
                batch = std::make_unique<Batch>();
            } else {
                batch = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        // The tables and the output's room are kept: batches need about the same.
        std::string room = std::move(batch->out.text_);
        std::vector<std::unique_ptr<Slot>> slots = std::move(batch->slots);
        room.clear();
        *batch = Batch{};
        batch->seq = nextCut_;
        batch->out.text_ = std::move(room);
        batch->slots = std::move(slots);
        if (!cutter_.Next(batch->piece)) {
            inputDone_ = true;
            return nullptr;
        }
        ++nextCut_;
        return batch;
    }

    // Makes the counts of a read batch known, and with them the numbers of the batches after
    // it that wait for them. The batch back when its own numbers are known; else it waits for
    // the thread that makes them known, and null comes back.
    std::unique_ptr<Batch> publish(std::unique_ptr<Batch> b) {
        std::lock_guard lock(m_);
        if (stopAll_) return nullptr;
        // Known before any later batch gets its numbers, so none of its records is visited.
        if (b->endsAtRead) endFile(*b);
        counts_[b->seq] = {b->records, b->lines};
        for (auto it = counts_.find(frontier_); it != counts_.end(); it = counts_.find(frontier_)) {
            before_.first += it->second.first;
            before_.second += it->second.second;
            counts_.erase(it);
            ++frontier_;
            numbers_[frontier_] = before_;
        }
        if (frontier_ <= b->seq) {
            parked_[b->seq] = std::move(b);
            return nullptr;
        }
        number(*b);
        return b;
    }

    // The first batch left waiting whose numbers are now known, if any.
    std::unique_ptr<Batch> numbered() {
        std::lock_guard lock(m_);
        const auto it = parked_.begin();
        if (stopAll_ || it == parked_.end() || it->first >= frontier_) return nullptr;
        std::unique_ptr<Batch> b = std::move(it->second);
        parked_.erase(it);
        number(*b);
        return b;
    }

    // Gives a batch the numbers of the records and lines before it; m_ is held.
    void number(Batch& b) {
        const auto it = numbers_.find(b.seq);
        b.recordsBefore = it->second.first;
        b.linesBefore = it->second.second;
        numbers_.erase(it);
    }

    // Hands a visited batch over for writing; writes it, and those finished after it, when it
    // is the one due and no other thread is writing.
    void finish(std::unique_ptr<Batch> batch) {
        std::unique_lock lock(m_);
        done_[batch->seq] = std::move(batch);
        if (writing_) return;  // the writing thread looks for it before it stops
        writing_ = true;
        for (auto it = done_.find(written_); !stopAll_ && !finished_ && it != done_.end();
             it = done_.find(written_)) {
            std::unique_ptr<Batch> b = std::move(it->second);
            done_.erase(it);
            lock.unlock();
            const bool last = write(*b);
            lock.lock();
            ++written_;
            finished_ = last;
            spare_.push_back(std::move(b));
            room_.notify_one();
        }
        writing_ = false;
    }

    // Reads the records of a batch into its slots.
    void readBatch(Batch& b, qel::TTextReader& reader, LineCursor& lines) {
        if (b.piece.kind == Piece::Oversized) {
            b.records = 1;
            b.lines = b.piece.lines;
            return;
        }
        if (b.piece.kind != Piece::Records) return;
        std::vector<std::unique_ptr<Slot>>& slots = b.slots;
        qel::TViewStream stream(b.piece.text);
        reader.Attach(stream);
        lines.Reset(b.piece.text);
        size_t used = 0;
        while (!reader.Eof()) {
            if (used == slots.size()) slots.push_back(std::make_unique<Slot>());
            Slot& s = *slots[used];
            s.first = reader.LineNumber();
            s.ok = ReadRecord(s.tab, format_, reader, nullptr, &s.extras);
            s.end = reader.LineNumber();
            s.why = s.ok ? std::string() : s.tab.GetReadError();
            s.longLine = !s.ok && IsLongLineError(s.why);
            if (s.longLine) {
                b.endsAtRead = true;
                ++used;
                break;
            }
            // Blank lines after the last record, or text before a first clear-text marker, are
            // no record.
            if (!s.ok && reader.Eof() && IsNoRecord(format_, lines.Lines(s.first, s.end))) break;
            ++used;
            ++b.records;
            if (format_ == Format::Mol) break;
        }
        b.used = used;
        b.lines = reader.LineNumber() - 1;
        reader.Close();
    }

    void refuse(Batch& b, int64_t index, int64_t line, std::string_view name,
                const std::string& why) {
        b.out.Warn(skippedMessage(file_, line, index, std::string(name), why));
        ++b.out.skipped_;
    }

    void longLine(Batch& b, int64_t line) {
        b.out.Warn(file_ + ":" + std::to_string(line) + ": a line longer than " +
                   std::to_string(kMaxLineBytes >> 20) +
                   " MiB; not a structure file, the rest is skipped");
        ++b.out.skipped_;
        b.cut = true;
        endFile(b);
    }

    // No record after b is visited.
    void endFile(Batch& b) {
        b.endsFile = true;
        int64_t seq = stopSeq_.load();
        while (b.seq < seq && !stopSeq_.compare_exchange_weak(seq, b.seq)) {
        }
    }

    void visitBatch(Batch& b, LineCursor& lines) {
        const Shard& shard = walker_.options_.shard;
        const int64_t indexOffset = b.recordsBefore;
        const int64_t lineOffset = b.linesBefore;
        switch (b.piece.kind) {
            case Piece::ReadError:
                b.out.Warn(file_ + ": " + b.piece.text);
                b.out.Fail();
                endFile(b);
                return;
            case Piece::LongLine:
                longLine(b, lineOffset + b.piece.lines + 1);
                return;
            case Piece::Oversized:
                if (shard.Takes(indexOffset + 1))
                    refuse(b, indexOffset + 1, lineOffset + 1, NameIn(format_, b.piece.text),
                           ": more than " + std::to_string(kMaxRecordBytes >> 20) + " MiB of text");
                return;
            case Piece::Records:
                break;
        }
        int64_t index = indexOffset;
        for (size_t i = 0; i < b.used; ++i) {
            if (stopSeq_.load() < b.seq) return;
            Slot& s = *b.slots[i];
            if (s.longLine) {
                longLine(b, lineOffset + lines.LongLine(s.first, s.end, kMaxLineBytes));
                return;
            }
            if (!shard.Takes(++index)) continue;
            if (!s.ok) {
                refuse(b, index, lineOffset + s.first, NameIn(format_, lines.Lines(s.first, s.end)),
                       s.why.empty() ? " cannot be read" : ": " + s.why);
                continue;
            }
            const Record r{file_,   index, lineOffset + s.first, s.tab, format_, s.extras, &lines,
                           s.first, s.end};
            visit_(r, b.out);
            if (b.out.stop_) {
                endFile(b);
                return;
            }
        }
    }

    // Writes a batch and takes in what it reports; true when the walk ends with it.
    bool write(Batch& b) {
        records_ += b.records;
        if (!b.out.messages_.empty()) {
            progress_.Clear();
            std::fputs(b.out.messages_.c_str(), stderr);
        }
        if (!b.out.text_.empty()) {
            if (walker_.sink_)
                walker_.sink_(b.out.text_);
            else
                WriteOut(b.out.text_);
        }
        walker_.skipped_ += b.out.skipped_;
        walker_.failed_ = walker_.failed_ || b.out.failed_;
        cut_ = cut_ || b.cut;
        readFailed_ = readFailed_ || b.piece.kind == Piece::ReadError;
        progress_.Update(records_, input_.Consumed());
        if (b.out.stop_) walker_.stopped_ = true;
        return b.endsFile;
    }

    RecordWalker& walker_;
    const std::string& file_;
    const Format format_;
    Cutter& cutter_;
    Input& input_;
    const RecordWalker::Visit& visit_;
    const int jobs_;
    std::vector<std::thread> threads_;
    std::exception_ptr error_;  // the first a thread met; the walk stops at it

    // Held by the thread that cuts; the cutter and these two are its alone.
    std::mutex cutting_;
    int64_t nextCut_ = 0;
    bool inputDone_ = false;

    // Guards the rest.
    std::mutex m_;
    bool stopAll_ = false;
    // Records and lines per batch read, until the counts of those before it are known; then
    // the records and lines before each batch, until it is visited.
    std::map<int64_t, std::pair<int64_t, int64_t>> counts_;
    std::map<int64_t, std::pair<int64_t, int64_t>> numbers_{{0, {0, 0}}};
    std::pair<int64_t, int64_t> before_{0, 0};  // records and lines before frontier_
    int64_t frontier_ = 0;                      // the first batch whose counts are not known
    std::map<int64_t, std::unique_ptr<Batch>> parked_;  // read, waiting for their numbers
    // Visited batches waiting to be written, and written ones kept for reuse.
    std::map<int64_t, std::unique_ptr<Batch>> done_;
    std::vector<std::unique_ptr<Batch>> spare_;
    int64_t written_ = 0;           // the batch due next
    bool writing_ = false;          // a thread is writing batches
    bool finished_ = false;         // the batches written end the walk
    std::condition_variable room_;  // for cutting the next batch
    // No record of a later batch is visited.
    std::atomic<int64_t> stopSeq_{INT64_MAX};

    // Taken in by the writing thread.
    Progress progress_;
    int64_t records_ = 0;
    bool cut_ = false;
    bool readFailed_ = false;
};

bool RecordWalker::Walk(const std::string& file, const Visit& visit) {
    if (stopped_) return true;
    std::unique_ptr<Input> input;
    try {
        input = std::make_unique<Input>(file);
    } catch (const InputError& e) {
        Warn(e.message);
        failed_ = true;
        return false;
    }
    Cutter cutter(input->Text(), options_.format);
    const std::string_view head = cutter.Head(kChunk);
    if (head.empty() && !cutter.Error().empty()) {
        Warn(file + ": " + cutter.Error());
        failed_ = true;
        return false;
    }
    if (const std::string kind = binaryKind(head.substr(0, kSniffBytes)); !kind.empty()) {
        Warn(file + ": " + kind);
        failed_ = true;
        return false;
    }
    if (!cutter.AnyText() && head.size() < kChunk) {
        Warn(file + ": no records");
        return false;
    }
    const Format format = options_.format == Format::Detect ? DetectFormat(head) : options_.format;
    cutter.SetFormat(format);
    Pipeline pipeline(*this, file, format, cutter, *input, visit);
    const int64_t records = pipeline.Run();
    if (!cutter.AnyText()) {
        Warn(file + ": no records");
        return false;
    }
    // A file that holds text but no record of its format is most likely given the wrong format.
    if (records == 0 && !pipeline.EndedEarly() && !stopped_) {
        Warn(file + ": no record found");
        ++skipped_;
    }
    return true;
}

int RecordWalker::ExitCode() const {
    if (failed_) return kExitFailure;
    return skipped_ > 0 ? kExitSkipped : kExitOk;
}

bool ReadFirstStructure(const std::string& file, TCTab& tab) {
    ReadOptions one;
    one.jobs = 1;
    RecordWalker walker(one);
    bool found = false;
    const bool read = walker.Walk(file, [&](const Record& r, Output& out) {
        tab.CopyFrom(r.tab);
        found = true;
        out.Stop();
    });
    if (!found && read) Warn(file + ": no structure read");
    return found;
}

}  // namespace qelchem
