#pragma once
// Timers of all windows in order of their next due time, shared by the backends.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/backend/backend.h"

namespace qel::backend {

class TimerQueue {
  public:
    // Intervals below 10 ms count as 10 ms, as the platform's timers do.
    void Set(WindowId window, uint32_t id, uint32_t intervalMs, uint64_t now);
    bool Kill(WindowId window, uint32_t id);
    void KillAll(WindowId window);
    std::optional<uint64_t> NextDue() const;
    // Takes the earliest timer due at or before now and schedules its next tick one interval
    // later (or one interval after now when it fell more than an interval behind).
    bool PopDue(uint64_t now, WindowId& window, uint32_t& id);
    size_t Count() const { return timers_.size(); }

  private:
    struct Timer {
        WindowId window;
        uint32_t id;
        uint32_t interval;
        uint64_t due;
        uint64_t order;  // keeps timers due at the same time in the order they were set
    };
    std::vector<Timer>::iterator find(WindowId window, uint32_t id);
    std::vector<Timer> timers_;
    uint64_t nextOrder_ = 0;
};

}  // namespace qel::backend
