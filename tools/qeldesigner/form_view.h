#pragma once
// The view of the designed form: the form painted as at run time, the grid dots on its free
// space, the sizing handles of the selection and the rubber band, with mouse and keys handed to
// the window-free editor. The form sits at a margin inside the view; the scroll bars at the
// right and bottom and the wheel (with Shift: sideways) scroll a form larger than the view.

#include "platform/controls/controls.h"
#include "platform/controls/scrollbar.h"
#include "tools/qeldesigner/design_editor.h"

namespace qeldesigner {

class FormView : public qel::TCustomControl {
  public:
    FormView(qel::TComponent* owner, DesignDocument& document, DesignEditor& editor);

    static constexpr int32_t kMargin = 8;
    // A point of the view in form client coordinates, and back.
    qel::TPoint ToForm(qel::TPoint p) const {
        return {p.X - kMargin + scroll_.X, p.Y - kMargin + scroll_.Y};
    }
    qel::TPoint FromForm(qel::TPoint p) const {
        return {p.X + kMargin - scroll_.X, p.Y + kMargin - scroll_.Y};
    }
    qel::TPoint Scroll() const { return scroll_; }
    // Scrolls so that the form point at the view's top-left corner is scroll, kept within the
    // form.
    void SetScroll(qel::TPoint scroll);
    qel::TScrollBar& VerticalBar() { return *vertical_; }
    qel::TScrollBar& HorizontalBar() { return *horizontal_; }

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void Paint() override;

    // After a placement ended (the editor went back to select mode).
    std::function<void()> OnPlaced;

  protected:
    void MouseDown(qel::TMouseButton Button, qel::TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(qel::TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(qel::TMouseButton Button, qel::TShiftState Shift, int32_t X, int32_t Y) override;
    void KeyDown(uint16_t& Key, qel::TShiftState Shift) override;
    bool WantsDialogKey(uint16_t key) const override;
    bool DoMouseWheel(qel::TShiftState Shift, int32_t WheelDelta, qel::TPoint MousePos) override;

  private:
    void paintGrid(qel::TCanvas& canvas, const qel::TRect& formRect);
    void paintSelection(qel::TCanvas& canvas);
    void paintBand(qel::TCanvas& canvas);
    void paintTabOrder(qel::TCanvas& canvas);
    void updateCursor(qel::TPoint formPoint);
    // The part of the view the form shows in, without the scroll bars.
    int32_t viewWidth() const { return std::max(0, GetWidth() - qel::TScrollBar::DefaultWidth); }
    int32_t viewHeight() const { return std::max(0, GetHeight() - qel::TScrollBar::DefaultWidth); }
    void syncScrollBars();

    DesignDocument& document_;
    DesignEditor& editor_;
    qel::TPoint scroll_;
    qel::TScrollBar* vertical_ = nullptr;
    qel::TScrollBar* horizontal_ = nullptr;
    bool syncing_ = false;  // while the bars follow the scroll, their changes are not the user's
};

}  // namespace qeldesigner
