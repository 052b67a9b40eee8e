#include "tools/qelchem/records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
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
constexpr size_t kQuoteLength = 60;
constexpr size_t kSniffBytes = 4096;

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool isRecordEnd(const std::string& line) { return trimmed(line) == "$$$$"; }

const char* markerOf(Format format) { return format == Format::Ctabg ? "/CTABG" : "/CONTAB"; }

bool hasMarker(const std::string& line, Format format) {
    return line.find(markerOf(format)) != std::string::npos;
}

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string firstLineOf(const std::string& text) { return text.substr(0, text.find('\n')); }

// The name of a record as the file has it: the first line, or in a clear-text record the line
// after the marker's.
std::string nameIn(Format format, const std::string& text) {
    if (format != Format::Contab && format != Format::Ctabg) return firstLineOf(text);
    const size_t marker = text.find(markerOf(format));
    const size_t end = marker == std::string::npos ? marker : text.find('\n', marker);
    return end == std::string::npos ? std::string() : firstLineOf(text.substr(end + 1));
}

// Lines of at most kMaxLineBytes. A longer line ends the reading: past it there is no telling
// where records start, and it may never end (/dev/zero).
class BoundedLines {
  public:
    explicit BoundedLines(qel::TTextReader& reader) : reader_(reader) {}
    // The next line without its line end; false at the end of the text or at an overlong line.
    bool Next(std::string& line) {
        if (tooLong_ || !reader_.ReadChars(static_cast<int>(kMaxLineBytes) + 1, line)) return false;
        if (line.size() > kMaxLineBytes) {
            tooLong_ = true;
            return false;
        }
        reader_.SkipLine();
        ++number_;
        return true;
    }
    bool TooLong() const { return tooLong_; }
    int64_t Number() const { return number_; }  // of the last line read, 1-based

  private:
    qel::TTextReader& reader_;
    int64_t number_ = 0;
    bool tooLong_ = false;
};

bool startsWith(const unsigned char* data, size_t size, std::string_view prefix) {
    return size >= prefix.size() && std::memcmp(data, prefix.data(), prefix.size()) == 0;
}

// What a file is when its first bytes show it is no text: compressed files and archives by their
// signature, anything else by its share of control characters. Empty for text, and for a
// file that cannot be read (opening it reports that). Only regular files are looked at: reading
// ahead in a pipe would take its bytes from the records.
std::string binaryKind(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    unsigned char head[kSniffBytes];
    ssize_t n = 0;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        do n = ::read(fd, head, sizeof head);
        while (n < 0 && errno == EINTR);
    }
    ::close(fd);
    if (n <= 0) return {};
    const auto size = static_cast<size_t>(n);
    using namespace std::string_view_literals;
    static constexpr std::pair<std::string_view, const char*> kSignatures[] = {
        {"\x1f\x8b"sv, "gzip-compressed; decompress it first"},
        {"\xfd\x37\x7a\x58\x5a\x00"sv, "xz-compressed; decompress it first"},
        {"\x28\xb5\x2f\xfd"sv, "zstd-compressed; decompress it first"},
        {"PK\x03\x04"sv, "a zip archive, not a structure file"},
        {"7z\xbc\xaf\x27\x1c"sv, "a 7z archive, not a structure file"},
    };
    for (const auto& [signature, kind] : kSignatures)
        if (startsWith(head, size, signature)) return kind;
    if (size >= 10 && startsWith(head, size, "BZh") && head[3] >= '1' && head[3] <= '9' &&
        startsWith(head + 4, size - 4, "1AY&SY"))
        return "bzip2-compressed; decompress it first";
    // Text may hold a stray control character (a NUL in a name); binary data is full of them.
    size_t control = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = head[i];
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') ||
            c == 0x7F)
            ++control;
    }
    return control * 16 > size ? "binary data, not a structure file" : "";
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

std::string Quoted(const std::string& text) {
    std::string out;
    const size_t n = std::min(text.size(), kQuoteLength);
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return text.size() > n ? out + "..." : out;
}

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
    BoundedLines lines(reader);
    std::string line;
    for (int i = 0; i < kDetectLines && lines.Next(line); ++i) {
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
    bool cut = false;  // reading ended at an overlong line

    // Counts the next record; true when the shard takes it.
    bool takeNext(const Shard& shard) {
        ++index;
        if (progress && index % kProgressEvery == 0)
            std::fprintf(stderr, "\rqelchem: %s %3d%%", file.c_str(),
                         static_cast<int>(consumed * 100 / size));
        return shard.Takes(index);
    }
};

