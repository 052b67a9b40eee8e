// Line numbers of records in texts long enough for many pieces: a piece's lines are counted in
// one pass while it is cut and each record's on the thread that reads it, and both must agree
// with the lines the text has before each record, whatever its line ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chem/crecords.h"
#include "chem/crecords_reader.h"
#include "platform/core/streams.h"

namespace qel::Crecords {
namespace {

// An SD record of n carbons in a row, its lines ending in lineEnd; a record whose name starts
// with "bad" has no counts line and is refused.
std::vector<std::string> recordLines(const std::string& name, int n) {
    if (name.starts_with("bad")) return {name, "$$$$"};
    std::vector<std::string> lines = {name, "  test", ""};
    char line[96];
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000", n, n - 1);
    lines.emplace_back(line);
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%10.4f    0.0000    0.0000 C   0  0  0  0  0  0",
                      1.5 * i);
        lines.emplace_back(line);
    }
    for (int i = 1; i < n; ++i) {
        std::snprintf(line, sizeof line, "%3d%3d  1  0", i, i + 1);
        lines.emplace_back(line);
    }
    lines.insert(lines.end(), {"M  END", "> <NOTE>", "some text", "", "$$$$"});
    return lines;
}

struct Expected {
    std::string name;
    int64_t line;
};

struct LineEndCase {
    const char* what;
    const char* lineEnd;
};

// Over a megabyte: many pieces, with records cut at every offset within them; every ninth
// record is refused.
std::string manyRecords(const std::string& lineEnd, std::vector<Expected>& expected) {
    std::string text;
    int64_t lines = 0;
    for (int i = 1; i <= 6000; ++i) {
        const std::string name = (i % 9 == 0 ? "bad" : "r") + std::to_string(i);
        expected.push_back({name, lines + 1});
        for (const std::string& l : recordLines(name, 2 + i % 11)) {
            text += l + lineEnd;
            ++lines;
        }
    }
    return text;
}

class RecordLines : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(RecordLines, EveryRecordStartsAtTheLineTheTextHasItAt) {
    std::vector<Expected> expected;
    const std::string text = manyRecords(GetParam().lineEnd, expected);
    ASSERT_GT(text.size(), size_t{1} << 20);
    TViewStream in(text);
    RecordReader reader(in, RecordFormat::Sd);
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    Outcome o;
    size_t k = 0;
    for (; reader.Next(tab, extras, o); ++k) {
        ASSERT_LT(k, expected.size());
        const std::string name = o.kind == Outcome::Read ? tab.GetStrucName() : o.name;
        EXPECT_EQ(name, expected[k].name) << "record " << k + 1;
        EXPECT_EQ(o.line, expected[k].line) << expected[k].name;
        EXPECT_EQ(o.index, static_cast<int64_t>(k + 1));
    }
    EXPECT_EQ(k, expected.size());
}

// Lines counted on request only, for some records and not others: each answer is the line a
// reader counting every record gives, and refusals come with their lines all the same.
TEST_P(RecordLines, LinesCountedOnRequestAreTheLinesOfTheRecords) {
    std::vector<Expected> expected;
    const std::string text = manyRecords(GetParam().lineEnd, expected);
    TViewStream in(text);
    NumberingCutter cutter(in, RecordFormat::Sd);
    NumberedPiece piece;
    PieceReader reader({}, LineNumbers::OnRequest);
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    Outcome o;
    size_t k = 0;
    while (cutter.Next(piece)) {
        reader.Start(piece);
        for (; reader.Next(tab, extras, o); ++k) {
            ASSERT_LT(k, expected.size());
            if (o.kind != Outcome::Read) {
                EXPECT_EQ(o.line, expected[k].line) << expected[k].name;
            } else if (k % 3 == 1) {
                EXPECT_EQ(reader.LineOfLast(), expected[k].line) << expected[k].name;
                EXPECT_EQ(reader.LineOfLast(), expected[k].line) << "asked twice";
            }
        }
    }
    EXPECT_EQ(k, expected.size());
}

const LineEndCase kLineEnds[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"lone CR", "\r"}};

INSTANTIATE_TEST_SUITE_P(Crecords, RecordLines, ::testing::ValuesIn(kLineEnds),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

}  // namespace
}  // namespace qel::Crecords
