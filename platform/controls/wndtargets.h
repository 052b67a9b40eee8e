#pragma once
// Which object receives the events of each backend window (forms, hidden timer windows).

#include "platform/backend/backend.h"

namespace qel::wndtargets {

class Target {
  public:
    virtual ~Target() = default;
    virtual void HandleEvent(const backend::Event& event) = 0;
};

void Register(backend::WindowId window, Target* target);
void Unregister(backend::WindowId window);
Target* Find(backend::WindowId window);

}  // namespace qel::wndtargets
