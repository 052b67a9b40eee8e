#include "platform/core/textfile.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace qel {
namespace {

// A copy of a text that ends just before a page that cannot be read: reading past its end
// crashes.
class GuardedText {
  public:
    explicit GuardedText(std::string_view text) {
        const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        size_ = (text.size() + page - 1) / page * page + page;
        base_ = static_cast<char*>(
            ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        char* const guard = base_ + size_ - page;
        ::mprotect(guard, page, PROT_NONE);
        if (!text.empty()) std::memcpy(guard - text.size(), text.data(), text.size());
        view_ = std::string_view(guard - text.size(), text.size());
    }
    ~GuardedText() { ::munmap(base_, size_); }
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;
    std::string_view View() const { return view_; }

  private:
    char* base_ = nullptr;
    size_t size_ = 0;
    std::string_view view_;
};

// Every reader is tried on each of its sources: a file, a stream, and the text in place, alone
// or followed by bytes that may be read but are not part of it.
enum class Kind { File, Stream, InPlace };
struct Source {
    const char* name;
    Kind kind;
    size_t readablePast = 0;
};
constexpr Source kSources[] = {
    {"file", Kind::File},
    {"stream", Kind::Stream},
    {"in place", Kind::InPlace},
    {"in place, 20 bytes past", Kind::InPlace, 20},
    {"in place, 64 bytes past", Kind::InPlace, 64},
};
constexpr const Source& kStream = kSources[1];

// Line ends, so that reading them as part of the text shows.
std::string followingBytes(size_t n) {
    std::string bytes;
    while (bytes.size() < n) bytes += "\r\n\n\r";
    return bytes.substr(0, n);
}

// A reader over a text from one source.
class Opened {
  public:
    Opened(const std::string& text, const Source& source)
        : stream_(text), guarded_(text + followingBytes(source.readablePast)) {
        if (source.kind == Kind::Stream) reader.Attach(stream_);
        if (source.kind == Kind::InPlace)
            reader.AttachText(guarded_.View().substr(0, text.size()), source.readablePast);
        if (source.kind != Kind::File) return;
        std::ofstream(dir_.Path("t.txt"), std::ios::binary) << text;
        EXPECT_TRUE(reader.Open(dir_.Path("t.txt")));
    }
    TTextReader reader;

  private:
    test::TempDir dir_;
    TStringStream stream_;
    GuardedText guarded_;
};

std::vector<std::string> readLines(const std::string& text, const Source& source) {
    Opened o(text, source);
    std::vector<std::string> lines;
    std::string line;
    while (o.reader.ReadLn(line)) lines.push_back(line);
    EXPECT_TRUE(o.reader.Eof());
    return lines;
}

using Lines = std::vector<std::string>;

TEST(TextReader, LineEnds) {
    const std::pair<std::string, Lines> cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r", {"a"}},
        {"", {}},
        {"\n", {""}},
        {std::string("x\0y\n\0", 5), {std::string("x\0y", 3), std::string(1, '\0')}},
    };
    for (const Source& source : kSources)
        for (const auto& [text, lines] : cases)
            EXPECT_EQ(readLines(text, source), lines) << source.name << ": " << text;
}

TEST(TextReader, LinesAcrossChunkBoundaries) {
    // A CR LF split between two chunks is one line end; a line may span several chunks.
    const std::string first(65535, 'a');
    const std::string longLine(200000, 'b');
    for (const Source& source : kSources)
        EXPECT_EQ(readLines(first + "\r\n" + longLine + "\r\nend", source),
                  (Lines{first, longLine, "end"}))
            << source.name;
}

TEST(TextReader, LineNumberCountsEachKindOfLineEnd) {
    for (const Source& source : kSources) {
        Opened o("a\r\nb\rc\nd", source);
        std::string line;
        std::vector<int64_t> numbers;
        do numbers.push_back(o.reader.LineNumber());
        while (o.reader.ReadLn(line));
        EXPECT_EQ(numbers, (std::vector<int64_t>{1, 2, 3, 4, 4})) << source.name;
    }
}

TEST(TextReader, TypedReadsSkipBlanksAndStopAtBadText) {
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.name);
        Opened o("  12\t-7\r\n  3.5e2 x 4\n12abc 1e nan 1.2.3 99999999999 $1F", source);
        TTextReader& r = o.reader;
        int32_t i = 0;
        double d = 0;
        ASSERT_TRUE(r.ReadInt(i));
        EXPECT_EQ(i, 12);
        ASSERT_TRUE(r.ReadInt(i));
        EXPECT_EQ(i, -7);
        ASSERT_TRUE(r.ReadReal(d));
        EXPECT_EQ(d, 350);
        EXPECT_EQ(r.LineNumber(), 2);
        EXPECT_FALSE(r.ReadInt(i));
        std::string text;
        ASSERT_TRUE(r.ReadChars(1, text));  // the failed read left the x in place
        EXPECT_EQ(text, "x");
        ASSERT_TRUE(r.ReadInt(i));
        EXPECT_EQ(i, 4);
        for (const char* bad : {"12abc", "1e", "nan", "1.2.3"}) {
            EXPECT_FALSE(r.ReadInt(i)) << bad;
            EXPECT_FALSE(r.ReadReal(d)) << bad;
            ASSERT_TRUE(r.ReadChars(static_cast<int>(std::string(bad).size()), text));
            EXPECT_EQ(text, bad);
        }
        EXPECT_FALSE(r.ReadInt(i));  // beyond 32 bits
        ASSERT_TRUE(r.ReadReal(d));
        EXPECT_EQ(d, 99999999999.0);
        ASSERT_TRUE(r.ReadInt(i));
        EXPECT_EQ(i, 31);
        EXPECT_FALSE(r.ReadInt(i));
        EXPECT_TRUE(r.Eof());
    }
}

