/*
 * Implements a text edit, together with the sunken frame drawing it shares with other controls.
 * The selection is the pair FAnchor and FCaret, where FCaret is the moving end; GetSelStart and
 * GetSelLength derive from them. Every text change goes through SetSelText and EditChanged, which
 * sets FModified and fires Change. Keys, characters, clipboard commands and clicks map onto
 * MoveCaret, TypeText, DeleteChar and the selection helpers. Painting measures the caret's x,
 * adjusts FScrollX so the caret stays visible, then draws the text in up to three runs around the
 * selection.
 */
#include <algorithm>
#include <cctype>

#include "platform/backend/backend.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/stdctrls.h"

namespace qel {

namespace {

constexpr int32_t kDefaultEditWidth = 121;
constexpr int32_t kDefaultEditHeight = 21;
constexpr int32_t kFrame = 2;
constexpr int32_t kMargin = 1;

// Returns the size as int32_t, so it compares directly with the int32_t caret positions.
int32_t len(const std::string& s) { return static_cast<int32_t>(s.size()); }

bool isWordChar(char c) {
    // Any byte from 0xC0 upward also counts as part of a word.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0xC0;
}

}  // namespace

void DrawSunkenFrame(TCanvas& canvas, const TRect& r) {
    TPen* pen = canvas.GetPen();
    const TColor old = pen->GetColor();
    const auto frame = [&](TColor topLeft, TColor bottomRight, int32_t inset) {
        const int32_t l = r.Left + inset, t = r.Top + inset;
        const int32_t rr = r.Right - 1 - inset, b = r.Bottom - 1 - inset;
        pen->SetColor(topLeft);
        canvas.Polyline({Point(l, b), Point(l, t), Point(rr, t)});
        pen->SetColor(bottomRight);
        canvas.Polyline({Point(rr, t), Point(rr, b), Point(l - 1, b)});
    };
    // An outer ring of shadow and highlight and an inner ring of dark shadow and face make the
    // two-pixel sunken edge, matching kFrame.
    frame(clBtnShadow, clBtnHighlight, 0);
    frame(cl3DDkShadow, clBtnFace, 1);
    pen->SetColor(old);
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = kDefaultEditWidth;
    FHeight = kDefaultEditHeight;
    FTabStop = true;
    FCursor = crIBeam;
}

int32_t TCustomEdit::GetSelStart() const { return std::min(FAnchor, FCaret); }

// Example: anchor 7 and caret 3 give start 3 and length 4.
int32_t TCustomEdit::GetSelLength() const { return std::abs(FCaret - FAnchor); }

void TCustomEdit::SetSelStart(int32_t value) {
    value = std::clamp(value, 0, len(FText));
    FAnchor = FCaret = value;
    Invalidate();
}

void TCustomEdit::SetSelLength(int32_t value) {
    const int32_t start = GetSelStart();
    FAnchor = start;
    // The anchor moves to the start and the caret goes to the right end. A negative length counts
    // as 0.
    FCaret = std::clamp(start + std::max(value, 0), 0, len(FText));
    Invalidate();
}

std::string TCustomEdit::GetSelText() const {
    return FText.substr(static_cast<size_t>(GetSelStart()), static_cast<size_t>(GetSelLength()));
}

void TCustomEdit::SelectAll() {
    FAnchor = 0;
    FCaret = len(FText);
    Invalidate();
}

void TCustomEdit::SetSelText(const std::string& value) {
    const int32_t start = GetSelStart();
    FText.replace(static_cast<size_t>(start), static_cast<size_t>(GetSelLength()), value);
    // The caret lands just after the inserted text, with nothing selected.
    FAnchor = FCaret = start + len(value);
    EditChanged();
}

void TCustomEdit::EditChanged() {
    // Only edits made through this path set FModified; SetTextBuf does not.
    FModified = true;
    Invalidate();
    Change();
}

void TCustomEdit::TypeText(const std::string& s) {
    if (FReadOnly) return;
    std::string typed = s;
    // Case conversion happens before the length limit, so the limit counts the converted text.
    if (FCharCase == ecUpperCase) typed = UpperCase(typed);
    if (FCharCase == ecLowerCase) typed = LowerCase(typed);
    if (FMaxLength > 0) {
        // The selection counts as free space because it will be replaced. Example: max 10, text 9,
        // selection 2 gives room 3. A full field with no selection accepts nothing.
        const int32_t room = FMaxLength - (len(FText) - GetSelLength());
        if (room <= 0) return;
        if (len(typed) > room) typed.resize(static_cast<size_t>(room));
    }
    SetSelText(typed);
}

// A line break (CR LF) counts as one step.
int32_t TCustomEdit::PrevPos(int32_t pos) const {
    // A CR LF pair just before pos is stepped over as a single position.
    if (pos >= 2 && FText.compare(static_cast<size_t>(pos - 2), 2, "\r\n") == 0) return pos - 2;
    return std::max(pos - 1, 0);
}

int32_t TCustomEdit::NextPos(int32_t pos) const {
    if (pos + 2 <= len(FText) && FText.compare(static_cast<size_t>(pos), 2, "\r\n") == 0)
        return pos + 2;
    return std::min(pos + 1, len(FText));
}

void TCustomEdit::DeleteChar(bool forward) {
    if (FReadOnly) return;
    // With no selection, the anchor moves one step to cover the neighbouring character, which is
    // then deleted. At either end of the text the step goes nowhere, so nothing is deleted.
    if (GetSelLength() == 0) FAnchor = forward ? NextPos(FCaret) : PrevPos(FCaret);
    if (GetSelLength() > 0) SetSelText("");
}

void TCustomEdit::CopyToClipboard() {
    // Password fields never copy their text.
    if (GetSelLength() > 0 && !FPasswordChar) Clipboard()->SetAsText(GetSelText());
}

void TCustomEdit::CutToClipboard() {
    if (FReadOnly || FPasswordChar) return;
    CopyToClipboard();
    if (GetSelLength() > 0) SetSelText("");
}

void TCustomEdit::PasteFromClipboard() {
    if (!Clipboard()->HasFormat(CF_TEXT)) return;
    std::string text = Clipboard()->GetAsText();
    // When FMultiLine is off, only the text up to the first CR or LF is kept. Text without a break
    // is kept whole.
    if (!FMultiLine) text = text.substr(0, text.find_first_of("\r\n"));
    TypeText(text);
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
    FBorderStyle = value;
    Invalidate();
}

// Negative values become 0, which TypeText treats as no limit.
void TCustomEdit::SetMaxLength(int32_t value) { FMaxLength = std::max(value, 0); }

void TCustomEdit::SetPasswordChar(char value) {
    FPasswordChar = value;
    Invalidate();
}

void TCustomEdit::SetHideSelection(bool value) {
    FHideSelection = value;
    Invalidate();
}

void TCustomEdit::SetCharCase(TEditCharCase value) {
    FCharCase = value;
    // Existing text is converted through SetText when the case mode becomes upper or lower.
    if (value == ecUpperCase) SetText(UpperCase(FText));
    if (value == ecLowerCase) SetText(LowerCase(FText));
}

void TCustomEdit::SetTextBuf(const std::string& value) {
    // Replaces the text with the caret and scroll at the start, without setting FModified.
    FText = value;
    FAnchor = FCaret = 0;
    FScrollX = 0;
}

void TCustomEdit::TextChanged() {
    Invalidate();
    Change();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::MoveCaret(int32_t pos, bool extend) {
    FCaret = std::clamp(pos, 0, len(FText));
    if (!extend) FAnchor = FCaret;
    Invalidate();
}

void TCustomEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    const bool extend = Shift.Contains(ssShift);
    // Left or Right with a selection and no Shift jumps to that edge of the selection instead of
    // moving.
    const bool collapse = GetSelLength() > 0 && !extend;
    switch (Key) {
        case VK_LEFT:
            return MoveCaret(collapse ? GetSelStart() : PrevPos(FCaret), extend);
        case VK_RIGHT:
            return MoveCaret(collapse ? GetSelStart() + GetSelLength() : NextPos(FCaret), extend);
        case VK_HOME:
            return MoveCaret(0, extend);
        case VK_END:
            return MoveCaret(len(FText), extend);
        case VK_DELETE:
            // Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes.
            if (Shift.Contains(ssShift)) return CutToClipboard();
            return DeleteChar(true);
        case VK_INSERT:
            if (Shift.Contains(ssCtrl)) return CopyToClipboard();
            if (Shift.Contains(ssShift)) return PasteFromClipboard();
            return;
        default:
            return;
    }
}

void TCustomEdit::KeyPress(char& Key) {
    TWinControl::KeyPress(Key);
    switch (Key) {
        // These keys are ignored. The cases below take the control codes for Ctrl+A, Ctrl+C,
        // Ctrl+V and Ctrl+X.
        case 0:
        case '\r':
        case '\t':
        case '\x1b':
            return;
        case '\b':
            return DeleteChar(false);
        case '\x01':
            return SelectAll();
        case '\x03':
            return CopyToClipboard();
        case '\x16':
            return PasteFromClipboard();
        case '\x18':
            return CutToClipboard();
        default:
            // Any other byte from 32 upward is typed as one character.
            if (static_cast<unsigned char>(Key) >= 32) TypeText(std::string(1, Key));
    }
}

void TCustomEdit::WndProc(TMessage& Message) {
    // Tabbing (or code) into a field selects its text; a click then places the caret.
    if (Message.Msg == WM_SETFOCUS && FAutoSelect && !FMultiLine) SelectAll();
    TWinControl::WndProc(Message);
}

bool TCustomEdit::IsTripleClick(int32_t X, int32_t Y) const {
    // A third press counts as a triple click only within DoubleClickMs and DoubleClickDistance of
    // the recorded double click.
    return FDoubleClicked && backend::Current().Now() - FDoubleClickTime <= DoubleClickMs &&
           std::abs(X - FDoubleClickAt.X) <= DoubleClickDistance &&
           std::abs(Y - FDoubleClickAt.Y) <= DoubleClickDistance;
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    // The second press of a double click only records its time and place; DblClick does the word
    // selection.
    if (Button == mbLeft && Shift.Contains(ssDouble)) {
        FDoubleClicked = true;
        FDoubleClickTime = backend::Current().Now();
        FDoubleClickAt = Point(X, Y);
    } else if (Button == mbLeft && IsTripleClick(X, Y)) {
        FDoubleClicked = false;
        SelectLine();
    } else if (Button == mbLeft) {
        FDoubleClicked = false;
        // A plain click places the caret, extends the selection when Shift is held, and starts
        // drag selection.
        MoveCaret(PositionAt(X, Y), Shift.Contains(ssShift));
        FMouseSelecting = true;
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomEdit::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    // Drag selection ends as soon as a move arrives without the left button held.
    FMouseSelecting = FMouseSelecting && Shift.Contains(ssLeft);
    if (FMouseSelecting) MoveCaret(PositionAt(X, Y), true);
    TWinControl::MouseMove(Shift, X, Y);
}

void TCustomEdit::DblClick() {
    // Word bounds are scanned outward from the caret. With no word characters on either side, the
    // selection is empty.
    int32_t start = std::min(FCaret, len(FText)), end = start;
    while (start > 0 && isWordChar(FText[static_cast<size_t>(start - 1)])) --start;
    while (end < len(FText) && isWordChar(FText[static_cast<size_t>(end)])) ++end;
    FAnchor = start;
    FCaret = end;
    Invalidate();
    TWinControl::DblClick();
}

std::string TCustomEdit::DisplayText() const {
    // Password mode shows one mask character per byte of the text.
    return FPasswordChar ? std::string(FText.size(), FPasswordChar) : FText;
}

TRect TCustomEdit::TextArea() const {
    // Example for a 121 by 21 bordered edit: the inset is 3, giving Rect(3, 3, 118, 18).
    const int32_t inset = (FBorderStyle == bsNone ? 0 : kFrame) + kMargin;
    return Rect(inset, inset, FWidth - inset, FHeight - inset);
}

int32_t TCustomEdit::PositionAt(int32_t x, int32_t) {
    TCanvas& c = *GetCanvas();
    const std::string shown = DisplayText();
    const int32_t target = x - TextArea().Left + FScrollX;
    // Each prefix width is measured, and the boundary closest to the target wins; on a tie the
    // earlier one is kept. The y argument is unused.
    int32_t best = 0, bestDistance = INT32_MAX;
    for (int32_t i = 0; i <= len(shown); ++i) {
        const int32_t d = std::abs(c.TextWidth(shown.substr(0, static_cast<size_t>(i))) - target);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

void TCustomEdit::PaintWindow() {
    TCanvas& c = *GetCanvas();
    if (FBorderStyle != bsNone) DrawSunkenFrame(c, GetClientRect());
    PaintText(c, TextArea());
}

// Writes text from x on line y, the part [selStart, selEnd) in the highlight colours.
void TCustomEdit::PaintRun(TCanvas& c, const TRect& area, int32_t x, int32_t y,
                           const std::string& text, int32_t selStart, int32_t selEnd) {
    TFont* font = c.GetFont();
    TBrush* brush = c.GetBrush();
    const TColor textColor = FEnabled ? FFont->GetColor() : clGrayText;
    // Clamping keeps 0 <= selStart <= selEnd <= length, so the three substrings are always valid.
    selStart = std::clamp(selStart, 0, len(text));
    selEnd = std::clamp(selEnd, selStart, len(text));
    const std::string parts[3] = {
        text.substr(0, static_cast<size_t>(selStart)),
        text.substr(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart)),
        text.substr(static_cast<size_t>(selEnd))};
    for (int i = 0; i < 3; ++i) {
        if (parts[i].empty()) continue;
        const bool selected = i == 1;
        brush->SetStyle(selected ? bsSolid : bsClear);
        // The highlight colour is always set but shows only in the solid-brush run.
        brush->SetColor(clHighlight);
        font->SetColor(selected ? clHighlightText : textColor);
        TRect clip = area;
        c.TextRect(clip, x, y, parts[i]);
        x += c.TextWidth(parts[i]);
    }
    brush->SetStyle(bsSolid);
    font->SetColor(FFont->GetColor());
}

void TCustomEdit::PaintCaret(TCanvas& c, int32_t x, int32_t y, int32_t height) {
    TPen* pen = c.GetPen();
    pen->SetColor(FFont->GetColor());
    c.MoveTo(x, y);
    c.LineTo(x, y + height);
}

void TCustomEdit::PaintText(TCanvas& c, const TRect& area) {
    const std::string shown = DisplayText();
    const int32_t h = c.TextHeight("Wg");
    const int32_t caretX = c.TextWidth(shown.substr(0, static_cast<size_t>(FCaret)));
    // Keep the caret inside the field.
    if (caretX - FScrollX > area.Width() - 1) FScrollX = caretX - (area.Width() - 1);
    if (caretX < FScrollX) FScrollX = caretX;
    const int32_t x = area.Left - FScrollX;
    const int32_t y = area.Top + (area.Height() - h) / 2;
    // When unfocused with FHideSelection set, the range 0..0 is passed, so no highlight is drawn.
    const bool showSelection = Focused() || !FHideSelection;
    PaintRun(c, area, x, y, shown, showSelection ? GetSelStart() : 0,
             showSelection ? GetSelStart() + GetSelLength() : 0);
    // The caret is drawn only while focused, one line as tall as the text.
    if (Focused()) PaintCaret(c, x + caretX, y, h);
}

}  // namespace qel
