// Data items read later from a record's text: a reader that passes them over and then reads
// them from the outcome's text must give what a reader that keeps them gives, record by record,
// on whole files and on broken records alike.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "chem/crecords.h"
#include "chem/crecords_reader.h"

namespace qel::Crecords {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

// What one outcome shows: its kind, reason, the table's name and CAS number, its data items.
struct Seen {
    Outcome::Kind kind;
    int64_t index, line;
    std::string reason, name, cas;
    Items data;
    bool operator==(const Seen&) const = default;
};

// Every outcome of text; without data items kept, each record's items read from its text.
std::vector<Seen> outcomes(const std::string& text, RecordFormat format, bool keepData) {
    ReadRules rules;
    rules.dataItems = keepData;
    RecordReader reader(format, rules);
    reader.Feed(text);
    reader.End();
    std::vector<Seen> all;
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    Outcome o;
    while (reader.Next(tab, extras, o)) {
        Seen s{o.kind, o.index, o.line, o.reason, tab.GetStrucName(), tab.GetCASNr(), extras.data};
        if (!keepData) {
            EXPECT_TRUE(s.data.empty()) << "record " << o.index << " kept its items";
            s.data = ReadDataItems(o.text, reader.GetFormat(), rules);
        }
        all.push_back(std::move(s));
    }
    return all;
}

void expectSameLaterAsNow(const std::string& text, RecordFormat format) {
    const std::vector<Seen> now = outcomes(text, format, true);
    const std::vector<Seen> later = outcomes(text, format, false);
    ASSERT_EQ(now.size(), later.size());
    for (size_t i = 0; i < now.size(); ++i) {
        SCOPED_TRACE("outcome " + std::to_string(i + 1));
        EXPECT_EQ(now[i].kind, later[i].kind);
        EXPECT_EQ(now[i].reason, later[i].reason);
        EXPECT_EQ(now[i].name, later[i].name);
        EXPECT_EQ(now[i].cas, later[i].cas);
        EXPECT_EQ(now[i].data, later[i].data);
    }
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DataItemsLater, AgreeWithItemsKeptOnTheSharedFiles) {
    const std::string data = QEL_TEST_DATA_DIR;
    for (const char* file :
         {"/sdf/bzr.sdf", "/sdf/cdk2.sdf", "/sdf/egfr.sdf", "/sdf/pubchem200.sdf",
          "/cstruct/data_items.sdf", "/cstruct/toolkit_style.sdf", "/cstruct/egfr_excerpt.sdf"}) {
        SCOPED_TRACE(file);
        const std::string text = fileText(data + file);
        ASSERT_FALSE(text.empty());
        ASSERT_FALSE(outcomes(text, RecordFormat::Sd, true).empty());
        expectSameLaterAsNow(text, RecordFormat::Sd);
    }
}

// A small molfile: one oxygen.
std::string water(const std::string& name) {
    return name +
           "\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
           "    0.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n";
}

TEST(DataItemsLater, AgreeWithItemsKeptOnBrokenRecords) {
    const std::string item = "> <ID>\nw-1\n\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"several lines, an empty value, a repeated name",
         water("a") + "> <NOTE>\none\n  two\n\n> <EMPTY>\n\n> <NOTE>\nagain\n\n$$$$\n"},
        {"no $$$$ line: runs into the next record",
         water("a") + item + water("b") + item + "$$$$\n" + water("c") + "$$$$\n"},
        {"no blank line before $$$$", water("a") + "> <ID>\nw-1\n$$$$\n"},
        {"CR LF line ends", water("a") + "> <CAS_RN>\r\n7732-18-5\r\n\r\n$$$$\r\n"},
        {"lines between items", water("a") + "stray\n" + item + "M  CHG  1   1  -2\n$$$$\n"},
        {"the text ends without $$$$", water("a") + item},
        {"a record cut inside its header", "cut\n  test\n$$$$\n" + water("b") + item + "$$$$\n"},
        {"an atom count out of range", "big\n\n\n999  0\n" + item + "$$$$\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        expectSameLaterAsNow(text, RecordFormat::Sd);
    }
}

TEST(DataItemsLater, ReadTheItemsOfOneRecordInFileOrder) {
    const Items items = ReadDataItems(water("a") + "> <B>\n2\n\n> <A>\n1\nand more\n\n$$$$\n",
                                      RecordFormat::Sd, {});
    const Items expected = {{"B", "2"}, {"A", "1\nand more"}};
    EXPECT_EQ(items, expected);
    // A molfile has no data items, whatever follows its end.
    EXPECT_TRUE(ReadDataItems(water("a") + "> <B>\n2\n\n", RecordFormat::Mol, {}).empty());
}

}  // namespace
}  // namespace qel::Crecords
