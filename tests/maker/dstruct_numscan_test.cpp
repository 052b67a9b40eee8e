/*
 * Tests scanNumber, which reads one number from a string at a start offset and returns its value,
 * the offset just past what it consumed, and whether any digit was seen. Each case sets the
 * exponent switch and a decimal point of Dot, Comma or Either, and all three results are compared
 * exactly.
 */
#include "maker/dstruct_numscan.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace qel::Dstruct::detail {
namespace {

// Four hundred zeros make digit runs far longer than a double can hold, to check that such runs
// still scale to the right value.
const std::string kZeros(400, '0');

TEST(ScanNumber, ReadsTheLongestNumberAndStopsAtItsSyntax) {
    using enum DecimalPoint;
    // end is an offset from the start of the text, so a sign with no digits such as "-" still
    // reports end 1 with digits false.
    const struct {
        std::string text;
        size_t start;
        bool allowExp;
        DecimalPoint dp;
        double value;
        size_t end;
        bool digits;
    } cases[] = {
        {"", 0, true, Either, 0, 0, false},
        {"-", 0, true, Either, 0, 1, false},
        {"+.", 0, true, Either, 0, 2, false},
        {"+.", 0, true, Comma, 0, 1, false},
        {"--1", 0, true, Either, 0, 1, false},
        {"+-1", 0, true, Either, 0, 1, false},
        {" 1", 0, true, Either, 0, 0, false},  // nothing is skipped
        {"1 ", 0, true, Either, 1, 1, true},
        {".5", 0, true, Dot, 0.5, 2, true},
        {"5.", 0, true, Dot, 5, 2, true},
        {"5.e3", 0, true, Dot, 5000, 4, true},
        {"1e", 0, true, Dot, 1, 1, true},
        {"1e+", 0, true, Dot, 1, 1, true},
        {"1e+-2", 0, true, Dot, 1, 1, true},
        {"1e+2", 0, true, Dot, 100, 4, true},
        {"1E-2", 0, true, Dot, 0.01, 4, true},
        {"1e5", 0, false, Dot, 1, 1, true},
        {"1.5e2.5", 0, true, Dot, 150, 5, true},
        {"1,5", 0, true, Either, 1.5, 3, true},
        {"1,5", 0, true, Dot, 1, 1, true},
        {"1,5", 0, true, Comma, 1.5, 3, true},
        {"1.5", 0, true, Comma, 1, 1, true},
        {"-1,5e1", 0, true, Either, -15, 6, true},
        {"1.2.3", 0, true, Either, 1.2, 3, true},
        {"0x1A", 0, true, Either, 0, 1, true},
        {"inf", 0, true, Either, 0, 0, false},
        {"12abc", 0, true, Either, 12, 2, true},
        {"ab-7.5x", 2, true, Either, -7.5, 6, true},
        {"1e400", 0, true, Dot, DBL_MAX, 5, true},
        {"-1e400", 0, true, Dot, -DBL_MAX, 6, true},
        {"1e-400", 0, true, Dot, 0, 6, true},
        {"1e99999999999", 0, true, Dot, DBL_MAX, 13, true},
        {"1e-99999999999", 0, true, Dot, 0, 14, true},
        {"0e99999", 0, true, Dot, 0, 7, true},
        {"0." + kZeros + "1", 0, true, Dot, 0, 403, true},
        {"1" + kZeros, 0, true, Dot, DBL_MAX, 401, true},
        {"1" + kZeros + "e-300", 0, true, Dot, 1e100, 406, true},
        {"0." + kZeros + "1e500", 0, true, Dot, 1e99, 407, true},
    };
    // Overflow clamps to plus or minus DBL_MAX and underflow to 0, with end still covering the
    // whole exponent; 1 followed by 400 zeros and e-300 must give exactly 1e100.
    for (const auto& c : cases) {
        const ScannedNumber n = scanNumber(c.text, c.start, c.allowExp, c.dp);
        EXPECT_EQ(n.value, c.value) << c.text;
        EXPECT_EQ(n.end, c.end) << c.text;
        EXPECT_EQ(n.digits, c.digits) << c.text;
    }
}

// An equality test cannot see the sign of zero because -0 == 0, so signbit checks it.
TEST(ScanNumber, NegativeZeroKeepsItsSign) {
    EXPECT_TRUE(std::signbit(scanNumber("-0", 0, true, DecimalPoint::Dot).value));
}

}  // namespace
}  // namespace qel::Dstruct::detail
