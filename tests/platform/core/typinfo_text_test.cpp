/*
 * Checks that the value-text parsers accept only complete texts. parseInt reads signed decimal or
 * '$' hex into an int64_t, and parseFloat reads signed decimal reals. floatText must write each
 * double so that parseFloat gives back the identical value. Each table row pairs a text with
 * whether it must parse, so rejected inputs and accepted ones are checked by the same loop.
 */
#include "platform/core/typinfo_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

namespace qel::valuetext {
namespace {

TEST(ValueText, IntegersAreWholeDecimalOrDollarHexTexts) {
    // The value field is only compared when ok is true, so rejected rows leave it at 0 and say
    // nothing of what the parser leaves in its output.
    const struct {
        const char* text;
        bool ok;
        int64_t value;
    } cases[] = {
        {"", false, 0},
        {"-", false, 0},
        {"+5", true, 5},
        {"-5", true, -5},
        {"+-5", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"1e3", false, 0},
        {"$ff", true, 255},
        {"$FF", true, 255},
        {"-$10", true, -16},
        {"$", false, 0},
        {"-$", false, 0},
        {"0x10", false, 0},
        {"$FFFFFFFF", true, 4294967295},
        {"$FFFFFFFFFFFFFFFF", true, -1},  // hex keeps its bits
        {"$10000000000000000", false, 0},
        {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", false, 0},
        {"-9223372036854775808", true, INT64_MIN},
        {"-9223372036854775809", false, 0},
    };
    // Decimal rows bracket the int64_t range on both sides. INT64_MAX and INT64_MIN parse, and one
    // step past either fails, so overflow is refused rather than wrapped.
    for (const auto& c : cases) {
        int64_t v = 0;
        // Streaming c.text names the failing row, since every row runs inside one test.
        EXPECT_EQ(parseInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(ValueText, RealsAreWholeTextsWithAPoint) {
    // The rows show a point is not required: "1E5" parses. Hex floats, inf and nan are refused.
    // 1e400 overflows and fails, while 1e-400 underflows to 0 and is accepted.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},  {"+1.5", true, 1.5}, {"-1.5", true, -1.5}, {".5", true, 0.5},
        {"5.", true, 5},     {"1E5", true, 1e5},  {"1e-2", true, 0.01}, {"5E-324", true, 5e-324},
        {"", false, 0},      {"+", false, 0},     {"-", false, 0},      {"1e", false, 0},
        {"1e+", false, 0},   {" 1", false, 0},    {"1 ", false, 0},     {"1,5", false, 0},
        {"0x1p3", false, 0}, {"inf", false, 0},   {"-inf", false, 0},   {"nan", false, 0},
        {"1e400", false, 0}, {"1e-400", true, 0},  // as StrToFloat reads it
        {"+-1", false, 0},
    };
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(parseFloat(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(ValueText, RealsReadBackFromTheirTexts) {
    // Exact EXPECT_EQ rather than a tolerance requires floatText to write enough digits for the
    // same double to come back, including the extremes DBL_MAX and the subnormal DBL_TRUE_MIN.
    for (const double v : {0.1, -2.5e-300, DBL_MAX, DBL_TRUE_MIN, 1.0 / 3, 12345678.0}) {
        double back = 0;
        EXPECT_TRUE(parseFloat(floatText(v), back)) << floatText(v);
        EXPECT_EQ(back, v) << floatText(v);
    }
}

}  // namespace
}  // namespace qel::valuetext
