// Published properties of fonts and of the control classes, the enumeration names they use, and
// the colour names of descriptions.

#include "platform/controls/controls.h"
#include "platform/controls/menus.h"

namespace qel {

namespace {

// The && chain runs during this file's static initialisation and stops at the first registration
// that returns false.
const bool enumsRegistered =
    RegisterEnum<TAlign>(
        {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}) &&
    RegisterEnum<TAnchorKind>({"akLeft", "akTop", "akRight", "akBottom"}) &&
    RegisterEnum<TDragMode>({"dmManual", "dmAutomatic"}) &&
    RegisterEnum<TDragKind>({"dkDrag", "dkDock"}) &&
    RegisterEnum<TBiDiMode>(
        {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"}) &&
    RegisterEnum<TFormBorderStyle>(
        {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}) &&
    RegisterEnum<TFontStyle>({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}) &&
    RegisterEnum<TFontPitch>({"fpDefault", "fpVariable", "fpFixed"}) &&
    RegisterEnum<TPenStyle>(
        {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}) &&
    RegisterEnum<TBrushStyle>({"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                               "bsBDiagonal", "bsCross", "bsDiagCross"});

// An immediately invoked lambda installs both conversions at static initialisation: a colour to
// its name, and a name back to a colour.
const bool colorNames = [] {
    SetColorNameHooks({[](uint32_t c) { return ColorToString(c); },
                       [](const std::string& text, uint32_t& c) { return IdentToColor(text, c); }});
    return true;
}();

// Numeric defaults are written as int64_t, and colours go through Color rather than Prop, as in
// every class published here.
const bool fontPublished = PublishClass<TFont>("TFont", [](auto& p) {
    p.Prop("Charset", &TFont::GetCharset, &TFont::SetCharset).Default(int64_t{DEFAULT_CHARSET});
    p.Color("Color", &TFont::GetColor, &TFont::SetColor).Default(int64_t{clWindowText});
    p.Prop("Height", &TFont::GetHeight, &TFont::SetHeight).Default(int64_t{-11});
    p.Prop("Name", &TFont::GetName, &TFont::SetName).Default("MS Sans Serif");
    p.Prop("Orientation", &TFont::GetOrientation, &TFont::SetOrientation).Default(int64_t{0});
    p.Prop("Pitch", &TFont::GetPitch, &TFont::SetPitch).Default(fpDefault);
    p.Prop("Style", &TFont::GetStyle, &TFont::SetStyle).Default(TFontStyles{});
});

const bool penPublished = PublishClass<TPen>("TPen", [](auto& p) {
    p.Color("Color", &TPen::GetColor, &TPen::SetColor).Default(int64_t{clBlack});
    p.Prop("Style", &TPen::GetStyle, &TPen::SetStyle).Default(psSolid);
    p.Prop("Width", &TPen::GetWidth, &TPen::SetWidth).Default(int64_t{1});
});

const bool brushPublished = PublishClass<TBrush>("TBrush", [](auto& p) {
    p.Color("Color", &TBrush::GetColor, &TBrush::SetColor).Default(int64_t{clWhite});
    p.Prop("Style", &TBrush::GetStyle, &TBrush::SetStyle).Default(bsSolid);
});

const bool constraintsPublished = PublishClass<TSizeConstraints>("TSizeConstraints", [](auto& p) {
    // Getter and setter are the same member pointer, so the plain fields are read and written
    // directly.
    p.Prop("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::MaxHeight)
        .Default(int64_t{0});
    p.Prop("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::MaxWidth)
        .Default(int64_t{0});
    p.Prop("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::MinHeight)
        .Default(int64_t{0});
    p.Prop("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::MinWidth)
        .Default(int64_t{0});
});

// Font, Color and ShowHint are stored only while the matching Parent flag is false, that is, when
// the control holds its own value rather than its parent's.
void publishControlPool(TPublisher<TControl>& p) {
    p.Unpublished();
    p.Prop("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    p.Prop("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    p.Object("Font", &TControl::GetFont).Stored([](TControl& c) { return !c.GetParentFont(); });
    p.Prop("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    p.Color("Color", &TControl::GetColor, &TControl::SetColor).Stored([](TControl& c) {
        return !c.GetParentColor();
    });
    p.Prop("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    p.Prop("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Stored([](TControl& c) {
        return !c.GetParentShowHint();
    });
    p.Prop("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint)
        .Default(true);
    p.Component("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    p.Prop("Align", &TControl::GetAlign, &TControl::SetAlign).Default(alNone);
    // With no Anchors set, a control is anchored to its left and top edges.
    p.Prop("Anchors", &TControl::GetAnchors, &TControl::SetAnchors)
        .Default(TAnchors{akLeft, akTop});
    p.Object("Constraints", &TControl::GetConstraints);
    p.Prop("Caption", &TControl::GetCaption, &TControl::SetCaption).Default("");
    p.Prop("Text", &TControl::GetText, &TControl::SetText).Default("");
    // These plain fields are published through one member pointer used both ways, like the
    // constraint fields.
    p.Prop("Ctl3D", &TControl::Ctl3D, &TControl::Ctl3D).Default(true);
    p.Prop("ParentCtl3D", &TControl::ParentCtl3D, &TControl::ParentCtl3D).Default(true);
    p.Prop("AutoSize", &TControl::AutoSize, &TControl::AutoSize).Default(false);
    p.Prop("DragKind", &TControl::DragKind, &TControl::DragKind).Default(dkDrag);
    // DragCursor shares its identifier list with Cursor, so both can be written by name.
    p.Prop("DragCursor", &TControl::DragCursor, &TControl::DragCursor)
        .Default(int64_t{crDrag})
        .WithIdents(CursorIdents());
    p.Prop("DragMode", &TControl::DragMode, &TControl::DragMode).Default(dmManual);
    p.Prop("BiDiMode", &TControl::BiDiMode, &TControl::BiDiMode).Default(bdLeftToRight);
    p.Prop("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::ParentBiDiMode).Default(true);
    p.Event("OnClick", &TControl::OnClick);
    p.Event("OnDblClick", &TControl::OnDblClick);
    p.Event("OnMouseDown", &TControl::OnMouseDown);
    p.Event("OnMouseMove", &TControl::OnMouseMove);
    p.Event("OnMouseUp", &TControl::OnMouseUp);
    p.Event("OnMouseEnter", &TControl::OnMouseEnter);
    p.Event("OnMouseLeave", &TControl::OnMouseLeave);
    p.Event("OnResize", &TControl::OnResize);
}

// Position and size are published without a default value.
const bool controlPublished = PublishClass<TControl, TComponent>("TControl", [](auto& p) {
    p.Prop("Left", &TControl::GetLeft, &TControl::SetLeft);
    p.Prop("Top", &TControl::GetTop, &TControl::SetTop);
    p.Prop("Width", &TControl::GetWidth, &TControl::SetWidth);
    p.Prop("Height", &TControl::GetHeight, &TControl::SetHeight);
    p.Prop("Cursor", &TControl::GetCursor, &TControl::SetCursor)
        .Default(int64_t{crDefault})
        .WithIdents(CursorIdents());
    p.Prop("Hint", &TControl::GetHint, &TControl::SetHint).Default("");
    p.Prop("HelpContext", &TControl::HelpContext, &TControl::HelpContext).Default(int64_t{0});
    publishControlPool(p);
    // A parent that is not a TWinControl makes dynamic_cast yield nullptr, so SetParent(nullptr)
    // is called.
    p.ParentSetter(
        [](TControl& c, TComponent& parent) { c.SetParent(dynamic_cast<TWinControl*>(&parent)); });
});

// Published with no properties of its own beyond those of TControl.
const bool graphicPublished = PublishClass<TGraphicControl, TControl>("TGraphicControl");

const bool winPublished = PublishClass<TWinControl, TControl>("TWinControl", [](auto& p) {
    p.Unpublished();
    p.Prop("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    p.Prop("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(false);
    p.Event("OnKeyDown", &TWinControl::OnKeyDown);
    p.Event("OnKeyPress", &TWinControl::OnKeyPress);
    p.Event("OnKeyUp", &TWinControl::OnKeyUp);
    p.Event("OnEnter", &TWinControl::OnEnter);
    p.Event("OnExit", &TWinControl::OnExit);
    // The children are a copy of Controls in its order, seen as components.
    p.Children([](TWinControl& w) {
        return std::vector<TComponent*>(w.Controls().begin(), w.Controls().end());
    });
});

// Published with no properties of its own beyond those of TWinControl.
const bool customPublished = PublishClass<TCustomControl, TWinControl>("TCustomControl");

}  // namespace

}  // namespace qel
