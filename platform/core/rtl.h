#pragma once
// The run-time library: exceptions, formatting and conversions with the platform's conventions,
// rounding, dates, a few file-system queries. Strings hold one Windows-1252 byte per character.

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

// %d %u %s %f %e %g %n %m %x %p with [index:][-][width][.prec] and * widths; %e writes
// d.ddddE+ddd (three exponent digits at least). A mismatch raises EConvertError.
std::string Format(const std::string& fmt, std::initializer_list<TVarRec> args);

// The character written and read as decimal point by the float conversions.
extern char DecimalSeparator;

enum TFloatFormat : uint8_t { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStr(double value);
std::string IntToStr(int64_t value);
std::string IntToHex(int64_t value, int digits);
int32_t StrToInt(const std::string& s);  // raises EConvertError
int32_t StrToIntDef(const std::string& s, int32_t def);
bool TryStrToInt(const std::string& s, int32_t& value);
double StrToFloat(const std::string& s);  // raises EConvertError
bool TryStrToFloat(const std::string& s, double& value);

// Pascal Str(x:width:decimals); decimals < 0 writes the exponential form.
std::string Str(double value, int width = 0, int decimals = -1);
std::string Str(int64_t value, int width = 0);
// Pascal Val: code is 0 on success, else the 1-based position of the first bad character.
void Val(const std::string& s, double& value, int& code);
void Val(const std::string& s, int32_t& value, int& code);

int64_t Round(double x);  // to nearest, halves to even
int64_t Trunc(double x);
double Frac(double x);
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);  // -1 when denominator 0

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

// Days since 1899-12-30 with the time as fraction.
using TDateTime = double;
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
TDateTime Now();
std::string FormatDateTime(const std::string& format, TDateTime dt);

bool FileExists(const std::string& path);
std::string ExtractFileExt(const std::string& path);
std::string ExtractFileName(const std::string& path);

// The platform's linear-congruential generator; RandSeed may be set for repeatable runs.
extern uint32_t RandSeed;
int32_t Random(int32_t range);
double Random();
void Randomize();

}  // namespace qel
