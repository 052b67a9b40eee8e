#pragma once
// The platform services components call directly: the warning beep and hidden windows that
// receive timer messages.

#include <cstdint>
#include <functional>

#include "platform/controls/messages.h"

namespace qel {

constexpr uint32_t MB_OK = 0x00000000;  // the default warning sound
constexpr uint32_t MB_ICONHAND = 0x00000010;
constexpr uint32_t MB_ICONQUESTION = 0x00000020;
constexpr uint32_t MB_ICONEXCLAMATION = 0x00000030;
constexpr uint32_t MB_ICONASTERISK = 0x00000040;

bool MessageBeep(uint32_t type);

// A window that is never shown and receives messages (WM_TIMER) through its procedure, on the
// user-interface thread, while the application processes messages. An exception escaping the
// procedure goes to Application->HandleException; the timer keeps running.
class THiddenWindow {
  public:
    explicit THiddenWindow(std::function<void(TMessage&)> wndProc);
    ~THiddenWindow();  // ends the window's timers
    THiddenWindow(const THiddenWindow&) = delete;
    THiddenWindow& operator=(const THiddenWindow&) = delete;

    // Starts (or restarts) timer id; false when the platform refuses a timer.
    bool SetTimer(uint32_t id, uint32_t intervalMs);
    bool KillTimer(uint32_t id);                 // false when no such timer runs
    uint32_t Handle() const { return FHandle; }  // the backend's id of the window
    // Calls the window procedure directly.
    void Perform(TMessage& message);

  private:
    class Receiver;
    std::function<void(TMessage&)> FWndProc;
    uint32_t FHandle = 0;
    Receiver* FReceiver = nullptr;
};

}  // namespace qel
