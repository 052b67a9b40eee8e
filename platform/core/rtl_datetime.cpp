/*
 * Converts between calendar dates, times of day and TDateTime, a double that counts days from
 * 1899-12-30 and holds the time as the fraction of a day. Encoding validates each field and goes
 * through a day count relative to 1970-01-01. Decoding goes through split, which rounds to the
 * millisecond and rejects values outside the years 1 to 9999, so DecodeDate, DecodeTime and
 * DayOfWeek yield zeros for those. The globals hold the separators, formats and names that
 * FormatDateTime reads.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/rtl.h"

namespace qel {

char DateSeparator = '/';
char TimeSeparator = ':';
std::string ShortDateFormat = "m/d/yyyy";
std::string LongDateFormat = "dddd, mmmm d, yyyy";
std::string ShortTimeFormat = "h:nn AMPM";
std::string LongTimeFormat = "h:nn:ss AMPM";
std::string TimeAMString = "AM";
std::string TimePMString = "PM";
std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
std::array<std::string, 12> LongMonthNames = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
// Index 0 is Sunday, matching the 1 that DayOfWeek returns for Sunday.
std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
std::array<std::string, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};

namespace {

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kUnixDay = 25569;     // 1970-01-01 as a TDateTime
constexpr int64_t kFirstDay = -693593;  // 0001-01-01
constexpr int64_t kLastDay = 2958465;   // 9999-12-31

// Days of the proleptic Gregorian calendar counted from 1970-01-01.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Counts years from March so that the leap day ends the year. era is a 400-year block of
    // 146097 days, floor-divided so that negative years work. 719468 is the number of days from
    // 0000-03-01 to 1970-01-01, so daysFromCivil(1970, 1, 1) is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil. It finds the 400-year era, then the year within it (the divisions by
// 1460, 36524 and 146096 discount leap days), then the March-based month and day, moving January
// and February into the following year.
void civilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1..12.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Splits dt into a day number and the milliseconds of that day, rounded to the millisecond;
// false when dt is not a date of the years 1..9999.
bool split(TDateTime dt, int64_t& days, int64_t& ms) {
    // The one-day margin bounds dt before the multiplication, so the millisecond count stays well
    // inside int64.
    if (!std::isfinite(dt) || dt < kFirstDay - 1 || dt > kLastDay + 1) return false;
    const int64_t total = Round(dt * kMsPerDay);
    // Division truncates toward zero and ms loses its sign, so -1.25 gives day -1 at 06:00. The
    // fraction reads as a time of day even before day 0.
    days = total / kMsPerDay;
    ms = total % kMsPerDay;
    if (ms < 0) ms = -ms;
    return days >= kFirstDay && days <= kLastDay;
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month))
        return false;
    // EncodeDate(1970, 1, 1) is 25569.
    value = static_cast<double>(daysFromCivil(year, month, day) + kUnixDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime v = 0;
    if (!TryEncodeDate(year, month, day, v)) throw EConvertError("Invalid argument to date encode");
    return v;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 ||
        msec > 999)
        return false;
    // A time alone is a fraction below 1, so 12:00 is 0.5. The largest count, 86399999, fits in
    // int.
    value = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / kMsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime v = 0;
    if (!TryEncodeTime(hour, min, sec, msec, v))
        throw EConvertError("Invalid argument to time encode");
    return v;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    int64_t days = 0, ms = 0;
    year = month = day = 0;
    if (split(dt, days, ms)) civilFromDays(days - kUnixDay, year, month, day);
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
    int64_t days = 0, ms = 0;
    hour = min = sec = msec = 0;
    if (!split(dt, days, ms)) return;
    msec = static_cast<int>(ms % 1000);
    sec = static_cast<int>(ms / 1000 % 60);
    min = static_cast<int>(ms / 60000 % 60);
    hour = static_cast<int>(ms / 3600000);
}

int DayOfWeek(TDateTime dt) {
    int64_t days = 0, ms = 0;
    if (!split(dt, days, ms)) return 0;
    // The second modulo keeps negative day numbers in 0..6. Day 0 gives (6 + 7) % 7 + 1 = 7, which
    // is Saturday, and 1 means Sunday.
    return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;  // day 0 was a Saturday
}

TDateTime Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Local time comes from POSIX localtime_r.
    localtime_r(&t, &local);
    // The milliseconds come from the same instant as t, so they belong to the second that is
    // shown.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    // A leap second (tm_sec 60) is folded into 59, because EncodeTime rejects 60.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                      static_cast<int>(ms));
}

}  // namespace qel
