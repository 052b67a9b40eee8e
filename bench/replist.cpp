// The report list at 100,000 rows x 8 columns: XML files written and read (bytes of XML per
// second), sorting by a text column, and painting a 600 x 400 view of 100 rows against
// 1,000,000 rows (only the visible cells are drawn, so both should cost the same).

#include "gui/replist.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

using qel::Replist::TReportListView;

constexpr int32_t kRows = 100000;
constexpr int32_t kCols = 8;

const char* const kWords[] = {"ethanol", "acetone", "Toluene", "hexane",  "Benzene", "water",
                              "sample",  "Well",    "river",   "control", "blank",   "batch"};

// Texts of words and numbers, 5 to 30 characters, some with characters to escape.
void fill(TReportListView& list, int32_t rows) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> word(0, 11), number(0, 99999), kind(0, 9);
    list.SetSuppressPaint(true);
    list.SetNrCols(kCols);
    list.SetNrRows(rows);
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= kCols; ++c) {
            std::string text = c == 1 ? std::to_string(number(rng))
                                      : std::string(kWords[word(rng)]) + " " + kWords[word(rng)];
            if (kind(rng) == 0) text += " & <" + std::to_string(r) + ">";
            list.SetElem(c, r, text);
        }
    list.SetSuppressPaint(false);
}

TReportListView& bigList() {
    static TReportListView list(nullptr);
    static const bool filled = (fill(list, kRows), true);
    (void)filled;
    return list;
}

std::string filePath() {
    std::filesystem::create_directories(QEL_BENCH_DATA_DIR);
    return std::string(QEL_BENCH_DATA_DIR) + "/replist-100000x8.xml";
}

void BM_ReplistSaveAsXMLFile(benchmark::State& state) {
    TReportListView& list = bigList();
    const std::string path = filePath();
    for (auto _ : state) list.SaveAsXMLFile(path, "bench");
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReplistSaveAsXMLFile)->Unit(benchmark::kMillisecond);

void BM_ReplistLoadFromXMLFile(benchmark::State& state) {
    const std::string path = filePath();
    bigList().SaveAsXMLFile(path, "bench");
    TReportListView list(nullptr);
    for (auto _ : state) list.LoadFromXMLFile(path, "bench");
    if (list.GetNrOfRows() != kRows) state.SkipWithError("the list did not come back whole");
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReplistLoadFromXMLFile)->Unit(benchmark::kMillisecond);

// Each sort starts from the stored order, so no run profits from the one before.
void BM_ReplistSortTextColumn(benchmark::State& state) {
    TReportListView& list = bigList();
    for (auto _ : state) {
        state.PauseTiming();
        list.UnSort();
        state.ResumeTiming();
        list.Sort(2, true);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReplistSortTextColumn)->Unit(benchmark::kMillisecond);

// A 600 x 400 view; the second argument scrolls to the end of the list.
void BM_ReplistPaint(benchmark::State& state) {
    TReportListView list(nullptr);
    list.SetBounds(0, 0, 600, 400);
    fill(list, static_cast<int32_t>(state.range(0)));
    if (state.range(1) != 0) list.SetTopRow(list.GetNrOfRows());
    for (auto _ : state) list.Paint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReplistPaint)
    ->Args({100, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
