/*
 * Declares small components whose properties the registry and the form-description tests read and
 * write. Registration runs in inline const bool initializers during static initialization. TBase
 * registers Left and Secret as unpublished, and TWidget publishes Left again next to one property
 * of each kind. Parent and Children form a widget tree that the registry reaches through the
 * Children and ParentSetter hooks. SetCount and Loaded record when they run, so tests can see
 * which setters ran while csLoading was set and what the widget held when Loaded came.
 */
#pragma once
// Small components with one property of every kind, registered with the component model, for
// the tests of the property registry and of form descriptions.

#include <string>
#include <vector>

#include "platform/core/typinfo.h"

namespace qel::streamtest {

// The names registered for these enums below follow the order of their values.
enum TShape : uint8_t { shCircle, shSquare, shTriangle };
enum TOption : uint8_t { opBold, opWide, opTall };
using TOptions = TSet<TOption>;

// Registered as a nested object: Width and Tint as properties with defaults, and Inner as an
// optional sub-object read only through a getter.
class TStyle : public TPersistent {
  public:
    int32_t Width = 1;
    uint32_t Tint = 0x000000;
    TStyle* Inner = nullptr;  // a nested sub-object when set
};

// An unpublished base property (Left) that descendants may publish again.
class TBase : public TComponent {
  public:
    using TComponent::TComponent;
    // Unpublished here; TWidget publishes it again by name.
    int32_t Left = 0;
    std::string Secret;
};

class TWidget : public TBase {
  public:
    explicit TWidget(TComponent* owner) : TBase(owner) {}
    // Clears the Parent of each child and removes this widget from its parent's list, so the
    // remaining widgets keep no pointer to it.
    ~TWidget() override {
        for (TWidget* c : Children) c->Parent = nullptr;
        if (Parent) std::erase(Parent->Children, this);
    }

    int32_t GetCount() const { return FCount; }
    // Each call adds "Count" to SetterLog, plus " loading" when csLoading is set.
    void SetCount(int32_t v) {
        FCount = v;
        SetterLog.push_back("Count" +
                            std::string(GetComponentState().Contains(csLoading) ? " loading" : ""));
    }
    // Records the state before TBase::Loaded runs: count, caption, the buddy's name, whether
    // csLoading is still set, and the child count; LoadedLog gathers names only when a test points
    // it at a vector.
    void Loaded() override {
        LoadedSnapshot = {FCount, Caption, Buddy ? Buddy->GetName() : std::string(),
                          GetComponentState().Contains(csLoading),
                          static_cast<int>(Children.size())};
        if (LoadedLog) LoadedLog->push_back(GetName());
        TBase::Loaded();
    }
    // Leaves the old parent's list first, so a widget never sits in two lists or twice in one.
    void SetParentWidget(TWidget* p) {
        if (Parent) std::erase(Parent->Children, this);
        Parent = p;
        if (p) p->Children.push_back(this);
    }

    // The -1 defaults mark a snapshot that Loaded has not yet filled.
    struct Snapshot {
        int32_t count = -1;
        std::string caption, buddy;
        bool loading = false;
        int children = -1;
        bool operator==(const Snapshot&) const = default;
    };

    double Ratio = 0.5;
    std::string Caption;
    TShape Shape = shCircle;
    TOptions Options = {opBold};
    uint32_t Color = 0xFFFFFF;
    bool Enabled = true;
    int64_t Big = 0;
    TStyle Style;
    TWidget* Buddy = nullptr;
    std::vector<std::string> Items;
    TNotifyEvent OnPing;
    std::function<void(TObject*, int)> OnNumber;

    TWidget* Parent = nullptr;
    std::vector<TWidget*> Children;
    std::vector<std::string> SetterLog;
    Snapshot LoadedSnapshot;
    inline static std::vector<std::string>* LoadedLog = nullptr;  // names in Loaded order

  private:
    // Reached only through GetCount and SetCount; its 3 matches the registered default.
    int32_t FCount = 3;
};

// Descendant that is registered only through its base class.
class TUnregisteredWidget : public TWidget {
  public:
    using TWidget::TWidget;
};

// Running both registrations in one initializer ties them to this header's inclusion.
inline const bool enumsRegistered = RegisterEnum<TShape>({"shCircle", "shSquare", "shTriangle"}) &&
                                    RegisterEnum<TOption>({"opBold", "opWide", "opTall"});

inline const bool styleRegistered = PublishClass<TStyle>("TStyle", [](auto& p) {
    p.Prop("Width", &TStyle::Width, &TStyle::Width).Default(int64_t{1});
    p.Color("Tint", &TStyle::Tint, &TStyle::Tint).Default(int64_t{0});
    p.Object("Inner", [](TStyle& s) { return s.Inner; });
});

// Unpublished marks the properties registered here as unpublished.
inline const bool baseRegistered = PublishClass<TBase, TComponent>("TBase", [](auto& p) {
    p.Unpublished();
    p.Prop("Left", &TBase::Left, &TBase::Left).Default(int64_t{0});
    p.Prop("Secret", &TBase::Secret, &TBase::Secret);
});

// Each default matches the field's initial value, so a new widget has every property at its
// default, except Big, which has none.
inline const bool widgetRegistered = PublishClass<TWidget, TBase>("TWidget", [](auto& p) {
    p.Publish("Left");
    p.Prop("Count", &TWidget::GetCount, &TWidget::SetCount).Default(int64_t{3});
    p.Prop("Ratio", &TWidget::Ratio, &TWidget::Ratio).Default(0.5);
    p.Prop("Caption", &TWidget::Caption, &TWidget::Caption).Default("");
    p.Prop("Shape", &TWidget::Shape, &TWidget::Shape).Default(shCircle);
    p.Prop("Options", &TWidget::Options, &TWidget::Options).Default(TOptions{opBold});
    p.Color("Color", &TWidget::Color, &TWidget::Color).Default(int64_t{0xFFFFFF});
    p.Prop("Enabled", &TWidget::Enabled, &TWidget::Enabled).Default(true);
    p.Prop("Big", &TWidget::Big, &TWidget::Big);
    p.Object("Style", &TWidget::Style);
    p.Component("Buddy", &TWidget::Buddy, &TWidget::Buddy);
    p.Strings("Items", &TWidget::Items, &TWidget::Items);
    p.Event("OnPing", &TWidget::OnPing);
    p.Event("OnNumber", &TWidget::OnNumber);
    // Children copies the widget list into TComponent pointers; ParentSetter casts the parent, and
    // a parent that is no TWidget gives nullptr, which detaches the widget.
    p.Children(
        [](TWidget& w) { return std::vector<TComponent*>(w.Children.begin(), w.Children.end()); });
    p.ParentSetter(
        [](TWidget& w, TComponent& parent) { w.SetParentWidget(dynamic_cast<TWidget*>(&parent)); });
});

}  // namespace qel::streamtest
