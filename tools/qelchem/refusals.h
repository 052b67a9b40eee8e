#pragma once
// Warnings about records, and records that were skipped: the first skipped ones of a run in
// full, the rest only counted per reason and summed up at the end of each file, so a file of
// millions of bad records neither floods the terminal nor fills the memory with messages. The
// line a message names is known within its batch while the batch is read, and in the file
// once the batches before it are counted, when the batch is written.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qelchem {

constexpr size_t kShownRefusals = 100;

// A message that may name a line: before, the line, after; or before alone.
struct LineMessage {
    std::string before;  // the whole message when it names no line
    int64_t line = 0;    // within its batch, from 1; 0 for none
    std::string after;

    // The text, the line counted from the batch's first line in the file.
    std::string Text(int64_t firstLine) const;
};

// Counts per reason; reasons past the first few dozen kinds count as one.
class ReasonCounts {
  public:
    void Add(const std::string& reason, int64_t n = 1);
    void AddAll(const ReasonCounts& other);
    int64_t Total() const { return total_; }
    // "3 atom count out of range; 1 cannot be read"
    std::string Text() const;
    void Clear();

  private:
    std::map<std::string, int64_t> counts_;
    int64_t total_ = 0;
};

// The warnings and refusals of one batch of records, in record order: no more refusals are kept
// in full than a run shows.
class BatchNotes {
  public:
    void Warn(LineMessage message);
    void Refuse(LineMessage message, const std::string& reason);
    void Clear();

  private:
    friend class RefusalLog;
    struct Note {
        LineMessage message;
        std::string reason;  // of a refusal; empty for a warning
        bool refusal;
    };
    std::vector<Note> notes_;
    size_t fullRefusals_ = 0;
    ReasonCounts counted_;
};

// The notes of a run, batch after batch in record order.
class RefusalLog {
  public:
    explicit RefusalLog(bool quiet) : quiet_(quiet) {}
    // The messages of a batch to show, each with its line end, the lines counted from the
    // batch's first; the refusals not shown are counted.
    std::string Take(const BatchNotes& batch, int64_t firstLine);
    // The summary of the refusals of a file not shown, empty when there are none; the
    // counts start again.
    std::string Summary(const std::string& file);

  private:
    bool quiet_;
    size_t shown_ = 0;
    ReasonCounts unshown_;
};

}  // namespace qelchem
