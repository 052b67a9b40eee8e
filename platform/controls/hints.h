#pragma once
// Hints: once the pointer rests on a control whose ShowHint is on and whose Hint is not empty, a
// small window shows the hint text just below the pointer. Moving to another control, a press,
// a key, the wheel or the pointer leaving the window hides it again.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/forms.h"
#include "platform/controls/services.h"

namespace qel {

// The window that shows one hint: a pale yellow box with the text, sized to it.
class THintWindow : public TCustomForm {
  public:
    explicit THintWindow(TComponent* AOwner);
    // Sizes the window to text and shows it with its top-left corner at the screen point at.
    void ActivateHint(TPoint at, const std::string& text);
    void ReleaseHint() { Hide(); }
    const std::string& GetHintText() const { return FText; }

  protected:
    void PaintWindow() override;

  private:
    std::string FText;
};

// Follows the pointer over the controls of every window and shows their hints.
class THintController {
  public:
    // How long the pointer rests on a control before its hint shows.
    static constexpr uint32_t HintPause = 500;
    // Below the pointer, so that the hint does not cover what it explains.
    static constexpr int32_t HintOffsetY = 20;

    static THintController& Instance();
    // A control that goes away is forgotten, if hints were ever used.
    static void ForgetControl(const TControl* control);

    // The pointer moved over control (nullptr: over none), at the screen point at.
    void PointerMoved(TControl* control, TPoint at);
    // A press, a key, the wheel or the pointer leaving its window: no hint now.
    void Cancel();
    // The hint window while a hint shows, else nullptr.
    THintWindow* ShownWindow() const;
    const TControl* HintControl() const { return FControl; }

  private:
    THintController();
    void TimerFired();
    static bool HasHint(const TControl* control);

    THiddenWindow FTimer;
    std::unique_ptr<THintWindow> FWindow;
    TControl* FControl = nullptr;
    TPoint FAt;
};

}  // namespace qel
