#pragma once
// The run-time library: exceptions, formatting and conversions with the platform's conventions,
// rounding, dates, a few file-system queries. Strings hold one Windows-1252 byte per character.

#include <array>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <variant>

namespace qel {

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    std::string Message;
};

class EConvertError : public Exception {
    using Exception::Exception;
};
class EInOutError : public Exception {
    using Exception::Exception;
};

// One argument of Format: integers, reals, texts, characters and pointers, as the platform's
// array-of-const.
struct TVarRec {
    std::variant<int64_t, double, std::string, const void*> Value;
    TVarRec(int v) : Value(int64_t{v}) {}
    TVarRec(long v) : Value(int64_t{v}) {}
    TVarRec(long long v) : Value(int64_t{v}) {}
    TVarRec(unsigned v) : Value(int64_t{v}) {}
    TVarRec(unsigned long v) : Value(static_cast<int64_t>(v)) {}
    TVarRec(unsigned long long v) : Value(static_cast<int64_t>(v)) {}
    TVarRec(double v) : Value(v) {}
    TVarRec(float v) : Value(double{v}) {}
    TVarRec(char c) : Value(std::string(1, c)) {}
    TVarRec(const char* s) : Value(std::string(s ? s : "")) {}
    TVarRec(std::string s) : Value(std::move(s)) {}
    TVarRec(const void* p) : Value(p) {}
};

// %[index:][-][width][.prec]type; "*" takes a width or precision from the next argument (a
// negative width aligns left); index picks the argument for this and the following specifiers.
// Types are case-insensitive:
//   d u x  integers; prec pads with zeros; x is upper-case hex; u and x write negatives of the
//          32-bit range as 32-bit patterns
//   s      text (a char is a text of one), prec cuts it
//   e      FloatToStrF(ffExponent, prec or 15, 3): 1234.5 gives 1.23450000000000E+003
//   f n m  ffFixed, ffNumber, ffCurrency with prec decimals (2, 2, CurrencyDecimals by default)
//   g      FloatToStrF(ffGeneral, prec or 15, 0): 1E20, 1.5E-7, 0.00001
//   p      a pointer as 16 hex digits
// "%%" writes "%". A missing argument, an argument of another kind, an unknown type or a width
// or precision above 1000000 raises EConvertError quoting the format.
std::string Format(const std::string& fmt, std::initializer_list<TVarRec> args);

// The character written and read as decimal point by the float conversions.
extern char DecimalSeparator;
// Locale settings of the conversions; the defaults are the platform's English (US) ones.
extern char ThousandSeparator;      // ffNumber, ffCurrency, %n, %m
extern std::string CurrencyString;  // ffCurrency, %m: prefix, "-" before it when negative
extern int CurrencyDecimals;        // %m without a precision

