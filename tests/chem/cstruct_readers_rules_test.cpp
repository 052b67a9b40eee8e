// The rules the MDL record readers apply beyond the atom and bond columns: the property block,
// the record end, hydrogen isotopes, broken symbols and bonds, parity and bond stereo.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "chem/cform.h"
#include "chem/crecords.h"
#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Cstruct {
namespace {

using Crecords::RecordFormat;

// Builds one MDL V2000 atom line: three 10-wide coordinates (only x varies), a space, the symbol
// left-aligned in three columns, then mass difference, charge code and parity. The coordinates
// fill columns 0 to 29 and the space takes column 30, so the symbol occupies columns 31 to 33.
std::string Atom(const char* symbol, double x = 0, int massDiff = 0, int chargeCode = 0,
                 int parity = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%10.4f%10.4f%10.4f %-3s%2d%3d%3d  0  0  0  0  0  0\n", x, 0.0,
                  0.0, symbol, massDiff, chargeCode, parity);
    return buf;
}

// One bond line: first atom, second atom, bond type and stereo, each right-aligned in three
// columns.
std::string Bond(int a, int b, int type, int stereo = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3d%3d%3d%3d\n", a, b, type, stereo);
    return buf;
}

// A record of the atom and bond lines, with the property lines before "M  END".
std::string Record(const std::string& atoms, const std::string& bonds,
                   const std::string& properties = "") {
    // Each helper emits exactly one line, so counting newlines gives the atom and bond counts the
    // counts line must state.
    auto lines = [](const std::string& s) {
        int n = 0;
        for (char c : s) n += c == '\n';
        return n;
    };
    char counts[64];
    std::snprintf(counts, sizeof counts, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", lines(atoms),
                  lines(bonds));
    // The three header lines come first: the name, a program line and an empty comment line.
    return "name\n  test      2D\n\n" + std::string(counts) + atoms + bonds + properties +
           "M  END\n";
}

// The elements of the formula with their mass numbers: "C6 13C1 H4 O2" style, in formula order.
std::string FormulaOf(const TCTab& tab) {
    Cform::TFormulaRec f;
    if (!tab.CalcMolecularFormula(f)) return "?";
    std::string s;
    // Each part prints as atomic number/mass number x count, e.g. 6/13x1 for one 13C.
    for (int p = 1; p <= f.NumAtoms; ++p)
        s += (s.empty() ? "" : " ") + std::to_string(f.AtNum[p]) + "/" +
             std::to_string(f.AtWgt[p]) + "x" + std::to_string(f.AtCnt[p]);
    return s;
}

struct Case {
    const char* name;
    std::string record;  // read as a molfile and, with "$$$$" added, as an SD record
    bool ok;
    // May be null; a refused record is then checked only for the result and for reading to the
    // end.
    std::function<void(const TCTab&, const MolExtras&)> check;
};

void ReadBoth(const Case& c) {
    for (const RecordFormat format : {RecordFormat::Mol, RecordFormat::Sd}) {
        SCOPED_TRACE(std::string(c.name) + (format == RecordFormat::Sd ? " (SD)" : " (mol)"));
        TStringStream stream(c.record + (format == RecordFormat::Sd ? "$$$$\n" : ""));
        TTextReader f;
        f.Attach(stream);
        TCTab tab(nullptr);
        MolExtras extras;
        EXPECT_EQ(Crecords::ReadRecord(tab, format, f, nullptr, &extras), c.ok)
            << tab.GetReadError();
        if (c.check) c.check(tab, extras);
        // Reaching the end also after a refused record shows that the reader skips the rest of the
        // record instead of stopping at the bad line.
        EXPECT_TRUE(f.Eof());
    }
}

