// Records over the table's 63 atoms only through explicit hydrogens: read with those folded
// into their atoms when the caller keeps extras and the rules allow it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "chem/cform.h"
#include "chem/crecords.h"
#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Cstruct {
namespace {

using Crecords::ReadRules;
using Crecords::RecordFormat;

std::string AtomLine(const char* symbol, double x, double y) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0\n", x, y,
                  0.0, symbol);
    return buf;
}

std::string BondLine(int a, int b, int type) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3d%3d%3d  0\n", a, b, type);
    return buf;
}

// A chain of `carbons` carbon atoms, each with its hydrogens as atoms (an end carbon three, the
// others two), then `extra` lines before "M  END".
std::string Alkane(int carbons, const std::string& extra = "", int hydrogenBond = 1) {
    std::string atoms, bonds;
    int n = 0, m = 0;
    for (int c = 1; c <= carbons; ++c) atoms += AtomLine("C", c, 0), ++n;
    for (int c = 1; c < carbons; ++c) bonds += BondLine(c, c + 1, 1), ++m;
    for (int c = 1; c <= carbons; ++c) {
        const int hydrogens = c == 1 || c == carbons ? 3 : 2;
        for (int h = 0; h < hydrogens; ++h) {
            atoms += AtomLine("H", c, h + 1);
            bonds += BondLine(c, ++n, hydrogenBond), ++m;
        }
    }
    char counts[64];
    std::snprintf(counts, sizeof counts, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, m);
    return "alkane\n  test      2D\n\n" + std::string(counts) + atoms + bonds + extra + "M  END\n";
}

struct Read {
    bool ok;
    TCTab tab{nullptr};
    MolExtras extras;
};

void ReadInto(Read& r, const std::string& text, RecordFormat format, bool withExtras,
              ReadRules rules = {}) {
    TStringStream stream(text);
    TTextReader f;
    f.Attach(stream);
    r.ok = Crecords::ReadRecord(r.tab, format, f, nullptr, withExtras ? &r.extras : nullptr, rules);
}

std::string Formula(const TCTab& tab) {
    Cform::TFormulaRec f;
    if (!tab.CalcMolecularFormula(f)) return "?";
    std::string s;
    for (int p = 1; p <= f.NumAtoms; ++p)
        s += std::to_string(f.AtNum[p]) + "x" + std::to_string(f.AtCnt[p]) + " ";
    return s;
}

TEST(FoldHydrogens, OnlyWithExtrasAndNotStrict) {
    // C21H44: 65 atoms.
    const std::string text = Alkane(21);
    for (const RecordFormat format : {RecordFormat::Mol, RecordFormat::Sd}) {
        const std::string record = text + (format == RecordFormat::Sd ? "$$$$\n" : "");
        Read folded, plain, strict;
        ReadInto(folded, record, format, true);
        ASSERT_TRUE(folded.ok) << folded.tab.GetReadError();
        EXPECT_EQ(folded.tab.GetNAtoms(), 21);
        EXPECT_EQ(folded.extras.foldedH, 44);
        EXPECT_EQ(Formula(folded.tab), "6x21 1x44 ");
        EXPECT_NEAR(folded.tab.CalcChemMolWeight(), 296.58, 0.01);
        EXPECT_EQ(folded.tab.GetStrucName(), "alkane");

        ReadInto(plain, record, format, false);
        EXPECT_FALSE(plain.ok);
        EXPECT_EQ(plain.tab.GetReadError(), "65 atoms; at most 63 are supported");
        ReadInto(strict, record, format, true, ReadRules{true});
        EXPECT_FALSE(strict.ok);
        EXPECT_EQ(strict.extras.foldedH, 0);
    }
}

