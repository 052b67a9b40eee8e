#include "platform/core/textfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace qel {
namespace {

std::vector<std::string> readLines(const std::string& text) {
    TStringStream s(text);
    TTextReader r;
    r.Attach(s);
    std::vector<std::string> lines;
    std::string line;
    while (r.ReadLn(line)) lines.push_back(line);
    EXPECT_TRUE(r.Eof());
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
    for (const auto& [text, lines] : cases) EXPECT_EQ(readLines(text), lines) << text;
}

TEST(TextReader, LinesAcrossChunkBoundaries) {
    // A CR LF split between two chunks is one line end; a line may span several chunks.
    const std::string first(65535, 'a');
    const std::string longLine(200000, 'b');
    EXPECT_EQ(readLines(first + "\r\n" + longLine + "\r\nend"), (Lines{first, longLine, "end"}));
}

TEST(TextReader, LineNumberCountsEachKindOfLineEnd) {
    TStringStream s("a\r\nb\rc\nd");
    TTextReader r;
    r.Attach(s);
    std::string line;
    std::vector<int64_t> numbers;
    do numbers.push_back(r.LineNumber());
    while (r.ReadLn(line));
    EXPECT_EQ(numbers, (std::vector<int64_t>{1, 2, 3, 4, 4}));
}

TEST(TextReader, TypedReadsSkipBlanksAndStopAtBadText) {
    TStringStream s("  12\t-7\r\n  3.5e2 x 4\n12abc 1e nan 1.2.3 99999999999 $1F");
    TTextReader r;
    r.Attach(s);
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
    TStringStream s(std::string(65533, ' ') + "12345 6.25");
    TTextReader r;
    r.Attach(s);
    int32_t i = 0;
    double d = 0;
    ASSERT_TRUE(r.ReadInt(i));
    EXPECT_EQ(i, 12345);
    ASSERT_TRUE(r.ReadReal(d));
    EXPECT_EQ(d, 6.25);
}

TEST(TextReader, CharsAndCharsStopAtLineEnd) {
    TStringStream s("abcdef\r\nxyz");
    TTextReader r;
    r.Attach(s);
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
    const Lines lines = readLines(bytes);
    size_t chars = 0;
    for (const auto& l : lines) chars += l.size();
    size_t crlf = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) crlf += bytes[i] == '\r' && bytes[i + 1] == '\n';
    EXPECT_EQ(chars + ends + crlf, bytes.size());
    EXPECT_GE(lines.size(), ends);
}

// Lines as views: a line end split between chunks, lines cut at maxLength and passed over to
// their end, and a budget that stops a line short.
TEST(TextReader, LineViews) {
    const std::string first(65535, 'a'), longLine(200000, 'b');
    TStringStream s(first + "\r\n" + longLine + "\nxy\rlast");
    TTextReader r;
    r.Attach(s);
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
