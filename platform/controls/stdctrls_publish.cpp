// Published properties of the standard controls.

#include "platform/controls/stdctrls.h"

namespace qel {

namespace {

// These run during static initialisation, as the initialiser of a namespace-scope constant, and &&
// skips the remaining registrations after the first one that returns false.
const bool enumsRegistered =
    RegisterEnum<TAlignment>({"taLeftJustify", "taRightJustify", "taCenter"}) &&
    RegisterEnum<TTextLayout>({"tlTop", "tlCenter", "tlBottom"}) &&
    RegisterEnum<TEditCharCase>({"ecNormal", "ecUpperCase", "ecLowerCase"}) &&
    RegisterEnum<TScrollStyle>({"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}) &&
    RegisterEnum<TComboBoxStyle>(
        {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});

// What most windowed controls publish of the inherited properties.
template <class C>
void publishWindowed(TPublisher<C>& p) {
    // Names inherited properties to make visible without declaring them again; the set varies per
    // class, so TLabel lists its own.
    p.Publish("Anchors", "BiDiMode", "Color", "Constraints", "Ctl3D", "DragCursor", "DragKind",
              "DragMode", "Enabled", "Font", "ParentBiDiMode", "ParentColor", "ParentCtl3D",
              "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "Visible",
              "OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
              "OnMouseDown", "OnMouseMove", "OnMouseUp");
    // TabStop is declared here with its accessors, not only named, so that it carries a default of
    // true.
    p.Prop("TabStop", &C::GetTabStop, &C::SetTabStop).Default(true);
}

// The custom class declares its properties with accessors and defaults after Unpublished(); TEdit
// and TMemo below then choose which of them to name in Publish.
const bool customEditPublished = PublishClass<TCustomEdit, TWinControl>("TCustomEdit", [](auto& p) {
    p.Unpublished();
    p.Prop("AutoSelect", &TCustomEdit::GetAutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
    p.Prop("BorderStyle", &TCustomEdit::GetBorderStyle, &TCustomEdit::SetBorderStyle)
        .Default(bsSingle);
    p.Prop("CharCase", &TCustomEdit::GetCharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
    p.Prop("HideSelection", &TCustomEdit::GetHideSelection, &TCustomEdit::SetHideSelection)
        .Default(true);
    // Integer defaults are given as int64_t, as with MaxLength, PasswordChar, ModalResult,
    // DropDownCount and ItemIndex.
    p.Prop("MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength).Default(int64_t{0});
    p.Prop("PasswordChar", &TCustomEdit::GetPasswordChar, &TCustomEdit::SetPasswordChar)
        .Default(int64_t{0});
    p.Prop("ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly).Default(false);
    p.Event("OnChange", &TCustomEdit::OnChange);
});

const bool editPublished = PublishClass<TEdit, TCustomEdit>("TEdit", [](auto& p) {
    publishWindowed(p);
    p.Publish("AutoSelect", "AutoSize", "BorderStyle", "CharCase", "HideSelection", "MaxLength",
              "PasswordChar", "ReadOnly", "Text", "OnChange");
});

const bool customMemoPublished = PublishClass<TCustomMemo, TCustomEdit>("TCustomMemo", [](auto& p) {
    p.Unpublished();
    // The same member serves as getter and setter, an overloaded pair, as with ScrollBars and the
    // TButton properties.
    p.Prop("Alignment", &TCustomMemo::Alignment, &TCustomMemo::Alignment).Default(taLeftJustify);
    // Lines is read as a vector and written through SetStrings; in the memo, a change to the list
    // reaches the text through the list's OnChange.
    p.Strings(
        "Lines", [](TCustomMemo& m) { return m.GetLines()->ToVector(); },
        [](TCustomMemo& m, const std::vector<std::string>& v) { m.GetLines()->SetStrings(v); });
    p.Prop("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::ScrollBars).Default(ssNone);
    p.Prop("WantReturns", &TCustomMemo::GetWantReturns, &TCustomMemo::SetWantReturns).Default(true);
    p.Prop("WantTabs", &TCustomMemo::GetWantTabs, &TCustomMemo::SetWantTabs).Default(false);
    p.Prop("WordWrap", &TCustomMemo::GetWordWrap, &TCustomMemo::SetWordWrap).Default(true);
});

// TMemo adds Align and Lines to the windowed set, but publishes no Text.
const bool memoPublished = PublishClass<TMemo, TCustomMemo>("TMemo", [](auto& p) {
    publishWindowed(p);
    p.Publish("Align", "Alignment", "BorderStyle", "HideSelection", "Lines", "MaxLength",
              "ReadOnly", "ScrollBars", "WantReturns", "WantTabs", "WordWrap", "OnChange");
});

// TCustomLabel is registered with no publisher function, so it declares no properties of its own
// here.
const bool customLabelPublished = PublishClass<TCustomLabel, TGraphicControl>("TCustomLabel");

const bool labelPublished = PublishClass<TLabel, TCustomLabel>("TLabel", [](auto& p) {
    p.Publish("Align", "Anchors", "BiDiMode", "Caption", "Color", "Constraints", "DragCursor",
              "DragKind", "DragMode", "Enabled", "Font", "ParentBiDiMode", "ParentFont",
              "ParentShowHint", "PopupMenu", "ShowHint", "Visible", "OnClick", "OnDblClick",
              "OnMouseDown", "OnMouseMove", "OnMouseUp");
    // TLabel declares its label-specific properties directly with defaults, since no TCustomLabel
    // declarations exist for it to name.
    p.Prop("Alignment", &TLabel::GetAlignment, &TLabel::SetAlignment).Default(taLeftJustify);
    p.Prop("AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize).Default(true);
    // FocusControl is declared as a reference to another component rather than as a plain value.
    p.Component("FocusControl", &TLabel::FocusControl, &TLabel::FocusControl);
    p.Prop("Layout", &TLabel::GetLayout, &TLabel::SetLayout).Default(tlTop);
    p.Prop("ParentColor", &TLabel::GetParentColor, &TLabel::SetParentColor).Default(true);
    p.Prop("ShowAccelChar", &TLabel::GetShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
    p.Prop("Transparent", &TLabel::GetTransparent, &TLabel::SetTransparent).Default(false);
    p.Prop("WordWrap", &TLabel::GetWordWrap, &TLabel::SetWordWrap).Default(false);
});

const bool buttonPublished = PublishClass<TButton, TWinControl>("TButton", [](auto& p) {
    publishWindowed(p);
    p.Publish("Caption");
    p.Prop("Cancel", &TButton::Cancel, &TButton::Cancel).Default(false);
    p.Prop("Default", &TButton::Default, &TButton::Default).Default(false);
    // The default is the integer value of mrNone.
    p.Prop("ModalResult", &TButton::ModalResult, &TButton::ModalResult).Default(int64_t{mrNone});
});

const bool checkBoxPublished = PublishClass<TCheckBox, TWinControl>("TCheckBox", [](auto& p) {
    publishWindowed(p);
    p.Publish("Caption");
    p.Prop("Checked", &TCheckBox::GetChecked, &TCheckBox::SetChecked).Default(false);
});

const bool customComboPublished =
    PublishClass<TCustomComboBox, TWinControl>("TCustomComboBox", [](auto& p) {
        p.Unpublished();
        p.Prop("Style", &TCustomComboBox::GetStyle, &TCustomComboBox::SetStyle).Default(csDropDown);
        p.Prop("DropDownCount", &TCustomComboBox::GetDropDownCount,
               &TCustomComboBox::SetDropDownCount)
            .Default(int64_t{8});
        p.Prop("ItemHeight", &TCustomComboBox::GetItemHeight, &TCustomComboBox::SetItemHeight)
            .Stored([](TCustomComboBox& c) { return c.IsItemHeightStored(); });
        p.Strings(
            "Items", [](TCustomComboBox& c) { return c.GetItems()->ToVector(); },
            [](TCustomComboBox& c, const std::vector<std::string>& v) {
                c.GetItems()->SetStrings(v);
            });
        p.Prop("ItemIndex", &TCustomComboBox::GetItemIndex, &TCustomComboBox::SetItemIndex)
            .Default(int64_t{-1});
        p.Prop("MaxLength", &TCustomComboBox::GetMaxLength, &TCustomComboBox::SetMaxLength)
            .Default(int64_t{0});
        p.Prop("Sorted", &TCustomComboBox::GetSorted, &TCustomComboBox::SetSorted).Default(false);
        p.Event("OnChange", &TCustomComboBox::OnChange);
        p.Event("OnCloseUp", &TCustomComboBox::OnCloseUp);
        p.Event("OnDrawItem", &TCustomComboBox::OnDrawItem);
        p.Event("OnDropDown", &TCustomComboBox::OnDropDown);
        p.Event("OnSelect", &TCustomComboBox::OnSelect);
    });

const bool comboPublished = PublishClass<TComboBox, TCustomComboBox>("TComboBox", [](auto& p) {
    // Style is named in its own call, ahead of the common windowed set and the remaining combo
    // properties.
    p.Publish("Style");
    publishWindowed(p);
    p.Publish("DropDownCount", "ItemHeight", "MaxLength", "Sorted", "Items", "ItemIndex", "Text",
              "OnChange", "OnCloseUp", "OnDrawItem", "OnDropDown", "OnSelect");
});

}  // namespace

}  // namespace qel
