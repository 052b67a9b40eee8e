// qelchem draw: one PNG per record through the structure display.
#include <cctype>
#include <filesystem>

#include "chem/chemgrph.h"
#include "platform/graphics/graphics.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/records.h"

namespace qelchem {

using qel::Chemgrph::TCGDispMode;

namespace {

constexpr int32_t kMargin = 10;
constexpr int32_t kMaxBondLength = 40;  // pixels; small molecules are not blown up

TCGDispMode modeOf(const std::string& text) {
    if (text == "skeleton") return qel::Chemgrph::dmSkeleton;
    if (text == "hetero") return qel::Chemgrph::dmHeteroOnly;
    if (text == "all") return qel::Chemgrph::dmAllAtoms;
    if (text == "numbers") return qel::Chemgrph::dmNumbers;
    throw UsageError{"--mode: skeleton, hetero, all or numbers, not " + text};
}

void sizeOf(const std::string& text, int32_t& w, int32_t& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) throw UsageError{"--size wants WxH, got " + text};
    w = static_cast<int32_t>(ParseInteger(text.substr(0, x), "--size"));
    h = static_cast<int32_t>(ParseInteger(text.substr(x + 1), "--size"));
    if (w < 2 * kMargin + 10 || h < 2 * kMargin + 10 || w > 8000 || h > 8000)
        throw UsageError{"--size: each side between 30 and 8000 pixels, got " + text};
}

// Record names become file names: anything but letters, digits, '-' and '.' turns into '_'.
std::string fileNameOf(const Record& r) {
    std::string name = r.tab.GetStrucName().substr(0, 40);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
    return std::to_string(r.index) + (name.empty() ? "" : "-" + name) + ".png";
}

bool endsWithPng(const std::string& s) {
    if (s.size() < 4) return false;
    std::string ext = s.substr(s.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

}  // namespace

int RunDraw(const Args& args) {
    const auto out = args.Value("--output");
    if (!out) throw UsageError{"-o DIR or -o FILE.png is required"};
    if (args.Operands().empty()) throw UsageError{"no file given"};
    int32_t w = 300, h = 200;
    if (auto s = args.Value("--size")) sizeOf(*s, w, h);
    const TCGDispMode mode = modeOf(args.Value("--mode").value_or("hetero"));
    const bool single = endsWithPng(*out);
    if (!single) std::filesystem::create_directories(*out);
    qel::Chemgrph::TChemGraph graph(nullptr);
    RecordWalker walker(ReadOptionsFrom(args));
    int64_t drawn = 0;
    bool failed = false;
    for (const std::string& file : args.Operands()) {
        walker.Walk(file, [&](const Record& r) {
            if (single && drawn > 0) return;  // one picture for one file name
            graph.GetStructure()->CopyFrom(r.tab);
            qel::TBitmap bitmap(w, h);
            qel::TCanvas* c = bitmap.GetCanvas();
            c->GetBrush()->SetColor(qel::clWhite);
            c->FillRect(qel::Rect(0, 0, w, h));
            graph.ShowMoleculeInABox(c, mode, kMargin, kMargin, w - kMargin, h - kMargin,
                                     kMaxBondLength);
            const std::string target =
                single ? *out : (std::filesystem::path(*out) / fileNameOf(r)).string();
            try {
                bitmap.SaveToFile(target);
                ++drawn;
            } catch (const std::exception& e) {
                Warn(target + ": " + e.what());
                failed = true;
            }
        });
    }
    if (failed) return kExitFailure;
    return walker.ExitCode();
}

}  // namespace qelchem
