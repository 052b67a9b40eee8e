// Structure pictures: every record of an SD file is put into a 300 x 200 structure display,
// which paints it (fitting, bonds, labels, frame, through its off-screen bitmap); optionally
// the picture is then written as a PNG file; or it is drawn as the tools' picture. Reports
// structures per second.
//
// The records come from the shared real-world SD files (read once, before timing;
// QEL_SHARED_DATA_DIR in the environment overrides where they are), falling back to the test
// fixtures on a clean clone.

#include "chem/chemgrph.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chem/cstruct.h"
#include "chem/molpicture.h"
#include "platform/core/textfile.h"

namespace {

using qel::Chemgrph::TChemGraph;
using qel::Cstruct::TCTab;

std::vector<std::unique_ptr<TCTab>> LoadRecords() {
    std::vector<std::unique_ptr<TCTab>> records;
    const char* override = std::getenv("QEL_SHARED_DATA_DIR");
    const std::string shared = override ? override : QEL_SHARED_DATA_DIR;
    std::vector<std::string> files = {shared + "/bzr.sdf", shared + "/cdk2.sdf",
                                      shared + "/egfr.sdf"};
    if (!std::filesystem::exists(files[0]))
        files = {std::string(QEL_TEST_DATA_DIR) + "/chemgrph/bzr4.sdf"};
    for (const std::string& name : files) {
        qel::TTextReader f;
        if (!f.Open(name)) continue;
        while (!f.Eof()) {
            auto t = std::make_unique<TCTab>(nullptr);
            if (t->ReadFromMDLSDFile(f, nullptr)) records.push_back(std::move(t));
        }
    }
    return records;
}

const std::vector<std::unique_ptr<TCTab>>& Records() {
    static const auto records = LoadRecords();
    return records;
}

void Render(benchmark::State& state, qel::Chemgrph::TCGDispMode mode, bool png) {
    const auto& records = Records();
    if (records.empty()) {
        state.SkipWithError("no SD records found");
        return;
    }
    TChemGraph g(nullptr);
    g.SetDispMode(mode);
    const std::string dir =
        (std::filesystem::temp_directory_path() / "qel-bench-chemgrph").string();
    std::filesystem::create_directories(dir);
    size_t i = 0;
    for (auto _ : state) {
        g.GetStructure()->CopyFrom(*records[i % records.size()]);  // repaints
        // A new file per record, as when a collection is drawn into an empty folder.
        if (png) g.GetSurface()->SaveToPngFile(dir + "/s" + std::to_string(i) + ".png");
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(i));
    state.counters["structures/s"] =
        benchmark::Counter(static_cast<double>(i), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}

void BM_PaintHeteroLabels(benchmark::State& s) { Render(s, qel::Chemgrph::dmHeteroOnly, false); }
void BM_PaintAllLabels(benchmark::State& s) { Render(s, qel::Chemgrph::dmAllAtoms, false); }
void BM_PaintHeteroLabelsAndWritePng(benchmark::State& s) {
    Render(s, qel::Chemgrph::dmHeteroOnly, true);
}

BENCHMARK(BM_PaintHeteroLabels);
BENCHMARK(BM_PaintAllLabels);
BENCHMARK(BM_PaintHeteroLabelsAndWritePng);

// The tools' pictures (qelchem draw, the Python package): the display's drawing in a box that
// leaves room for the labels, which costs a trial drawing on a larger canvas.
void Picture(benchmark::State& state, bool smooth) {
    const auto& records = Records();
    if (records.empty()) {
        state.SkipWithError("no SD records found");
        return;
    }
    qel::Molpicture::StructurePicturer picturer;
    qel::Molpicture::PictureOptions options;
    options.smooth = smooth;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(picturer.Draw(*records[i++ % records.size()], options));
    state.SetItemsProcessed(static_cast<int64_t>(i));
    state.counters["structures/s"] =
        benchmark::Counter(static_cast<double>(i), benchmark::Counter::kIsRate);
}

void BM_PictureExact(benchmark::State& s) { Picture(s, false); }
void BM_PictureSmooth(benchmark::State& s) { Picture(s, true); }

BENCHMARK(BM_PictureExact);
BENCHMARK(BM_PictureSmooth);

}  // namespace
