/*
 * Implements a control that holds child controls and passes keyboard and focus messages to
 * overridable handlers that raise its events. Children live in FControls in insertion order, and
 * the last one is treated as topmost when hit-testing. Focus is stored on the top-level control
 * and compared against this one. A size change first moves the anchored children by the change and
 * then lays out the aligned ones.
 */
#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/controls/controls_internal.h"

namespace qel {

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    while (!FControls.empty()) delete FControls.back();  // each removes itself
}

TControl* TWinControl::GetControl(int Index) const {
    // An out-of-range index yields nullptr rather than failing.
    if (Index < 0 || Index >= GetControlCount()) return nullptr;
    return FControls[static_cast<size_t>(Index)];
}

void TWinControl::InsertControl(TControl* AControl) { FControls.push_back(AControl); }

// std::erase removes every occurrence of the control.
void TWinControl::RemoveControl(TControl* AControl) { std::erase(FControls, AControl); }

bool TWinControl::ContainsControl(const TControl* control) const {
    // The walk starts at the control itself, so a control contains itself.
    for (const TControl* c = control; c; c = c->GetParent())
        if (c == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allLevels) const {
    // Scanned from the back, so a later child covering an earlier one wins. At design time, hidden
    // children are hit as well.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        const bool shows = c->FVisible || c->GetComponentState().Contains(csDesigning);
        if (!shows || (!c->FEnabled && !allowDisabled) || !PtInRect(c->GetBoundsRect(), p))
            continue;
        if (allLevels)
            if (auto* w = dynamic_cast<TWinControl*>(c))
                if (TControl* inner =
                        w->ControlAtPos(Point(p.X - c->FLeft, p.Y - c->FTop), allowDisabled, true))
                    return inner;
        return c;
    }
    return nullptr;
}

int32_t TWinControl::GetTabOrder() const {
    // An explicit order is returned as is; without one, the order is the position among windowed
    // siblings, so in [label, edit1, edit2] edit2 gets 1.
    if (FTabOrder >= 0 || !FParent) return FTabOrder < 0 ? 0 : FTabOrder;
    int32_t index = 0;
    for (TControl* c : FParent->FControls) {
        if (c == this) return index;
        if (dynamic_cast<TWinControl*>(c)) ++index;
    }
    return index;
}

void TWinControl::SetTabOrder(int32_t value) { FTabOrder = value; }

// The top-level itself need not be shown: a control on a form that is not shown yet can
// already take the focus, so that it can be typed into.
bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->FParent) {
        if (!c->FEnabled) return false;
        // Every ancestor must be enabled, but visibility is required only of controls that have a
        // parent.
        if (c->FParent && !c->FVisible) return false;
    }
    return true;
}

bool TWinControl::Focused() const {
    // TopLevel is non-const, hence the cast; the focus is kept per top-level control.
    return ControlAccess::FocusOf(*const_cast<TWinControl*>(this)->TopLevel()) == this;
}

void TWinControl::SetFocus() {
    if (!CanFocus()) throw Exception("Cannot focus a disabled or invisible window");
    ControlAccess::SetFocusOf(*TopLevel(), this);
}

void TWinControl::WndProc(TMessage& Message) {
    const auto shift = KeysToShiftState(static_cast<uint32_t>(Message.LParam));
    switch (Message.Msg) {
        case WM_KEYDOWN:
        case WM_KEYUP: {
            auto key = static_cast<uint16_t>(Message.WParam);
            if (Message.Msg == WM_KEYDOWN)
                KeyDown(key, shift);
            else
                KeyUp(key, shift);
            // A handler may change or zero the key, and writing it back lets the sender see that.
            Message.WParam = key;
            return;
        }
        case WM_CHAR: {
            auto key = static_cast<char>(Message.WParam);
            KeyPress(key);
            // Going through uint8_t keeps characters above 127 from widening to negative values.
            Message.WParam = static_cast<uint8_t>(key);
            return;
        }
        case WM_SETFOCUS:
            // Repainted on focus changes, which show or hide the caret and the selection.
            Invalidate();
            return DoEnter();
        case WM_KILLFOCUS:
            Invalidate();
            return DoExit();
        default:
            TControl::WndProc(Message);
    }
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : FControls) c->ParentFontChanged();
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* c : FControls) c->ParentColorChanged();
}

void TWinControl::ParentShowHintChanged() {
    for (TControl* c : FControls)
        if (c->FParentShowHint) {
            c->FShowHint = FShowHint;
            c->ParentShowHintChanged();
        }
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    // Measured before the base call changes FWidth and FHeight, with negative sizes taken as 0.
    const int32_t dw = std::max(AWidth, 0) - FWidth;
    const int32_t dh = std::max(AHeight, 0) - FHeight;
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (dw == 0 && dh == 0) return;
    // Children anchored to the right or bottom edge follow it.
    for (TControl* c : std::vector<TControl*>(FControls)) {
        // Aligned children are skipped here and placed by Realign.
        if (c->FAlign != alNone) continue;
        TRect r = c->GetBoundsRect();
        if (c->FAnchors.Contains(akRight)) {
            if (!c->FAnchors.Contains(akLeft)) r.Left += dw;
            r.Right += dw;
        }
        if (c->FAnchors.Contains(akBottom)) {
            if (!c->FAnchors.Contains(akTop)) r.Top += dh;
            r.Bottom += dh;
        }
        c->SetBoundsRect(r);
    }
    Realign();
}

void TWinControl::Realign() { AlignControls(); }

// Aligned children take their place along the edges in the order top, bottom, left, right;
// an alClient child takes what is left.
void TWinControl::AlignControls() {
    // A nested call made while children are being placed returns at once.
    if (FAligning) return;
    FAligning = true;
    TRect r = GetClientRect();
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : std::vector<TControl*>(FControls)) {
            if (c->FAlign != align || !c->FVisible) continue;
            // In a 200x100 client, a top child of height 20 gets (0,0,200,20), a left child of
            // width 50 gets (0,20,50,80), and a client child gets (50,20,150,80).
            const int32_t w = c->FWidth, h = c->FHeight;
            switch (align) {
                case alTop:
                    c->SetBounds(r.Left, r.Top, r.Width(), h);
                    // The strip advances by the height the child actually took, which can differ
                    // from the requested h.
                    r.Top += c->FHeight;
                    break;
                case alBottom:
                    c->SetBounds(r.Left, r.Bottom - h, r.Width(), h);
                    r.Bottom -= c->FHeight;
                    break;
                case alLeft:
                    c->SetBounds(r.Left, r.Top, w, r.Height());
                    r.Left += c->FWidth;
                    break;
                case alRight:
                    c->SetBounds(r.Right - w, r.Top, w, r.Height());
                    r.Right -= c->FWidth;
                    break;
                default:
                    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
            }
        }
    }
    FAligning = false;
}

}  // namespace qel
