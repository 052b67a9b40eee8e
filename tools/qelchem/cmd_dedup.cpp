// qelchem dedup: the records whose canonical SMILES no earlier record had, as an SD file.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

#include "chem/crecords.h"
#include "chem/smiles.h"
#include "platform/core/textfile.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/file_coordinates.h"
#include "tools/qelchem/output.h"
#include "tools/qelchem/records.h"

namespace qelchem {

namespace {

// An SD record as the file has it; records of other formats written as SD records.
std::string sdText(const Record& r) {
    if (r.format == Format::Sd) {
        std::string text(r.Text());
        if (!text.empty() && text.back() != '\n') text += '\n';
        return text;
    }
    RestoreFileCoordinates(r);
    qel::TStringStream stream;
    qel::TTextWriter writer;
    writer.Open(stream);
    qel::Crecords::WriteMolRecord(r.tab, &r.extras, writer, qel::Crecords::MolLayout::V2000, true);
    writer.Close();
    return stream.GetDataString();
}

// The visits run on several threads and out of order; the sink sees their text in record
// order. So each visit hands on its key and record framed by their lengths, and the sink, one
// call at a time, keeps a record only when its key is new.
void frame(std::string& out, std::string_view part) {
    out += std::to_string(part.size());
    out += ':';
    out.append(part);
}

std::string_view unframe(std::string_view& text) {
    const size_t colon = text.find(':');
    const size_t length = std::stoull(std::string(text.substr(0, colon)));
    const std::string_view part = text.substr(colon + 1, length);
    text.remove_prefix(colon + 1 + length);
    return part;
}

// The canonical SMILES of a record; one read from SMILES keeps the stereo marks it was written
// with, so that stereoisomers stay apart.
std::string identity(const Record& r) {
    if (r.extras.smiles.empty()) return qel::Smiles::Canonical(r.tab);
    const qel::Smiles::Notes notes = qel::Smiles::NotesOf(r.extras.smiles, {.kekulize = true});
    return qel::Smiles::Canonical(r.tab, &notes);
}

}  // namespace

int RunDedup(const Args& args) {
    if (args.Operands().empty()) throw UsageError{"no file given"};
    const auto out = args.Value("--output");
    const bool toStdout = !out || *out == "-";
    const std::string shownName = toStdout ? "the standard output" : *out;
    qel::TTextWriter file;
    if (!toStdout && !file.Open(*out)) {
        Warn(shownName + ": cannot write: " + std::strerror(errno));
        return kExitFailure;
    }
    std::unordered_set<std::string> seen;
    int64_t kept = 0, dropped = 0;
    RecordWalker walker(ReadOptionsFrom(args));
    walker.SetSink([&](std::string_view text) {
        while (!text.empty()) {
            const std::string_view key = unframe(text);
            const std::string_view record = unframe(text);
            if (!seen.emplace(key).second) {
                ++dropped;
                continue;
            }
            ++kept;
            if (toStdout)
                std::fwrite(record.data(), 1, record.size(), stdout);
            else
                file.Write(std::string(record));
        }
    });
    for (const std::string& input : args.Operands()) {
        walker.Walk(input, [&](const Record& r, Output& o) {
            std::string framed;
            frame(framed, identity(r));
            frame(framed, sdText(r));
            o.Write(framed);
        });
    }
    if (!toStdout && !file.Close()) {
        Warn(shownName + ": cannot write: " + std::strerror(errno));
        return kExitFailure;
    }
    Warn(std::to_string(kept) + " records kept, " + std::to_string(dropped) +
         " dropped as repeats of an earlier structure");
    return walker.ExitCode();
}

}  // namespace qelchem
