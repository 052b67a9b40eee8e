/*
 * Draws a one-line progress report on a terminal and rewrites it in place with '\r'. Update
 * throttles itself: nothing during the first second, then at most once every 250 ms. Clear blanks
 * the line and must come before other stderr output; the record pipeline calls it before printing
 * messages. width_ holds the shown line's length so that shorter lines and Clear can cover what is
 * left.
 */
#include "tools/qelchem/progress.h"

#include <unistd.h>

namespace qelchem {

namespace {

constexpr auto kQuiet = std::chrono::seconds(1);  // shorter runs show nothing
constexpr auto kEvery = std::chrono::milliseconds(250);

}  // namespace

// terminal_ is fixed here. When it is false, Update never draws, width_ stays 0 and Clear does
// nothing.
Progress::Progress(std::string file, int64_t size, std::FILE* out)
    : file_(std::move(file)),
      size_(size),
      out_(out),
      terminal_(isatty(fileno(out)) == 1),
      start_(Clock::now()) {}

std::string Progress::Line(const std::string& file, int64_t records, double seconds,
                           int64_t consumed, int64_t size) {
    char buf[160];
    const double rate = seconds > 0 ? static_cast<double>(records) / seconds : 0;
    int n = std::snprintf(buf, sizeof buf, "%lld records, %.0f records/s",
                          static_cast<long long>(records), rate);
    // Consumed is clamped to size, so 750 of 1000 bytes shows ", 75%". An unknown size (-1) shows
    // no share, and neither does a first part that failed or filled buf.
    if (size > 0 && n > 0 && static_cast<size_t>(n) < sizeof buf)
        std::snprintf(buf + n, sizeof buf - n, ", %d%%",
                      static_cast<int>(std::min(consumed, size) * 100 / size));
    return "qelchem: " + file + ": " + buf;
}

void Progress::Update(int64_t records, int64_t consumed, Clock::time_point now) {
    // shown_ starts at the clock's epoch, so the first call after the quiet second always draws.
    if (!terminal_ || now - start_ < kQuiet || now - shown_ < kEvery) return;
    shown_ = now;
    const std::string line =
        Line(file_, records, std::chrono::duration<double>(now - start_).count(), consumed, size_);
    // Blanks cover what a longer line before left.
    const std::string pad(width_ > line.size() ? width_ - line.size() : 0, ' ');
    std::fprintf(out_, "\r%s%s", line.c_str(), pad.c_str());
    std::fflush(out_);
    width_ = line.size();
}

void Progress::Clear() {
    if (width_ == 0) return;
    std::fprintf(out_, "\r%s\r", std::string(width_, ' ').c_str());
    std::fflush(out_);
    width_ = 0;
}

}  // namespace qelchem
