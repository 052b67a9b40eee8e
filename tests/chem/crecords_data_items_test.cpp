// Extras read later from a record's text: a reader that leaves them and then reads them from
// the outcome's text must give what a reader that keeps them gives, record by record, on whole
// files and on broken records alike.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "chem/crecords.h"
#include "chem/crecords_reader.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Crecords {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

// What one outcome shows: its kind and reason; of a record read, the SD record written from its
// table and extras (stereo fields, parity, radicals, data items) and its folded hydrogens.
struct Seen {
    Outcome::Kind kind;
    int64_t index, line;
    std::string reason, written;
    int foldedH;
};

std::string written(const Cstruct::TCTab& tab, const Cstruct::MolExtras& extras) {
    TStringStream out("");
    TTextWriter w;
    w.Open(out);
    WriteMolRecord(tab, &extras, w, MolLayout::V2000, true);
    w.Close();
    return out.GetDataString();
}

// Every outcome of text; with extras left for later, each record's read from its text.
std::vector<Seen> outcomes(const std::string& text, RecordFormat format, bool later,
                           bool strict = false) {
    ReadRules rules;
    rules.strict = strict;
    rules.dataItems = !later;
    rules.extrasLater = later;
    RecordReader reader(format, rules);
    reader.Feed(text);
    reader.End();
    std::vector<Seen> all;
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    Outcome o;
    while (reader.Next(tab, extras, o)) {
        if (later && o.kind == Outcome::Read) {
            EXPECT_TRUE(extras.data.empty()) << "record " << o.index << " kept its items";
            extras = ReadExtras(o.text, reader.GetFormat(), rules);
        }
        const bool read = o.kind == Outcome::Read;
        all.push_back(
            {o.kind, o.index, o.line, o.reason, read ? written(tab, extras) : "", extras.foldedH});
    }
    return all;
}

void expectSameLaterAsNow(const std::string& text, RecordFormat format, bool strict = false) {
    const std::vector<Seen> now = outcomes(text, format, false, strict);
    const std::vector<Seen> later = outcomes(text, format, true, strict);
    ASSERT_EQ(now.size(), later.size());
    for (size_t i = 0; i < now.size(); ++i) {
        SCOPED_TRACE("outcome " + std::to_string(i + 1));
        EXPECT_EQ(now[i].kind, later[i].kind);
        EXPECT_EQ(now[i].index, later[i].index);
        EXPECT_EQ(now[i].line, later[i].line);
        EXPECT_EQ(now[i].reason, later[i].reason);
        EXPECT_EQ(now[i].written, later[i].written);
        EXPECT_EQ(now[i].foldedH, later[i].foldedH);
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
        ASSERT_FALSE(outcomes(text, RecordFormat::Sd, false).empty());
        expectSameLaterAsNow(text, RecordFormat::Sd);
        expectSameLaterAsNow(text, RecordFormat::Sd, true);
    }
}

// A small molfile: one oxygen.
std::string water(const std::string& name) {
    return name +
           "\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
           "    0.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n";
}

// A chain of carbons with every hydrogen explicit (over 63 atoms from 21 carbons on), a parity
// on its second atom, a wedge on its first bond to a hydrogen and a radical on its first atom.
std::string hydrocarbon(int carbons) {
    char line[96];
    std::string atoms, bonds;
    int n = 0, m = 0;
    auto atom = [&](const char* symbol, int parity) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s%2d%3d%3d  0  0  0\n", 1.5 * n,
                      0.0, 0.0, symbol, 0, 0, parity);
        atoms += line;
        return ++n;
    };
    auto bond = [&](int a, int b, int stereo) {
        std::snprintf(line, sizeof line, "%3d%3d  1%3d\n", a, b, stereo);
        bonds += line;
        ++m;
    };
    for (int c = 1; c <= carbons; ++c) atom("C", c == 2 ? 1 : 0);
    for (int c = 1; c < carbons; ++c) bond(c, c + 1, 0);
    for (int c = 1; c <= carbons; ++c)
        for (int h = 0; h < (c == 1 || c == carbons ? 3 : 2); ++h) bond(c, atom("H", 0), m == 0);
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, m);
    return "chain\n  test\n\n" + std::string(line) + atoms + bonds + "M  RAD  1   1   2\nM  END\n";
}

TEST(DataItemsLater, AgreeWithExtrasKeptOnStereoAndFoldedRecords) {
    const std::string item = "> <ID>\nc-1\n\n";
    for (const int carbons : {3, 20, 22}) {
        SCOPED_TRACE(std::to_string(carbons) + " carbons");
        const std::string text = hydrocarbon(carbons) + item + "$$$$\n";
        expectSameLaterAsNow(text, RecordFormat::Sd);
        expectSameLaterAsNow(text, RecordFormat::Sd, true);
    }
    // The folded record is read, with its hydrogens folded; a strict reader refuses it.
    const std::vector<Seen> folded = outcomes(hydrocarbon(22) + "$$$$\n", RecordFormat::Sd, true);
    ASSERT_EQ(folded.size(), 1u);
    EXPECT_EQ(folded[0].kind, Outcome::Read);
    EXPECT_GT(folded[0].foldedH, 0);
    EXPECT_EQ(outcomes(hydrocarbon(22) + "$$$$\n", RecordFormat::Sd, true, true)[0].kind,
              Outcome::Refused);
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
    const Items items =
        ReadExtras(water("a") + "> <B>\n2\n\n> <A>\n1\nand more\n\n$$$$\n", RecordFormat::Sd, {})
            .data;
    const Items expected = {{"B", "2"}, {"A", "1\nand more"}};
    EXPECT_EQ(items, expected);
    // A molfile has no data items, whatever follows its end.
    EXPECT_TRUE(ReadExtras(water("a") + "> <B>\n2\n\n", RecordFormat::Mol, {}).data.empty());
}

}  // namespace
}  // namespace qel::Crecords
