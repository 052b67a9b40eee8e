// The last pieces of an input split into parts: every record keeps its number and first line,
// however many parts, and the parts hold the piece's text exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/crecords.h"
#include "chem/crecords_reader.h"
#include "tests/tools/qelchem_run.h"
#include "tools/qelchem/piece_split.h"

namespace qelchem {
namespace {

using namespace qel::Crecords;

// An SD record of n carbons in a row, its lines ending with eol.
std::string record(const std::string& name, int n, const std::string& eol = "\n") {
    std::string text;
    // Each '\n' of the LF fixture is swapped for eol, so the same records can be checked with CR
    // LF line ends; every other byte is copied as it stands.
    for (const char c : qelchem_test::chainRecord(name, n))
        text += c == '\n' ? eol : std::string(1, c);
    return text;
}

// Ten records of different lengths, one of them damaged, blank lines at the end.
std::string text(const std::string& eol) {
    std::string all;
    // Record 6 is damaged: a name line "bad", blank lines and "  x  y" where the counts line
    // belongs, then $$$$. The others have r % 4 + 2 carbons, so r = 1 gives 3 and r = 4 gives 2.
    for (int r = 1; r <= 10; ++r)
        all += r == 6 ? "bad" + eol + eol + eol + "  x  y" + eol + "$$$$" + eol
                      : record("r" + std::to_string(r), r % 4 + 2, eol);
    // Blank lines after the last $$$$ leave trailing text that holds no record.
    return all + eol + eol;
}

// Feeds the whole text at once and ends the input, then takes only the first piece. The test that
// reads ten outcomes from it relies on that piece holding every record.
NumberedPiece cut(const std::string& all) {
    NumberingCutter cutter(RecordFormat::Sd);
    cutter.GetCutter().Feed(all);
    cutter.GetCutter().End();
    NumberedPiece piece;
    EXPECT_TRUE(cutter.Next(piece));
    return piece;
}

// What one record read gives: for a read record, name is the structure name; otherwise it is the
// reason. The defaulted == lets whole lists be compared.
struct Seen {
    Outcome::Kind kind;
    int64_t index, line;
    std::string name;
    bool operator==(const Seen&) const = default;
};

void readInto(const NumberedPiece& piece, std::vector<Seen>& seen) {
    PieceReader reader;
    reader.Start(piece);
    qel::Cstruct::TCTab tab(nullptr);
    qel::Cstruct::MolExtras extras;
    Outcome o;
    // The same tab and extras are passed for every record until the reader reports no more.
    while (reader.Next(tab, extras, o))
        seen.push_back(
            {o.kind, o.index, o.line, o.kind == Outcome::Read ? tab.GetStrucName() : o.reason});
}

TEST(SplitPiece, PartsNumberTheirRecordsAsTheWholePieceDoes) {
    for (const std::string eol : {"\n", "\r\n"}) {
        const NumberedPiece whole = cut(text(eol));
        ASSERT_EQ(whole.piece.kind, Piece::Records);
        std::vector<Seen> expected;
        readInto(whole, expected);
        ASSERT_EQ(expected.size(), 10u);
        for (const size_t parts : {2, 3, 4, 7, 100}) {
            SCOPED_TRACE(std::to_string(parts) + " parts, line end " +
                         (eol == "\n" ? "LF" : "CR LF"));
            // SplitPiece leaves the first part in its argument and returns the rest, so first is
            // put back in front to get every part in order.
            NumberedPiece first = whole;
            std::vector<NumberedPiece> all = SplitPiece(first, parts);
            all.insert(all.begin(), first);
            // The count of parts is capped by the record ends in the piece, so asking for 100
            // gives at most one part per end.
            EXPECT_EQ(all.size(), std::min<size_t>(parts, whole.piece.ends.size()));
            std::string joined;
            int64_t records = 0;
            std::vector<Seen> got;
            for (const NumberedPiece& part : all) {
                ASSERT_FALSE(part.piece.ends.empty());
                // Ends are offsets into each part's own text, so the last end lands on its size.
                EXPECT_EQ(part.piece.ends.back(), part.piece.text.size());
                // Numbering carries on from the parts before, so record numbers match the whole
                // piece.
                EXPECT_EQ(part.firstIndex, whole.firstIndex + records);
                joined += part.piece.text;
                records += part.records;
                readInto(part, got);
            }
            EXPECT_EQ(joined, whole.piece.text);
            EXPECT_EQ(records, whole.records);
            EXPECT_EQ(got, expected);
        }
    }
}

TEST(SplitPiece, LeavesWholeWhatCannotBeSplit) {
    NumberedPiece one = cut(record("only", 3));
    const std::string text = one.piece.text;
    // A piece with one record can't be split, and the argument must be left as it was.
    EXPECT_TRUE(SplitPiece(one, 4).empty());
    EXPECT_EQ(one.piece.text, text);

    NumberedPiece many = cut(record("a", 2) + record("b", 3));
    // Asking for one part returns nothing and keeps both ends in place.
    EXPECT_TRUE(SplitPiece(many, 1).empty());
    EXPECT_EQ(many.piece.ends.size(), 2u);

    NumberedPiece passed;
    passed.piece.kind = Piece::Oversized;
    passed.piece.text = "x";
    // Two ends would allow a split by count alone; only the Oversized kind keeps it whole.
    passed.piece.ends = {1, 1};
    EXPECT_TRUE(SplitPiece(passed, 4).empty());
}

}  // namespace
}  // namespace qelchem
