// Published properties of forms.

#include "platform/controls/forms.h"

namespace qel {

namespace {

const bool enumsRegistered =
    RegisterEnum<TPosition>({"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                             "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                             "poOwnerFormCenter"}) &&
    RegisterEnum<TCloseAction>({"caNone", "caHide", "caFree", "caMinimize"});

const bool customFormPublished = PublishClass<TCustomForm, TWinControl>("TCustomForm");

const bool formPublished = PublishClass<TForm, TCustomForm>("TForm", [](auto& p) {
    p.Publish("Caption", "Color", "Font", "ParentFont", "Hint", "ShowHint", "PopupMenu", "Enabled",
              "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnKeyDown",
              "OnKeyPress", "OnKeyUp", "OnResize");
    p.Prop("Visible", &TForm::GetVisible, &TForm::SetVisible).Default(false);
    p.Prop("BorderStyle", &TForm::GetBorderStyle, &TForm::SetBorderStyle).Default(bsSizeable);
    p.Prop("Position", &TForm::GetPosition, &TForm::SetPosition).Default(poDesigned);
    p.Prop("KeyPreview", &TForm::KeyPreview, &TForm::KeyPreview).Default(false);
    p.Component("ActiveControl", &TForm::GetActiveControl, &TForm::SetActiveControl);
    p.Event("OnShow", &TForm::OnShow);
    p.Event("OnHide", &TForm::OnHide);
    p.Event("OnPaint", &TForm::OnPaint);
    p.Event("OnClose", &TForm::OnClose);
    p.Event("OnCloseQuery", &TForm::OnCloseQuery);
});

}  // namespace

}  // namespace qel
