/*
 * Checks the string helpers in this file. StripLTBlanks trims spaces and tabs at both ends.
 * NumberedPos finds the nth occurrence from a 1-based start. LeftString pads or cuts to a width,
 * and EnsureTrailingChar adds a separator once. strff writes fixed-point numbers, with width and
 * decimals kept within bounds.
 */
#include "maker/stringl.h"

#include <gtest/gtest.h>

namespace qel::Stringl {
namespace {

TEST(Stringl, StripLTBlanks) {
    EXPECT_EQ(StripLTBlanks("  Orders \t"), "Orders");
    EXPECT_EQ(StripLTBlanks(" a b "), "a b");
    EXPECT_EQ(StripLTBlanks("   "), "");
    EXPECT_EQ(StripLTBlanks(""), "");
}

// NumberedPos returns the 1-based position of the nth match at or after start, or 0 if there is
// none. "aa" in "aaaa" matches at 1, 2 and 3, so the third match is at 3.
TEST(Stringl, NumberedPosCountsOccurrencesFromStart) {
    const struct {
        const char *sub, *s;
        int start, n;
        bool matchCase;
        int expected;
    } cases[] = {
        {".", "1.5.7", 3, 1, true, 4},           // the next "." after position 2
        {".", "1.5", 3, 1, true, 0},             // none left
        {"\"", "id=\"  x \" y", 1, 2, true, 9},  // second quote of an attribute value
        {"aa", "aaaa", 1, 3, true, 3},           // overlapping occurrences count
        {"AB", "xabab", 1, 2, false, 4},
        {"AB", "xabab", 1, 1, true, 0},
        {"a", "abc", -5, 1, true, 1},  // start below 1 counts as 1
        {"a", "abc", 9, 1, true, 0},
        {"", "abc", 1, 1, true, 0},
        {"a", "abc", 1, 0, true, 0},
        {"abcd", "abc", 1, 1, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberedPos(c.sub, c.s, c.start, c.n, c.matchCase), c.expected)
            << c.sub << " in " << c.s << " from " << c.start << " #" << c.n;
}

// A width of 0 or less gives an empty string. A longer string is cut, not kept whole.
TEST(Stringl, LeftStringAndEnsureTrailingChar) {
    EXPECT_EQ(LeftString("abc", 5), "abc  ");
    EXPECT_EQ(LeftString("abcdef", 4), "abcd");
    EXPECT_EQ(LeftString("abc", 0), "");
    EXPECT_EQ(LeftString("abc", -2), "");
    EXPECT_EQ(EnsureTrailingChar('|', "red|green"), "red|green|");
    EXPECT_EQ(EnsureTrailingChar('|', "red|"), "red|");
    EXPECT_EQ(EnsureTrailingChar('|', ""), "|");
}

// Width is a minimum and is padded on the left. Negative decimals act as 0. Exact halves go to the
// even digit here: -2.5 gives "-2" and 0.125 gives "0.12".
TEST(Stringl, StrffWritesFixedPoint) {
    const struct {
        double value;
        int width, decimals;
        const char* expected;
    } cases[] = {
        {7, 1, 3, "7.000"},    {-2.5, 1, 0, "-2"}, {1234.5678, 10, 2, "   1234.57"},
        {0.125, 1, 2, "0.12"}, {3, 1, -4, "3"},    {1e20, 1, 1, "100000000000000000000.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strff(c.value, c.width, c.decimals), c.expected) << c.value;
    // 1 with 1000 decimals gives "1." plus 255 digits, so decimals stop at 255. The width likewise
    // stops at 255.
    EXPECT_EQ(strff(1, 1, 1000).size(), 2u + 255u);  // decimals are limited
    EXPECT_EQ(strff(1, 100000, 0).size(), 255u);     // so is the width
}

}  // namespace
}  // namespace qel::Stringl
