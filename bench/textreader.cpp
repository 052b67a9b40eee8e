// Reading a generated multi-megabyte text with the text reader: whole lines copied, lines as
// views into the reader's buffer, the typed reads of structure-file atom lines, and record-sized
// texts in memory read in place or through a stream.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/rtl.h"
#include "platform/core/streams.h"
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

// The file in memory cut into texts of about 3 KB at line ends, as the record service hands out
// the records of a piece; each text is followed by the next.
std::vector<std::string_view> recordTexts(const std::string& whole) {
    std::vector<std::string_view> texts;
    for (size_t at = 0; at < whole.size();) {
        const size_t lf = whole.find('\n', std::min(at + 3000, whole.size() - 1));
        const size_t end = lf == std::string::npos ? whole.size() : lf + 1;
        texts.push_back(std::string_view(whole).substr(at, end - at));
        at = end;
    }
    return texts;
}

int64_t lineEnds(std::string_view lines) {
    int64_t n = 0;
    for (size_t at = 0; (at = lines.find('\n', at)) != std::string_view::npos; ++at) ++n;
    return n;
}

// Every line of each text taken from BufferedLines, as the structure readers take them; the
// argument says whether the texts are read in place or copied through a stream.
void BM_RecordTexts(benchmark::State& state) {
    std::ifstream in(benchFile(), std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::string_view> texts = recordTexts(whole);
    const bool inPlace = state.range(0) != 0;
    qel::TTextReader r;
    qel::TViewStream stream;
    int64_t lines = 0;
    for (auto _ : state)
        for (const std::string_view text : texts) {
            if (inPlace) {
                r.AttachText(text, whole.size() - static_cast<size_t>(text.data() + text.size() -
                                                                      whole.data()));
            } else {
                stream.Reset(text);
                r.Attach(stream);
            }
            for (std::string_view buffered; !(buffered = r.BufferedLines()).empty();) {
                lines += lineEnds(buffered);
                r.Consume(buffered.size(), 0);
            }
            r.Close();
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
    benchmark::DoNotOptimize(lines);
}
BENCHMARK(BM_RecordTexts)->ArgName("inPlace")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
