// Drawing speed of the canvas: fills, lines, ellipses, text and block copies, in pixels per
// second.

#include "platform/graphics/graphics.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace qel;

void pixelRate(benchmark::State& state, double pixelsPerIteration) {
    // kIsRate divides the total by elapsed time, turning pixels drawn into pixels per second.
    state.counters["pixels/s"] = benchmark::Counter(
        pixelsPerIteration * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FillRect(benchmark::State& state) {
    TBitmap b(800, 600);
    TCanvas& c = *b.GetCanvas();
    TColor colour = 0;
    for (auto _ : state) {
        // The colour changes every iteration and is masked to 24 bits, so when the counter reaches
        // 0x1000000 the colour wraps to 0.
        c.GetBrush()->SetColor(colour++ & 0xFFFFFF);
        c.FillRect(Rect(0, 0, 800, 600));
    }
    pixelRate(state, 800.0 * 600);
}
BENCHMARK(BM_FillRect);

void BM_FillRectXor(benchmark::State& state) {
    TBitmap b(800, 600);
    TCanvas& c = *b.GetCanvas();
    c.GetPen()->SetMode(pmXor);
    // A clear pen leaves only the brush filling, drawn in XOR mode.
    c.GetPen()->SetStyle(psClear);
    c.GetBrush()->SetColor(0x55AA33);
    for (auto _ : state) c.Rectangle(0, 0, 801, 601);
    pixelRate(state, 800.0 * 600);
}
BENCHMARK(BM_FillRectXor);

// 200 lines of mixed slopes, each 300 pixels along its major axis.
void BM_Lines(benchmark::State& state) {
    TBitmap b(400, 400);
    TCanvas& c = *b.GetCanvas();
    c.GetPen()->SetStyle(static_cast<TPenStyle>(state.range(0)));
    c.GetPen()->SetWidth(static_cast<int32_t>(state.range(1)));
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            // Each line runs 300 pixels in x and 300 - 2i in y, so x stays the major axis: slope 1
            // at i = 0, down to 98 over 300 at i = 199.
            c.MoveTo(50, 50 + i);
            c.LineTo(350, 350 - i);
        }
    }
    // The count scales with pen width: width 3 gives 200 * 300 * 3 = 180000 pixels per iteration.
    pixelRate(state, 200.0 * 300 * static_cast<double>(state.range(1)));
}
BENCHMARK(BM_Lines)->Args({psSolid, 1})->Args({psDash, 1})->Args({psSolid, 3});

void BM_Ellipse(benchmark::State& state) {
    TBitmap b(400, 400);
    TCanvas& c = *b.GetCanvas();
    c.GetBrush()->SetColor(clYellow);
    for (auto _ : state) c.Ellipse(0, 0, 400, 400);
    // The disc has radius 200, about 125664 pixels.
    pixelRate(state, 3.14159 * 200 * 200);
}
BENCHMARK(BM_Ellipse);

void BM_Pie(benchmark::State& state) {
    TBitmap b(400, 400);
    TCanvas& c = *b.GetCanvas();
    c.GetBrush()->SetColor(clRed);
    for (auto _ : state) c.Pie(0, 0, 400, 400, 400, 200, 0, 0);
    // Seen from the centre (200, 200), the point (400, 200) lies at 0 degrees and (0, 0) at 135,
    // so the wedge counts as 135 / 360 = 3/8 of the disc.
    pixelRate(state, 3.14159 * 200 * 200 * 3 / 8);
}
BENCHMARK(BM_Pie);

// Labels as the grids and meters draw them: short texts, transparent or on a box.
void BM_TextOut(benchmark::State& state) {
    TBitmap b(800, 600);
    TCanvas& c = *b.GetCanvas();
    c.GetBrush()->SetStyle(state.range(0) ? bsSolid : bsClear);
    c.GetFont()->SetOrientation(static_cast<int32_t>(state.range(1)));
    const std::string label = "Label 1234.5";
    // Measured once; each TextOut is counted as the label's w by h box.
    const double w = c.TextWidth(label), h = c.TextHeight(label);
    int i = 0;
    for (auto _ : state) {
        // Positions cycle over 20 columns 30 apart and 20 rows 15 apart, repeating every 400
        // calls.
        c.TextOut(20 + (i % 20) * 30, 200 + (i / 20 % 20) * 15, label);
        ++i;
    }
    pixelRate(state, w * h);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextOut)->Args({0, 0})->Args({1, 0})->Args({0, 450});

void BM_DrawBitmap(benchmark::State& state) {
    TBitmap src(300, 200), dst(640, 480);
    src.GetCanvas()->GetBrush()->SetColor(clTeal);
    src.GetCanvas()->Ellipse(0, 0, 300, 200);
    TCanvas& c = *dst.GetCanvas();
    c.SetCopyMode(static_cast<TCopyMode>(state.range(0)));
    for (auto _ : state) c.Draw(100, 100, &src);
    // The 300 x 200 source drawn at (100, 100) ends at (400, 300), inside the 640 x 480 target.
    pixelRate(state, 300.0 * 200);
}
BENCHMARK(BM_DrawBitmap)->Arg(cmSrcCopy)->Arg(cmSrcAnd)->Arg(cmMergePaint);

void BM_StretchDraw(benchmark::State& state) {
    TBitmap src(300, 200), dst(640, 480);
    TCanvas& c = *dst.GetCanvas();
    c.SetStretchBltMode(static_cast<int>(state.range(0)));
    for (auto _ : state) c.StretchDraw(Rect(0, 0, 120, 80), &src);
    // The count is the source's 300 x 200 pixels, not the 120 x 80 target.
    pixelRate(state, 300.0 * 200);
}
BENCHMARK(BM_StretchDraw)->Arg(COLORONCOLOR)->Arg(HALFTONE);

}  // namespace
