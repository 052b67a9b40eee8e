#pragma once
// Forms, the screen and the application object with its message loop.

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/controls/controls.h"

namespace qel {

class TCustomForm;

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

    // Closing the main form terminates the application.
    TCustomForm* GetMainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm* value) { FMainForm = value; }

    const std::string& GetTitle() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }

    TExceptionEvent OnException;

    // Delivers one backend event to the window it belongs to; exceptions go to HandleException.
    void Dispatch(const backend::Event& event);

  private:
    friend class TCustomForm;
    bool FTerminated = false;
    TCustomForm* FMainForm = nullptr;
    std::string FTitle;
    std::vector<std::string> FShownExceptions;
};

// The application object, created when the platform is loaded.
extern TApplication* Application;

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;

enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
enum TPosition : uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

// A top-level window. Its Left and Top are screen positions; it has no border outside its
// bounds, so its client area is the whole form. Forms start hidden; Show gives them a window
// of the running backend.
class TCustomForm : public TWinControl {
  public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    void Show();
    void Hide() { SetVisible(false); }
    // Asks OnCloseQuery, then OnClose (action caHide): hides, frees later (caFree) or stays.
    // A modal form gets the modal result mrCancel instead. Closing the main form terminates
    // the application.
    void Close();
    // Shows the form modally and returns how it ended: the modal result that a button or
    // code set, mrCancel when it was closed otherwise. Headless, the installed modal responder
    // acts for the user (none installed: mrCancel).
    virtual TModalResult ShowModal();
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    bool IsModal() const { return FModal; }
    // Deletes the form once the current message has been handled.
    void Release();

    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value) { FBorderStyle = value; }
    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    TWinControl* GetActiveControl() const;
    void SetActiveControl(TWinControl* value);
    bool KeyPreview = false;
    // Moves the focus to the next (or previous) control that takes the Tab key.
    void SelectNext(TWinControl* current, bool forward);

    backend::WindowId GetHandle() const { return FHandle; }
    // Handles an event of the form's window as the backend delivers it.
    void HandleEvent(const backend::Event& event);
    // A popup window (menus, drop-down lists): no decoration, above the others, and it keeps
    // the pointer while it shows, so that a click elsewhere reaches it.
    void SetPopupWindow(bool value) { FPopupWindow = value; }
    // A popup that leaves the pointer and the keyboard where they are (hints).
    void SetPassiveWindow(bool value) { FPassiveWindow = value; }
    bool GetShowing() const override { return FVisible; }
    // A form read with Visible = True is shown once it is completely loaded.
    void Loaded() override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

  protected:
    void VisibleChanged() override;
    void TextChanged() override;
    void PaintWindow() override;
    virtual bool CloseQuery();
    virtual void DoClose(TCloseAction& Action);

  private:
    class Receiver;
    void CreateHandle();
    void DialogKey(TWinControl* focused, uint16_t key, uint32_t keys);
    void ShowHoverCursor();
    void PlaceOnShow();
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    backend::WindowId FHandle = 0;
    Receiver* FReceiver = nullptr;
    bool FPopupWindow = false;
    bool FPassiveWindow = false;
    TCursor FShownCursor = crDefault;
};

class TForm : public TCustomForm {
  public:
    using TCustomForm::TCustomForm;
};

class TScreen : public TComponent {
  public:
    explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor value);
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    int GetFormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* GetForm(int Index) const;
    // The most recently shown form that is still visible.
    TCustomForm* GetActiveForm() const;
    TWinControl* GetActiveControl() const;

  private:
    friend class TCustomForm;
    TCursor FCursor = crDefault;
    std::vector<TCustomForm*> FForms;
};

extern TScreen* Screen;

}  // namespace qel
