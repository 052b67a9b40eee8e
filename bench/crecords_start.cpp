// The start of a threaded read, as qelchem's threads take their first pieces: the second thread
// reads nothing until the first two pieces are cut, so what that costs is time no second thread
// shares. The file is the shared SD files, in memory, repeated to about 6 MB (2,000 records).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "chem/crecords.h"
#include "platform/core/streams.h"

namespace {

using qel::Crecords::Cutter;
using qel::Crecords::Piece;
using qel::Crecords::RecordFormat;

const std::string& sharedText() {
    static const std::string text = [] {
        std::string one;
        for (const char* name : {"bzr.sdf", "cdk2.sdf", "egfr.sdf"}) {
            std::ifstream in(std::string(QEL_SHARED_DATA_DIR) + "/" + name, std::ios::binary);
            one.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::string all;
        while (!one.empty() && all.size() < (size_t{6} << 20)) all += one;
        return all;
    }();
    return text;
}

// The first two pieces cut from the stream, as two threads take them; the bytes they hold.
void BM_FirstTwoPieces(benchmark::State& state) {
    const std::string& text = sharedText();
    size_t bytes = 0;
    for (auto _ : state) {
        qel::TViewStream in(text);
        Cutter cutter(in, RecordFormat::Sd);
        Piece first, second;
        cutter.Next(first);
        cutter.Next(second);
        bytes = first.text.size() + second.text.size();
        benchmark::DoNotOptimize(second.text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FirstTwoPieces)->Unit(benchmark::kMicrosecond);

// Every piece of the file, for the share of the whole the start takes.
void BM_AllPieces(benchmark::State& state) {
    const std::string& text = sharedText();
    int64_t pieces = 0;
    for (auto _ : state) {
        qel::TViewStream in(text);
        Cutter cutter(in, RecordFormat::Sd);
        Piece piece;
        for (pieces = 0; cutter.Next(piece);) ++pieces;
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AllPieces)->Unit(benchmark::kMicrosecond);

}  // namespace
