/*
 * Implements property editors and their registry. Registrations are appended to a shared list.
 * GetPropertyEditor filters the list by property kind and name, ranks the matches by name
 * specificity and class distance, and lets a later registration win ties. With no match, it falls
 * back to an editor chosen by kind. The base editor reads and writes values as text or as
 * ordinals, and each successful write calls Modified.
 */
#include "platform/controls/designintf.h"

#include <climits>

#include "platform/controls/dialogs.h"
#include "platform/graphics/colors.h"

namespace qel {

namespace {

struct Registration {
    TTypeKind kind;
    TComponentClass componentClass;
    std::string name;
    TPropertyEditorClass editor;
};

std::vector<Registration>& registrations() {
    static auto* list = new std::vector<Registration>;
    return *list;
}

// How far up from instance's class the registered class lies; INT_MAX when it does not fit.
int classDistance(const TClassInfo* instanceClass, TComponentClass registered) {
    // A registration with no class matches any instance but ranks behind every class found in the
    // chain. Distance counts parent steps: the instance's own class is 0 and its parent is 1.
    if (!registered) return INT_MAX - 1;
    int d = 0;
    for (const TClassInfo* c = instanceClass; c; c = c->Parent(), ++d)
        if (c == registered) return d;
    return INT_MAX;
}

}  // namespace

TPropertyEditor::TPropertyEditor(TPersistent* Instance, const TPropInfo* Prop)
    : FInstance(Instance), FProp(Prop) {}

TPropertyAttributes TPropertyEditor::GetAttributes() {
    TPropertyAttributes a = {paMultiSelect, paRevertable};
    // Enumerations and Booleans get a sorted value list; classes and sets get subproperties.
    if (FProp->Kind == tkEnumeration || FProp->Kind == tkBoolean)
        a += TPropertyAttributes{paValueList, paSortList};
    if (FProp->Kind == tkClass || FProp->Kind == tkSet) a.Include(paSubProperties);
    return a;
}

std::string TPropertyEditor::GetValue() { return GetPropText(*FInstance, FProp->Name); }

void TPropertyEditor::SetValue(const std::string& Value) {
    SetPropText(*FInstance, FProp->Name, Value);
    Modified();
}

void TPropertyEditor::Edit() {}

std::vector<std::string> TPropertyEditor::GetValues() {
    if (FProp->Kind == tkBoolean) return {"False", "True"};
    const TEnumInfo* names = FProp->EnumInfo();
    // An enumeration without EnumInfo offers an empty list.
    return FProp->Kind == tkEnumeration && names ? names->Names : std::vector<std::string>{};
}

std::string TPropertyEditor::GetStrValue() {
    // Properties that are not strings go through their text form.
    if (FProp->Kind != tkString) return GetValue();
    return FProp->GetStr(*FInstance);
}

void TPropertyEditor::SetStrValue(const std::string& Value) {
    if (FProp->Kind != tkString) return SetValue(Value);
    FProp->SetStr(*FInstance, Value);
    Modified();
}

// Without an ordinal getter the value reads as 0, but writing throws.
int64_t TPropertyEditor::GetOrdValue() { return FProp->GetOrd ? FProp->GetOrd(*FInstance) : 0; }

void TPropertyEditor::SetOrdValue(int64_t Value) {
    if (!FProp->SetOrd) throw Exception("Property " + FProp->Name + " is not ordinal");
    FProp->SetOrd(*FInstance, Value);
    Modified();
}

void TPropertyEditor::Modified() {
    if (OnModified) OnModified(this);
}

TPropertyAttributes TStringProperty::GetAttributes() { return {paMultiSelect, paRevertable}; }

void RegisterPropertyEditor(TTypeKind propertyType, TComponentClass componentClass,
                            const std::string& propertyName, TPropertyEditorClass editorClass) {
    registrations().push_back({propertyType, componentClass, propertyName, std::move(editorClass)});
}

TPropertyAttributes TColorProperty::GetAttributes() {
    return {paMultiSelect, paValueList, paDialog, paRevertable};
}

std::vector<std::string> TColorProperty::GetValues() {
    std::vector<std::string> names;
    GetColorValues([&names](const std::string& name) { names.push_back(name); });
    return names;
}

void TColorProperty::Edit() {
    TColorDialog dialog(nullptr);
    dialog.Color = static_cast<TColor>(GetOrdValue());
    // The dialog starts on the current colour. The value is written only on confirmation and goes
    // through SetOrdValue, which throws when the property has no ordinal setter.
    if (dialog.Execute()) SetOrdValue(static_cast<int64_t>(dialog.Color));
}

std::unique_ptr<TPropertyEditor> GetPropertyEditor(TPersistent& instance,
                                                   const std::string& propertyName) {
    const TClassInfo* ci = GetClassInfo(instance);
    const TPropInfo* prop = ci ? ci->FindProp(propertyName) : nullptr;
    if (!prop) return nullptr;
    const Registration* best = nullptr;
    std::pair<int, int> bestRank;
    for (const Registration& r : registrations()) {
        // A registration with an empty name matches any property of its kind.
        if (r.kind != prop->Kind || (!r.name.empty() && !SameText(r.name, prop->Name))) continue;
        const int distance = classDistance(ci, r.componentClass);
        if (distance == INT_MAX) continue;
        // Pairs compare lexicographically, so a named registration (0, 5) beats a general one (1,
        // 2) at any distance, and <= lets a later registration of equal rank replace an earlier
        // one.
        const std::pair<int, int> rank = {r.name.empty() ? 1 : 0, distance};
        if (!best || rank <= bestRank) best = &r, bestRank = rank;
    }
    if (best) return best->editor(&instance, prop);
    if (prop->Kind == tkString) return std::make_unique<TStringProperty>(&instance, prop);
    if (prop->Kind == tkColor) return std::make_unique<TColorProperty>(&instance, prop);
    // The font editor is chosen only when the object currently held is a TFont; a null object gets
    // the base editor.
    if (prop->Kind == tkClass && dynamic_cast<TFont*>(prop->GetObject(instance)))
        return std::make_unique<TFontProperty>(&instance, prop);
    return std::make_unique<TPropertyEditor>(&instance, prop);
}

}  // namespace qel
