// Formula parsing (formulas per second) and formula search by mass (combinations per second).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chem/cform.h"
#include "chem/notation.h"

namespace {

using qel::Cform::TFormulaRec;
using qel::Cform::TMolForm;

const std::vector<std::string> kFormulas = {
    "H2O",       "C6H12O6",      "c6 h12 o6", "(C H3)3 C1 O1 H1", "13C1 D4",       "C27 H46 O1",
    "Ca(O1H1)2", "C8 H10 N4 O2", "1H2 16O ",  "Na1 Cl1",          "C20 H25 N3 O1", "U1 F6",
};

// An invisible control does not paint, so only the parsing is measured.
void BM_ScanMolFormula(benchmark::State& state) {
    TMolForm f(nullptr);
    f.SetVisible(false);
    size_t i = 0;
    for (auto _ : state) {
        f.SetMolFormula(kFormulas[i]);
        benchmark::DoNotOptimize(f.GetNumAtoms());
        i = (i + 1) % kFormulas.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("formulas");
}
BENCHMARK(BM_ScanMolFormula);

// C0..30 H0..60 N0..5 O0..10 S0..2: 374418 combinations.
TFormulaRec searchBounds() {
    const uint8_t parts[][3] = {{6, 12, 30}, {1, 1, 60}, {7, 14, 5}, {8, 16, 10}, {16, 32, 2}};
    TFormulaRec upper;
    for (const auto& p : parts) {
        const int32_t i = ++upper.NumAtoms;
        upper.AtNum[i] = p[0];
        upper.AtWgt[i] = p[1];
        upper.AtCnt[i] = p[2];
    }
    return upper;
}

// Each run walks the whole enumeration once: every call continues behind its hit and the last
// call runs to the end.
void runSearch(benchmark::State& state, bool nominal, double target) {
    const TFormulaRec upper = searchBounds();
    const TFormulaRec lower;
    TMolForm f(nullptr);
    f.SetVisible(false);
    int64_t hits = 0;
    for (auto _ : state) {
        f.InitFindFormula(target, 0.001, lower, upper);
        while (f.FindFormulaIntern(nominal, true)) ++hits;
    }
    state.SetItemsProcessed(state.iterations() * 31 * 61 * 6 * 11 * 3);
    state.counters["hits"] = double(hits) / double(state.iterations());
    state.SetLabel("combinations");
}

void BM_FindFormulaNominal(benchmark::State& state) { runSearch(state, true, 300.0); }
BENCHMARK(BM_FindFormulaNominal)->Unit(benchmark::kMillisecond);

void BM_FindFormulaExact(benchmark::State& state) { runSearch(state, false, 300.1); }
BENCHMARK(BM_FindFormulaExact)->Unit(benchmark::kMillisecond);

// Fifteen elements of 0..255 atoms at mass 3000 within 1e-7: far too many combinations, so the
// bounded search stops at qelchem's default budget; this is how long a user waits for that.
void BM_FindFormulaBoundedStop(benchmark::State& state) {
    const uint8_t elements[][2] = {{6, 12},  {1, 1},  {7, 14},  {8, 16},  {16, 32},
                                   {15, 31}, {9, 19}, {17, 35}, {35, 79}, {53, 127},
                                   {14, 28}, {5, 11}, {11, 23}, {19, 39}, {12, 24}};
    TFormulaRec lower, upper;
    for (const auto& e : elements) qel::Notation::AddSearchRange(lower, upper, e[0], e[1], 0, 255);
    TMolForm f(nullptr);
    f.SetVisible(false);
    constexpr int64_t kBudget = 50'000'000;
    for (auto _ : state) {
        f.InitFindFormula(3000.0, 1e-7, lower, upper);
        int64_t budget = kBudget;
        while (f.FindFormulaBounded(false, true, false, budget) == qel::Cform::soFound) {
        }
    }
    state.SetItemsProcessed(state.iterations() * kBudget);
    state.SetLabel("candidates");
}
BENCHMARK(BM_FindFormulaBoundedStop)->Unit(benchmark::kMillisecond);

}  // namespace
