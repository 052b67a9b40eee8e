/*
 * Checks ReadLnStream, which returns one line of a TStringStream per call and sets eos once no
 * data is left. Each call leaves the stream positioned at the start of the next line. The cases
 * cover LF, CR LF and lone CR line ends, a missing final line end, kept empty lines, and a CR LF
 * split between reads. They also cover lines longer than one read and the maxLength cut.
 */
#include "maker/streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel::Streams {
namespace {

// All lines the way the structure readers loop: read, use, stop at the end report.
std::vector<std::string> readAll(const std::string& data, int maxLength = 0) {
    TStringStream stream(data);
    std::vector<std::string> lines;
    // eos starts false, so even an empty stream yields one empty line. The cap of 100 lines stops
    // the loop if end is never reported.
    bool eos = false;
    while (!eos && lines.size() < 100) lines.push_back(ReadLnStream(stream, eos, maxLength));
    return lines;
}

using Lines = std::vector<std::string>;

TEST(ReadLnStream, LineEndsAndTheLastLine) {
    const struct {
        const char* name;
        std::string data;
        Lines lines;
    } cases[] = {
        {"LF", "a\nbb\n", {"a", "bb"}},
        {"CR LF", "a\r\nbb\r\n", {"a", "bb"}},
        {"lone CR", "a\rbb", {"a", "bb"}},
        {"no final line end", "a\nbb", {"a", "bb"}},
        {"empty lines kept", "\n\r\n\nx", {"", "", "", "x"}},
        {"empty stream", "", {""}},
        {"only a line end", "\r\n", {""}},
        {"CR LF across a chunk", std::string(511, 'x') + "\r\ny", {std::string(511, 'x'), "y"}},
        {"long line", std::string(2000, 'q') + "\nz", {std::string(2000, 'q'), "z"}},
    };
    for (const auto& c : cases) EXPECT_EQ(readAll(c.data), c.lines) << c.name;
}

TEST(ReadLnStream, LeavesTheStreamAtTheNextLine) {
    TStringStream stream("first\r\nsecond\nthird");
    bool eos = true;
    EXPECT_EQ(ReadLnStream(stream, eos), "first");
    EXPECT_FALSE(eos);
    // 7 is "first" (5 bytes) plus CR LF (2 bytes), so the LF after the CR is consumed too.
    EXPECT_EQ(stream.GetPosition(), 7);
    EXPECT_EQ(ReadLnStream(stream, eos), "second");
    EXPECT_FALSE(eos);
    EXPECT_EQ(ReadLnStream(stream, eos), "third");
    EXPECT_TRUE(eos);
    // A read after the end returns an empty line and leaves eos true.
    EXPECT_EQ(ReadLnStream(stream, eos), "");
    EXPECT_TRUE(eos);
}

TEST(ReadLnStream, MaxLengthCutsButSkipsTheRestOfTheLine) {
    // With maxLength 3, "abcdef" gives "abc". The rest of that line is skipped, so the next call
    // returns "gh", not "def".
    EXPECT_EQ(readAll("abcdef\ngh\n", 3), (Lines{"abc", "gh"}));
    // Lines many chunks long, also with CR LF split across chunks, are dropped as they are read.
    EXPECT_EQ(readAll(std::string(5000, 'q') + "\nz", 3), (Lines{"qqq", "z"}));
    EXPECT_EQ(readAll(std::string(1023, 'q') + "\r\nz\r", 3), (Lines{"qqq", "z"}));
}

}  // namespace
}  // namespace qel::Streams
