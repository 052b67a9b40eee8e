// What readying a record for a search costs per record: a copy of the table (the baseline every
// case pays), ring attributes, aromatic rings, and both as qelchem search does them.
//
// The records are the shared real-world SD files, held in memory.

#include "chem/aromaticity.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/shared_tables.h"
#include "chem/cstruct.h"

namespace {

using qel::Cstruct::TCTab;

const qel::bench::Tables& Hosts() { return qel::bench::SharedTables(); }

enum Work { kCopyOnly, kAttributes, kAromaticity, kBoth };

void BM_ReadyForSearch(benchmark::State& state) {
    const auto& hosts = Hosts();
    if (hosts.empty()) return state.SkipWithError("shared SD files not found");
    const Work work = static_cast<Work>(state.range(0));
    TCTab t(nullptr);
    int64_t records = 0;
    for (auto _ : state) {
        for (const auto& h : hosts) {
            t.CopyFrom(*h);
            if (work == kAttributes) t.CalcAttributes();
            if (work == kAromaticity) qel::Aromaticity::MarkAromaticBonds(t);
            if (work == kBoth) qel::Cstruct::PrepareForSearch(t, false, true);
            benchmark::DoNotOptimize(t);
        }
        records += static_cast<int64_t>(hosts.size());
    }
    const char* labels[] = {"copy only", "copy + ring attributes", "copy + aromatic rings",
                            "copy + both (qelchem search)"};
    state.SetLabel(labels[work]);
    // Seconds per record, shown with an SI prefix (u = microseconds).
    state.counters["s/record"] = benchmark::Counter(
        static_cast<double>(records), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadyForSearch)->DenseRange(kCopyOnly, kBoth)->Unit(benchmark::kMillisecond);

}  // namespace
