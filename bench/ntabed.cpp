// The numeric table editor: painting a view costs the same however large the table behind it;
// fitting a column to 100,000 values; extracting numbers from clipboard text.

#include "gui/ntabed.h"

#include <benchmark/benchmark.h>

#include <string>

#include "platform/controls/clipbrd.h"

namespace {

using qel::Ntabed::TNTabEd;

// A 600 x 400 editor over a table of cols x rows varied values, painted once to fill the glyph
// cache. The matrix's cell limit (2^26) keeps the largest tables at 10^7 cells.
void fill(TNTabEd& e, int32_t cols, int32_t rows) {
    e.SetBounds(0, 0, 600, 400);
    e.SetSuppressPaint(true);
    e.Redimension(cols, rows);
    auto& m = e.GetDataTable()->GetMatrix();
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= cols; ++c) m.SetVal(c, r, (c * 7919 + r * 104729) % 100000 / 7.0);
    e.SetSuppressPaint(false);
}

// Counts the cells a paint draws, so that views of different fill compare per cell.
class CountingEditor : public TNTabEd {
  public:
    using TNTabEd::TNTabEd;
    int64_t cells = 0;

  protected:
    void DrawCell(int32_t ACol, int32_t ARow, const qel::TRect& ARect,
                  qel::TGridDrawState AState) override {
        ++cells;
        TNTabEd::DrawCell(ACol, ARow, ARect, AState);
    }
};

// range(0) x range(1) cells; range(2) = 1 scrolls the view to the last row and column.
void BM_NTabEdPaint(benchmark::State& state) {
    CountingEditor e(nullptr);
    const auto cols = static_cast<int32_t>(state.range(0));
    const auto rows = static_cast<int32_t>(state.range(1));
    fill(e, cols, rows);
    if (state.range(2)) e.SetSelection(qel::TGridRect{cols + 1, rows, cols + 1, rows});
    if (state.range(2)) e.SetLeftCol(cols - 3), e.SetTopRow(rows - 10);
    e.Paint();
    e.cells = 0;
    for (auto _ : state) e.Paint();
    state.SetItemsProcessed(state.iterations());
    state.counters["cells"] =
        static_cast<double>(e.cells) / static_cast<double>(state.iterations());
    state.counters["per_cell"] = benchmark::Counter(
        static_cast<double>(e.cells), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NTabEdPaint)
    ->Args({10, 10, 0})
    ->Args({10, 16, 0})
    ->Args({1000, 16, 0})
    ->Args({1000, 10000, 0})
    ->Args({100, 100000, 0})
    ->Args({100, 100000, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_NTabEdAutoColWidth(benchmark::State& state) {
    TNTabEd e(nullptr);
    fill(e, 1, 100000);
    for (auto _ : state) e.AutoColWidth(1, true, 0);
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_NTabEdAutoColWidth)->Unit(benchmark::kMillisecond);

// 10,000 lines of 10 tab-separated numbers, as a spreadsheet puts them on the clipboard.
std::string clipboardText() {
    std::string text;
    for (int r = 0; r < 10000; ++r) {
        for (int c = 0; c < 10; ++c) {
            if (c) text += '\t';
            text += std::to_string((r * 31 + c * 17) % 100000 / 8.0);
        }
        text += "\r\n";
    }
    return text;
}

void BM_NTabEdExtractNumbers(benchmark::State& state) {
    const std::string text = clipboardText();
    for (auto _ : state) benchmark::DoNotOptimize(qel::Ntabed::ExtractNumbers(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_NTabEdExtractNumbers)->Unit(benchmark::kMillisecond);

// The whole command: reading the clipboard, extracting and storing into a 10 x 10,000 table.
void BM_NTabEdExtractFromClipboard(benchmark::State& state) {
    const std::string text = clipboardText();
    TNTabEd e(nullptr);
    fill(e, 10, 10000);
    qel::Clipboard()->SetAsText(text);
    for (auto _ : state) e.PopupMenuClickExtClip(nullptr);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_NTabEdExtractFromClipboard)->Unit(benchmark::kMillisecond);

}  // namespace
