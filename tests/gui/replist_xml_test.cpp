/*
 * Round-trip and fault tests for the XML form of a report list. RawList exposes stored cell text
 * with its check marks, and Content flattens counts, comment, column attributes and every stored
 * cell into one string, so two lists compare equal only when the file carried all of them. Tests
 * write with WriteToXMLStream or WriteToOpenXMLFile and read with the string, stream or open-file
 * readers, picking a list by id. Malformed input must raise EQELRepListError naming the line of
 * the fault and leave the target list as it was.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "gui/replist.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace qel::Replist {
namespace {

// A list whose stored texts (with check marks) can be compared.
class RawList : public TReportListView {
  public:
    RawList() : TReportListView(nullptr) {}
    std::string Raw(int32_t col, int32_t row) { return GetEditText(col - 1, row); }
};

// Everything a file carries, as one comparable text.
std::string Content(RawList& list) {
    // Booleans and the alignment enum appear as digits, and each stored cell, mark included, is
    // followed by a separator so that adjacent cells stay apart.
    std::string s = std::to_string(list.GetNrOfColumns()) + "x" +
                    std::to_string(list.GetNrOfRows()) + "|" + list.GetComment() + "|";
    for (int32_t c = 1; c <= list.GetNrOfColumns(); ++c)
        s += list.GetColName(c) + "|" + list.GetColumnFormat(c) + "|" +
             std::to_string(list.GetCheckedCol(c)) + std::to_string(int(list.GetColAlignment(c))) +
             std::to_string(list.GetColumnEditable(c)) + std::to_string(list.GetColumnIsPwd(c)) +
             "|";
    for (int32_t r = 1; r <= list.GetNrOfRows(); ++r)
        for (int32_t c = 1; c <= list.GetNrOfColumns(); ++c) s += list.Raw(c, r) + "\x01|";
    return s;
}

// The length runs from 0 to maxLength inclusive, and any of the 256 byte values may occur, zero
// bytes included.
std::string RandomText(std::mt19937& rng, size_t maxLength) {
    std::uniform_int_distribution<size_t> length(0, maxLength);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s(length(rng), '\0');
    for (char& ch : s) ch = static_cast<char>(byte(rng));
    return s;
}

// Picks 1 to 6 columns and 0 to 25 rows and gives each column random attributes up to the length
// limits named by the constants. A coin toss decides for each cell whether it gets random text
// followed by a random mark.
void FillRandomly(RawList& list, std::mt19937& rng) {
    std::uniform_int_distribution<int> cols(1, 6), rows(0, 25), coin(0, 1), align(0, 2);
    list.SetNrCols(cols(rng));
    list.SetNrRows(rows(rng));
    for (int32_t c = 1; c <= list.GetNrOfColumns(); ++c) {
        list.SetColName(c, RandomText(rng, kMaxColNameLength));
        list.SetColumnFormat(c, RandomText(rng, kMaxColFormatLength));
        list.SetColAlignment(c, static_cast<TAlignment>(align(rng)));
        list.SetColumnEditable(c, coin(rng));
        list.SetColumnIsPwd(c, coin(rng));
        list.SetCheckedCol(c, coin(rng));
        for (int32_t r = 1; r <= list.GetNrOfRows(); ++r) {
            if (coin(rng)) continue;
            list.SetElem(c, r, RandomText(rng, kMaxCellLength));
            list.SetElemChecked(c, r, coin(rng));
        }
    }
    list.SetComment(RandomText(rng, 300));
}

TEST(ReplistXml, RandomListsComeBackUnchanged) {
    // The fixed seed makes the 60 rounds repeatable. The list is written with id "round" and read
    // with "ROUND", so the id match must ignore case.
    std::mt19937 rng(20261213);
    for (int round = 0; round < 60; ++round) {
        RawList original;
        FillRandomly(original, rng);
        TStringStream stream;
        original.WriteToXMLStream(stream, true, "round");
        stream.SetPosition(0);
        RawList copy;
        copy.ReadFromXMLStream(stream, "ROUND");
        ASSERT_EQ(Content(copy), Content(original)) << "round " << round;
    }
}

TEST(ReplistXml, TheStartTagIsTheRecognisedHeaderLine) {
    RawList list;
    TStringStream stream;
    // Writing with true emits the UTF-8 declaration first. The id holds a quote, a newline and
    // markup characters, yet the header is still recognised and the list is read back when asked
    // for with the same id in lower case.
    list.WriteToXMLStream(stream, true, "Orders \"2024\"\n<&>");
    const std::string text = stream.GetDataString();
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
    stream.SetPosition(0);
    EXPECT_TRUE(CheckIfValidReplist(stream, ""));
    stream.SetPosition(0);
    EXPECT_FALSE(CheckIfValidReplist(stream, "invoices"));
    TStringStream plain;
    list.WriteToXMLStream(plain, true, "Orders");
    plain.SetPosition(0);
    EXPECT_TRUE(CheckIfValidReplist(plain, "orders"));
    RawList copy;
    copy.ReadFromXMLString(text, "orders \"2024\"\n<&>");
    EXPECT_EQ(copy.GetNrOfRows(), list.GetNrOfRows());
}

// Two lists in one document written by the caller around them.
std::string TwoLists() {
    // Both lists are written with false, so neither emits its own declaration, and they sit inside
    // a root element the caller writes.
    RawList a, b;
    a.SetNrCols(1);
    a.SetElem(1, 1, "from a");
    b.SetNrCols(2);
    b.SetElem(2, 3, "from b");
    TStringStream s;
    s.WriteString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lists>\n");
    a.WriteToXMLStream(s, false, "first");
    b.WriteToXMLStream(s, false, "second");
    s.WriteString("</lists>\n");
    return s.GetDataString();
}

TEST(ReplistXml, SeveralListsShareADocumentAndTheIdPicksOne) {
    // The id "Second" selects the second list regardless of case, while an empty id takes the
    // first list in the document, which also cuts the column count from 2 to 1.
    const std::string doc = TwoLists();
    RawList list;
    list.ReadFromXMLString(doc, "Second");
    EXPECT_EQ(list.GetNrOfColumns(), 2);
    EXPECT_EQ(list.GetElem(2, 3), "from b");
    list.ReadFromXMLString(doc, "");
    EXPECT_EQ(list.GetElem(1, 1), "from a");
    EXPECT_EQ(list.GetNrOfColumns(), 1);
}

TEST(ReplistXml, OpenFilesAreWrittenAndReadInPlace) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string path = dir.Path("lists.xml");
    {
        // The writer and the reader are used as files that are already open. The default 5 columns
        // take the cell in column 3, and the header check later finds the list in the file under
        // id "X".
        RawList a;
        a.SetElem(3, 2, "three-two");
        TTextWriter w;
        ASSERT_TRUE(w.Open(path));
        w.WriteLn("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        w.WriteLn("<root>");
        a.WriteToOpenXMLFile(w, false, "x");
        w.WriteLn("</root>");
        ASSERT_TRUE(w.Close());
    }
    TTextReader r;
    ASSERT_TRUE(r.Open(path));
    RawList list;
    list.ReadFromOpenXMLFile(r, "x");
    EXPECT_EQ(list.GetElem(3, 2), "three-two");
    EXPECT_TRUE(CheckIfValidReplist(path, "X"));
}

struct BadCase {
    const char* what;
    std::string xml;
    const char* where;  // "line L, column C" of the fault
};

std::string List(const std::string& body, const char* id = "a") {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<replist qelmarker=\"1\" id=\"") +
           id + "\">\n" + body + "</replist>\n";
}

// A count may have spaces or tabs around one run of at most 12 digits, leading zeros included, so
// 12 digits pass and 13 fail. A sign, trailing text, a second number, an exponent or an empty text
// is refused.
TEST(ReplistXml, CountsAreWholeDecimalsOfAtMostTwelveDigits) {
    const struct {
        const char* text;
        int32_t columns;  // 0: refused
    } cases[] = {
        {" 3 ", 3}, {"\t3\t", 3}, {"000000000003", 3}, {"0000000000003", 0},
        {"+3", 0},  {"-3", 0},    {"3x", 0},           {"3 3", 0},
        {"", 0},    {"3e0", 0},
    };
    for (const auto& c : cases) {
        RawList list;
        const std::string xml =
            List(std::string("<numcols>") + c.text + "</numcols>\n<numrows>1</numrows>\n");
        if (c.columns == 0) {
            EXPECT_THROW(list.ReadFromXMLString(xml, "a"), EQELRepListError) << c.text;
            continue;
        }
        EXPECT_NO_THROW(list.ReadFromXMLString(xml, "a")) << c.text;
        EXPECT_EQ(list.GetNrOfColumns(), c.columns) << c.text;
    }
}

TEST(ReplistXml, FaultsNameTheirPlaceAndLeaveTheListAsItWas) {
    const std::string counts = "<numcols>2</numcols>\n<numrows>3</numrows>\n";
    const BadCase cases[] = {
        {"not XML", "hello", "line 1"},
        {"truncated", List(counts + "<cell col=\"1\" row=\"1\">x</cell>\n").substr(0, 120),
         "line 5"},
        {"missing list", List(counts, "other"), "line 6"},
        {"absurd row count", List("<numcols>2</numcols>\n<numrows>1000000000000</numrows>\n"),
         "line 4"},
        {"no columns", List("<numcols>0</numcols>\n"), "line 3"},
        {"a second count", List(counts + "<numrows>3</numrows>\n"), "line 5"},
        {"cell below the rows", List(counts + "<cell col=\"1\" row=\"4\">x</cell>\n"), "line 5"},
        {"cell right of the columns", List(counts + "<cell col=\"3\" row=\"1\">x</cell>\n"),
         "line 5"},
        {"cell without address", List(counts + "<cell>x</cell>\n"), "line 5"},
        {"before the counts", List("<colname col=\"1\">x</colname>\n" + counts), "line 3"},
        {"lacking counts", List("<numcols>2</numcols>\n"), "line 4"},
        {"name too long",
         List(counts + "<colname col=\"1\">" + std::string(51, 'n') + "</colname>\n"), "line 5"},
        {"cell too long",
         List(counts + "<cell col=\"1\" row=\"1\">" + std::string(256, 'c') + "</cell>\n"),
         "line 5"},
        {"bad alignment", List(counts + "<colname col=\"1\" align=\"middle\">x</colname>\n"),
         "line 5"},
        {"bad flag", List(counts + "<colname col=\"1\" editable=\"yes\">x</colname>\n"), "line 5"},
        {"nested element", List(counts + "<cell col=\"1\" row=\"1\"><b>x</b></cell>\n"), "line 5"},
        {"document type", "<!DOCTYPE r [<!ENTITY e \"x\">]>\n" + List(counts), "line 1"},
    };
    // One list is reused across the cases, so after each refused read its Content must still equal
    // the state in which cell 1,1 holds "kept".
    RawList list;
    list.SetElem(1, 1, "kept");
    const std::string before = Content(list);
    for (const auto& c : cases) {
        try {
            list.ReadFromXMLString(c.xml, "a");
            ADD_FAILURE() << c.what << ": read without complaint";
        } catch (const EQELRepListError& e) {
            EXPECT_NE(std::string(e.Message).find(c.where), std::string::npos)
                << c.what << ": " << e.Message;
        }
        EXPECT_EQ(Content(list), before) << c.what;
    }
}

TEST(ReplistXml, FilesInTheListsOwnCodePageAreRead) {
    // The document declares windows-1252, and the cell must hold exactly the bytes written in it.
    RawList list;
    list.ReadFromXMLString(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
        "<replist qelmarker=\"1\" id=\"a\"><numcols>1</numcols>"
        "<numrows>1</numrows><cell col=\"1\" row=\"1\">\x80 \xE9\x81</cell>"
        "</replist>",
        "a");
    EXPECT_EQ(list.GetElem(1, 1), "\x80 \xE9\x81");
}

TEST(ReplistXml, UnknownElementsAreSkipped) {
    // An unknown element and everything inside it, even a cell, is ignored, and an empty id
    // accepts the list.
    RawList list;
    list.ReadFromXMLString(List("<numcols>1</numcols><future a=\"1\"><cell>x</cell></future>"
                                "<numrows>1</numrows><cell col=\"1\" row=\"1\">y</cell>"),
                           "");
    EXPECT_EQ(list.GetElem(1, 1), "y");
}

TEST(ReplistXml, SavingReplacesTheFileWholeOrNotAtAll) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string path = dir.Path("list.xml");
    RawList small;
    small.SaveAsXMLFile(path, "s");
    const std::string saved = test::FileText(path);
    RawList big;
    big.SetNrRows(2000);
    big.Fill(std::string(200, 'b'));
    {
        // The size limit sits just above the small file, so saving the big list must fail. The old
        // file must keep its exact text and no other file may remain in the directory, which
        // together require the save to replace the file whole or not at all.
        test::FileSizeLimit limit(saved.size() + 4096);
        EXPECT_ANY_THROW(big.SaveAsXMLFile(path, "b"));
    }
    EXPECT_EQ(test::FileText(path), saved);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"list.xml"});
    RawList back;
    back.LoadFromXMLFile(path, "s");
    EXPECT_EQ(Content(back), Content(small));
    EXPECT_THROW(back.LoadFromXMLFile(dir.Path("missing.xml"), ""), EQELRepListError);
}

TEST(ReplistXml, TextLinesFillCellsFromAPlaceOn) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string path = dir.Path("lines.txt");
    std::ofstream(path) << "a\tb\tc\td\te\tf\n\tonly second\nlast";
    RawList list;
    // Each line fills one row starting at row 3, and its tab-separated fields fill columns from 2
    // on; the call returns the 3 lines read. With 5 columns, fields a to d land in columns 2 to 5.
    // A leading tab leaves column 2 empty and puts the text in column 3, and the last line, which
    // has no newline, still grows the list to row 5.
    EXPECT_EQ(list.LoadLinesFromFile(2, 3, path), 3);
    EXPECT_EQ(list.GetElem(2, 3), "a");
    EXPECT_EQ(list.GetElem(5, 3), "d");  // fields beyond the last column are dropped
    EXPECT_EQ(list.GetElem(3, 4), "only second");
    EXPECT_EQ(list.GetElem(2, 5), "last");
    EXPECT_EQ(list.GetNrOfRows(), 5);
    EXPECT_THROW(list.LoadLinesFromFile(1, 1, dir.Path("none.txt")), EQELRepListError);
}

}  // namespace
}  // namespace qel::Replist
