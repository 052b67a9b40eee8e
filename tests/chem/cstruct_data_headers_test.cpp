// The lines after an SD record's structure: a data header names its item between '<' and the
// next '>' on a line that starts with '>'; a counts line (two counts, then the version mark
// before any trailing blanks) means the record ran into the next one without its "$$$$" line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/crecords.h"
#include "chem/crecords_reader.h"
#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"
#include "tests/support/trickle_stream.h"

namespace qel::Cstruct {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

const std::string kWater =
    "water\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n";

TEST(SDDataLines, HeadersNameTheirItems) {
    struct Case {
        const char* lines;
        Items items;
    };
    const Case cases[] = {
        {"> <ID>\nw-1\n\n", {{"ID", "w-1"}}},
        {">  <ID>  (1) \nw-1\n\n", {{"ID", "w-1"}}},
        {"> 25 <MELTP>\n0.0\n\n", {{"MELTP", "0.0"}}},
        {">\tDT12 <a name>\nx\n\n", {{"a name", "x"}}},
        {"><A><B>\n1\n\n", {{"A", "1"}}},
        {"> <r_mmffld_Potential_Energy-OPLS_2005>\n-34.8187\n\n",
         {{"r_mmffld_Potential_Energy-OPLS_2005", "-34.8187"}}},
        // No name: the lines are passed over up to the next header.
        {"> <open\n1\n\n> <B>\n2\n\n", {{"B", "2"}}},
        {"> <>\n1\n\n", {}},
        {">\n1\n\n", {}},
        {" > <A>\n1\n\n", {}},
    };
    for (const Case& c : cases) {
        const std::string text = kWater + c.lines + "$$$$\n";
        EXPECT_EQ(Crecords::ReadExtras(text, Crecords::RecordFormat::Sd, {}).data, c.items)
            << c.lines;
    }
}

TEST(SDDataLines, ACountsLineEndsTheRecord) {
    struct Case {
        const char* line;
        bool counts;
    };
    const Case cases[] = {
        {" 20 22  0  0  0  0  0  0  0  0999 V2000", true},
        {" 20 22  0  0  0  0  0  0  0  0999 V2000   ", true},
        {"  1  0 V3000\t", true},
        {"  0  0  0     0  0            999 V3000", true},
        {" 20 22  0  0  0  0  0  0  0  0999 V2001", false},
        {" 20 22  0  0  0  0  0  0  0  0999 v2000", false},
        {" 2x 22  0  0  0  0  0  0  0  0999 V2000", false},
        {"x V2000", false},
        {"V2000", false},
        {"V2000   ", false},
        {"2000", false},
        {"  0", false},
    };
    for (const Case& c : cases) {
        // The line as the value of an item, and after it the rest of a record with its end.
        const std::string text = kWater + "> <NOTE>\n" + c.line + "\n\n$$$$\n";
        TStringStream stream(text);
        TTextReader f;
        f.Attach(stream);
        TCTab tab(nullptr);
        TPropRec items[NumPropRecs];
        EXPECT_EQ(tab.ReadFromMDLSDFile(f, items), !c.counts) << "'" << c.line << "'";
        EXPECT_EQ(tab.GetReadError().starts_with("no $$$$ line before the record at"), c.counts)
            << "'" << c.line << "': " << tab.GetReadError();
        const Items kept = Crecords::ReadExtras(text, Crecords::RecordFormat::Sd, {}).data;
        const Items expected = {{"NOTE", c.counts ? "" : c.line}};
        EXPECT_EQ(kept, expected) << "'" << c.line << "'";
    }
}

// What reading the first record of a text gives, and where it leaves the reader.
struct DataRead {
    bool ok;
    std::string error;
    Items items;
    std::string cas, firstNumeric;
    double firstValue;
    int64_t nextLine;
    std::string nextName;
    bool operator==(const DataRead&) const = default;
};

DataRead readDataItems(TStream& stream) {
    TTextReader f;
    f.Attach(stream);
    TCTab tab(nullptr);
    TPropRec numeric[NumPropRecs];
    MolExtras extras;
    DataRead r{};
    r.ok = Crecords::ReadRecord(tab, Crecords::RecordFormat::Sd, f, numeric, &extras);
    r.error = tab.GetReadError();
    r.items = extras.data;
    r.cas = tab.GetCASNr();
    r.firstNumeric = numeric[0].Name;
    r.firstValue = numeric[0].Name.empty() ? 0 : numeric[0].Value;
    r.nextLine = f.LineNumber();
    if (Crecords::ReadRecord(tab, Crecords::RecordFormat::Sd, f, numeric, nullptr))
        r.nextName = tab.GetStrucName();
    return r;
}

std::string withLineEnds(const std::string& text, const char* end) {
    std::string out;
    for (const char c : text) c == '\n' ? out += end : out += c;
    return out;
}

// The first record of text read whole; the same must come out a few bytes a read and with CR LF
// line ends, where every line goes the general way.
DataRead expectSameWhereverTheLinesLie(const std::string& text) {
    TStringStream whole(text);
    const DataRead expected = readDataItems(whole);
    for (const size_t step : {1, 2, 7, 64}) {
        test::TrickleStream trickle(text, step);
        EXPECT_EQ(readDataItems(trickle), expected) << text << " step " << step;
    }
    TStringStream crlf(withLineEnds(text, "\r\n"));
    EXPECT_EQ(readDataItems(crlf), expected) << text << " CR LF";
    return expected;
}

// Value lines are taken straight from the buffered text when they sit whole there with a lone
// LF; the same items, errors and line counts must come out when every line is left to the
// general reading: lines across the buffer's ends (a few bytes a read) and CR LF line ends.
TEST(SDDataLines, ItemsReadTheSameWhereverTheirLinesLie) {
    const std::string next =
        "next\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
        "    0.0000    0.0000    0.0000 C   0  0\nM  END\n$$$$\n";
    struct Case {
        const char* lines;
        Items items;
        bool ended;  // the record has its "$$$$" line
    };
    const Case cases[] = {
        {"> <ID>\nw-1\n\n", {{"ID", "w-1"}}, true},
        {"> <NOTE>\nfirst\n  second\n\n", {{"NOTE", "first\n  second"}}, true},
        {"> <EMPTY>\n\n> <B>\n2\n\n", {{"EMPTY", ""}, {"B", "2"}}, true},
        {"> <ID>\nw-1\n", {{"ID", "w-1"}}, true},
        {"> <A>\nx\n \t\n> <B>\ny\n\n", {{"A", "x"}, {"B", "y"}}, true},
        {"> <A>\nx\n> <B>\ny\n\n", {{"A", "x\n> <B>\ny"}}, true},
        {"passed over\n> <A>\na\tb\x01"
         "c\n\n\n",
         {{"A",
           "a\tb\x01"
           "c"}},
         true},
        {"> <MELTP>\n 12.5 C\n\n> <CAS_RN>\n7732-18-5\n\n",
         {{"MELTP", " 12.5 C"}, {"CAS_RN", "7732-18-5"}},
         true},
        {"> <A>\nx\n\n", {{"A", "x"}}, false},
        {"> <A>\nx\n", {{"A", "x\nnext\n  test"}}, false},
        // Lines between items, some like headers without a name, passed over.
        {"> <A>\nx\n\nstray\n>\n> <open\n\n> <B>\ny\n\n", {{"A", "x"}, {"B", "y"}}, true},
        {"stray\n\n  1  2  1  0\n> <A>\nx\n\n", {{"A", "x"}}, true},
    };
    for (const Case& c : cases) {
        const std::string text = kWater + c.lines + (c.ended ? "$$$$\n" : "") + next;
        const DataRead expected = expectSameWhereverTheLinesLie(text);
        EXPECT_EQ(expected.items, c.items) << c.lines;
        EXPECT_EQ(expected.ok, c.ended) << c.lines << expected.error;
        EXPECT_EQ(expected.nextName, c.ended ? "next" : "") << c.lines;
    }
}

// The blocks of a record refused for its size are passed over up to its items, as any lines
// between items are.
TEST(SDDataLines, ItemsOfARefusedRecordReadTheSameWhereverTheirLinesLie) {
    std::string text = "large\n  test\n\n 70  0  0  0  0  0  0  0  0  0999 V2000\n";
    for (int i = 0; i < 70; ++i)
        text += "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n";
    text +=
        "M  END\n> <A>\nx\n\n$$$$\nnext\n\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
        "    0.0000    0.0000    0.0000 C   0  0\nM  END\n$$$$\n";
    const DataRead expected = expectSameWhereverTheLinesLie(text);
    EXPECT_FALSE(expected.ok);
    EXPECT_EQ(expected.items, (Items{{"A", "x"}}));
    // The next record's first line: after the header, the atom lines, "M  END", the item and
    // "$$$$".
    EXPECT_EQ(expected.nextLine, 4 + 70 + 1 + 3 + 1 + 1);
    EXPECT_EQ(expected.nextName, "next");
}

}  // namespace
}  // namespace qel::Cstruct
