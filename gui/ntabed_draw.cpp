// The table editor's number text and the drawing of its cells.

#include <cmath>

#include "gui/ntabed.h"

namespace qel::Ntabed {

namespace {

// The fixed-point limits by decimal places: eight nines in all (nine for no decimals).
constexpr double kUpper[9] = {999999999.0, 9999999.9, 999999.99, 99999.999, 9999.9999,
                              999.99999,   99.999999, 9.9999999, 0.99999999};
constexpr double kLower[9] = {1.0, 0.1, 0.01, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};

}  // namespace

bool NumberIsFixed(double x, int32_t decPlaces) {
    if (decPlaces < 0 || decPlaces > 8) return false;
    const double a = std::fabs(x);
    return !(a > kUpper[decPlaces] || (x != 0 && a < kLower[decPlaces]));
}

std::string NumberText(double x, int32_t decPlaces, int32_t numWidth) {
    if (NumberIsFixed(x, decPlaces)) return Str(x, numWidth, decPlaces);
    std::string s = Str(x, numWidth + 8, -1);
    // The text ends in E, the exponent's sign and four digits (not for NaN or infinity).
    const size_t e = s.rfind('E');
    if (e == std::string::npos || e + 6 != s.size()) return s;
    const bool twoDigits = s[e + 2] == '0' && s[e + 3] == '0';
    s.erase(e + 2, 2);
    if (!twoDigits) s.assign(s.size(), '*');
    return s;
}

std::string TNTabEd::dataText(int32_t c, int32_t r) const {
    const uint8_t s = FTable->GetCellState(c, r);
    if (s & csNotANumber) return "NAN";
    if (s & csInvalidMask) return {};
    return NumberText(FTable->GetElem(c, r), GetDecPlaces(c), FNumWidth);
}

void TNTabEd::drawHeaderText(TCanvas& c, const TRect& text, const std::string& s,
                             bool highlighted) {
    TFont& font = *c.GetFont();
    font.SetColor(highlighted ? FColorSelected : FColorNormal);
    font.SetStyle(highlighted ? GetFont()->GetStyle() + fsBold : GetFont()->GetStyle());
    c.TextRect(text, text.Left, text.Top, s);
    font.SetStyle(GetFont()->GetStyle());
}

void TNTabEd::drawTopLeft(TCanvas& c, const TRect& r, bool comment) {
    c.GetBrush()->SetStyle(bsSolid);
    c.GetBrush()->SetColor(comment ? clTeal : clWindow);
    c.GetFont()->SetColor(comment ? clWhite : FColorNormal);
    const TGridRect sel = GetSelection();
    const std::string text = comment ? std::string("Comment:")
                                     : std::to_string(sel.Left - FAttColShown) + ":" +
                                           std::to_string(sel.Top - FAttRowShown);
    c.TextRect(r, r.Left + 3, r.Top + 2, text);
}

void TNTabEd::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
    TCanvas& c = *GetCanvas();
    const TRect t = Rect(ARect.Left + 3, ARect.Top + 2, ARect.Right - 3, ARect.Bottom);
    const int32_t k = FAttColShown, m = FAttRowShown;
    const TGridRect sel = GetSelection();
    if (ACol > k && ARow > m) {
        const uint8_t marks = FTable->GetCellState(ACol - k, ARow - m) & (csMarkA | csMarkB);
        if (marks == csMarkA) c.GetFont()->SetColor(FColorMarkedA);
        if (marks == csMarkB) c.GetFont()->SetColor(FColorMarkedB);
        if (marks == (csMarkA | csMarkB)) c.GetFont()->SetColor(FColorMarkedBoth);
        if (marks == 0 && !AState.Contains(gdSelected)) c.GetFont()->SetColor(FColorNormal);
        c.TextRect(t, t.Left, t.Top, dataText(ACol - k, ARow - m));
    } else if (ARow == 0) {
        if (ACol > k)
            drawHeaderText(c, t, FTable->GetColName(ACol - k), ACol == sel.Left);
        else if (ACol == 0)
            drawTopLeft(c, ARect, FCommentOpen);
        else
            c.TextRect(t, t.Left, t.Top, "Attrib");
    } else if (ARow <= m) {
        if (ACol > k)
            drawHeaderText(c, t, std::to_string(FTable->GetColAttrib(ACol - k)), ACol == sel.Left);
        else if (ACol == 0)
            c.TextRect(t, t.Left, t.Top, "Attribute");
    } else if (ACol == 0) {
        drawHeaderText(c, t, FTable->GetRowName(ARow - m), ARow == sel.Top);
    } else {
        drawHeaderText(c, t, std::to_string(FTable->GetRowAttrib(ARow - m)), ARow == sel.Top);
    }
}

// The name and attribute cells of a column and a row, redrawn in place: after a cursor move
// only these change, so the whole grid need not be painted again.
void TNTabEd::HighLightSelCell(int32_t ACol, int32_t ARow) {
    if (FUpdateLock > 0 || FSuppressPaint) return;
    const TGridCoord cells[] = {
        {ACol, 0}, {ACol, FAttRowShown ? 1 : -1}, {0, ARow}, {FAttColShown ? 1 : -1, ARow}};
    for (const TGridCoord& cell : cells) {
        if (cell.X < 0 || cell.Y < 0 || cell.X >= GetColCount() || cell.Y >= GetRowCount())
            continue;
        TRect r = CellRect(cell.X, cell.Y);
        if (r.IsEmpty()) continue;
        r.Bottom -= 2;
        TCanvas& c = *GetCanvas();
        c.IntersectClipRect(r);
        c.GetBrush()->SetStyle(bsSolid);
        c.GetBrush()->SetColor(FColorFixed);
        c.GetFont()->Assign(GetFont());
        DrawCell(cell.X, cell.Y, r, TGridDrawState{gdFixed});
        c.ResetClipRect();
    }
}

void TNTabEd::redrawTopLeft() {
    if (FUpdateLock > 0 || FSuppressPaint) return;
    const TRect r = CellRect(0, 0);
    if (r.IsEmpty()) return;
    TCanvas& c = *GetCanvas();
    c.GetFont()->Assign(GetFont());
    drawTopLeft(c, r, FCommentOpen);
}

// The frame around a name or attribute cell whose menu or editor is open. It is inverted onto
// the cells, so drawing it twice removes it; Paint draws it again over a repainted grid, so
// that exactly one frame shows however often the grid was repainted while the menu or editor
// was open (inverting it blindly twice would leave a stray frame after such a repaint).
void TNTabEd::invertFrame() {
    const TRect r = CellRect(FFramedCell.X, FFramedCell.Y);
    if (r.IsEmpty() || FUpdateLock > 0 || FSuppressPaint) return;
    TCanvas& c = *GetCanvas();
    c.GetPen()->SetMode(pmNot);
    c.GetBrush()->SetStyle(bsClear);
    c.Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
    c.GetBrush()->SetStyle(bsSolid);
    c.GetPen()->SetMode(pmCopy);
}

// Frames nest: the header menu frames the cell, and the name editor opened from it keeps the
// frame after the menu has closed.
void TNTabEd::frameCell(int32_t ACol, int32_t ARow) {
    if (FFrames++ > 0) return;
    FFramedCell = {ACol, ARow};
    invertFrame();
}

void TNTabEd::unframeCell() {
    if (FFrames == 0 || --FFrames > 0) return;
    invertFrame();
    FFramedCell = {-1, -1};
}

}  // namespace qel::Ntabed
