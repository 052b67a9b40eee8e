#pragma once
// Controls: TControl (bounds, parent, visibility, font, colour, mouse handling and messages),
// TGraphicControl (no window of its own: paints on its parent's surface, clipped to its
// bounds), TWinControl (children in z-order, focus, keyboard) and TCustomControl.
//
// Painting. Every top-level control (a form, or a control without a parent) owns one surface,
// a bitmap of its size; all controls inside draw on it through their Canvas, which is bound to
// the control's place on that surface and clipped to the part of the control that shows. A
// control without a parent therefore always has a surface, so a picture can be taken of it.
// Invalidate marks a control for repainting when the application next processes messages (or
// Update is called); Repaint and Refresh repaint it at once; a component may also call its own
// Paint at any time. The surface is shown in the control's window (forms) after messages were
// processed.
//
// Mouse messages go to the topmost visible, enabled control under the pointer, with the
// pointer captured by the control a button was pressed on until all buttons are up. Keys go to
// the focused control of the form.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/messages.h"
#include "platform/core/classes.h"
#include "platform/core/typinfo.h"
#include "platform/graphics/graphics.h"

namespace qel {

class TWinControl;
class TPopupMenu;

// The cursor names as descriptions write them.
const TIdentMap& CursorIdents();

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TDragMode : uint8_t { dmManual, dmAutomatic };
enum TDragKind : uint8_t { dkDrag, dkDock };
enum TBiDiMode : uint8_t {
    bdLeftToRight,
    bdRightToLeft,
    bdRightToLeftNoAlign,
    bdRightToLeftReadingOnly
};
// Border styles of forms; controls with a border use bsNone and bsSingle.
enum TFormBorderStyle : uint8_t {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
using TBorderStyle = TFormBorderStyle;

// What a control does with the mouse: clicks (Click on a press and release over it), double
// clicks (DblClick; without, the second press counts as a plain one) and keeping the mouse
// while a button is down. csAcceptsControls: a form designer may put other controls inside it.
enum TControlStyleFlag : uint8_t {
    csCaptureMouse,
    csClickEvents,
    csDoubleClicks,
    csOpaque,
    csAcceptsControls
};
using TControlStyle = TSet<TControlStyleFlag>;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int32_t X, int32_t Y)>;
using TMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
// The wheel: WheelDelta 120 a notch, positive away from the user; MousePos in screen
// coordinates. A handler sets Handled to stop the platform's own handling and the parents'.
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
// Lines a notch of the wheel scrolls.
constexpr int32_t WheelScrollLines = 3;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Size limits of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
  public:
    int32_t MaxHeight = 0, MaxWidth = 0, MinHeight = 0, MinWidth = 0;
    void Assign(TPersistent* Source) override;
};

