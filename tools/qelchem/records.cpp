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
#include <utility>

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
// The smallest of the shrinking pieces at a file's end: a handful of records, some tens of
// microseconds of reading, about what handing a piece to a thread that waits for it costs.
constexpr size_t kLeastEndPieceBytes = 16 << 10;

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

// "FILE:LINE: record N ("NAME"): WHAT", a note about one record; the line within its batch.
LineMessage recordMessage(const std::string& file, int64_t line, int64_t index,
                          std::string_view name, const std::string& what) {
    return {file + ":", line,
            ": record " + std::to_string(index) +
                (name.empty() ? "" : " (" + Quoted(std::string(name)) + ")") + ": " + what};
}

}  // namespace

std::string_view Record::Text() const { return lines->Lines(firstLine, endLine); }

void Output::Warn(const std::string& message) { notes_.Warn({message, 0, {}}); }

void Output::Warn(const Record& r, const std::string& what) {
    notes_.Warn(recordMessage(r.file, r.reader->LineOfLast(), r.index, r.tab.GetStrucName(), what));
}

void Output::refuse(const std::string& file, int64_t line, int64_t index, std::string_view name,
                    const std::string& why) {
    notes_.Refuse(recordMessage(file, line, index, name, why + ", skipped"), why);
    ++skipped_;
}

void Output::Skip(const Record& r, const std::string& why) {
    refuse(r.file, r.reader->LineOfLast(), r.index, r.tab.GetStrucName(), why);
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
const std::vector<std::string> kRecordFlags = {"--strict", "--quiet"};

Format ParseFormat(const std::string& text) {
    Format format = Format::Detect;
    if (qel::Crecords::ParseFormat(text, format)) return format;
    throw UsageError{"unknown format " + text + " (mol, sd, contab, ctabg, smi, auto)"};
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
    o.rules.strict = args.Has("--strict");
    o.quiet = args.Has("--quiet");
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
    NumberedPiece piece;
    Output out;
    int64_t lines = 0;      // of the piece's text; its lines are numbered from 1 until written
    bool endsFile = false;  // the reading of the file ends with it
    bool cut = false;       // at a line too long
};

}  // namespace

