/*
 * Thin entry points that fetch the running headless backend and read or set its state: the virtual
 * clock, timer refusal, the beep log, cursor shapes and the responders. Every call goes through
 * RunningBackend, which throws when the current backend is of another kind. AdvanceTime alternates
 * stepping the clock with processing messages, so each due timer's message is handled before the
 * clock moves on.
 */
#include "platform/testing/headless.h"

#include "platform/controls/forms.h"
#include "platform/testing/headless_internal.h"

namespace qel::Headless {

backend::HeadlessBackend& RunningBackend() {
    // dynamic_cast yields null for any backend of another type, which becomes the Exception below.
    auto* b = dynamic_cast<backend::HeadlessBackend*>(&backend::Current());
    if (!b) throw Exception("The headless backend is not running");
    return *b;
}

void UseHeadlessBackend() { backend::Install(std::make_unique<backend::HeadlessBackend>()); }

void AdvanceTime(uint32_t ms) {
    backend::HeadlessBackend& b = RunningBackend();
    // The end time is fixed once before the loop, so handlers that run while the clock advances do
    // not lengthen the span.
    const uint64_t until = b.Now() + ms;
    Application->ProcessMessages();
    while (b.StepTime(until)) Application->ProcessMessages();
}

uint64_t Now() { return RunningBackend().Now(); }

void RefuseTimers(bool refuse) { RunningBackend().RefuseTimers = refuse; }

size_t ActiveTimers() { return RunningBackend().TimerCount(); }

std::vector<uint32_t> Beeps() { return RunningBackend().BeepLog; }

void ClearBeeps() { RunningBackend().BeepLog.clear(); }

int16_t Cursor() { return RunningBackend().CursorShape; }

int16_t WindowCursor(const TCustomForm& form) {
    const auto& cursors = RunningBackend().WindowCursors;
    auto it = cursors.find(form.GetHandle());
    // A window with no recorded entry reports crDefault.
    return it == cursors.end() ? crDefault : it->second;
}

void Reset() {
    backend::HeadlessBackend& b = RunningBackend();
    b.ModalResponder = nullptr;
    b.PopupResponder = nullptr;
    b.DialogResponder = nullptr;
    b.RefuseTimers = false;
    b.BeepLog.clear();
    b.Clipboard.reset();
    backend::Event e;
    // Polls until the queue is empty and discards each event.
    while (b.PollEvent(e)) {
    }
}

}  // namespace qel::Headless
