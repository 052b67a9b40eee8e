// What a user waits for in the maker packages: sorting a large report list by a column, and
// scanning numbers out of a pasted block of clipboard text.
#include <benchmark/benchmark.h>

#include <string>

#include "maker/dstruct.h"
#include "maker/math1.h"

namespace {

// Rows are numbered from 1; only columns 1 and 2 are filled.
qel::Dstruct::TStringArray makeList(int rows) {
    qel::Dstruct::TStringArray a(3, rows);
    uint32_t x = 12345;
    for (int r = 1; r <= rows; ++r) {
        // A fixed seed and unsigned wraparound give the same list on every run.
        x = x * 1103515245u + 12345u;
        // An x of 100194 would give "194.90": digits of varying width either side of the point.
        a.SetString(1, r, std::to_string(x % 100000) + "." + std::to_string(x % 97));
        // The suffix alternates in case, " alpha" or " Beta", by the parity of x.
        a.SetString(2, r, "Item " + std::to_string(x % 7919) + (x % 2 ? " alpha" : " Beta"));
    }
    return a;
}

void BM_SortNumericColumn(benchmark::State& state) {
    qel::Dstruct::TStringArray a = makeList(static_cast<int>(state.range(0)));
    bool up = true;
    for (auto _ : state) {
        // The direction flips every iteration, so each sort starts from the previous one's reverse
        // order rather than from an already sorted column.
        a.Sort(1, up);
        up = !up;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortNumericColumn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortTextColumn(benchmark::State& state) {
    qel::Dstruct::TStringArray a = makeList(static_cast<int>(state.range(0)));
    bool up = true;
    for (auto _ : state) {
        a.Sort(2, up);
        up = !up;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortTextColumn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScanClipboardNumbers(benchmark::State& state) {
    std::string text;
    // 10000 lines of three tab-separated numbers ending in CR LF.
    for (int r = 0; r < 10000; ++r)
        text += std::to_string(r) + ".25\t-" + std::to_string(r * 7) + "e-3\t17\r\n";
    for (auto _ : state) {
        // Positions start at 1, as ScanFPNum is called with them.
        int pos = 1, count = 0;
        while (pos <= static_cast<int>(text.size())) {
            const int before = pos;
            benchmark::DoNotOptimize(qel::Math1::ScanFPNum(text, true, 1, pos));
            // If the scan did not move pos, one character is skipped so the loop always ends.
            pos = pos == before ? pos + 1 : pos;
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScanClipboardNumbers)->Unit(benchmark::kMillisecond);

}  // namespace
