#include "tools/qelchem/records.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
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

// A piece on its way through the threads, and what became of it.
struct Batch {
    int64_t seq = 0;
    Piece piece;
    int64_t records = 0;  // read or passed over, whether the shard takes them or not
    int64_t lines = 0;
    Output out;
    bool endsFile = false;  // the reading of the file ends with it
    bool cut = false;       // at a line too long
};

// One table per record of a batch, kept from reading to visiting.
struct Slot {
    TCTab tab{nullptr};
    bool ok = false;
    bool longLine = false;
    std::string why;
    int64_t first = 0, end = 0;  // lines within the batch
};

}  // namespace

// Reads one input with a reading thread, `jobs` threads that read and visit the records of a
// batch, and the calling thread writing the batches' output in order. A batch's record numbers
// and line numbers depend on all batches before it, so a thread reads its batch first, then
// waits for the counts of those before and visits.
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
        offsets_[0] = {0, 0};
        threads_.emplace_back([this] { guarded([this] { readPieces(); }); });
        for (int w = 0; w < jobs_; ++w)
            threads_.emplace_back([this] { guarded([this] { work(); }); });
        const int64_t records = writeInOrder();
        shutDown();
        if (error_) std::rethrow_exception(error_);
        return records;
    }

  private:
    void guarded(const std::function<void()>& body) {
        try {
            body();
        } catch (...) {
            std::lock_guard lock(m_);
            if (!error_) error_ = std::current_exception();
            stopAll_ = true;
            cv_.notify_all();
        }
    }

    void shutDown() {
        {
            std::lock_guard lock(m_);
            stopAll_ = true;
        }
        cv_.notify_all();
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
        threads_.clear();
        progress_.Clear();
    }

    void readPieces() {
        for (int64_t seq = 0;; ++seq) {
            auto batch = std::make_unique<Batch>();
            batch->seq = seq;
            const bool more = cutter_.Next(batch->piece);
            std::unique_lock lock(m_);
            cv_.wait(lock, [&] { return stopAll_ || inFlight_ < 2 * jobs_ + 2; });
            if (stopAll_) return;
            if (!more) {
                readDone_ = true;
                produced_ = seq;
                cv_.notify_all();
                return;
            }
            const bool last = batch->piece.kind == Piece::ReadError;
            ++inFlight_;
            todo_.push_back(std::move(batch));
            if (last) {
                readDone_ = true;
                produced_ = seq + 1;
            }
            cv_.notify_all();
            if (last) return;
        }
    }

    void work() {
        qel::TTextReader reader;
        std::vector<std::unique_ptr<Slot>> slots;
        LineCursor parseLines({}), visitLines({});
        for (;;) {
            std::unique_ptr<Batch> batch;
            {
                std::unique_lock lock(m_);
                cv_.wait(lock, [&] { return stopAll_ || !todo_.empty() || readDone_; });
                if (stopAll_ || todo_.empty()) return;
                batch = std::move(todo_.front());
                todo_.pop_front();
            }
            const size_t used = readBatch(*batch, reader, slots, parseLines);
            std::pair<int64_t, int64_t> offset;
            {
                std::unique_lock lock(m_);
                counts_[batch->seq] = {batch->records, batch->lines};
                advanceOffsets();
                cv_.notify_all();
                cv_.wait(lock, [&] { return stopAll_ || offsets_.count(batch->seq) > 0; });
                if (stopAll_) return;
                offset = offsets_[batch->seq];
            }
            visitLines.Reset(batch->piece.text);
            visitBatch(*batch, slots, used, offset.first, offset.second, visitLines);
            std::lock_guard lock(m_);
            done_[batch->seq] = std::move(batch);
            cv_.notify_all();
        }
    }

    // Every batch's first record and line number follow from the counts of those before it.
    void advanceOffsets() {
        for (auto it = counts_.find(frontier_); it != counts_.end(); it = counts_.find(frontier_)) {
            const auto [records, lines] = offsets_[frontier_];
            offsets_[frontier_ + 1] = {records + it->second.first, lines + it->second.second};
            counts_.erase(it);
            ++frontier_;
        }
    }

    // Reads the records of a batch into slots; the number of slots used.
    size_t readBatch(Batch& b, qel::TTextReader& reader, std::vector<std::unique_ptr<Slot>>& slots,
                     LineCursor& lines) {
        if (b.piece.kind == Piece::Oversized) {
            b.records = 1;
            b.lines = b.piece.lines;
            return 0;
        }
        if (b.piece.kind != Piece::Records) return 0;
        qel::TViewStream stream(b.piece.text);
        reader.Attach(stream);
        lines.Reset(b.piece.text);
        size_t used = 0;
        while (!reader.Eof()) {
            if (used == slots.size()) slots.push_back(std::make_unique<Slot>());
            Slot& s = *slots[used];
            s.first = reader.LineNumber();
            s.ok = ReadRecord(s.tab, format_, reader);
            s.end = reader.LineNumber();
            s.why = s.ok ? std::string() : s.tab.GetReadError();
            s.longLine = !s.ok && IsLongLineError(s.why);
            if (s.longLine) {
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
        b.lines = reader.LineNumber() - 1;
        reader.Close();
        return used;
    }

    void refuse(Batch& b, int64_t index, int64_t line, std::string_view name,
                const std::string& why) {
        const std::string shown(name);
        b.out.Warn(file_ + ":" + std::to_string(line) + ": record " + std::to_string(index) +
                   (shown.empty() ? "" : " (" + Quoted(shown) + ")") + why + ", skipped");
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

    void visitBatch(Batch& b, std::vector<std::unique_ptr<Slot>>& slots, size_t used,
                    int64_t indexOffset, int64_t lineOffset, LineCursor& lines) {
        const Shard& shard = walker_.options_.shard;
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
        for (size_t i = 0; i < used; ++i) {
            if (stopSeq_.load() < b.seq) return;
            Slot& s = *slots[i];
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
            const Record r{file_,   index, lineOffset + s.first, s.tab, format_, &lines,
                           s.first, s.end};
            visit_(r, b.out);
            if (b.out.stop_) {
                endFile(b);
                return;
            }
        }
    }

    // Writes the batches in order; the number of records read.
    int64_t writeInOrder() {
        int64_t records = 0;
        for (int64_t next = 0;; ++next) {
            std::unique_ptr<Batch> b;
            {
                std::unique_lock lock(m_);
                cv_.wait(lock, [&] {
                    return stopAll_ || done_.count(next) > 0 || (readDone_ && produced_ == next);
                });
                if (done_.count(next) == 0) return records;
                b = std::move(done_[next]);
                done_.erase(next);
                offsets_.erase(next);
                --inFlight_;
                cv_.notify_all();
            }
            records += b->records;
            if (!b->out.messages_.empty()) {
                progress_.Clear();
                std::fputs(b->out.messages_.c_str(), stderr);
            }
            if (!b->out.text_.empty()) {
                if (walker_.sink_)
                    walker_.sink_(b->out.text_);
                else
                    WriteOut(b->out.text_);
            }
            walker_.skipped_ += b->out.skipped_;
            walker_.failed_ = walker_.failed_ || b->out.failed_;
            cut_ = cut_ || b->cut;
            readFailed_ = readFailed_ || b->piece.kind == Piece::ReadError;
            progress_.Update(records, input_.Consumed());
            if (b->out.stop_) walker_.stopped_ = true;
            if (b->endsFile) return records;
        }
    }

  public:
    // Whether reading ended early: at a line too long or at damaged data.
    bool EndedEarly() const { return cut_ || readFailed_; }

  private:
    RecordWalker& walker_;
    const std::string& file_;
    const Format format_;
    Cutter& cutter_;
    Input& input_;
    const RecordWalker::Visit& visit_;
    const int jobs_;
    Progress progress_;

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::unique_ptr<Batch>> todo_;
    std::map<int64_t, std::unique_ptr<Batch>> done_;
    std::map<int64_t, std::pair<int64_t, int64_t>> counts_;   // records and lines per batch
    std::map<int64_t, std::pair<int64_t, int64_t>> offsets_;  // records and lines before it
    int64_t frontier_ = 0;  // the first batch whose counts are not known
    int inFlight_ = 0;
    int64_t produced_ = 0;
    bool readDone_ = false;
    bool stopAll_ = false;
    std::atomic<int64_t> stopSeq_{INT64_MAX};
    std::exception_ptr error_;
    std::vector<std::thread> threads_;
    bool cut_ = false;
    bool readFailed_ = false;
};

bool RecordWalker::Walk(const std::string& file, const Visit& visit) {
    if (stopped_) return true;
    std::unique_ptr<Input> input;
    try {
        input = std::make_unique<Input>(file);
    } catch (const InputError& e) {
        Warn(file + ": " + e.reason);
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
