// qelchem convert: records written through the structure writers.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/core/textfile.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/output.h"
#include "tools/qelchem/records.h"

namespace qelchem {

namespace {

enum class Target { Mol, Sd, Ctab };

Target targetOf(const std::string& out) {
    const size_t dot = out.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : out.substr(dot);
    if (ext == ".mol") return Target::Mol;
    if (ext == ".sdf" || ext == ".sd") return Target::Sd;
    if (ext == ".ctab") return Target::Ctab;
    throw UsageError{"-o: the name must end in .mol, .sdf or .ctab: " + out};
}

Target targetOfFormat(const std::string& format) {
    if (format == "mol") return Target::Mol;
    if (format == "sd" || format == "sdf") return Target::Sd;
    if (format == "ctab") return Target::Ctab;
    throw UsageError{"--to: mol, sd or ctab, not " + format};
}

using Point = std::array<double, 3>;

// Splits a record text into lines, without their line ends.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t p = 0; p < text.size();) {
        const size_t end = std::min(text.find('\n', p), text.size());
        lines.emplace_back(text.data() + p, end - p);
        p = end + 1;
    }
    return lines;
}

double fieldValue(std::string_view field) {
    const std::string text(field);
    return std::strtod(text.c_str(), nullptr);
}

// The atom coordinates of a molfile or SD record as its author wrote them: the atom lines follow
// the three header lines and the counts line; a molfile holds x, y and z in columns 1-30, an SD
// record as the first three fields, as the readers take them. False when the text holds fewer
// atom lines.
bool fileCoordinates(const Record& r, std::vector<Point>& points) {
    const std::vector<std::string_view> lines = linesOf(r.Text());
    const size_t n = static_cast<size_t>(r.tab.GetNAtoms());
    if (lines.size() < 4 + n) return false;
    points.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string_view line = lines[4 + i];
        Point& p = points[i];
        if (r.format == Format::Mol) {
            for (size_t a = 0; a < 3; ++a)
                p[a] = line.size() > a * 10 ? fieldValue(line.substr(a * 10, 10)) : 0.0;
        } else {
            std::istringstream fields{std::string(line)};
            if (!(fields >> p[0] >> p[1] >> p[2])) return false;
        }
    }
    return true;
}

// The readers move molfile and SD coordinates to the origin and scale them to whole numbers for
// display; a converted file keeps the author's geometry and units instead. Clear-text readers
// keep coordinates as written.
void restoreFileCoordinates(const Record& r) {
    if (r.format != Format::Mol && r.format != Format::Sd) return;
    thread_local std::vector<Point> points;
    if (!fileCoordinates(r, points)) return;
    for (size_t i = 0; i < points.size(); ++i)
        for (int a = 0; a < 3; ++a)
            r.tab.SetCoords(static_cast<int>(i) + 1, a + 1, static_cast<float>(points[i][a]));
}

// A molfile or SD record as text; the CAS number goes into the data item the SD reader takes
// it from.
std::string molText(Target target, const qel::Cstruct::TCTab& tab) {
    qel::TStringStream text;
    std::string prog = "qelchem";
    tab.WriteToMDLMolStream(text, prog, "", 0, "");
    std::string out = text.GetDataString();
    if (target == Target::Mol) return out;
    if (tab.GetCASNr() != "0-00-0") out += "> <CAS_RN>\n" + tab.GetCASNr() + "\n\n";
    return out + "$$$$\n";
}

bool copyToStandardOutput(const std::string& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return false;
    char buf[64 * 1024];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) WriteOut({buf, n});
    const bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

// The clear-text writer writes only to a file; with no output file named it writes to a
// temporary one, copied to the standard output at the end. The temporary file lies in a folder
// of its own that only this user can enter, made under a name nobody can foresee, so no one can
// plant a file or a link where it is written.
class ClearTextOutput {
  public:
    explicit ClearTextOutput(std::string file) : file_(std::move(file)) {}
    ~ClearTextOutput() {
        if (folder_.empty()) return;
        w_.reset();  // an unfinished writer removes its own file first
        std::remove(temporary_.c_str());
        ::rmdir(folder_.c_str());
    }
    bool Open() {
        if (!file_.empty()) return w_->Open(file_);
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/qelchem-XXXXXX";
        if (!::mkdtemp(pattern.data())) return false;
        folder_ = pattern;
        temporary_ = folder_ + "/records.ctab";
        return w_->Open(temporary_);
    }
    qel::TTextWriter& Writer() { return *w_; }
    bool Close() {
        if (!w_->Close()) return false;
        return temporary_.empty() || copyToStandardOutput(temporary_);
    }

  private:
    std::string file_, folder_, temporary_;
    std::unique_ptr<qel::TTextWriter> w_ = std::make_unique<qel::TTextWriter>();
};

}  // namespace

int RunConvert(const Args& args) {
    const auto out = args.Value("--output");
    if (args.Operands().empty()) throw UsageError{"no file given"};
    const bool toStdout = !out || *out == "-";
    const Target target =
        toStdout ? targetOfFormat(args.Value("--to").value_or("sd")) : targetOf(*out);
    const std::string shownName = toStdout ? "the standard output" : *out;
    ReadOptions options = ReadOptionsFrom(args);
    // The clear-text writer and the one record of a molfile are written by one thread in order.
    if (target != Target::Sd) options.jobs = 1;
    RecordWalker walker(options);
    qel::TTextWriter file;
    ClearTextOutput clear(toStdout ? "" : *out);
    if (target == Target::Ctab ? !clear.Open() : !toStdout && !file.Open(*out)) {
        Warn(shownName + ": cannot write: " + std::strerror(errno));
        return kExitFailure;
    }
    if (!toStdout) walker.SetSink([&](std::string_view text) { file.Write(std::string(text)); });
    std::atomic<int64_t> written = 0;
    for (const std::string& input : args.Operands()) {
        walker.Walk(input, [&](const Record& r, Output& o) {
            // A molfile holds one structure; the rest is still read, to report what is broken.
            if (target == Target::Mol && written > 0) return;
            restoreFileCoordinates(r);
            if (target == Target::Ctab)
                r.tab.WriteToClearTextFile(clear.Writer());
            else
                o.Write(molText(target, r.tab));
            ++written;
        });
    }
    if (written == 0) {
        Warn("no structure read, " + shownName + " not written");
        return walker.AnyFailed() ? kExitFailure : kExitSkipped;
    }
    if (target == Target::Ctab ? !clear.Close() : !toStdout && !file.Close()) {
        Warn(shownName + ": cannot write: " + std::strerror(errno));
        return kExitFailure;
    }
    return walker.ExitCode();
}

}  // namespace qelchem
