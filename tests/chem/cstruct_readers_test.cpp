/*
 * Tests the structure table's readers for MDL molfiles, bare connection-table blocks, SD records
 * and two clear-text layouts. Small helpers format atom, bond, counts and header lines, so each
 * test builds its input as a string and checks the table afterwards. Checks cover the return
 * value, the read error text, how many change notices fire, and what a refused read leaves behind:
 * atoms, name, CAS number and data items. Other checks cover coordinate scaling and whether the
 * record after a bad one still reads. The tests run molfile text through both the file and the
 * stream reader, and many cases also through the SD reader. Some SD tests read fixture files below
 * the QEL_TEST_DATA_DIR directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "chem/cform.h"
#include "chem/cstruct.h"
#include "maker/streams.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Cstruct {
namespace {

// Fixture SD files for the tests that open files by path rather than building text.
const std::string kDataDir = std::string(QEL_TEST_DATA_DIR) + "/cstruct/";

// Formats one atom line in fixed columns: three coordinates 10 wide with four decimals, a blank,
// the symbol left-aligned in 3, then the mass difference in 2 and the charge code in 3. Six zero
// fields follow. AtomLine(1.5, 0, 0, "C") gives "    1.5000    0.0000    0.0000 C   0  0" before
// the zeros.
std::string AtomLine(double x, double y, double z, const char* sym, int dd = 0, int cc = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%10.4f%10.4f%10.4f %-3s%2d%3d  0  0  0  0  0  0\n", x, y, z,
                  sym, dd, cc);
    return buf;
}

// Formats a bond line with first atom, second atom and type, each 3 wide, then one zero field.
// BondLine(1, 2, 1) gives "  1  2  1  0".
std::string BondLine(int a, int b, int t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3d%3d%3d  0\n", a, b, t);
    return buf;
}

// Formats a counts line with n atoms and m bonds in 3-wide fields, ending in "999 V2000". Values
// like 999 or -5 still fit the width, so the tests can hand the readers out-of-range counts.
std::string Counts(int n, int m) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, m);
    return buf;
}

// Returns the three header lines: the structure name, a program line and an empty comment line.
// The counts line must come directly after them.
std::string Header(const std::string& name) { return name + "\n  test      2D\n\n"; }

// The file and stream variants of the molfile reader share one parser; both are run.
enum Variant { viaFile, viaStream };

// Wraps the text in a string stream and passes it to the chosen reader. The file variant goes
// through a text reader attached to that stream. The result is the reader's own return value.
bool ReadMol(TCTab& tab, const std::string& text, Variant v) {
    TStringStream stream(text);
    if (v == viaStream) return tab.ReadFromMDLMolStream(stream);
    TTextReader f;
    f.Attach(stream);
    return tab.ReadFromMDLMolFile(f);
}

// Adds up every atom's neighbour count and halves the sum, because each bond is listed at both of
// its atoms. A three-atom chain gives 1 + 2 + 1 = 4 ends, so 2 bonds.
int BondCount(const TCTab& tab) {
    int ends = 0;
    for (int i = 1; i <= tab.GetNAtoms(); ++i) ends += tab.GetNBonds(i);
    return ends / 2;
}

// Runs each molfile test once per Variant; the instantiation below supplies both values.
class MolReader : public ::testing::TestWithParam<Variant> {};

// A good read of one oxygen comes first. Then counts of 0, 64, 999 and -5 are each refused with
// three carbon lines present. The oxygen stays, no change notice fires, yet the name line of the
// refused text is taken. Finally a 63-atom chain reads in full.
TEST_P(MolReader, AtomCountOutOfRangeLeavesTheAtomsButTakesTheName) {
    TCTab tab(nullptr);
    ASSERT_TRUE(ReadMol(tab, Header("first") + Counts(1, 0) + AtomLine(0, 0, 0, "O"), GetParam()));
    // The handler outlives the loop, so the counter must too.
    int fired = 0;
    // The handler is installed after the first read, so only the refused reads below could raise
    // the count.
    tab.OnChange = [&](TObject*) { ++fired; };
    for (int n : {0, 64, 999, -5}) {
        SCOPED_TRACE(n);
        const std::string name = "count " + std::to_string(n);
        std::string text = Header(name) + Counts(n, 0);
        // Three atom lines are always present, so a reader that ignored the bad count would find
        // atoms to read.
        for (int i = 0; i < 3; ++i) text += AtomLine(i, 0, 0, "C");
        fired = 0;
        EXPECT_FALSE(ReadMol(tab, text, GetParam()));
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(tab.GetNAtoms(), 1);
        // Atomic number 8 shows the oxygen from the first read is still there.
        EXPECT_EQ(tab.GetAtNum(1), 8);
        EXPECT_EQ(tab.GetStrucName(), name);
    }
    // A chain of 63 carbons, each bonded to the next, gives 62 bonds; 63 atoms are accepted where
    // 64 were not.
    std::string full = Header("big") + Counts(63, 62);
    for (int i = 0; i < 63; ++i) full += AtomLine(i, 0, 0, "C");
    for (int i = 1; i < 63; ++i) full += BondLine(i, i + 1, 1);
    EXPECT_TRUE(ReadMol(tab, full, GetParam()));
    EXPECT_EQ(tab.GetNAtoms(), 63);
    EXPECT_EQ(BondCount(tab), 62);
    EXPECT_EQ(tab.GetStrucName(), "big");
}

// Charge codes 0 to 7 map to 0, +3, +2, +1, 0, -1, -2, -3. The mass difference is added to the
// element's usual mass number: C with +1 gives 13, Cl with -2 gives 33, and each N stays at 14.
TEST_P(MolReader, ChargeCodesAndMassDifferences) {
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const int charges[] = {0, 3, 2, 1, 0, -1, -2, -3};
    std::string text = Header("charges") + Counts(10, 0);
    for (int c : codes) text += AtomLine(0, 0, 0, "N", 0, c);
    text += AtomLine(0, 0, 0, "C", 1, 0);
    text += AtomLine(0, 0, 0, "Cl", -2, 0);
    TCTab tab(nullptr);
    ASSERT_TRUE(ReadMol(tab, text, GetParam()));
    // A successful read leaves the read error empty.
    EXPECT_EQ(tab.GetReadError(), "");
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(tab.GetCharge(i + 1), charges[i]) << "code " << codes[i];
        EXPECT_EQ(tab.GetAtWeight(i + 1), 14);
    }
    EXPECT_EQ(tab.GetAtWeight(9), 13);
    EXPECT_EQ(tab.GetAtNum(10), 17);
    EXPECT_EQ(tab.GetAtWeight(10), 33);
}

// A bond of type 5 is still entered, as a single bond, and the rest of the block is read. Only the
// return value reports the bad type; the atoms and the name remain.
TEST_P(MolReader, BondTypeAboveFourIsReadAsSingleAndFails) {
    const std::string text = Header("t5") + Counts(3, 2) + AtomLine(0, 0, 0, "C") +
                             AtomLine(1, 0, 0, "C") + AtomLine(2, 0, 0, "O") + BondLine(1, 2, 5) +
                             BondLine(2, 3, 2);
    TCTab tab(nullptr);
    EXPECT_FALSE(ReadMol(tab, text, GetParam()));
    EXPECT_EQ(tab.GetNAtoms(), 3);
    // CheckConnect returns the stored bond type, here 1 for the line that said 5.
    EXPECT_EQ(tab.CheckConnect(2, 1), 1);
    EXPECT_EQ(tab.CheckConnect(3, 2), 2);
    EXPECT_EQ(tab.GetStrucName(), "t5");
}

// Each axis is shifted so its minimum becomes 0. The scale is the larger of 800/dx and 600/dy,
// reduced if any axis would pass 32767, and results round to nearest with halves to even. In the
// first case dx = 1.5, so the scale is 533.33 and x = 1.5 becomes 800.
TEST_P(MolReader, CoordinatesArePlacedAndScaled) {
    struct Case {
        const char* name;
        std::vector<std::array<double, 3>> in;
        std::vector<std::array<float, 3>> out;
    };
    const Case cases[] = {
        {"x span 1.5", {{0, 2, 1}, {1.5, 2, 1}}, {{0, 0, 0}, {800, 0, 0}}},
        {"negative, y span larger", {{-1, -3, 0}, {-1, 0, 0}}, {{0, 0, 0}, {0, 600, 0}}},
        // The larger of 800/dx and 600/dy is taken: here 600/1 over 800/4.
        {"both axes", {{0, 0, 0}, {4, 1, 0}}, {{0, 0, 0}, {2400, 600, 0}}},
        // Z spans far more than X: the scale shrinks so that Z ends at 32767.
        {"clipped by z", {{0, 0, 0}, {0.001, 0, 1000}}, {{0, 0, 0}, {0, 0, 32767}}},
        {"halves to even",
         {{0, 0, 0}, {800, 0, 0.5}, {800, 0, 1.5}, {800, 0, 2.5}},
         {{0, 0, 0}, {800, 0, 0}, {800, 0, 2}, {800, 0, 2}}},
    };
    // Each case gets its own table, so no scale carries over from the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = Header(c.name) + Counts(static_cast<int>(c.in.size()), 0);
        for (const auto& p : c.in) text += AtomLine(p[0], p[1], p[2], "C");
        TCTab tab(nullptr);
        ASSERT_TRUE(ReadMol(tab, text, GetParam()));
        for (size_t i = 0; i < c.out.size(); ++i)
            for (int a = 0; a < 3; ++a)
                EXPECT_EQ(tab.GetCoords(static_cast<int>(i) + 1, a + 1), c.out[i][a])
                    << "atom " << i + 1 << " axis " << a + 1;
    }
}

// Neither empty text nor a lone name line holds a counts line, so both reads fail. The second
// leaves a non-empty reason.
TEST_P(MolReader, EmptyInput) {
    TCTab tab(nullptr);
    EXPECT_FALSE(ReadMol(tab, "", GetParam()));
    EXPECT_FALSE(ReadMol(tab, "name\n", GetParam()));
    EXPECT_NE(tab.GetReadError(), "");
}

// The counts promise five bonds and five lines are given. Bonds to atom 3, to atom 0 and to atom
// 63 lie outside the two atoms and are passed over, as is the self-bond 2-2. Only the final double
// bond 1-2 is entered, and the read reports failure.
TEST_P(MolReader, BondsToMissingAtomsArePassedOver) {
    const std::string text = Header("bad bonds") + Counts(2, 5) + AtomLine(0, 0, 0, "C") +
                             AtomLine(1, 0, 0, "C") + BondLine(1, 3, 1) + BondLine(0, 1, 1) +
                             BondLine(2, 2, 1) + BondLine(63, 1, 1) + BondLine(1, 2, 2);
    TCTab tab(nullptr);
    EXPECT_FALSE(ReadMol(tab, text, GetParam()));
    EXPECT_EQ(tab.GetNBonds(1), 1);
    EXPECT_EQ(tab.GetNBonds(2), 1);
    EXPECT_EQ(tab.CheckConnect(1, 2), 2);
}

// Runs every MolReader test once through the file reader and once through the stream reader.
INSTANTIATE_TEST_SUITE_P(FileAndStream, MolReader, ::testing::Values(viaFile, viaStream));

// The stream reader consumes the record up to its "M  END" line and leaves the following line
// unread. The connection-table reader takes blocks that start at a counts line, one per call, from
// the same stream.
TEST(MolStream, ReadersStopAfterTheLastLineTheyNeed) {
    const std::string text = Header("ethane") + Counts(2, 1) + AtomLine(0, 0, 0, "C") +
                             AtomLine(1.5, 0, 0, "C") + BondLine(1, 2, 1) + "M  END\nnext\n";
    TStringStream stream(text);
    TCTab tab(nullptr);
    int fired = 0;
    // During the read the handler sees an empty table, so it fires from the clearing step; the
    // single count shows filling raises no further notice.
    tab.OnChange = [&](TObject*) {
        ++fired;
        EXPECT_EQ(tab.GetNAtoms(), 0);  // the only notice comes from Clear, before filling
    };
    ASSERT_TRUE(tab.ReadFromMDLMolStream(stream));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(tab.GetStrucName(), "ethane");
    bool eos = false;
    EXPECT_EQ(Streams::ReadLnStream(stream, eos), "next");  // the property block is the record's

    // Two blocks back to back with no header and no "M  END"; a third call at the stream's end
    // must fail.
    TStringStream block(Counts(1, 0) + AtomLine(0, 0, 0, "S") + Counts(1, 0) +
                        AtomLine(0, 0, 0, "P"));
    ASSERT_TRUE(tab.ReadFromMDLCTabStream(block));
    EXPECT_EQ(tab.GetAtNum(1), 16);
    ASSERT_TRUE(tab.ReadFromMDLCTabStream(block));
    EXPECT_EQ(tab.GetAtNum(1), 15);
    EXPECT_FALSE(tab.ReadFromMDLCTabStream(block));
}

// ---- SD records

struct SDFile {
    // The constructor opens the file and fails the test if it cannot, but the object is still
    // built.
    explicit SDFile(const std::string& path) { EXPECT_TRUE(f.Open(path)) << path; }
    // Reads one SD record, filling the same items array each call; later checks show each call
    // rewrites it.
    bool Next(TCTab& tab) { return tab.ReadFromMDLSDFile(f, items); }
    TTextReader f;
    // Receives the data items of the latest record; an entry with an empty Name ends the list.
    TPropRec items[NumPropRecs];
};

// Reads the three records of the toolkit_style fixture in turn. The first is read fully with
// isotopes, ionic charges, a CAS number and two data items. The second has 64 atoms and is
// refused. The third is read and ends the file.
TEST(SDReader, RecordsInTheLayoutOfOtherToolkits) {
    SDFile sd(kDataDir + "toolkit_style.sdf");
    TCTab tab(nullptr);
    int fired = 0;
    // One counter spans all reads; it is checked after the first record only.
    tab.OnChange = [&](TObject*) { ++fired; };

    ASSERT_TRUE(sd.Next(tab));
    EXPECT_EQ(tab.GetStrucName(), "Sodium benzoate-13C");
    ASSERT_EQ(tab.GetNAtoms(), 10);
    EXPECT_EQ(BondCount(tab), 9);
    // The bond between atoms 2 and 3 has type 4 in this fixture.
    EXPECT_EQ(tab.CheckConnect(3, 2), 4);
    EXPECT_EQ(tab.CheckConnect(8, 7), 2);
    // Mass number 13 comes from the record's mass difference for this carbon.
    EXPECT_EQ(tab.GetAtWeight(7), 13);
    EXPECT_EQ(tab.GetCharge(9), -1);
    EXPECT_EQ(tab.GetCharge(10), 1);
    EXPECT_EQ(tab.GetAtNum(10), 11);
    EXPECT_EQ(tab.GetCASNr(), "532-32-1");
    // x spans 4, y 5.25: the scale is 800 / 4.
    EXPECT_EQ(tab.GetCoords(1, 1), 260);
    // y spans 5.25, so at the scale 200 the top reaches 1050, well below the 32767 clip.
    EXPECT_EQ(tab.GetCoords(1, 2), 600);
    EXPECT_EQ(tab.GetCoords(10, 1), 800);
    EXPECT_EQ(tab.GetCoords(10, 2), 1050);
    EXPECT_EQ(tab.GetCoords(4, 2), 0);
    // Items arrive in record order; the empty name at index 2 marks the end.
    EXPECT_EQ(sd.items[0].Name, "MELTP");
    EXPECT_DOUBLE_EQ(sd.items[0].Value, 123.5);
    EXPECT_EQ(sd.items[1].Name, "BOILP");
    EXPECT_DOUBLE_EQ(sd.items[1].Value, 250);
    EXPECT_EQ(sd.items[2].Name, "");
    EXPECT_EQ(fired, 3);  // Clear, the CAS number, the end
    Cform::TFormulaRec formula;
    // The formula keeps the 13C atom apart from the 12C atoms, so five rows result. Rows are
    // indexed from 1 and ordered C-12, C-13, H, O, Na.
    ASSERT_TRUE(tab.CalcMolecularFormula(formula));
    ASSERT_EQ(formula.NumAtoms, 5);
    const int parts[5][3] = {{6, 12, 6}, {6, 13, 1}, {1, 1, 5}, {8, 16, 2}, {11, 23, 1}};
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(formula.AtNum[p + 1], parts[p][0]);
        EXPECT_EQ(formula.AtWgt[p + 1], parts[p][1]);
        EXPECT_EQ(formula.AtCnt[p + 1], parts[p][2]);
    }

    // 64 atoms: refused and skipped; the table keeps the previous structure and CAS number.
    EXPECT_FALSE(sd.Next(tab));
    EXPECT_EQ(tab.GetStrucName(), "Sodium benzoate-13C");
    EXPECT_EQ(tab.GetNAtoms(), 10);
    EXPECT_EQ(tab.GetCASNr(), "532-32-1");
    // The refused record still hands over its own data items, so callers must look at the return
    // value before using them.
    EXPECT_EQ(sd.items[0].Name, "DENSI");
    EXPECT_DOUBLE_EQ(sd.items[0].Value, 0.8);
    EXPECT_EQ(sd.items[1].Name, "");

    ASSERT_TRUE(sd.Next(tab));
    EXPECT_EQ(tab.GetStrucName(), "Methylammonium");
    EXPECT_EQ(tab.GetCharge(2), 1);
    EXPECT_EQ(tab.GetCASNr(), "0-00-0");
    // The charged nitrogen carries three implicit hydrogens.
    EXPECT_EQ(tab.NrHAtoms(2), 3);
    EXPECT_EQ(sd.items[0].Name, "");
    // After the last record the reader is at end of file, and another call returns false.
    EXPECT_TRUE(sd.f.Eof());
    EXPECT_FALSE(sd.Next(tab));
}

// Attaches a text reader to a string stream and reads one SD record; items may be null, in which
// case data items are skipped.
bool ReadSD(TCTab& tab, const std::string& text, TPropRec* items) {
    TStringStream stream(text);
    TTextReader f;
    f.Attach(stream);
    return tab.ReadFromMDLSDFile(f, items);
}

// The same record text through the molfile readers and the SD reader (with "$$$$" after an
// "M  END" line when the text has one).
enum Reader { molFile, molStream, sdFile };

// The molfile readers get the text unchanged. The SD reader gets "$$$$" appended only when the
// text ends with "M  END", so truncated records also lack their record end.
bool ReadAs(TCTab& tab, const std::string& text, Reader reader) {
    if (reader != sdFile) return ReadMol(tab, text, reader == molFile ? viaFile : viaStream);
    return ReadSD(tab, text + (text.ends_with("M  END\n") ? "$$$$\n" : ""), nullptr);
}

// Builds n carbons at x = i with y alternating 0 and 1, so any two or more atoms span both axes.
// Atoms(3) places them at (0,0), (1,1) and (2,0).
std::string Atoms(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += AtomLine(i, i % 2, 0, "C");
    return text;
}

// Records that do not hold what their counts line promises, or what the table can hold, are
// refused with a reason; a sound record read afterwards clears it.
TEST(Readers, RecordsThatCannotBeHeldAreRefused) {
    // Eleven bonds join atom 1 to atoms 2 to 12. One list names atom 1 first and the other names
    // it second, so the limit must hold whichever end a line lists first.
    std::string elevenBonds, elevenBondsAtPartners;
    for (int k = 2; k <= 12; ++k) {
        elevenBonds += BondLine(1, k, 1);
        elevenBondsAtPartners += BondLine(k, 1, 1);
    }
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const std::string end = "M  END\n";
    const Case cases[] = {
        {"atom block ends with the file", Counts(3, 0) + Atoms(1),
         "atom block ends after 1 of 3 atoms"},
        {"atom block ends at M  END", Counts(3, 0) + Atoms(1) + end,
         "atom block ends after 1 of 3 atoms"},
        // The third atom line is the bond line; the bond block then meets M  END.
        {"counts promise more atoms", Counts(3, 1) + Atoms(2) + BondLine(1, 2, 1) + end,
         "bond block ends after 0 of 1 bonds"},
        {"bond block ends with the file", Counts(3, 3) + Atoms(3) + BondLine(1, 2, 1),
         "bond block ends after 1 of 3 bonds"},
        {"counts promise more bonds", Counts(2, 2) + Atoms(2) + BondLine(1, 2, 1) + end,
         "bond block ends after 1 of 2 bonds"},
        {"charge code 8", Counts(1, 0) + AtomLine(0, 0, 0, "N", 0, 8) + end,
         "charge code 8 of atom 1"},
        {"charge code 99", Counts(1, 0) + AtomLine(0, 0, 0, "N", 0, 99) + end,
         "charge code 99 of atom 1"},
        {"negative charge code", Counts(1, 0) + AtomLine(0, 0, 0, "N", 0, -1) + end,
         "charge code -1 of atom 1"},
        {"bond type 0", Counts(2, 1) + Atoms(2) + BondLine(1, 2, 0) + end, "bond 1-2 has type 0"},
        {"bond type 9", Counts(2, 1) + Atoms(2) + BondLine(2, 1, 9) + end, "bond 2-1 has type 9"},
        {"eleven bonds at one atom", Counts(12, 11) + Atoms(12) + elevenBonds + end,
         "atom 1 has more than 10 bonds"},
        {"eleven bonds listed at the partners",
         Counts(12, 11) + Atoms(12) + elevenBondsAtPartners + end, "atom 1 has more than 10 bonds"},
    };
    // After each refusal a sound record is read into the same table; it must succeed and empty the
    // read error.
    const std::string sound = Header("sound") + Counts(2, 1) + Atoms(2) + BondLine(1, 2, 2) + end;
    for (Reader reader : {molFile, molStream, sdFile})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " via reader " + std::to_string(reader));
            TCTab tab(nullptr);
            // A fresh table per case, so the reason comes from this read alone.
            EXPECT_FALSE(ReadAs(tab, Header(c.name) + c.text, reader));
            EXPECT_NE(tab.GetReadError().find(c.reason), std::string::npos) << tab.GetReadError();
            // Whatever a refused read leaves must still keep the table's limits: at most MaxConn
            // bonds per atom and charges within -3 to 3.
            for (int i = 1; i <= tab.GetNAtoms(); ++i) {
                EXPECT_LE(tab.GetNBonds(i), MaxConn);
                EXPECT_GE(tab.GetCharge(i), -3);
                EXPECT_LE(tab.GetCharge(i), 3);
            }
            EXPECT_TRUE(ReadAs(tab, sound, reader));
            EXPECT_EQ(tab.GetReadError(), "");
        }
}

// Lines and records beyond the bounds are refused without holding them; the reason quotes at
// most 60 characters, and the next record still reads.
TEST(Readers, OverlongLinesAndRecordsAreRefused) {
    // Ten characters past the line limit, used as a name line and later as a data value.
    const std::string longName(MaxLineLength + 10, 'x');
    const std::string record = Counts(2, 1) + Atoms(2) + BondLine(1, 2, 1) + "M  END\n";
    // The reason shows the first 60 characters of the line followed by "..." inside quotes.
    const std::string quoted = "'" + std::string(60, 'x') + "...'";
    for (Reader reader : {molFile, molStream, sdFile}) {
        SCOPED_TRACE(reader);
        TCTab tab(nullptr);
        EXPECT_FALSE(ReadAs(tab, Header(longName) + record, reader));
        EXPECT_NE(tab.GetReadError().find("line longer than"), std::string::npos);
        EXPECT_NE(tab.GetReadError().find(quoted), std::string::npos);
        // The quoted excerpt keeps the reason short even though the offending line is far longer.
        EXPECT_LT(tab.GetReadError().size(), 120u);
    }
    // SD: the record after one with an overlong data value is read.
    TStringStream stream(Header("a") + record + "> <NOTE>\n" + longName + "\n\n$$$$\n" +
                         Header("b") + record + "$$$$\n");
    TTextReader f;
    f.Attach(stream);
    TCTab tab(nullptr);
    EXPECT_FALSE(tab.ReadFromMDLSDFile(f, nullptr));
    EXPECT_TRUE(tab.ReadFromMDLSDFile(f, nullptr));
    EXPECT_EQ(tab.GetStrucName(), "b");

    // Bytes without a line end, as from /dev/zero: the reader stops at the record bound.
    TStringStream zeros(std::string(static_cast<size_t>(MaxRecordBytes) + (1 << 20), '\0'));
    TTextReader z;
    z.Attach(zeros);
    EXPECT_FALSE(tab.ReadFromMDLSDFile(z, nullptr));
    // The reader is not at end of file, so it stopped before consuming every byte.
    EXPECT_FALSE(z.Eof());
    EXPECT_NE(tab.GetReadError().find("line longer than"), std::string::npos);
}

// Without its "$$$$" line a record runs into the next: it is refused, and neither the next
// record's data items nor its CAS number become its own.
TEST(SDReader, MissingRecordEndGivesNoForeignData) {
    // The first record has no "$$$$" line, so the second follows straight after its data items.
    const std::string first = Header("first") + Counts(1, 0) + AtomLine(0, 0, 0, "C") +
                              "M  END\n> <MELTP>\n10\n\n> <CAS_RN>\n50-00-0\n";
    const std::string second = Header("second") + Counts(1, 0) + AtomLine(0, 0, 0, "O") +
                               "M  END\n> <CAS_RN>\n64-17-5\n\n> <BOILP>\n78\n\n$$$$\n";
    const std::string third =
        Header("third") + Counts(1, 0) + AtomLine(0, 0, 0, "S") + "M  END\n$$$$\n";
    // The second record starts either after a blank line or directly after the last value.
    for (const char* gap : {"\n", ""}) {
        SCOPED_TRACE(std::string("gap '") + gap + "'");
        TStringStream stream(first + gap + second + third);
        TTextReader f;
        f.Attach(stream);
        TCTab tab(nullptr);
        TPropRec items[NumPropRecs];
        EXPECT_FALSE(tab.ReadFromMDLSDFile(f, items));
        EXPECT_NE(tab.GetReadError().find("no $$$$ line"), std::string::npos);
        EXPECT_EQ(tab.GetStrucName(), "first");
        EXPECT_EQ(tab.GetAtNum(1), 6);
        // The CAS number and the single item MELTP are the first record's own; the second's CAS_RN
        // and BOILP are not taken.
        EXPECT_EQ(tab.GetCASNr(), "50-00-0");
        EXPECT_EQ(items[0].Name, "MELTP");
        EXPECT_EQ(items[1].Name, "");
        // The refused read consumed the second record with the first, so the next read returns the
        // third.
        ASSERT_TRUE(tab.ReadFromMDLSDFile(f, items));
        EXPECT_EQ(tab.GetStrucName(), "third");
    }
}

// MELTP is stored with its value, UNKNOWN and NOTE are not stored, and CASREGNR sets the CAS
// number with its blanks trimmed. REFRX items fill every remaining entry in order.
TEST(SDReader, DataItems) {
    std::string record = Header("items") + Counts(1, 0) + AtomLine(0, 0, 0, "C") + "M  END\n";
    record += "> <MELTP>\n123.5\n\n> <UNKNOWN>\n7\n\n> <CASREGNR>\n 50-00-0 \n\n";
    // A value that merely ends like a counts line is no new record.
    record += "> <NOTE>\nwritten as V2000\n\n";
    // More listed items than entries: the 21st is dropped.
    for (int i = 0; i < 21; ++i) record += "> <REFRX>\n" + std::to_string(i) + "\n\n";
    record += "$$$$\n";
    TCTab tab(nullptr);
    TPropRec items[NumPropRecs];
    // A stale entry shows that the reader overwrites the array rather than appending to it.
    items[5].Name = "stale";
    ASSERT_TRUE(ReadSD(tab, record, items));
    EXPECT_EQ(items[0].Name, "MELTP");
    EXPECT_DOUBLE_EQ(items[0].Value, 123.5);
    for (int i = 1; i < NumPropRecs; ++i) {
        EXPECT_EQ(items[i].Name, "REFRX");
        EXPECT_DOUBLE_EQ(items[i].Value, i - 1);
    }
    EXPECT_EQ(tab.GetCASNr(), "50-00-0");
    // A null item array is accepted and the record still reads.
    EXPECT_TRUE(ReadSD(tab, record, nullptr));  // without an item array the items are passed over
}

// Charges kept only in "M  CHG" lines (as some toolkits write them) replace the atom block's.
TEST(SDReader, ChargeLinesSupersedeTheAtomBlock) {
    // The atom block gives nitrogen code 5 (-1). The "M  CHG" line lists two pairs, atom 1 at +1
    // and atom 4 at -1, and these replace the atom block's charges.
    const std::string record =
        Header("glycine zwitterion") + Counts(5, 4) + AtomLine(0, 0, 0, "N", 0, 5) +
        AtomLine(1, 0, 0, "C") + AtomLine(2, 0, 0, "C") + AtomLine(3, 0, 0, "O") +
        AtomLine(2, 1, 0, "O") + BondLine(1, 2, 1) + BondLine(2, 3, 1) + BondLine(3, 4, 1) +
        BondLine(3, 5, 2) + "M  CHG  2   1   1   4  -1\nM  END\n$$$$\n";
    TCTab tab(nullptr);
    ASSERT_TRUE(ReadSD(tab, record, nullptr));
    // Index 0 is unused so atoms can be looked up by their 1-based number.
    const int expected[6] = {0, 1, 0, 0, -1, 0};
    for (int atom = 1; atom <= 5; ++atom) EXPECT_EQ(tab.GetCharge(atom), expected[atom]) << atom;
    EXPECT_EQ(tab.NrHAtoms(1), 3);  // NH3+
    EXPECT_EQ(tab.NrHAtoms(4), 0);  // O-
}

// Each malformed record is followed by a good one holding a sulfur atom. Whatever the first read
// returns, the second must yield that record. A data header with no value still reads.
TEST(SDReader, MalformedRecordsDoNotSwallowTheNext) {
    const std::string next =
        Header("next") + Counts(1, 0) + AtomLine(0, 0, 0, "S") + "M  END\n$$$$\n";
    struct Case {
        const char* name;
        std::string record;
        bool result;
    };
    const Case cases[] = {
        // The counts announce more bonds and atoms than the blocks hold.
        {"counts too large",
         Header("a") + Counts(3, 40) + AtomLine(0, 0, 0, "C") + AtomLine(1, 0, 0, "O") +
             BondLine(1, 2, 1) + "M  END\n$$$$\n",
         false},
        {"no atom block", Header("b") + Counts(5, 0) + "$$$$\n", false},
        {"data value missing",
         Header("c") + Counts(1, 0) + AtomLine(0, 0, 0, "C") + "M  END\n> <MELTP>\n$$$$\n", true},
        {"V3000 counts",
         Header("d") + "  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\n$$$$\n", false},
        {"binary garbage", std::string("\x01\xff\x7f\0\x10garbage\n", 13) + "\x80\x81\n$$$$\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringStream stream(c.record + next);
        TTextReader f;
        f.Attach(stream);
        TCTab tab(nullptr);
        TPropRec items[NumPropRecs];
        EXPECT_EQ(tab.ReadFromMDLSDFile(f, items), c.result);
        ASSERT_TRUE(tab.ReadFromMDLSDFile(f, items));
        EXPECT_EQ(tab.GetStrucName(), "next");
        EXPECT_EQ(tab.GetAtNum(1), 16);
    }
}

// The x and y fields fill their ten columns with no blank between them. The charge code 5 gives
// -1. y spans 1.5 and x none, so the scale is 400, putting atom 1 at y 600 and atom 2 at 0.
TEST(SDReader, NumbersThatTouchAreStillSeparated) {
    const std::string record = Header("touching") + Counts(2, 1) +
                               "-1000.0000-1000.0000    0.0000 C   0  0\n"
                               "-1000.0000-1001.5000    0.0000 O   0  5\n" +
                               BondLine(1, 2, 2) + "M  END\n$$$$\n";
    TCTab tab(nullptr);
    ASSERT_TRUE(ReadSD(tab, record, nullptr));
    EXPECT_EQ(tab.GetAtNum(1), 6);
    EXPECT_EQ(tab.GetAtNum(2), 8);
    EXPECT_EQ(tab.GetCharge(2), -1);
    EXPECT_EQ(tab.CheckConnect(1, 2), 2);
    EXPECT_EQ(tab.GetCoords(1, 2), 600);
    EXPECT_EQ(tab.GetCoords(2, 2), 0);
}

// Atom and bond lines in the usual columns are read in place; the values must be those of the
// blank-separated reading, also where the columns hold something else.
TEST(SDReader, UsualColumnsReadAsBlankSeparatedFields) {
    struct Case {
        const char* atomLine;
        double x, y, z;
        int atNum, charge;
    };
    // Lines in the usual columns, with fields running together, tabs, signs, exponents and a short
    // line that ends after the symbol.
    const Case atoms[] = {
        {"    1.5000   -2.2500    0.0000 N   0  3  0", 1.5, -2.25, 0, 7, 1},
        {"-1234.5678 1234.5678    0.1000 O   0  5", -1234.5678, 1234.5678, 0.1, 8, -1},
        {"   12345.6789012.5000    0.0000 C   0  0", 12345.6789012, 0.5, 0, 6, 0},
        {"    1.0000    2.0000    3.00001C   0  0", 1, 2, 3.00001, 6, 0},
        {"    1.0000    2.0000    3.0000Cl   0  0", 1, 2, 3, 17, 0},
        {"\t1.0\t2.0\t3.0 Br  0  0", 1, 2, 3, 35, 0},
        {"    +1.000    2.0e1       .50 S   0  0", 1, 20, 0.5, 16, 0},
        {"    1.0000    2.0000    3.0000 C  ", 1, 2, 3, 6, 0},
    };
    for (const Case& c : atoms) {
        SCOPED_TRACE(c.atomLine);
        // A second atom at the origin fixes the scale: the larger extent maps to 800 or 600.
        const std::string record = Header("a") + Counts(2, 0) + c.atomLine + "\n" +
                                   AtomLine(0, 0, 0, "C") + "M  END\n$$$$\n";
        TCTab tab(nullptr);
        ASSERT_TRUE(ReadSD(tab, record, nullptr)) << tab.GetReadError();
        EXPECT_EQ(tab.GetAtNum(1), c.atNum);
        EXPECT_EQ(tab.GetCharge(1), c.charge);
        // The second atom sits at the origin, so each axis minimum is the lesser of the value and
        // 0.
        const double lo[3] = {std::min(c.x, 0.0), std::min(c.y, 0.0), std::min(c.z, 0.0)};
        const double dx = std::abs(c.x), dy = std::abs(c.y);
        // The same scale rule as above: the larger of 800/dx and 600/dy, with spans under 1e-6
        // ignored.
        double scale = std::max(dx > 1e-6 ? 800 / dx : 0.0, dy > 1e-6 ? 600 / dy : 0.0);
        for (const double d : {dx, dy, std::abs(c.z)})
            if (d * scale > 32767) scale = 32767 / d;
        const double want[3] = {c.x, c.y, c.z};
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(tab.GetCoords(1, a + 1), std::nearbyint((want[a] - lo[a]) * scale)) << a;
    }
    struct Bond {
        const char* bondLine;
        int a, b, type;  // a 0 when the bond names no atom of the table
    };
    // A bond type of 10 and atom 12 in a two-atom table make the read fail. The others read in
    // either direction, separated by blanks or tabs.
    const Bond bonds[] = {
        {"  1  2  2  0", 1, 2, 2}, {"  2  1  1", 2, 1, 1},
        {"1 2 3", 1, 2, 3},        {"  1  2  10", 0, 0, 0},  // type 10: refused
        {"  1 12  1", 0, 0, 0},                              // atom 12: refused
        {"  1  2  4  0", 1, 2, 4}, {"\t1\t2\t1", 1, 2, 1},
    };
    for (const Bond& c : bonds) {
        SCOPED_TRACE(c.bondLine);
        const std::string record =
            Header("b") + Counts(2, 1) + Atoms(2) + c.bondLine + "\nM  END\n$$$$\n";
        TCTab tab(nullptr);
        EXPECT_EQ(ReadSD(tab, record, nullptr), c.a != 0) << tab.GetReadError();
        if (c.a != 0) {
            EXPECT_EQ(tab.CheckConnect(c.a, c.b), c.type);
            EXPECT_EQ(tab.CheckConnect(c.b, c.a), c.type);
        }
    }
}

// Both directions of a bond are entered once the bond block has been read; the neighbour lists
// must come out slot for slot as one-sided entries and the symmetric pass make them, whatever
// the block holds (repeats, reversed repeats, crowded atoms, atoms outside the table).
TEST(SDReader, BondBlocksGiveTheListsOfTheSymmetricPass) {
    // A fixed seed gives the same 300 rounds on every run.
    uint32_t seed = 2024;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    for (int round = 0; round < 300; ++round) {
        // Now and then every bond at the first atom, listed at either end: ten or eleven of them.
        const bool crowded = round % 5 == 4;
        // Crowded rounds have 11 or 12 atoms; other rounds have 2 to 13.
        const int n = crowded ? 11 + next(2) : 2 + next(12);
        // Crowded rounds join atom 1 to each other atom, giving 10 or 11 bonds. Other rounds have
        // up to 3n - 1 random bonds.
        const int m = crowded ? n - 1 : next(3 * n);
        const bool odd = round % 3 == 0;  // repeats, bad types and numbers now and then
        std::string text = Header("r") + Counts(n, m) + Atoms(n);
        TCTab want(nullptr);
        for (int i = 0; i < n; ++i) {
            CTElem e;
            ClearCTElem(e);
            want.AddAtom(e);
        }
        for (int k = 0; k < m; ++k) {
            int a = 1 + next(n), b = 1 + next(n);
            if (crowded) a = 1, b = k + 2;
            if (crowded && next(2) == 0) std::swap(a, b);
            // In odd rounds about one bond in eight gets type 5, which the reader enters as
            // single.
            const int t = odd && next(8) == 0 ? 5 : 1 + next(4);
            // Atom n + 1 lies outside the table, so the expected table leaves that bond out.
            if (odd && next(10) == 0) b = n + 1;
            // Outside odd rounds a self-bond is moved to the next atom, wrapping from n to 1.
            if (!odd && a == b) b = a % n + 1;
            text += BondLine(a, b, t);
            // The expected lists hold one-sided entries only, skipping self-bonds and atoms
            // outside the table; the symmetric pass then adds the reverse entries.
            if (a != b && b <= n) want.EnterConn(a, b, t <= 4 ? t : 1);
        }
        want.MakeSymmetricConnections();
        TCTab got(nullptr);
        // The return value is ignored here; only the neighbour lists are compared.
        ReadSD(got, text + "M  END\n$$$$\n", nullptr);
        SCOPED_TRACE(text);
        for (int i = 1; i <= n; ++i)
            for (int k = 1; k <= MaxConn; ++k) {
                // Every slot up to MaxConn is compared, including empty ones. ASSERT ends the
                // round at the first mismatch.
                ASSERT_EQ(got.GetConnTo(i, k), want.GetConnTo(i, k)) << i << " slot " << k;
                ASSERT_EQ(got.GetTypConn(i, k), want.GetTypConn(i, k)) << i << " slot " << k;
            }
    }
}

TEST(SDReader, HugeMassDifferenceKeepsLowEightBits) {
    const std::string record =
        Header("mass") + Counts(1, 0) + "    0.0000    0.0000    0.0000 C   2147483647  0\n$$$$\n";
    TCTab tab(nullptr);
    ASSERT_TRUE(ReadSD(tab, record, nullptr));
    // 2147483647 has 255 in its low eight bits, so 12 + 255 = 267 wraps to 11.
    EXPECT_EQ(tab.GetAtWeight(1), (12 + 255) % 256);
}

// Excerpts of files written by other software.
TEST(SDReader, RealFileExcerpts) {
    struct Expect {
        const char* name;
        bool ok;
        int atoms, bonds, c, n, o, h, halogen;  // halogen: Cl or Br atoms
    };
    struct File {
        const char* file;
        std::vector<Expect> records;
    };
    const File files[] = {
        {"bzr_excerpt.sdf",
         {{"Adinazolam", true, 25, 28, 19, 5, 0, 0, 1},
          {"Alprazolam", true, 22, 25, 17, 4, 0, 0, 1},
          {"Bromazepam", true, 19, 21, 14, 3, 1, 0, 1}}},
        // The middle record has 69 atoms and is refused.
        {"egfr_excerpt.sdf",
         {{"ZINC03815352", true, 48, 50, 19, 3, 5, 21, 0},
          {"ZINC03815352", false, 48, 50, 19, 3, 5, 21, 0},
          {"ZINC03815367", true, 30, 32, 14, 4, 0, 12, 0}}},
        {"cdk2_excerpt.sdf",
         {{"ZINC03814457", true, 30, 31, 10, 5, 2, 13, 0},
          {"ZINC03814459", true, 30, 32, 10, 5, 2, 13, 0}}},
    };
    for (const File& file : files) {
        SDFile sd(kDataDir + file.file);
        TCTab tab(nullptr);
        for (const Expect& e : file.records) {
            SCOPED_TRACE(std::string(file.file) + " " + e.name);
            EXPECT_EQ(sd.Next(tab), e.ok);
            EXPECT_EQ(tab.GetStrucName(), e.name);
            EXPECT_EQ(tab.GetNAtoms(), e.atoms);
            EXPECT_EQ(BondCount(tab), e.bonds);
            EXPECT_EQ(tab.AtomCount(6), e.c);
            EXPECT_EQ(tab.AtomCount(7), e.n);
            EXPECT_EQ(tab.AtomCount(8), e.o);
            EXPECT_EQ(tab.AtomCount(1), e.h);
            EXPECT_EQ(tab.AtomCount(17) + tab.AtomCount(35), e.halogen);
            // None of these excerpts yields a stored data item.
            for (const TPropRec& item : sd.items) EXPECT_EQ(item.Name, "");
        }
        EXPECT_TRUE(sd.f.Eof());
    }
}

// Reads whole files until end of file, counting records and refusals. For each record read, every
// neighbour entry must be matched by the reverse entry with the same type.
TEST(SDReader, WholeSharedFiles) {
    const std::string dir = std::string(QEL_TEST_DATA_DIR) + "/sdf";
    struct Case {
        const char* file;
        int records, refused;
    };
    for (const Case& c :
         {Case{"bzr.sdf", 163, 0}, Case{"cdk2.sdf", 47, 0}, Case{"egfr.sdf", 365, 13}}) {
        SCOPED_TRACE(c.file);
        SDFile sd(dir + "/" + c.file);
        TCTab tab(nullptr);
        int records = 0, refused = 0;
        while (!sd.f.Eof()) {
            ++records;
            if (!sd.Next(tab)) {
                ++refused;
                continue;
            }
            // Every bond line gave one bond between two of the record's atoms.
            for (int i = 1; i <= tab.GetNAtoms(); ++i)
                for (int k = 1; k <= tab.GetNBonds(i); ++k)
                    EXPECT_EQ(tab.CheckConnect(tab.GetConnTo(i, k), i), tab.GetTypConn(i, k));
        }
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(refused, c.refused);
    }
}

// ---- clear-text layouts

bool ReadClear(TCTab& tab, const std::string& text, bool ctabg, int* fired = nullptr) {
    TStringStream stream(text);
    TTextReader f;
    f.Attach(stream);
    // The handler is installed only when a counter is passed, and it captures the pointer so
    // counts reach the caller.
    if (fired) tab.OnChange = [fired](TObject*) { ++*fired; };
    // ctabg selects the CTABG layout; otherwise the CONTAB layout is read.
    return ctabg ? tab.ReadFromClearTextFileCTABG(f) : tab.ReadFromClearTextFile(f);
}

// The marker line gives a line count and an atom count. The first character of the name line is
// dropped. Each atom gives its index, atomic number, mass, attribute, charge and x, y, z. A
// neighbour count then follows, with neighbour-type pairs that may continue on the next line.
TEST(ClearText, ContabRecord) {
    // 5 lines, 2 atoms: one name line, two lines per atom.
    const std::string text =
        "header /OTHER 1 1\n"
        "/CONTAB 5 2\n"
        "xEthanal fragment\n"
        "1 6 12 65 0 10.5 20 -3\n"
        "1 2 2\n"
        "2 8 16 0 -1 11.5 20 0 1\n"
        "1 2\n";
    TCTab tab(nullptr);
    int fired = 0;
    ASSERT_TRUE(ReadClear(tab, text, false, &fired));
    EXPECT_EQ(fired, 3);  // Clear, the body, the reader
    EXPECT_EQ(tab.GetStrucName(), "Ethanal fragment");
    ASSERT_EQ(tab.GetNAtoms(), 2);
    // CTElem coordinates are indexed from 1, so Coords[1] is x and Coords[3] is z.
    CTElem c = tab.GetAtomEntries(1);
    EXPECT_EQ(c.AtNum, 6);
    EXPECT_EQ(c.AtWeight, 12);
    EXPECT_EQ(c.Attrib, 65);
    EXPECT_EQ(c.Coords[1], 10.5f);
    EXPECT_EQ(c.Coords[3], -3.0f);
    EXPECT_EQ(tab.CheckConnect(1, 2), 2);
    EXPECT_EQ(tab.CheckConnect(2, 1), 2);
    EXPECT_EQ(tab.GetCharge(2), -1);
}

TEST(ClearText, ContabFailures) {
    struct Case {
        const char* name;
        std::string text;
        // Also the largest neighbour number any kept atom may list, so no neighbour points past
        // the kept atoms.
        int atoms;  // atoms read before the failure
    };
    const Case cases[] = {
        {"no marker", "nothing here\n", 0},
        {"zero lines", "/CONTAB 0 0\n", 0},
        {"more than ten connections",
         "/CONTAB 5 2\n n\n1 6 12 0 0 0 0 0 1 2 1\n2 6 12 0 0 0 0 0 11 1 1 1 1 1 1 1 1 1 1 1\n", 1},
        {"64 atoms",
         [] {
             // 64 atom lines with no neighbours; the first 63 are kept before the read fails.
             std::string t = "/CONTAB 128 64\n";
             for (int i = 1; i <= 64; ++i) t += std::to_string(i) + " 6 12 0 0 0 0 0 0\n";
             return t;
         }(),
         63},
        {"huge counts", "/CONTAB 2000000000 1000000000\n", 0},
        {"garbage in a record", "/CONTAB 3 1\n n\n1 6 x 0 0 0 0 0 0\n", 0},
        {"neighbour that does not exist", "/CONTAB 3 1\n n\n1 6 12 0 0 0 0 0 1 9 1\n", 1},
        {"negative atom count", "/CONTAB 5 -3\n n\n1 6 12 0 0 0 0 0 0\n", 0},
        {"atomic number above 103", "/CONTAB 3 1\n n\n1 104 12 0 0 0 0 0 0\n", 0},
        {"negative atomic number", "/CONTAB 3 1\n n\n1 -1 12 0 0 0 0 0 0\n", 0},
        {"charge that would wrap", "/CONTAB 3 1\n n\n1 6 12 0 1000 0 0 0 0\n", 0},
        {"charge beyond 15", "/CONTAB 3 1\n n\n1 6 12 0 -16 0 0 0 0\n", 0},
        {"mass number above 255", "/CONTAB 3 1\n n\n1 6 300 0 0 0 0 0 0\n", 0},
        {"bond type above 4", "/CONTAB 5 2\n n\n1 6 12 0 0 0 0 0 1 2 5\n", 0},
        {"bond type 0", "/CONTAB 5 2\n n\n1 6 12 0 0 0 0 0 1 2 0\n", 0},
        {"bond listed at one atom", "/CONTAB 5 2\n n\n1 6 12 0 0 0 0 0 1 2 1\n2 6 12 0 0 0 0 0 0\n",
         2},
        {"bond with two types", "/CONTAB 5 2\n n\n1 6 12 0 0 0 0 0 1 2 1\n2 6 12 0 0 0 0 0 1 1 2\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCTab tab(nullptr);
        EXPECT_FALSE(ReadClear(tab, c.text, false));
        EXPECT_NE(tab.GetReadError(), "");
        EXPECT_EQ(tab.GetNAtoms(), c.atoms);
        // Every kept neighbour entry must name one of the atoms kept.
        for (int i = 1; i <= tab.GetNAtoms(); ++i)
            for (int k = 1; k <= tab.GetNBonds(i); ++k) EXPECT_LE(tab.GetConnTo(i, k), c.atoms);
    }
}

// One line per atom: atomic number, mass, two more fields, x and y. Then come eight neighbour
// slots and eight type slots. Coordinates are kept as written, with no scaling, and z is 0.
TEST(ClearText, CtabgRecord) {
    // 3 lines, 2 atoms: one name line, one line per atom; eight neighbours, eight types.
    const std::string text =
        "/CTABG 3 2\n"
        " Methanol\n"
        "6 12 0 0 1.5 2.5 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"
        "8 16 0 0 3 2.5 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n";
    TCTab tab(nullptr);
    int fired = 0;
    ASSERT_TRUE(ReadClear(tab, text, true, &fired));
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(tab.GetStrucName(), "Methanol");
    ASSERT_EQ(tab.GetNAtoms(), 2);
    EXPECT_EQ(tab.GetNBonds(1), 1);
    EXPECT_EQ(tab.CheckConnect(1, 2), 1);
    EXPECT_EQ(tab.GetCoords(1, 1), 1.5);
    EXPECT_EQ(tab.GetCoords(2, 2), 2.5);
    EXPECT_EQ(tab.GetCoords(2, 3), 0.0);
    // A negative line count and empty input are both refused.
    EXPECT_FALSE(ReadClear(tab, "/CTABG -1 2\n", true));
    EXPECT_FALSE(ReadClear(tab, "", true));
    // Values the table cannot hold: atomic number, bond type, charge.
    const std::string zeros = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    // In order: atomic number 200, neighbour 2 with type 7 in the first slots, and charge 1000 in
    // the fourth field.
    for (const std::string& atom : std::vector<std::string>{
             "200 0 0 0 0 0" + zeros, "6 12 0 0 0 0 2 0 0 0 0 0 0 0 7 0 0 0 0 0 0 0\n",
             "6 12 0 1000 0 0" + zeros}) {
        SCOPED_TRACE(atom);
        // The second atom line is valid; the whole read still fails and keeps no atoms.
        EXPECT_FALSE(ReadClear(tab, "/CTABG 3 2\n n\n" + atom + "6 12 0 0 0 0" + zeros, true));
        EXPECT_EQ(tab.GetNAtoms(), 0);
    }
}

}  // namespace
}  // namespace qel::Cstruct