TEST(MDLReaderRules, PropertyBlock) {
    const std::string acetic = Atom("C") + Atom("C", 1) + Atom("O", 2) + Atom("O", 3);
    const std::string aceticBonds = Bond(1, 2, 1) + Bond(2, 3, 2) + Bond(2, 4, 1);
    const Case cases[] = {
        {"charges only in M  CHG",
         Record(Atom("N") + Atom("O", 1), Bond(1, 2, 1), "M  CHG  2   1   1   2  -1\n"), true,
         [](const TCTab& t, const MolExtras&) {
             EXPECT_EQ(t.GetCharge(1), 1);
             EXPECT_EQ(t.GetCharge(2), -1);
         }},
        {"M  CHG supersedes the charge codes",
         Record(Atom("N", 0, 0, 3) + Atom("O"), "", "M  CHG  1   2  -1\n"), true,
         [](const TCTab& t, const MolExtras&) {
             // The charge code 3 on atom 1 is ignored once an M  CHG line is present, even though
             // that line names only atom 2.
             EXPECT_EQ(t.GetCharge(1), 0);
             EXPECT_EQ(t.GetCharge(2), -1);
         }},
        {"a charge beyond the charge codes", Record(Atom("Fe"), "", "M  CHG  1   1   6\n"), true,
         [](const TCTab& t, const MolExtras&) { EXPECT_EQ(t.GetCharge(1), 6); }},
        {"13C acetic acid", Record(acetic, aceticBonds, "M  ISO  1   2  13\n"), true,
         [](const TCTab& t, const MolExtras&) {
             EXPECT_EQ(t.GetAtWeight(2), 13);
             // The formula keeps 12C and 13C as separate parts; the four hydrogens are implicit.
             EXPECT_EQ(FormulaOf(t), "6/12x1 6/13x1 1/1x4 8/16x2");
         }},
        {"M  ISO supersedes the mass differences",
         Record(Atom("C", 0, 1) + Atom("C", 1), "", "M  ISO  1   2  14\n"), true,
         [](const TCTab& t, const MolExtras&) {
             // The mass difference of 1 on atom 1 is dropped because M  ISO is present, so atom 1
             // stays at 12.
             EXPECT_EQ(t.GetAtWeight(1), 12);
             EXPECT_EQ(t.GetAtWeight(2), 14);
         }},
        {"radicals into extras",
         Record(Atom("C") + Atom("O", 1), Bond(1, 2, 1), "M  RAD  2   1   2   2   3\n"), true,
         [](const TCTab&, const MolExtras& x) {
             // Radicals are indexed by atom number from 1; atoms without an M  RAD entry read 0.
             EXPECT_EQ(x.radical[1], 2);
             EXPECT_EQ(x.radical[2], 3);
             EXPECT_EQ(x.radical[3], 0);
         }},
        {"M  CHG names an atom outside", Record(Atom("N"), "", "M  CHG  1   2   1\n"), false,
         nullptr},
        {"M  CHG beyond the table's range", Record(Atom("N"), "", "M  CHG  1   1  16\n"), false,
         nullptr},
        {"M  CHG with fewer entries than counted", Record(Atom("N"), "", "M  CHG  2   1   1\n"),
         false, nullptr},
        {"M  ISO names an atom outside", Record(Atom("C"), "", "M  ISO  1   0  13\n"), false,
         nullptr},
        {"M  ISO mass number 0", Record(Atom("C"), "", "M  ISO  1   1   0\n"), false, nullptr},
        {"M  ISO mass number above 255", Record(Atom("C"), "", "M  ISO  1   1 300\n"), false,
         nullptr},
    };
    // The refused cases cover atom numbers outside the table (including 0), a charge of 16 while 6
    // is accepted, a count larger than the pairs given, and mass numbers of 0 or above 255.
    for (const Case& c : cases) ReadBoth(c);
}

