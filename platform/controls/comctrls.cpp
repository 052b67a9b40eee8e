#include "platform/controls/comctrls.h"

#include <cmath>

#include "platform/controls/stdctrls.h"

namespace qel {

namespace {
constexpr int32_t kDefaultWidth = 186;
constexpr int32_t kDefaultHeight = 21;
constexpr double kMinute = 1.0 / (24 * 60);
}  // namespace

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner), FDateTime(Now()) {
    FWidth = kDefaultWidth;
    FHeight = kDefaultHeight;
    FTabStop = true;
}

void TDateTimePicker::SetDateTime(TDateTime value) {
    if (value == FDateTime) return;
    FDateTime = value;
    Invalidate();
    Change();
}

TDateTime TDateTimePicker::GetDate() const { return std::trunc(FDateTime); }

TDateTime TDateTimePicker::GetTime() const { return std::fabs(FDateTime - std::trunc(FDateTime)); }

void TDateTimePicker::SetDate(TDateTime value) {
    const TDateTime time = GetTime();
    const TDateTime day = std::trunc(value);
    SetDateTime(day < 0 ? day - time : day + time);
}

void TDateTimePicker::SetTime(TDateTime value) {
    const TDateTime day = GetDate();
    const TDateTime time = std::fabs(value - std::trunc(value));
    SetDateTime(day < 0 ? day - time : day + time);
}

void TDateTimePicker::SetKind(TDateTimeKind value) {
    FKind = value;
    Invalidate();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat value) {
    FDateFormat = value;
    Invalidate();
}

void TDateTimePicker::SetFormat(const std::string& value) {
    FFormat = value;
    Invalidate();
}

void TDateTimePicker::SetChecked(bool value) {
    FChecked = value;
    Invalidate();
}

std::string TDateTimePicker::DisplayText() const {
    if (!FFormat.empty()) return FormatDateTime(FFormat, FDateTime);
    if (FKind == dtkTime) return FormatDateTime("tt", FDateTime);
    return FormatDateTime(FDateFormat == dfShort ? "ddddd" : "dddddd", FDateTime);
}

void TDateTimePicker::Change() {
    if (OnChange) OnChange(this);
}

void TDateTimePicker::KeyDown(uint16_t& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    if (Key != VK_UP && Key != VK_DOWN) return;
    const double step = FKind == dtkTime ? kMinute : 1.0;
    SetDateTime(FDateTime + (Key == VK_UP ? step : -step));
    Key = 0;
}

void TDateTimePicker::PaintWindow() {
    TCanvas& c = *GetCanvas();
    DrawSunkenFrame(c, GetClientRect());
    const std::string text = DisplayText();
    const bool focused = Focused();
    c.GetBrush()->SetStyle(focused ? bsSolid : bsClear);
    c.GetBrush()->SetColor(clHighlight);
    c.GetFont()->SetColor(!FEnabled ? clGrayText : focused ? clHighlightText : FFont->GetColor());
    c.TextOut(4, (FHeight - c.TextHeight(text)) / 2, text);
    c.GetFont()->SetColor(FFont->GetColor());
    c.GetBrush()->SetStyle(bsSolid);
}

}  // namespace qel
