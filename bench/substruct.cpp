// Substructure screening of an SD file: how many records per second are read and searched for
// one query, and how long the search alone takes on drug-sized hosts.
//
// The records are the shared real-world SD files, repeated until there are some thousands.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chem/cstruct.h"
#include "platform/core/textfile.h"
#include "tests/support/chem_builders.h"

namespace {

using qel::Cstruct::TCTab;

constexpr int kMinRecords = 4000;

struct Query {
    const char* name;
    const char* structure;  // in the notation of tests/support/chem_builders.h
    bool bondTypes;
};

// Bond types as the files have them (alternating single and double bonds in rings).
const Query kQueries[] = {
    {"carboxylic acid", "C O O; 1=2 1-3", true},
    {"amide", "C O N; 1=2 1-3", true},
    {"benzene ring", "C C C C C C; 1=2-3=4-5=6-1", true},
    {"fused ring pair skeleton", "C C C C C C C C C C; 1-2-3-4-5-6-1 5-7-8-9-10-6", false},
    {"butyl chain", "C C C C; 1-2-3-4", true},
};

// The shared SD files repeated into one file of at least kMinRecords records; empty when the
// shared files are absent.
std::string BenchFile() {
    static const std::string path = [] {
        namespace fs = std::filesystem;
        const fs::path shared = QEL_SHARED_DATA_DIR;
        const char* names[] = {"bzr.sdf", "cdk2.sdf", "egfr.sdf"};
        std::string all;
        for (const char* n : names) {
            std::ifstream in(shared / n, std::ios::binary);
            if (!in) return std::string();
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        int perCopy = 0;
        for (size_t p = all.find("$$$$"); p != std::string::npos; p = all.find("$$$$", p + 4))
            ++perCopy;
        fs::create_directories(QEL_BENCH_DATA_DIR);
        const fs::path out = fs::path(QEL_BENCH_DATA_DIR) / "substruct.sdf";
        const fs::path tmp = fs::path(QEL_BENCH_DATA_DIR) / "substruct.sdf.tmp";
        {
            std::ofstream f(tmp, std::ios::binary);
            for (int n = 0; n < kMinRecords; n += perCopy) f << all;
        }
        fs::rename(tmp, out);
        return out.string();
    }();
    return path;
}

// Reads every record; searches the query in each record read when query is given.
int64_t ScanFile(const std::string& file, TCTab* query, bool bondTypes, int64_t& hits) {
    qel::TTextReader reader;
    reader.Open(file);
    TCTab host(nullptr);
    uint8_t map[qel::Cstruct::MaxAtoms];
    int64_t records = 0;
    while (!reader.Eof()) {
        const bool read = host.ReadFromMDLSDFile(reader, nullptr);
        ++records;
        if (read && query != nullptr && host.SearchSubStruc(*query, map, bondTypes)) ++hits;
    }
    return records;
}

void BM_ReadOnly(benchmark::State& state) {
    const std::string file = BenchFile();
    if (file.empty()) return state.SkipWithError("shared SD files not found");
    int64_t records = 0, hits = 0;
    for (auto _ : state) records += ScanFile(file, nullptr, false, hits);
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond);

void BM_ReadAndSearch(benchmark::State& state) {
    const std::string file = BenchFile();
    if (file.empty()) return state.SkipWithError("shared SD files not found");
    const Query& q = kQueries[state.range(0)];
    auto query = qel::testsupport::MakeCTab(q.structure);
    int64_t records = 0, hits = 0;
    for (auto _ : state) records += ScanFile(file, query.get(), q.bondTypes, hits);
    state.SetLabel(q.name);
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["hit %"] = 100.0 * static_cast<double>(hits) / static_cast<double>(records);
}
BENCHMARK(BM_ReadAndSearch)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The search alone over structures already in memory: time per host.
void BM_SearchOnly(benchmark::State& state) {
    const std::string file = BenchFile();
    if (file.empty()) return state.SkipWithError("shared SD files not found");
    std::vector<std::unique_ptr<TCTab>> hosts;
    qel::TTextReader reader;
    reader.Open(file);
    while (!reader.Eof()) {
        auto t = std::make_unique<TCTab>(nullptr);
        if (t->ReadFromMDLSDFile(reader, nullptr)) hosts.push_back(std::move(t));
    }
    const Query& q = kQueries[state.range(0)];
    auto query = qel::testsupport::MakeCTab(q.structure);
    uint8_t map[qel::Cstruct::MaxAtoms];
    int64_t searched = 0;
    for (auto _ : state) {
        for (const auto& h : hosts)
            benchmark::DoNotOptimize(h->SearchSubStruc(*query, map, q.bondTypes));
        searched += static_cast<int64_t>(hosts.size());
    }
    state.SetLabel(q.name);
    // Seconds per host, shown with an SI prefix (u = microseconds).
    state.counters["s/host"] = benchmark::Counter(
        static_cast<double>(searched), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SearchOnly)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
