// The designer with 200 components on the form: selecting one and building its inspector rows,
// one step of a drag (the move and the repaint it causes), and the whole-form snapshot that
// makes a change undoable, with undo itself.

#include <benchmark/benchmark.h>

#include "platform/controls/forms.h"
#include "tools/qeldesigner/design_commands.h"
#include "tools/qeldesigner/design_document.h"
#include "tools/qeldesigner/design_editor.h"
#include "tools/qeldesigner/design_packages.h"
#include "tools/qeldesigner/inspector_rows.h"

namespace {

using namespace qeldesigner;

constexpr int kColumns = 20, kRows = 10;  // 200 components
constexpr int kCellWidth = 56, kCellHeight = 48;

// A form with every palette class in turn, each in its own cell.
void fillForm(DesignDocument& document) {
    const std::vector<qel::TComponentClass> classes = CreatableClasses();
    {
        ChangeScope change(document, "Fill");
        document.Form().SetBounds(0, 0, kColumns * kCellWidth, kRows * kCellHeight);
        for (int i = 0; i < kColumns * kRows; ++i) {
            const qel::TRect cell =
                qel::Bounds((i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight,
                            kCellWidth - 4, kCellHeight - 4);
            PlaceComponent(document, classes[i % classes.size()], document.Form(), cell);
        }
    }
    document.Selection().Clear();
    qel::CaptureControl(document.Form());
}

void BM_SelectAndInspect(benchmark::State& state) {
    DesignDocument document;
    fillForm(document);
    InspectorRows inspector(document);
    const std::vector<qel::TComponent*> components = document.Components();
    size_t i = 0;
    for (auto _ : state) {
        inspector.SelectComponent(components[i++ % components.size()]->GetName());
        benchmark::DoNotOptimize(inspector.Rows().size());
    }
    state.counters["components"] = static_cast<double>(components.size());
}
BENCHMARK(BM_SelectAndInspect)->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& state) {
    DesignDocument document;
    fillForm(document);
    DesignEditor editor(document);
    editor.Grid.snap = false;
    const qel::TPoint press = {kCellWidth * 5 + 10, kCellHeight * 4 + 10};
    editor.MouseDown(press, {});
    int step = 0;
    for (auto _ : state) {
        // Back and forth over a few pixels, as a hand does.
        const int dx = (step++ % 20) < 10 ? step % 10 : 10 - step % 10;
        editor.MouseMove({press.X + dx, press.Y + dx}, {qel::ssLeft});
        benchmark::DoNotOptimize(qel::CaptureControl(document.Form()));
    }
    editor.MouseUp(press, {});
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

void BM_RecordChange(benchmark::State& state) {
    DesignDocument document;
    fillForm(document);
    document.Selection().Select(document.Components().front());
    int dx = 1;
    for (auto _ : state) {
        MoveSelection(document, dx, 0);
        dx = -dx;
    }
    state.counters["text_bytes"] = static_cast<double>(document.FormText().size());
}
BENCHMARK(BM_RecordChange)->Unit(benchmark::kMillisecond);

void BM_UndoRedo(benchmark::State& state) {
    DesignDocument document;
    fillForm(document);
    document.Selection().Select(document.Components().front());
    MoveSelection(document, 1, 0);
    for (auto _ : state) {
        document.Undo();
        document.Redo();
    }
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond);

}  // namespace
