/*
 * Tests the Math1 helpers: number scanning at a one-based position, zero-padded number text,
 * in-place array sorting, sorted insertion into a bounded array, and angles. The scan tests pass
 * pos by reference and check both the value and where pos ends.
 */
#include "maker/math1.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/parray.h"

namespace qel::Math1 {
namespace {

// In "(CH3)3 C", reading at 6 gives 3 and leaves pos at 7; a position past the text, 0, or a sign
// with no digit gives 0 and leaves pos alone, and too-large values clamp to the int32 limits.
TEST(Math1, ScanDecimalReadsAndMovesPastTheDigits) {
    const struct {
        const char* text;
        int pos;
        int value, posAfter;
    } cases[] = {
        {"(CH3)3 C", 6, 3, 7},
        {"(CH3) 12x", 6, 12, 9},
        {"-42", 1, -42, 4},
        {"+7", 1, 7, 3},
        {")C", 2, 0, 2},
        {"abc", 1, 0, 1},
        {"5", 2, 0, 2},
        {"5", 0, 0, 0},
        {"- 5", 1, 0, 1},
        {"+-5", 1, 0, 1},
        {"\t-5", 1, -5, 4},
        {"0000000000000000000000000007", 1, 7, 29},
        {"99999999999", 1, 2147483647, 12},
        {"-99999999999", 1, -2147483648, 13},
    };
    for (const auto& c : cases) {
        int pos = c.pos;
        EXPECT_EQ(ScanDecimal(c.text, pos), c.value) << c.text;
        EXPECT_EQ(pos, c.posAfter) << c.text;
    }
}

// Unlike ScanDecimal, leading spaces are skipped and a lone sign is consumed; decPType 1 stops at
// a comma while 2 reads it as the point, and a start past the text gives 0 with pos unchanged.
TEST(Math1, ScanFPNumReadsAndMovesPastTheNumber) {
    const struct {
        const char* text;
        bool allowExp;
        int decPType, pos;
        double value;
        int posAfter;
    } cases[] = {
        {"1\t2 ", true, 1, 1, 1, 2},       {"1\t2 ", true, 1, 3, 2, 4},
        {"-3.25e2x", true, 1, 1, -325, 8}, {"-3.25e2x", false, 1, 1, -3.25, 6},
        {"2e+", true, 1, 1, 2, 2},  // an exponent needs a digit
        {"1,5", true, 1, 1, 1, 2},  // "," is no point here
        {"1,5", true, 2, 1, 1.5, 4},       {".5 ", true, 0, 1, 0.5, 3},
        {"- 4", true, 1, 1, 0, 2},  // a lone sign is consumed and reads 0
        {"x1", true, 1, 1, 0, 1},          {"  7", true, 1, 1, 7, 4},
        {"7", true, 1, 5, 0, 5},           {"1e400", true, 1, 1, 1.7976931348623157e308, 6},
        {"-1e-400", true, 1, 1, 0, 8},
    };
    for (const auto& c : cases) {
        int pos = c.pos;
        EXPECT_DOUBLE_EQ(ScanFPNum(c.text, c.allowExp, c.decPType, pos), c.value) << c.text;
        EXPECT_EQ(pos, c.posAfter) << c.text;
    }
}

// Both pad with zeros to at least the digit count, the sign going before the padding; -1 prints as
// its 32-bit two's complement, and output is capped at 255 characters.
TEST(Math1, HexAndDecimalPadToTheDigits) {
    EXPECT_EQ(Decimal(7, 3), "007");
    EXPECT_EQ(Decimal(1234, 3), "1234");
    EXPECT_EQ(Decimal(-7, 3), "-007");
    EXPECT_EQ(Decimal(0, 0), "0");
    EXPECT_EQ(Hex(255, 4), "00FF");
    EXPECT_EQ(Hex(0x1ABCD, 2), "1ABCD");
    EXPECT_EQ(Hex(-1, 1), "FFFFFFFF");
    EXPECT_EQ(Decimal(1, 100000).size(), 255u);
}

TEST(Math1, SortArrayBothDirections) {
    std::array<int32_t, 8> a{13, 0, 22, 21, 0, 0, 0, 0};
    SortArray(a, false);
    EXPECT_EQ(a, (std::array<int32_t, 8>{22, 21, 13, 0, 0, 0, 0, 0}));
    SortArray(a, true);
    EXPECT_EQ(a, (std::array<int32_t, 8>{0, 0, 0, 0, 0, 13, 21, 22}));
}

// Each returned index says where the distance went, or -1 once it falls past index 5, and the atom
// number is inserted at that same index so both arrays stay aligned; the second 4 lands at 1,
// after the first.
TEST(Math1, SortIntoArrayKeepsTheSmallestInOrder) {
    // The way the nearest atoms are collected: distances and atom numbers side by side.
    PArray<double, 0, 5> dist;
    PArray<int32_t, 0, 5> atom;
    dist.Fill(2e9);
    atom.Fill(0);
    const double d[] = {9, 4, 16, 4, 1, 25, 36, 49, 0.5, 2e9};
    std::vector<int32_t> places;
    for (int i = 0; i < 10; ++i) {
        const int32_t p = SortIntoArray(dist, 5, d[i], true, true);
        places.push_back(p);
        if (p != -1) InsertIntoArray(atom, 5, i + 1, p);
    }
    EXPECT_EQ(places, (std::vector<int32_t>{0, 0, 2, 1, 0, 5, -1, -1, 0, -1}));
    EXPECT_EQ(atom, (PArray<int32_t, 0, 5>{{9, 5, 2, 4, 1, 3}}));  // equal 4s: first found first
    EXPECT_EQ(dist, (PArray<double, 0, 5>{{0.5, 1, 4, 4, 9, 16}}));
}

// The last flag places a value before (false) or after (true) equal entries; inserting 2 before
// the equal entry shifts the 3 past HighIx 2, so it is dropped.
TEST(Math1, SortIntoArrayEdges) {
    std::array<double, 3> a{1, 2, 3};
    EXPECT_EQ(SortIntoArray(a, 2, 2, true, false), 1);  // before the equal entry
    EXPECT_EQ(a, (std::array<double, 3>{1, 2, 2}));
    EXPECT_EQ(SortIntoArray(a, 2, 2, true, true), -1);  // after the last equal one: out
    EXPECT_EQ(SortIntoArray(a, 2, NAN, true, true), -1);
    EXPECT_EQ(SortIntoArray(a, -1, 0, true, true), -1);
    std::array<double, 3> desc{9, 5, 1};
    EXPECT_EQ(SortIntoArray(desc, 99, 6, false, true), 1);  // HighIx is limited to the array
    EXPECT_EQ(desc, (std::array<double, 3>{9, 6, 5}));
    std::array<int32_t, 3> ints{1, 2, 3};
    // Negative positions and positions past HighIx are ignored; with HighIx 1 only entries 0 and 1
    // shift, so index 2 keeps 3.
    InsertIntoArray(ints, 2, 7, 3);
    InsertIntoArray(ints, 2, 7, -1);
    EXPECT_EQ(ints, (std::array<int32_t, 3>{1, 2, 3}));
    InsertIntoArray(ints, 1, 7, 0);  // only entries 0..1 take part
    EXPECT_EQ(ints, (std::array<int32_t, 3>{7, 1, 3}));
}

// Angles run counterclockwise from the x axis within [0, 2π); a zero vector or NaN gives 0, and a
// tiny negative dy must not give exactly 2π.
TEST(Math1, AngleToXAxisRunsFromXTowardY) {
    constexpr double pi = std::numbers::pi;
    const struct {
        double dx, dy, angle;
    } cases[] = {{1, 0, 0},           {1, 1, pi / 4},      {0, 1, pi / 2},
                 {-1, 1, 3 * pi / 4}, {-1, 0, pi},         {-1, -1, 5 * pi / 4},
                 {0, -2, 3 * pi / 2}, {1, -1, 7 * pi / 4}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(AngleToXAxis(c.dx, c.dy), c.angle, 1e-12) << c.dx << ", " << c.dy;
    const double tiny = AngleToXAxis(1, -1e-300);
    EXPECT_GE(tiny, 0);
    EXPECT_LT(tiny, 2 * pi);
    EXPECT_EQ(AngleToXAxis(NAN, 1), 0);
}

}  // namespace
}  // namespace qel::Math1
