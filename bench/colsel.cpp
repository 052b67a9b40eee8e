// Repaints per second of the colour selector at its default size (145 x 21, the closed box with
// the selected entry) and of its open list of 20 entries.

#include "gui/colsel.h"

#include <benchmark/benchmark.h>

#include "platform/testing/headless.h"

namespace {

using qel::Colsel::TColSel;

void BM_ColSelPaintClosed(benchmark::State& state) {
    TColSel c(nullptr);
    c.Loaded();
    c.SetArrayAllowEdit(1, true);
    c.Repaint();  // fills the glyph cache
    for (auto _ : state) c.Repaint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColSelPaintClosed);

void BM_ColSelPaintList(benchmark::State& state) {
    TColSel c(nullptr);
    c.Loaded();
    c.SetDropDownCount(20);
    qel::Headless::Click(c, 100, 10);
    qel::TControl* list = c.GetListWindow();
    if (!list) {
        state.SkipWithError("the list did not open");
        return;
    }
    for (auto _ : state) list->Repaint();
    state.SetItemsProcessed(state.iterations());
    c.SetDroppedDown(false);
}
BENCHMARK(BM_ColSelPaintList);

}  // namespace
