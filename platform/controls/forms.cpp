#include "platform/controls/forms.h"

#include <algorithm>

#include "platform/controls/controls_internal.h"
#include "platform/controls/forms_internal.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/wndtargets.h"
#include "platform/graphics/graphics_internal.h"
#include "platform/raster/raster.h"

namespace qel {

TScreen* Screen = new TScreen(nullptr);

namespace {

constexpr int32_t kDefaultFormWidth = 320;
constexpr int32_t kDefaultFormHeight = 240;

std::vector<TCustomForm*>& releasedForms() {
    static auto* list = new std::vector<TCustomForm*>;
    return *list;
}

// The forms shown modally, the innermost last: keys typed in any window go to it.
std::vector<TCustomForm*>& modalForms() {
    static auto* list = new std::vector<TCustomForm*>;
    return *list;
}

bool isMouse(backend::EventKind k) {
    using backend::EventKind;
    return k == EventKind::MouseMove || k == EventKind::ButtonDown || k == EventKind::ButtonUp ||
           k == EventKind::DoubleClick || k == EventKind::MouseLeave;
}

bool isKey(backend::EventKind k) {
    using backend::EventKind;
    return k == EventKind::KeyDown || k == EventKind::KeyUp || k == EventKind::Char;
}

void present(TCustomForm& form) {
    TBitmap* surface = form.GetSurface();
    if (!surface || surface->Empty()) return;
    const raster::Surface& s = GraphicsAccess::ReadSurface(*surface);
    backend::Current().Present(form.GetHandle(), s.pixels.data(), s.width, s.height, s.width);
}

}  // namespace

void FormsIdle() {
    ControlAccess::FlushAllPaints();
    for (int i = 0; i < Screen->GetFormCount(); ++i) {
        TCustomForm* form = Screen->GetForm(i);
        if (form->GetHandle() && form->GetVisible() && ControlAccess::TakeNeedsPresent(*form))
            present(*form);
    }
    std::vector<TCustomForm*> released;
    released.swap(releasedForms());
    for (TCustomForm* form : released) delete form;
}

class TCustomForm::Receiver : public wndtargets::Target {
  public:
    explicit Receiver(TCustomForm& form) : form_(form) {}
    void HandleEvent(const backend::Event& event) override { form_.HandleEvent(event); }

  private:
    TCustomForm& form_;
};

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    FVisible = false;
    FColor = clBtnFace;
    FWidth = kDefaultFormWidth;
    FHeight = kDefaultFormHeight;
    ControlStyle = ControlStyle + TControlStyle{csAcceptsControls};
    Screen->FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
    if (Application->FMainForm == this) Application->FMainForm = nullptr;
    std::erase(Screen->FForms, this);
    std::erase(releasedForms(), this);
    if (FHandle) {
        wndtargets::Unregister(FHandle);
        backend::Current().DestroyWindow(FHandle);
    }
    delete FReceiver;
}

void TCustomForm::CreateHandle() {
    if (FHandle) return;
    backend::WindowDesc desc;
    desc.Caption = GetText();
    desc.Left = FLeft;
    desc.Top = FTop;
    desc.Width = FWidth;
    desc.Height = FHeight;
    desc.Popup = FPopupWindow;
    desc.Passive = FPassiveWindow;
    FHandle = backend::Current().CreateWindow(desc);
    if (!FReceiver) FReceiver = new Receiver(*this);
    wndtargets::Register(FHandle, FReceiver);
}

void TCustomForm::PlaceOnShow() {
    if (FPosition != poScreenCenter && FPosition != poDesktopCenter &&
        FPosition != poMainFormCenter && FPosition != poOwnerFormCenter)
        return;
    int32_t w = 0, h = 0;
    backend::Current().ScreenSize(w, h);
    SetBounds((w - FWidth) / 2, (h - FHeight) / 2, FWidth, FHeight);
}

void TCustomForm::Show() {
    std::erase(Screen->FForms, this);  // the form shown last is the active one
    Screen->FForms.push_back(this);
    SetVisible(true);
}

