// What a designer's user waits for: the inspector showing the component just clicked (rows
// rebuilt and the window repainted), and one frame of dragging on a form of 200 components.
#include "tools/qeldesigner/designer_window.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/testing/headless.h"
#include "tools/qeldesigner/design_commands.h"

namespace {

using namespace qel;
using namespace qeldesigner;

// A designer window whose form holds count components in a grid: labels, edits, buttons and
// every tenth one a meter.
std::unique_ptr<DesignerWindow> makeDesigner(int count) {
    auto window = std::make_unique<DesignerWindow>(nullptr);
    window->SetBounds(0, 0, 1400, 900);
    window->Show();
    DesignDocument& document = window->Document();
    document.Form().SetBounds(0, 0, 1080, 720);
    const char* classes[] = {"TLabel", "TEdit", "TButton"};
    for (int i = 0; i < count; ++i) {
        const TRect r = Bounds(8 + (i % 10) * 106, 8 + (i / 10) * 34, 100, 28);
        const char* cls = i % 10 == 9 ? "TMeter" : classes[i % 3];
        PlaceComponent(document, FindClass(cls), document.Form(), r);
    }
    document.Selection().Clear();
    Application->ProcessMessages();
    return window;
}

void BM_SelectAndShowInspector(benchmark::State& state) {
    auto window = makeDesigner(static_cast<int>(state.range(0)));
    DesignDocument& document = window->Document();
    const auto components = document.Components();
    size_t next = 0;
    for (auto _ : state) {
        document.Selection().Select(components[next]);
        Application->ProcessMessages();  // the inspector's and the view's repaint
        next = (next + 9) % components.size();
    }
}
BENCHMARK(BM_SelectAndShowInspector)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_DragFrame(benchmark::State& state) {
    auto window = makeDesigner(static_cast<int>(state.range(0)));
    FormView& view = window->View();
    const TPoint start = view.FromForm(Point(20, 20));
    Headless::MouseDown(view, mbLeft, start.X, start.Y);
    int32_t step = 0;
    for (auto _ : state) {
        // Back and forth by a grid step, so every frame moves the control.
        step = step == 0 ? 8 : 0;
        Headless::MouseMove(view, start.X + step, start.Y, {ssLeft});
        Application->ProcessMessages();
    }
    Headless::MouseUp(view, mbLeft, start.X + step, start.Y);
}
BENCHMARK(BM_DragFrame)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
