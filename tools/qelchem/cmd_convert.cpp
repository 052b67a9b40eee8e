// qelchem convert: records written through the structure writers.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/core/textfile.h"
#include "tools/qelchem/cli.h"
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

using Point = std::array<double, 3>;

// Splits a record text into lines, without their line ends.
std::vector<std::string_view> linesOf(const std::string& text) {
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
    const std::vector<std::string_view> lines = linesOf(r.text);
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
    std::vector<Point> points;
    if (!fileCoordinates(r, points)) return;
    for (size_t i = 0; i < points.size(); ++i)
        for (int a = 0; a < 3; ++a)
            r.tab.SetCoords(static_cast<int>(i) + 1, a + 1, static_cast<float>(points[i][a]));
}

void writeRecord(qel::TTextWriter& w, Target target, const qel::Cstruct::TCTab& tab) {
    if (target == Target::Ctab) {
        tab.WriteToClearTextFile(w);
        return;
    }
    std::string prog = "qelchem";
    tab.WriteToMDLMolFile(w, prog, "", 0, "");
    if (target == Target::Mol) return;
    // The SD reader takes the CAS number from this data item.
    if (tab.GetCASNr() != "0-00-0") w.Write("> <CAS_RN>\n" + tab.GetCASNr() + "\n\n");
    w.Write("$$$$\n");
}

}  // namespace

int RunConvert(const Args& args) {
    const auto out = args.Value("--output");
    if (!out) throw UsageError{"-o OUT is required"};
    if (args.Operands().empty()) throw UsageError{"no file given"};
    const Target target = targetOf(*out);
    qel::TTextWriter w;
    if (!w.Open(*out)) {
        Warn(*out + ": cannot write: " + std::strerror(errno));
        return kExitFailure;
    }
    RecordWalker walker(ReadOptionsFrom(args));
    int64_t written = 0;
    for (const std::string& file : args.Operands()) {
        walker.Walk(file, [&](const Record& r) {
            // A molfile holds one structure.
            if (target == Target::Mol && written > 0) return;
            restoreFileCoordinates(r);
            writeRecord(w, target, r.tab);
            ++written;
        });
    }
    if (written == 0) {
        Warn("no structure read, " + *out + " not written");
        return walker.AnyFailed() ? kExitFailure : kExitSkipped;
    }
    if (!w.Close()) {
        Warn(*out + ": cannot write: " + std::strerror(errno));
        return kExitFailure;
    }
    return walker.ExitCode();
}

}  // namespace qelchem