TEST(TextReader, RealsUseThePointWhateverTheSeparator) {
    DecimalSeparator = ',';
    TStringStream s("1.5 2,5");
    TTextReader r;
    r.Attach(s);
    double d = 0;
    EXPECT_TRUE(r.ReadReal(d));
    EXPECT_EQ(d, 1.5);
    EXPECT_FALSE(r.ReadReal(d));
    DecimalSeparator = '.';
}

TEST(TextReader, NumberAcrossChunkBoundary) {
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.name);
        Opened o(std::string(65533, ' ') + "12345 6.25", source);
        int32_t i = 0;
        double d = 0;
        ASSERT_TRUE(o.reader.ReadInt(i));
        EXPECT_EQ(i, 12345);
        ASSERT_TRUE(o.reader.ReadReal(d));
        EXPECT_EQ(d, 6.25);
    }
}

TEST(TextReader, CharsAndCharsStopAtLineEnd) {
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.name);
        Opened o("abcdef\r\nxyz", source);
        TTextReader& r = o.reader;
        std::string t;
        ASSERT_TRUE(r.ReadChars(3, t));
        EXPECT_EQ(t, "abc");
        ASSERT_TRUE(r.ReadChars(10, t));
        EXPECT_EQ(t, "def");
        EXPECT_TRUE(r.Eoln());
        ASSERT_TRUE(r.ReadChars(2, t));
        EXPECT_EQ(t, "");
        char c = 0;
        ASSERT_TRUE(r.ReadChar(c));
        EXPECT_EQ(c, '\n');  // CR LF reads as one line end
        EXPECT_EQ(r.LineNumber(), 2);
        ASSERT_TRUE(r.ReadChars(2, t));
        EXPECT_EQ(t, "xy");
        ASSERT_TRUE(r.ReadChar(c));
        EXPECT_EQ(c, 'z');
        EXPECT_TRUE(r.Eof());
        EXPECT_TRUE(r.Eoln());
        EXPECT_FALSE(r.ReadChar(c));
        EXPECT_FALSE(r.ReadChars(1, t));
    }
}

TEST(TextReader, GarbageKeepsEveryByte) {
    // Whatever the bytes, the lines and the line ends between them account for all of them.
    std::string bytes;
    uint32_t x = 12345;
    for (int i = 0; i < 300000; ++i) {
        x = x * 1103515245u + 12345u;
        bytes += static_cast<char>(x >> 24);
    }
    size_t ends = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++ends;
    size_t crlf = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) crlf += bytes[i] == '\r' && bytes[i + 1] == '\n';
    for (const Source& source : kSources) {
        const Lines lines = readLines(bytes, source);
        size_t chars = 0;
        for (const auto& l : lines) chars += l.size();
        EXPECT_EQ(chars + ends + crlf, bytes.size()) << source.name;
        EXPECT_GE(lines.size(), ends) << source.name;
    }
}

