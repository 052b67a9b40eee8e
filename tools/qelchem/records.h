#pragma once
// Walks the structure records of molfiles, SD files and clear-text files one at a time, so a file
// of any size is read in the memory of one record. Malformed records are reported on stderr with
// file, line and record number and skipped. Lines and records are bounded (kMaxLineBytes,
// kMaxRecordBytes, far above any real record), so neither a file without line ends nor one
// without record ends can exhaust the memory; binary and compressed files are refused whole.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chem/cstruct.h"
#include "platform/core/textfile.h"
#include "tools/qelchem/cli.h"

namespace qelchem {

enum class Format { Detect, Mol, Sd, Contab, Ctabg };

constexpr size_t kMaxLineBytes = size_t{1} << 20;
constexpr size_t kMaxRecordBytes = size_t{16} << 20;

// "mol", "sd", "contab", "ctabg" or "auto"; throws UsageError otherwise.
Format ParseFormat(const std::string& text);
// The format of a file from its first lines: a /CTABG or /CONTAB marker, an SD record end or
// data header, else a molfile. Detect when the file cannot be read.
Format DetectFormat(const std::string& fileName);

struct Record {
    const std::string& file;
    int64_t index;  // 1-based within the file
    int64_t line;   // first line of the record
    qel::Cstruct::TCTab& tab;
    const qel::Cstruct::TPropRec* items;  // NumPropRecs data items of an SD record
    Format format;
    const std::string& text;  // the record as it stands in the file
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
};

// The options every record-reading command shares.
extern const std::vector<std::string> kRecordOptions;
ReadOptions ReadOptionsFrom(const Args& args);

class RecordWalker {
  public:
    explicit RecordWalker(ReadOptions options) : options_(options) {}
    // Calls visit for every well-formed record of the file that the shard takes. False when the
    // file could not be opened or holds no text.
    bool Walk(const std::string& file, const std::function<void(const Record&)>& visit);
    // Ends the walk after the record being visited; later walks read nothing.
    void Stop() { stopped_ = true; }
    bool Stopped() const { return stopped_; }
    bool AnySkipped() const { return skipped_ > 0; }
    bool AnyFailed() const { return failed_; }
    // kExitFailure, kExitSkipped or kExitOk for what happened so far.
    int ExitCode() const;

  private:
    struct Source;
    bool splitRecords(qel::TTextReader& reader, Source& src,
                      const std::function<void(const Record&)>& visit);
    void handle(Source& src, const std::string& text, int64_t line,
                const std::function<void(const Record&)>& visit);
    // Counts the record and reports it as skipped, if the shard takes it.
    void refuse(Source& src, int64_t line, const std::string& name, const std::string& why);

    ReadOptions options_;
    int64_t skipped_ = 0;
    bool failed_ = false;
    bool stopped_ = false;
};

// Reads the first record of a file (format detected), for query structures. False with a
// message on stderr when there is none.
bool ReadFirstStructure(const std::string& file, qel::Cstruct::TCTab& tab);

}  // namespace qelchem
