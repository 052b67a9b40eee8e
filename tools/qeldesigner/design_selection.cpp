/*
 * An ordered set of selected components that notifies on change. Every mutator reaches changed()
 * only when items_ really changes, so calls that change nothing never fire OnChange. Clear and
 * Select both go through Set, which also removes nulls and duplicates.
 */
#include "tools/qeldesigner/design_selection.h"

#include <algorithm>

namespace qeldesigner {

bool DesignSelection::Contains(const qel::TComponent* component) const {
    return std::find(items_.begin(), items_.end(), component) != items_.end();
}

std::vector<qel::TControl*> DesignSelection::Controls() const {
    std::vector<qel::TControl*> controls;
    for (qel::TComponent* c : items_)
        if (auto* control = dynamic_cast<qel::TControl*>(c)) controls.push_back(control);
    return controls;
}

void DesignSelection::Clear() { Set({}); }

void DesignSelection::Select(qel::TComponent* component) { Set({component}); }

void DesignSelection::Add(qel::TComponent* component) {
    // Null and already-selected components are ignored without any notification.
    if (!component || Contains(component)) return;
    items_.push_back(component);
    changed();
}

void DesignSelection::Remove(const qel::TComponent* component) {
    const auto it = std::find(items_.begin(), items_.end(), component);
    if (it == items_.end()) return;
    items_.erase(it);
    changed();
}

void DesignSelection::Toggle(qel::TComponent* component) {
    if (Contains(component))
        Remove(component);
    else
        Add(component);
}

void DesignSelection::Set(const std::vector<qel::TComponent*>& components) {
    std::vector<qel::TComponent*> unique;
    for (qel::TComponent* c : components)
        if (c && std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(c);
    // Only the same components in the same order count as no change; a new order changes Primary,
    // so it notifies.
    if (unique == items_) return;
    items_ = std::move(unique);
    changed();
}

void DesignSelection::changed() {
    if (OnChange) OnChange();
}

}  // namespace qeldesigner