// Float to text. Digits are rounded half away from zero from the value's 17 significant digits.
// precision is clamped to 1..18 (digits past the 17th are 0), digits to 0..18 (ffFixed, ffNumber,
// ffCurrency: decimals) or 0..4 (ffGeneral, ffExponent: least exponent digits).
// ffGeneral: shortest form of at most precision significant digits; exponent form d.dddE[-]x when
// the decimal exponent is >= precision or < -5. ffExponent: d.ddd (precision digits), "E", the
// exponent's sign, at least digits exponent digits. ffFixed/ffNumber/ffCurrency switch to the
// ffGeneral form when the integer part has more than precision digits.
// NaN and infinities give "NAN", "INF" and "-INF" in every format.
enum TFloatFormat : uint8_t { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStr(double value);  // ffGeneral, 15, 0
std::string IntToStr(int64_t value);
// Upper-case hex with at least digits digits. A negative value in the 32-bit range is written as
// its 32-bit pattern (IntToHex(-1, 1) is "FFFFFFFF"), other negatives as 64-bit patterns.
std::string IntToHex(int64_t value, int digits);
// Blanks around the number are allowed; "$", "0x" or "0X" introduces hex, which may give any
// 32-bit pattern ("$FF00000F" reads as its signed twin); decimal text must fit in 32 bits.
int32_t StrToInt(const std::string& s);  // raises EConvertError
int32_t StrToIntDef(const std::string& s, int32_t def);
bool TryStrToInt(const std::string& s, int32_t& value);
// Blanks around the number, a sign, digits with DecimalSeparator, an exponent. NaN and infinity
// texts and values beyond the double range are refused.
double StrToFloat(const std::string& s);  // raises EConvertError
bool TryStrToFloat(const std::string& s, double& value);

// Pascal Str(x:width:decimals), right-aligned in width, always "." as decimal point.
// decimals >= 0: fixed notation with decimals (at most 18) decimals, never an exponent.
// decimals < 0: the sign position (blank or "-"), one digit, ".", k digits, "E", the exponent's
// sign and four exponent digits, with k = width - 9 clamped to 1..16 (16 when width is 0):
// Str(1234.5) is " 1.2345000000000000E+0003", Str(1.5, 14) is " 1.50000E+0000".
std::string Str(double value, int width = 0, int decimals = -1);
std::string Str(int64_t value, int width = 0);
// Pascal Val: code is 0 on success, else the 1-based position of the first bad character (one
// past the end when the text stops too early); value is 0 on failure. Leading blanks are
// skipped, trailing ones are bad. Reals always use "." whatever DecimalSeparator is; a real
// beyond the double range gives the position of the last character. Integers take the hex
// prefixes of StrToInt.
void Val(const std::string& s, double& value, int& code);
void Val(const std::string& s, int32_t& value, int& code);

// Round and Trunc saturate: NaN gives 0, values beyond the int64 range its ends.
int64_t Round(double x);  // to nearest, halves to even
// Round into a pixel coordinate: NaN gives 0, values beyond +-limit stay at +-limit.
int32_t PixelRound(double x, int32_t limit = INT32_MAX);
int64_t Trunc(double x);
double Frac(double x);  // x - Trunc(x); NaN for NaN and infinities
// number * numerator / denominator with a 64-bit product, rounded half away from zero; -1 when
// denominator is 0 or the result does not fit in 32 bits.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

// 1-based string helpers in the platform's manner.
std::string Copy(const std::string& s, int index, int count);
int Pos(const std::string& sub, const std::string& s);
void Delete(std::string& s, int index, int count);
void Insert(const std::string& sub, std::string& s, int index);
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string StringOfChar(char c, int count);
bool SameText(const std::string& a, const std::string& b);

// Days since 1899-12-30 with the time as fraction; before that day the integer part counts back
// and the fraction still counts forward from midnight (-1.25 is 1899-12-29 06:00).
using TDateTime = double;
// Raise EConvertError on a date outside 1..9999 or a time outside 0:00:00.000..23:59:59.999.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value);
// Decoding rounds to the millisecond; a value that is not a date of 1..9999 gives all zeros.
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
int DayOfWeek(TDateTime dt);  // 1 = Sunday .. 7 = Saturday; 0 for a value that is not a date
bool IsLeapYear(int year);
TDateTime Now();  // local time
// c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz t tt am/pm a/p ampm,
// "/" and ":" for the separators, '...' and "..." literals; letters are case-insensitive, and m
// right after an h is the minute.
std::string FormatDateTime(const std::string& format, TDateTime dt);

extern char DateSeparator;
extern char TimeSeparator;
extern std::string ShortDateFormat;
extern std::string LongDateFormat;
extern std::string ShortTimeFormat;
extern std::string LongTimeFormat;
extern std::string TimeAMString;
extern std::string TimePMString;
extern std::array<std::string, 12> ShortMonthNames;
extern std::array<std::string, 12> LongMonthNames;
extern std::array<std::string, 7> ShortDayNames;  // Sunday first
extern std::array<std::string, 7> LongDayNames;

bool FileExists(const std::string& path);  // an existing file, not a folder
// "/" and a backslash both end a folder name, so Windows-style names from form files split too.
std::string ExtractFileExt(const std::string& path);   // ".txt", or "" without a dot
std::string ExtractFileName(const std::string& path);  // the name after the last folder

// The platform's linear-congruential generator; RandSeed may be set for repeatable runs.
// Each call first moves RandSeed to RandSeed * 0x08088405 + 1.
extern uint32_t RandSeed;
int32_t Random(int32_t range);  // 0 <= result < range; 0 when range <= 0
double Random();                // 0 <= result < 1
void Randomize();               // seeds from the clock

}  // namespace qel
