/*
 * Checks Format, which fills a printf-like pattern from TVarRec arguments, through integer,
 * string, pointer and float conversions, widths, precisions, '*' and argument indexes, the global
 * separators, and the EConvertError raised for mismatches. Table rows go through run, which turns
 * the vector into the initializer list that Format takes. SeparatorGuard restores both separators
 * after the test that changes them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/core/rtl.h"

namespace qel {
namespace {

// Restores the separators a test changes.
class SeparatorGuard {
  public:
    // Runs at scope end, so the separators return to '.' and ',' even when an expectation fails.
    ~SeparatorGuard() {
        DecimalSeparator = '.';
        ThousandSeparator = ',';
    }
};

struct FormatCase {
    const char* fmt;
    std::vector<TVarRec> args;
    const char* expected;
};

std::string run(const std::string& fmt, const std::vector<TVarRec>& a) {
    // Format takes an initializer list; the tables hold up to three arguments.
    switch (a.size()) {
        case 0:
            return Format(fmt, {});
        case 1:
            return Format(fmt, {a[0]});
        case 2:
            return Format(fmt, {a[0], a[1]});
        default:
            return Format(fmt, {a[0], a[1], a[2]});
    }
}

// %.5d pads the digits after the sign; %u reads -1 as an unsigned 32-bit value; %x prints
// uppercase; %.2s cuts the string before the width pads it; %p prints 16 hex digits.
TEST(Format, Conversions) {
    const FormatCase cases[] = {
        {"%d", {42}, "42"},
        {"%5d|", {42}, "   42|"},
        {"%-5d|", {42}, "42   |"},
        {"%.5d", {-42}, "-00042"},
        {"%D", {7}, "7"},
        {"%d", {int64_t{-9000000000}}, "-9000000000"},
        {"%u", {-1}, "4294967295"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%s!", {"abc"}, "abc!"},
        {"%s", {'c'}, "c"},
        {"%.2s", {"abc"}, "ab"},
        {"%6.2s|", {"abc"}, "    ab|"},
        {"%-4s|", {std::string("ab")}, "ab  |"},
        {"100%%", {}, "100%"},
        {"%p", {reinterpret_cast<const void*>(uintptr_t{0x1234})}, "0000000000001234"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.fmt, c.args), c.expected) << c.fmt;
}

TEST(Format, FloatConversions) {
    // %e defaults to 15 significant digits and a 3-digit exponent, and its precision counts
    // significant digits; %f defaults to 2 decimals and rounds halves away from zero, dropping the
    // sign of a result that rounds to zero; %g turns exponential for 1e20 and 1.5e-7 but not for
    // 0.00001; %n adds thousands separators; a float argument is accepted as a double.
    const FormatCase cases[] = {
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {1234.5}, "1.23E+003"},
        {"%.3e", {-0.00012345}, "-1.23E-004"},
        {"%e", {1e-300}, "1.00000000000000E-300"},
        {"%.2e", {1e100}, "1.0E+100"},
        {"%.2e", {0.0}, "0.0E+000"},
        {"%f", {3.14159}, "3.14"},
        {"%.0f", {2.5}, "3"},
        {"%.0f", {-2.5}, "-3"},
        {"%.2f", {0.125}, "0.13"},
        {"%.2f", {1.005}, "1.00"},  // stored just below 1.005
        {"%.2f", {-0.004}, "0.00"},
        {"%8.3f|", {-3.14159}, "  -3.142|"},
        {"%g", {0.1}, "0.1"},
        {"%g", {0.1 + 0.2}, "0.3"},
        {"%g", {1e20}, "1E20"},
        {"%g", {1.5e-7}, "1.5E-7"},
        {"%g", {0.00001}, "0.00001"},
        {"%g", {123456789012345678.0}, "1.23456789012346E17"},
        {"%.3g", {1234.5}, "1.23E3"},
        {"%.3g", {-123.4}, "-123"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.0n", {-1234.5}, "-1,235"},
        {"%n", {12.0}, "12.00"},
        {"%m", {-1234.5}, "-$1,234.50"},
        {"%f", {std::numeric_limits<double>::quiet_NaN()}, "NAN"},
        {"%6e|", {-std::numeric_limits<double>::infinity()}, "  -INF|"},
        {"%.1f", {2.0f}, "2.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.fmt, c.args), c.expected) << c.fmt;
}

TEST(Format, StarWidthsAndIndexes) {
    // '*' takes the width or precision from the next argument, and a negative width
    // left-justifies. An index such as "%1:" picks an argument, and a following plain specifier
    // continues after the last one used, so "%1:s %0:s %s" gives "b a b".
    const FormatCase cases[] = {
        {"%*d|", {5, 42}, "   42|"},
        {"%-*d|", {5, 42}, "42   |"},
        {"%*d|", {-5, 42}, "42   |"},
        {"%*.*f|", {8, 3, 3.14159}, "   3.142|"},
        {"%.*e", {2, 1234.5}, "1.2E+003"},
        {"%*.*g", {1, 4, 2.0 / 3}, "0.6667"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"%0:s%0:s", {"x"}, "xx"},
        {"%1:5d|%0:-3s|", {"a", 7}, "    7|a  |"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.fmt, c.args), c.expected) << c.fmt;
}

// The decimal separator applies to %f, %e and %g, and %n uses both separators.
TEST(Format, UsesDecimalAndThousandSeparators) {
    SeparatorGuard guard;
    DecimalSeparator = ',';
    ThousandSeparator = '.';
    EXPECT_EQ(Format("%.1f", {2.25}), "2,3");
    EXPECT_EQ(Format("%.3e", {1234.5}), "1,23E+003");
    EXPECT_EQ(Format("%g", {0.5}), "0,5");
    EXPECT_EQ(Format("%n", {1234.5}), "1.234,50");
}

TEST(Format, MismatchesAndBadSpecifiersRaise) {
    // A type mismatch, an unknown letter, a trailing '%', an index without a conversion and a
    // width too large, whether written or taken through '*', all raise "invalid or incompatible";
    // a missing argument raises "No argument".
    const FormatCase cases[] = {
        {"%d", {"x"}, "invalid or incompatible"},
        {"%s", {1}, "invalid or incompatible"},
        {"%f", {1}, "invalid or incompatible"},
        {"%x", {1.5}, "invalid or incompatible"},
        {"%p", {1}, "invalid or incompatible"},
        {"%d %d", {1}, "No argument"},
        {"%k", {1}, "invalid or incompatible"},
        {"abc %", {}, "invalid or incompatible"},
        {"%5", {1}, "invalid or incompatible"},
        {"%5:d", {1}, "invalid or incompatible"},
        {"%*d", {"x", 1}, "invalid or incompatible"},
        {"%99999999d", {1}, "invalid or incompatible"},
        {"%*d", {2000000000, 1}, "invalid or incompatible"},
    };
    for (const auto& c : cases) {
        try {
            run(c.fmt, c.args);
            ADD_FAILURE() << "no error for " << c.fmt;
        } catch (const EConvertError& e) {
            // Both the kind of error and the format in quotes must appear in the message.
            EXPECT_NE(e.Message.find(c.expected), std::string::npos) << e.Message;
            EXPECT_NE(e.Message.find(std::string("'") + c.fmt + "'"), std::string::npos)
                << e.Message;
        }
    }
}

}  // namespace
}  // namespace qel
