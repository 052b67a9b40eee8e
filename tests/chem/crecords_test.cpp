/*
 * Tests a cutter that splits SD, molfile and clear-text CONTAB or CTABG text into whole records.
 * Text can be pushed in chunks through Feed and End, or pulled by the cutter from a stream. Each
 * table case is run fed a byte at a time, in chunks of several sizes, and through a stream that
 * yields three bytes per read; every way must give the same records and the same record ends.
 * Further tests cover oversized records, over-long lines, read errors, format detection (with the
 * cutter holding pieces back until the format is known), record names, format names and the line
 * cursor.
 */
#include "chem/crecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/streams.h"
#include "tests/support/trickle_stream.h"

namespace qel::Crecords {
namespace {

using qel::test::TrickleStream;

// Pushes text step bytes at a time and drains every ready piece after each Feed. The last chunk
// may be shorter than step, since substr clips it to the text.
std::vector<Piece> pushed(RecordFormat format, const std::string& text, size_t step) {
    Cutter cutter(format);
    std::vector<Piece> pieces;
    Piece piece;
    for (size_t p = 0; p < text.size(); p += step) {
        cutter.Feed(std::string_view(text).substr(p, step));
        while (cutter.Next(piece)) pieces.push_back(piece);
    }
    // End tells the cutter no more text follows, so a trailing record with no closing line, such
    // as "second\nM  END\n", can still come out.
    cutter.End();
    while (cutter.Next(piece)) pieces.push_back(piece);
    return pieces;
}

// Here the cutter reads the stream itself, and Next alone drives the reading until it returns
// false.
std::vector<Piece> pulled(RecordFormat format, TStream& in) {
    Cutter cutter(in, format);
    std::vector<Piece> pieces;
    Piece piece;
    while (cutter.Next(piece)) pieces.push_back(piece);
    return pieces;
}

std::string joined(const std::vector<std::string>& records) {
    std::string all;
    for (const std::string& r : records) all += r;
    return all;
}

// The records are given in order and byte for byte; joined, they form the input text.
struct CutCase {
    const char* what;
    RecordFormat format;
    std::vector<std::string> records;  // as the cutter must give them
    // Appended past the records to build the input; the joined pieces must still equal the records
    // alone, so none of it may appear in a piece.
    std::string after = "";            // text past the end that is no record's
};

const CutCase kCutCases[] = {
    {"SD records end with their $$$$ line",
     RecordFormat::Sd,
     {"first\nM  END\n> <A>\n1\n\n$$$$\n", "second\nM  END\n$$$$   \n", "third\n$$$$\n"}},
    {"CR LF and lone CR line ends",
     RecordFormat::Sd,
     {"first\r\nM  END\r\n$$$$\r\n", "second\rM  END\r$$$$\r", "third\r\n$$$$\t\r\n"}},
    {"the last record needs no $$$$ line", RecordFormat::Sd, {"first\n$$$$\n", "second\nM  END\n"}},
    {"$$$$ inside a line ends nothing; at a line's start it ends the record",
     RecordFormat::Sd,
     {"a $$$$\n$$$$x\n", "$$$$\n", "b\n$$$$"}},
    {"clear-text records start at their marker line, the first with the text before it",
     RecordFormat::Contab,
     {"prologue\n/CONTAB 5 2\nxone\n1 6\n", "  /CONTAB 5 2\nxtwo\n", "/CONTAB 3 1\r\nx\r\n"}},
    {"the other marker is text in a /CTABG file",
     RecordFormat::Ctabg,
     {"/CTABG 1\n/CONTAB\n", "/CTABG 2\n"}},
    {"molfiles end at M  END, one after another",
     RecordFormat::Mol,
     {"mol\n\n\n  1  0\nM  END\r\n", "next\nM  END   \n", "last\nM  END"}},
};

// Lets gtest name each parameter by its description rather than dumping the struct's bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.what; }

class CutterCases : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutterCases, PiecesAreWholeRecordsWhateverTheChunks) {
    const CutCase& c = GetParam();
    const std::string text = joined(c.records) + c.after;
    std::set<size_t> recordEnds;
    size_t end = 0;
    // Offsets at which each record ends in the joined text; records of 5 and 3 bytes give {5, 8}.
    for (const std::string& r : c.records) recordEnds.insert(end += r.size());

