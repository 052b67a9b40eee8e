// Molfiles and SD records written with their extras, V2000 and V3000, and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "chem/crecords.h"
#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Crecords {
namespace {

using Cstruct::MolExtras;
using Cstruct::TCTab;

// Macro holding the test data directory; every data file below is opened under it.
const std::string kData = std::string(QEL_TEST_DATA_DIR);

// Written into memory: the tests of this file run as processes side by side, and a shared
// output file would be one test's text read by another.
std::string Written(const TCTab& tab, const MolExtras* extras, MolLayout layout, bool sd) {
    TStringStream out("");
    {
        TTextWriter w;
        w.Open(out);
        WriteMolRecord(tab, extras, w, layout, sd);
        // The inner scope ends the writer before its output is taken, and Close must report
        // success.
        EXPECT_TRUE(w.Close());
    }
    TStringStream in(out.GetDataString());
    TTextReader f;
    f.Attach(in);
    std::string text, line;
    while (f.ReadLn(line)) text += line + '\n';
    return text;
}

bool ReadText(TCTab& tab, MolExtras& extras, const std::string& text, RecordFormat format) {
    TStringStream stream(text);
    TTextReader f;
    f.Attach(stream);
    // No property records are asked for (nullptr), only the table and the extras.
    return ReadRecord(tab, format, f, nullptr, &extras);
}

using StereoSet = std::vector<std::tuple<int, int, int>>;

// Sorted and with repeats removed, so two stereo lists compare equal whatever their order.
StereoSet Stereo(const MolExtras& x) {
    StereoSet s;
    for (const MolExtras::BondStereo& b : x.bondStereo) s.emplace_back(b.a, b.b, b.stereo);
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

void ExpectSame(const TCTab& a, const MolExtras& x, const TCTab& b, const MolExtras& y) {
    EXPECT_EQ(a.CompareWith(b), 0);                 // neighbour lists slot for slot
    EXPECT_EQ(a.GetStrucName(), b.GetStrucName());  // CompareWith ignores the case
    EXPECT_EQ(x.data, y.data);
    EXPECT_EQ(x.parity, y.parity);
    EXPECT_EQ(x.radical, y.radical);
    EXPECT_EQ(Stereo(x), Stereo(y));
}

// The same alanine structure in both layouts. Atom 1 carries charge 1, atom 3 weight 13, atom 6
// radical 2 and atom 2 parity 1, and the one stereo bond is 2-6 with value 6.
TEST(WriteMolRecord, V3000IsReadAsTheSameStructureInV2000) {
    TTextReader v3, v2;
    ASSERT_TRUE(v3.Open(kData + "/cstruct/v3000_alanine.mol"));
    ASSERT_TRUE(v2.Open(kData + "/cstruct/v2000_alanine.mol"));
    TCTab a(nullptr), b(nullptr);
    MolExtras x, y;
    ASSERT_TRUE(ReadRecord(a, RecordFormat::Mol, v3, nullptr, &x)) << a.GetReadError();
    ASSERT_TRUE(ReadRecord(b, RecordFormat::Mol, v2, nullptr, &y)) << b.GetReadError();
    ASSERT_EQ(a.GetNAtoms(), 6);
    EXPECT_EQ(a.GetCharge(1), 1);
    EXPECT_EQ(a.GetAtWeight(3), 13);
    EXPECT_EQ(x.radical[6], 2);
    EXPECT_EQ(x.parity[2], 1);
    EXPECT_EQ(Stereo(x), (StereoSet{{2, 6, 6}}));
    ExpectSame(a, x, b, y);
    // Without extras the table is the same.
    TTextReader again;
    ASSERT_TRUE(again.Open(kData + "/cstruct/v3000_alanine.mol"));
    TCTab plain(nullptr);
    // Reading without extras must give the same table as ReadRecord did with them.
    ASSERT_TRUE(plain.ReadFromMDLMolFile(again));
    EXPECT_EQ(plain.CompareWith(a), 0);
}

// A V3000 record of an SD file keeps its data items, and the record after it is read.
TEST(WriteMolRecord, V3000RecordsOfAnSDFile) {
    std::string v3000;
    {
        TTextReader f;
        ASSERT_TRUE(f.Open(kData + "/cstruct/v3000_alanine.mol"));
        std::string line;
        while (f.ReadLn(line)) v3000 += line + '\n';
    }
    // Two SD records from one V3000 molfile: the first carries a NOTE item, the second none.
    const std::string text = v3000 + "> <NOTE>\nzwitterion\n\n$$$$\n" + v3000 + "$$$$\n";
    TStringStream stream(text);
    TTextReader f;
    f.Attach(stream);
    for (const char* note : {"zwitterion", ""}) {
        TCTab tab(nullptr);
        MolExtras x;
        ASSERT_TRUE(ReadRecord(tab, RecordFormat::Sd, f, nullptr, &x)) << tab.GetReadError();
        EXPECT_EQ(tab.GetNAtoms(), 6);
        EXPECT_EQ(tab.GetStrucName(), "L-alanine zwitterion, 13C carboxyl");
        // An empty expected note stands for a record with no data item at all.
        EXPECT_EQ(x.data.empty() ? "" : x.data[0].second, note);
    }
    // Both records were read whole, and nothing past the second $$$$ line is left.
    EXPECT_TRUE(f.Eof());
}

TEST(WriteMolRecord, MalformedV3000IsRefused) {
    // The counts line marks V3000 and opens the CTAB; each body below breaks one rule, and M  END
    // is appended to every case.
    const std::string head = "x\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\n";
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"no END CTAB", "M  V30 BEGIN ATOM\nM  V30 1 C 0 0 0 0\nM  V30 END ATOM\n"},
        {"no atoms", "M  V30 END CTAB\n"},
        {"a coordinate that is no number",
         "M  V30 BEGIN ATOM\nM  V30 1 C 0 x 0 0\nM  V30 END ATOM\nM  V30 END CTAB\n"},
        {"a bond to an atom index not listed",
         "M  V30 BEGIN ATOM\nM  V30 1 C 0 0 0 0\nM  V30 2 O 1 0 0 0\nM  V30 END ATOM\n"
         "M  V30 BEGIN BOND\nM  V30 1 1 1 3\nM  V30 END BOND\nM  V30 END CTAB\n"},
        {"a charge the table cannot hold",
         "M  V30 BEGIN ATOM\nM  V30 1 C 0 0 0 0 CHG=20\nM  V30 END ATOM\nM  V30 END CTAB\n"},
        {"a control byte in a symbol",
         "M  V30 BEGIN ATOM\nM  V30 1 C\x01 0 0 0 0\nM  V30 END ATOM\nM  V30 END CTAB\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCTab tab(nullptr);
        MolExtras x;
        EXPECT_FALSE(ReadText(tab, x, head + c.body + "M  END\n", RecordFormat::Mol));
        // Refusing must also leave a reason to report.
        EXPECT_FALSE(tab.GetReadError().empty());
    }
}

// Names and values that would end the record or the item are escaped, and the record after
// them is still whole.
TEST(WriteMolRecord, LinesThatWouldEndTheRecordAreEscaped) {
    TCTab tab(nullptr);
    Cstruct::CTElem e;
    Cstruct::ClearCTElem(e);
    e.AtNum = 8;
    e.AtWeight = 16;
    tab.AddAtom(e);
    // The name, and a value line of the data item below, would read as a record end; other value
    // lines are blank or look like a V2000 counts line.
    tab.SetStrucName("$$$$ water");
    MolExtras x;
    x.data = {{"NOTE", "first\n\n$$$$\n  1  0  0  0  0  0  0  0  0  0999 V2000\nlast"},
              {"NEXT", "kept"}};
    for (const MolLayout layout : {MolLayout::V2000, MolLayout::V3000}) {
        const std::string text = Written(tab, &x, layout, true);
        // Such lines are written with a leading backslash, and a blank value line becomes a lone
        // backslash.
        EXPECT_NE(text.find("\\$$$$ water\n"), std::string::npos) << text;
        EXPECT_NE(text.find("first\n\\\n\\$$$$\n\\  1  0"), std::string::npos) << text;
        TCTab back(nullptr);
        MolExtras y;
        // Two copies back to back: reading the first must stop at its own end. The backslashes
        // stay in what is read back.
        ASSERT_TRUE(ReadText(back, y, text + text, RecordFormat::Sd)) << back.GetReadError();
        EXPECT_EQ(back.GetStrucName(), "\\$$$$ water");
        ASSERT_EQ(y.data.size(), 2u);
        EXPECT_EQ(y.data[0].second,
                  "first\n\\\n\\$$$$\n\\  1  0  0  0  0  0  0  0  0  0999 V2000\nlast");
        EXPECT_EQ(y.data[1].second, "kept");
    }
}

// Stereo fields are written only while every kept one names a bond of the table.
TEST(WriteMolRecord, StereoFieldsFollowTheTable) {
    TTextReader f;
    ASSERT_TRUE(f.Open(kData + "/cstruct/v2000_alanine.mol"));
    TCTab tab(nullptr);
    MolExtras x;
    ASSERT_TRUE(ReadRecord(tab, RecordFormat::Mol, f, nullptr, &x));
    // Both layouts write the kept stereo on the bond between atoms 2 and 6.
    EXPECT_NE(Written(tab, &x, MolLayout::V2000, false).find("  2  6  1  6"), std::string::npos);
    EXPECT_NE(Written(tab, &x, MolLayout::V3000, false).find("M  V30 3 1 2 6 CFG=3"),
              std::string::npos);
    // After the 2-6 connection is changed to type 0, the kept stereo no longer names a bond of the
    // table, so it is not written on any 2-6 bond line.
    tab.MakeConnection(2, 6, 0);
    const std::string changed = Written(tab, &x, MolLayout::V2000, false);
    EXPECT_EQ(changed.find("  6  0  0  0"), std::string::npos) << changed;
    for (const char* stereo : {"  1  6", "  1  1", "  1  4"})
        EXPECT_EQ(changed.find(std::string("  2  6") + stereo), std::string::npos);
}

// Gathers .sdf and .mol files from four data directories, plus .sdf files of an optional shared
// directory when it exists. Sorting keeps the order, and so the traces, the same from run to run.
std::vector<std::filesystem::path> RecordFiles() {
    std::vector<std::filesystem::path> files;
    for (const char* dir : {"/cstruct", "/sdf", "/qelchem", "/chemgrph"})
        for (const auto& entry : std::filesystem::directory_iterator(kData + dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".sdf" || ext == ".mol") files.push_back(entry.path());
        }
    if (std::filesystem::exists("/work/shared/data"))
        for (const auto& entry : std::filesystem::directory_iterator("/work/shared/data"))
            if (entry.path().extension() == ".sdf") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Every record the readers take, written in both layouts and read back, gives the same table
// and extras.
TEST(WriteMolRecord, EveryRecordOfTheDataFilesRoundTrips) {
    // Counts each record written and read back in one layout.
    int roundTrips = 0;
    for (const std::filesystem::path& path : RecordFiles()) {
        SCOPED_TRACE(path.string());
        const bool sd = path.extension() == ".sdf";
        const RecordFormat format = sd ? RecordFormat::Sd : RecordFormat::Mol;
        TTextReader f;
        ASSERT_TRUE(f.Open(path.string()));
        int record = 0;
        while (!f.Eof()) {
            ++record;
            TCTab tab(nullptr);
            MolExtras x;
            // A record the reader refuses is skipped and the loop goes on to the next; only
            // accepted records must round-trip.
            if (!ReadRecord(tab, format, f, nullptr, &x)) continue;
            for (const MolLayout layout : {MolLayout::V2000, MolLayout::V3000}) {
                SCOPED_TRACE(record);
                const std::string text = Written(tab, &x, layout, sd);
                TCTab back(nullptr);
                MolExtras y;
                TStringStream stream(text);
                TTextReader g;
                g.Attach(stream);
                ASSERT_TRUE(ReadRecord(back, format, g, nullptr, &y)) << back.GetReadError() << "\n"
                                                                      << text;
                // The written text must hold exactly one record, with nothing left after it.
                EXPECT_TRUE(g.Eof());
                ExpectSame(tab, x, back, y);
                ++roundTrips;
            }
            // A .mol file is taken as a single record, so only its first is read.
            if (!sd) break;
        }
    }
    // More than 1000 round trips show that the data files were found and that most of their
    // records were read.
    EXPECT_GT(roundTrips, 1000);
}

}  // namespace
}  // namespace qel::Crecords
