/*
 * Provides a multi-line edit whose text is one string with "\r\n" between lines, mirrored into the
 * FLines string list. A change on either side is pushed to the other, and the FSyncing flag keeps
 * the two from feeding each other in a loop. Line starts, lengths and the caret's (column, line)
 * are found by scanning the text for breaks from its start each time. The keys, the mouse and
 * painting all work in these line terms, and painting scrolls the moved caret's line into view
 * before drawing each unwrapped line from FTopLine down.
 */
#include <algorithm>

#include "platform/controls/stdctrls.h"

namespace qel {

namespace {

constexpr int32_t kDefaultMemoWidth = 185;
constexpr int32_t kDefaultMemoHeight = 89;

int32_t len(const std::string& s) { return static_cast<int32_t>(s.size()); }

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    // Breaks go only between lines: {"a","b"} gives "a\r\nb" with no trailing break, and an empty
    // list gives an empty text.
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

}  // namespace

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
    FMultiLine = true;
    FWidth = kDefaultMemoWidth;
    FHeight = kDefaultMemoHeight;
    FLines.OnChange = [this](TObject*) { LinesChanged(); };
}

void TCustomMemo::LinesChanged() {
    if (FSyncing) return;
    SetTextBuf(joinLines(FLines.ToVector()));
    // Calls the base TextChanged directly, because the memo's own override would copy the text
    // straight back into FLines.
    TCustomEdit::TextChanged();
}

void TCustomMemo::SyncLines() {
    FSyncing = true;
    // If setting the list's text raises its OnChange, the flag makes LinesChanged return without
    // rewriting the text.
    FLines.SetText(FText);
    FSyncing = false;
}

void TCustomMemo::TextChanged() {
    SyncLines();
    TCustomEdit::TextChanged();
}

void TCustomMemo::EditChanged() {
    SyncLines();
    TCustomEdit::EditChanged();
}

int32_t TCustomMemo::LineStart(int32_t line) const {
    int32_t pos = 0;
    for (int32_t i = 0; i < line; ++i) {
        const size_t br = FText.find("\r\n", static_cast<size_t>(pos));
        if (br == std::string::npos) return len(FText);
        pos = static_cast<int32_t>(br) + 2;
    }
    return pos;
}

int32_t TCustomMemo::LineLength(int32_t line) const {
    const int32_t start = LineStart(line);
    const size_t br = FText.find("\r\n", static_cast<size_t>(start));
    return (br == std::string::npos ? len(FText) : static_cast<int32_t>(br)) - start;
}

TPoint TCustomMemo::GetCaretPoint() const {
    int32_t line = 0, start = 0;
    for (;;) {
        const size_t br = FText.find("\r\n", static_cast<size_t>(start));
        // A break at or after the caret ends the scan, so a caret at 2 in "ab\r\ncd" is (2, 0),
        // and one at 4 is (0, 1).
        if (br == std::string::npos || static_cast<int32_t>(br) >= FCaret) break;
        start = static_cast<int32_t>(br) + 2;
        ++line;
    }
    return Point(FCaret - start, line);
}

int32_t TCustomMemo::LineCount() const {
    // Counts '\n' characters plus one, so an empty text has one line.
    return static_cast<int32_t>(std::count(FText.begin(), FText.end(), '\n')) + 1;
}

void TCustomMemo::KeyDown(uint16_t& Key, TShiftState Shift) {
    const TPoint caret = GetCaretPoint();
    const bool extend = Shift.Contains(ssShift);
    switch (Key) {
        case VK_UP:
        case VK_DOWN: {
            // The OnKeyDown handler runs first and can cancel the key by setting it to 0.
            TWinControl::KeyDown(Key, Shift);
            if (!Key) return;
            const int32_t line = caret.Y + (Key == VK_UP ? -1 : 1);
            if (line < 0 || line >= LineCount()) return;
            // The column is clamped to the target line's length: column 5 moving onto a line of
            // length 2 lands at 2, and the wider column is not remembered.
            return MoveCaret(LineStart(line) + std::min(caret.X, LineLength(line)), extend);
        }
        case VK_HOME:
        case VK_END:
            TWinControl::KeyDown(Key, Shift);
            if (!Key) return;
            // Ctrl+Home and Ctrl+End go to the start and end of the whole text rather than the
            // line.
            if (Shift.Contains(ssCtrl)) return MoveCaret(Key == VK_HOME ? 0 : len(FText), extend);
            return MoveCaret(LineStart(caret.Y) + (Key == VK_HOME ? 0 : LineLength(caret.Y)),
                             extend);
        default:
            TCustomEdit::KeyDown(Key, Shift);
    }
}

