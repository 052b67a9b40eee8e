#include "tools/qelchem/records.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qelchem {

using qel::Cstruct::NumPropRecs;
using qel::Cstruct::TCTab;
using qel::Cstruct::TPropRec;

namespace {

constexpr int kDetectLines = 400;
constexpr uintmax_t kProgressMinBytes = 16u << 20;  // smaller files finish before it helps
constexpr int64_t kProgressEvery = 2048;

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool isRecordEnd(const std::string& line) { return trimmed(line) == "$$$$"; }

bool hasMarker(const std::string& line, Format format) {
    return line.find(format == Format::Ctabg ? "/CTABG" : "/CONTAB") != std::string::npos;
}

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool readStructure(TCTab& tab, Format format, const std::string& text, TPropRec* items) {
    qel::TStringStream stream(text);
    qel::TTextReader reader;
    reader.Attach(stream);
    switch (format) {
        case Format::Sd:
            return tab.ReadFromMDLSDFile(reader, items);
        case Format::Contab:
            return tab.ReadFromClearTextFile(reader);
        case Format::Ctabg:
            return tab.ReadFromClearTextFileCTABG(reader);
        default:
            return tab.ReadFromMDLMolFile(reader);
    }
}

}  // namespace

const std::vector<std::string> kRecordOptions = {"--format", "--shard"};

Format ParseFormat(const std::string& text) {
    if (text == "auto") return Format::Detect;
    if (text == "mol") return Format::Mol;
    if (text == "sd" || text == "sdf") return Format::Sd;
    if (text == "contab") return Format::Contab;
    if (text == "ctabg") return Format::Ctabg;
    throw UsageError{"unknown format " + text + " (mol, sd, contab, ctabg, auto)"};
}

Format DetectFormat(const std::string& fileName) {
    qel::TTextReader reader;
    if (!reader.Open(fileName)) return Format::Detect;
    std::string line;
    for (int i = 0; i < kDetectLines && reader.ReadLn(line); ++i) {
        if (hasMarker(line, Format::Ctabg)) return Format::Ctabg;
        if (hasMarker(line, Format::Contab)) return Format::Contab;
        if (isRecordEnd(line) || line.rfind("> ", 0) == 0) return Format::Sd;
    }
    return Format::Mol;
}

Shard ParseShard(const std::string& text) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) throw UsageError{"--shard wants i/n, got " + text};
    Shard s{ParseInteger(text.substr(0, slash), "--shard"),
            ParseInteger(text.substr(slash + 1), "--shard")};
    if (s.count < 1 || s.index < 0 || s.index >= s.count)
        throw UsageError{"--shard i/n needs 0 <= i < n, got " + text};
    return s;
}

ReadOptions ReadOptionsFrom(const Args& args) {
    ReadOptions o;
    if (auto f = args.Value("--format")) o.format = ParseFormat(*f);
    if (auto s = args.Value("--shard")) o.shard = ParseShard(*s);
    return o;
}

struct RecordWalker::Source {
    Source(const std::string& f, Format fmt) : file(f), format(fmt) {}
    const std::string& file;
    Format format;
    int64_t index = 0;
    TCTab tab{nullptr};
    TPropRec items[NumPropRecs] = {};
    uintmax_t size = 0;
    uintmax_t consumed = 0;
    bool progress = false;

    void report() {
        if (!progress || index % kProgressEvery != 0) return;
        std::fprintf(stderr, "\rqelchem: %s %3d%%", file.c_str(),
                     static_cast<int>(consumed * 100 / size));
    }
};

bool RecordWalker::Walk(const std::string& file, const std::function<void(const Record&)>& visit) {
    const Format format = options_.format == Format::Detect ? DetectFormat(file) : options_.format;
    qel::TTextReader reader;
    if (format == Format::Detect || !reader.Open(file)) {
        Warn(file + ": cannot open");
        failed_ = true;
        return false;
    }
    Source src{file, format};
    std::error_code ec;
    src.size = std::filesystem::file_size(file, ec);
    src.progress = !ec && src.size >= kProgressMinBytes && isatty(STDERR_FILENO);
    const bool anyText = splitRecords(reader, src, visit);
    if (src.progress) std::fprintf(stderr, "\r%*s\r", static_cast<int>(file.size()) + 16, "");
    // A file that holds text but no record of its format is most likely given the wrong format.
    if (anyText && src.index == 0) {
        Warn(file + ": no record found");
        ++skipped_;
    }
    return true;
}

// Cuts the file into the text of single records: SD records end at "$$$$", clear-text records
// start at their marker, a molfile ends at "M  END". True when the file held any text.
bool RecordWalker::splitRecords(qel::TTextReader& reader, Source& src,
                                const std::function<void(const Record&)>& visit) {
    const bool clearText = src.format == Format::Contab || src.format == Format::Ctabg;
    std::string text, line;
    int64_t lineNo = 0, firstLine = 1;
    bool markerSeen = false, anyText = false;
    while (reader.ReadLn(line)) {
        ++lineNo;
        src.consumed += line.size() + 1;
        anyText = anyText || !blank(line);
        if (clearText && hasMarker(line, src.format)) {
            if (markerSeen) handle(src, text, firstLine, visit);
            if (markerSeen || blank(text)) text.clear();
            markerSeen = true;
        }
        if (text.empty()) firstLine = lineNo;
        text += line;
        text += '\n';
        if (src.format == Format::Sd && isRecordEnd(line)) {
            handle(src, text, firstLine, visit);
            text.clear();
        }
        if (src.format == Format::Mol && line.rfind("M  END", 0) == 0) break;
    }
    if (!blank(text) && (markerSeen || !clearText)) handle(src, text, firstLine, visit);
    return anyText;
}

void RecordWalker::handle(Source& src, const std::string& text, int64_t line,
                          const std::function<void(const Record&)>& visit) {
    if (src.format == Format::Sd && blank(text)) return;
    ++src.index;
    src.report();
    if (!options_.shard.Takes(src.index)) return;
    if (!readStructure(src.tab, src.format, text, src.items)) {
        const std::string name = trimmed(text.substr(0, text.find('\n')));
        Warn(src.file + ":" + std::to_string(line) + ": record " + std::to_string(src.index) +
             (name.empty() ? "" : " (" + name + ")") + " cannot be read, skipped");
        ++skipped_;
        return;
    }
    visit(Record{src.file, src.index, line, src.tab, src.items});
}

int RecordWalker::ExitCode() const {
    if (failed_) return kExitFailure;
    return skipped_ > 0 ? kExitSkipped : kExitOk;
}

bool ReadFirstStructure(const std::string& file, TCTab& tab) {
    RecordWalker walker(ReadOptions{});
    bool found = false;
    walker.Walk(file, [&](const Record& r) {
        if (!found) tab.CopyFrom(r.tab);
        found = true;
    });
    if (!found && !walker.AnyFailed()) Warn(file + ": no structure read");
    return found;
}

}  // namespace qelchem
