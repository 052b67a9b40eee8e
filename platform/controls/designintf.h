#pragma once
// Design-time hooks: property editors, which a form designer uses to show and change a
// published property, and the registry that finds the editor for a property.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/typinfo.h"

namespace qel {

enum TPropertyAttribute : uint8_t {
    paValueList,
    paSubProperties,
    paDialog,  // the designer offers a button that calls Edit
    paMultiSelect,
    paAutoUpdate,
    paSortList,
    paReadOnly,
    paRevertable
};
using TPropertyAttributes = TSet<TPropertyAttribute>;

// Edits one published property of one object. The value is the property's text as form
// descriptions show it (strings unquoted, enumerations and colours by name).
class TPropertyEditor : public TObject {
  public:
    TPropertyEditor(TPersistent* Instance, const TPropInfo* Prop);
    virtual TPropertyAttributes GetAttributes();
    virtual std::string GetValue();
    virtual void SetValue(const std::string& Value);
    // What the designer runs for paDialog; nothing here.
    virtual void Edit();
    // The names a value list offers (enumerations, Booleans).
    virtual std::vector<std::string> GetValues();

    const std::string& GetName() const { return FProp->Name; }
    TPersistent* GetComponent() const { return FInstance; }
    const TPropInfo* GetPropInfo() const { return FProp; }
    std::string GetStrValue();
    void SetStrValue(const std::string& Value);
    int64_t GetOrdValue();
    void SetOrdValue(int64_t Value);
    // Tells the designer that the edited object changed.
    void Modified();
    TNotifyEvent OnModified;

  protected:
    TPersistent* FInstance;
    const TPropInfo* FProp;
};

class TStringProperty : public TPropertyEditor {
  public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override { return GetStrValue(); }
    void SetValue(const std::string& Value) override { SetStrValue(Value); }
};

// Colours: a list of the colour names, and the colour dialog on the current colour.
class TColorProperty : public TPropertyEditor {
  public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    std::vector<std::string> GetValues() override;
    void Edit() override;
};

// Fonts: their properties expand below them, and the font dialog edits them all at once.
class TFontProperty : public TPropertyEditor {
  public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    void Edit() override;
};

using TPropertyEditorClass =
    std::function<std::unique_ptr<TPropertyEditor>(TPersistent*, const TPropInfo*)>;

template <class E>
TPropertyEditorClass EditorClass() {
    return [](TPersistent* instance, const TPropInfo* prop) {
        return std::make_unique<E>(instance, prop);
    };
}

// Registers editorClass for properties of the given kind, of componentClass and its
// descendants (nullptr: any class), named propertyName (without regard to case; empty: any
// name). A name-specific registration wins over a general one, a registration for a nearer
// class over one for a farther ancestor, and the later over the earlier.
void RegisterPropertyEditor(TTypeKind propertyType, TComponentClass componentClass,
                            const std::string& propertyName, TPropertyEditorClass editorClass);

// The editor for a published property of instance: the best registered one, else the
// platform's (TStringProperty for strings, TColorProperty for colours, TFontProperty for fonts,
// TPropertyEditor for the rest). nullptr when the property is unknown.
std::unique_ptr<TPropertyEditor> GetPropertyEditor(TPersistent& instance,
                                                   const std::string& propertyName);

}  // namespace qel
