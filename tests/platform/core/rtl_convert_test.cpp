/*
 * Checks the conversion routines of rtl.h: float to text in each TFloatFormat, Str, rounding and
 * truncation with saturation, MulDiv, the Val error codes, StrToInt and StrToFloat, IntToHex, the
 * Random sequence and the file-name helpers. Some tests change process-wide globals such as
 * DecimalSeparator and RandSeed, so the order of the tests matters unless each one sets or
 * restores what it uses. DecimalSeparatorGuard resets the separator to '.' when a test's scope
 * ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "platform/core/rtl.h"

namespace qel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Resets DecimalSeparator when the guard leaves scope, so a failed expectation does not leave ','
// for later tests.
class DecimalSeparatorGuard {
  public:
    ~DecimalSeparatorGuard() { DecimalSeparator = '.'; }
};

TEST(FloatToStrF, EachFormat) {
    // From the rows: precision counts significant digits; digits is the least exponent width for
    // ffGeneral and ffExponent, and the number of decimals for ffFixed, ffNumber and ffCurrency.
    struct Case {
        double value;
        TFloatFormat format;
        int precision, digits;
        const char* expected;
    };
    // ffGeneral turns exponential at 1e15, past the 15-digit precision, and below 1e-5; 9.9999 at
    // precision 3 rounds to 10; -0.0 prints without sign. In ffFixed, -0.5 with no decimals gives
    // -1, and 1e20 falls back to the general form. In ffNumber, 999.999 carries to 1,000.00.
    const Case cases[] = {
        {1234.5, ffGeneral, 15, 0, "1234.5"},
        {0.1 + 0.2, ffGeneral, 15, 0, "0.3"},
        {1e15, ffGeneral, 15, 0, "1E15"},
        {999999999999999.0, ffGeneral, 15, 0, "999999999999999"},
        {1e-5, ffGeneral, 15, 0, "0.00001"},
        {1e-6, ffGeneral, 15, 0, "1E-6"},
        {-1.5e-7, ffGeneral, 15, 2, "-1.5E-07"},
        {9.9999, ffGeneral, 3, 0, "10"},
        {-0.0, ffGeneral, 15, 0, "0"},
        {1234.5, ffExponent, 15, 3, "1.23450000000000E+003"},
        {1234.5, ffExponent, 4, 2, "1.235E+03"},
        {1234.5, ffExponent, 1, 3, "1E+003"},
        {-0.000123, ffExponent, 2, 1, "-1.2E-4"},
        {0.0, ffExponent, 3, 0, "0.00E+0"},
        {9.96, ffExponent, 2, 2, "1.0E+01"},
        {1234.567, ffFixed, 15, 2, "1234.57"},
        {-0.5, ffFixed, 15, 0, "-1"},
        {2.675, ffFixed, 15, 2, "2.67"},  // stored just below 2.675
        {0.001, ffFixed, 15, 4, "0.0010"},
        {1e20, ffFixed, 15, 2, "1E20"},
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {-123.0, ffNumber, 15, 0, "-123"},
        {999.999, ffNumber, 15, 2, "1,000.00"},
        {1234.5, ffCurrency, 15, 2, "$1,234.50"},
    };
    // The value and the format number label a failing row.
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected)
            << c.value << " format " << int(c.format);
}

// Non-finite values give the same text in every format, whatever the precision; Str pads that text
// on the left to its width.
TEST(FloatToStrF, NonFiniteValuesGiveFixedTexts) {
    for (TFloatFormat f : {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency}) {
        EXPECT_EQ(FloatToStrF(kNaN, f, 15, 2), "NAN");
        EXPECT_EQ(FloatToStrF(kInf, f, 15, 2), "INF");
        EXPECT_EQ(FloatToStrF(-kInf, f, 15, 2), "-INF");
    }
    EXPECT_EQ(Str(kNaN, 5), "  NAN");
}

// FloatToStr is the general form at 15 significant digits: 1/3 shows fifteen threes, and the
// largest and the smallest positive double are both rounded to 15 digits.
TEST(FloatToStr, ShortestOfFifteenDigits) {
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(FloatToStr(100), "100");
    EXPECT_EQ(FloatToStr(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(FloatToStr(-2.5e-10), "-2.5E-10");
    EXPECT_EQ(FloatToStr(1.7976931348623157e308), "1.79769313486232E308");
    EXPECT_EQ(FloatToStr(5e-324), "4.94065645841247E-324");
}

// Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. The largest
// double below 0.5 still gives 0. 1e15+0.5 is an exact half and goes to the even 1e15, and 2^52+1
// is kept exactly.
TEST(Round, HalvesGoToEven) {
    const std::pair<double, int64_t> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5000001, 3},
        {-2.6, -3},
        {0.49999999999999994, 0},
        {1e15 + 0.5, 1000000000000000},
        {4503599627370497.0, 4503599627370497},
    };
    for (const auto& [x, r] : cases) EXPECT_EQ(Round(x), r) << x;
}

// PixelRound rounds halves to even and clamps to the range from -limit to limit; NaN gives 0 and
// infinity gives the limit; 2147483646.6 rounds to the int32_t maximum.
TEST(Round, PixelRoundStaysWithinItsLimit) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const std::tuple<double, int32_t, int32_t> cases[] = {
        {2.5, kMax, 2},     {-3.5, kMax, -4},     {kNaN, kMax, 0},
        {kInf, kMax, kMax}, {-1e20, kMax, -kMax}, {2147483646.6, kMax, kMax},
        {100.4, 16, 16},    {-100.0, 16, -16},    {15.5, 16, 16},
    };
    for (const auto& [x, limit, want] : cases) EXPECT_EQ(PixelRound(x, limit), want) << x;
}

// Round and Trunc clamp infinite and huge values to the int64_t range and turn NaN into 0. Trunc
// cuts toward zero, Frac keeps the sign of its argument (-2.75 gives -0.75), and Frac of infinity
// is NaN.
TEST(Round, TruncAndFracSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Round(kNaN), 0);
    EXPECT_EQ(Round(kInf), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Round(-kInf), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Round(1e300), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Trunc(-1e300), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Trunc(kNaN), 0);
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Trunc(2.7), 2);
    EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
    EXPECT_TRUE(std::isnan(Frac(kInf)));
}

// MulDiv forms a*b in 64 bits and rounds the quotient's halves away from zero: 10*3/4 is 7.5 and
// gives 8, 5/2 gives 3, 8/3 gives 3. big*big/big returns big because the product does not
// overflow. A result beyond int32_t, such as 1e10, and a zero divisor both give -1.
TEST(MulDiv, RoundsHalvesAwayFromZeroWithWideProduct) {
    struct Case {
        int32_t a, b, c, expected;
    };
    const int32_t big = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {10, 3, 4, 8},
        {-10, 3, 4, -8},
        {10, -3, 4, -8},
        {10, 3, -4, -8},
        {-10, -3, -4, -8},
        {7, 1, 3, 2},
        {8, 1, 3, 3},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {big, big, big, big},
        {100000, 100000, 1, -1},
        {1, 2, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Val, RealCodes) {
    DecimalSeparatorGuard guard;
    // Val reads '.' only; setting ',' shows it ignores DecimalSeparator, and "1,5" fails at
    // position 2.
    DecimalSeparator = ',';  // Val keeps to "."
    struct Case {
        const char* text;
        double value;
        int code;
    };
    // The code is 0 on success, else the 1-based position of the first bad character, and the
    // value is then 0. Leading blanks and tabs are skipped but a trailing blank is not ("12 "
    // fails at 3); "1e999" is out of range and reports 5, one past the end; "1e-400" underflows to
    // 0 without error.
    const Case cases[] = {
        {"12.5", 12.5, 0}, {"  -3e2", -300, 0}, {".5", 0.5, 0},  {"5.", 5, 0},  {"+1E+2", 100, 0},
        {"1.5x", 0, 4},    {"", 0, 1},          {"-", 0, 2},     {"1e", 0, 3},  {"1e+", 0, 4},
        {"1,5", 0, 2},     {"12 ", 0, 3},       {"1e999", 0, 5}, {"nan", 0, 1}, {"inf", 0, 1},
        {"1..2", 0, 3},    {"\t7", 7, 0},       {"e5", 0, 1},    {".", 0, 2},   {"1e-400", 0, 0},
    };
    for (const auto& c : cases) {
        double v = -1;
        int code = -1;
        Val(c.text, v, code);
        EXPECT_EQ(code, c.code) << '"' << c.text << '"';
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
}

TEST(Val, IntegerCodes) {
    struct Case {
        const char* text;
        int32_t value;
        int code;
    };
    // Val accepts $ and 0x hex; hex takes a full 32-bit pattern, so "$FFFFFFFF" gives -1, while
    // "$100000000" and decimal 2147483648 overflow and report one past the end.
    const Case cases[] = {
        {"123", 123, 0},
        {"$FF", 255, 0},
        {"-$10", -16, 0},
        {"0x1A", 26, 0},
        {"2147483647", 2147483647, 0},
        {"-2147483648", std::numeric_limits<int32_t>::min(), 0},
        {"2147483648", 0, 10},
        {"12a", 0, 3},
        {" 7", 7, 0},
        {"$", 0, 2},
        {"$FFFFFFFF", -1, 0},
        {"$100000000", 0, 10},
        {"1.0", 0, 2},
        {"", 0, 1},
        {"+", 0, 2},
    };
    for (const auto& c : cases) {
        int32_t v = -1;
        int code = -1;
        Val(c.text, v, code);
        EXPECT_EQ(code, c.code) << '"' << c.text << '"';
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
}

// StrToInt trims blanks and tabs and reads hex as a bit pattern; TryStrToInt leaves v unchanged
// when it refuses, and the error message quotes the text.
TEST(StrToInt, BlanksHexAndOverflow) {
    EXPECT_EQ(StrToInt("  42\t"), 42);
    EXPECT_EQ(static_cast<uint32_t>(StrToInt("$FF00000F")), 0xFF00000Fu);
    EXPECT_EQ(StrToIntDef("x", 7), 7);
    int32_t v = 5;
    EXPECT_FALSE(TryStrToInt("99999999999", v));
    EXPECT_FALSE(TryStrToInt("4 2", v));
    EXPECT_FALSE(TryStrToInt("", v));
    EXPECT_EQ(v, 5);
    try {
        StrToInt("abc");
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'abc' is not a valid integer value");
    }
}

// Unlike Val, these follow DecimalSeparator: with ',' set the '.' form is refused and StrToFloat
// raises EConvertError.
TEST(StrToFloat, FollowsDecimalSeparator) {
    DecimalSeparatorGuard guard;
    double v = 0;
    EXPECT_TRUE(TryStrToFloat(" 1.5 ", v));
    EXPECT_EQ(v, 1.5);
    EXPECT_FALSE(TryStrToFloat("1,5", v));
    DecimalSeparator = ',';
    EXPECT_EQ(StrToFloat("1,5"), 1.5);
    EXPECT_EQ(StrToFloat(" -2,5E3 "), -2500);
    EXPECT_FALSE(TryStrToFloat("1.5", v));
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
}

// NaN and infinity spellings, overflow, hex, inner blanks and doubled signs are all refused
// without touching v, while underflow is accepted as 0.
TEST(StrToFloat, RefusesWhatIsNotAFiniteNumber) {
    double v = 42;
    for (const char* text : {"", " ", "NaN", "nan", "inf", "-Infinity", "1e400", "-1e400", "1e",
                             "0x10", "1 2", "--1", "1.2.3"})
        EXPECT_FALSE(TryStrToFloat(text, v)) << '"' << text << '"';
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(TryStrToFloat("1e-400", v));
    EXPECT_EQ(v, 0);
}

// Str with a width alone gives the exponential form, filling the width with mantissa digits and
// keeping a blank sign slot for non-negative values; a width below the least form still gives that
// least form. With decimals it gives the fixed form, where -2.5 rounds away from zero to -3.
TEST(Str, FixedAndExponentialForms) {
    EXPECT_EQ(Str(1234.5), " 1.2345000000000000E+0003");
    EXPECT_EQ(Str(1.5, 14), " 1.50000E+0000");
    EXPECT_EQ(Str(-1.5, 14), "-1.50000E+0000");
    EXPECT_EQ(Str(1e-12, 12), " 1.000E-0012");
    EXPECT_EQ(Str(2.0, 3), " 2.0E+0000");  // a width below the least form
    EXPECT_EQ(Str(3.14159, 8, 2), "    3.14");
    EXPECT_EQ(Str(-2.5, 0, 0), "-3");
    EXPECT_EQ(Str(1e20, 0, 1), "100000000000000000000.0");
    EXPECT_EQ(Str(int64_t{42}, 5), "   42");
    EXPECT_EQ(Str(int64_t{-42}), "-42");
}

// IntToHex pads with zeros up to the asked digits but never cuts; a negative int32_t gives 8
// digits, a negative int64_t gives 16.
TEST(IntToHex, PatternsAndPadding) {
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0x12345678, 2), "12345678");
    EXPECT_EQ(IntToHex(-1, 1), "FFFFFFFF");
    EXPECT_EQ(IntToHex(int64_t{-5000000000}, 1), "FFFFFFFED5FA0E00");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToStr(int64_t{-9000000000}), "-9000000000");
}

// Each draw advances RandSeed before using it; from seed 0, Random() is the new seed divided by
// 2^32. Random(0) returns 0 yet still advances the seed.
TEST(Random, PlatformSequence) {
    RandSeed = 0;
    const int32_t expected[] = {0, 3, 86, 20, 27};  // seeds 1, 134775814, 3698175007, ...
    for (int32_t e : expected) EXPECT_EQ(Random(100), e);
    EXPECT_EQ(RandSeed, 1172187917u);
    RandSeed = 0;
    EXPECT_EQ(Random(), 1.0 / 4294967296.0);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(RandSeed, 134775814u);  // advanced even for an empty range
}

// Extensions are sought only after the last separator, where both '/' and '\' count, so a dot in a
// directory name is ignored; FileExists is false for a directory and for an empty name.
TEST(Files, NamesAndExtensions) {
    EXPECT_EQ(ExtractFileExt("/a/b.c/file.mol"), ".mol");
    EXPECT_EQ(ExtractFileExt("/a/b.c/file"), "");
    EXPECT_EQ(ExtractFileExt("C:\\data.d\\x"), "");
    EXPECT_EQ(ExtractFileName("C:\\data\\x.sdf"), "x.sdf");
    EXPECT_EQ(ExtractFileName("/tmp/"), "");
    EXPECT_EQ(ExtractFileName("plain"), "plain");
    EXPECT_FALSE(FileExists("/"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("/no/such/file"));
}

}  // namespace
}  // namespace qel