    // Fed a byte at a time, every record comes out on its own as soon as it is whole.
    std::vector<std::string> single;
    for (const Piece& p : pushed(c.format, text, 1)) {
        EXPECT_EQ(p.kind, Piece::Records);
        single.push_back(p.text);
    }
    EXPECT_EQ(single, c.records) << c.what;

    // Any other way, pieces hold whole records and tell where each ends.
    auto expectWholeRecords = [&](const std::vector<Piece>& pieces, const std::string& how) {
        std::string all;
        std::set<size_t> ends;
        for (const Piece& p : pieces) {
            EXPECT_EQ(p.kind, Piece::Records) << c.what << how;
            // A piece's ends are offsets within its own text; adding the length of everything
            // before it makes them offsets in the whole text, comparable with recordEnds.
            for (const size_t e : p.ends) ends.insert(all.size() + e);
            all += p.text;
            // A piece may hold several records but must end at a record end, so its last end
            // equals its length.
            EXPECT_TRUE(!p.ends.empty() && p.ends.back() == p.text.size()) << c.what << how;
        }
        EXPECT_EQ(all, joined(c.records)) << c.what << how;
        EXPECT_EQ(ends, recordEnds) << c.what << how;
    };
    for (const size_t step : {2, 3, 5, 64})
        expectWholeRecords(pushed(c.format, text, step), ", fed by " + std::to_string(step));
    TrickleStream trickle(text, 3);
    expectWholeRecords(pulled(c.format, trickle), ", read 3 bytes at a time");
}

INSTANTIATE_TEST_SUITE_P(Crecords, CutterCases, ::testing::ValuesIn(kCutCases));

std::string linesOf(size_t count, const std::string& line) {
    std::string text;
    text.reserve(count * line.size());
    for (size_t i = 0; i < count; ++i) text += line;
    return text;
}

TEST(Cutter, PassesOverARecordTooLargeToHoldAndGoesOn) {
    // Each line is 8 bytes, so kMaxRecordBytes / 8 + 2 of them exceed the limit by more than one
    // line whatever its remainder.
    const size_t lines = kMaxRecordBytes / 8 + 2;
    const std::string huge = "huge\n" + linesOf(lines, "C 1 2 3\n") + "$$$$\n";
    const std::string text = "small\n$$$$\n" + huge + "after\n$$$$\n";
    // One chunk of 1 MiB and then the whole text in one Feed, so the oversized record is met both
    // across chunks and all at once.
    for (const size_t step : {size_t{1} << 20, text.size()}) {
        const std::vector<Piece> pieces = pushed(RecordFormat::Sd, text, step);
        ASSERT_EQ(pieces.size(), 3u) << step;
        EXPECT_EQ(pieces[0].text, "small\n$$$$\n");
        EXPECT_EQ(pieces[1].kind, Piece::Oversized);
        // The oversized piece still carries the record's first line, enough for NameIn to find
        // "huge".
        EXPECT_EQ(NameIn(RecordFormat::Sd, pieces[1].text), "huge");
        // The count includes the name line and the closing $$$$ line as well as the C lines.
        EXPECT_EQ(pieces[1].lines, static_cast<int64_t>(lines) + 2);
        EXPECT_EQ(pieces[2].kind, Piece::Records);
        EXPECT_EQ(pieces[2].text, "after\n$$$$\n");
    }
}

// A line longer than kMaxRecordBytes ends the cutting: one LongLine piece comes out and nothing
// after it, not even the records before it.
TEST(Cutter, EndsAtALineTooLongToBeText) {
    const std::string text =
        "name\r\nsecond\n" + std::string(kMaxRecordBytes + 1, 'x') + "\n$$$$\nafter\n$$$$\n";
    TViewStream view(text);
    for (const std::vector<Piece>& pieces :
         {pushed(RecordFormat::Sd, text, size_t{1} << 20), pulled(RecordFormat::Sd, view)}) {
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].kind, Piece::LongLine);
        EXPECT_EQ(pieces[0].lines, 2);  // the lines before the long one
    }
}

