// What users wait for in the platform layer: reading and writing a form description with many
// controls, repainting such a form, and typing into an edit field (each key repaints it).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/controls/stdctrls.h"
#include "platform/core/formfile.h"
#include "platform/testing/headless.h"

namespace {

using namespace qel;

// A form with rows of label, edit and combo box.
std::unique_ptr<TForm> makeForm(int rows) {
    // The form is made without an owner; each control below is created with the form as owner and
    // also given it as parent, and BM_WriteFormDescription takes its item count from the form's
    // ComponentCount.
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Form1");
    // The height leaves room for every row: with 10 rows it is 260, and the last edit ends at 5 +
    // 9 * 25 + 21 = 251.
    form->SetBounds(0, 0, 640, rows * 25 + 10);
    for (int i = 0; i < rows; ++i) {
        auto* label = new TLabel(form.get());
        label->SetName("Label" + std::to_string(i));
        label->SetParent(form.get());
        label->SetBounds(8, 8 + i * 25, 80, 13);
        label->SetCaption("Value " + std::to_string(i) + ":");
        auto* edit = new TEdit(form.get());
        edit->SetName("Edit" + std::to_string(i));
        edit->SetParent(form.get());
        edit->SetBounds(100, 5 + i * 25, 200, 21);
        // std::to_string formats a double with six decimals, so row 1 gets the text "1.500000".
        edit->SetText(std::to_string(i * 1.5));
        auto* combo = new TComboBox(form.get());
        combo->SetName("Combo" + std::to_string(i));
        combo->SetParent(form.get());
        combo->SetBounds(320, 5 + i * 25, 150, 21);
        combo->GetItems()->SetText("red\ngreen\nblue");
        // The selection cycles red, green, blue as i goes 0, 1, 2, 3.
        combo->SetItemIndex(i % 3);
    }
    return form;
}

void BM_WriteFormDescription(benchmark::State& state) {
    auto form = makeForm(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(WriteComponentText(*form));
    // The rate is components written per second, not forms.
    state.SetItemsProcessed(state.iterations() * form->ComponentCount());
    state.SetLabel("components");
}
BENCHMARK(BM_WriteFormDescription)->Arg(10)->Arg(100);

void BM_ReadFormDescription(benchmark::State& state) {
    // The description is written once before the loop, so only reading is timed.
    const std::string text = WriteComponentText(*makeForm(static_cast<int>(state.range(0))));
    int components = 0;
    for (auto _ : state) {
        // A fresh form each iteration keeps components from earlier reads out of the count.
        TForm form(nullptr);
        ReadComponentText(text, form);
        // The count from the last read is the one reported.
        components = form.ComponentCount();
    }
    state.SetItemsProcessed(state.iterations() * components);
    state.SetLabel("components");
}
BENCHMARK(BM_ReadFormDescription)->Arg(10)->Arg(100);

void BM_RepaintForm(benchmark::State& state) {
    auto form = makeForm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        form->Repaint();
        benchmark::DoNotOptimize(form->GetSurface());
    }
    state.SetLabel("whole form");
}
BENCHMARK(BM_RepaintForm)->Arg(10)->Arg(40);

void BM_TypeIntoEdit(benchmark::State& state) {
    TEdit edit(nullptr);
    edit.SetWidth(300);
    for (auto _ : state) {
        // Clearing first makes each iteration type the same keys into an empty field.
        edit.SetText("");
        Headless::TypeText(edit, "12345.678E-9");
    }
    // "12345.678E-9" is 12 characters, one key each.
    state.SetItemsProcessed(state.iterations() * 12);
    state.SetLabel("keys");
}
BENCHMARK(BM_TypeIntoEdit);

}  // namespace
