/*
 * Draws a label's text, optionally wrapped at spaces to its width. Each line is aligned on its own
 * horizontally, and the lines are placed as a block vertically. When AutoSize is on, the label
 * resizes to fit its text. Lines builds the same line list for both Paint and AdjustBounds, so
 * painting and sizing agree. The setters for text, font, wrapping and hotkey display call
 * AdjustBounds, which does nothing while loading and runs again from Loaded.
 */
#include <algorithm>

#include "platform/controls/stdctrls.h"

namespace qel {

namespace {

constexpr int32_t kDefaultLabelWidth = 65;
constexpr int32_t kDefaultLabelHeight = 13;

// Breaks text at blanks into lines that fit width (a word wider than width gets a line).
std::vector<std::string> wrapLines(TCanvas& c, const std::string& text, int32_t width) {
    std::vector<std::string> lines;
    std::string line;
    size_t pos = 0;
    // The <= lets the last word, or an empty text, be processed; pos then moves past the end and
    // stops the loop.
    while (pos <= text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(pos, end - pos);
        const std::string candidate = line.empty() ? word : line + " " + word;
        // The first word on a line is always taken, even if it alone is wider than width.
        if (!line.empty() && c.TextWidth(candidate) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        pos = end + 1;
    }
    // The last line is always pushed, so an empty text still yields one empty line.
    lines.push_back(line);
    return lines;
}

}  // namespace

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FWidth = kDefaultLabelWidth;
    FHeight = kDefaultLabelHeight;
    FParentColor = true;
    AutoSize = true;
}

std::string TCustomLabel::ShownText() const {
    // Hotkey markers are stripped only when FShowAccelChar is set.
    return FShowAccelChar ? StripHotkey(GetText()) : GetText();
}

std::vector<std::string> TCustomLabel::Lines(TCanvas& c) const {
    const std::string text = ShownText();
    return FWordWrap ? wrapLines(c, text, FWidth) : std::vector<std::string>{text};
}

void TCustomLabel::Paint() {
    TCanvas& c = *GetCanvas();
    if (!FTransparent) {
        c.GetBrush()->SetStyle(bsSolid);
        c.GetBrush()->SetColor(FColor);
        c.FillRect(GetClientRect());
    }
    c.GetBrush()->SetStyle(bsClear);
    c.GetFont()->SetColor(FEnabled ? FFont->GetColor() : clGrayText);
    const std::vector<std::string> lines = Lines(c);
    const int32_t h = c.TextHeight("Wg");
    const int32_t total = h * static_cast<int32_t>(lines.size());
    // Example: height 39 with one 13-pixel line gives y = 13 for centred layout and 26 for bottom
    // layout.
    int32_t y = FLayout == tlTop      ? 0
                : FLayout == tlBottom ? FHeight - total
                                      : (FHeight - total) / 2;
    for (const std::string& line : lines) {
        const int32_t w = c.TextWidth(line);
        const int32_t x = FAlignment == taLeftJustify    ? 0
                          : FAlignment == taRightJustify ? FWidth - w
                                                         : (FWidth - w) / 2;
        c.TextOut(x, y, line);
        y += h;
    }
    c.GetFont()->SetColor(FFont->GetColor());
    c.GetBrush()->SetStyle(bsSolid);
}

void TCustomLabel::AdjustBounds() {
    if (!AutoSize || GetComponentState().Contains(csLoading)) return;
    TCanvas& c = *GetCanvas();
    const std::vector<std::string> lines = Lines(c);
    // A wrapped label keeps at least its current width, while an unwrapped one shrinks or grows to
    // its widest line.
    int32_t w = FWordWrap ? FWidth : 0;
    for (const std::string& line : lines) w = std::max(w, c.TextWidth(line));
    const int32_t h = c.TextHeight("Wg") * static_cast<int32_t>(lines.size());
    // A right-aligned label keeps its right edge.
    const int32_t left = FAlignment == taRightJustify ? FLeft + FWidth - w : FLeft;
    SetBounds(left, FTop, w, h);
}

void TCustomLabel::SetAlignment(TAlignment value) {
    FAlignment = value;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool value) {
    AutoSize = value;
    AdjustBounds();
}

void TCustomLabel::SetLayout(TTextLayout value) {
    FLayout = value;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool value) {
    FTransparent = value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool value) {
    FWordWrap = value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value) {
    FShowAccelChar = value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::TextChanged() {
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::FontChanged() {
    // The base class handles the font change first, then the label is re-measured with the new
    // font.
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

}  // namespace qel
