// The facts of a record come from one walk over its atoms and one reading of its formula's parts;
// they must agree with the calls that each count on their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chem/cform.h"
#include "chem/cstruct.h"
#include "chem/molfacts.h"
#include "chem/notation.h"
#include "tests/support/chem_builders.h"

namespace qel::Crecords {
namespace {

using Cstruct::TCTab;

struct MassNumber {
    int atom, mass;
};

struct TableCase {
    const char* name;
    const char* table;
    std::vector<MassNumber> masses;  // mass numbers set after building
    const char* formula;             // "" when the formula has more than 20 parts
    int nominal;
};

// Charges, nuclides, deuterium, no carbon, hydrogen counts that go below what the bonds say
// (isocyanide) or above (P(V)), and more than 20 parts.
const TableCase kTables[] = {
    {"ethanol", "C C O; 1-2-3", {}, "C2H6O", 46},
    {"zwitterion", "C C N+ O-; 1-2-3 1-4", {}, "C2H7NO", 61},
    {"tetramethylammonium", "N+ C C C C; 1-2 1-3 1-4 1-5", {}, "C4H12N+", 74},
    {"oxide", "O-2", {}, "O-2", 16},
    {"labelled methane", "C", {{1, 13}}, "[13C]H4", 17},
    {"deuterated chloromethane", "C H Cl; 1-2 1-3", {{2, 2}}, "CH2DCl", 51},
    {"heavy water", "O H H; 1-2 1-3", {{2, 2}, {3, 2}}, "D2O", 20},
    {"tritium and deuterium", "C H H O; 1-2 1-3 1-4", {{2, 3}, {3, 2}}, "CH2D[3H]O", 35},
    {"nuclide without a mass", "C O; 1=2", {{1, 40}}, "[40C]H2O", 58},
    {"sulfuric acid", "S O O O O; 1=2 1=3 1-4 1-5", {}, "H2O4S", 98},
    {"salt", "Na+ Cl-", {}, "ClNa", 58},
    {"isocyanide", "C C N C; 1-2 2-3 3#4", {}, "C3H5N", 55},
    {"phosphonic acid", "P O O O; 1=2 1-3 1-4", {}, "H3O3P", 82},
    {"iron(III) chloride", "Fe+3 Cl Cl Cl; 1-2 1-3 1-4", {}, "Cl3Fe+3", 161},
    {"twenty-one parts", "C N O S P F Cl Br I Na K Li Mg Ca Fe Cu Zn Se Si B Al", {}, "", 0},
    {"empty", "", {}, "", 0},
};

TEST(FactsOneWalk, AtomSumsAndFormulaAgreeWithTheirOwnCalls) {
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.name);
        TCTab tab(nullptr);
        testsupport::BuildCTab(tab, c.table);
        for (const MassNumber& m : c.masses) tab.SetAtWeight(m.atom, static_cast<uint8_t>(m.mass));

        const TCTab::TAtomSums sums = tab.SumAtoms();
        EXPECT_EQ(sums.Hydrogens, tab.CalcMissingH());
        EXPECT_EQ(sums.NetCharge, Notation::NetCharge(tab));
        EXPECT_EQ(sums.Bonds, tab.BondCount());
        EXPECT_EQ(tab.CalcChemMolWeight(sums.Hydrogens), tab.CalcChemMolWeight());

        Cform::TFormulaRec counted, given;
        const bool valid = tab.CalcMolecularFormula(counted);
        ASSERT_EQ(tab.CalcMolecularFormula(given, sums.Hydrogens), valid);
        ASSERT_EQ(given.NumAtoms, counted.NumAtoms);
        for (int32_t p = 1; p <= given.NumAtoms; ++p) {
            EXPECT_EQ(given.AtNum[p], counted.AtNum[p]);
            EXPECT_EQ(given.AtWgt[p], counted.AtWgt[p]);
            EXPECT_EQ(given.AtCnt[p], counted.AtCnt[p]);
        }

