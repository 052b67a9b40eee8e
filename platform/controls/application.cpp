#include "platform/controls/forms.h"
#include "platform/controls/forms_internal.h"
#include "platform/controls/services.h"
#include "platform/controls/wndtargets.h"

namespace qel {

// Never destroyed: components it owns may be referenced until the process ends.
TApplication* Application = new TApplication(nullptr);

namespace {
// How long the loop sleeps at most when no timer is due sooner.
constexpr int32_t kIdleWaitMs = 50;
}  // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

void TApplication::Dispatch(const backend::Event& event) {
    wndtargets::Target* target = wndtargets::Find(event.Window);
    if (!target) return;
    try {
        target->HandleEvent(event);
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::ProcessMessages() {
    backend::Event event;
    while (backend::Current().PollEvent(event)) Dispatch(event);
    try {
        FormsIdle();
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::HandleMessage() {
    backend::Backend& b = backend::Current();
    backend::Event event;
    if (!b.PollEvent(event)) {
        if (!b.Interactive()) return;
        b.WaitEvent(kIdleWaitMs);
        if (!b.PollEvent(event)) return ProcessMessages();
    }
    Dispatch(event);
    ProcessMessages();
}

void TApplication::Run() {
    FTerminated = false;
    backend::Backend& b = backend::Current();
    while (!FTerminated) {
        ProcessMessages();
        if (FTerminated || !b.Interactive()) break;
        b.WaitEvent(kIdleWaitMs);
    }
}

void TApplication::HandleException(TObject* Sender) {
    const std::exception_ptr current = std::current_exception();
    if (!current) return;
    const auto deliver = [&](const Exception& e) {
        if (OnException)
            OnException(Sender, e);
        else
            ShowException(e);
    };
    try {
        std::rethrow_exception(current);
    } catch (const Exception& e) {
        deliver(e);
    } catch (const std::exception& e) {
        deliver(Exception(e.what()));
    } catch (...) {
        deliver(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const Exception& E) {
    FShownExceptions.push_back(E.Message);
    MessageBeep(MB_ICONHAND);
}

}  // namespace qel