TEST(MDLReaderRules, SymbolsAndBonds) {
    const Case cases[] = {
        {"D and T are hydrogen isotopes",
         Record(Atom("C") + Atom("D", 1) + Atom("T", 2), Bond(1, 2, 1) + Bond(1, 3, 1)), true,
         [](const TCTab& t, const MolExtras&) {
             // D and T are read as hydrogen carrying mass numbers 2 and 3.
             EXPECT_EQ(t.GetAtNum(2), 1);
             EXPECT_EQ(t.GetAtWeight(2), 2);
             EXPECT_EQ(t.GetAtNum(3), 1);
             EXPECT_EQ(t.GetAtWeight(3), 3);
         }},
        {"a bond listed twice with one type",
         Record(Atom("C") + Atom("O", 1), Bond(1, 2, 2) + Bond(2, 1, 2)), true,
         [](const TCTab& t, const MolExtras&) { EXPECT_EQ(t.CheckConnect(1, 2), 2); }},
        {"a bond listed twice with two types",
         Record(Atom("C") + Atom("O", 1), Bond(1, 2, 1) + Bond(1, 2, 2)), false, nullptr},
        {"a bond listed both ways with two types",
         Record(Atom("C") + Atom("O", 1), Bond(1, 2, 2) + Bond(2, 1, 1)), false, nullptr},
    };
    // A bond repeated with the same type is merged, whichever way its atoms are written; two types
    // for one atom pair refuse the record.
    for (const Case& c : cases) ReadBoth(c);
}

// The bytes are put into the symbol columns by hand (snprintf would stop at a NUL).
TEST(MDLReaderRules, ControlBytesInSymbolsRefuseTheRecord) {
    for (const char bad : {'\0', '\x01', '\x1f', '\x7f'}) {
        std::string atom = Atom("Cl");
        // Index 32 follows from the atom line layout: the symbol starts at column 31, and Cl puts
        // its second letter inside the three symbol columns.
        atom[32] = bad;  // the second character of the symbol
        ReadBoth(
            {"control byte", Record(Atom("C") + atom + Atom("O"), Bond(1, 3, 1)), false, nullptr});
    }
}

TEST(MDLReaderRules, ParityAndBondStereoAreKept) {
    const std::string record = Record(
        Atom("C", 0, 0, 0, 1) + Atom("F", 1) + Atom("Cl", 2) + Atom("Br", 3) +
            Atom("C", 4, 0, 0, 2) + Atom("C", 5),
        Bond(1, 2, 1, 1) + Bond(1, 3, 1, 6) + Bond(4, 1, 1, 4) + Bond(1, 5, 1) + Bond(5, 6, 2, 3));
    ReadBoth({"stereo", record, true, [](const TCTab&, const MolExtras& x) {
                  // Parity comes from the atom lines; atom 2 was written with parity 0.
                  EXPECT_EQ(x.parity[1], 1);
                  EXPECT_EQ(x.parity[5], 2);
                  EXPECT_EQ(x.parity[2], 0);
                  // Only bonds with a nonzero stereo value are kept, four of the five. They stay
                  // in file order with their atoms in the order written, so 4-1 stays 4, 1.
                  ASSERT_EQ(x.bondStereo.size(), 4u);
                  const int expected[4][3] = {{1, 2, 1}, {1, 3, 6}, {4, 1, 4}, {5, 6, 3}};
                  for (int k = 0; k < 4; ++k) {
                      EXPECT_EQ(x.bondStereo[k].a, expected[k][0]);
                      EXPECT_EQ(x.bondStereo[k].b, expected[k][1]);
                      EXPECT_EQ(x.bondStereo[k].stereo, expected[k][2]);
                  }
              }});
}

// Some writers end records with "$$$$$"; the next record must not be swallowed.
TEST(MDLReaderRules, ALineStartingWithTheRecordEndEndsTheRecord) {
    // The first record ends its data block with five dollar signs, and the second has text after
    // the four; the third, plain record must still be read as the third.
    const std::string first = Record(Atom("O"), "") + "> <NOTE>\nwater\n\n$$$$$\n";
    const std::string second = Record(Atom("S"), "") + "$$$$ trailing text\n";
    TStringStream stream(first + second + Record(Atom("P"), "") + "$$$$\n");
    TTextReader f;
    f.Attach(stream);
    TCTab tab(nullptr);
    // Oxygen, sulfur and phosphorus identify which record each read returned.
    for (const int element : {8, 16, 15}) {
        ASSERT_TRUE(tab.ReadFromMDLSDFile(f, nullptr)) << tab.GetReadError();
        EXPECT_EQ(tab.GetAtNum(1), element);
    }
    EXPECT_TRUE(f.Eof());
}

}  // namespace
}  // namespace qel::Cstruct
