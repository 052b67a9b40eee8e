// qelchem convert: records written as a molfile, SD records or clear text, with everything of
// the input the target can hold.
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "chem/crecords.h"
#include "chem/smiles.h"
#include "platform/core/textfile.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/file_coordinates.h"
#include "tools/qelchem/output.h"
#include "tools/qelchem/records.h"

namespace qelchem {

namespace {

using qel::Crecords::MolLayout;
using qel::Cstruct::MolExtras;

enum class Target { Mol, Sd, Ctab, Smi };

struct Destination {
    Target target = Target::Sd;
    MolLayout layout = MolLayout::V2000;
};

Destination destinationOfFormat(const std::string& format) {
    static const std::pair<std::string_view, Destination> kFormats[] = {
        {"mol", {Target::Mol, MolLayout::V2000}},   {"mol3000", {Target::Mol, MolLayout::V3000}},
        {"sd", {Target::Sd, MolLayout::V2000}},     {"sdf", {Target::Sd, MolLayout::V2000}},
        {"sd3000", {Target::Sd, MolLayout::V3000}}, {"ctab", {Target::Ctab, MolLayout::V2000}},
        {"smi", {Target::Smi, MolLayout::V2000}},
    };
    for (const auto& [name, destination] : kFormats)
        if (name == format) return destination;
    throw UsageError{"--to: mol, mol3000, sd, sd3000, ctab or smi, not " + format};
}

// --to names the format; without it the output file's name does, and the standard output gets
// an SD file.
Destination destinationOf(const Args& args, bool toStdout) {
    if (const auto format = args.Value("--to")) return destinationOfFormat(*format);
    if (toStdout) return {};
    const std::string out = *args.Value("--output");
    const size_t dot = out.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : out.substr(dot);
    if (ext == ".mol") return {Target::Mol};
    if (ext == ".sdf" || ext == ".sd") return {Target::Sd};
    if (ext == ".ctab") return {Target::Ctab};
    if (ext == ".smi") return {Target::Smi};
    throw UsageError{
        "-o: the name must end in .mol, .sdf, .ctab or .smi, or --to name the format: " + out};
}

// What records hold that the target cannot: one bit per kind, named once at the end.
enum Loss : unsigned { kDataItems = 1, kStereo = 2, kParity = 4, kRadicals = 8 };

bool anySet(const std::array<uint8_t, 64>& values) {
    return std::any_of(values.begin(), values.end(), [](uint8_t v) { return v != 0; });
}

// A molfile holds all but the data items; clear text and SMILES hold none of the extras.
unsigned lossesOf(const MolExtras& e, Target target) {
    if (target == Target::Sd) return 0;
    unsigned lost = e.data.empty() ? 0u : unsigned{kDataItems};
    if (target == Target::Mol) return lost;
    if (!e.bondStereo.empty()) lost |= kStereo;
    if (anySet(e.parity)) lost |= kParity;
    if (anySet(e.radical)) lost |= kRadicals;
    return lost;
}

// "a clear-text file holds no data items, bond stereo or atom parity; they were dropped"
std::string lossWarning(Target target, unsigned lost) {
    static const std::pair<Loss, const char*> kNames[] = {
        {kDataItems, "data items"},
        {kStereo, "bond stereo"},
        {kParity, "atom parity"},
        {kRadicals, "radicals"},
    };
    std::vector<const char*> names;
    for (const auto& [loss, name] : kNames)
        if (lost & loss) names.push_back(name);
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    const char* kind = target == Target::Mol   ? "a molfile"
                       : target == Target::Smi ? "a SMILES file"
                                               : "a clear-text file";
    return std::string(kind) + " holds no " + list + "; they were dropped";
}

// A record as the target holds it. The record writer keeps a name or data line that would end
// the record from being written as it stands.
std::string recordText(const Record& r, const Destination& d) {
    if (d.target == Target::Smi) {
        // A name runs to the end of its line: a line break in it would start another record.
        std::string name = r.tab.GetStrucName();
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        return qel::Smiles::Canonical(r.tab) + (name.empty() ? "" : " " + name) + "\n";
    }
    qel::TStringStream text;
    qel::TTextWriter writer;
    writer.Open(text);
    if (d.target == Target::Ctab)
        r.tab.WriteToClearTextFile(writer);
    else
        qel::Crecords::WriteMolRecord(r.tab, &r.extras, writer, d.layout, d.target == Target::Sd);
    writer.Close();
    return text.GetDataString();
}

}  // namespace

int RunConvert(const Args& args) {
    const auto out = args.Value("--output");
    if (args.Operands().empty()) throw UsageError{"no file given"};
    const bool toStdout = !out || *out == "-";
    const Destination destination = destinationOf(args, toStdout);
    const std::string shownName = toStdout ? "the standard output" : *out;
    ReadOptions options = ReadOptionsFrom(args);
    // The one record of a molfile is the first read, so that run reads in order on one thread.
    if (destination.target == Target::Mol) options.jobs = 1;
    RecordWalker walker(options);
    qel::TTextWriter file;
    if (!toStdout && !file.Open(*out)) {
        Warn(shownName + ": cannot write: " + std::strerror(errno));
        return kExitFailure;
    }
    if (!toStdout) walker.SetSink([&](std::string_view text) { file.Write(std::string(text)); });
    std::atomic<int64_t> written = 0, passedOver = 0;
    std::atomic<unsigned> lost = 0;
    for (const std::string& input : args.Operands()) {
        walker.Walk(input, [&](const Record& r, Output& o) {
            if (destination.target == Target::Mol && written > 0) {
                ++passedOver;  // still read, to report what is broken
                return;
            }
            RestoreFileCoordinates(r);
            o.Write(recordText(r, destination));
            lost |= lossesOf(r.extras, destination.target);
            ++written;
        });
    }
    if (written == 0) {
        Warn("no structure read, " + shownName + " not written");
        return walker.AnyFailed() ? kExitFailure : kExitSkipped;
    }
    if (!toStdout && !file.Close()) {
        Warn(shownName + ": cannot write: " + std::strerror(errno));
        return kExitFailure;
    }
    if (lost != 0) Warn(shownName + ": " + lossWarning(destination.target, lost));
    if (passedOver > 0)
        Warn(shownName + ": a molfile holds one structure; " + std::to_string(passedOver) +
             " more were not written");
    return walker.ExitCode();
}

}  // namespace qelchem
