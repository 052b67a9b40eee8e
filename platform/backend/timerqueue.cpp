/*
 * Keeps the timers in an unsorted vector, found by a linear search on window and id. Set adds a
 * timer or restarts an existing one. PopDue scans for the earliest due entry and reschedules it in
 * place. NextDue gives the earliest due time, so a caller knows how long it may wait. A timer
 * fires again and again until Kill or KillAll removes it.
 */
#include "platform/backend/timerqueue.h"

#include <algorithm>

namespace qel::backend {

namespace {
constexpr uint32_t kMinInterval = 10;
}

std::vector<TimerQueue::Timer>::iterator TimerQueue::find(WindowId window, uint32_t id) {
    return std::find_if(timers_.begin(), timers_.end(),
                        [&](const Timer& t) { return t.window == window && t.id == id; });
}

void TimerQueue::Set(WindowId window, uint32_t id, uint32_t intervalMs, uint64_t now) {
    // Example: Set with intervalMs 3 at now 1000 stores interval 10 and due 1010.
    const uint32_t interval = std::max(intervalMs, kMinInterval);
    auto it = find(window, id);
    // A new timer is appended with placeholder fields that the next lines fill. Setting an
    // existing window and id pair restarts that timer instead of adding a second one.
    if (it == timers_.end()) it = timers_.insert(timers_.end(), Timer{window, id, 0, 0, 0});
    it->interval = interval;
    it->due = now + interval;
    // A fresh order puts a restarted timer behind the others that are due at the same time.
    it->order = nextOrder_++;
}

bool TimerQueue::Kill(WindowId window, uint32_t id) {
    auto it = find(window, id);
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

void TimerQueue::KillAll(WindowId window) {
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
}

std::optional<uint64_t> TimerQueue::NextDue() const {
    if (timers_.empty()) return std::nullopt;
    uint64_t due = UINT64_MAX;
    for (const Timer& t : timers_) due = std::min(due, t.due);
    return due;
}

bool TimerQueue::PopDue(uint64_t now, WindowId& window, uint32_t& id) {
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->due <= now && (best == timers_.end() || it->due < best->due ||
                               (it->due == best->due && it->order < best->order)))
            best = it;
    if (best == timers_.end()) return false;
    window = best->window;
    id = best->id;
    // Example: interval 10 and due 100, popped at now 105, gives a next due of 110. Popped at now
    // 130, 110 is not after 130, so the next due is 140 and the missed ticks are dropped rather
    // than fired one after another.
    best->due =
        best->due + best->interval > now ? best->due + best->interval : now + best->interval;
    // Renewing the order after a tick puts this timer behind others that have the same due time.
    best->order = nextOrder_++;
    return true;
}

}  // namespace qel::backend