void TCustomForm::Loaded() {
    TWinControl::Loaded();
    if (FVisible) VisibleChanged();
}

void TCustomForm::VisibleChanged() {
    if (GetComponentState().Contains(csLoading)) return;
    if (FVisible) {
        PlaceOnShow();
        CreateHandle();
        ControlAccess::MarkWholePending(*this);
        backend::Current().ShowWindow(FHandle, true);
        if (OnShow) OnShow(this);
    } else {
        if (FHandle) backend::Current().ShowWindow(FHandle, false);
        if (OnHide) OnHide(this);
    }
}

void TCustomForm::TextChanged() {
    if (FHandle) backend::Current().SetWindowCaption(FHandle, GetText());
}

void TCustomForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (FHandle) backend::Current().SetWindowBounds(FHandle, FLeft, FTop, FWidth, FHeight);
}

void TCustomForm::PaintWindow() {
    if (OnPaint) OnPaint(this);
}

TWinControl* TCustomForm::GetActiveControl() const {
    return ControlAccess::FocusOf(*const_cast<TCustomForm*>(this));
}

void TCustomForm::SetActiveControl(TWinControl* value) {
    if (value && !ContainsControl(value)) throw Exception("The active control must be on the form");
    if (value)
        value->SetFocus();
    else
        ControlAccess::SetFocusOf(*this, nullptr);
}

void TCustomForm::SelectNext(TWinControl* current, bool forward) {
    std::vector<TWinControl*> order;
    std::vector<TWinControl*> pending = {this};
    while (!pending.empty()) {
        TWinControl* w = pending.back();
        pending.pop_back();
        std::vector<TWinControl*> children;
        for (TControl* c : w->Controls())
            if (auto* cw = dynamic_cast<TWinControl*>(c)) children.push_back(cw);
        std::stable_sort(children.begin(), children.end(), [](TWinControl* a, TWinControl* b) {
            return a->GetTabOrder() < b->GetTabOrder();
        });
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
        if (w != this && w->GetTabStop() && w->CanFocus()) order.push_back(w);
    }
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), current);
    size_t index = 0;
    if (it != order.end()) {
        const size_t pos = static_cast<size_t>(it - order.begin());
        index = forward ? (pos + 1) % order.size() : (pos + order.size() - 1) % order.size();
    } else if (!forward) {
        index = order.size() - 1;
    }
    order[index]->SetFocus();
}

namespace {
TButton* findButton(TWinControl& w, bool cancel) {
    for (TControl* c : w.Controls()) {
        if (auto* b = dynamic_cast<TButton*>(c))
            if ((cancel ? b->Cancel : b->Default) && b->GetVisible() && b->GetEnabled()) return b;
        if (auto* inner = dynamic_cast<TWinControl*>(c))
            if (TButton* b = findButton(*inner, cancel)) return b;
    }
    return nullptr;
}
}  // namespace

// Keys the focused control left alone: Tab moves the focus, Enter and Escape click the form's
// Default and Cancel buttons.
void TCustomForm::DialogKey(TWinControl* focused, uint16_t key, uint32_t keys) {
    if (key == VK_TAB && !(keys & MK_CONTROL)) return SelectNext(focused, !(keys & MK_SHIFT));
    if (key != VK_RETURN && key != VK_ESCAPE) return;
    if (TButton* b = findButton(*this, key == VK_ESCAPE)) b->Click();
}

