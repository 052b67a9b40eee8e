#pragma once
// Standard controls: edit fields and memos, labels, push buttons and combo boxes. They paint
// themselves plainly; the keyboard and mouse work as users expect from these controls.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"
#include "platform/core/stringlist.h"

namespace qel {

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
struct TScrollBarParts;

// A text field. Positions (SelStart, the caret) count characters from 0. Every change of the
// text, typed or set, calls Change, which fires OnChange; setting Text puts the caret at the
// start, as the platform's edit fields do. Typing: printable characters replace the selection,
// Backspace and Delete remove, Left/Right/Home/End move the caret (with Shift: the selection),
// Ctrl+A selects all, Ctrl+C/X/V copy, cut and paste through the clipboard. The mouse: a click
// places the caret, a drag selects, a double click selects a word and a third click soon after
// at the same place the line.
class TCustomEdit : public TWinControl {
  public:
    explicit TCustomEdit(TComponent* AOwner);

    int32_t GetSelStart() const;
    void SetSelStart(int32_t value);  // also the caret; clears the selection
    int32_t GetSelLength() const;
    void SetSelLength(int32_t value);  // from SelStart; the caret goes to its end
    std::string GetSelText() const;
    void SetSelText(const std::string& value);  // replaces the selection
    void SelectAll();
    void ClearSelection() { SetSelText(""); }
    void Clear() { SetText(""); }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // Where typing goes: the caret (the end of the selection that moves).
    int32_t GetCaretPos() const { return FCaret; }

    bool GetAutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    int32_t GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(int32_t value);  // 0: no limit
    char GetPasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char value);
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    TEditCharCase GetCharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);
    bool GetModified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

    TNotifyEvent OnChange;

  protected:
    virtual void Change();
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void DblClick() override;
    void WndProc(TMessage& Message) override;
    void PaintWindow() override;
    void SetTextBuf(const std::string& value) override;
    void TextChanged() override;

    // Replaces the selection by s as typing does (read-only, MaxLength and CharCase apply).
    void TypeText(const std::string& s);
    // After the user or SetSelText changed the text: marks it modified, repaints, Change.
    virtual void EditChanged();
    void DeleteChar(bool forward);
    int32_t PrevPos(int32_t pos) const;
    int32_t NextPos(int32_t pos) const;
    void PaintRun(TCanvas& c, const TRect& area, int32_t x, int32_t y, const std::string& text,
                  int32_t selStart, int32_t selEnd);
    void PaintCaret(TCanvas& c, int32_t x, int32_t y, int32_t height);
    // Moves the caret; with extend the selection's anchor stays.
    void MoveCaret(int32_t pos, bool extend);
    // Selects the caret's line (the whole text of a single-line field).
    virtual void SelectLine() { SelectAll(); }
    virtual int32_t PositionAt(int32_t x, int32_t y);
    std::string DisplayText() const;
    virtual void PaintText(TCanvas& canvas, const TRect& area);
    TRect TextArea() const;

    int32_t FAnchor = 0;  // the end of the selection that stays
    int32_t FCaret = 0;   // the end that moves
    int32_t FScrollX = 0;
    bool FMultiLine = false;

  private:
    bool FAutoSelect = true;
    TBorderStyle FBorderStyle = bsSingle;
    bool FReadOnly = false;
    int32_t FMaxLength = 0;
    char FPasswordChar = 0;
    bool FHideSelection = true;
    TEditCharCase FCharCase = ecNormal;
    bool FModified = false;
    bool FMouseSelecting = false;
    // The last double click, for telling a triple click.
    bool FDoubleClicked = false;
    uint64_t FDoubleClickTime = 0;
    TPoint FDoubleClickAt;
    bool IsTripleClick(int32_t X, int32_t Y) const;
};

class TEdit : public TCustomEdit {
  public:
    using TCustomEdit::TCustomEdit;
};

