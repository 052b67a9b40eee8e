#pragma once
// Number scanning, integer text and small array helpers of the math package. Text positions
// are 1-based; array positions count from 0.

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/rtl.h"

namespace qel::Math1 {

// Reads a decimal integer at ChPos: blanks and tabs are skipped, then one "+" or "-", then the
// digits, and ChPos moves past the last digit. Without a digit the result is 0 and ChPos stays
// where it was, as it does for ChPos outside the text. Values beyond the 32-bit range clamp.
int32_t ScanDecimal(const std::string& Instring, int32_t& ChPos);

// Reads a floating-point number at ChPos (after blanks and tabs): [sign] digits [point digits]
// and, when AllowExp, an exponent "e"/"E" [sign] digits. DecPType selects the decimal point:
// 1 ".", 2 ",", anything else either. ChPos moves past the number. A lone sign or point is
// consumed and reads as 0; a text with no number at ChPos gives 0 and leaves ChPos alone.
// Values beyond the Double range clamp to the greatest finite Double.
double ScanFPNum(const std::string& Instring, bool AllowExp, int32_t DecPType, int32_t& ChPos);

// Reads a date and time written in Format, a format of FormatDateTime (the same tokens, names
// and separators, "/" also taking "." and "-"; numbers may have fewer digits; "yy" gives
// 1950..2049; without a year the current one, without any date field a time of day alone).
// Blanks around the text are ignored. ErrPos is 0 on success; otherwise the 1-based position
// where the text stops fitting the format, or of the first field of an impossible date or
// time, and the result is 0. Names are read in the platform's language whatever Language is.
TDateTime ScanDateTime(const std::string& Instring, const std::string& Format, int32_t Language,
                       int32_t& ErrPos);

// Value in upper-case hexadecimal (negative values as their 32-bit two's complement) and in
// decimal, padded with leading zeros to Digits digits; longer numbers are not cut. Digits
// count up to 255. Decimal writes a "-" before the digits of a negative value.
std::string Hex(int64_t Value, int32_t Digits);
std::string Decimal(int64_t Value, int32_t Digits);

// Sorts ascending, or descending when Ascending is False.
void SortArray(std::span<int32_t> Arr, bool Ascending);

// Arr[0..HighIx] is sorted (ascending when Ascending, else descending). Value goes to its
// place, later entries move up one and the last drops out; the result is the place, or -1
// when Value belongs behind the last entry (or is not a number). AfterEquals puts Value after
// entries equal to it (so earlier arrivals stay ahead), else before them. HighIx is limited to
// the array; a negative HighIx gives -1.
int32_t SortIntoArray(std::span<double> Arr, int32_t HighIx, double Value, bool Ascending,
                      bool AfterEquals);
// Puts Value at Arr[Pos], moving Arr[Pos..HighIx-1] up one and dropping Arr[HighIx]; nothing
// when Pos is outside 0..HighIx (HighIx limited to the array).
void InsertIntoArray(std::span<int32_t> Arr, int32_t HighIx, int32_t Value, int32_t Pos);

// Angle of the vector (dx, dy) in radians from the positive x axis toward the positive y axis,
// in 0 <= angle < 2 pi; 0 for the zero vector or a component that is not a number.
double AngleToXAxis(double dx, double dy);

}  // namespace qel::Math1
