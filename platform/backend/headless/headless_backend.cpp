/*
 * Implements the headless backend as in-memory bookkeeping. Windows are descriptors in a map under
 * counter-issued ids, events wait in a FIFO queue, and timers are kept in timers_ per window and
 * id. Virtual time now_ advances only in StepTime, which moves one due timer at a time into the
 * queue. Present only counts calls, and the screen size is fixed.
 */
#include "platform/backend/headless/headless_backend.h"

namespace qel::backend {

namespace {
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 1024;
}  // namespace

WindowId HeadlessBackend::CreateWindow(const WindowDesc& desc) {
    // Each call takes the next counter value, and operator[] creates the map entry.
    const WindowId id = nextId_++;
    windows_[id].desc = desc;
    return id;
}

void HeadlessBackend::DestroyWindow(WindowId window) {
    // Destroying a window also kills its timers and removes its queued events, so none of them are
    // delivered afterwards.
    windows_.erase(window);
    timers_.KillAll(window);
    std::erase_if(queue_, [&](const Event& e) { return e.Window == window; });
}

void HeadlessBackend::ShowWindow(WindowId window, bool visible) {
    auto it = windows_.find(window);
    // A Hidden window stays invisible whatever is asked, and unknown ids are ignored.
    if (it != windows_.end() && !it->second.desc.Hidden) it->second.visible = visible;
}

bool HeadlessBackend::IsVisible(WindowId window) const {
    auto it = windows_.find(window);
    return it != windows_.end() && it->second.visible;
}

void HeadlessBackend::SetWindowBounds(WindowId window, int32_t left, int32_t top, int32_t width,
                                      int32_t height) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    it->second.desc.Left = left;
    it->second.desc.Top = top;
    it->second.desc.Width = width;
    it->second.desc.Height = height;
}

void HeadlessBackend::SetWindowCaption(WindowId window, const std::string& caption) {
    auto it = windows_.find(window);
    if (it != windows_.end()) it->second.desc.Caption = caption;
}

void HeadlessBackend::Present(WindowId, const uint32_t*, int32_t, int32_t, int32_t) {
    ++PresentCount;
}

bool HeadlessBackend::PollEvent(Event& event) {
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    return true;
}

bool HeadlessBackend::SetTimer(WindowId window, uint32_t id, uint32_t intervalMs) {
    // A timer needs an existing window and is registered with the current virtual time now_.
    if (RefuseTimers || !windows_.count(window)) return false;
    timers_.Set(window, id, intervalMs, now_);
    return true;
}

bool HeadlessBackend::KillTimer(WindowId window, uint32_t id) { return timers_.Kill(window, id); }

void HeadlessBackend::ScreenSize(int32_t& width, int32_t& height) {
    width = kScreenWidth;
    height = kScreenHeight;
}

bool HeadlessBackend::StepTime(uint64_t until) {
    const auto due = timers_.NextDue();
    // When nothing is due by until, the clock jumps to until without ever going backwards, and
    // stepping ends.
    if (!due || *due > until) {
        now_ = std::max(now_, until);
        return false;
    }
    // For example, with now_ 100, next due 150 and until 200, now_ becomes 150 and that timer's
    // event is queued; returning true asks the caller to step again.
    now_ = std::max(now_, *due);
    Event e;
    e.Kind = EventKind::Timer;
    // The event is queued only when PopDue reports a window and id, but true is still returned so
    // the caller keeps stepping.
    if (timers_.PopDue(now_, e.Window, e.TimerId)) queue_.push_back(e);
    return true;
}

std::optional<int32_t> HeadlessBackend::RunModal(TCustomForm& form) {
    // Without a responder, the platform runs its own modal loop; otherwise the responder's value
    // becomes the modal result.
    if (!ModalResponder) return std::nullopt;
    return ModalResponder(form);
}

// No responder: the menu is dismissed.
std::optional<TMenuItem*> HeadlessBackend::TrackPopup(TPopupMenu& menu, int32_t x, int32_t y) {
    return PopupResponder ? PopupResponder(menu, x, y) : nullptr;
}

// No responder: the dialog is cancelled.
std::optional<bool> HeadlessBackend::ExecuteDialog(TCommonDialog& dialog) {
    return DialogResponder ? DialogResponder(dialog) : false;
}

}  // namespace qel::backend
