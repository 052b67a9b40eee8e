// Paints per second of the default meter, and the heap allocations of one paint next to those of
// the off-screen bitmap alone (a paint should need nothing beyond its bitmap).

#include "gui/meter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The replaced new allocates with malloc, so free is the matching release; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using qel::Meter::TMeter;

void BM_MeterPaint(benchmark::State& state) {
    TMeter meter(nullptr);
    meter.SetValue(0.4);
    meter.Paint();  // fills the glyph cache
    const long before = gAllocations;
    for (auto _ : state) meter.Paint();
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_paint"] =
        static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MeterPaint);

// The off-screen bitmap alone: made, drawn on once and copied, as a paint does.
void BM_OffscreenBitmap(benchmark::State& state) {
    qel::TBitmap target(297, 209);
    const long before = gAllocations;
    for (auto _ : state) {
        qel::TBitmap b(297, 209);
        b.GetCanvas()->Rectangle(0, 0, 297, 209);
        target.GetCanvas()->Draw(0, 0, &b);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_bitmap"] =
        static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OffscreenBitmap);

}  // namespace
