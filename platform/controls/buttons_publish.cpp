// Published properties of speed buttons and date pickers.

#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"

namespace qel {

namespace {

const bool enumsRegistered =
    RegisterEnum<TButtonLayout>({"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}) &&
    RegisterEnum<TDateTimeKind>({"dtkDate", "dtkTime"}) &&
    RegisterEnum<TDTDateFormat>({"dfShort", "dfLong"});

const bool speedButtonPublished =
    PublishClass<TSpeedButton, TGraphicControl>("TSpeedButton", [](auto& p) {
        p.Publish("Align", "Anchors", "Caption", "Constraints", "Enabled", "Font", "ParentFont",
                  "ParentShowHint", "PopupMenu", "ShowHint", "Visible", "OnClick", "OnDblClick",
                  "OnMouseDown", "OnMouseMove", "OnMouseUp");
        p.Prop("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::AllowAllUp).Default(false);
        p.Prop("GroupIndex", &TSpeedButton::GetGroupIndex, &TSpeedButton::SetGroupIndex)
            .Default(int64_t{0});
        p.Prop("Down", &TSpeedButton::GetDown, &TSpeedButton::SetDown).Default(false);
        p.Prop("Flat", &TSpeedButton::GetFlat, &TSpeedButton::SetFlat).Default(false);
        p.Prop("Layout", &TSpeedButton::GetLayout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
        p.Prop("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::NumGlyphs).Default(int64_t{1});
        p.Prop("Spacing", &TSpeedButton::GetSpacing, &TSpeedButton::SetSpacing).Default(int64_t{4});
    });

const bool pickerPublished =
    PublishClass<TDateTimePicker, TWinControl>("TDateTimePicker", [](auto& p) {
        p.Publish("Anchors", "Color", "Constraints", "Enabled", "Font", "ParentColor", "ParentFont",
                  "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "Visible", "OnClick",
                  "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp");
        p.Prop("TabStop", &TDateTimePicker::GetTabStop, &TDateTimePicker::SetTabStop).Default(true);
        p.Prop("Kind", &TDateTimePicker::GetKind, &TDateTimePicker::SetKind).Default(dtkDate);
        p.Prop("DateFormat", &TDateTimePicker::GetDateFormat, &TDateTimePicker::SetDateFormat)
            .Default(dfShort);
        p.Prop("Format", &TDateTimePicker::GetFormat, &TDateTimePicker::SetFormat).Default("");
        p.Prop("DateTime", &TDateTimePicker::GetDateTime, &TDateTimePicker::SetDateTime);
        p.Prop("Checked", &TDateTimePicker::GetChecked, &TDateTimePicker::SetChecked).Default(true);
        p.Prop("ShowCheckbox", &TDateTimePicker::ShowCheckbox, &TDateTimePicker::ShowCheckbox)
            .Default(false);
        p.Event("OnChange", &TDateTimePicker::OnChange);
    });

}  // namespace

}  // namespace qel
