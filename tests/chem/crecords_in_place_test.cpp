// Text written in place into the record service (Room and Commit), and the lines of records
// taken from what the structure reader counted while reading them: both must give exactly the
// outcomes of text handed over by Feed and of lines counted byte by byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chem/crecords.h"
#include "chem/crecords_reader.h"
#include "platform/core/streams.h"
#include "tests/support/cut_outcomes.h"

namespace qel::Crecords {
namespace {

// An SD record of n carbons in a row, lines ending in eol; no final line end when last.
std::string sd(const std::string& name, int n, const std::string& eol = "\n") {
    char line[96];
    std::string text = name + eol + "  test" + eol + eol;
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000", n, n - 1);
    text += line + eol;
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%10.4f    0.0000    0.0000 C   0  0  0  0  0  0",
                      1.5 * i);
        text += line + eol;
    }
    for (int i = 1; i < n; ++i) {
        std::snprintf(line, sizeof line, "%3d%3d  1  0", i, i + 1);
        text += line + eol;
    }
    return text + "M  END" + eol + "> <NOTE>" + eol + "x" + eol + eol + "$$$$" + eol;
}

struct Seen {
    Outcome::Kind kind;
    int64_t index, line;
    std::string name, reason;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{" << int(s.kind) << ", " << s.index << ", line " << s.line << ", " << s.name
              << ", " << s.reason << "}";
}

void drain(RecordReader& reader, std::vector<Seen>& all) {
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    Outcome o;
    while (reader.Next(tab, extras, o))
        all.push_back({o.kind, o.index, o.line,
                       o.kind == Outcome::Read ? tab.GetStrucName() : o.name, o.reason});
}

// The line a record of the text starts at, counted byte by byte: records follow one another in
// the text; a clear-text record starts at its marker's line when only blank lines come before.
int64_t lineOf(RecordFormat format, const std::string& text, std::string_view record,
               size_t& from) {
    const size_t at = text.find(record, from);
    if (at == std::string::npos) return -1;
    from = at + record.size();
    size_t lead = 0;
    if (IsClearText(format)) {
        const size_t marker = record.find(MarkerOf(format));
        const size_t lineStart = record.substr(0, marker).find_last_of("\r\n");
        const size_t blank = lineStart == std::string_view::npos ? 0 : lineStart + 1;
        if (IsBlank(record.substr(0, blank))) lead = blank;
    }
    return 1 + LineEndsIn(std::string_view(text).substr(0, at + lead));
}

// Records read from a stream by RecordReader, each line checked against the count byte by byte.
std::vector<Seen> checkedLines(RecordFormat format, const std::string& text) {
    TViewStream in(text);
    RecordReader reader(in, format);
    std::vector<Seen> all;
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    Outcome o;
    size_t from = 0;
    while (reader.Next(tab, extras, o)) {
        if (!o.EndsText()) {
            EXPECT_EQ(o.line, lineOf(reader.GetFormat(), text, o.text, from));
        }
        all.push_back({o.kind, o.index, o.line,
                       o.kind == Outcome::Read ? tab.GetStrucName() : o.name, o.reason});
    }
    return all;
}

// The same records, numbered by the cutter as for reading on several threads.
std::vector<Seen> counted(RecordFormat format, const std::string& text) {
    std::vector<Seen> all;
    test::ForEachCutOutcome(
        text, format, {},
        [&](const Outcome& o, const Cstruct::TCTab& tab, const Cstruct::MolExtras&) {
            all.push_back({o.kind, o.index, o.line,
                           o.kind == Outcome::Read ? tab.GetStrucName() : o.name, o.reason});
        });
    return all;
}

// Handed over in steps, by Feed or written into Room of twice the step and committed.
std::vector<Seen> handedOver(RecordFormat format, const std::string& text, size_t step,
                             bool inPlace) {
    RecordReader reader(format);
    std::vector<Seen> all;
    for (size_t p = 0; p < text.size(); p += step) {
        const std::string_view bytes = std::string_view(text).substr(p, step);
        if (inPlace) {
            std::memcpy(reader.Room(2 * step), bytes.data(), bytes.size());
            reader.Commit(bytes.size());
        } else {
            reader.Feed(bytes);
        }
        drain(reader, all);
    }
    reader.End();
    drain(reader, all);
    return all;
}

std::string repeated(int count, const std::string& eol) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += i % 7 == 0 ? "broken" + eol + "$$$$" + eol
                           : sd("r" + std::to_string(i), 2 + i % 9, eol);
    return text;
}

struct TextCase {
    const char* what;
    RecordFormat format;
    std::string text;
};

