/*
 * Tests fragment counting and per-atom fragment codes on small structures written as atom lists
 * and bond chains. Parameterised cases pair a structure with expected counts for some fragment
 * kinds, or with the code, branching value and printed text expected for one atom. FragmentCode
 * packs the centre atom into the low four bits and each neighbour into a six-bit field from bit 4
 * on. FragmentStr turns a code back into text and prints negative codes as ERROR.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/cstruct.h"
#include "tests/support/chem_builders.h"

namespace qel::Cstruct {
namespace {

using testsupport::MakeCTab;

// One structure with the fragment kinds it is checked for; kinds not listed are not checked.
struct CountCase {
    const char* name;
    const char* structure;
    std::vector<std::pair<FrgType, int>> counts;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class FragmentCountCases : public ::testing::TestWithParam<CountCase> {};

TEST_P(FragmentCountCases, Counts) {
    const CountCase& c = GetParam();
    // In the structure strings, atoms come before the semicolon and bonds after it. The signs '-',
    // '=', '#' and ':' join atom numbers as single, double, triple and aromatic bonds, and a chain
    // such as 1-2-3 gives two bonds.
    auto t = MakeCTab(c.structure);
    for (const auto& [kind, expected] : c.counts)
        EXPECT_EQ(t->FragmentCount(kind), expected) << "kind " << static_cast<int>(kind);
}

const char* const kBenzeneRing = "1:2:3:4:5:6:1";

// The case name also names each generated test, so names must stay unique and valid as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Molecules, FragmentCountCases,
    ::testing::Values(
        CountCase{"AceticAcid",
                  "C C O O; 1-2 2=3 2-4",
                  {{COOH, 1},
                   {COO, 0},
                   {AnyCO, 1},
                   {AnyOH, 1},
                   {NSglBnd, 2},
                   {NDblBnd, 1},
                   {NCCSgl, 1},
                   {CHO, 0},
                   {NBranch, 1}}},
        CountCase{"MethylAcetate",
                  "C C O O C; 1-2 2=3 2-4 4-5",
                  {{COO, 1}, {OCH3, 1}, {COOH, 0}, {AnyOH, 0}}},
        CountCase{
            "Benzene", "C C C C C C; 1:2:3:4:5:6:1", {{NAroBnd, 6}, {NBranch, 0}, {NSglBnd, 0}}},
        CountCase{"Chlorobenzene",
                  "C C C C C C Cl; 1:2:3:4:5:6:1 1-7",
                  {{AroCl, 1}, {XCnt, 1}, {AroBr, 0}}},
        CountCase{"Bromobenzene", "C C C C C C Br; 1:2:3:4:5:6:1 1-7", {{AroBr, 1}, {XCnt, 1}}},
        CountCase{"Fluorobenzene", "C C C C C C F; 1:2:3:4:5:6:1 1-7", {{XCnt, 0}}},
        CountCase{"ChloroethaneNotAromatic", "C C Cl; 1-2-3", {{AroCl, 0}, {XCnt, 1}}},
        CountCase{"Phenol", "C C C C C C O; 1:2:3:4:5:6:1 1-7", {{PhOH, 1}, {AnyOH, 1}}},
        CountCase{"Ethanol", "C C O; 1-2-3", {{PhOH, 0}, {AnyOH, 1}}},
        CountCase{"Acetamide", "C C O N; 1-2 2=3 2-4", {{CONR2, 1}, {NH2, 0}, {NCON, 0}}},
        CountCase{"Ethylamine", "C C N; 1-2-3", {{NH2, 1}, {NHR, 0}}},
        CountCase{"Diethylamine", "C C N C C; 1-2-3-4-5", {{NHR, 1}, {NH2, 0}}},
        CountCase{"Triethylamine", "C C N C C C C; 1-2-3-4-5 3-6-7", {{NR2, 1}}},
        CountCase{"Dimethylacetamide", "C C O N C C; 1-2 2=3 2-4 4-5 4-6", {{NR2, 0}, {CONR2, 1}}},
        CountCase{"Urea", "N C O N; 1-2 2=3 2-4", {{NCON, 1}, {CONR2, 0}, {NH2, 0}}},
        CountCase{"NitroDoubleBonds", "C N O O; 1-2 2=3 2=4", {{NO2, 1}}},
        CountCase{"NitroCharged", "C N+ O O-; 1-2 2=3 2-4", {{NO2, 1}}},
        CountCase{"NitroUncharged", "C N O O; 1-2 2=3 2-4", {{NO2, 0}}},
        CountCase{"Acetonitrile", "C C N; 1-2#3", {{CN, 1}, {NTrplBnd, 1}, {NCCTrpl, 0}}},
        CountCase{"Acetylene", "C C; 1#2", {{NCCTrpl, 1}, {CN, 0}}},
        CountCase{"VinylAlcohol", "C C O; 1=2-3", {{NCCDbl, 1}, {NDblBnd, 1}, {NCCSgl, 0}}},
        CountCase{"Acetaldehyde", "C C O; 1-2=3", {{CHO, 1}, {AnyCO, 1}}},
        CountCase{"CarbonDioxide", "O C O; 1=2=3", {{CHO, 0}, {AnyCO, 1}}},
        CountCase{"AcetylChloride", "C C O Cl; 1-2=3 2-4", {{COX, 1}, {XCnt, 1}}},
        CountCase{"Dimethylsulfoxide", "C S O C; 1-2=3 2-4", {{AnySO, 1}}},
        CountCase{"Nitrosomethane", "C N O; 1-2=3", {{NO, 1}}},
        CountCase{"Methylhydrazine", "C N N; 1-2-3", {{NNH2, 1}, {NH2, 0}}},
        CountCase{"TriazaneCountsTwice", "N N N; 1-2-3", {{NNH2, 2}}},
        CountCase{"Isobutane", "C C C C; 1-2 1-3 1-4", {{NBranch, 1}, {NCCSgl, 3}}},
        CountCase{"Empty", "", {{NSglBnd, 0}, {COOH, 0}, {NNH2, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Values that are not one of the fragment kinds count as zero rather than failing.
TEST(FragmentCount, ValueOutsideTheKindsIsZero) {
    auto t = MakeCTab("C C; 1-2");
    EXPECT_EQ(t->FragmentCount(NSglBnd), 1);
    EXPECT_EQ(t->FragmentCount(static_cast<FrgType>(29)), 0);
    EXPECT_EQ(t->FragmentCount(static_cast<FrgType>(200)), 0);
}

// Expected result of FragmentCode for one atom, numbered from 1, and the text FragmentStr gives
// for that code.
struct CodeCase {
    const char* name;
    const char* structure;
    int atom;
    int32_t code;
    int32_t branching;
    const char* text;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class FragmentCodeCases : public ::testing::TestWithParam<CodeCase> {};

TEST_P(FragmentCodeCases, CodeBranchingAndText) {
    const CodeCase& c = GetParam();
    auto t = MakeCTab(c.structure);
    // Starts at -99 so the test would catch a call that leaves the branching value unwritten.
    int32_t branching = -99;
    const int32_t code = t->FragmentCode(c.atom, branching);
    EXPECT_EQ(code, c.code);
    if (c.code >= 0) {
        EXPECT_EQ(branching, c.branching);
    }
    // The text is compared for error codes too, so every negative code must print as ERROR.
    EXPECT_EQ(FragmentStr(code), c.text);
}

const char* const kAceticAcid = "C C O O; 1-2 2=3 2-4";

// The error cases show the order of checks. An unknown element such as sodium gives -1 even when
// the centre also has five neighbours, which alone gives -2, and an atom number beyond the table
// also gives -1.
INSTANTIATE_TEST_SUITE_P(
    Atoms, FragmentCodeCases,
    ::testing::Values(
        // Neighbour values: O double 5*4+2 = 22, O single 21, C single 13; heaviest first.
        CodeCase{"CarboxylCarbon", kAceticAcid, 2, 3 + (22 << 4) + (21 << 10) + (13 << 16), 0,
                 "C2O1O1C"},
        CodeCase{"MethylCountsBranching", kAceticAcid, 1, 3 + (13 << 4), 2, "C1C"},
        CodeCase{"CarbonylOxygen", kAceticAcid, 3, 5 + (14 << 4), 2, "O2C"},
        CodeCase{"AromaticBondIsWrittenFour", "C C C C C C; 1:2:3:4:5:6:1", 1,
                 3 + (12 << 4) + (12 << 10), 2, "C4C4C"},
        CodeCase{"FourNeighbours", "C Cl F Br I; 1-2 1-3 1-4 1-5", 1,
                 3 + (57 << 4) + (49 << 10) + (41 << 16) + (25 << 22), 0, "C1I1Br1Cl1F"},
        CodeCase{"NoNeighbours", "C", 1, 3, 0, "C"},
        CodeCase{"FiveNeighbours", "C C C C C C; 1-2 1-3 1-4 1-5 1-6", 1, -2, 0, "ERROR"},
        CodeCase{"SodiumNeighbour", "C Na; 1-2", 1, -1, 0, "ERROR"},
        CodeCase{"SodiumCentre", "Na C; 1-2", 1, -1, 0, "ERROR"},
        CodeCase{"UnknownBeatsTooMany", "C C C C C Na; 1-2 1-3 1-4 1-5 1-6", 1, -1, 0, "ERROR"},
        CodeCase{"AtomOutsideTable", "C", 2, -1, 0, "ERROR"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FragmentStr, PlainCodes) {
    // Zero prints as an empty string. 15 prints as RR, both alone and as the neighbour value 15 *
    // 4 + 3 after an N centre, where the 3 is written as the bond digit.
    EXPECT_EQ(FragmentStr(0), "");
    EXPECT_EQ(FragmentStr(15), "RR");
    EXPECT_EQ(FragmentStr(-2), "ERROR");
    EXPECT_EQ(FragmentStr(4 + ((15 * 4 + 3) << 4)), "N3RR");
}

}  // namespace
}  // namespace qel::Cstruct