bool RecordWalker::Walk(const std::string& file, const std::function<void(const Record&)>& visit) {
    if (stopped_) return true;
    if (const std::string kind = binaryKind(file); !kind.empty()) {
        Warn(file + ": " + kind);
        failed_ = true;
        return false;
    }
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
    if (!anyText) {
        Warn(file + ": no records");
        return false;
    }
    // A file that holds text but no record of its format is most likely given the wrong format.
    if (src.index == 0 && !src.cut && !stopped_) {
        Warn(file + ": no record found");
        ++skipped_;
    }
    return true;
}

// Cuts the file into the text of single records: SD records end at "$$$$", clear-text records
// start at their marker, a molfile ends at "M  END". A record beyond kMaxRecordBytes is not held
// but passed over to its end. True when the file held any text.
bool RecordWalker::splitRecords(qel::TTextReader& reader, Source& src,
                                const std::function<void(const Record&)>& visit) {
    const bool clearText = src.format == Format::Contab || src.format == Format::Ctabg;
    BoundedLines lines(reader);
    std::string text, line, oversizedName;
    int64_t firstLine = 1;
    bool markerSeen = false, anyText = false, oversized = false;
    auto finish = [&] {
        if (!oversized) {
            handle(src, text, firstLine, visit);
        } else if (src.takeNext(options_.shard)) {
            refuse(src, firstLine, oversizedName,
                   ": more than " + std::to_string(kMaxRecordBytes >> 20) + " MiB of text");
        }
        text.clear();
        oversized = false;
    };
    while (!stopped_ && lines.Next(line)) {
        src.consumed += line.size() + 1;
        anyText = anyText || !blank(line);
        if (clearText && hasMarker(line, src.format)) {
            if (markerSeen)
                finish();
            else if (blank(text))
                text.clear();
            markerSeen = true;
        }
        if (text.empty() && !oversized) firstLine = lines.Number();
        if (!oversized && text.size() + line.size() >= kMaxRecordBytes) {
            oversized = true;
            oversizedName = nameIn(src.format, text);
            std::string().swap(text);
        }
        if (!oversized) {
            text += line;
            text += '\n';
        }
        if (src.format == Format::Sd && isRecordEnd(line)) finish();
        if (src.format == Format::Mol && line.rfind("M  END", 0) == 0) break;
    }
    if (lines.TooLong()) {
        Warn(src.file + ":" + std::to_string(lines.Number() + 1) + ": a line longer than " +
             std::to_string(kMaxLineBytes >> 20) +
             " MiB; not a structure file, the rest is skipped");
        ++skipped_;
        src.cut = true;
        return true;
    }
    if (!stopped_ && (oversized || (!blank(text) && (markerSeen || !clearText)))) finish();
    return anyText;
}

void RecordWalker::handle(Source& src, const std::string& text, int64_t line,
                          const std::function<void(const Record&)>& visit) {
    if (src.format == Format::Sd && blank(text)) return;
    if (!src.takeNext(options_.shard)) return;
    if (!readStructure(src.tab, src.format, text, src.items)) {
        const std::string& why = src.tab.GetReadError();
        refuse(src, line, nameIn(src.format, text), why.empty() ? " cannot be read" : ": " + why);
        return;
    }
    visit(Record{src.file, src.index, line, src.tab, src.items, src.format, text});
}

void RecordWalker::refuse(Source& src, int64_t line, const std::string& name,
                          const std::string& why) {
    const std::string shown = trimmed(name);
    Warn(src.file + ":" + std::to_string(line) + ": record " + std::to_string(src.index) +
         (shown.empty() ? "" : " (" + Quoted(shown) + ")") + why + ", skipped");
    ++skipped_;
}

int RecordWalker::ExitCode() const {
    if (failed_) return kExitFailure;
    return skipped_ > 0 ? kExitSkipped : kExitOk;
}

bool ReadFirstStructure(const std::string& file, TCTab& tab) {
    RecordWalker walker(ReadOptions{});
    bool found = false;
    const bool read = walker.Walk(file, [&](const Record& r) {
        tab.CopyFrom(r.tab);
        found = true;
        walker.Stop();
    });
    if (!found && read) Warn(file + ": no structure read");
    return found;
}

}  // namespace qelchem
