/*
 * Paints the designed form as a captured picture at a margin inside the view, then overlays grid
 * dots, selection handles, the rubber band and, in tab-order mode, the tab numbers. Mouse and key
 * events are turned into form coordinates with ToForm and handed to the DesignEditor, and the view
 * then repaints. scroll_ is the one scroll state: SetScroll clamps it to the form plus its margins
 * and pushes it to both bars, while syncing_ keeps the bars' own change events from feeding back.
 */
#include "tools/qeldesigner/form_view.h"

#include <algorithm>

#include "platform/backend/inputcodes.h"

namespace qeldesigner {

using namespace qel;

namespace {
// Corner handles give diagonal cursors and edge handles straight ones; any other value gives the
// default cursor.
TCursor handleCursor(SizingHandle handle) {
    switch (handle) {
        case shTopLeft:
        case shBottomRight:
            return crSizeNWSE;
        case shTopRight:
        case shBottomLeft:
            return crSizeNESW;
        case shTop:
        case shBottom:
            return crSizeNS;
        case shLeft:
        case shRight:
            return crSizeWE;
        default:
            return crDefault;
    }
}
}  // namespace

FormView::FormView(TComponent* owner, DesignDocument& document, DesignEditor& editor)
    : TCustomControl(owner), document_(document), editor_(editor) {
    SetTabStop(true);
    SetColor(clAppWorkSpace);
    vertical_ = new TScrollBar(this);
    vertical_->SetParent(this);
    horizontal_ = new TScrollBar(this);
    horizontal_->SetParent(this);
    horizontal_->SetKind(sbHorizontal);
    for (TScrollBar* bar : {vertical_, horizontal_})
        bar->OnChange = [this](TObject*) {
            if (!syncing_) SetScroll({horizontal_->GetPosition(), vertical_->GetPosition()});
        };
}

void FormView::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // SetBounds can run before the constructor creates the bars, and then there is nothing to
    // place.
    if (!vertical_) return;
    const int32_t bar = TScrollBar::DefaultWidth;
    // The vertical bar sits right of the view area and the horizontal one below it, leaving the
    // corner square uncovered.
    vertical_->SetBounds(viewWidth(), 0, bar, viewHeight());
    horizontal_->SetBounds(0, viewHeight(), viewWidth(), bar);
    // Clamps the scroll again, since a larger view lowers the largest allowed scroll.
    SetScroll(scroll_);
    syncScrollBars();
}

void FormView::syncScrollBars() {
    const TForm& form = document_.Form();
    // Set before the bars change, so their OnChange handlers do not call SetScroll back.
    syncing_ = true;
    // The range is the form plus a margin on each side, and the page is the visible part; a form
    // 400 high gives a range of 416.
    vertical_->SetParams(form.GetHeight() + 2 * kMargin, viewHeight());
    horizontal_->SetParams(form.GetWidth() + 2 * kMargin, viewWidth());
    vertical_->SetPosition(scroll_.Y);
    horizontal_->SetPosition(scroll_.X);
    syncing_ = false;
}

void FormView::Paint() {
    TCanvas& c = *GetCanvas();
    c.GetBrush()->SetColor(GetColor());
    c.FillRect(GetClientRect());
    TForm& form = document_.Form();
    // Captured afresh on every paint, so the view shows the form as it draws at run time.
    const auto picture = CaptureControl(form);
    SetScroll(scroll_);  // the form may have shrunk
    const TPoint origin = FromForm(Point(0, 0));
    const TRect formRect = Bounds(origin.X, origin.Y, picture->GetWidth(), picture->GetHeight());
    c.Draw(formRect.Left, formRect.Top, picture.get());
    c.GetBrush()->SetColor(clBlack);
    // The black frame lies one pixel outside the picture.
    c.FrameRect(Rect(formRect.Left - 1, formRect.Top - 1, formRect.Right + 1, formRect.Bottom + 1));
    // Overlays are painted in order, each over the last: grid, selection, band, tab numbers.
    if (editor_.Grid.visible) paintGrid(c, formRect);
    paintSelection(c);
    paintBand(c);
    if (editor_.Mode() == EditorMode::TabOrder) paintTabOrder(c);
}

void FormView::paintTabOrder(TCanvas& canvas) {
    // Each windowed control shows its position in the tab order at its top-left corner.
    canvas.GetFont()->SetColor(clBlack);
    for (TComponent* component : document_.Components()) {
        auto* control = dynamic_cast<TWinControl*>(component);
        // Only windowed controls have a tab order; other components are skipped.
        if (!control) continue;
        const std::string text = std::to_string(control->GetTabOrder());
        const TPoint at = FromForm(FormRect(*control).TopLeft());
        const TRect box =
            Bounds(at.X, at.Y, canvas.TextWidth(text) + 6, canvas.TextHeight(text) + 2);
        canvas.GetBrush()->SetColor(clYellow);
        canvas.GetPen()->SetColor(clBlack);
        canvas.Rectangle(box);
        // A clear brush keeps the yellow box behind the text; the solid brush is restored for
        // later fills.
        canvas.GetBrush()->SetStyle(bsClear);
        canvas.TextOut(box.Left + 3, box.Top + 1, text);
        canvas.GetBrush()->SetStyle(bsSolid);
    }
}

