// What a 2D layout costs per record: a copy of the table (the baseline every case pays), then
// the layout, for each shared SD file on its own (bzr without hydrogens, cdk2 and egfr with
// explicit hydrogens, which make more and more crowded atoms to place).
//
// The records are held in memory; their own coordinates are ignored by the layout.

#include "chem/layout2d.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/shared_tables.h"
#include "chem/cstruct.h"

namespace {

using qel::Cstruct::TCTab;

using qel::bench::kSharedFiles;

const qel::bench::Tables& Records(int file) {
    static const auto all = [] {
        std::vector<qel::bench::Tables> files;
        for (const char* name : kSharedFiles) files.push_back(qel::bench::ReadSharedFile(name));
        return files;
    }();
    return all[file];
}

void BM_Layout(benchmark::State& state) {
    const int file = static_cast<int>(state.range(0));
    const bool layout = state.range(1) != 0;
    const auto& records = Records(file);
    if (records.empty()) return state.SkipWithError("shared SD files not found");
    TCTab t(nullptr);
    int64_t done = 0;
    for (auto _ : state) {
        for (const auto& r : records) {
            t.CopyFrom(*r);
            if (layout) qel::Layout2d::Compute2DCoords(t);
            benchmark::DoNotOptimize(t);
        }
        done += static_cast<int64_t>(records.size());
    }
    state.SetLabel(std::string(kSharedFiles[file]) + (layout ? " copy + layout" : " copy only"));
    // Seconds per record, shown with an SI prefix (u = microseconds).
    state.counters["s/record"] = benchmark::Counter(
        static_cast<double>(done), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Layout)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