// A text field of several lines; Lines and Text (lines joined by CR LF) show the same text.
class TCustomMemo : public TCustomEdit {
  public:
    explicit TCustomMemo(TComponent* AOwner);
    TStrings* GetLines() { return &FLines; }
    void SetLines(TStrings* value) { FLines.Assign(value); }
    bool GetWantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value) { FWantReturns = value; }
    bool GetWantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value) { FWantTabs = value; }
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value) { FWordWrap = value; }
    TScrollStyle ScrollBars = ssNone;
    TAlignment Alignment = taLeftJustify;
    // Line and column of the caret, from 0.
    TPoint GetCaretPoint() const;
    // The first line shown; the wheel scrolls it WheelScrollLines a notch, and moving the
    // caret scrolls the caret's line into view.
    int32_t GetTopLine() const { return FTopLine; }
    void SetTopLine(int32_t value);  // kept within the lines
    bool WantsDialogKey(uint16_t key) const override {
        return (key == VK_RETURN && FWantReturns) || (key == VK_TAB && FWantTabs);
    }

  protected:
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void TextChanged() override;
    void EditChanged() override;
    int32_t PositionAt(int32_t x, int32_t y) override;
    void PaintText(TCanvas& canvas, const TRect& area) override;
    void SelectLine() override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

  private:
    int32_t LineHeight();
    int32_t VisibleLines();
    void ScrollCaretInView(int32_t visible);
    void LinesChanged();
    void SyncLines();
    int32_t LineStart(int32_t line) const;
    int32_t LineLength(int32_t line) const;
    int32_t LineCount() const;
    TStrings FLines;
    bool FSyncing = false;
    bool FWantReturns = true, FWantTabs = false, FWordWrap = true;
    int32_t FTopLine = 0;
    int32_t FShownCaret = -1;  // the caret when last painted
};

class TMemo : public TCustomMemo {
  public:
    using TCustomMemo::TCustomMemo;
};

class TCustomLabel : public TGraphicControl {
  public:
    explicit TCustomLabel(TComponent* AOwner);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool GetAutoSize() const { return AutoSize; }
    void SetAutoSize(bool value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool GetShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    TWinControl* FocusControl = nullptr;
    void Paint() override;

    void Loaded() override;

  protected:
    void TextChanged() override;
    void FontChanged() override;
    void AdjustBounds();
    std::string ShownText() const;
    std::vector<std::string> Lines(TCanvas& c) const;

  private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FTransparent = false, FWordWrap = false, FShowAccelChar = true;
};

class TLabel : public TCustomLabel {
  public:
    using TCustomLabel::TCustomLabel;
};

// A push button. Clicking it sets its form's ModalResult to the button's ModalResult (when not
// mrNone), which ends a modal form; Space and Enter click the focused button.
class TButton : public TWinControl {
  public:
    explicit TButton(TComponent* AOwner);
    TModalResult ModalResult = mrNone;
    bool Default = false;  // Enter anywhere on the form clicks it
    bool Cancel = false;   // Escape anywhere on the form clicks it
    void Click() override;
    bool WantsDialogKey(uint16_t key) const override;

  protected:
    void PaintWindow() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyUp(uint16_t& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

  private:
    bool FPressed = false;
};

// A check box: a box with a tick and its caption to the right. A click on it, or Space while it
// has the focus, toggles Checked and calls Click; setting Checked from code fires nothing.
class TCheckBox : public TWinControl {
  public:
    explicit TCheckBox(TComponent* AOwner);
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool value);
    void Toggle();

  protected:
    void PaintWindow() override;
    void KeyUp(uint16_t& Key, TShiftState Shift) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

  private:
    bool FChecked = false;
};

enum TComboBoxStyle : uint8_t {
    csDropDown,
    csSimple,
    csDropDownList,
    csOwnerDrawFixed,
    csOwnerDrawVariable
};
enum TOwnerDrawStateFlag : uint8_t {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odReserved1,
    odReserved2,
    odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;
using TDrawItemEvent = std::function<void(TWinControl* Control, int32_t Index, const TRect& Rect,
                                          TOwnerDrawState State)>;

class TCustomComboBox;

// The list of a dropped-down combo box: a popup window whose rows the combo box draws. A list
// with more items than rows shows a scroll bar at its right: its arrows scroll a row, the track
// a page, and its thumb drags; the wheel scrolls WheelScrollLines rows a notch.
class TComboListWindow : public TCustomForm {
  public:
    static constexpr int32_t ScrollBarWidth = 16;
    explicit TComboListWindow(TCustomComboBox& combo);
    // The row of the item shown at y (client coordinates), or -1.
    int32_t ItemAt(int32_t y) const;
    int32_t TopIndex = 0;
    int32_t HotIndex = -1;
    // The combo box closed this list; it no longer refers to it.
    void Detach() { FCombo = nullptr; }
    // Rows that show, and whether the list needs its scroll bar.
    int32_t RowCount() const;
    bool HasScrollBar() const;
    void SetTopIndex(int32_t value);  // kept within the items
    void ScrollInView(int32_t index);
    // The scroll bar's parts, client coordinates; empty without a scroll bar.
    TRect ScrollBarRect() const;
    TRect ThumbRect() const;

