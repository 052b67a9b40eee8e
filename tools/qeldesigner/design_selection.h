#pragma once
// The components selected on the designed form, in the order they were selected: the first one
// is the reference that align and same-size commands follow.

#include <functional>
#include <vector>

#include "platform/controls/controls.h"

namespace qeldesigner {

class DesignSelection {
  public:
    const std::vector<qel::TComponent*>& Items() const { return items_; }
    bool Contains(const qel::TComponent* component) const;
    bool Empty() const { return items_.empty(); }
    int Count() const { return static_cast<int>(items_.size()); }
    // The first selected component, or nullptr.
    qel::TComponent* Primary() const { return items_.empty() ? nullptr : items_.front(); }
    // The selected components that are controls, in selection order.
    std::vector<qel::TControl*> Controls() const;

    void Clear();
    void Select(qel::TComponent* component);  // only this one
    void Add(qel::TComponent* component);
    void Remove(const qel::TComponent* component);
    void Toggle(qel::TComponent* component);
    void Set(const std::vector<qel::TComponent*>& components);

    // Called after every change of the selection.
    std::function<void()> OnChange;

  private:
    void changed();
    std::vector<qel::TComponent*> items_;
};

}  // namespace qeldesigner
