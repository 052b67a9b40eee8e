#pragma once
// Walks the structure records of molfiles, SD files and clear-text files, plain or
// gzip-compressed, from a file or standard input ("-"). The input is cut into batches of whole
// records, numbered as they are cut; the library's record service reads and the commands visit
// the records of each batch, on several threads at once, and what the commands make of them
// comes out in record order. Malformed records are reported on stderr with file, line and
// record number (the first hundred in full, the rest counted) and skipped. Lines and records are
// bounded as the library's cutter bounds them, so neither a file without line ends nor one without
// record ends can exhaust the memory; binary files and other compressions are refused whole.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chem/crecords.h"
#include "chem/crecords_reader.h"
#include "chem/cstruct.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/refusals.h"

namespace qelchem {

using Format = qel::Crecords::RecordFormat;
using qel::Crecords::LineCursor;

// "mol", "sd", "contab", "ctabg" or "auto"; throws UsageError otherwise.
Format ParseFormat(const std::string& text);

struct Record {
    const std::string& file;
    int64_t index;  // 1-based within the file
    qel::Cstruct::TCTab& tab;
    const qel::Cstruct::MolExtras& extras;  // what the record holds beyond the table
    Format format;

    // The record as it stands in the file.
    std::string_view Text() const;

    LineCursor* lines;
    int64_t firstLine, endLine;  // within the text lines gives
    qel::Crecords::PieceReader* reader;
};

// A text from a file, fit to quote in a message: at most the first 60 characters, bytes that are
// not printable ASCII written as \xNN, so no raw byte of a file reaches the terminal.
std::string Quoted(const std::string& text);

// Takes every n-th record, starting with the index-th (0-based): "--shard 1/4".
struct Shard {
    int64_t index = 0;
    int64_t count = 1;
    bool Takes(int64_t recordIndex) const { return (recordIndex - 1) % count == index; }
};
Shard ParseShard(const std::string& text);  // throws UsageError

struct ReadOptions {
    Format format = Format::Detect;
    Shard shard;
    int jobs = 1;
    qel::Crecords::ReadRules rules;
    bool quiet = false;  // no warning per skipped record, only their summary per file
};

// The options and flags every record-reading command shares.
extern const std::vector<std::string> kRecordOptions;
extern const std::vector<std::string> kRecordFlags;
// --jobs defaults to the number of cores.
ReadOptions ReadOptionsFrom(const Args& args);

// What a visit makes of its record, kept with the record's batch and written in record order.
class Output {
  public:
    void Write(std::string_view text) { text_.append(text); }
    void Line(std::string_view line) {
        text_.append(line);
        text_ += '\n';
    }
    // The text made so far, for a line made in place at its end (the maker adds the '\n').
    std::string& Text() { return text_; }
    void Warn(const std::string& message);  // on stderr, prefixed with the program name
    // "FILE:LINE: record N ("NAME"): WHAT" on stderr, a note about the record.
    void Warn(const Record& r, const std::string& what);
    // The walk ends after this record; nothing a later record made is written.
    void Stop() { stop_ = true; }
    // A failure that makes the exit code 1.
    void Fail() { failed_ = true; }
    // A record the command passes over, reported as the reader reports the records it refuses
    // ("FILE:LINE: record N ("NAME"): WHY, skipped"); the exit code tells of skipped records.
    void Skip(const Record& r, const std::string& why);

  private:
    friend class Pipeline;
    // A record the reader refused, counted with the others of its reason.
    void refuse(const std::string& file, int64_t line, int64_t index, std::string_view name,
                const std::string& why);

    std::string text_;
    BatchNotes notes_;
    bool stop_ = false;
    bool failed_ = false;
    int64_t skipped_ = 0;
};

class RecordWalker {
  public:
    // Visit is called for every well-formed record the shard takes, on up to options.jobs
    // threads at once, each record once.
    using Visit = std::function<void(const Record&, Output&)>;

    // Where the visits' text goes, in record order: the standard output unless set. Called by
    // one reading thread at a time, not always the one that walks.
    using Sink = std::function<void(std::string_view)>;

    explicit RecordWalker(ReadOptions options) : options_(options), refusals_(options.quiet) {}
    int Jobs() const { return options_.jobs; }
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    // False when the file could not be opened or holds no text.
    bool Walk(const std::string& file, const Visit& visit);
    bool Stopped() const { return stopped_; }
    bool AnySkipped() const { return skipped_ > 0; }
    bool AnyFailed() const { return failed_; }
    // kExitFailure, kExitSkipped or kExitOk for what happened so far.
    int ExitCode() const;

  private:
    friend class Pipeline;
    ReadOptions options_;
    Sink sink_;
    RefusalLog refusals_;
    int64_t skipped_ = 0;
    bool failed_ = false;
    bool stopped_ = false;
};

// Reads the first record of a file (format detected), for query structures. False with a
// message on stderr when there is none.
bool ReadFirstStructure(const std::string& file, qel::Cstruct::TCTab& tab);

}  // namespace qelchem
