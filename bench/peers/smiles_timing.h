#pragma once
// The SMILES task both peers run in one process: the records of an SD file are held in memory,
// then reading SMILES, writing in atom order and canonical writing are each timed over them, so
// that the per-record figures of two tools compare the work alone, not start-up or file reading.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace smiles_timing {

inline double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Microseconds per item of the fastest of rounds passes over items (process CPU time, so a busy
// machine tilts neither tool); work returns a count that is summed so nothing is optimised away.
template <class Item, class Work>
double bestMicroseconds(const std::vector<Item>& items, int rounds, size_t& sink, Work work) {
    double best = std::numeric_limits<double>::infinity();
    for (int r = 0; r < rounds; ++r) {
        const double start = cpuSeconds();
        for (const Item& item : items) sink += work(item);
        best = std::min(best, cpuSeconds() - start);
    }
    return items.empty() ? 0 : best * 1e6 / static_cast<double>(items.size());
}

// Times the tasks: write(record) and canonical(record) give strings; read(string) gives the atoms
// read; roundTrip(string) reads a string and gives its canonical SMILES. The strings read are the
// tool's own canonical SMILES of the records.
template <class Record, class Write, class Canonical, class Read, class RoundTrip>
int run(const std::vector<Record>& records, int rounds, Write write, Canonical canonical, Read read,
        RoundTrip roundTrip) {
    std::vector<std::string> texts;
    for (const Record& r : records) texts.push_back(canonical(r));
    size_t sink = 0, chars = 0;
    for (const std::string& s : texts) chars += s.size();
    const auto length = [](const std::string& s) { return s.size(); };
    const double readUs = bestMicroseconds(texts, rounds, sink, read);
    const double writeUs =
        bestMicroseconds(records, rounds, sink, [&](const Record& r) { return length(write(r)); });
    const double canonicalUs = bestMicroseconds(
        records, rounds, sink, [&](const Record& r) { return length(canonical(r)); });
    const double roundTripUs = bestMicroseconds(
        texts, rounds, sink, [&](const std::string& s) { return length(roundTrip(s)); });
    std::printf(
        "records %zu chars %zu read_us %.3f write_us %.3f canonical_us %.3f "
        "read_canonical_us %.3f sink %zu\n",
        records.size(), chars, readUs, writeUs, canonicalUs, roundTripUs, sink);
    return 0;
}

}  // namespace smiles_timing