// Lines as views: a line end split between chunks, lines cut at maxLength and passed over to
// their end, and a budget that stops a line short.
TEST(TextReader, LineViews) {
    const std::string first(65535, 'a'), longLine(200000, 'b');
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.name);
        Opened o(first + "\r\n" + longLine + "\nxy\rlast", source);
        TTextReader& r = o.reader;
        std::string_view line;
        EXPECT_EQ(r.ReadLine(line, 70000, 1000000), first.size() + 1);
        EXPECT_EQ(line, first);
        EXPECT_EQ(r.ReadLine(line, 10, 1000000), longLine.size() + 1);
        EXPECT_EQ(line, longLine.substr(0, 10));
        EXPECT_EQ(r.LineNumber(), 3);
        EXPECT_EQ(r.ReadLine(line, 10, 1), 1u);  // the budget stops it after one character
        EXPECT_EQ(line, "x");
        EXPECT_EQ(r.ReadLine(line, 10, 100), 2u);
        EXPECT_EQ(line, "y");
        EXPECT_EQ(r.ReadLine(line, 10, 100), 4u);
        EXPECT_EQ(line, "last");
        EXPECT_EQ(r.ReadLine(line, 10, 100), 0u);
        EXPECT_TRUE(r.Eof());
    }
}

// The first line of BufferedLines, taken as a reader that cuts them itself takes it: searching
// up to 64 bytes past their end.
std::string cutBufferedLine(TTextReader& r) {
    const std::string_view lines = r.BufferedLines();
    if (lines.empty()) return "";
    volatile char past = lines.data()[lines.size() + 63];
    static_cast<void>(past);
    size_t n = lines.find_first_of("\r\n");
    if (n == std::string_view::npos) {
        ADD_FAILURE() << "buffered lines without a line end";
        r.Consume(lines.size(), 0);
        return "";
    }
    n += lines[n] == '\r' && n + 1 < lines.size() && lines[n + 1] == '\n';
    r.Consume(n + 1, 1);
    return "cut " + std::string(lines.substr(0, n + 1));
}

std::string lineView(TTextReader& r, size_t maxLength, size_t budget) {
    std::string_view view;
    const size_t used = r.ReadLine(view, maxLength, budget);
    return std::to_string(used) + " " + std::string(view);
}

// One read of each kind in turn, as text.
std::string readStep(TTextReader& r, int step) {
    std::string text;
    int32_t number = 0;
    char c = 0;
    switch (step % 7) {
        case 0:
            return cutBufferedLine(r);
        case 1:
            return lineView(r, 5, 1000000);
        case 2:
            return r.ReadInt(number) ? std::to_string(number) : "no number";
        case 3:
            r.ReadChars(3, text);
            return "chars " + text;
        case 4:
            r.ReadChar(c);
            return "char " + std::string(1, c);
        case 5:
            return lineView(r, 80, 3);
        default:
            r.ReadLn(text);
            return "line " + text;
    }
}

// What a run of mixed reads sees, with the line numbers and line ends met.
std::string readTrace(TTextReader& r) {
    std::string trace;
    for (int step = 0; !r.Eof(); ++step) {
        trace += std::to_string(r.LineNumber()) + (r.Eoln() ? "$:" : ":");
        trace += readStep(r, step) + "\n";
    }
    return trace + "end at " + std::to_string(r.LineNumber());
}

// Every way of reading sees the same whatever the source, also where a text read in place is
// copied: its last 64 bytes and the line they end, cut anywhere, CR LF and long lines there.
TEST(TextReader, SourcesReadAlike) {
    std::string mixed;
    for (int i = 0; i < 40; ++i)
        mixed += std::to_string(i * 37) + (i % 3 == 0 ? " a\r\n" : i % 3 == 1 ? "\n" : " 5\r");
    std::vector<std::string> texts;
    for (size_t n = 0; n <= mixed.size(); ++n) texts.push_back(mixed.substr(0, n));
    const std::string longLine(70000, 'x');
    for (const std::string& tail :
         std::vector<std::string>{"", "\n", "\r\n", "\r", "\r\n" + mixed.substr(0, 100)}) {
        texts.push_back(mixed + longLine + tail);
        texts.push_back(longLine + "\r\n" + mixed.substr(0, 62) + tail);
        texts.push_back(std::string(65535, 'y') + "\r\n" + std::string(65534, 'z') + tail);
    }
    for (const std::string& text : texts) {
        Opened stream(text, kStream);
        const std::string expected = readTrace(stream.reader);
        for (const Source& source : kSources) {
            if (&source == &kStream) continue;
            Opened o(text, source);
            ASSERT_EQ(readTrace(o.reader), expected) << source.name << ": " << text;
        }
    }
}

