#pragma once
// The numeric input field: an edit field that only ever holds text that reads as a number in the
// chosen format and lies within a range. Keys are not filtered; after every change the whole
// text is converted, and a text that fails is replaced by the last one that passed.
//
// Decisions beyond the basic grammar:
// - Hexadecimal, octal and binary texts: digits of the base, optionally after the format's own
//   prefix ("$", "&", "%"; in itDynamic the prefix chooses the base and is required). The digits
//   make a 32-bit pattern read as a signed Integer, as the platform's StrToInt reads "$FFFFFFFF";
//   texts needing more than 32 bits are refused. No digits (empty, or the prefix alone) reads as
//   0. So every Integer written in itHex, every value 0..16777215 written in itOct and 0..255
//   written in itBin reads back as written.
// - itInt: a text whose value leaves the 32-bit Integer range is refused.
// - An exponent mark is taken only after a digit or a separator, also while it is being typed:
//   "1e" and "1e-" read as 1, but "e" and "-e" are refused.
// - Where the separator rule resolves to the comma alone, the texts written for a value and the
//   fixed-point steps use "," instead of "."; otherwise ".". The field therefore never swaps
//   between a text it writes and one it refuses.
// - The range is checked before a fixed-point text is rewritten with its decimals, so an empty
//   text outside the range stays empty instead of flipping between "" and "0.00".
// - While a form description is read, the setters store values as given and nothing is checked;
//   Loaded puts the limits in order and checks the text once.
// - Writing a NaN to LabValue changes nothing; infinities are written as +-uc_MaxDouble. A NaN
//   limit is ignored by the range setters.
// - Putting the last valid text back is a change of the text like any other: the check runs on
//   it and fires OnChange for it.

#include <cstdint>
#include <string>

#include "platform/controls/stdctrls.h"
#include "platform/core/classes.h"

namespace qel::Numio {

enum TInFormat : uint8_t { itExp, itFloat, itFixPoint, itInt, itHex, itOct, itBin, itDynamic };
enum TDecPSep : uint8_t { dsDot, dsComma, dsBoth, dsSystem };

class TNumIO : public TCustomEdit {
  public:
    // Range +-uc_MaxDouble inside the form designer, 0..0 at run time.
    explicit TNumIO(TComponent* AOwner);

    // Whether text is valid under the current format and separator rule (the range is not
    // looked at); value is what it reads as (0 for an empty text, 0 when invalid).
    bool ConvertNumString(const std::string& text, double& value) const;

    // The number in the field (0 when the text does not convert); writing puts the value's
    // text into the field, which is then checked like typed text.
    double GetLabValue() const;
    void SetLabValue(double value);

    TInFormat GetInputFormat() const { return FInputFormat; }
    void SetInputFormat(TInFormat value);
    TDecPSep GetDecPlaceSep() const { return FDecPlaceSep; }
    void SetDecPSep(TDecPSep value);
    int32_t GetFixPointDecPlaces() const { return FFixPointDecPlaces; }
    void SetFixPDecPl(int32_t value);  // clamped to 1..8, nothing checked
    bool GetBeep() const { return FBeep; }
    void SetBeep(bool value) { FBeep = value; }
    double GetRangeLow() const { return FRangeLow; }
    void SetRangeLow(double value);  // above RangeHigh: the two limits swap roles
    double GetRangeHigh() const { return FRangeHigh; }
    void SetRangeHigh(double value);  // below RangeLow: the two limits swap roles

    // From another TNumIO: format, Beep, range and separator rule; nothing is checked.
    void Assign(TPersistent* Source) override;
    void Loaded() override;

  protected:
    // The check after every change of the text; does nothing inside the form designer.
    void Change() override;
    void AssignTo(TPersistent* Dest) override;

  private:
    bool Designing() const { return GetComponentState().Contains(csDesigning); }
    bool Loading() const { return GetComponentState().Contains(csLoading); }
    // "," when the separator rule accepts the comma alone, else ".".
    char PointChar() const;
    // Puts text in; true when it differed, so that the check has run on it already.
    bool PutText(const std::string& text, int32_t caret);
    // Puts the last valid text back when the point is missing or doubled; true when it did.
    bool PointSteps();
    std::string CutDecimals(const std::string& text) const;
    void Refuse(int32_t caret);
    void RecheckFromEmpty();
    std::string ValueText(double value) const;

    TInFormat FInputFormat = itDynamic;
    int32_t FFixPointDecPlaces = 2;
    std::string FLastValid;
    bool FBeep = false;
    double FRangeLow = 0;
    double FRangeHigh = 0;
    TDecPSep FDecPlaceSep = dsDot;
};

// Conversion of a text under a format and separator rule, as TNumIO::ConvertNumString does.
bool ConvertNumText(const std::string& text, TInFormat format, TDecPSep separators, double& value);

// The text written for a value (LabValue), with point as the decimal point.
std::string NumText(double value, TInFormat format, int32_t decimals, char point);

void Register();

}  // namespace qel::Numio
