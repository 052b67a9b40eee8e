// Paints per second of the progress bar at its default size (300 x 28): solid, and with the
// gradient in each mapping and a grid.

#include "gui/progbar.h"

#include <benchmark/benchmark.h>

namespace {

using qel::Progbar::TProgBar;

void BM_ProgBarPaintSolid(benchmark::State& state) {
    TProgBar bar(nullptr);
    bar.SetPBarValue(60);
    bar.Paint();  // fills the glyph cache
    for (auto _ : state) bar.Paint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProgBarPaintSolid);

void BM_ProgBarPaintGradient(benchmark::State& state) {
    TProgBar bar(nullptr);
    bar.SetPBarValue(60);
    bar.SetColorGrad(true);
    bar.SetGridDist(10);
    bar.SetColorMapMode(static_cast<qel::Progbar::TColorMapping>(state.range(0)));
    bar.Paint();
    for (auto _ : state) bar.Paint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProgBarPaintGradient)
    ->Arg(qel::Progbar::cgmCover)
    ->Arg(qel::Progbar::cgmStretch)
    ->Arg(qel::Progbar::cgmMove);

}  // namespace
