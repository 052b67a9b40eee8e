// qelchem draw: one picture per record, or one grid of all records.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <tuple>
#include <vector>

#include "tools/qelchem/cli.h"
#include "tools/qelchem/picture_files.h"
#include "tools/qelchem/records.h"

namespace qelchem {

namespace {

// One cell of a grid, kept until every record is drawn so the cells come in file order.
struct GridCell {
    // The operand position of the record's file, the first sort key of the grid.
    int file;
    // The record's r.index, the second sort key.
    int64_t index;
    qel::Depict::Drawing drawing;
    std::string name;
};

// --grid is known to be present here; a grid is built from depict drawings, so a display style is
// refused.
int gridColumns(const Args& args, const PictureStyle& style) {
    const int64_t columns = ParseInteger(*args.Value("--grid"), "--grid");
    if (columns < 1 || columns > 100) throw UsageError{"--grid: 1 to 100 columns"};
    if (style.display) throw UsageError{"--grid draws with --style depict only"};
    return static_cast<int>(columns);
}

std::vector<uint8_t> gridBytes(std::vector<GridCell>& cells, int columns,
                               const PictureStyle& style) {
    // Visits push cells from the walker's jobs in whatever order they finish, so sorting by file
    // and then by index restores file order before the layout.
    std::sort(cells.begin(), cells.end(), [](const GridCell& a, const GridCell& b) {
        return std::tie(a.file, a.index) < std::tie(b.file, b.index);
    });
    std::vector<qel::Depict::Drawing> drawings;
    std::vector<std::string> names;
    // Moving the drawings and names out leaves the number of cells unchanged, and the caller's
    // warning still reads that number.
    for (GridCell& c : cells) {
        drawings.push_back(std::move(c.drawing));
        names.push_back(std::move(c.name));
    }
    // The cells were described with width and height 0, while the grid gets style.depict with its
    // own sizes.
    const qel::Depict::Drawing grid = qel::Depict::Grid(drawings, names, columns, style.depict);
    // PNG unless the style asks for SVG; the SVG text is returned as its bytes.
    if (!style.svg) return qel::Depict::ToPng(grid);
    const std::string svg = qel::Depict::ToSvg(grid);
    return std::vector<uint8_t>(svg.begin(), svg.end());
}

// Every record of the files into one picture of columns columns.
int drawGrid(const Args& args, const PictureStyle& style, const std::string& target) {
    const int columns = gridColumns(args, style);
    qel::Depict::Options cellOptions = style.depict;
    cellOptions.width = cellOptions.height = 0;
    // Guards cells, which visits push to from several jobs.
    std::mutex m;
    std::vector<GridCell> cells;
    RecordWalker walker(ReadOptionsFrom(args));
    const std::vector<std::string>& files = args.Operands();
    for (size_t f = 0; f < files.size(); ++f)
        walker.Walk(files[f], [&](const Record& r, Output& out) {
            qel::Cstruct::TCTab laidOut(nullptr);
            const qel::Cstruct::TCTab& tab = DrawnTable(style, r, laidOut);
            // A record that cannot be drawn is skipped with its reason and adds no cell.
            if (std::string problem = qel::Depict::DrawProblem(tab); !problem.empty())
                return out.Skip(r, problem);
            GridCell cell{static_cast<int>(f), r.index,
                          qel::Depict::Describe(tab, &r.extras, cellOptions), r.tab.GetStrucName()};
            std::lock_guard lock(m);
            cells.push_back(std::move(cell));
        });
    // With no cell nothing is written, and the exit code reports only what the walker saw, such as
    // every record skipped.
    if (cells.empty()) return walker.ExitCode();
    const std::vector<uint8_t> bytes = gridBytes(cells, columns, style);
    // Empty bytes stand for a grid beyond kMaxBitmapSide on a side; the run then fails without
    // writing.
    if (bytes.empty()) {
        Warn(target + ": the grid of " + std::to_string(cells.size()) + " records is larger than " +
             std::to_string(qel::Depict::kMaxBitmapSide) +
             " pixels on a side; use fewer records, more columns or a shorter --bond-length");
        return kExitFailure;
    }
    if (const std::string failure = WritePicture(target, bytes); !failure.empty()) {
        Warn(failure);
        return kExitFailure;
    }
    return walker.ExitCode();
}

}  // namespace

// The -o name picks the mode. A name ending in .png or .svg gets one picture: the whole grid with
// --grid, or else the first record that can be drawn. Any other name is a folder, created if
// needed, holding one picture per record named by PictureFileName.
int RunDraw(const Args& args) {
    const auto out = args.Value("--output");
    if (!out) throw UsageError{"-o DIR, -o FILE.png or -o FILE.svg is required"};
    if (args.Operands().empty()) throw UsageError{"no file given"};
    const PictureStyle style = PictureStyleFrom(args, *out);
    const bool single = EndsWithExtension(*out, ".png") || EndsWithExtension(*out, ".svg");
    if (args.Value("--grid")) {
        if (!single) throw UsageError{"--grid writes one picture: -o FILE.png or -o FILE.svg"};
        return drawGrid(args, style, *out);
    }
    // In single mode the folder is the file's parent, which is empty for a bare name, and it is
    // not created.
    const std::filesystem::path dir =
        single ? std::filesystem::path(*out).parent_path() : std::filesystem::path(*out);
    std::error_code ec;
    if (!single) std::filesystem::create_directories(dir, ec);
    if (ec) {
        Warn(*out + ": cannot create the folder: " + ec.message());
        return kExitFailure;
    }
    // An empty parent means the current folder.
    RemoveStaleTemporaries(dir.empty() ? "." : dir);
    PicturePainter painter(style);
    // The pictures of a folder are drawn on all jobs; the one picture of a file name is the
    // first record's, so that run reads in order on one thread.
    ReadOptions drawOptions = ReadOptionsFrom(args);
    if (single) drawOptions.jobs = 1;
    RecordWalker walker(drawOptions);
    // Set after the first picture is written; every later visit returns at once. A record whose
    // Problem is not empty leaves it unset, so the next record is tried.
    std::atomic<bool> drawn = false;
    const std::vector<std::string>& files = args.Operands();
    for (size_t f = 0; f < files.size(); ++f) {
        // With several files, the file's 1-based position goes into the picture name; with one
        // file it is 0.
        const int fileNumber = files.size() > 1 ? static_cast<int>(f) + 1 : 0;
        walker.Walk(files[f], [&](const Record& r, Output& result) {
            if (single && drawn) return;  // one picture for one file name
            if (std::string problem = painter.Problem(r); !problem.empty())
                return result.Skip(r, problem);
            // In single mode every visit writes to the same -o name, which is why drawn stops the
            // visits after the first success.
            const std::string target =
                single ? *out : (dir / PictureFileName(r, fileNumber, style)).string();
            if (const std::string failure = WritePicture(target, painter.Bytes(r));
                !failure.empty()) {
                // The next picture would fail the same way (a full disk, a folder gone).
                result.Warn(failure);
                result.Fail();
                result.Stop();
                return;
            }
            drawn = true;
        });
    }
    // Records skipped for a drawing problem and write failures both reach this code through the
    // walker.
    return walker.ExitCode();
}

}  // namespace qelchem
