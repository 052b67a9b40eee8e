// The facts of a record (formula text, masses, counts, ring set) per record of the shared files:
// FactsOf against the same facts asked one call at a time, each call walking the atoms itself.
#include "chem/molfacts.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/shared_tables.h"
#include "chem/cform.h"
#include "chem/cstruct.h"
#include "chem/notation.h"

namespace {

using qel::bench::SharedTables;
using qel::Cstruct::TCTab;

template <class Facts>
void perTable(benchmark::State& state, Facts facts) {
    const auto& tables = SharedTables();
    if (tables.empty()) {
        state.SkipWithError("shared SD files missing");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        facts(*tables[i]);
        i = (i + 1) % tables.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("records");
}

void BM_FactsOf(benchmark::State& state) {
    perTable(state, [](const TCTab& t) {
        const qel::Crecords::MolFacts f = qel::Crecords::FactsOf(t);
        benchmark::DoNotOptimize(f.formula.data());
    });
}
BENCHMARK(BM_FactsOf);

void BM_FactsOneCallAtATime(benchmark::State& state) {
    auto rings = std::make_unique<qel::Cstruct::RingListType>();
    perTable(state, [&](const TCTab& t) {
        bool cut = false;
        benchmark::DoNotOptimize(t.RingSet(*rings, cut));
        benchmark::DoNotOptimize(t.BondCount());
        benchmark::DoNotOptimize(t.CalcChemMolWeight());
        qel::Cform::TFormulaRec rec;
        if (!t.CalcMolecularFormula(rec)) return;
        const std::string text = qel::Notation::HillText(rec, qel::Notation::NetCharge(t));
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(qel::Notation::ExactMass(rec));
    });
}
BENCHMARK(BM_FactsOneCallAtATime);

}  // namespace
