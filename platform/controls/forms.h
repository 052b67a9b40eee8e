#pragma once
// The application object and its message loop.

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/classes.h"

namespace qel {

using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

class TApplication : public TComponent {
  public:
    explicit TApplication(TComponent* AOwner);

    // Dispatches every pending event, then repaints what was invalidated and shows it.
    void ProcessMessages();
    // Dispatches one event, waiting for one when none is pending (never on the headless
    // backend, which has nothing to wait for).
    void HandleMessage();
    // The message loop: until Terminate is called. On the headless backend it ends as soon as
    // nothing is pending.
    void Run();
    void Terminate() { FTerminated = true; }
    bool GetTerminated() const { return FTerminated; }

    // To be called inside a catch block: hands the exception being handled to OnException, or
    // to ShowException when no handler is assigned. Anything not derived from std::exception
    // counts as an Exception with a generic message.
    void HandleException(TObject* Sender);
    // Shows the message of an unhandled exception; here it is kept in ShownExceptions and
    // signalled with the error beep, since a library must not print.
    void ShowException(const Exception& E);
    const std::vector<std::string>& GetShownExceptions() const { return FShownExceptions; }
    void ClearShownExceptions() { FShownExceptions.clear(); }

    const std::string& GetTitle() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }

    TExceptionEvent OnException;

    // Delivers one backend event to the window it belongs to; exceptions go to HandleException.
    void Dispatch(const backend::Event& event);
    // Runs after events were dispatched: repaints and presents the windows (set by the forms).
    std::function<void()> OnIdleFlush;

  private:
    bool FTerminated = false;
    std::string FTitle;
    std::vector<std::string> FShownExceptions;
};

// The application object, created when the platform is loaded.
extern TApplication* Application;

}  // namespace qel
