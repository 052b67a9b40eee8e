#include "gui/numio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "maker/univconst.h"
#include "platform/controls/designintf.h"
#include "platform/controls/services.h"
#include "platform/core/typinfo.h"

namespace qel::Numio {

using Univconst::uc_MaxDouble;

TNumIO::TNumIO(TComponent* AOwner) : TCustomEdit(AOwner) {
    // Only 0 passes at run time until the application sets the range.
    if (Designing()) {
        FRangeLow = -uc_MaxDouble;
        FRangeHigh = uc_MaxDouble;
    }
}

bool TNumIO::ConvertNumString(const std::string& text, double& value) const {
    return ConvertNumText(text, FInputFormat, FDecPlaceSep, value);
}

char TNumIO::PointChar() const {
    const bool comma =
        FDecPlaceSep == dsComma || (FDecPlaceSep == dsSystem && DecimalSeparator == ',');
    return comma ? ',' : '.';
}

double TNumIO::GetLabValue() const {
    double value = 0;
    return ConvertNumString(GetText(), value) ? value : 0;
}

void TNumIO::SetLabValue(double value) {
    if (std::isnan(value)) return;
    SetText(NumText(value, FInputFormat, FFixPointDecPlaces, PointChar()));
}

void TNumIO::SetInputFormat(TInFormat value) {
    if (value == FInputFormat) return;
    FInputFormat = value;
    RecheckFromEmpty();
}

void TNumIO::SetDecPSep(TDecPSep value) {
    if (value == FDecPlaceSep) return;
    FDecPlaceSep = value;
    RecheckFromEmpty();
}

void TNumIO::SetFixPDecPl(int32_t value) { FFixPointDecPlaces = std::clamp(value, 1, 8); }

void TNumIO::SetRangeLow(double value) {
    if (std::isnan(value)) return;
    if (value < FRangeHigh || Loading()) {
        FRangeLow = value;
    } else {
        FRangeLow = FRangeHigh;
        FRangeHigh = value;
    }
    RecheckFromEmpty();
}

void TNumIO::SetRangeHigh(double value) {
    if (std::isnan(value)) return;
    if (value > FRangeLow || Loading()) {
        FRangeHigh = value;
    } else {
        FRangeHigh = FRangeLow;
        FRangeLow = value;
    }
    RecheckFromEmpty();
}

// A description may hold the limits in any order; they are put right once all are read.
void TNumIO::Loaded() {
    TCustomEdit::Loaded();
    if (FRangeLow > FRangeHigh) std::swap(FRangeLow, FRangeHigh);
    RecheckFromEmpty();
}

void TNumIO::RecheckFromEmpty() {
    if (Loading()) return;
    FLastValid.clear();
    Change();
}

bool TNumIO::PutText(const std::string& text, int32_t caret) {
    const bool changed = GetText() != text;
    SetText(text);
    SetSelStart(caret);
    return changed;
}

// The point must stay: after it was deleted the caret goes just before it, after a second one
// was typed just after it.
bool TNumIO::PointSteps() {
    const char point = PointChar();
    const std::string text = GetText();
    const size_t p1 = text.find(point);
    const size_t q = FLastValid.find(point);
    if (p1 == std::string::npos) {
        const int32_t caret = q == std::string::npos ? 0 : q > 0 ? int32_t(q) : 1;
        return PutText(FLastValid, caret);
    }
    if (text.find(point, p1 + 1) != std::string::npos)
        return PutText(FLastValid, q == std::string::npos ? 0 : int32_t(q) + 1);
    return false;
}

std::string TNumIO::CutDecimals(const std::string& text) const {
    const size_t p = text.find(PointChar());
    if (p == std::string::npos) return text;
    return text.substr(0, p + 1 + static_cast<size_t>(FFixPointDecPlaces));
}

void TNumIO::Refuse(int32_t caret) {
    PutText(FLastValid, caret - 1);
    Update();
    if (FBeep) MessageBeep(MB_OK);
}

// Setting the text from here runs the check again on the new text; whenever that happens the
// nested check has done the rest. In fixed point the text is cut to its decimals and rewritten
// only once it has passed, so a refusal puts the caret where the refused character went.
void TNumIO::Change() {
    if (Designing() || Loading()) return;
    const bool fixPoint = FInputFormat == itFixPoint;
    if (fixPoint && PointSteps()) return;
    const int32_t caret = GetCaretPos();
    std::string text = fixPoint ? CutDecimals(GetText()) : GetText();
    double value = 0;
    if (!ConvertNumString(text, value) || value < FRangeLow || value > FRangeHigh)
        return Refuse(caret);
    if (fixPoint) text = NumText(value, itFixPoint, FFixPointDecPlaces, PointChar());
    if (PutText(text, caret)) return;
    FLastValid = text;
    TCustomEdit::Change();
}

void TNumIO::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TNumIO*>(Source);
    if (!source) return TCustomEdit::Assign(Source);
    FInputFormat = source->FInputFormat;
    FBeep = source->FBeep;
    FRangeLow = source->FRangeLow;
    FRangeHigh = source->FRangeHigh;
    FDecPlaceSep = source->FDecPlaceSep;
}

// Only a field can take over a field's settings; handing over to any other class that this
// one descends from would come straight back here.
void TNumIO::AssignTo(TPersistent* Dest) {
    auto* dest = dynamic_cast<TNumIO*>(Dest);
    const TComponentClass cls = dest ? GetClassInfo(*dest) : nullptr;
    if (cls && cls->IsInstance && cls->IsInstance(this)) return dest->Assign(this);
    TCustomEdit::AssignTo(Dest);
}

void Register() { RegisterComponents<TNumIO>("QEL-Gui"); }

namespace {

const bool enumsRegistered = RegisterEnum<TInFormat>({"itExp", "itFloat", "itFixPoint", "itInt",
                                                      "itHex", "itOct", "itBin", "itDynamic"}) &&
                             RegisterEnum<TDecPSep>({"dsDot", "dsComma", "dsBoth", "dsSystem"});

// The own properties declare no default: a description always stores them.
const bool numioPublished = PublishClass<TNumIO, TCustomEdit>("TNumIO", [](auto& p) {
    p.Publish("Anchors", "AutoSelect", "AutoSize", "BorderStyle", "Color", "Ctl3D", "ParentCtl3D",
              "Enabled", "Font", "HideSelection", "ParentColor", "ParentFont", "ParentShowHint",
              "PopupMenu", "ShowHint", "TabOrder", "Text", "Visible", "OnChange", "OnClick",
              "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
              "OnMouseDown", "OnMouseMove", "OnMouseUp");
    p.Prop("TabStop", &TNumIO::GetTabStop, &TNumIO::SetTabStop).Default(true);
    p.Prop("Beep", &TNumIO::GetBeep, &TNumIO::SetBeep);
    p.Prop("DecPlaceSep", &TNumIO::GetDecPlaceSep, &TNumIO::SetDecPSep);
    p.Prop("FixPointDecPlaces", &TNumIO::GetFixPointDecPlaces, &TNumIO::SetFixPDecPl);
    p.Prop("InputFormat", &TNumIO::GetInputFormat, &TNumIO::SetInputFormat);
    p.Prop("RangeHigh", &TNumIO::GetRangeHigh, &TNumIO::SetRangeHigh);
    p.Prop("RangeLow", &TNumIO::GetRangeLow, &TNumIO::SetRangeLow);
});

}  // namespace

}  // namespace qel::Numio
