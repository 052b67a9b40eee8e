/*
 * Parses a date-and-time text against a FormatDateTime-style format. ScanDateTime trims blanks,
 * runs a DateReader over the format and requires the whole text to be used. Read walks the format,
 * sending quoted and non-letter characters to literal and letter runs to token. Together they fill
 * one shared Fields record and advance one shared pos cursor, and composite tokens recurse into
 * the platform's format strings. compose then builds the TDateTime, filling a missing year with
 * the current one and a missing month or day with 1, and reports the first field of an impossible
 * date or time.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "maker/math1.h"
#include "platform/core/numbers.h"
#include "platform/core/rtl.h"

namespace qel::Math1 {

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool startsWithNoCase(const std::string& s, size_t i, const std::string& word) {
    if (word.empty() || i + word.size() > s.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (upper(s[i + k]) != upper(word[k])) return false;
    return true;
}

struct Fields {
    // -1 marks a date part as not read. The time parts default to 0, so an absent time means
    // midnight.
    int year = -1, month = -1, day = -1;
    int hour = 0, min = 0, sec = 0, msec = 0;
    int pm = -1;                                                    // -1 no marker, 0 am, 1 pm
    // npos means no field of that kind was read; compose builds a date only when dateAt is set.
    size_t dateAt = std::string::npos, timeAt = std::string::npos;  // first field of each
};

// Reads a text the way FormatDateTime writes it with the same format: the same tokens, names
// and separators, numbers with one digit more or less, and blanks where the format has one.
class DateReader {
  public:
    explicit DateReader(const std::string& text) : s_(text) {}

    bool Read(const std::string& f, int depth);
    // A 0-based cursor into the text. After a failed Read it marks where the text stopped fitting,
    // which ScanDateTime reports.
    size_t pos = 0;
    Fields fields;

  private:
    size_t token(const std::string& f, size_t i, char t, int depth, bool& ok);
    bool literal(char c);
    bool number(int& value, size_t maxDigits, size_t& at);
    bool name(int& index, const std::string* names, size_t count);
    bool nameOf(int& index, const std::array<std::string, 12>& longs,
                const std::array<std::string, 12>& shorts);
    bool amPm(const std::string& f, size_t& i);
    bool dateField(int& value, size_t maxDigits);
    bool timeField(int& value, size_t maxDigits);

    // Only a reference is held, so the text must outlive the reader.
    const std::string& s_;
};

bool DateReader::Read(const std::string& f, int depth) {
    // Expansions nested deeper than two levels match nothing and succeed, so a format that names
    // itself cannot recurse forever.
    if (depth > 2) return true;
    char last = 0;
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '\'' || c == '"') {
            // An unclosed quote runs to the end of the format, and i then lands past the end,
            // which ends the loop.
            const size_t close = std::min(f.find(c, i + 1), f.size());
            for (size_t k = i + 1; k < close; ++k)
                if (!literal(f[k])) return false;
            i = close + 1;
            continue;
        }
        // Any non-letter, digits included, must appear in the text as itself, under the blank,
        // slash and colon rules of literal.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            if (!literal(c)) return false;
            ++i;
            continue;
        }
        char t = upper(c);
        // An m run that follows an h run means minutes, even across separators as in hh:mm;
        // anywhere else it means the month.
        if (t == 'M' && last == 'H') t = 'N';
        last = t;
        bool ok = true;
        i = token(f, i, t, depth, ok);
        if (!ok) return false;
    }
    return true;
}

size_t DateReader::token(const std::string& f, size_t i, char t, int depth, bool& ok) {
    // n counts the run of the same letter in any case, so dddd and DdDd both give 4.
    size_t n = 1;
    while (i + n < f.size() && upper(f[i + n]) == upper(f[i])) ++n;
    switch (t) {
        case 'C':
            ok = Read(ShortDateFormat, depth + 1);
            // The time is written only when it is not midnight.
            if (ok && pos < s_.size() && s_[pos] == ' ') {
                while (pos < s_.size() && s_[pos] == ' ') ++pos;
                ok = Read(LongTimeFormat, depth + 1);
            }
            return i + 1;
        case 'D':
            if (n <= 2) ok = dateField(fields.day, 2);
            if (n == 3 || n == 4) {
                int dow = 0;
                // Weekday names are matched and skipped but never affect the date.
                ok = name(dow, n == 3 ? ShortDayNames.data() : LongDayNames.data(), 7);
            }
            // ddddd expands to the short date format, and dddddd or any longer run to the long
            // one.
            if (n >= 5) ok = Read(n == 5 ? ShortDateFormat : LongDateFormat, depth + 1);
            break;
        case 'M':
            if (n <= 2) {
                ok = dateField(fields.month, 2);
            } else {
                // A month name has no numeric position of its own, so the date position is
                // recorded before the name is read.
                if (fields.dateAt == std::string::npos) fields.dateAt = pos;
                ok = nameOf(fields.month, LongMonthNames, ShortMonthNames);
            }
            break;
        case 'Y':
            // Three or more y's read up to four digits. Two-digit years map so that 49 gives 2049
            // and 50 gives 1950.
            ok = dateField(fields.year, n <= 2 ? 2 : 4);
            // Two-digit years are 1950..2049.
            if (ok && n <= 2) fields.year += fields.year < 50 ? 2000 : 1900;
            break;
        case 'H':
            ok = timeField(fields.hour, 2);
            break;
        case 'N':
            ok = timeField(fields.min, 2);
            break;
        case 'S':
            ok = timeField(fields.sec, 2);
            break;
        case 'Z':
            ok = timeField(fields.msec, 3);
            break;
        case 'T':
            ok = Read(n > 1 ? LongTimeFormat : ShortTimeFormat, depth + 1);
            break;
        case 'A':
            // amPm advances i itself, because the length of the matched marker token, not the run
            // of a's, decides how much of the format is used.
            ok = amPm(f, i);
            return i;
        // Any other letter must appear literally, one text character per format letter.
        default:
            for (size_t k = 0; k < n && ok; ++k) ok = literal(f[i + k]);
    }
    return i + n;
}

// A blank of the format stands for any run of blanks; "/" and ":" for the separators.
bool DateReader::literal(char c) {
    // A format blank also accepts no blank at all.
    if (c == ' ') {
        while (pos < s_.size() && s_[pos] == ' ') ++pos;
        return true;
    }
    if (pos >= s_.size()) return false;
    const char got = s_[pos];
    bool match = got == c;
    // "/" accepts the platform's DateSeparator as well as slash, dot and dash; ":" accepts its
    // TimeSeparator or a colon.
    if (c == '/') match = got == DateSeparator || got == '/' || got == '.' || got == '-';
    if (c == ':') match = got == TimeSeparator || got == ':';
    if (match) ++pos;
    return match;
}

bool DateReader::number(int& value, size_t maxDigits, size_t& at) {
    at = pos;
    // The view ends maxDigits characters after pos, which caps the digits read, so the format ddmm
    // reads 0103 as day 01 and month 03.
    const std::string_view window = std::string_view(s_).substr(0, pos + maxDigits);
    uint64_t digits = 0;
    pos = ScanDigits(window, pos, UINT64_MAX, digits);
    value = static_cast<int>(digits);
    // At least one digit is needed; at keeps where the number began, for error positions.
    return pos > at;
}

bool DateReader::dateField(int& value, size_t maxDigits) {
    size_t at = 0;
    if (!number(value, maxDigits, at)) return false;
    // min keeps the earliest date field, since dateAt starts at npos.
    fields.dateAt = std::min(fields.dateAt, at);
    return true;
}

bool DateReader::timeField(int& value, size_t maxDigits) {
    size_t at = 0;
    if (!number(value, maxDigits, at)) return false;
    fields.timeAt = std::min(fields.timeAt, at);
    return true;
}

// The longest of the names that the text continues with.
bool DateReader::name(int& index, const std::string* names, size_t count) {
    // Preferring the longest match stops a shorter name that is a prefix from winning. index is
    // 1-based and stays untouched when nothing matches.
    size_t best = 0;
    for (size_t k = 0; k < count; ++k)
        if (names[k].size() > best && startsWithNoCase(s_, pos, names[k])) {
            best = names[k].size();
            index = static_cast<int>(k) + 1;
        }
    pos += best;
    return best > 0;
}

bool DateReader::nameOf(int& index, const std::array<std::string, 12>& longs,
                        const std::array<std::string, 12>& shorts) {
    // Long names are tried first, so a full month name is not cut short at its abbreviation.
    return name(index, longs.data(), longs.size()) || name(index, shorts.data(), shorts.size());
}

bool DateReader::amPm(const std::string& f, size_t& i) {
    const auto marker = [&](const std::string& am, const std::string& pmText) {
        if (startsWithNoCase(s_, pos, pmText)) {
            fields.pm = 1;
            pos += pmText.size();
        } else if (startsWithNoCase(s_, pos, am)) {
            fields.pm = 0;
            pos += am.size();
        } else {
            return false;
        }
        return true;
    };
    // The tokens are matched without regard to case. ampm uses the platform's TimeAMString and
    // TimePMString.
    const struct {
        const char* token;
        std::string am, pm;
    } markers[] = {{"am/pm", "am", "pm"}, {"a/p", "a", "p"}, {"ampm", TimeAMString, TimePMString}};
    for (const auto& m : markers)
        if (startsWithNoCase(f, i, m.token)) {
            i += std::string(m.token).size();
            return marker(m.am, m.pm);
        }
    // An a that starts none of the marker tokens is matched as a literal letter.
    return literal(f[i++]);
}

// The date and time the fields give, or false with the 0-based position to blame.
bool compose(const Fields& f, TDateTime& result, size_t& errorAt) {
    // A date is built only when some date field was seen; otherwise the result is a time of day
    // alone.
    TDateTime date = 0, time = 0;
    if (f.dateAt != std::string::npos) {
        int year = 0, month = 0, day = 0;
        DecodeDate(Now(), year, month, day);
        if (!TryEncodeDate(f.year >= 0 ? f.year : year, f.month >= 0 ? f.month : 1,
                           f.day >= 0 ? f.day : 1, date)) {
            errorAt = f.dateAt;
            return false;
        }
    }
    int hour = f.hour;
    if (f.pm >= 0) {
        if (hour < 1 || hour > 12) hour = 24;  // refused below
        // 12 am gives hour 0, 12 pm gives 12 and 3 pm gives 15.
        hour = hour % 12 + (f.pm == 1 ? 12 : 0);
    }
    if (!TryEncodeTime(hour, f.min, f.sec, f.msec, time)) {
        // When no time field was read, the error falls on position 0, which is the first non-blank
        // character of Instring.
        errorAt = f.timeAt == std::string::npos ? 0 : f.timeAt;
        return false;
    }
    // Before 1899-12-30 the fraction still counts forward from midnight.
    result = date < 0 ? date - time : date + time;
    return true;
}

}  // namespace

TDateTime ScanDateTime(const std::string& Instring, const std::string& Format, int32_t Language,
                       int32_t& ErrPos) {
    // Only blanks are trimmed, not tabs. offset counts the leading blanks so that ErrPos refers to
    // the untrimmed Instring.
    const size_t b = Instring.find_first_not_of(' ');
    const size_t e = Instring.find_last_not_of(' ');
    const std::string text = b == std::string::npos ? std::string() : Instring.substr(b, e - b + 1);
    const size_t offset = b == std::string::npos ? 0 : b;
    // An empty Format falls back to "c", the short date followed by any time.
    DateReader reader(text);
    TDateTime result = 0;
    size_t errorAt = 0;
    // Text left over after the format counts as not fitting it.
    bool ok =
        !text.empty() && reader.Read(Format.empty() ? "c" : Format, 0) && reader.pos == text.size();
    if (!ok)
        errorAt = reader.pos;
    else
        ok = compose(reader.fields, result, errorAt);
    // The position becomes 1-based in Instring; a failure at index 2 after three leading blanks
    // gives ErrPos 6.
    ErrPos = ok ? 0 : static_cast<int32_t>(offset + errorAt) + 1;
    return ok ? result : 0;
}

}  // namespace qel::Math1
