// Reading a generated multi-megabyte text with the text reader: whole lines copied, lines as
// views into the reader's buffer, and the typed reads of structure-file atom lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/core/rtl.h"
#include "platform/core/textfile.h"

namespace {

constexpr int kLines = 200000;

// Atom-block-like lines: three reals, a symbol and integers, about 70 bytes each.
const std::string& benchFile() {
    static const std::string path = [] {
        std::filesystem::create_directories(QEL_BENCH_DATA_DIR);
        const std::string p = std::string(QEL_BENCH_DATA_DIR) + "/textreader.txt";
        std::ofstream out(p, std::ios::binary);
        for (int i = 0; i < kLines; ++i)
            out << qel::Format("%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\r\n",
                               {(i % 10000) * 0.37, -(i % 1000) * 0.11, 0.0, i % 3 ? "C" : "N"});
        return p;
    }();
    return path;
}

// Passes over the file, each with a fresh reader; readLine reads one line and gives the bytes it
// took, 0 at the end.
template <class ReadLine>
void linePasses(benchmark::State& state, ReadLine readLine) {
    const std::string& path = benchFile();
    int64_t bytes = 0, lines = 0;
    for (auto _ : state) {
        qel::TTextReader r;
        r.Open(path);
        while (const int64_t used = readLine(r)) {
            bytes += used;
            ++lines;
        }
    }
    state.SetBytesProcessed(bytes);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

void BM_ReadLn(benchmark::State& state) {
    std::string line;
    linePasses(state, [&](qel::TTextReader& r) -> int64_t {
        return r.ReadLn(line) ? static_cast<int64_t>(line.size()) + 2 : 0;  // and the CR LF
    });
}
BENCHMARK(BM_ReadLn)->Unit(benchmark::kMillisecond);

void BM_ReadLineViews(benchmark::State& state) {
    std::string_view line;
    linePasses(state, [&](qel::TTextReader& r) -> int64_t {
        const size_t used = r.ReadLine(line, 4096, SIZE_MAX);  // counts the CR LF as one
        return used ? static_cast<int64_t>(used) + 1 : 0;
    });
}
BENCHMARK(BM_ReadLineViews)->Unit(benchmark::kMillisecond);

void BM_TypedReads(benchmark::State& state) {
    const std::string& path = benchFile();
    std::string symbol;
    int64_t lines = 0, bytes = 0;
    for (auto _ : state) {
        qel::TTextReader r;
        r.Open(path);
        double x, y, z;
        int32_t v;
        while (r.ReadReal(x) && r.ReadReal(y) && r.ReadReal(z)) {
            r.ReadChars(4, symbol);
            for (int k = 0; k < 12; ++k) r.ReadInt(v);
            r.SkipLine();
            ++lines;
        }
        bytes += static_cast<int64_t>(std::filesystem::file_size(path));
        benchmark::DoNotOptimize(x + y + z + v);
    }
    state.SetBytesProcessed(bytes);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TypedReads)->Unit(benchmark::kMillisecond);

}  // namespace
