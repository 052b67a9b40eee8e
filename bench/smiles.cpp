// What SMILES costs per record: reading a string into a table, writing a table in atom order,
// the canonical form, and reading then writing canonically (the round trip RDKit's
// MolFromSmiles/MolToSmiles pair does; bench/peers/smiles_rdkit_speed.py times that pair).
//
// The records are the shared real-world SD files, held in memory; their canonical SMILES are the
// strings read.

#include "chem/smiles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "chem/cstruct.h"
#include "platform/core/textfile.h"

namespace {

using qel::Cstruct::TCTab;

const std::vector<std::unique_ptr<TCTab>>& Tables() {
    static const auto tables = [] {
        std::vector<std::unique_ptr<TCTab>> all;
        for (const char* name : {"bzr.sdf", "cdk2.sdf", "egfr.sdf"}) {
            qel::TTextReader reader;
            if (!reader.Open(std::string(QEL_SHARED_DATA_DIR) + "/" + name)) continue;
            while (!reader.Eof()) {
                auto t = std::make_unique<TCTab>(nullptr);
                if (t->ReadFromMDLSDFile(reader, nullptr)) all.push_back(std::move(t));
            }
        }
        return all;
    }();
    return tables;
}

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

void BM_SmilesWrite(benchmark::State& state) {
    const auto& tables = Tables();
    if (tables.empty()) return state.SkipWithError("shared SD files not found");
    int64_t records = 0;
    for (auto _ : state) {
        for (const auto& t : tables) benchmark::DoNotOptimize(qel::Smiles::Write(*t));
        records += static_cast<int64_t>(tables.size());
    }
    perRecord(state, records);
}
BENCHMARK(BM_SmilesWrite);

void BM_SmilesCanonical(benchmark::State& state) {
    const auto& tables = Tables();
    if (tables.empty()) return state.SkipWithError("shared SD files not found");
    int64_t records = 0;
    for (auto _ : state) {
        for (const auto& t : tables) benchmark::DoNotOptimize(qel::Smiles::Canonical(*t));
        records += static_cast<int64_t>(tables.size());
    }
    perRecord(state, records);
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
