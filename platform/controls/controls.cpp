/*
 * Implements the base control: geometry and coordinate conversion, reparenting, visibility and
 * enabled state, font, colour and hint inheritance from the parent, z-order, and turning mouse
 * messages into the virtual handlers and events. A control with no parent creates its
 * TopLevelState lazily; it holds the surface, the pending repaint area and the hover, capture and
 * focus pointers of every control drawn on it. Removing, hiding, disabling or reparenting a
 * control clears any of those pointers that reach it or its descendants, through ForgetInTopLevel.
 * Popup menus are linked and shown only through the two hook pointers, which do nothing while they
 * are nullptr.
 */
#include "platform/controls/controls.h"

#include <algorithm>

#include "platform/controls/controls_internal.h"
#include "platform/controls/hints.h"

namespace qel {

// Called after a right-button release over a control that has a popup menu, with the release point
// in the control's client coordinates.
void (*AutoPopupHook)(TPopupMenu*, TControl*, int32_t, int32_t) = nullptr;
// Called with true when a control takes a popup menu and with false when it drops one, from
// SetPopupMenu and the destructor.
void (*PopupMenuLinkHook)(TPopupMenu*, TControl*, bool) = nullptr;

// The map is built once, on the first call, and every later call returns that same object.
const TIdentMap& CursorIdents() {
    static const TIdentMap idents = {
        {crDefault, "crDefault"}, {crNone, "crNone"},           {crArrow, "crArrow"},
        {crCross, "crCross"},     {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
        {crSizeNS, "crSizeNS"},   {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
        {crUpArrow, "crUpArrow"}, {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
        {crNoDrop, "crNoDrop"},   {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
        {crNo, "crNo"},           {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},
    };
    return idents;
}

// Copies only the four limits; the owning control's bounds are not clamped again until its next
// SetBounds.
void TSizeConstraints::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
        MaxHeight = s->MaxHeight;
        MaxWidth = s->MaxWidth;
        MinHeight = s->MinHeight;
        MinWidth = s->MinWidth;
        return;
    }
    TPersistent::Assign(Source);
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    // Font edits go through FontObjectChanged, which decides whether the edit ends inheritance of
    // the parent's font.
    FFont->OnChange = [this](TObject*) { FontObjectChanged(); };
}

// Order matters: top-level references are cleared while the parent chain still reaches the
// top-level, and the area is invalidated before the control leaves its parent.
TControl::~TControl() {
    if (FPopupMenu && PopupMenuLinkHook) PopupMenuLinkHook(FPopupMenu, this, false);
    TControl* top = TopLevel();
    ForgetInTopLevel(top);
    if (FParent) {
        Invalidate();
        FParent->RemoveControl(this);
        FParent = nullptr;
    }
    ControlAccess::ForgetPending(*this);
    THintController::ForgetControl(this);
}

// Clears the references the top-level keeps to this control or to controls inside it.
void TControl::ForgetInTopLevel(TControl* top) {
    // The lambda walks from c up the parent chain, so a pointer to this control or to any control
    // inside it counts as inside.
    if (!top || !top->FTopState) return;
    const auto inside = [this](TControl* c) {
        for (; c; c = c->FParent)
            if (c == this) return true;
        return false;
    };
    TopLevelState& state = *top->FTopState;
    if (inside(state.hover)) state.hover = nullptr;
    if (inside(state.capture)) state.capture = nullptr;
    if (inside(state.focus)) state.focus = nullptr;  // no focus messages to a dying control
}

// Creates the state on first use; SetParent discards it when the control is placed inside a
// parent.
TControl::TopLevelState& TControl::Top() {
    if (!FTopState) FTopState = std::make_unique<TopLevelState>();
    return *FTopState;
}

TControl* TControl::TopLevel() {
    TControl* c = this;
    while (c->FParent) c = c->FParent;
    return c;
}

// Adds FLeft and FTop up the chain, the top-level's own position included. Example: a form at
// (100, 50), a panel at (10, 20) in it, a button at (5, 5) in that: origin (115, 75).
TPoint TControl::GetClientOrigin() const {
    if (!FParent) return Point(FLeft, FTop);
    const TPoint p = FParent->GetClientOrigin();
    return Point(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint p) const {
    const TPoint o = GetClientOrigin();
    return Point(p.X + o.X, p.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint p) const {
    const TPoint o = GetClientOrigin();
    return Point(p.X - o.X, p.Y - o.Y);
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    // Negative sizes become 0, then each axis gets its minimum and then its maximum, where 0 means
    // no limit. If a minimum exceeds the maximum, the maximum wins: MinWidth 50, MaxWidth 40,
    // width 10 gives 50, then 40.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (FConstraints.MinWidth > 0) AWidth = std::max(AWidth, FConstraints.MinWidth);
    if (FConstraints.MaxWidth > 0) AWidth = std::min(AWidth, FConstraints.MaxWidth);
    if (FConstraints.MinHeight > 0) AHeight = std::max(AHeight, FConstraints.MinHeight);
    if (FConstraints.MaxHeight > 0) AHeight = std::min(AHeight, FConstraints.MaxHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const bool resized = AWidth != FWidth || AHeight != FHeight;
    // Uses the old bounds, so the area the control leaves is repainted too.
    if (FParent) Invalidate();  // the area left behind
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    // A top-level's surface follows its size, and all of it must then be painted again.
    if (!FParent && FTopState && FTopState->surface) {
        FTopState->surface->SetSize(FWidth, FHeight);
        ControlAccess::MarkWholePending(*this);
    }
    Invalidate();
    // A pure move changes no size and fires no Resize.
    if (resized) Resize();
    if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    // Walking from the new parent upward rejects this control itself and any of its descendants.
    for (TControl* p = AParent; p; p = p->FParent)
        if (p == this) throw Exception("A control cannot be placed inside itself");
    // Must run before FParent changes, since afterwards TopLevel reaches the new tree instead of
    // the old one.
    ForgetInTopLevel(TopLevel());
    if (FParent) {
        Invalidate();
        FParent->RemoveControl(this);
        if (FAlign != alNone) FParent->Realign();
    }
    FParent = AParent;
    if (AParent) {
        // Inside a parent the control draws on the parent's top-level surface, so its own surface,
        // state and pending repaints go.
        ControlAccess::ForgetPending(*this);
        FTopState.reset();
        AParent->InsertControl(this);
        if (FParentFont) ApplyParentFont();
        if (FParentColor) ApplyParentColor();
        if (FParentShowHint) FShowHint = AParent->FShowHint;
        if (FAlign != alNone) AParent->Realign();
    }
    // Clearing the bound surface makes the next canvas use bind to the new place.
    FBoundSurface = nullptr;  // the canvas is bound again on next use
    Invalidate();
}

void TControl::SetVisible(bool value) {
    if (value == FVisible) return;
    // When hiding, Invalidate runs before FVisible changes, while the control still counts as
    // visible.
    if (!value) Invalidate();
    FVisible = value;
    VisibleChanged();
}

void TControl::VisibleChanged() {
    // A hidden control keeps no hover, capture or focus in its top-level.
    if (!FVisible) ForgetInTopLevel(TopLevel());
    Invalidate();
    if (FParent && FAlign != alNone) FParent->Realign();
}

bool TControl::GetShowing() const { return FVisible && (!FParent || FParent->GetShowing()); }

void TControl::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    // A disabled control likewise loses hover, capture and focus.
    if (!value) ForgetInTopLevel(TopLevel());
    EnabledChanged();
}

void TControl::FontObjectChanged() {
    // FApplyingParent tells a copy of the parent's font from an edit by code; only an edit turns
    // ParentFont off, so later parent font changes stop overwriting it.
    if (!FApplyingParent) FParentFont = false;
    FontChanged();
}

void TControl::FontChanged() {
    // Keeps the canvas font in step with the control's font.
    if (FCanvas) FCanvas->GetFont()->Assign(FFont.get());
    Invalidate();
}

void TControl::SetParentFont(bool value) {
    if (value == FParentFont) return;
    FParentFont = value;
    if (value) ApplyParentFont();
}

void TControl::ApplyParentFont() {
    if (!FParent) return;
    // The flag is held around the copy so that a change notification raised by Assign keeps
    // FParentFont.
    FApplyingParent = true;
    FFont->Assign(FParent->GetFont());
    FApplyingParent = false;
}

void TControl::ParentFontChanged() {
    if (FParentFont) ApplyParentFont();
}

void TControl::SetColor(TColor value) {
    // Cleared even when the value equals the current colour, so setting the inherited colour
    // explicitly still ends inheritance.
    FParentColor = false;
    if (value == FColor) return;
    FColor = value;
    ColorChanged();
}

void TControl::SetParentColor(bool value) {
    if (value == FParentColor) return;
    FParentColor = value;
    if (value) ApplyParentColor();
}

void TControl::ApplyParentColor() {
    if (!FParent || FParent->FColor == FColor) return;
    // Written directly rather than through SetColor, which would clear FParentColor.
    FColor = FParent->FColor;
    ColorChanged();
}

void TControl::ParentColorChanged() {
    if (FParentColor) ApplyParentColor();
}

void TControl::SetShowHint(bool value) {
    // An explicit ShowHint ends inheritance of the parent's setting.
    FParentShowHint = false;
    FShowHint = value;
    ParentShowHintChanged();
}

void TControl::SetParentShowHint(bool value) {
    FParentShowHint = value;
    if (value && FParent) FShowHint = FParent->FShowHint;
    ParentShowHintChanged();
}

// Nothing to do at this level.
void TControl::ParentShowHintChanged() {}

void TControl::SetPopupMenu(TPopupMenu* value) {
    if (value == FPopupMenu) return;
    // The old menu is unlinked before the new one is linked, so a menu is linked to at most one
    // slot of this control.
    if (FPopupMenu && PopupMenuLinkHook) PopupMenuLinkHook(FPopupMenu, this, false);
    FPopupMenu = value;
    if (FPopupMenu && PopupMenuLinkHook) PopupMenuLinkHook(FPopupMenu, this, true);
}

void TControl::SetAlign(TAlign value) {
    if (value == FAlign) return;
    FAlign = value;
    if (FParent) FParent->Realign();
}

void TControl::SetText(const std::string& value) {
    // Compares with GetTextBuf, so overrides that store the text elsewhere decide what counts as
    // unchanged; TextChanged fires only on a real change.
    if (GetTextBuf() == value) return;
    SetTextBuf(value);
    TextChanged();
}

void TControl::BringToFront() {
    if (!FParent) return;
    // FControls runs from bottom to top, so the end is the topmost place and the front is the
    // bottom.
    auto& list = FParent->FControls;
    std::erase(list, this);
    list.push_back(this);
    Invalidate();
}

void TControl::SendToBack() {
    if (!FParent) return;
    auto& list = FParent->FControls;
    std::erase(list, this);
    list.insert(list.begin(), this);
    Invalidate();
}

void TControl::Loaded() {
    TComponent::Loaded();
    // The parent's font and colour are applied again once loading has finished.
    if (FParentFont) ApplyParentFont();
    if (FParentColor) ApplyParentColor();
}

// Builds the message, runs WndProc on it synchronously and hands back whatever Result it left.
int64_t TControl::Perform(uint32_t Msg, uint64_t WParam, int64_t LParam) {
    TMessage m;
    m.Msg = Msg;
    m.WParam = WParam;
    m.LParam = LParam;
    WndProc(m);
    return m.Result;
}

namespace {

// Everything that is not a right or middle message maps to mbLeft, mouse moves included; callers
// use it only where the button matters.
TMouseButton buttonOf(uint32_t msg) {
    switch (msg) {
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
            return mbRight;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            return mbMiddle;
        default:
            return mbLeft;
    }
}

}  // namespace

void TControl::WndProc(TMessage& Message) {
    const uint32_t msg = Message.Msg;
    if (msg == CM_MOUSEENTER) return MouseEnter();
    if (msg == CM_MOUSELEAVE) return MouseLeave();
    if (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL) return WheelMessage(Message);
    // Messages other than mouse messages get no handling at this level.
    if (!IsMouseMessage(msg)) return;
    const TShiftState shift = KeysToShiftState(MessageKeys(Message));
    const int32_t x = MessageX(Message), y = MessageY(Message);
    const TMouseButton button = buttonOf(msg);
    switch (msg) {
        case WM_MOUSEMOVE:
            return MouseMove(shift, x, y);
        case WM_LBUTTONDOWN:
            // Arms a click only for left presses on controls with csClickEvents.
            FClicked = ControlStyle.Contains(csClickEvents);
            return MouseDown(mbLeft, shift, x, y);
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            return MouseDown(button, shift, x, y);
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            // Without csDoubleClicks the second press of a double click is handled as a plain
            // press, and a left one arms a click again.
            if (!ControlStyle.Contains(csDoubleClicks)) {
                FClicked = button == mbLeft && ControlStyle.Contains(csClickEvents);
                return MouseDown(button, shift, x, y);
            }
            // Only a left double click fires DblClick; every button's double press reaches
            // MouseDown with ssDouble added.
            if (msg == WM_LBUTTONDBLCLK) DblClick();
            return MouseDown(button, shift + ssDouble, x, y);
        case WM_LBUTTONUP:
            if (FClicked) {
                FClicked = false;
                // The release must fall inside the client rectangle: on a 40x20 control, a press
                // at (5, 5) released at (-3, 5) fires no Click.
                if (PtInRect(GetClientRect(), Point(x, y))) Click();
            }
            return MouseUp(mbLeft, shift, x, y);
        default:
            // Right and middle releases; after MouseUp, a right release opens the popup menu
            // through the hook.
            MouseUp(button, shift, x, y);
            if (button == mbRight && FPopupMenu && AutoPopupHook)
                AutoPopupHook(FPopupMenu, this, x, y);
    }
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

bool TControl::GetMouseCapture() const {
    // TopLevel is not const, hence the cast; the control holds the capture only if its top-level's
    // capture pointer is this control.
    TControl* top = const_cast<TControl*>(this)->TopLevel();
    return ControlAccess::CaptureOf(*top) == this;
}

void TControl::SetMouseCapture(bool value) {
    TopLevelState& state = TopLevel()->Top();
    // Releasing clears the capture only when this control holds it, so it never takes the capture
    // from another control.
    if (value)
        state.capture = this;
    else if (state.capture == this)
        state.capture = nullptr;
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

}  // namespace qel
