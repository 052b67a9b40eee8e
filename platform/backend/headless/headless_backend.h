#pragma once
// The headless backend: windows are bookkeeping, surfaces stay with the forms, events come from
// the injection calls of the test driver (platform/testing/headless.h), time is virtual and only
// moves when a caller advances it, and modal forms, popup menus and dialogs are answered by
// installed responders (none: Cancel).

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/timerqueue.h"

namespace qel::backend {

class HeadlessBackend : public Backend {
  public:
    const char* Name() const override { return "headless"; }
    bool Interactive() const override { return false; }

    WindowId CreateWindow(const WindowDesc& desc) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void SetWindowBounds(WindowId window, int32_t left, int32_t top, int32_t width,
                         int32_t height) override;
    void SetWindowCaption(WindowId window, const std::string& caption) override;
    void Present(WindowId window, const uint32_t* pixels, int32_t width, int32_t height,
                 int32_t stride) override;

    bool PollEvent(Event& event) override;
    void WaitEvent(int32_t) override {}
    uint64_t Now() override { return now_; }

    bool SetTimer(WindowId window, uint32_t id, uint32_t intervalMs) override;
    bool KillTimer(WindowId window, uint32_t id) override;

    void SetClipboardText(const std::string& text) override { Clipboard = text; }
    std::optional<std::string> GetClipboardText() override { return Clipboard; }
    void ClearClipboard() override { Clipboard.reset(); }
    void Beep(uint32_t type) override { BeepLog.push_back(type); }
    void SetCursor(TCursor cursor) override { CursorShape = cursor; }
    void SetWindowCursor(WindowId window, TCursor cursor) override {
        WindowCursors[window] = cursor;
    }
    void ScreenSize(int32_t& width, int32_t& height) override;

    std::optional<int32_t> RunModal(TCustomForm& form) override;
    std::optional<TMenuItem*> TrackPopup(TPopupMenu& menu, int32_t x, int32_t y) override;
    std::optional<bool> ExecuteDialog(TCommonDialog& dialog) override;

    // Test side.
    void Post(const Event& event) { queue_.push_back(event); }
    // Moves the clock to the next due timer not later than until and queues its message; false
    // (clock at until) when none is due by then.
    bool StepTime(uint64_t until);
    // The modal result the user gives; without it the platform cancels the form, as no one can
    // answer on a backend that is not interactive.
    std::function<int32_t(TCustomForm&)> ModalResponder;
    std::function<TMenuItem*(TPopupMenu&, int32_t, int32_t)> PopupResponder;
    std::function<bool(TCommonDialog&)> DialogResponder;
    bool RefuseTimers = false;
    std::vector<uint32_t> BeepLog;
    TCursor CursorShape = crDefault;
    std::map<WindowId, TCursor> WindowCursors;
    std::optional<std::string> Clipboard;
    size_t PresentCount = 0;
    size_t TimerCount() const { return timers_.Count(); }
    bool IsVisible(WindowId window) const;

  private:
    struct Window {
        WindowDesc desc;
        bool visible = false;
    };
    std::map<WindowId, Window> windows_;
    WindowId nextId_ = 1;
    std::deque<Event> queue_;
    TimerQueue timers_;
    uint64_t now_ = 0;
};

}  // namespace qel::backend