// Reads one input with `jobs` threads, the calling one among them. A thread cuts the next batch
// from the input (one thread at a time, in input order, numbering its records as it goes), then
// reads and visits its records; the batches' record numbers are known from the cutting, so no
// thread waits for another's reading. Lines are counted by the readers, each batch's from 1:
// the lines its messages name are made the file's when it is written, after the batches before
// it. The thread that finishes the batch due next writes it and the finished ones after it, so
// output comes in record order with no thread of its own, and one job runs on the calling
// thread alone. A thread holds one table and one batch's text at a time, so memory is bounded
// by the batches' bytes, not by their records.
class Pipeline {
  public:
    Pipeline(RecordWalker& walker, const std::string& file, NumberingCutter& cutter, Input& input,
             const RecordWalker::Visit& visit)
        : walker_(walker),
          file_(file),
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
        PieceReader reader(walker_.options_.rules, LineNumbers::OnRequest);
        TCTab tab(nullptr);
        qel::Cstruct::MolExtras extras;
        for (;;) {
            std::unique_ptr<Batch> batch = take();
            if (!batch) return;
            reader.Start(batch->piece);
            Outcome outcome;
            while (stopSeq_.load() >= batch->seq && reader.Next(tab, extras, outcome))
                if (!handle(*batch, outcome, reader, tab, extras)) break;
            // Mostly counted already: the reader counts the lines of the records it reads.
            batch->lines = reader.LineAfter() - 1;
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
            if (!texts_.empty()) {
                batch->piece.piece.text = std::move(texts_.back());
                texts_.pop_back();
            }
        }
        // The room of a piece's text and of the output is kept: batches need about the same.
        batch->out.text_.clear();
        batch->out.notes_.Clear();
        batch->out.stop_ = batch->out.failed_ = false;
        batch->out.skipped_ = 0;
        batch->endsFile = batch->cut = false;
        batch->seq = nextCut_;
        capNearEnd();
        if (!cutter_.Next(batch->piece)) {
            inputDone_ = true;
            return nullptr;
        }
        batch->piece.firstLine = 1;
        ++nextCut_;
        return batch;
    }

    // The last pieces of a file are smaller, each a share of what is left, so that the threads
    // end together instead of one of them reading a whole piece on its own at the end. Only a
    // file's size tells where its end is near. The shares stop shrinking at a few records:
    // smaller ones would cost more in handing them between the threads than they even out.
    void capNearEnd() {
        if (jobs_ < 2 || input_.Compressed() || input_.Size() < 0) return;
        Cutter& cutter = cutter_.GetCutter();
        const int64_t left = input_.Size() - input_.Consumed() + cutter.Buffered();
        const size_t share = static_cast<size_t>(std::max<int64_t>(left, 0)) / (2 * jobs_);
        cutter.CapPieceBytes(std::max(share, kLeastEndPieceBytes));
    }

    // Hands a visited batch over for writing; writes it, and those finished after it, when it
    // is the one due and no other thread is writing.
    void finish(std::unique_ptr<Batch> batch) {
        std::unique_lock lock(m_);
        // Its text is read: the storage serves the next batch cut while this one waits to be
        // written, so that a thread held up does not make the others cut into fresh memory.
        texts_.push_back(std::exchange(batch->piece.piece.text, {}));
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

    // What an outcome makes of its batch; false when no record after it is visited.
    bool handle(Batch& b, const Outcome& o, PieceReader& reader, TCTab& tab,
                const qel::Cstruct::MolExtras& extras) {
        switch (o.kind) {
            case Outcome::ReadError:
                b.out.Warn(file_ + ": " + o.reason);
                b.out.Fail();
                endFile(b);
                return false;
            case Outcome::LongLine:
                b.out.notes_.Warn({file_ + ":", o.line, ": " + o.reason});
                ++b.out.skipped_;
                b.cut = true;
                endFile(b);
                return false;
            case Outcome::Refused:
                if (walker_.options_.shard.Takes(o.index)) refuse(b, o);
                return true;
            case Outcome::Read:
                break;
        }
        if (!walker_.options_.shard.Takes(o.index)) return true;
        LineCursor lines(o.text);
        const Record r{file_, o.index, tab, extras, b.piece.format, &lines, 1, INT64_MAX, &reader};
        visit_(r, b.out);
        if (!b.out.stop_) return true;
        endFile(b);
        return false;
    }

    void refuse(Batch& b, const Outcome& o) {
        b.out.refuse(file_, o.line, o.index, o.name, o.reason);
    }

    // No record after b is visited.
    void endFile(Batch& b) {
        b.endsFile = true;
        int64_t seq = stopSeq_.load();
        while (b.seq < seq && !stopSeq_.compare_exchange_weak(seq, b.seq)) {
        }
    }

    // Writes a batch and takes in what it reports; true when the walk ends with it.
    bool write(Batch& b) {
        records_ += b.piece.records;
        const std::string messages = walker_.refusals_.Take(b.out.notes_, nextLine_);
        nextLine_ += b.lines;
        if (!messages.empty()) {
            progress_.Clear();
            std::fputs(messages.c_str(), stderr);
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
        readFailed_ = readFailed_ || b.piece.piece.kind == Piece::ReadError;
        progress_.Update(records_, input_.Consumed());
        if (b.out.stop_) walker_.stopped_ = true;
        return b.endsFile;
    }

    RecordWalker& walker_;
    const std::string& file_;
    NumberingCutter& cutter_;
    Input& input_;
    const RecordWalker::Visit& visit_;
    const int jobs_;
    std::vector<std::thread> threads_;
    std::exception_ptr error_;  // the first a thread met; the walk stops at it

    // Held by the thread that cuts; the cutter and these are its alone.
    std::mutex cutting_;
    int64_t nextCut_ = 0;
    bool inputDone_ = false;

    // Guards the rest.
    std::mutex m_;
    bool stopAll_ = false;
    // Visited batches waiting to be written, and written ones kept for reuse.
    std::map<int64_t, std::unique_ptr<Batch>> done_;
    std::vector<std::unique_ptr<Batch>> spare_;
    std::vector<std::string> texts_;  // the storage of pieces read
    int64_t written_ = 0;             // the batch due next
    bool writing_ = false;            // a thread is writing batches
    bool finished_ = false;           // the batches written end the walk
    std::condition_variable room_;    // for cutting the next batch
    // No record of a later batch is visited.
    std::atomic<int64_t> stopSeq_{INT64_MAX};

    // Taken in by the writing thread.
    Progress progress_;
    int64_t records_ = 0;
    int64_t nextLine_ = 1;  // the first line of the batch due next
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
    // A SMILES file is known by its name; the others by their content.
    const Format format =
        options_.format == Format::Detect ? qel::Crecords::FormatOfFileName(file) : options_.format;
    NumberingCutter cutter(input->Text(), format);
    cutter.SetLineCounting(false);
    const std::string_view head = cutter.GetCutter().Head(kSniffBytes);
    if (head.empty() && !cutter.GetCutter().Error().empty()) {
        Warn(file + ": " + cutter.GetCutter().Error());
        failed_ = true;
        return false;
    }
    if (const std::string kind = binaryKind(head); !kind.empty()) {
        Warn(file + ": " + kind);
        failed_ = true;
        return false;
    }
    if (!cutter.GetCutter().AnyText() && head.size() < kSniffBytes) {
        Warn(file + ": no records");
        return false;
    }
    Pipeline pipeline(*this, file, cutter, *input, visit);
    const int64_t records = pipeline.Run();
    if (const std::string summary = refusals_.Summary(file); !summary.empty()) Warn(summary);
    if (!cutter.GetCutter().AnyText()) {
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
