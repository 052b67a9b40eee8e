#pragma once
// The date and time picker.

#include <string>

#include "platform/controls/controls.h"

namespace qel {

enum TDateTimeKind : uint8_t { dtkDate, dtkTime };
enum TDTDateFormat : uint8_t { dfShort, dfLong };

// Shows a date (or a time) as text, in Format when one is set, else in the platform's short
// or long date format (long time format for dtkTime). It starts at the moment it was created.
// Up and Down move the date by a day (the time by a minute); every change fires OnChange.
class TDateTimePicker : public TWinControl {
  public:
    explicit TDateTimePicker(TComponent* AOwner);

    TDateTime GetDateTime() const { return FDateTime; }
    void SetDateTime(TDateTime value);
    TDateTime GetDate() const;      // the whole days
    void SetDate(TDateTime value);  // keeps the time of day
    TDateTime GetTime() const;      // the fraction of the day
    void SetTime(TDateTime value);  // keeps the date
    TDateTimeKind GetKind() const { return FKind; }
    void SetKind(TDateTimeKind value);
    TDTDateFormat GetDateFormat() const { return FDateFormat; }
    void SetDateFormat(TDTDateFormat value);
    const std::string& GetFormat() const { return FFormat; }
    void SetFormat(const std::string& value);
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool value);
    bool ShowCheckbox = false;
    // The text shown for the current value.
    std::string DisplayText() const;

    TNotifyEvent OnChange;

  protected:
    virtual void Change();
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void PaintWindow() override;

  private:
    TDateTime FDateTime;
    TDateTimeKind FKind = dtkDate;
    TDTDateFormat FDateFormat = dfShort;
    std::string FFormat;
    bool FChecked = true;
};

}  // namespace qel