// Hydrogens whose folding would change the formula, or that the count cannot stand for, stay;
// the record is then refused when it still exceeds the table.
TEST(FoldHydrogens, HydrogensThatMustStayKeepTheRecordRefused) {
    struct Case {
        const char* name;
        std::string record;
        int foldedH;  // 0: refused
    };
    const Case cases[] = {
        {"a plain record", Alkane(21), 44},
        {"hydrogens bonded by double bonds", Alkane(21, "", 2), 0},
        {"charged hydrogens",
         Alkane(21, "M  CHG  8  22   1  23   1  24   1  25   1  26   1  27   1  28   1  29   1\n"),
         36},
        {"isotopes", Alkane(21, "M  ISO  2  22   2  23   2\n"), 42},
        {"a radical", Alkane(21, "M  RAD  1  22   2\n"), 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read r;
        ReadInto(r, c.record, RecordFormat::Mol, true);
        EXPECT_EQ(r.ok, c.foldedH != 0) << r.tab.GetReadError();
        EXPECT_EQ(r.extras.foldedH, c.foldedH);
        if (c.foldedH != 0) {
            EXPECT_EQ(r.tab.GetNAtoms(), 65 - c.foldedH);
            // Hydrogen isotopes stand in parts of their own; all hydrogens together stay 44.
            Cform::TFormulaRec f;
            ASSERT_TRUE(r.tab.CalcMolecularFormula(f));
            int hydrogens = 0;
            for (int p = 1; p <= f.NumAtoms; ++p) hydrogens += f.AtNum[p] == 1 ? f.AtCnt[p] : 0;
            EXPECT_EQ(hydrogens, 44);
            EXPECT_EQ(Formula(r.tab).substr(0, 5), "6x21 ");
        }
    }
}

// On the carbon of an isocyanide the hydrogen count of the nitrogen depends on whether the
// carbon is terminal: folding its hydrogen would drop one from the formula, so it stays.
TEST(FoldHydrogens, AHydrogenWhoseFoldingChangesANeighboursCountStays) {
    std::string atoms, bonds;
    int n = 0, m = 0;
    const auto atom = [&](const char* symbol) {
        atoms += AtomLine(symbol, n, m);
        return ++n;
    };
    const auto bond = [&](int a, int b, int type) {
        bonds += BondLine(a, b, type);
        ++m;
    };
    int previous = 0;
    for (int c = 1; c <= 20; ++c) {
        const int carbon = atom("C");
        if (previous != 0) bond(previous, carbon, 1);
        for (int h = 0; h < (c == 1 ? 3 : 2); ++h) bond(carbon, atom("H"), 1);
        previous = carbon;
    }
    const int nitrogen = atom("N"), terminal = atom("C");
    bond(previous, nitrogen, 1);
    bond(nitrogen, terminal, 3);
    const int kept = atom("H");
    bond(terminal, kept, 1);
    char counts[64];
    std::snprintf(counts, sizeof counts, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, m);
    Read r;
    ReadInto(r, "isocyanide\n\n\n" + std::string(counts) + atoms + bonds + "M  END\n",
             RecordFormat::Mol, true);
    ASSERT_TRUE(r.ok) << r.tab.GetReadError();
    EXPECT_EQ(n, 64);
    EXPECT_EQ(r.extras.foldedH, 41);
    ASSERT_EQ(r.tab.GetNAtoms(), 23);
    EXPECT_EQ(r.tab.GetAtNum(23), 1);             // the carbon's hydrogen
    EXPECT_EQ(Formula(r.tab), "6x21 1x42 7x1 ");  // as with the hydrogen an atom
}

// The shared EGFR set holds records over 63 atoms; those over it only by hydrogens are read.
TEST(FoldHydrogens, SharedFileRecordsRecovered) {
    const std::string path = std::string(QEL_TEST_DATA_DIR) + "/sdf/egfr.sdf";
    TTextReader plainFile, foldFile;
    ASSERT_TRUE(plainFile.Open(path) && foldFile.Open(path));
    int records = 0, plainRead = 0, foldRead = 0, folded = 0;
    TCTab tab(nullptr);
    MolExtras extras;
    while (!plainFile.Eof()) {
        ++records;
        plainRead += tab.ReadFromMDLSDFile(plainFile, nullptr);
        const bool ok = Crecords::ReadRecord(tab, RecordFormat::Sd, foldFile, nullptr, &extras);
        foldRead += ok;
        folded += ok && extras.foldedH > 0;
    }
    EXPECT_EQ(records, 365);
    EXPECT_EQ(foldRead - plainRead, 13);
    EXPECT_EQ(folded, 13);
}

}  // namespace
}  // namespace qel::Cstruct
