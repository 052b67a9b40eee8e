// qelchem draw: one PNG per record, drawn by the shared structure picture.
#include <atomic>
#include <cctype>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "chem/layout2d.h"
#include "chem/molpicture.h"
#include "platform/core/streams.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/records.h"

namespace qelchem {

using qel::Chemgrph::TCGDispMode;

namespace {

TCGDispMode modeOf(const std::string& text) {
    if (text == "skeleton") return qel::Chemgrph::dmSkeleton;
    if (text == "hetero") return qel::Chemgrph::dmHeteroOnly;
    if (text == "all") return qel::Chemgrph::dmAllAtoms;
    if (text == "numbers") return qel::Chemgrph::dmNumbers;
    throw UsageError{"--mode: skeleton, hetero, all or numbers, not " + text};
}

void sizeOf(const std::string& text, qel::Molpicture::PictureOptions& picture) {
    const size_t x = text.find('x');
    if (x == std::string::npos) throw UsageError{"--size wants WxH, got " + text};
    picture.width = static_cast<int32_t>(ParseInteger(text.substr(0, x), "--size"));
    picture.height = static_cast<int32_t>(ParseInteger(text.substr(x + 1), "--size"));
    if (const std::string problem = qel::Molpicture::PictureSizeProblem(picture); !problem.empty())
        throw UsageError{"--size: " + problem + ", got " + text};
}

// Record names become file names: anything but letters, digits, '-' and '.' turns into '_'.
// The record's index within its file leads; with several files the file's place among them
// comes first, so records of different files never share a name.
std::string fileNameOf(const Record& r, int fileNumber) {
    std::string name = r.tab.GetStrucName().substr(0, 40);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
    const std::string file = fileNumber > 0 ? std::to_string(fileNumber) + "-" : "";
    return file + std::to_string(r.index) + (name.empty() ? "" : "-" + name) + ".png";
}

bool endsWithPng(const std::string& s) {
    if (s.size() < 4) return false;
    std::string ext = s.substr(s.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

// A picture is written to a temporary file beside it and renamed when whole; a run that was
// killed leaves that file behind. Such files of this machine's processes that no longer run are
// removed when the next run starts in the folder; those of a run still going (another shard,
// maybe on another machine sharing the folder) stay.
void removeStaleTemporaries(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string target;
        if (qel::IsAbandonedTemporary(entry.path().filename().string(), target) &&
            endsWithPng(target))
            std::filesystem::remove(entry.path(), ec);
    }
}

// Displays for the drawing threads: a display keeps the structure it shows, so each picture is
// drawn on one taken for it alone, given back when the picture is done.
class PicturerPool {
  public:
    std::unique_ptr<qel::Molpicture::StructurePicturer> Take() {
        std::lock_guard lock(m_);
        if (free_.empty()) return std::make_unique<qel::Molpicture::StructurePicturer>();
        std::unique_ptr<qel::Molpicture::StructurePicturer> p = std::move(free_.back());
        free_.pop_back();
        return p;
    }
    void Give(std::unique_ptr<qel::Molpicture::StructurePicturer> p) {
        std::lock_guard lock(m_);
        free_.push_back(std::move(p));
    }

  private:
    std::mutex m_;
    std::vector<std::unique_ptr<qel::Molpicture::StructurePicturer>> free_;
};

}  // namespace

int RunDraw(const Args& args) {
    const auto out = args.Value("--output");
    if (!out) throw UsageError{"-o DIR or -o FILE.png is required"};
    if (args.Operands().empty()) throw UsageError{"no file given"};
    qel::Molpicture::PictureOptions picture;
    picture.smooth = args.Has("--smooth");
    const bool layout = args.Has("--layout");
    if (auto s = args.Value("--size")) sizeOf(*s, picture);
    picture.mode = modeOf(args.Value("--mode").value_or("hetero"));
    const ReadOptions options = ReadOptionsFrom(args);
    const bool single = endsWithPng(*out);
    const std::filesystem::path dir =
        single ? std::filesystem::path(*out).parent_path() : std::filesystem::path(*out);
    std::error_code ec;
    if (!single) std::filesystem::create_directories(dir, ec);
    if (ec) {
        Warn(*out + ": cannot create the folder: " + ec.message());
        return kExitFailure;
    }
    removeStaleTemporaries(dir.empty() ? "." : dir);
    PicturerPool picturers;
    // The pictures of a folder are drawn on all jobs; the one picture of a file name is the
    // first record's, so that run reads in order on one thread.
    ReadOptions drawOptions = options;
    if (single) drawOptions.jobs = 1;
    RecordWalker walker(drawOptions);
    std::atomic<bool> drawn = false;
    const std::vector<std::string>& files = args.Operands();
    for (size_t f = 0; f < files.size(); ++f) {
        const int fileNumber = files.size() > 1 ? static_cast<int>(f) + 1 : 0;
        walker.Walk(files[f], [&](const Record& r, Output& result) {
            if (single && drawn) return;  // one picture for one file name
            // The walker's table stays as read; a record without 2D coordinates is laid out
            // in a copy.
            qel::Cstruct::TCTab laidOut(nullptr);
            const bool relay = layout && qel::Layout2d::NeedsLayout(r.tab);
            if (relay) {
                laidOut.CopyFrom(r.tab);
                qel::Layout2d::Compute2DCoords(laidOut);
            }
            const qel::Cstruct::TCTab& tab = relay ? laidOut : r.tab;
            if (std::string problem = qel::Molpicture::PictureProblem(tab, picture);
                !problem.empty()) {
                result.Skip(r, problem);
                return;
            }
            std::unique_ptr<qel::Molpicture::StructurePicturer> picturer = picturers.Take();
            const auto bitmap = picturer->Draw(tab, picture);
            picturers.Give(std::move(picturer));
            const std::string target = single ? *out : (dir / fileNameOf(r, fileNumber)).string();
            try {
                bitmap->SaveToFile(target);
                drawn = true;
            } catch (const std::exception& e) {
                // The next picture would fail the same way (a full disk, a folder gone).
                result.Warn(e.what());
                result.Fail();
                result.Stop();
            }
        });
    }
    return walker.ExitCode();
}

}  // namespace qelchem
