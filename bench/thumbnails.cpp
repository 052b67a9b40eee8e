// Paints per second of the thumbnail strip at its default size: empty numbered cells, and cells
// whose pictures (320 x 240) are scaled into them with either stretch mode.

#include "gui/thumbnails.h"

#include <benchmark/benchmark.h>

namespace {

using qel::Thumbnails::TThumbnails;

void BM_ThumbnailsPaintEmpty(benchmark::State& state) {
    TThumbnails strip(nullptr);
    strip.SetFirstThumbIx(10.5);
    for (auto _ : state) strip.Paint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThumbnailsPaintEmpty);

void BM_ThumbnailsPaintPictures(benchmark::State& state) {
    TThumbnails strip(nullptr);
    strip.SetAntiAlias(state.range(0) != 0);
    qel::TBitmap picture(320, 240);
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x)
            picture.GetCanvas()->SetPixel(x, y, qel::RGB(x & 255, y, (x ^ y) & 255));
    strip.OnImageRequest = [&](qel::TObject*, int32_t,
                               qel::Thumbnails::TImageRequestProcessing& how, int32_t& mark,
                               qel::TBitmap*& buffer) {
        buffer->Assign(&picture);
        how = qel::Thumbnails::irpShowSlide;
        mark = 2;
    };
    for (auto _ : state) strip.Paint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThumbnailsPaintPictures)->Arg(0)->Arg(1);

}  // namespace
