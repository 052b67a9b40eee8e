/*
 * Checks the number scanners of the numbers header against tables of texts. The longest-prefix
 * scanners report how many characters they took and the value they made of them, while the
 * whole-token parsers only accept or refuse the full text. Further tests cover the capped
 * digit-run scanner in several bases, exponent skipping and blank trimming. Each row is named with
 * SCOPED_TRACE or a streamed message, so a failing row shows its text.
 */
#include "platform/core/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace qel {
namespace {

// The same texts under both rules: the longest prefix takes what it can, the whole token takes
// all or nothing.
TEST(Numbers, PrefixAndWholeTokenRules) {
    // One row type serves both tables; for the integer table prefixValue is cast to int32_t when
    // compared, so a double can hold -2147483648 exactly.
    struct Case {
        const char* text;
        size_t prefixUsed;  // characters the longest-prefix rule takes
        double prefixValue;
        bool whole;  // the whole-token rule accepts the text
    };
    // "-1.2345-2.3456" stops at the second minus after 7 characters; "1e" takes only "1" because
    // an exponent needs a digit; "1e-400" underflows to 0 and is still accepted whole; "nan",
    // "inf" and "" take nothing and give 0.
    const Case reals[] = {
        {"1.25", 4, 1.25, true},
        {"-1.2345-2.3456", 7, -1.2345, false},
        {"12abc", 2, 12, false},
        {"1e3", 3, 1000, true},
        {"1e", 1, 1, false},
        {".5", 2, 0.5, true},
        {"+2.5", 4, 2.5, true},
        {"nan", 0, 0, false},
        {"inf", 0, 0, false},
        {"1e400", 5, 1e30, false},  // the prefix rule saturates, the whole rule fails
        {"-1e400", 6, -1e30, false},
        {"1e-400", 6, 0, true},
        {"", 0, 0, false},
        {"1234567890.123456789", 20, 1234567890.123456789, true},
    };
    for (const Case& c : reals) {
        SCOPED_TRACE(c.text);
        // Starting at -1 shows that the scanner writes its value even when it takes no characters.
        double v = -1;
        EXPECT_EQ(ScanRealPrefix(c.text, v), c.prefixUsed);
        EXPECT_DOUBLE_EQ(v, c.prefixValue);
        // The whole-token parsers need this out-parameter, but its value is not checked here.
        size_t bad = 0;
        EXPECT_EQ(ParseWholeReal(c.text, '.', v, bad), c.whole);
    }
    // "99999999999" takes all 11 characters yet saturates at the int32_t maximum; "$1F" is refused
    // by the prefix rule but accepted whole as hex; "1.5" stops at the dot.
    const Case ints[] = {
        {"42", 2, 42, true},
        {"-7x", 2, -7, false},
        {"99999999999", 11, 2147483647, false},
        {"-99999999999", 12, -2147483648.0, false},
        {"$1F", 0, 0, true},
        {"1.5", 1, 1, false},
        {"+3", 2, 3, true},
        {"-", 0, 0, false},
        {"0000000000000000000000000001", 28, 1, true},  // leading zeros are no magnitude
        {"-00000000000000000000000000012x", 30, -12, false},
    };
    for (const Case& c : ints) {
        SCOPED_TRACE(c.text);
        int32_t v = -1;
        EXPECT_EQ(ScanIntPrefix(c.text, v), c.prefixUsed);
        EXPECT_EQ(v, static_cast<int32_t>(c.prefixValue));
        size_t bad = 0;
        EXPECT_EQ(ParseWholeInt(c.text, v, bad), c.whole);
    }
}

// Texts out of the double range by their many digits, not by their exponent.
TEST(Numbers, PrefixRuleJudgesLongLiteralsByTheirValue) {
    // The digits and the exponent are judged together: 1 followed by 400 zeros with e-399 is 10 to
    // the power 400-399, that is 10; a 1 after 400 zeros past the point underflows to 0; the
    // negative row still overflows and saturates.
    const std::pair<std::string, double> cases[] = {
        {"0." + std::string(400, '0') + "1", 0},
        {"-1" + std::string(400, '0') + "e-5", -1e30},
        {"1" + std::string(400, '0') + "e-399", 10},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.substr(0, 12));
        double v = -1;
        // Every row is consumed to its end, however far beyond the double range its digits reach.
        EXPECT_EQ(ScanRealPrefix(text, v), text.size());
        EXPECT_DOUBLE_EQ(v, expected);
    }
}

// ScanDigits consumes every digit of the base but stops the value at the cap, returning the index
// past the run: "2147483649" with cap 2147483648 ends at 10 with the cap; "fFg" in base 16 gives
// 255 and stops at g; "778" in base 8 gives 63; "1012" in base 2 gives 5.
TEST(Numbers, DigitRunsStopAtTheirCapWithoutOverflow) {
    const struct {
        const char* text;
        uint64_t cap;
        uint64_t value;
        size_t end;
        // Decimal rows leave the base at its default of 10.
        unsigned base = 10;
    } cases[] = {
        {"18446744073709551615x", UINT64_MAX, UINT64_MAX, 20},
        {"18446744073709551616", UINT64_MAX, UINT64_MAX, 20},
        {"99999999999999999999999", UINT64_MAX, UINT64_MAX, 23},
        {"2147483648", 2147483648, 2147483648, 10},
        {"2147483649", 2147483648, 2147483648, 10},
        {"7", 5, 5, 1},
        {"7", 0, 0, 1},
        {"x1", 9, 0, 0},
        {"fFg", UINT64_MAX, 255, 2, 16},
        {"FFFFFFFFFFFFFFFF", UINT64_MAX, UINT64_MAX, 16, 16},
        {"10000000000000000", UINT64_MAX, UINT64_MAX, 17, 16},
        {"100000000", 0xFFFFFFFF, 0xFFFFFFFF, 9, 16},
        {"778", UINT64_MAX, 63, 2, 8},
        {"1012", UINT64_MAX, 5, 3, 2},
        {"a", UINT64_MAX, 0, 0, 10},
    };
    for (const auto& c : cases) {
        uint64_t v = 0;
        EXPECT_EQ(ScanDigits(c.text, 0, c.cap, v, c.base), c.end) << c.text;
        EXPECT_EQ(v, c.value) << c.text << " capped at " << c.cap;
    }
}

// SkipExponent starts at index 1, just after the mantissa, and moves past the exponent only when a
// digit follows the optional sign; otherwise it returns the start, so "1e+" and "1e+-5" give 1.
TEST(Numbers, AnExponentNeedsADigit) {
    for (const auto& [text, end] : {std::pair{"1e5", 3},
                                    {"1E-05x", 5},
                                    {"1e", 1},
                                    {"1e+", 1},
                                    {"1e+-5", 1},
                                    {"1x", 1},
                                    {"1", 1}})
        EXPECT_EQ(SkipExponent(text, 1), static_cast<size_t>(end)) << text;
}

// Only spaces and tabs are trimmed; a newline or carriage return stays.
TEST(Numbers, TrimBlanksTakesBlanksAndTabsOnly) {
    EXPECT_EQ(TrimBlanks(" \t a b\t "), "a b");
    EXPECT_EQ(TrimBlanks("\na\r"), "\na\r");
    EXPECT_EQ(TrimBlanks("  "), "");
}

}  // namespace
}  // namespace qel
