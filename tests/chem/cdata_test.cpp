/*
 * Tests the element table and its helpers: lookups by atomic number for symbol, name, weights, van
 * der Waals radius, outer electrons and electron configurations over 1..103, with zero or empty
 * results outside that range. Also covers symbol-to-number lookup, periodic-table cell
 * coordinates, CAS number validation, formatting and parsing, and the chemical-name compressor
 * with its inverse. Each test calls the free functions directly and shares no state with the
 * others.
 */
#include "chem/cdata.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/core/rtl.h"

namespace qel::Cdata {
namespace {

// Checks invariants across all 103 entries: each symbol has one to three characters, starts with a
// capital, and maps back to its z through AtomicNumber. Each name is lower case and at most 12
// characters, and each short configuration is at most 22 characters.
TEST(CdataTable, EverySymbolMapsBackToItsAtomicNumber) {
    for (int32_t z = 1; z <= 103; ++z) {
        const std::string sym = CElemSymb(z);
        ASSERT_FALSE(sym.empty()) << z;
        EXPECT_LE(sym.size(), 3u) << z;
        EXPECT_TRUE(sym[0] >= 'A' && sym[0] <= 'Z') << sym;
        EXPECT_EQ(AtomicNumber(sym), z) << sym;
        EXPECT_LE(CElemName(z).size(), 12u) << z;
        EXPECT_LE(ShortElectronConfig(z).size(), 22u) << z;
        EXPECT_EQ(CElemName(z), LowerCase(CElemName(z))) << z;
    }
}

TEST(CdataTable, RowsAsPublished) {
    struct Row {
        int32_t z;
        const char* sym;
        const char* name;
        int32_t nominal;
        double exact, chem, radius;
        int32_t outer;
        const char* config;
    };
    // Sample rows compared field by field. A chemical weight or radius of 0 is what the table
    // returns where it holds no value, as in the rows for Tc and the heavier elements.
    const Row rows[] = {
        {1, "H", "hydrogen", 1, 1.007825, 1.00797, 1.2, 1, "1s1"},
        {3, "Li", "litium", 7, 7.016005, 6.939, 0, 1, "[He] 2s1"},
        {6, "C", "carbon", 12, 12.0, 12.01115, 1.8, 4, "[He] 2s2 2p2"},
        {9, "F", "flourine", 19, 18.998405, 18.9984, 1.35, 7, "[He] 2s2 2p5"},
        {13, "Al", "aluminum", 27, 26.981541, 26.9815, 0, 3, "[Ne] 3s2 3p1"},
        {23, "V", "vanadin", 51, 50.943964, 50.942, 0, 2, "[Ar] 3d3 4s2"},
        {43, "Tc", "technetium", 97, 96.905, 0, 0, 2, "[Kr] 4d6 5s1"},
        {46, "Pd", "palladium", 106, 105.903487, 106.4, 0, 0, "[Kr] 4d10"},
        {53, "I", "iodine", 127, 126.904476, 126.9044, 2.15, 7, "[Kr] 4d10 5s2 5p5"},
        {54, "Xe", "xenon", 132, 131.904157, 131.3, 0, 8, "[Kr] 4d10 5s2 5p6"},
        {61, "Pm", "prometium", 145, 144.907, 0, 0, 2, "[Xe] 4f5 6s2"},
        {89, "Ac", "actinum", 227, 227.0278, 0, 0, 2, "[Rn] 6d1 7s2"},
        {101, "Md", "mendelevium", 257, 257.094, 0, 0, 2, "[Rn] 5f13 7s2"},
        {103, "Lr", "lawrencium", 256, 256.02, 0, 0, 2, "[Rn] 5f14 6d1 7s2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.z);
        EXPECT_EQ(CElemSymb(r.z), r.sym);
        EXPECT_EQ(CElemName(r.z), r.name);
        EXPECT_EQ(IntAtWeight(r.z), r.nominal);
        // The weights use EXPECT_EQ, so each literal must equal the table's double exactly; only
        // the radius gets EXPECT_DOUBLE_EQ's few-ulp tolerance.
        EXPECT_EQ(ExactAtWeight(r.z), r.exact);
        EXPECT_EQ(ChemAtWeight(r.z), r.chem);
        EXPECT_DOUBLE_EQ(VDWRadius(r.z), r.radius);
        EXPECT_EQ(NumOuterElectrons(r.z), r.outer);
        EXPECT_EQ(ShortElectronConfig(r.z), r.config);
    }
}

TEST(CdataTable, OutOfRangeGivesNeutralResults) {
    // Zero, negatives, 104 and both int32 extremes all give empty strings and zeros, and
    // PerSysCoord overwrites its outputs with (0, 0) rather than leaving the 7s in place.
    for (int32_t z : {0, -1, 104, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(z);
        EXPECT_EQ(CElemSymb(z), "");
        EXPECT_EQ(CElemName(z), "");
        EXPECT_EQ(IntAtWeight(z), 0);
        EXPECT_EQ(ExactAtWeight(z), 0.0);
        EXPECT_EQ(ChemAtWeight(z), 0.0);
        EXPECT_EQ(VDWRadius(z), 0.0);
        EXPECT_EQ(NumOuterElectrons(z), 0);
        EXPECT_EQ(FullElectronConfig(z), "");
        int32_t x = 7, y = 7;
        PerSysCoord(z, x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
    }
}

// Only an exact, case-matching symbol of a listed element returns its number; blanks around it,
// wrong case, the empty string or an unknown symbol all give 0.
TEST(CdataLookup, AtomicNumberIsExactAndCaseSensitive) {
    const std::pair<const char*, int32_t> cases[] = {
        {"Lr", 103}, {"C", 6},  {"Cl", 17}, {"", 0},   {"D", 0},
        {"c", 0},    {"CL", 0}, {" C", 0},  {"C ", 0}, {"Xx", 0},
    };
    for (const auto& [sym, z] : cases) EXPECT_EQ(AtomicNumber(sym), z) << '"' << sym << '"';
}

// Coordinates are zero-based (column, row), e.g. H at (0, 0) and He at (17, 0). La and Hf share
// row 5, while Ce and Th start separate rows 7 and 8 at column 4. The second loop checks that no
// two elements of 1..103 share a cell.
TEST(CdataLookup, PerSysCoord) {
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {
        {1, 0, 0},  {2, 17, 0}, {6, 13, 1}, {57, 2, 5},   {72, 3, 5},
        {58, 4, 7}, {90, 4, 8}, {89, 2, 6}, {103, 17, 8}, {54, 17, 4},
    };
    for (const auto& [z, ex, ey] : cases) {
        int32_t x = -1, y = -1;
        PerSysCoord(z, x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(ex, ey)) << z;
    }
    std::set<std::pair<int32_t, int32_t>> seen;
    for (int32_t z = 1; z <= 103; ++z) {
        int32_t x = 0, y = 0;
        PerSysCoord(z, x, y);
        EXPECT_TRUE(seen.insert({x, y}).second) << "cell shared by " << z;
    }
}

// The full form expands the noble-gas core of the short form; Na becomes 1s2 2s2 2p6 followed by
// 3s1. Subshells keep the order the short forms append them, so 4f14 follows 5p6.
TEST(CdataLookup, FullElectronConfigWritesOutTheCore) {
    const std::pair<int32_t, const char*> cases[] = {
        {1, "1s1"},
        {2, "1s2"},
        {6, "1s2 2s2 2p2"},
        {11, "1s2 2s2 2p6 3s1"},
        {26, "1s2 2s2 2p6 3s2 3p6 3d6 4s2"},
        {46, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10"},
        {55, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 6s1"},
        {103, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 4f14 5d10 6s2 6p6 5f14 6d1 7s2"},
    };
    for (const auto& [z, full] : cases) EXPECT_EQ(FullElectronConfig(z), full) << z;
}

// The CAS check digit is the sum of the preceding digits, weighted 1, 2, 3, ... from the right,
// taken modulo 10. For 7732185 that is 8*1+1*2+2*3+3*4+7*5+7*6 = 105, giving 5, so it is valid;
// 125 gives 4, not 5. Formatting pads with zeros, so 5 prints as 0-00-5.
TEST(CdataCas, CheckAndFormat) {
    const std::tuple<int32_t, bool, const char*> cases[] = {
        {50000, true, "50-00-0"},     {124, true, "0-12-4"},    {0, true, "0-00-0"},
        {125, false, "0-12-5"},       {5, false, "0-00-5"},     {12, false, "0-01-2"},
        {7732185, true, "7732-18-5"}, {64175, true, "64-17-5"}, {64176, false, "64-17-6"},
    };
    for (const auto& [nr, valid, text] : cases) {
        EXPECT_EQ(CheckCASNr(nr), valid) << nr;
        EXPECT_EQ(FormatCASNr(nr), text) << nr;
    }
}

TEST(CdataCas, NegativeNumbersAreNeverValid) {
    // -124 would pass the digit sum, but no CAS number is negative.
    EXPECT_FALSE(CheckCASNr(-124));
    EXPECT_FALSE(CheckCASNr(INT32_MIN));
}

// A text of the right shape writes nr even when its check digit fails, as 0-12-5 and 2147483-64-7
// show. Malformed, overflowing or tab-led text leaves nr untouched. Outer spaces are accepted, and
// the first group may be empty.
TEST(CdataCas, ConvertStrToCASNr) {
    struct Case {
        const char* text;
        bool ok;
        int32_t nr;  // -1: left unchanged
    };
    const Case cases[] = {
        {"50-00-0", true, 50000},
        {"  50-00-0 ", true, 50000},
        {"7732-18-5", true, 7732185},
        {"0-12-5", false, 125},
        {"-12-4", true, 124},
        {"50-000", false, -1},
        {"50--00-0", false, -1},
        {"5-0-00-0", false, -1},
        {"50-00-00", false, -1},
        {"", false, -1},
        {"   ", false, -1},
        {"5a-00-0", false, -1},
        {"+5-00-0", false, -1},
        {"\t50-00-0", false, -1},
        {"9999999999-00-0", false, -1},
        {"214748364-7-0", false, -1},
        {"2147483-64-7", false, 2147483647},
    };
    for (const Case& c : cases) {
        int32_t nr = -1;
        EXPECT_EQ(ConvertStrToCASNr(c.text, nr), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(nr, c.nr) << '"' << c.text << '"';
    }
}

// Compression lower-cases the name and replaces fragments with single bytes of 0x80 or above,
// passing other characters through; decompression gives back the lower-case name.
TEST(CdataNames, CompressUsesTheDictionaryInCodeOrder) {
    const std::pair<std::string, std::string> cases[] = {
        {"Methylbenzoyl", "\x8b\x80"},
        {"", ""},
        {"ethylamine",
         "\xa1\xdd"
         "e"},                            // ethyl before yl, amin
        {"Hydroxyl", "\x83l"},            // hydroxy before hydro, hydr, oxy, yl
        {"2,4-DINITRO", "2,4-\xfe\xa3"},  // di, nitro; other characters unchanged
        {"xyz", "xyz"},
    };
    for (const auto& [name, packed] : cases) {
        EXPECT_EQ(CompressChemName(name), packed) << name;
        EXPECT_EQ(DeCompressChemName(packed), LowerCase(name)) << name;
    }
}

TEST(CdataNames, RoundTripGivesTheLowerCaseName) {
    for (const char* name : {"2-Methoxy-4-nitrophenol", "Tetrahydrofuran", "Acetylsalicylsaeure",
                             "DIETHYLETHER", "1,2-Epoxypropan", "trinitrotoluol"}) {
        const std::string packed = CompressChemName(name);
        EXPECT_LT(packed.size(), std::string(name).size()) << name;
        EXPECT_EQ(DeCompressChemName(packed), LowerCase(name)) << name;
    }
}

// A high byte expands wherever it stands, even next to another code or a copy of itself, and plain
// characters are copied as they are.
TEST(CdataNames, EveryHighByteExpandsToAFragment) {
    EXPECT_EQ(DeCompressChemName("\xff\x80x"), "inbenzoylx");
    EXPECT_EQ(DeCompressChemName("\xf9\xf9"), "ylyl");
}

}  // namespace
}  // namespace qel::Cdata
