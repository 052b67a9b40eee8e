// qelchem search: records that contain a query structure.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "chem/smiles.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/output.h"
#include "tools/qelchem/picture_files.h"
#include "tools/qelchem/records.h"

namespace qelchem {

using qel::Cstruct::MaxAtoms;
using qel::Cstruct::TCTab;

namespace {

// bondTypes is on unless --any-bond, aromatic unless --as-written. countOnly prints totals per
// file instead of hits, and steps bounds each record's search.
struct SearchOptions {
    bool bondTypes;
    bool aromatic;
    bool countOnly;
    int64_t steps;
};

// Without --steps the budget is SubStrucStepBudget. Zero or a negative value is a usage error.
SearchOptions searchOptionsFrom(const Args& args) {
    const auto steps = args.Value("--steps");
    const int64_t budget =
        steps ? ParseInteger(*steps, "--steps") : qel::Cstruct::SubStrucStepBudget;
    if (budget < 1) throw UsageError{"--steps must be at least 1"};
    return {!args.Has("--any-bond"), !args.Has("--as-written"), args.Has("--count"), budget};
}

// map holds one entry per atom at atom number minus 1; a nonzero entry marks a matched atom. For
// {0, 1, 1, 0, ...} the list is {2, 3}.
std::vector<int> matchedList(const uint8_t* map) {
    std::vector<int> atoms;
    for (int a = 1; a <= MaxAtoms; ++a)
        if (map[a - 1]) atoms.push_back(a);
    return atoms;
}

// The pictures of the hits, with the matched atoms highlighted, when --draw names a folder.
class HitPictures {
  public:
    // Without --draw nothing is set, painter_ stays null and Draws is false.
    explicit HitPictures(const Args& args) {
        const auto dir = args.Value("--draw");
        if (!dir) return;
        dir_ = *dir;
        style_ = PictureStyleFrom(args, "");
        // A display style is refused; only depict pictures are drawn here.
        if (style_.display) throw UsageError{"search --draw draws with --style depict only"};
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        if (ec) throw UsageError{"--draw " + *dir + ": cannot create the folder: " + ec.message()};
        // The folder is created before its stale temporaries are removed and before the painter is
        // made.
        RemoveStaleTemporaries(dir_);
        painter_ = std::make_unique<PicturePainter>(style_);
    }
    // Only the pictures need the records' extras (stereo fields, folded hydrogens).
    bool Draws() const { return painter_ != nullptr; }
    // The search has marked the record's aromatic rings; the picture draws them as Kekule
    // structures again, as a record written that way shows them.
    void Draw(const Record& r, const uint8_t* map, int fileNumber, Output& out) {
        // A record the painter reports a problem for is skipped without a warning.
        if (!painter_ || !painter_->Problem(r).empty()) return;
        const std::string target = (dir_ / PictureFileName(r, fileNumber, style_)).string();
        // An empty text means the picture was written. Any failure warns, marks the run failed and
        // stops the walk.
        if (const std::string failure = WritePicture(target, painter_->Bytes(r, matchedList(map)));
            !failure.empty()) {
            out.Warn(failure);
            out.Fail();
            out.Stop();
        }
    }

  private:
    std::filesystem::path dir_;
    PictureStyle style_;
    std::unique_ptr<PicturePainter> painter_;
};

// The same atoms as matchedList, as blank-separated text, such as "2 3".
std::string matchedAtoms(const uint8_t* map) {
    std::string atoms;
    for (int a = 1; a <= MaxAtoms; ++a)
        if (map[a - 1]) atoms += (atoms.empty() ? "" : " ") + std::to_string(a);
    return atoms;
}

// The query of --smiles, with alternating bonds where its aromatic atoms admit them, as
// molfiles have them.
bool readSmilesQuery(const std::string& smiles, TCTab& query) {
    // The first read asks for alternating bonds. Only when that read fails is the plain read
    // tried, and only a second failure is reported.
    qel::Smiles::ReadResult r = qel::Smiles::Read(smiles, query, nullptr, {true});
    if (!r.ok) r = qel::Smiles::Read(smiles, query, nullptr);
    if (!r.ok)
        Warn("--smiles: " + r.reason + " at character " + std::to_string(r.position) + ": " +
             Quoted(smiles));
    return r.ok;
}

}  // namespace

int RunSearch(const Args& args) {
    const auto& ops = args.Operands();
    const auto smiles = args.Value("--smiles");
    // Without --smiles the first operand is the query file.
    const size_t first = smiles ? 0 : 1;
    if (ops.size() < first + 1)
        throw UsageError{smiles ? "need at least one file to search"
                                : "need a query file and at least one file to search"};
    const SearchOptions opt = searchOptionsFrom(args);
    TCTab query(nullptr);
    // On a query that cannot be read, the run ends with the failure code before any file is
    // walked.
    if (smiles ? !readSmilesQuery(*smiles, query) : !ReadFirstStructure(ops[0], query))
        return kExitFailure;
    // The query is prepared before TSubStrucQuery is built from it.
    qel::Cstruct::PrepareForSearch(query, true, opt.aromatic);
    // Prepared once for the whole run; every thread reads it without changing it.
    const qel::Cstruct::TSubStrucQuery prepared(query);
    HitPictures pictures(args);
    ReadOptions options = ReadOptionsFrom(args);
    options.rules.dataItems = false;
    // Extras are read with the record only when pictures need them.
    options.rules.extrasLater = !pictures.Draws();
    RecordWalker walker(options);
    // undecided and hits are atomic because the record callbacks may run on several threads.
    std::atomic<bool> undecided = false;
    for (size_t i = first; i < ops.size(); ++i) {
        std::atomic<int64_t> hits = 0;
        // With more than two operands, the operand index goes into picture file names; otherwise
        // it is 0.
        const int fileNumber = ops.size() > 2 ? static_cast<int>(i) : 0;
        walker.Walk(ops[i], [&](const Record& r, Output& out) {
            // The map is zeroed for each record, so only the atoms of this record's match are set.
            uint8_t map[MaxAtoms] = {};
            const auto outcome = qel::Cstruct::ReadyAndSearch(r.tab, prepared, map, opt.bondTypes,
                                                              opt.aromatic, opt.steps);
            // An undecided record is warned about and is neither counted nor printed.
            if (outcome == qel::Cstruct::soUndecided) {
                undecided = true;
                out.Warn(r.file + ": record " + std::to_string(r.index) + " (" +
                         Quoted(r.tab.GetStrucName()) + "): undecided after " +
                         std::to_string(opt.steps) + " steps");
                return;
            }
            if (outcome != qel::Cstruct::soFound) return;
            ++hits;
            // The picture is drawn even with --count.
            pictures.Draw(r, map, fileNumber, out);
            if (opt.countOnly) return;
            out.Line(r.file + "\t" + std::to_string(r.index) + "\t" +
                     FieldText(r.tab.GetStrucName()) + "\t" + matchedAtoms(map));
        });
        // The count is printed once Walk has returned for this file.
        if (opt.countOnly) Print("%s\t%lld\n", ops[i].c_str(), static_cast<long long>(hits.load()));
    }
    const int code = walker.ExitCode();
    // A failure code wins. Otherwise any undecided record turns the code into kExitUndecided, even
    // when every file was read.
    return code == kExitFailure || !undecided ? code : kExitUndecided;
}

}  // namespace qelchem