        const MolFacts f = FactsOf(tab);
        const Notation::THillFormula hill = Notation::HillFormulaOf(tab);
        EXPECT_EQ(f.hasFormula, hill.Valid);
        EXPECT_EQ(f.formula, c.formula);
        EXPECT_EQ(f.formula, hill.Text);
        EXPECT_EQ(f.nominalMass, c.nominal);
        // The Hill record sums merged parts in another order: the last bit may differ.
        EXPECT_DOUBLE_EQ(f.exactMass, hill.Valid ? Notation::ExactMass(hill.Formula) : 0.0);
        EXPECT_EQ(f.averageWeight, tab.CalcChemMolWeight());
        EXPECT_EQ(f.atoms, tab.GetNAtoms());
        EXPECT_EQ(f.bonds, tab.BondCount());
    }
}

struct Part {
    int atNum, mass, count;
};

Cform::TFormulaRec record(const std::vector<Part>& parts) {
    Cform::TFormulaRec r;
    for (const Part& p : parts) {
        const int32_t i = ++r.NumAtoms;
        r.AtNum[i] = static_cast<uint8_t>(p.atNum);
        r.AtWgt[i] = static_cast<uint8_t>(p.mass);
        r.AtCnt[i] = static_cast<uint8_t>(p.count);
    }
    return r;
}

TEST(FactsOneWalk, DescribedFormulaAgreesWithTheTextAndMassCalls) {
    struct Case {
        std::vector<Part> parts;
        int charge;
        const char* hill;
        int nominal;
    } cases[] = {
        {{{6, 12, 2}, {1, 1, 6}, {8, 16, 1}}, 0, "C2H6O", 46},
        {{{7, 14, 1}, {6, 12, 10}, {1, 1, 16}}, 1, "C10H16N+", 150},
        {{{8, 16, 1}}, -2, "O-2", 16},
        {{{16, 32, 1}, {8, 16, 4}, {1, 1, 2}}, 0, "H2O4S", 98},
        {{{6, 13, 1}, {6, 12, 1}, {1, 1, 4}, {8, 16, 2}}, 0, "C[13C]H4O2", 61},
        {{{8, 16, 1}, {1, 2, 2}}, 0, "D2O", 20},
        {{{6, 12, 1}, {1, 3, 1}, {1, 1, 3}}, 0, "CH3[3H]", 18},
        // A nuclide the table has no mass for: no exact mass, but a nominal one.
        {{{6, 99, 1}, {1, 1, 4}}, 0, "[99C]H4", 103},
        // Mass number 0 is the natural element, for the nominal mass too; count 0 is left out.
        {{{6, 0, 1}, {6, 12, 1}, {7, 14, 0}}, 0, "C2", 24},
        {{{26, 0, 1}}, 3, "Fe+3", 56},
        // A part that names no element is neither written nor weighed.
        {{{6, 12, 12}, {0, 255, 1}, {1, 1, 8}}, 0, "C12H8", 152},
        {{}, 0, "", 0},
        // The charge is any 32-bit number; its size is written without overflowing.
        {{{6, 12, 1}}, INT32_MIN, "C-2147483648", 12},
        {{{6, 12, 1}}, INT32_MAX, "C+2147483647", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hill);
        const Cform::TFormulaRec r = record(c.parts);
        const FormulaFacts hill = DescribeFormula(r, c.charge, FormulaOrder::Hill);
        EXPECT_EQ(hill.text, c.hill);
        EXPECT_EQ(hill.text, Notation::HillText(r, c.charge));
        EXPECT_EQ(hill.exactMass, Notation::ExactMass(r));
        EXPECT_EQ(hill.nominalMass, c.nominal);

        const FormulaFacts parts = DescribeFormula(r, c.charge, FormulaOrder::Parts);
        EXPECT_EQ(parts.text, Notation::PartOrderText(r, c.charge));
        EXPECT_EQ(parts.exactMass, hill.exactMass);
        EXPECT_EQ(parts.nominalMass, hill.nominalMass);
    }
    EXPECT_EQ(DescribeFormula(record({{6, 99, 1}, {1, 1, 4}})).exactMass, 0.0);
    EXPECT_NEAR(DescribeFormula(record({{8, 16, 1}, {1, 2, 2}})).exactMass, 20.023118, 2e-5);
}

}  // namespace
}  // namespace qel::Crecords
