#pragma once
// The progress line of a long run on a terminal: records, records per second and, where the
// size of the input is known, how much of it has been read. Nothing is shown when stderr is not
// a terminal, nor during the first second.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace qelchem {

class Progress {
  public:
    using Clock = std::chrono::steady_clock;

    // size: bytes of the input, -1 when unknown. out: where the line goes (stderr), shown only
    // when it is a terminal.
    Progress(std::string file, int64_t size, std::FILE* out = stderr);
    ~Progress() { Clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // records read so far and bytes of the input consumed; shown a few times a second.
    void Update(int64_t records, int64_t consumed) { Update(records, consumed, Clock::now()); }
    void Update(int64_t records, int64_t consumed, Clock::time_point now);
    // Removes the line, before other messages and at the end.
    void Clear();

    // The line itself.
    static std::string Line(const std::string& file, int64_t records, double seconds,
                            int64_t consumed, int64_t size);

  private:
    std::string file_;
    int64_t size_;
    std::FILE* out_;
    bool terminal_;
    Clock::time_point start_;
    Clock::time_point shown_{};
    size_t width_ = 0;  // of the line on the screen, 0 when none is
};

}  // namespace qelchem