void TCustomMemo::KeyPress(char& Key) {
    // Return and Tab are taken here only when WantReturns or WantTabs allows them; otherwise they
    // go to the single-line handling.
    if ((Key == '\r' && FWantReturns) || (Key == '\t' && FWantTabs)) {
        TWinControl::KeyPress(Key);
        // Return inserts the two-character break the line scans look for.
        if (Key == '\r') TypeText("\r\n");
        if (Key == '\t') TypeText("\t");
        return;
    }
    TCustomEdit::KeyPress(Key);
}

// Maps a point to a text offset: the row comes from y and the line height, and the column is the
// prefix whose drawn width lies closest to x.
int32_t TCustomMemo::PositionAt(int32_t x, int32_t y) {
    TCanvas& c = *GetCanvas();
    const int32_t h = c.TextHeight("Wg");
    const int32_t line =
        std::clamp(FTopLine + (y - TextArea().Top) / std::max(h, 1), 0, LineCount() - 1);
    const std::string text =
        FText.substr(static_cast<size_t>(LineStart(line)), static_cast<size_t>(LineLength(line)));
    const int32_t target = x - TextArea().Left;
    int32_t best = 0, bestDistance = INT32_MAX;
    for (int32_t i = 0; i <= len(text); ++i) {
        const int32_t d = std::abs(c.TextWidth(text.substr(0, static_cast<size_t>(i))) - target);
        // Strict < keeps the earlier offset on a tie. With prefix widths 0, 7, 14 and target 10,
        // the distances are 10, 3, 4, so best is 1.
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return LineStart(line) + best;
}

void TCustomMemo::SelectLine() {
    const int32_t line = GetCaretPoint().Y;
    FAnchor = LineStart(line);
    // The selection spans the caret's line without its trailing break.
    FCaret = FAnchor + LineLength(line);
    Invalidate();
}

int32_t TCustomMemo::LineHeight() { return std::max(GetCanvas()->TextHeight("Wg"), 1); }

int32_t TCustomMemo::VisibleLines() { return std::max(TextArea().Height() / LineHeight(), 1); }

void TCustomMemo::SetTopLine(int32_t value) {
    // With 10 lines and 4 visible, the top is clamped to 0..6, so the last page stays full.
    value = std::clamp(value, 0, std::max(LineCount() - VisibleLines(), 0));
    if (value == FTopLine) return;
    FTopLine = value;
    Invalidate();
}

// Only a caret that moved since the last paint pulls its line into view, so that the wheel
// can scroll away from it.
void TCustomMemo::ScrollCaretInView(int32_t visible) {
    // Clamped even when the caret has not moved, so a text that shrank cannot leave the view past
    // its end.
    FTopLine = std::clamp(FTopLine, 0, std::max(LineCount() - visible, 0));
    if (FCaret == FShownCaret) return;
    FShownCaret = FCaret;
    const int32_t line = GetCaretPoint().Y;
    if (line < FTopLine) FTopLine = line;
    if (line >= FTopLine + visible) FTopLine = line - visible + 1;
}

bool TCustomMemo::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    // Scrolls only when the base handler returns false, and always reports the wheel as handled.
    if (!TCustomEdit::DoMouseWheelDown(Shift, MousePos)) SetTopLine(FTopLine + WheelScrollLines);
    return true;
}

bool TCustomMemo::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (!TCustomEdit::DoMouseWheelUp(Shift, MousePos)) SetTopLine(FTopLine - WheelScrollLines);
    return true;
}

// Lines are not wrapped: each line of the text is one row, from TopLine on.
void TCustomMemo::PaintText(TCanvas& c, const TRect& area) {
    const int32_t h = c.TextHeight("Wg");
    ScrollCaretInView(std::max(area.Height() / std::max(h, 1), 1));
    const bool showSelection = Focused() || !GetHideSelection();
    const int32_t selStart = showSelection ? GetSelStart() : 0;
    // A hidden selection becomes the empty range 0..0.
    const int32_t selEnd = showSelection ? GetSelStart() + GetSelLength() : 0;
    const TPoint caret = GetCaretPoint();
    for (int32_t line = FTopLine; line < LineCount(); ++line) {
        const int32_t y = area.Top + (line - FTopLine) * h;
        if (y >= area.Bottom) break;
        const int32_t start = LineStart(line);
        const std::string text =
            FText.substr(static_cast<size_t>(start), static_cast<size_t>(LineLength(line)));
        // The selection bounds are passed relative to the line's start, so they fall outside
        // 0..length when the selection begins or ends on another line.
        PaintRun(c, area, area.Left, y, text, selStart - start, selEnd - start);
        if (Focused() && line == caret.Y)
            PaintCaret(c, area.Left + c.TextWidth(text.substr(0, static_cast<size_t>(caret.X))), y,
                       h);
    }
}

}  // namespace qel