class TControl : public TComponent {
  public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    int32_t GetLeft() const { return FLeft; }
    int32_t GetTop() const { return FTop; }
    int32_t GetWidth() const { return FWidth; }
    int32_t GetHeight() const { return FHeight; }
    void SetLeft(int32_t value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int32_t value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int32_t value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int32_t value) { SetBounds(FLeft, FTop, FWidth, value); }
    // Moves and sizes the control (negative sizes count as 0) and repaints what it uncovers.
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    // Controls have no border outside their bounds: the client area is the whole control.
    TRect GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }
    int32_t GetClientWidth() const { return FWidth; }
    int32_t GetClientHeight() const { return FHeight; }
    void SetClientWidth(int32_t value) { SetWidth(value); }
    void SetClientHeight(int32_t value) { SetHeight(value); }
    // Screen position of the client's (0, 0), and conversions between the two.
    TPoint GetClientOrigin() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TWinControl* GetParent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    bool GetVisible() const { return FVisible; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all parents (a form: shown).
    virtual bool GetShowing() const;
    bool GetEnabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);

    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* value) { FFont->Assign(value); }
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    bool GetParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    const std::string& GetHint() const { return FHint; }
    void SetHint(const std::string& value) { FHint = value; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    bool GetParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);
    TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* value);
    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign value);
    TAnchors GetAnchors() const { return FAnchors; }
    void SetAnchors(TAnchors value) { FAnchors = value; }
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor value) { FCursor = value; }
    TSizeConstraints* GetConstraints() { return &FConstraints; }

    // The text of the control (a label's or button's caption, an edit's contents).
    std::string GetText() const { return GetTextBuf(); }
    void SetText(const std::string& value);
    std::string GetCaption() const { return GetText(); }
    void SetCaption(const std::string& value) { SetText(value); }

    TControlStyle ControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks};

    // Properties the platform stores for descendants to publish; they change no behaviour here.
    bool Ctl3D = true, ParentCtl3D = true, ParentBiDiMode = true, AutoSize = false;
    int32_t HelpContext = 0;
    TDragKind DragKind = dkDrag;
    TCursor DragCursor = crDrag;
    TDragMode DragMode = dmManual;
    TBiDiMode BiDiMode = bdLeftToRight;

    // Repaint later, when messages are next processed.
    virtual void Invalidate();
    // Repaint now: Invalidate, then Update.
    void Repaint();
    void Refresh() { Repaint(); }
    // Carry out the repaints pending for this control's surface now.
    virtual void Update();
    // The canvas bound to where this control shows (its own surface when it has no parent).
    TCanvas* GetCanvas();
    // The top-level control whose surface this control draws on.
    TControl* TopLevel();
    // The surface of a top-level control (nullptr for a control inside another).
    TBitmap* GetSurface();

    void BringToFront();
    void SendToBack();

    // Sends a message to WndProc and returns its result.
    int64_t Perform(uint32_t Msg, uint64_t WParam = 0, int64_t LParam = 0);
    // The message handler. Overrides handle what they want and call the inherited WndProc for
    // everything else (or also for what they handled, to keep the platform's handling).
    virtual void WndProc(TMessage& Message);

    bool GetMouseCapture() const;
    void SetMouseCapture(bool value);

    void Loaded() override;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;
    // The wheel turns over the control: OnMouseWheel first, then, unless it handled the turn,
    // OnMouseWheelUp or OnMouseWheelDown per whole notch. A turn no one handles goes on to the
    // parent.
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TMouseWheelUpDownEvent OnMouseWheelDown;

    // The mouse handlers WndProc calls; each fires its event. Click and DblClick are
    // public so that code may click a control.
    virtual void Click();
    virtual void DblClick();

  protected:
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    // The wheel handlers; each returns whether it handled the turn. DoMouseWheel fires
    // OnMouseWheel and, when that leaves the turn, DoMouseWheelUp/Down per whole notch (parts
    // of a notch add up). DoMouseHWheel handles a horizontal turn (positive: to the right).
    virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseHWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);

    // Paints the control during a repaint, with the canvas bound and clipped.
    virtual void PaintControl() {}
    virtual std::string GetTextBuf() const { return FText; }
    virtual void SetTextBuf(const std::string& value) { FText = value; }
    virtual void TextChanged() { Invalidate(); }
    virtual void FontChanged();
    virtual void ColorChanged() { Invalidate(); }
    virtual void VisibleChanged();
    virtual void EnabledChanged() { Invalidate(); }
    virtual void Resize();
    // Called with the parent's notification when the parent's font or colour changed.
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();
    virtual void ParentShowHintChanged();

    // Binds the canvas to the surface at origin (surface coordinates), clipped to clip.
    void BindCanvas(TBitmap* surface, TPoint origin, const TRect& clip);
    // Runs paint with Canvas bound to the surface (nullptr: left as bound now), as inside a
    // repaint: Canvas stays bound there while paint runs.
    void PaintOnSurface(TBitmap* surface, TPoint origin, const TRect& clip,
                        const std::function<void()>& paint);
    // Where this control lies on its top-level surface, and the part of it that shows there.
    TPoint SurfaceOrigin() const;
    TRect VisibleSurfaceRect() const;

    friend class TWinControl;
    friend struct ControlAccess;

    int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TWinControl* FParent = nullptr;
    bool FVisible = true;
    bool FEnabled = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    TColor FColor = clWindow;
    bool FParentColor = false;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TPopupMenu* FPopupMenu = nullptr;
    TAlign FAlign = alNone;
    TAnchors FAnchors = {akLeft, akTop};
    TCursor FCursor = crDefault;
    TSizeConstraints FConstraints;
    std::string FText;
    bool FClicked = false;          // a left press began on this control
    int32_t FWheelAccumulator = 0;  // the part of a notch turned so far

  private:
    void WheelMessage(TMessage& Message);
    // What a top-level control keeps for the controls on its surface.
    struct TopLevelState {
        std::unique_ptr<TBitmap> surface;
        TRect pending;  // union of the areas to repaint, surface coordinates
        bool hasPending = false;
        bool needsPresent = false;
        TControl* hover = nullptr;    // the control under the pointer
        TControl* capture = nullptr;  // the control holding the mouse
        TWinControl* focus = nullptr;
    };
    TopLevelState& Top();
    void ForgetInTopLevel(TControl* top);
    void ApplyParentFont();
    void ApplyParentColor();
    void FontObjectChanged();
    std::unique_ptr<TCanvas> FCanvas;
    TBitmap* FBoundSurface = nullptr;
    TPoint FBoundOrigin;
    TRect FBoundClip;
    bool FApplyingParent = false;
    bool FInPaintCycle = false;
    std::unique_ptr<TopLevelState> FTopState;  // only while top-level
};