// A reader that cuts the buffered lines itself, taking a few at a time, gets every line of a
// text many buffers long back, from every source: the end of the buffered lines follows each
// refill of the buffer, also one that leaves the buffer as full as before, after a buffer that
// ended with a line.
TEST(TextReader, BufferedLinesFollowEveryRefill) {
    std::string varied, aligned;
    for (int i = 0; varied.size() < 300000; ++i)
        varied += std::string(1 + i * 7 % 97, 'a' + i % 26) + '\n';
    for (int i = 0; i < 1024; ++i) aligned += std::string(63, 'a' + i % 26) + '\n';
    for (int i = 0; i < 2000; ++i) aligned += std::string(99, 'a' + i % 26) + '\n';
    for (const std::string& text : {varied, aligned})
        for (const Source& source : kSources) {
            Opened o(text, source);
            std::string read;
            for (int step = 0; !o.reader.Eof(); ++step) {
                const std::string_view lines = o.reader.BufferedLines();
                ASSERT_FALSE(lines.empty()) << source.name;
                ASSERT_EQ(lines.back(), '\n') << source.name;
                // One to six of the lines buffered, all of them when fewer are.
                size_t taken = 0;
                int count = 0;
                for (; count < 1 + step % 6 && taken < lines.size(); ++count)
                    taken = lines.find('\n', taken) + 1;
                read += lines.substr(0, taken);
                o.reader.Consume(taken, count);
            }
            EXPECT_EQ(read, text) << source.name;
        }
}

// A detached stream stands just after the last line read, also when its CR LF was split between
// two chunks, so the next reader of the stream goes on from there.
TEST(TextReader, DetachLeavesTheStreamAfterTheLastLineRead) {
    for (const size_t length : {size_t{3}, size_t{65535}}) {
        SCOPED_TRACE(length);
        const std::string first(length, 'a');
        TStringStream s(first + "\r\nnext\r\nrest");
        TTextReader r;
        r.Attach(s);
        std::string_view line;
        ASSERT_GT(r.ReadLine(line, 100000, 100000), 0u);
        EXPECT_EQ(line, first);
        r.Detach();
        EXPECT_EQ(s.GetPosition(), static_cast<int64_t>(length + 2));
        r.Attach(s);
        std::string text;
        ASSERT_TRUE(r.ReadLn(text));
        EXPECT_EQ(text, "next");
    }
}

TEST(TextReader, FilesAndClosedReaders) {
    test::TempDir dir;
    TTextReader r;
    EXPECT_FALSE(r.IsOpen());
    EXPECT_TRUE(r.Eof());
    std::string line = "kept?";
    EXPECT_FALSE(r.ReadLn(line));
    EXPECT_FALSE(r.Open(dir.Path("missing")));
    EXPECT_FALSE(r.Open(dir.Path("")));  // a folder
    std::ofstream(dir.Path("f.txt"), std::ios::binary) << "one\r\ntwo";
    ASSERT_TRUE(r.Open(dir.Path("f.txt")));
    ASSERT_TRUE(r.ReadLn(line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(r.ReadLn(line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(r.ReadLn(line));
    r.Close();
    EXPECT_FALSE(r.IsOpen());
    r.AttachText("");  // an empty text is open, at its end
    EXPECT_TRUE(r.IsOpen());
    EXPECT_TRUE(r.Eof());
    r.Detach();
    EXPECT_FALSE(r.IsOpen());
}

TEST(TextWriter, WritesOnCloseOnly) {
    test::TempDir dir;
    const std::string name = dir.Path("out.txt");
    std::ofstream(name) << "old";
    {
        TTextWriter w;
        ASSERT_TRUE(w.Open(name));
        w.WriteLn("never");
        EXPECT_EQ(test::FileText(name), "old");
    }  // destroyed without Close: discarded
    EXPECT_EQ(test::FileText(name), "old");
    EXPECT_EQ(dir.Names(), Lines{"out.txt"});
    TTextWriter w;
    ASSERT_TRUE(w.Open(name));
    w.Write("a");
    w.WriteLn("b");
    w.SetLineBreak("\r\n");
    w.WriteLn(std::string(100000, 'c'));
    w.WriteLn();
    ASSERT_TRUE(w.Close());
    EXPECT_EQ(test::FileText(name), "ab\n" + std::string(100000, 'c') + "\r\n\r\n");
    EXPECT_EQ(dir.Names(), Lines{"out.txt"});
    EXPECT_FALSE(w.Close());  // nothing open any more
}

TEST(TextWriter, FailureKeepsTheOldFile) {
    test::TempDir dir;
    const std::string name = dir.Path("out.txt");
    std::ofstream(name) << "old";
    TTextWriter missing;
    EXPECT_FALSE(missing.Open(dir.Path("none/out.txt")));
    missing.WriteLn("x");
    EXPECT_FALSE(missing.Close());

    {
        test::FileSizeLimit limit(1000);
        TTextWriter w;
        EXPECT_TRUE(w.Open(name));
        w.WriteLn(std::string(200000, 'x'));
        EXPECT_FALSE(w.Close());
    }
    EXPECT_EQ(test::FileText(name), "old");
    EXPECT_EQ(dir.Names(), Lines{"out.txt"});
}

}  // namespace
}  // namespace qel