  protected:
    void PaintWindow() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

  private:
    int32_t ItemCount() const;
    int32_t MaxTopIndex() const;
    int32_t ItemsRight() const;
    TScrollBarParts ScrollBarParts() const;
    void ScrollBarDown(int32_t Y);
    TCustomComboBox* FCombo;
    int32_t FDragOffset = -1;  // where the thumb was grabbed, -1 while not dragging
    bool FScrollBarPress = false;
};

// A combo box. Items are drawn by DrawItem, on Canvas prepared for the item's state (selected
// items get the highlight colours); owner-drawn styles fire OnDrawItem instead of writing the
// text. A click on the closed box (on its button for csDropDown) calls DropDown and opens the
// list; choosing an item there, or Up/Down on the closed box, selects it and calls Click and
// Change. Setting ItemIndex from code fires nothing.
class TCustomComboBox : public TWinControl {
  public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* GetItems() { return &FItems; }
    void SetItems(TStrings* value) { FItems.Assign(value); }
    int32_t GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(int32_t value);  // -1 selects nothing; out of range selects nothing
    TComboBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TComboBoxStyle value);
    int32_t GetDropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int32_t value) { FDropDownCount = value; }
    int32_t GetItemHeight() const;  // from the font unless set
    void SetItemHeight(int32_t value);
    bool IsItemHeightStored() const { return FItemHeight > 0; }
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool value);
    int32_t GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(int32_t value) { FMaxLength = value; }
    bool GetDroppedDown() const { return FList != nullptr; }
    void SetDroppedDown(bool value);
    // The open list, or nullptr while the box is closed.
    TComboListWindow* GetListWindow() const { return FList; }

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TNotifyEvent OnSelect;
    TDrawItemEvent OnDrawItem;

    // Draws item Index in Rect; the default writes the item's text (owner-drawn styles fire
    // OnDrawItem instead).
    virtual void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State);
    // Called when the list is about to open; fires OnDropDown.
    virtual void DropDown();
    virtual void CloseUp();
    virtual void Change();
    virtual void Select();
    bool WantsDialogKey(uint16_t key) const override;
    // Draws one item with the canvas bound to the given surface part (nullptr: where it is
    // bound now) and prepared for state.
    void PaintItem(TBitmap* surface, TPoint origin, const TRect& clip, int32_t index,
                   const TRect& rect, TOwnerDrawState state);
    // The user chose an item of the list: selects it, closes the list, Click and Change.
    void ChooseItem(int32_t index);

  protected:
    void PaintWindow() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void SetTextBuf(const std::string& value) override;
    void TextChanged() override;
    bool IsOwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
    TRect ButtonRect() const;

  private:
    void ItemsChanged();
    void SelectByUser(int32_t index);
    TStringList FItems;
    int32_t FItemIndex = -1;
    TComboBoxStyle FStyle = csDropDown;
    int32_t FDropDownCount = 8;
    int32_t FItemHeight = 0;  // 0: from the font
    bool FSorted = false;
    int32_t FMaxLength = 0;
    TComboListWindow* FList = nullptr;
};

class TComboBox : public TCustomComboBox {
  public:
    using TCustomComboBox::TCustomComboBox;
};

// Draws the sunken double frame of edit fields and lists inside r.
void DrawSunkenFrame(TCanvas& canvas, const TRect& r);
// Draws a raised (or, pressed, sunken) button face filling r.
void DrawButtonFace(TCanvas& canvas, const TRect& r, bool pressed);

}  // namespace qel
