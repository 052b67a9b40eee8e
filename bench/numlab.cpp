// Paints per second of the numeric label, and checks per second of the numeric field (each
// setting of its text converts and range-checks the whole text).

#include "gui/numlab.h"

#include <benchmark/benchmark.h>

#include <string>

#include "gui/numio.h"

namespace {

void BM_NumLabPaint(benchmark::State& state) {
    qel::Numlab::TNumLab label(nullptr);
    label.SetDisplayType(static_cast<qel::Numlab::TDisplay>(state.range(0)));
    label.SetLeftText("U =");
    label.SetRightText("kV");
    label.SetLabValue(-1234.5678);
    label.Paint();  // fills the glyph cache
    for (auto _ : state) label.Paint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumLabPaint)->Arg(qel::Numlab::dtFixP)->Arg(qel::Numlab::dtDegMinSec);

// Alternates two texts so that every setting is a change and runs the check.
void BM_NumIOCheck(benchmark::State& state) {
    qel::Numio::TNumIO field(nullptr);
    field.SetInputFormat(static_cast<qel::Numio::TInFormat>(state.range(0)));
    field.SetRangeHigh(1e300);
    field.SetRangeLow(-1e300);
    const std::string texts[] = {"-1234.5678", "98765.4321"};
    int i = 0;
    for (auto _ : state) field.SetText(texts[i ^= 1]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumIOCheck)->Arg(qel::Numio::itExp)->Arg(qel::Numio::itFixPoint);

}  // namespace
