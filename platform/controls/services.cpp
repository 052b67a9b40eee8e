/*
 * A hidden backend window is created and a Receiver is registered with wndtargets under the
 * window's handle. The backend's timer events reach Receiver::HandleEvent, which turns them into
 * WM_TIMER messages and passes them to the window procedure through Perform. MessageBeep forwards
 * straight to the backend.
 */
#include "platform/controls/services.h"

#include "platform/controls/wndtargets.h"

namespace qel {

bool MessageBeep(uint32_t type) {
    // Returns true whatever type is passed.
    backend::Current().Beep(type);
    return true;
}

class THiddenWindow::Receiver : public wndtargets::Target {
  public:
    explicit Receiver(THiddenWindow& window) : window_(window) {}
    void HandleEvent(const backend::Event& event) override {
        if (event.Kind != backend::EventKind::Timer) return;
        TMessage m;
        m.Msg = WM_TIMER;
        // WParam carries the id that was passed to SetTimer, so one procedure can tell several
        // timers apart.
        m.WParam = event.TimerId;
        window_.Perform(m);
    }

  private:
    THiddenWindow& window_;
};

THiddenWindow::THiddenWindow(std::function<void(TMessage&)> wndProc)
    : FWndProc(std::move(wndProc)) {
    backend::WindowDesc desc;
    desc.Hidden = true;
    FHandle = backend::Current().CreateWindow(desc);
    // The receiver keeps a reference to this window; copying is deleted, so the window's address
    // does not change while the receiver holds that reference.
    FReceiver = new Receiver(*this);
    wndtargets::Register(FHandle, FReceiver);
}

THiddenWindow::~THiddenWindow() {
    // The target is unregistered before the window is destroyed and the receiver deleted, so no
    // event is dispatched to a deleted receiver.
    wndtargets::Unregister(FHandle);
    backend::Current().DestroyWindow(FHandle);
    delete FReceiver;
}

bool THiddenWindow::SetTimer(uint32_t id, uint32_t intervalMs) {
    return backend::Current().SetTimer(FHandle, id, intervalMs);
}

bool THiddenWindow::KillTimer(uint32_t id) { return backend::Current().KillTimer(FHandle, id); }

void THiddenWindow::Perform(TMessage& message) {
    // With an empty procedure, messages are dropped.
    if (FWndProc) FWndProc(message);
}

}  // namespace qel
