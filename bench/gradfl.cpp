// Paints per second of the gradient fill at its default size (121 x 121, 16 bands), and with
// 255 bands and the full grid.

#include "gui/gradfl.h"

#include <benchmark/benchmark.h>

namespace {

using qel::Gradfl::TGradFill;

void BM_GradFillPaint(benchmark::State& state) {
    TGradFill g(nullptr);
    g.SetNrColors(static_cast<int32_t>(state.range(0)));
    g.SetGridMode(state.range(1) ? qel::Gradfl::gmBoth : qel::Gradfl::gmNone);
    for (auto _ : state) g.Paint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GradFillPaint)->Args({16, 0})->Args({255, 0})->Args({255, 1});

}  // namespace
