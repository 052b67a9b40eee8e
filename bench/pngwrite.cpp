// Writing structure pictures as PNG: the 300 x 200 pictures of the structure display, painted
// once before timing, are reduced to palette indices and encoded in memory. Reports pictures per
// second and the mean file size, so that a faster encoding can be weighed against larger files.
//
// The records come from the shared real-world SD files (QEL_SHARED_DATA_DIR in the environment
// overrides where they are), falling back to the test fixtures on a clean clone.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chem/chemgrph.h"
#include "chem/cstruct.h"
#include "platform/core/textfile.h"
#include "platform/imagefiles/imagefiles.h"

namespace {

using qel::imagefiles::Image;

constexpr size_t kMaxPictures = 400;

// Each picture's pixels as 0x00RRGGBB.
std::vector<std::vector<uint32_t>> PaintPictures() {
    const char* override = std::getenv("QEL_SHARED_DATA_DIR");
    const std::string shared = override ? override : QEL_SHARED_DATA_DIR;
    std::vector<std::string> files = {shared + "/bzr.sdf", shared + "/cdk2.sdf",
                                      shared + "/egfr.sdf"};
    if (!std::filesystem::exists(files[0]))
        files = {std::string(QEL_TEST_DATA_DIR) + "/chemgrph/bzr4.sdf"};
    qel::Chemgrph::TChemGraph g(nullptr);
    qel::Cstruct::TCTab tab(nullptr);
    std::vector<std::vector<uint32_t>> pictures;
    for (const std::string& name : files) {
        qel::TTextReader f;
        if (!f.Open(name)) continue;
        while (!f.Eof() && pictures.size() < kMaxPictures) {
            if (!tab.ReadFromMDLSDFile(f, nullptr)) continue;
            g.GetStructure()->CopyFrom(tab);
            qel::TBitmap* surface = g.GetSurface();
            std::vector<uint32_t> pixels;
            for (int y = 0; y < surface->GetHeight(); ++y)
                for (int x = 0; x < surface->GetWidth(); ++x) {
                    const qel::TColor c = surface->GetCanvas()->GetPixels(x, y);
                    pixels.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
                }
            pictures.push_back(std::move(pixels));
        }
    }
    return pictures;
}

const std::vector<std::vector<uint32_t>>& Pictures() {
    static const auto pictures = PaintPictures();
    return pictures;
}

Image Indexed(const std::vector<uint32_t>& pixels) {
    Image img;
    qel::imagefiles::toPalette(pixels.data(), 300, 200, img);
    return img;
}

void Report(benchmark::State& state, size_t pictures, size_t bytes) {
    state.counters["pictures/s"] =
        benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
    state.counters["bytes/picture"] = static_cast<double>(bytes) / static_cast<double>(pictures);
}

// Reducing to a palette and encoding: all that writing a picture costs besides the file.
void BM_PaletteAndPng(benchmark::State& state) {
    const auto& pictures = Pictures();
    if (pictures.empty()) return state.SkipWithError("no SD records found");
    size_t i = 0, bytes = 0;
    for (auto _ : state) {
        const Image img = Indexed(pictures[i++ % pictures.size()]);
        bytes += qel::imagefiles::writePng(img).size();
    }
    Report(state, i, bytes);
}

// The encoding alone.
void BM_PalettePngEncode(benchmark::State& state) {
    const auto& pictures = Pictures();
    if (pictures.empty()) return state.SkipWithError("no SD records found");
    std::vector<Image> images;
    for (const auto& p : pictures) images.push_back(Indexed(p));
    size_t i = 0, bytes = 0;
    for (auto _ : state) bytes += qel::imagefiles::writePng(images[i++ % images.size()]).size();
    Report(state, i, bytes);
}

BENCHMARK(BM_PaletteAndPng);
BENCHMARK(BM_PalettePngEncode);

}  // namespace
