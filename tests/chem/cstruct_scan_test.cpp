// The in-place readings of atom and bond lines must give exactly what the blank-separated reading
// of the same line gives, value for value and bit for bit; whatever they cannot read that way
// they must leave to it.
#include "chem/cstruct_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

namespace qel::Cstruct::scan {
namespace {

// The coordinates as the blank-separated reading gives them.
void generalCoordinates(std::string_view line, double (&xyz)[3]) {
    LineFields fields(line);
    for (double& c : xyz) c = fields.Real();
}

// True when the in-place reading takes the line; then its values must be the general ones.
bool sameCoordinates(const std::string& line) {
    double fast[3] = {}, general[3] = {};
    if (!FixedCoordinates(line, fast)) return false;
    generalCoordinates(line, general);
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(std::bit_cast<uint64_t>(fast[a]), std::bit_cast<uint64_t>(general[a]))
            << "'" << line << "' axis " << a << ": " << fast[a] << " against " << general[a];
    return true;
}

// A coordinate field as "%10.4f" writes it, from the value in ten-thousandths.
std::string field(int64_t tenThousandths) {
    const uint64_t m = tenThousandths < 0 ? 0 - static_cast<uint64_t>(tenThousandths)
                                          : static_cast<uint64_t>(tenThousandths);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%llu.%04llu", tenThousandths < 0 ? "-" : "",
                  static_cast<unsigned long long>(m / 10000),
                  static_cast<unsigned long long>(m % 10000));
    const std::string text = buf;
    return text.size() < 10 ? std::string(10 - text.size(), ' ') + text : text;
}

TEST(FixedColumns, WrittenCoordinatesReadAsTheGeneralRuleReadsThem) {
    std::mt19937_64 rng(20261213);
    int taken = 0;
    for (int k = 0; k < 200000; ++k) {
        // Every number of digits equally often, so that short and long fields are both common.
        const int digits = 1 + static_cast<int>(rng() % 9);
        int64_t limit = 1;
        for (int d = 0; d < digits; ++d) limit *= 10;
        std::string line;
        for (int a = 0; a < 3; ++a) {
            const int64_t v = static_cast<int64_t>(rng() % static_cast<uint64_t>(limit));
            line += field(rng() % 2 ? -v : v);
        }
        line += " C   0  0  0  0  0  0";
        // A field of eleven characters (-99999.9999 and the like) is not in the usual columns,
        // and one of ten must not touch the field before it.
        const bool usual = line.size() == 51 && line[10] == ' ' && line[20] == ' ';
        const bool read = sameCoordinates(line);
        if (usual) {
            ASSERT_TRUE(read) << line;
            // A line that ends after the coordinates' blank takes another way through.
            ASSERT_TRUE(sameCoordinates(line.substr(0, 31))) << line;
        }
        taken += read;
    }
    EXPECT_GT(taken, 100000);
}

TEST(FixedColumns, OddCoordinateFieldsAreLeftOrReadAlike) {
    const char* const fields[] = {
        "    0.0000", "   -0.0000", "99999.9999", "-9999.9999", "  -00.1234", "0000.00001",
        "   1.23456", "  12.3    ", "  12345678", "   +1.0000", "  1-2.0000", "   --1.000",
        "  - 1.0000", "  12 .3456", "\t   1.234", "    1.234a", "    1.2e+1", "    .12345",
        "  1.2.3456", "   1.-2345", "   -1.0000", "-1000.0000", "1234567.89", "    -.1234",
    };
    for (const char* odd : fields)
        for (int at = 0; at < 3; ++at) {
            std::string line;
            for (int a = 0; a < 3; ++a) line += a == at ? odd : "    1.5000";
            sameCoordinates(line + " C   0  0");
        }
    // Common fields stay on the fast path; touching numbers and short lines do not.
    EXPECT_TRUE(sameCoordinates("   -0.0000    0.0000 -999.9999 N   0  0"));
    EXPECT_FALSE(sameCoordinates("    1.0000    2.0000    3.00001C   0  0"));
    EXPECT_FALSE(sameCoordinates("    1.0000    2.0000    3.0000"));
}

TEST(FixedColumns, AtomFieldsReadAsTheGeneralRuleReadsThem) {
    const char* const tails[] = {
        " C   0  0  0  0  0  0",
        " Cl  0  3  0",
        " C   0  0",
        " C   0  00",
        " C  -1  0",
        " C   010 0",
        " C   0 10",
        " Xyz 0  0",
        " C   0  0.5",
        " C   0  0-1",
        " C   0 -1",
        " C   +1  0",
        "  C  0  0",
        " C   1  5",
        " C \t0  0",
    };
    for (const char* tail : tails) {
        SCOPED_TRACE(tail);
        const std::string line = std::string("    1.0000    2.0000    3.0000") + tail;
        std::string_view symbol;
        int32_t mass = -7, charge = -7;
        if (!FixedAtomFields(line, symbol, mass, charge)) continue;
        LineFields fields(line, 30);
        EXPECT_EQ(symbol, TrimBlanks(fields.Chars(3)));
        EXPECT_EQ(mass, fields.Int());
        EXPECT_EQ(charge, fields.Int());
    }
    std::string_view symbol;
    int32_t mass = 0, charge = 0;
    ASSERT_TRUE(FixedAtomFields("    1.0000    2.0000    3.0000 Br  2  5", symbol, mass, charge));
    EXPECT_EQ(symbol, "Br");
    EXPECT_EQ(mass, 2);
    EXPECT_EQ(charge, 5);
}

// Integer fields read as the general rule reads them (the trimmed field one whole number, else
// 0), the short fields of digits taken in place among them.
TEST(FixedColumns, IntegerFieldsReadAsTheGeneralRuleReadsThem) {
    const char* const fields[] = {"",    "   ",  "  7",  " 25",  "25 ", "2 5",   "007",
                                  "999", "+5",   " -5",  "-12",  "1a",  "a1",    "\t3",
                                  "3\t", " \t ", "1234", "0000", "-0",  " 1 2 ", "12345"};
    for (const char* f : fields)
        for (const int width : {3, 4, 5}) {
            const std::string line = std::string("x") + f + " V2000";
            const std::string_view cut = TrimBlanks(Columns(line, 2, width));
            int32_t general = 0;
            if (ScanIntPrefix(cut, general) != cut.size()) general = 0;
            EXPECT_EQ(IntField(line, 2, width), general) << "'" << f << "' in " << width;
        }
}

TEST(FixedColumns, BondFieldsReadAsTheGeneralRuleReadsThem) {
    const char* const lines[] = {"  1  2  1  0", "  1  2  1",   " 12 13  2", "123 45  4",
                                 "  1  2 10",    "  1  2  1.5", "1 2 3",     "  1 -2  1",
                                 "  1  2   ",    " 1   2  1",   "  1\t2  1", "  1  23  1"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        int32_t abt[3] = {};
        if (!FixedBond(line, abt)) continue;
        LineFields fields(line);
        for (const int32_t v : abt) EXPECT_EQ(v, fields.Int());
    }
}

}  // namespace
}  // namespace qel::Cstruct::scan