void FormView::paintGrid(TCanvas& canvas, const TRect& formRect) {
    const int32_t step = editor_.Grid.step;
    // Steps of 0 or 1 draw no grid, which also keeps the divisions below defined.
    if (step <= 1) return;
    // Example: a 200 by 100 form with step 8 gives 26 columns and 13 rows, with points at 0, 8,
    // ..., 200.
    const int32_t cols = formRect.Width() / step + 1, rows = formRect.Height() / step + 1;
    // Dots only on free space: mark the points the form's controls cover.
    std::vector<bool> covered(static_cast<size_t>(cols * rows), false);
    // Only the form's direct controls count as covering.
    for (TControl* control : document_.Form().Controls()) {
        const TRect r = control->GetBoundsRect();
        // A point is covered when it lies within a control's [Left, Right) and [Top, Bottom). With
        // Left 10 and step 8, the loop starts at column 1 (x 8), the test skips it, and column 2
        // (x 16) is covered.
        for (int32_t gy = std::max(0, r.Top / step); gy < rows && gy * step < r.Bottom; ++gy)
            for (int32_t gx = std::max(0, r.Left / step); gx < cols && gx * step < r.Right; ++gx)
                if (gx * step >= r.Left && gy * step >= r.Top) covered[gy * cols + gx] = true;
    }
    for (int32_t gy = 0; gy < rows; ++gy)
        for (int32_t gx = 0; gx < cols; ++gx)
            if (!covered[gy * cols + gx])
                canvas.SetPixel(formRect.Left + gx * step, formRect.Top + gy * step, clBlack);
}

void FormView::paintSelection(TCanvas& canvas) {
    const std::vector<TControl*> selected = document_.Selection().Controls();
    // One selected control gets solid handles on its edges, where the editor finds them for
    // sizing. A multiple selection only marks its controls: grey handles just outside each one,
    // so they cover nothing of it, and a frame around the first (the one align follows).
    const bool single = selected.size() == 1;
    const TPoint origin = FromForm(Point(0, 0));
    for (TControl* control : selected) {
        TRect r = FormRect(*control);
        OffsetRect(r, origin.X, origin.Y);
        TRect around = r;
        // Grows the rectangle by half a handle on each side, so the grey handles lie outside the
        // control.
        if (!single) InflateRect(around, kHandleSize / 2, kHandleSize / 2);
        canvas.GetBrush()->SetColor(single ? clBlack : clGray);
        for (const TRect& h : HandleRects(around)) canvas.FillRect(h);
        if (!single && control == selected.front()) canvas.FrameRect(around);
    }
}

void FormView::paintBand(TCanvas& canvas) {
    const auto band = editor_.RubberBand();
    if (!band) return;
    TRect r = *band;
    const TPoint origin = FromForm(Point(0, 0));
    OffsetRect(r, origin.X, origin.Y);
    canvas.GetPen()->SetColor(clBlack);
    // A dotted pen and clear brush draw only the outline; both go back to solid for later
    // painting.
    canvas.GetPen()->SetStyle(psDot);
    canvas.GetBrush()->SetStyle(bsClear);
    canvas.Rectangle(r);
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetPen()->SetStyle(psSolid);
}

void FormView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Only the left button edits; the other buttons still get the base handling above.
    if (Button != mbLeft) return;
    // Takes focus so the window's editing shortcuts and the arrow keys reach this view.
    SetFocus();
    editor_.MouseDown(ToForm(Point(X, Y)), Shift);
    Invalidate();
}

void FormView::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    // The cursor follows the handle under the mouse even when no drag is running.
    updateCursor(ToForm(Point(X, Y)));
    if (!editor_.Dragging()) return;
    editor_.MouseMove(ToForm(Point(X, Y)), Shift);
    Invalidate();
}

void FormView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // Read before MouseUp, since the editor may leave Place mode there; only that switch fires
    // OnPlaced.
    const bool placing = editor_.Mode() == EditorMode::Place;
    editor_.MouseUp(ToForm(Point(X, Y)), Shift);
    if (placing && editor_.Mode() != EditorMode::Place && OnPlaced) OnPlaced();
    Invalidate();
}

void FormView::updateCursor(TPoint formPoint) {
    if (editor_.Mode() == EditorMode::Place)
        SetCursor(crCross);
    else
        SetCursor(handleCursor(editor_.HandleUnder(formPoint)));
}

void FormView::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // A key the base handler set to 0 is not passed on; a key the editor handles is consumed and
    // repaints the view.
    if (Key && editor_.KeyDown(Key, Shift)) {
        Key = 0;
        Invalidate();
    }
}

void FormView::SetScroll(TPoint scroll) {
    const TForm& form = document_.Form();
    // The largest scroll is the form plus both margins minus the view, never below 0; a form 600
    // wide in a 500-wide view gives 116.
    const int32_t maxX = std::max(0, form.GetWidth() + 2 * kMargin - viewWidth());
    const int32_t maxY = std::max(0, form.GetHeight() + 2 * kMargin - viewHeight());
    const TPoint kept{std::clamp(scroll.X, 0, maxX), std::clamp(scroll.Y, 0, maxY)};
    // Repaints only on a real change, but the bars are synced every time.
    if (kept != scroll_) {
        scroll_ = kept;
        Invalidate();
    }
    if (vertical_) syncScrollBars();
}

bool FormView::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint) {
    // A notch scrolls by 48 pixels, up or left for a turn away from the user.
    const int32_t step = -WheelDelta * 48 / WHEEL_DELTA;
    if (Shift.Contains(ssShift))
        SetScroll({scroll_.X + step, scroll_.Y});
    else
        SetScroll({scroll_.X, scroll_.Y + step});
    // The wheel is always reported as handled.
    return true;
}

bool FormView::WantsDialogKey(uint16_t key) const {
    // Keeps the arrow keys for the view's KeyDown instead of treating them as dialog keys.
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

}  // namespace qeldesigner
