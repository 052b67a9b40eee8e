// Paints per second of the dot-matrix label at its default size in each block mode, one scroll
// step, and the sampling of a platform font into a dot matrix (done on every font change).

#include "gui/rasterlab.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using qel::Rasterlab::TRasterLab;

void BM_RasterLabPaint(benchmark::State& state) {
    TRasterLab lab(nullptr);
    lab.SetCharBlockMode(static_cast<qel::Rasterlab::TRDBlockMode>(state.range(0)));
    lab.SetLabText("Dot-matrix 12:34:56");
    for (auto _ : state) lab.Paint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RasterLabPaint)
    ->Arg(qel::Rasterlab::rdbmOff)
    ->Arg(qel::Rasterlab::rdbmOn)
    ->Arg(qel::Rasterlab::rdbmRaster);

void BM_RasterLabScrollStep(benchmark::State& state) {
    TRasterLab lab(nullptr);
    lab.SetLabText("Dot-matrix 12:34:56");
    lab.SetScrollMode(qel::Rasterlab::rdsmLeft);
    for (auto _ : state) lab.ScrollTimerEvent();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RasterLabScrollStep);

void BM_RasterLabSampleFont(benchmark::State& state) {
    qel::TFont font;
    font.SetName("DejaVu Sans");
    font.SetSize(12);
    auto matrix = std::make_unique<qel::Rasterlab::TRDCharMatrix>();
    for (auto _ : state) TRasterLab::CreateBitFont(&font, *matrix);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RasterLabSampleFont);

}  // namespace