// Records the reader reads to their end, refused ones it leaves early, blank lines between
// records, a last record without a line end, every kind of line end, and texts of many pieces.
const TextCase kTexts[] = {
    {"LF, refusals, blank lines", RecordFormat::Sd,
     sd("a", 2) + "broken\n$$$$\n\n\n" + sd("b", 3) + "\n" + sd("c", 4)},
    {"no line end after the last record end", RecordFormat::Sd,
     sd("a", 2) + sd("b", 3).substr(0, sd("b", 3).size() - 1)},
    {"CR LF", RecordFormat::Sd, sd("a", 2, "\r\n") + "bad\r\n$$$$\r\n" + sd("b", 3, "\r\n")},
    {"lone CR", RecordFormat::Sd, sd("a", 2, "\r") + "bad\r$$$$\r" + sd("b", 3, "\r")},
    {"text after the data items before the record end", RecordFormat::Sd,
     sd("a", 2).substr(0, sd("a", 2).size() - 5) + "stray\nmore\n$$$$\n" + sd("b", 2)},
    {"a record cut short at the text's end", RecordFormat::Sd,
     sd("a", 2) + sd("b", 5).substr(0, 120)},
    {"molfiles told from the text", RecordFormat::Detect,
     "first\n  t\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n    0.0000    0.0000    0.0000 C  "
     " 0  0\nM  END\nsecond\n  t\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n    0.0000    "
     "0.0000    0.0000 N   0  0\nM  END\n"},
    {"clear text with blank lines before its first marker", RecordFormat::Contab,
     "\n\n/CONTAB 5 2\n one\n1 6 12 0 0 0 0 0\n1 2 1\n2 6 12 0 0 1.3 0.75 0\n1 1 1\n"
     "/CONTAB 3 1\n two\n1 8 16 0 0 0 0 0\n0\n"},
    {"SMILES lines", RecordFormat::Smiles, "CCO ethanol\nC1CC1\nnot(smiles x\r\nc1ccccc1 b\n"},
    {"many pieces, LF", RecordFormat::Sd, repeated(3000, "\n")},
    {"many pieces, CR LF", RecordFormat::Sd, repeated(3000, "\r\n")},
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class InPlace : public ::testing::TestWithParam<TextCase> {};

TEST_P(InPlace, LinesTakenFromTheReaderAreTheLinesCountedByteByByte) {
    const TextCase& c = GetParam();
    const std::vector<Seen> checked = checkedLines(c.format, c.text);
    ASSERT_FALSE(checked.empty());
    EXPECT_EQ(counted(c.format, c.text), checked) << "numbered pieces";
}

TEST_P(InPlace, TextWrittenInPlaceGivesTheOutcomesOfTextFed) {
    const TextCase& c = GetParam();
    const std::vector<Seen> expected = checkedLines(c.format, c.text);
    for (const size_t step : {1, 7, 4096, 70000}) {
        EXPECT_EQ(handedOver(c.format, c.text, step, false), expected) << "fed by " << step;
        EXPECT_EQ(handedOver(c.format, c.text, step, true), expected) << "in place by " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Crecords, InPlace, ::testing::ValuesIn(kTexts));

// Room not committed is dropped whatever comes next: Feed, End or another Room.
TEST(InPlaceRoom, RoomNotCommittedIsDropped) {
    const std::string text = sd("a", 2) + sd("b", 3);
    const std::vector<Seen> expected = counted(RecordFormat::Sd, text);
    for (const int next : {0, 1, 2}) {
        RecordReader reader(RecordFormat::Sd);
        std::memset(reader.Room(64), '$', 64);
        if (next == 0) reader.Feed(text);
        if (next == 1) std::memcpy(reader.Room(text.size()), text.data(), text.size());
        if (next == 1) reader.Commit(text.size());
        if (next == 2) reader.Feed(text);
        if (next == 2) reader.Room(16);
        reader.End();
        std::vector<Seen> all;
        drain(reader, all);
        EXPECT_EQ(all, expected) << "next " << next;
    }
}

TEST(InPlaceRoom, ACommitBeyondTheRoomTakesOnlyTheRoom) {
    const std::string text = sd("a", 2);
    RecordReader reader(RecordFormat::Sd);
    std::memcpy(reader.Room(text.size()), text.data(), text.size());
    reader.Commit(text.size() + 1000);
    reader.End();
    std::vector<Seen> all;
    drain(reader, all);
    EXPECT_EQ(all, counted(RecordFormat::Sd, text));
}

// Without counting the cutter leaves firstIndex and firstLine alone; the piece reader's
// IndexAfter and LineAfter give the record and line each next piece starts at, as the counting
// cutter has them.
TEST(InPlaceLines, IndexAndLineAfterEachPieceAreTheNextPiecesFirst) {
    const std::string text = repeated(4000, "\r\n") + "\r\n\r\n";  // blank lines: no record
    TViewStream a(text), b(text);
    NumberingCutter counting(a, RecordFormat::Sd), silent(b, RecordFormat::Sd);
    silent.SetLineCounting(false);
    silent.SetRecordCounting(false);
    NumberedPiece expected, piece;
    PieceReader reader(ReadRules{}, LineNumbers::OnRequest);
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    Outcome o;
    int64_t line = 1, index = 1;
    int pieces = 0;
    while (counting.Next(expected)) {
        ASSERT_TRUE(silent.Next(piece));
        EXPECT_EQ(line, expected.firstLine) << "piece " << pieces;
        EXPECT_EQ(index, expected.firstIndex) << "piece " << pieces;
        piece.firstLine = line;
        piece.firstIndex = index;
        reader.Start(piece);
        while (reader.Next(tab, extras, o)) {
        }
        line = reader.LineAfter();
        index = reader.IndexAfter();
        ++pieces;
    }
    EXPECT_FALSE(silent.Next(piece));
    EXPECT_GT(pieces, 2);
    EXPECT_EQ(line, LineEndsIn(text) + 1);
    EXPECT_EQ(index, expected.firstIndex + expected.records);
}

}  // namespace
}  // namespace qel::Crecords
