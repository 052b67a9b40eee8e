/*
 * Checks the date-time routines of rtl.h, where a TDateTime is a double counting days from
 * 1899-12-30 with the time of day as its fraction. The tests cover encode and decode round trips,
 * the refusal of invalid dates and times, rounding to the millisecond, values outside the date
 * range, the day of the week, and the FormatDateTime specifiers together with the global
 * DateSeparator and TimeSeparator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/rtl.h"

namespace qel {
namespace {

// Each row also decodes its day number; y*10000+m*100+d packs the three parts into one integer so
// that one comparison checks them all. 1900-01-01 is 2 because 1899-12-31 is day 1.
TEST(DateTime, EncodeDateCountsDaysFrom18991230) {
    struct Case {
        int y, m, d;
        double expected;
    };
    const Case cases[] = {{1899, 12, 30, 0},    {1900, 1, 1, 2},    {2000, 1, 1, 36526},
                          {2000, 2, 29, 36585}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
                          {1899, 12, 29, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        DecodeDate(c.expected, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
}

// 1900 is no leap year, as it is divisible by 100 but not by 400, and year 0 is out of range;
// TryEncodeDate leaves v unchanged on every refusal.
TEST(DateTime, InvalidDatesAndTimesAreRefused) {
    TDateTime v = 7;
    EXPECT_FALSE(TryEncodeDate(2001, 2, 29, v));
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, v));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, v));
    EXPECT_FALSE(TryEncodeDate(2000, 13, 1, v));
    EXPECT_FALSE(TryEncodeDate(2000, 4, 31, v));
    EXPECT_EQ(v, 7);
    EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(DateTime, DecodeTimeRoundsToTheMillisecond) {
    int h, n, s, ms;
    DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, ms);
    EXPECT_EQ((std::array{h, n, s, ms}), (std::array{23, 59, 59, 999}));
    // A quarter of a day is six hours.
    DecodeTime(0.25, h, n, s, ms);
    EXPECT_EQ((std::array{h, n, s, ms}), (std::array{6, 0, 0, 0}));
    // Before 1899-12-30 the fraction still counts forward from midnight.
    int y, m, d;
    DecodeDate(-1.25, y, m, d);
    DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ((std::array{y, m, d, h}), (std::array{1899, 12, 29, 6}));
    // A hair before midnight is midnight of the next day, in date and time alike.
    DecodeDate(36526.9999999999, y, m, d);
    DecodeTime(36526.9999999999, h, n, s, ms);
    EXPECT_EQ((std::array{y, m, d, h, n, s, ms}), (std::array{2000, 1, 2, 0, 0, 0, 0}));
}

// NaN, 1e300 and -1e7 lie outside the date range: the decoders set every part to zero, DayOfWeek
// gives 0, and FormatDateTime prints them as day zero.
TEST(DateTime, ValuesThatAreNoDateDecodeToZeros) {
    for (double dt : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e7}) {
        int y = 1, m = 1, d = 1, h = 1, n = 1, s = 1, ms = 1;
        DecodeDate(dt, y, m, d);
        DecodeTime(dt, h, n, s, ms);
        EXPECT_EQ((std::array{y, m, d, h, n, s, ms}), (std::array{0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(DayOfWeek(dt), 0);
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd ddd", dt), "1899-12-30 Sat");
    }
}

// DayOfWeek counts Sunday as 1, so Monday 2024-01-01 is 2 and day zero, a Saturday, is 7; Now is
// checked only within a wide window.
TEST(DateTime, DayOfWeekAndNow) {
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1)), 2);  // a Monday
    EXPECT_EQ(DayOfWeek(0), 7);
    EXPECT_EQ(DayOfWeek(-1), 6);
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
    EXPECT_LT(Now(), EncodeDate(2200, 1, 1));
}

TEST(FormatDateTime, Specifiers) {
    const TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);  // a Tuesday
    // "m" after an hour means minutes and otherwise means month; the am/pm marker keeps the case
    // written in the format; quoted text is copied literally and an unclosed quote runs to the
    // end; an empty format behaves as "c".
    const std::pair<const char*, const char*> cases[] = {
        {"yyyy-mm-dd hh:nn:ss.zzz", "2024-03-05 14:07:09.045"},
        {"d/m/yy", "5/3/24"},
        {"ddd dddd mmm mmmm", "Tue Tuesday Mar March"},
        {"h:mm am/pm", "2:07 pm"},
        {"hh:mm A/P", "02:07 P"},
        {"HH:MM:SS", "14:07:09"},
        {"h:nn ampm", "2:07 PM"},
        {"c", "3/5/2024 2:07:09 PM"},
        {"t", "2:07 PM"},
        {"tt", "2:07:09 PM"},
        {"ddddd", "3/5/2024"},
        {"dddddd", "Tuesday, March 5, 2024"},
        {"'yyyy' \"dd\" yyyy", "yyyy dd 2024"},
        {"s z", "9 45"},
        {"mm 'unclosed", "03 unclosed"},
        {"", "3/5/2024 2:07:09 PM"},
        {"y", "24"},
    };
    for (const auto& [f, expected] : cases) EXPECT_EQ(FormatDateTime(f, dt), expected) << f;
}

// At exactly midnight "c" omits the time and hour 0 prints as 12 am. The '/' and ':' in a format
// are replaced by DateSeparator and TimeSeparator, which the test sets back to '/' and ':'
// afterwards.
TEST(FormatDateTime, MidnightNoonAndSeparators) {
    const TDateTime day = EncodeDate(2024, 12, 25);
    EXPECT_EQ(FormatDateTime("c", day), "12/25/2024");
    EXPECT_EQ(FormatDateTime("h am/pm", day), "12 am");
    EXPECT_EQ(FormatDateTime("h am/pm", day + 0.5), "12 pm");
    DateSeparator = '.';
    TimeSeparator = '-';
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", day + 0.5), "25.12.2024 12-00");
    DateSeparator = '/';
    TimeSeparator = ':';
}

}  // namespace
}  // namespace qel
