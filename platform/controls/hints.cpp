/*
 * Shows hint text in a borderless popup window after the pointer has rested on a control. One
 * THintController, created on first use, tracks the control under the pointer. Each PointerMoved
 * over a control with a hint restarts a timer on a hidden window. When WM_TIMER arrives,
 * TimerFired creates the hint window once and shows it below the pointer. Cancel stops the timer
 * and hides the window but keeps it for reuse. ForgetControl cancels only when the departing
 * control is the one being tracked.
 */
#include "platform/controls/hints.h"

#include <algorithm>

namespace qel {

namespace {

constexpr uint32_t kHintTimer = 1;
constexpr int32_t kPadding = 3;
constexpr TColor kHintBorder = clGray;

// This stays null until Instance is first called, so that ForgetControl does nothing when hints
// were never used.
THintController* existingController = nullptr;

}  // namespace

THintWindow::THintWindow(TComponent* AOwner) : TCustomForm(AOwner) {
    SetPopupWindow(true);
    SetPassiveWindow(true);
    SetBorderStyle(bsNone);
    SetColor(clInfoBk);
}

void THintWindow::ActivateHint(TPoint at, const std::string& text) {
    FText = text;
    TCanvas& c = *GetCanvas();
    c.SetFont(GetFont());
    // The extra 2 pixels match PaintWindow drawing the text at kPadding + 1.
    const int32_t width = c.TextWidth(text) + 2 * kPadding + 2;
    const int32_t height = c.TextHeight(text) + 2 * kPadding;
    SetBounds(at.X, at.Y, width, height);
    // Invalidate is called because a reused window must repaint with the new text.
    Invalidate();
    Show();
}

void THintWindow::PaintWindow() {
    TCanvas& c = *GetCanvas();
    c.GetBrush()->SetColor(clInfoBk);
    c.GetPen()->SetColor(kHintBorder);
    c.Rectangle(Rect(0, 0, FWidth, FHeight));
    c.SetFont(GetFont());
    c.GetFont()->SetColor(clInfoText);
    // A clear brush keeps TextOut from painting a background over the fill. The style is set back
    // to solid afterwards.
    c.GetBrush()->SetStyle(bsClear);
    c.TextOut(kPadding + 1, kPadding, FText);
    c.GetBrush()->SetStyle(bsSolid);
}

THintController::THintController()
    : FTimer([this](TMessage& m) {
          if (m.Msg == WM_TIMER) TimerFired();
      }) {}

THintController& THintController::Instance() {
    // Lives as long as the application object, which is never freed either.
    if (!existingController) existingController = new THintController();
    return *existingController;
}

void THintController::ForgetControl(const TControl* control) {
    if (!existingController) return;
    THintController& hints = *existingController;
    // The hint window itself goes only with the controller.
    if (control == hints.FControl) hints.Cancel();
}

bool THintController::HasHint(const TControl* control) {
    return control && control->GetShowHint() && !control->GetHint().empty();
}

void THintController::PointerMoved(TControl* control, TPoint at) {
    // Moves over the hint window itself are ignored, so a hint that appears under the pointer does
    // not cancel itself.
    if (FWindow && control == FWindow.get()) return;
    if (control != FControl) Cancel();
    FControl = control;
    FAt = at;
    // A hint that shows stays while the pointer moves on its control; before it shows, each
    // move starts the rest again.
    if (HasHint(control) && !ShownWindow()) FTimer.SetTimer(kHintTimer, HintPause);
}

void THintController::Cancel() {
    FTimer.KillTimer(kHintTimer);
    FControl = nullptr;
    if (FWindow) FWindow->ReleaseHint();
}

THintWindow* THintController::ShownWindow() const {
    return FWindow && FWindow->GetVisible() ? FWindow.get() : nullptr;
}

void THintController::TimerFired() {
    FTimer.KillTimer(kHintTimer);
    // The state is checked again, because during the pause the control may have lost its hint or
    // stopped showing. After Cancel, FControl is null and HasHint is false.
    if (!HasHint(FControl) || !FControl->GetShowing()) return;
    if (!FWindow) FWindow = std::make_unique<THintWindow>(nullptr);
    FWindow->ActivateHint(Point(FAt.X, FAt.Y + HintOffsetY), FControl->GetHint());
}

}  // namespace qel
