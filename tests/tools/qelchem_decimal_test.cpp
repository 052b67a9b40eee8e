// qelchem's number writer against printf: every digit the same, halves and carries included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "tools/qelchem/decimal.h"

namespace qelchem {
namespace {

// The text is cut at the count FixedChars returns, so FixedChars need not end the buffer with a
// zero byte.
std::string fixed(double value, int decimals) {
    char buf[kNumberChars];
    return std::string(buf, FixedChars(buf, value, decimals));
}

// This is the reference text: the C library's "%.*f" with `decimals` as the precision, read up to
// its terminating zero.
std::string printed(double value, int decimals) {
    char buf[kNumberChars];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

TEST(FixedChars, WritesAsPrintfDoes) {
    const double inf = std::numeric_limits<double>::infinity();
    // Decimal values such as 0.0015 or -2.675 are not exact in binary, so they round by their true
    // binary value. 0.9995 and 9.9996 carry into the integer part at three decimals, and 9.9996
    // gains a digit, 10.000.
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             1.5,
                             2.5,
                             0.125,
                             0.0005,
                             0.0015,
                             -0.0004,
                             0.9995,
                             0.99949999,
                             9.9996,
                             46.0695,
                             180.1559,
                             1e-300,
                             123456.5,
                             1099511627775.7,
                             2e12,
                             1e300,
                             -1e300,
                             inf,
                             -inf,
                             1.0005,
                             -2.675,
                             1.00005,
                             0.045,
                             180.15588,
                             12.000005,
                             5e-324};
    // Precision 17 goes past the digits a double holds, so the trailing digits come from the exact
    // binary expansion.
    for (const double v : values)
        for (int decimals : {0, 1, 3, 5, 6, 17})
            EXPECT_EQ(fixed(v, decimals), printed(v, decimals)) << v << " with " << decimals;
    // NaN is checked at one precision only, against whatever spelling printf gives it.
    EXPECT_EQ(fixed(std::nan(""), 3), printed(std::nan(""), 3));
}

// Molecular weights and masses as they come: many values, some of them halves at the digit cut.
TEST(FixedChars, RandomValuesAndExactHalves) {
    // The fixed seed repeats the same values on every run, so a failure can be reproduced.
    std::mt19937_64 random(32);
    std::uniform_real_distribution<double> weight(-2000.0, 5000.0);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = i % 7;
        // Every third value is an integer below 100000 scaled down by 2^0 to 2^8, since -i % 9
        // lies in -8..0. For i = 21 the scale is 1/8 and decimals is 0, so 12/8 = 1.5 is an exact
        // tie.
        const double v = i % 3 == 0 ? std::ldexp(static_cast<double>(random() % 100000), -i % 9)
                                    : weight(random);
        // ASSERT stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(fixed(v, decimals), printed(v, decimals)) << v << " with " << decimals;
    }
}

TEST(IntegerChars, WritesAsPrintfDoes) {
    for (const int64_t v :
         {int64_t{0}, int64_t{-1}, int64_t{7}, int64_t{1234567890123},
          std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
        char buf[kNumberChars];
        // The int64_t minimum is included because its magnitude has no positive int64_t.
        EXPECT_EQ(std::string(buf, IntegerChars(buf, v)), std::to_string(v));
    }
}

}  // namespace
}  // namespace qelchem
