#pragma once
// Structure records from text that arrives in pieces (a file object read in chunks, a gzip
// stream): the pieces are cut into the text of single records and each is read into a table.
// Records that cannot be read come out as refusals with their reason, so the caller decides
// whether to skip them or stop.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qelpy {

enum class Format { Detect, Mol, Sd, Contab, Ctabg };

// "auto", "mol", "sd" (or "sdf"), "contab", "ctabg"; throws std::invalid_argument otherwise.
Format ParseFormat(const std::string& text);

// A record longer than this is refused unread, so a file without record ends cannot exhaust
// the memory; a line longer than kMaxLineBytes ends the reading with a refusal.
constexpr size_t kMaxRecordBytes = size_t{16} << 20;
constexpr size_t kMaxLineBytes = size_t{1} << 20;

struct ParsedRecord {
    int64_t index = 0;  // 1-based within the source
    int64_t line = 0;   // first line of the record
    std::unique_ptr<qel::Cstruct::TCTab> tab;
    std::vector<std::pair<std::string, double>> data;  // the SD data items that hold numbers
};

struct Refusal {
    int64_t index = 0;
    int64_t line = 0;
    std::string name;    // as the record gives it, possibly empty
    std::string reason;  // "atom count out of range", ...
};

// One record or the reason it could not be read, in the order of the source.
struct Outcome {
    std::unique_ptr<ParsedRecord> record;  // null for a refusal
    Refusal refusal;
};

class RecordSource {
  public:
    explicit RecordSource(Format format);
    ~RecordSource();
    RecordSource(const RecordSource&) = delete;
    RecordSource& operator=(const RecordSource&) = delete;

    // Takes the next piece of the text; gives the records completed by it.
    std::vector<Outcome> Feed(std::string_view bytes);
    // The end of the text: gives the records still pending.
    std::vector<Outcome> Finish();
    // The format in use: the one given, or the one detected once enough text has arrived.
    Format GetFormat() const { return format_; }

  private:
    void takeLines(bool atEnd, std::vector<Outcome>& out);
    void takeLine(size_t begin, size_t end, size_t next, std::vector<Outcome>& out);
    void finishRecord(std::vector<Outcome>& out);
    bool readStructure(qel::Cstruct::TCTab& tab, std::string_view text,
                       qel::Cstruct::TPropRec* items);
    // The lines of the record being collected.
    std::string_view record() const;

    Format format_;
    std::unique_ptr<qel::TViewStream> stream_;  // the record's text, without a copy
    std::unique_ptr<qel::TTextReader> reader_;
    // Text not yet given out: the record being collected is pending_[start_, taken_), the
    // lines from taken_ on are not looked at yet.
    std::string pending_;
    size_t start_ = 0;
    size_t taken_ = 0;
    int64_t lineNumber_ = 0;
    int64_t firstLine_ = 1;
    int64_t index_ = 0;
    bool markerSeen_ = false;
    bool oversized_ = false;
    std::string oversizedName_;
    // No more records: a molfile holds one structure, and past an overlong line there is no
    // telling where records start.
    bool ended_ = false;
};

}  // namespace qelpy