class TGraphicControl : public TControl {
  public:
    explicit TGraphicControl(TComponent* AOwner);
    // Draws the control on Canvas; called by repaints, and by components whenever they like.
    virtual void Paint() {}

  protected:
    void PaintControl() override { Paint(); }
};

class TWinControl : public TControl {
  public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;  // destroys the child controls still inside it

    // Child controls from the bottom of the z-order to the top.
    int GetControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* GetControl(int Index) const;
    const std::vector<TControl*>& Controls() const { return FControls; }
    // The topmost child control at p (client coordinates) that shows; with allLevels the
    // deepest one. Disabled controls are skipped unless allowDisabled.
    TControl* ControlAtPos(TPoint p, bool allowDisabled, bool allLevels = false) const;
    bool ContainsControl(const TControl* control) const;

    bool GetTabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }
    int32_t GetTabOrder() const;
    void SetTabOrder(int32_t value);
    // Showing, enabled, and inside enabled parents.
    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    // Whether the control handles key itself when focused, so that the form does not use it
    // for its own purposes (Tab moves the focus; Enter and Escape click the Default and Cancel
    // buttons).
    virtual bool WantsDialogKey(uint16_t key) const { return false; }

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    void WndProc(TMessage& Message) override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    // Lays out the aligned children again.
    void Realign();

    // The key handlers WndProc calls; each fires its event first. Setting Key to 0 stops the
    // handling that would follow.
    virtual void KeyDown(uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void KeyUp(uint16_t& Key, TShiftState Shift);

  protected:
    virtual void DoEnter();
    virtual void DoExit();
    // Paints what the control itself shows, after its background was filled with Color.
    virtual void PaintWindow() {}
    void PaintControl() override;
    void FontChanged() override;
    void ColorChanged() override;
    void ParentShowHintChanged() override;
    virtual void AlignControls();

    friend class TControl;
    friend struct ControlAccess;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    std::vector<TControl*> FControls;
    bool FTabStop = false;
    int32_t FTabOrder = -1;  // -1: in the order the controls were placed

  private:
    bool FAligning = false;
};

class TCustomControl : public TWinControl {
  public:
    explicit TCustomControl(TComponent* AOwner);
    virtual void Paint() {}

  protected:
    void PaintWindow() override { Paint(); }
};

// A picture of the control as it shows now (its surface part, with everything on top of it),
// after pending repaints were carried out. Save it with SaveToFile("x.png").
std::unique_ptr<TBitmap> CaptureControl(TControl& control);

// The form the control sits on, or nullptr.
class TCustomForm;
TCustomForm* GetParentForm(TControl* control);

// The control that has the keyboard focus in the active form, or nullptr.
TWinControl* FindFocusedControl();

}  // namespace qel
