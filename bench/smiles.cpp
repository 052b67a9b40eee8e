// What SMILES costs per record: reading a string into a table, writing a table in atom order,
// the canonical form, and reading then writing canonically (the round trip RDKit's
// MolFromSmiles/MolToSmiles pair does; bench/peers/smiles_rdkit_speed.py times that pair, and
// bench/peers/smiles_peer_speed.py sets the library against RDKit's C++ library record for record).
//
// The records are the shared real-world SD files, held in memory; their canonical SMILES are the
// strings read.

#include "chem/smiles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/shared_tables.h"
#include "chem/cstruct.h"

namespace {

using qel::Cstruct::TCTab;

const qel::bench::Tables& Tables() { return qel::bench::SharedTables(); }

const std::vector<std::string>& Strings() {
    static const auto strings = [] {
        std::vector<std::string> all;
        for (const auto& t : Tables()) all.push_back(qel::Smiles::Canonical(*t));
        return all;
    }();
    return strings;
}

void perRecord(benchmark::State& state, int64_t records) {
    // Seconds per record, shown with an SI prefix (u = microseconds).
    state.counters["s/record"] = benchmark::Counter(
        static_cast<double>(records), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SmilesRead(benchmark::State& state) {
    const auto& strings = Strings();
    if (strings.empty()) return state.SkipWithError("shared SD files not found");
    TCTab t(nullptr);
    qel::Smiles::Notes notes;
    int64_t records = 0;
    for (auto _ : state) {
        for (const std::string& s : strings)
            benchmark::DoNotOptimize(qel::Smiles::Read(s, t, &notes));
        records += static_cast<int64_t>(strings.size());
    }
    perRecord(state, records);
}
BENCHMARK(BM_SmilesRead);

// Times write over every table.
template <typename Write>
void timeWriting(benchmark::State& state, Write write) {
    const auto& tables = Tables();
    if (tables.empty()) return state.SkipWithError("shared SD files not found");
    int64_t records = 0;
    for (auto _ : state) {
        for (const auto& t : tables) benchmark::DoNotOptimize(write(*t));
        records += static_cast<int64_t>(tables.size());
    }
    perRecord(state, records);
}

void BM_SmilesWrite(benchmark::State& state) {
    timeWriting(state, [](const TCTab& t) { return qel::Smiles::Write(t); });
}
BENCHMARK(BM_SmilesWrite);

void BM_SmilesCanonical(benchmark::State& state) {
    timeWriting(state, [](const TCTab& t) { return qel::Smiles::Canonical(t); });
}
BENCHMARK(BM_SmilesCanonical);

void BM_SmilesReadThenCanonical(benchmark::State& state) {
    const auto& strings = Strings();
    if (strings.empty()) return state.SkipWithError("shared SD files not found");
    TCTab t(nullptr);
    qel::Smiles::Notes notes;
    int64_t records = 0;
    for (auto _ : state) {
        for (const std::string& s : strings) {
            qel::Smiles::Read(s, t, &notes);
            benchmark::DoNotOptimize(qel::Smiles::Canonical(t, &notes));
        }
        records += static_cast<int64_t>(strings.size());
    }
    perRecord(state, records);
}
BENCHMARK(BM_SmilesReadThenCanonical);

}  // namespace