// The window shows the cursor of the control under the pointer.
void TCustomForm::ShowHoverCursor() {
    TControl* hover = ControlAccess::HoverOf(*this);
    const TCursor cursor = hover ? hover->GetCursor() : crDefault;
    if (!FHandle || cursor == FShownCursor) return;
    FShownCursor = cursor;
    backend::Current().SetWindowCursor(FHandle, cursor);
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

void TCustomForm::Close() {
    if (FModal) {
        if (CloseQuery()) FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    if (Application->FMainForm == this) Application->Terminate();
    if (action == caFree)
        Release();
    else
        Hide();
}

void TCustomForm::Release() {
    Hide();
    if (std::find(releasedForms().begin(), releasedForms().end(), this) == releasedForms().end())
        releasedForms().push_back(this);
}

TModalResult TCustomForm::ShowModal() {
    if (FVisible || FModal) throw Exception("Cannot make a visible window modal");
    FModalResult = mrNone;
    FModal = true;
    modalForms().push_back(this);
    struct ModalEnd {
        TCustomForm& form;
        ~ModalEnd() {
            std::erase(modalForms(), &form);
            form.FModal = false;
            form.Hide();
        }
    } modalEnd{*this};
    Show();
    if (auto answer = backend::Current().RunModal(*this)) {
        FModalResult = *answer;
    } else if (!backend::Current().Interactive()) {
        // No user will ever answer: a result the form did not set itself is a cancel.
        if (FModalResult == mrNone) FModalResult = mrCancel;
    } else {
        while (FModalResult == mrNone) {
            Application->HandleMessage();
            if (Application->GetTerminated() || !FVisible) FModalResult = mrCancel;
        }
    }
    TCloseAction action = caHide;
    DoClose(action);
    return FModalResult;
}

void TCustomForm::HandleEvent(const backend::Event& event) {
    using backend::EventKind;
    if (isMouse(event.Kind)) {
        ControlAccess::RouteMouse(*this, event.Kind, event.X, event.Y, event.Button, event.Keys);
        return ShowHoverCursor();
    }
    if (event.Kind == EventKind::Wheel)
        return ControlAccess::RouteWheel(*this, event.X, event.Y, event.Delta, event.Horizontal,
                                         event.Keys);
    if (isKey(event.Kind)) {
        if (!modalForms().empty() && modalForms().back() != this)
            return modalForms().back()->HandleEvent(event);
        if (KeyPreview && event.Kind == EventKind::KeyDown) {
            uint16_t key = event.Key;
            KeyDown(key, KeysToShiftState(event.Keys));
            if (!key) return;
        }
        TWinControl* before = GetActiveControl();
        const bool wanted = before && before->WantsDialogKey(event.Key);
        const uint16_t key =
            ControlAccess::RouteKey(*this, event.Kind, event.Key, event.Char, event.Keys);
        if (event.Kind == EventKind::KeyDown && key && !wanted) DialogKey(before, key, event.Keys);
        return;
    }
    switch (event.Kind) {
        case EventKind::Exposed:
            ControlAccess::MarkWholePending(*this);
            break;
        case EventKind::Resize:
            SetBounds(FLeft, FTop, event.X, event.Y);
            break;
        case EventKind::Close:
            Close();
            break;
        default:
            break;
    }
}

void TScreen::SetCursor(TCursor value) {
    FCursor = value;
    backend::Current().SetCursor(value);
}

int32_t TScreen::GetWidth() const {
    int32_t w = 0, h = 0;
    backend::Current().ScreenSize(w, h);
    return w;
}

int32_t TScreen::GetHeight() const {
    int32_t w = 0, h = 0;
    backend::Current().ScreenSize(w, h);
    return h;
}

TCustomForm* TScreen::GetForm(int Index) const {
    if (Index < 0 || Index >= GetFormCount()) return nullptr;
    return FForms[static_cast<size_t>(Index)];
}

TCustomForm* TScreen::GetActiveForm() const {
    for (auto it = FForms.rbegin(); it != FForms.rend(); ++it)
        if ((*it)->GetVisible()) return *it;
    return nullptr;
}

TWinControl* TScreen::GetActiveControl() const {
    TCustomForm* form = GetActiveForm();
    return form ? form->GetActiveControl() : nullptr;
}

TCustomForm* GetParentForm(TControl* control) {
    return control ? dynamic_cast<TCustomForm*>(control->TopLevel()) : nullptr;
}

TWinControl* FindFocusedControl() { return Screen->GetActiveControl(); }

}  // namespace qel
