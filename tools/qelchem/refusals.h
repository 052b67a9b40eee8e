#pragma once
// Warnings about records that were skipped: the first ones of a run in full, the rest only
// counted per reason and summed up at the end of each file, so a file of millions of bad
// records neither floods the terminal nor fills the memory with messages.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qelchem {

constexpr size_t kShownRefusals = 100;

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

// The refusals of one batch of records, in record order: no more are kept in full than a run
// shows.
class Refusals {
  public:
    void Add(std::string message, const std::string& reason);
    void Clear();

  private:
    friend class RefusalLog;
    std::vector<std::pair<std::string, std::string>> full_;  // message, reason
    ReasonCounts counted_;
};

// The refusals of a run, batch after batch in record order.
class RefusalLog {
  public:
    explicit RefusalLog(bool quiet) : quiet_(quiet) {}
    // The messages of a batch to show, each with its line end; the rest are counted.
    std::string Take(const Refusals& batch);
    // The summary of the refusals of a file not shown, empty when there are none; the
    // counts start again.
    std::string Summary(const std::string& file);

  private:
    bool quiet_;
    size_t shown_ = 0;
    ReasonCounts unshown_;
};

}  // namespace qelchem
