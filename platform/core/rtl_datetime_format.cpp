/*
 * Renders a TDateTime as text from a format string. FormatDateTime decodes the value once into
 * Parts, and DateWriter then walks the format. Quoted text is copied, '/' and ':' become the
 * global separators, and each run of one letter is a token. A token writes a number, a name or an
 * am/pm marker, or, for c, ddddd, dddddd and t, another global format written recursively. The
 * whole result builds up in the writer's out_.
 */
#include <cctype>
#include <cstdio>

#include "platform/core/rtl.h"

namespace qel {

namespace {

// Calendar fields as decoded; dow runs from 1 (Sunday) to 7.
struct Parts {
    int year, month, day, hour, min, sec, msec, dow;
};

std::string number(int value, int minDigits) {
    char buf[16];
    // Zero-pads to minDigits; a longer number is not cut.
    std::snprintf(buf, sizeof buf, "%0*d", minDigits, value);
    return buf;
}

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Case-insensitive match of word at position i; false if f ends first.
bool startsWithNoCase(const std::string& f, size_t i, const char* word) {
    for (; *word; ++word, ++i)
        if (i >= f.size() || upper(f[i]) != upper(*word)) return false;
    return true;
}

// An am/pm marker anywhere outside quotes turns h and hh to the 12-hour clock.
bool hasAmPm(const std::string& f) {
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (quote) {
            quote = f[i] == quote ? 0 : quote;
        } else if (f[i] == '\'' || f[i] == '"') {
            quote = f[i];
        } else if (startsWithNoCase(f, i, "am/pm") || startsWithNoCase(f, i, "a/p") ||
                   startsWithNoCase(f, i, "ampm")) {
            return true;
        }
    }
    return false;
}

class DateWriter {
  public:
    explicit DateWriter(const Parts& p) : p_(p) {}

    // Nested formats (c, ddddd, t, ...) may name each other; two levels are all that is needed.
    void Write(const std::string& f, int depth) {
        // Deeper levels write nothing, which also ends formats that name each other in a loop.
        if (depth > 2) return;
        // Decided for each string separately, so a nested format follows its own markers.
        const bool twelve = hasAmPm(f);
        char last = 0;
        size_t i = 0;
        while (i < f.size()) {
            const char c = f[i];
            if (c == '\'' || c == '"') {
                // An unclosed quote copies the rest of the format.
                const size_t close = f.find(c, i + 1);
                out_.append(f, i + 1,
                            close == std::string::npos ? std::string::npos : close - i - 1);
                i = close == std::string::npos ? f.size() : close + 1;
                continue;
            }
            if (!std::isalpha(static_cast<unsigned char>(c))) {
                out_ += c == '/' ? DateSeparator : c == ':' ? TimeSeparator : c;
                ++i;
                continue;
            }
            char token = upper(c);
            // An m run right after an h run means minutes. In "hh:mm" the ':' is not a letter, so
            // last is still H.
            if (token == 'M' && last == 'H') token = 'N';
            last = token;
            i = Token(f, i, token, twelve, depth);
        }
    }

    std::string out_;

  private:
    static size_t Run(const std::string& f, size_t i) {
        // Case-insensitive, so "Yyyy" is one run of four.
        size_t j = i + 1;
        while (j < f.size() && upper(f[j]) == upper(f[i])) ++j;
        return j - i;
    }

    size_t Token(const std::string& f, size_t i, char token, bool twelve, int depth) {
        const size_t count = Run(f, i);
        const int n = static_cast<int>(count);
        switch (token) {
            case 'C':
                Write(ShortDateFormat, depth + 1);
                // The time is added only when hour, minute or second is nonzero; milliseconds
                // alone do not count.
                if (p_.hour || p_.min || p_.sec) {
                    out_ += ' ';
                    Write(LongTimeFormat, depth + 1);
                }
                // c consumes a single letter, so "cc" writes the whole text twice.
                return i + 1;
            case 'D':
                Day(n, depth);
                break;
            case 'M':
                Month(n);
                break;
            case 'Y':
                // One or two y's give the year modulo 100 in two digits; three or more give at
                // least four digits.
                out_ += n <= 2 ? number(p_.year % 100, 2) : number(p_.year, 4);
                break;
            case 'H':
                // On the 12-hour clock, hour 0 becomes 12 and hour 13 becomes 1.
                out_ += number(twelve ? (p_.hour + 11) % 12 + 1 : p_.hour, n > 1 ? 2 : 1);
                break;
            case 'N':
                out_ += number(p_.min, n > 1 ? 2 : 1);
                break;
            case 'S':
                out_ += number(p_.sec, n > 1 ? 2 : 1);
                break;
            case 'Z':
                // Three or more z's pad the milliseconds to three digits; fewer pad nothing.
                out_ += number(p_.msec, n > 2 ? 3 : 1);
                break;
            case 'T':
                Write(n > 1 ? LongTimeFormat : ShortTimeFormat, depth + 1);
                break;
            case 'A':
                return AmPm(f, i);
            default:
                // Letters with no meaning are copied unchanged, the whole run at once.
                out_.append(f, i, count);
        }
        return i + count;
    }

    void Day(int n, int depth) {
        // One or two d's write the day number, three and four the short and long day name, five
        // ShortDateFormat and more LongDateFormat. dow is 1..7 here because FormatDateTime
        // replaces values that do not decode.
        if (n <= 2)
            out_ += number(p_.day, n);
        else if (n == 3)
            out_ += ShortDayNames[static_cast<size_t>(p_.dow - 1)];
        else if (n == 4)
            out_ += LongDayNames[static_cast<size_t>(p_.dow - 1)];
        else
            Write(n == 5 ? ShortDateFormat : LongDateFormat, depth + 1);
    }

    // Four or more m's write the long name. month is 1..12 here for the same reason as dow.
    void Month(int n) {
        if (n <= 2)
            out_ += number(p_.month, n);
        else if (n == 3)
            out_ += ShortMonthNames[static_cast<size_t>(p_.month - 1)];
        else
            out_ += LongMonthNames[static_cast<size_t>(p_.month - 1)];
    }

    // am/pm and a/p keep the case written in the format; ampm writes TimeAMString/TimePMString.
    size_t AmPm(const std::string& f, size_t i) {
        const bool pm = p_.hour >= 12;
        if (startsWithNoCase(f, i, "am/pm")) {
            // Copies the "am" or "pm" half exactly as written in the format.
            out_.append(f, pm ? i + 3 : i, 2);
            return i + 5;
        }
        if (startsWithNoCase(f, i, "a/p")) {
            out_ += f[pm ? i + 2 : i];
            return i + 3;
        }
        if (startsWithNoCase(f, i, "ampm")) {
            out_ += pm ? TimePMString : TimeAMString;
            return i + 4;
        }
        // A lone a that does not start a marker is copied.
        out_ += f[i];
        return i + 1;
    }

    // Held by reference, so the Parts must outlive the writer, as the local in FormatDateTime
    // does.
    const Parts& p_;
};

}  // namespace

std::string FormatDateTime(const std::string& format, TDateTime dt) {
    Parts p{};
    DecodeDate(dt, p.year, p.month, p.day);
    DecodeTime(dt, p.hour, p.min, p.sec, p.msec);
    p.dow = DayOfWeek(dt);
    // A month of 0 means split failed. Such values print as day 0: 1899-12-30, a Saturday, at
    // midnight.
    if (p.month == 0) p = Parts{1899, 12, 30, 0, 0, 0, 0, 7};
    DateWriter w(p);
    // An empty format means c.
    w.Write(format.empty() ? "c" : format, 0);
    return w.out_;
}

}  // namespace qel
