// Where the mark lines that end records are found: only at a line's start, whatever stands
// before the mark in the line or after it, however long the rest of its line, and however the
// text arrives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/crecords.h"
#include "tests/support/trickle_stream.h"

namespace qel::Crecords {
namespace {

using qel::test::TrickleStream;

// A case's records are joined into one text, and the cutter must hand each back with its mark line
// and line end, so any mark found in the wrong place shows up as records split or merged.
struct MarkCase {
    const char* what;
    RecordFormat format;
    std::vector<std::string> records;  // as the cutter must give them
};

const std::string kLongTail(40, 'x');

// Dollars inside a line, a mark after other text, an indented "  M  END" and "MM  END" must not
// end a record; only a mark at a line's start does, even with a long rest or no final line end.
const MarkCase kMarkCases[] = {
    {"a mark at the text's very start", RecordFormat::Sd, {"$$$$\n", "a\n$$$$\n"}},
    {"dollars inside lines and a mark after them",
     RecordFormat::Sd,
     {"a$b $$$$ $$$\n$$$ $$$$\nc$$$$\n$$$$\n", "d\n$$$$\n"}},
    {"a mark line with a long rest, LF, CR LF and lone CR",
     RecordFormat::Sd,
     {"a\n$$$$ " + kLongTail + "\n", "b\r\n$$$$" + kLongTail + "\r\n", "c\r$$$$" + kLongTail + "\r",
      "d\n$$$$" + kLongTail}},
    {"M lines that are not the end, and an end with a long rest",
     RecordFormat::Mol,
     {"Mg\n  M  END\nM  CHG  1\nM  END" + kLongTail + "\n", "next\nMM  END\nM  END\n"}},
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.what; }

class MarkCases : public ::testing::TestWithParam<MarkCase> {};

// Each end in piece.ends is an offset into the piece's text, just past a record, and the next
// record starts there; a piece's first record starts at 0.
std::vector<std::string> texts(Cutter& cutter) {
    std::vector<std::string> out;
    Piece piece;
    while (cutter.Next(piece)) {
        size_t begin = 0;
        for (const size_t end : piece.ends) {
            out.push_back(piece.text.substr(begin, end - begin));
            begin = end;
        }
    }
    return out;
}

TEST_P(MarkCases, RecordsEndAtMarkLinesOnly) {
    const MarkCase& c = GetParam();
    std::string text;
    for (const std::string& r : c.records) text += r;
    // Feeding by 1 byte splits every mark at every position; the whole text in one step leaves
    // nothing split.
    for (const size_t step : {size_t{1}, size_t{5}, size_t{17}, text.size()}) {
        Cutter fed(c.format);
        std::vector<std::string> got;
        for (size_t p = 0; p < text.size(); p += step) {
            fed.Feed(std::string_view(text).substr(p, step));
            // Records are collected after each Feed, so those given out before End are kept in
            // their order.
            for (std::string& r : texts(fed)) got.push_back(std::move(r));
        }
        fed.End();
        for (std::string& r : texts(fed)) got.push_back(std::move(r));
        EXPECT_EQ(got, c.records) << c.what << ", fed by " << step;

        // The same text is also pulled by a cutter built on a stream, with the same step handed to
        // the stream.
        TrickleStream in(text, step);
        Cutter pulled(in, c.format);
        EXPECT_EQ(texts(pulled), c.records) << c.what << ", read by " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Crecords, MarkCases, ::testing::ValuesIn(kMarkCases));

}  // namespace
}  // namespace qel::Crecords