// The stream fails two bytes into "broken", so the records piece ends with the unfinished "br" and
// the error comes as a piece of its own.
TEST(Cutter, AReadErrorComesAfterTheRecordsBeforeIt) {
    const std::string text = "a\n$$$$\nb\n$$$$\nbroken";
    TrickleStream damaged(text, 4, text.find("broken") + 2);
    const std::vector<Piece> pieces = pulled(RecordFormat::Sd, damaged);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, "a\n$$$$\nb\n$$$$\nbr");
    EXPECT_EQ(pieces[1].kind, Piece::ReadError);
    EXPECT_EQ(pieces[1].text, "damaged data");
}

// Up to the blank line after M  END, the text could be a molfile followed by another, or an SD
// record with data to come; only the $$$$ line settles it as SD.
TEST(Cutter, ToldFormatWaitsForEnoughText) {
    Cutter cutter(RecordFormat::Detect);
    Piece piece;
    // Up to the first record's end and past it: another molfile, or data of an SD record?
    cutter.Feed("x\n\n\n  0  0\nM  END\n\n");
    EXPECT_FALSE(cutter.Next(piece));
    cutter.Feed("> <A>\n1\n\n$$$$\n");
    ASSERT_TRUE(cutter.Next(piece));
    EXPECT_EQ(cutter.GetFormat(), RecordFormat::Sd);
    EXPECT_EQ(piece.text, "x\n\n\n  0  0\nM  END\n\n> <A>\n1\n\n$$$$\n");
}

// Each head is judged by its first record: a $$$$ line or a data item header makes it SD, while a
// record closed by M  END with another record or the end after it makes it Mol.
TEST(Crecords, DetectFormat) {
    const std::string manyLines = linesOf(400, "  1  2  1\n");
    const struct {
        std::string head;
        RecordFormat format;
    } cases[] = {
        {"name\n\n\n  1  0\nM  END\n$$$$\n", RecordFormat::Sd},
        {"name\r\nM  END\r\n  $$$$  \r\n", RecordFormat::Sd},
        {"name\nM  END\n> <MELTP>\n", RecordFormat::Sd},
        {"/CONTAB 5 2\n", RecordFormat::Contab},
        {"head /CTABG 1\n/CONTAB\n", RecordFormat::Ctabg},
        {"name\n\n\n  1  0\nM  END\n", RecordFormat::Mol},
        {"$$$$x\n", RecordFormat::Sd},
        {"name\nM  END\nnext\nM  END\n$$$$\n", RecordFormat::Mol},  // the first record decides
        {manyLines + "$$$$\n", RecordFormat::Sd},  // however long the first record is
    };
    for (const auto& c : cases) EXPECT_EQ(DetectFormat(c.head), c.format) << c.head;
}

// NameIn trims blanks and the line end from the first line of SD and Mol records, takes the line
// after the marker in CONTAB, and gives an empty name for empty text or a missing marker.
// ParseFormat accepts lowercase names only and leaves its output unchanged on failure.
TEST(Crecords, NamesAndFormatNames) {
    EXPECT_EQ(NameIn(RecordFormat::Sd, "  water \r\n  test\n"), "water");
    EXPECT_EQ(NameIn(RecordFormat::Mol, ""), "");
    EXPECT_EQ(NameIn(RecordFormat::Contab, "junk\n/CONTAB 3 1\r\n xEthanal\n1 6\n"), "xEthanal");
    EXPECT_EQ(NameIn(RecordFormat::Ctabg, "/CTABG 1"), "");
    EXPECT_EQ(NameIn(RecordFormat::Contab, "no marker\n"), "");

    RecordFormat f = RecordFormat::Mol;
    EXPECT_TRUE(ParseFormat("sdf", f));
    EXPECT_EQ(f, RecordFormat::Sd);
    EXPECT_TRUE(ParseFormat("auto", f));
    EXPECT_EQ(f, RecordFormat::Detect);
    EXPECT_FALSE(ParseFormat("SD", f));
    EXPECT_EQ(f, RecordFormat::Detect);
}

TEST(LineCursor, FindsLinesByNumberAcrossLineEnds) {
    LineCursor lines("one\r\ntwo\rthree\nfour");
    EXPECT_EQ(lines.Lines(2, 4), "two\rthree\n");
    EXPECT_EQ(lines.Lines(4, 9), "four");
    LineCursor longLines("a\nbbbb\ncc\n");
    EXPECT_EQ(longLines.LongLine(1, 4, 3), 2);
    EXPECT_EQ(longLines.LongLine(3, 4, 3), 4);
}

}  // namespace
}  // namespace qel::Crecords
