// Painting of grids, and the draw and string grids.

#include <algorithm>

#include "platform/controls/grids.h"

namespace qel {

namespace {

// Tests a cell against a TGridRect whose bounds are inclusive on all four sides, so a one-cell
// selection has Left == Right and Top == Bottom.
bool inside(const TGridRect& r, int32_t c, int32_t row) {
    return c >= r.Left && c <= r.Right && row >= r.Top && row <= r.Bottom;
}

}  // namespace

// Fixed cells take FFixedColor even when selected, and only non-fixed selected cells get highlight
// colours. The font is reassigned for every cell so one cell's highlight or grey text colour does
// not carry over to the next. The pen is reset because PaintCell's 3D edges leave it in another
// colour.
void TCustomGrid::PrepareCanvas(int32_t, int32_t, TGridDrawState state) {
    TCanvas& c = *GetCanvas();
    const bool fixed = state.Contains(gdFixed);
    const bool selected = state.Contains(gdSelected);
    c.GetBrush()->SetStyle(bsSolid);
    c.GetBrush()->SetColor(fixed ? FFixedColor : selected ? clHighlight : FColor);
    c.GetFont()->Assign(FFont.get());
    if (selected && !fixed) c.GetFont()->SetColor(clHighlightText);
    if (!FEnabled) c.GetFont()->SetColor(clGrayText);
    c.GetPen()->SetColor(clBlack);
    c.GetPen()->SetStyle(psSolid);
    c.GetPen()->SetWidth(1);
}

void TCustomGrid::Paint() {
    TCanvas& c = *GetCanvas();
    const TGridRect selection = GetSelection();
    const bool focused = Focused() || (FEditor && FEditor->Focused());
    // Only the shown cells are visited, so a grid scrolled far down paints as fast as at the top.
    int32_t y = 0;
    // Walks the fixed rows, then the rows from TopRow on, and stops at the last row or once y
    // passes the client height; with one fixed row and TopRow 5 it visits 0, 5, 6 and so on.
    for (int32_t row = NextShown(-1, FFixedRows, FTopLeft.Y); row < GetRowCount() && y < FHeight;
         row = NextShown(row, FFixedRows, FTopLeft.Y)) {
        // Negative sizes count as zero so x and y never step backwards.
        const int32_t height = std::max(GetRowHeights(row), 0);
        int32_t x = 0;
        for (int32_t col = NextShown(-1, FFixedCols, FTopLeft.X); col < GetColCount() && x < FWidth;
             col = NextShown(col, FFixedCols, FTopLeft.X)) {
            const int32_t width = std::max(GetColWidths(col), 0);
            const TRect r = Bounds(x, y, width, height);
            const bool fixed = col < FFixedCols || row < FFixedRows;
            const bool current = col == FCurrent.X && row == FCurrent.Y;
            TGridDrawState state;
            if (fixed) state.Include(gdFixed);
            // The current cell of a focused grid is painted unselected and is marked by the focus
            // frame instead, unless goDrawFocusSelected or goRowSelect asks for it to be
            // highlighted like the rest of the selection.
            if (!fixed && inside(selection, col, row) &&
                (!current || FOptions.Contains(goDrawFocusSelected) ||
                 FOptions.Contains(goRowSelect) || !focused))
                state.Include(gdSelected);
            if (current && focused) state.Include(gdFocused);
            PaintCell(c, col, row, r, state);
            x += width + FGridLineWidth;
        }
        y += height + FGridLineWidth;
    }
}

// Clips to the cell, prepares and fills the canvas and lets DrawCell draw, then drops the clip
// before drawing the 3D edges and the focus frame. A zero-size cell skips all of that but still
// gets its grid lines.
void TCustomGrid::PaintCell(TCanvas& c, int32_t col, int32_t row, const TRect& r,
                            TGridDrawState state) {
    const bool fixed = state.Contains(gdFixed);
    if (!r.IsEmpty()) {
        c.IntersectClipRect(r);
        PrepareCanvas(col, row, state);
        if (DefaultDrawing) c.FillRect(r);
        DrawCell(col, row, r, state);
        c.ResetClipRect();
        // Raised look for headings: highlight along the left and top edges, shadow along the right
        // and bottom edges, all inside the cell.
        if (DefaultDrawing && fixed && Ctl3D) {
            c.GetPen()->SetColor(clBtnHighlight);
            c.Polyline({Point(r.Left, r.Bottom - 1), Point(r.Left, r.Top), Point(r.Right, r.Top)});
            c.GetPen()->SetColor(clBtnShadow);
            c.Polyline({Point(r.Right - 1, r.Top), Point(r.Right - 1, r.Bottom - 1),
                        Point(r.Left - 1, r.Bottom - 1)});
        }
        if (DefaultDrawing && state.Contains(gdFocused) && !GetEditorMode() &&
            !FOptions.Contains(goRowSelect)) {
            c.GetBrush()->SetColor(clBlack);
            c.FrameRect(r);
        }
    }
    // The lines lie outside r, and the vertical strip runs down to r.Bottom + FGridLineWidth so it
    // also fills the corner where both lines meet; for r = (10, 0, 74, 24) and width 1 the strips
    // are (74, 0, 75, 25) and (10, 24, 75, 25).
    if (FGridLineWidth <= 0) return;
    // This cell's line to its right and below, in the fixed or the normal line style.
    const bool vertical = FOptions.Contains(fixed ? goFixedVertLine : goVertLine);
    const bool horizontal = FOptions.Contains(fixed ? goFixedHorzLine : goHorzLine);
    c.GetBrush()->SetStyle(bsSolid);
    c.GetBrush()->SetColor(fixed ? clBlack : clSilver);
    if (vertical)
        c.FillRect(Rect(r.Right, r.Top, r.Right + FGridLineWidth, r.Bottom + FGridLineWidth));
    if (horizontal)
        c.FillRect(Rect(r.Left, r.Bottom, r.Right + FGridLineWidth, r.Bottom + FGridLineWidth));
}

void TCustomDrawGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect,
                               TGridDrawState AState) {
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TCustomDrawGrid::SelectCell(int32_t ACol, int32_t ARow) {
    // Without a handler every cell may be selected.
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

std::string TCustomDrawGrid::GetEditText(int32_t ACol, int32_t ARow) {
    std::string value;
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TCustomDrawGrid::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

const std::string& TStringGrid::GetCells(int32_t ACol, int32_t ARow) const {
    static const std::string empty;
    // Out-of-range indices, including cells never written because storage grows only on write,
    // return a reference to one shared static empty string.
    if (ARow < 0 || ARow >= static_cast<int32_t>(FCells.size())) return empty;
    const auto& row = FCells[static_cast<size_t>(ARow)];
    return ACol >= 0 && ACol < static_cast<int32_t>(row.size()) ? row[static_cast<size_t>(ACol)]
                                                                : empty;
}

void TStringGrid::SetCells(int32_t ACol, int32_t ARow, const std::string& Value) {
    // Writes outside the current column and row counts are dropped; a row grows only up to the
    // written column, so rows may differ in length.
    if (ACol < 0 || ARow < 0 || ACol >= GetColCount() || ARow >= GetRowCount()) return;
    if (static_cast<int32_t>(FCells.size()) <= ARow) FCells.resize(static_cast<size_t>(ARow) + 1);
    auto& row = FCells[static_cast<size_t>(ARow)];
    if (static_cast<int32_t>(row.size()) <= ACol) row.resize(static_cast<size_t>(ACol) + 1);
    row[static_cast<size_t>(ACol)] = Value;
    InvalidateCell(ACol, ARow);
}

void TStringGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
    // The text is drawn 2 pixels in from the cell's top-left and clipped to the cell; OnDrawCell
    // then runs and may paint over it.
    if (DefaultDrawing)
        GetCanvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, GetCells(ACol, ARow));
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

std::string TStringGrid::GetEditText(int32_t ACol, int32_t ARow) {
    std::string value = GetCells(ACol, ARow);
    // The handler sees the stored text and may replace it.
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TStringGrid::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
    // The cell is stored before the handler runs, so GetCells inside the handler already returns
    // the new text.
    SetCells(ACol, ARow, Value);
    TDrawGrid::SetEditText(ACol, ARow, Value);
}

}  // namespace qel
