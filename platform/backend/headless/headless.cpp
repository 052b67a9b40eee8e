/*
 * Test wrappers that reach the running headless backend through a checked downcast, then read or
 * reset its clock, timers, beep log, cursors and responders. AdvanceTime alternates clock steps
 * with message processing, so each due timer event is handled before the next one is queued.
 */
#include "platform/backend/headless/headless.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/controls/forms.h"

namespace qel::Headless {

namespace {
backend::HeadlessBackend& headless() {
    // Current() creates a headless backend when none exists, so the cast fails only when another
    // backend was installed.
    auto* b = dynamic_cast<backend::HeadlessBackend*>(&backend::Current());
    if (!b) throw Exception("The headless backend is not running");
    return *b;
}
}  // namespace

void UseHeadlessBackend() { backend::Install(std::make_unique<backend::HeadlessBackend>()); }

void AdvanceTime(uint32_t ms) {
    backend::HeadlessBackend& b = headless();
    const uint64_t until = b.Now() + ms;
    // Messages already pending are handled first. Each StepTime call then queues at most one timer
    // event, and it returns false once the clock has reached until.
    Application->ProcessMessages();
    while (b.StepTime(until)) Application->ProcessMessages();
}

uint64_t Now() { return headless().Now(); }

void RefuseTimers(bool refuse) { headless().RefuseTimers = refuse; }

size_t ActiveTimers() { return headless().TimerCount(); }

std::vector<uint32_t> Beeps() { return headless().BeepLog; }

void ClearBeeps() { headless().BeepLog.clear(); }

int16_t Cursor() { return headless().CursorShape; }

int16_t WindowCursor(const TCustomForm& form) {
    const auto& cursors = headless().WindowCursors;
    auto it = cursors.find(form.GetHandle());
    return it == cursors.end() ? crDefault : it->second;
}

void Reset() {
    backend::HeadlessBackend& b = headless();
    b.ModalResponder = nullptr;
    b.PopupResponder = nullptr;
    b.DialogResponder = nullptr;
    b.RefuseTimers = false;
    b.BeepLog.clear();
    b.Clipboard.reset();
    backend::Event e;
    // Draining the queue drops every pending event.
    while (b.PollEvent(e)) {
    }
}

}  // namespace qel::Headless
