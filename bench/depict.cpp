// Publication pictures: the records of the 2D test file described, rendered to a 300 x 200
// bitmap, and encoded as PNG or SVG. Reports pictures per second; the peer comparison with
// RDKit is bench/peers/depict_peer.py.

#include "chem/depict.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "chem/crecords.h"
#include "platform/core/textfile.h"

namespace {

using qel::Cstruct::MolExtras;
using qel::Cstruct::TCTab;

// The table is held by unique_ptr, so a Record moves into the vector without copying the table.
struct Record {
    std::unique_ptr<TCTab> tab;
    MolExtras extras;
};

const std::vector<Record>& records() {
    // The static list is built on the first call only, so every benchmark here shares one read of
    // the file.
    static const std::vector<Record> all = [] {
        std::vector<Record> list;
        qel::TTextReader f;
        // A missing file gives an empty list, and eachRecord then skips the benchmark with an
        // error.
        if (!f.Open(std::string(QEL_SHARED_DATA_DIR) + "/pubchem200.sdf")) return list;
        while (!f.Eof()) {
            Record r{std::make_unique<TCTab>(nullptr), {}};
            // Only records that ReadRecord accepts are kept; the loop keeps reading until Eof.
            if (qel::Crecords::ReadRecord(*r.tab, qel::Crecords::RecordFormat::Sd, f, nullptr,
                                          &r.extras))
                list.push_back(std::move(r));
        }
        return list;
    }();
    return all;
}

qel::Depict::Options pictureOptions() {
    qel::Depict::Options o;
    o.width = 300;
    o.height = 200;
    return o;
}

template <typename Work>
void eachRecord(benchmark::State& state, Work work) {
    const auto& all = records();
    // SkipWithError returns void, so returning its call leaves the benchmark before any timed
    // iteration.
    if (all.empty()) return state.SkipWithError("no records");
    size_t i = 0;
    for (auto _ : state) {
        // Records are taken in turn and wrap around: with 200 records, iteration 200 uses record 0
        // again.
        const Record& r = all[i++ % all.size()];
        work(r);
    }
    // One picture per iteration, so items per second is pictures per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_Describe(benchmark::State& state) {
    const auto o = pictureOptions();
    eachRecord(state, [&](const Record& r) {
        benchmark::DoNotOptimize(qel::Depict::Describe(*r.tab, &r.extras, o));
    });
}
BENCHMARK(BM_Describe);

void BM_Bitmap(benchmark::State& state) {
    const auto o = pictureOptions();
    eachRecord(state, [&](const Record& r) {
        // Each encoding case also pays for Describe, so its own cost is its time minus
        // BM_Describe's.
        benchmark::DoNotOptimize(
            qel::Depict::ToBitmap(qel::Depict::Describe(*r.tab, &r.extras, o)));
    });
}
BENCHMARK(BM_Bitmap);

void BM_Png(benchmark::State& state) {
    const auto o = pictureOptions();
    eachRecord(state, [&](const Record& r) {
        benchmark::DoNotOptimize(qel::Depict::ToPng(qel::Depict::Describe(*r.tab, &r.extras, o)));
    });
}
BENCHMARK(BM_Png);

void BM_Svg(benchmark::State& state) {
    const auto o = pictureOptions();
    eachRecord(state, [&](const Record& r) {
        benchmark::DoNotOptimize(qel::Depict::ToSvg(qel::Depict::Describe(*r.tab, &r.extras, o)));
    });
}
BENCHMARK(BM_Svg);

}  // namespace
