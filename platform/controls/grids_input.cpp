// Mouse, keyboard and the in-place editor of grids.

#include <algorithm>

#include "platform/controls/grids.h"

namespace qel {

// The editor starts hidden and borderless; UpdateEditor later sizes it to the cell. AutoSelect is
// off because ShowEditor selects the text itself.
TInplaceEdit::TInplaceEdit(TCustomGrid& grid) : TCustomEdit(&grid), FGrid(grid) {
    SetBorderStyle(bsNone);
    SetAutoSelect(false);
    FVisible = false;
    SetParent(&grid);
}

// Keys that move between cells go to the grid.
void TInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    // Up, Down, Page Up, Page Down and, with goTabs, Tab go to the grid, while Left and Right stay
    // in the editor to move the caret; Key is zeroed so the edit does not act on them again.
    const bool navigation = Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT ||
                            (Key == VK_TAB && FGrid.GetOptions().Contains(goTabs));
    if (navigation) {
        FGrid.KeyDown(Key, Shift);
        Key = 0;
        return;
    }
    // Escape only hides the editor; each change was already passed to SetEditText as it happened.
    if (Key == VK_ESCAPE) {
        FGrid.HideEditor();
        Key = 0;
        return;
    }
    TCustomEdit::KeyDown(Key, Shift);
}

// The grid sees every typed character first, as its own key press.
void TInplaceEdit::KeyPress(char& Key) {
    // Enter reaches the grid's KeyPress, which hides the editor when goEditing is set; Enter, Tab
    // and Escape are then swallowed so they never enter the text.
    FGrid.KeyPress(Key);
    if (Key == '\r' || Key == '\t' || Key == '\x1b') Key = 0;
    if (Key) TCustomEdit::KeyPress(Key);
}

void TInplaceEdit::LoadText(const std::string& text) {
    FLoading = true;
    SetText(text);
    FLoading = false;
}

void TInplaceEdit::Change() {
    TCustomEdit::Change();
    // Each change is reported for whichever cell is current at that moment.
    if (!FLoading) FGrid.SetEditText(FGrid.GetCol(), FGrid.GetRow(), GetText());
}

void TCustomGrid::UpdateEditor() {
    const TRect r = CellRect(FCurrent.X, FCurrent.Y);
    FEditor->SetBoundsRect(r);
    FEditor->LoadText(GetEditText(FCurrent.X, FCurrent.Y));
}

void TCustomGrid::ShowEditor() {
    // Returns without effect when CanEditShow refuses or the current cell is scrolled out of view,
    // since its CellRect is then empty. The editor is created on first use and reused afterwards.
    if (!CanEditShow() || CellRect(FCurrent.X, FCurrent.Y).IsEmpty()) return;
    if (!FEditor) FEditor = new TInplaceEdit(*this);
    UpdateEditor();
    FEditor->SetFont(GetFont());
    FEditor->SetVisible(true);
    FEditor->SelectAll();
    if (FEditor->CanFocus()) FEditor->SetFocus();
}

void TCustomGrid::HideEditor() {
    if (!GetEditorMode()) return;
    // Focus returns to the grid only if the editor held it, so hiding the editor does not take
    // focus from another control.
    const bool hadFocus = FEditor->Focused();
    FEditor->SetVisible(false);
    if (hadFocus && CanFocus()) SetFocus();
    Invalidate();
}

void TCustomGrid::SetEditorMode(bool value) {
    if (value)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditorChar(char ch) {
    // The typed character replaces the whole text; if the editor cannot show, the character is
    // dropped.
    ShowEditor();
    if (!GetEditorMode()) return;
    FEditor->SelectAll();
    FEditor->TypeText(std::string(1, ch));
}

bool TCustomGrid::WantsDialogKey(uint16_t key) const {
    // Escape is wanted only while editing, so otherwise it still reaches the dialog.
    return key == VK_RETURN || (key == VK_TAB && FOptions.Contains(goTabs)) ||
           (key == VK_ESCAPE && GetEditorMode());
}

void TCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    const bool extend = Shift.Contains(ssShift);
    const bool ctrl = Shift.Contains(ssCtrl);
    // A page is the number of fully visible rows, at least 1 so Page Up and Page Down always move.
    const int32_t page = std::max(GetVisibleRowCount(), 1);
    TGridCoord to = FCurrent;
    switch (Key) {
        case VK_UP:
            --to.Y;
            break;
        case VK_DOWN:
            ++to.Y;
            break;
        case VK_LEFT:
            --to.X;
            break;
        case VK_RIGHT:
            ++to.X;
            break;
        case VK_PRIOR:
            to.Y -= page;
            break;
        case VK_NEXT:
            to.Y += page;
            break;
        case VK_HOME:
            (ctrl ? to.Y : to.X) = 0;
            break;
        case VK_END:
            (ctrl ? to.Y : to.X) = ctrl ? GetRowCount() - 1 : GetColCount() - 1;
            break;
        case VK_F2:
            ShowEditor();
            Key = 0;
            return;
        case VK_TAB:
            if (!FOptions.Contains(goTabs)) return;
            to.X += extend ? -1 : 1;
            // Tab wraps to the first non-fixed column of the next row, Shift+Tab to the last
            // column of the previous row; with 5 columns and 1 fixed, Tab from (4, 2) gives (1, 3)
            // and Shift+Tab from (1, 3) gives (4, 2).
            if (to.X >= GetColCount()) to = {FFixedCols, to.Y + 1};
            if (to.X < FFixedCols) to = {GetColCount() - 1, to.Y - 1};
            break;
        default:
            return;
    }
    // Tab never extends the selection, even with Shift held.
    MoveCurrent(to.X, to.Y, extend && Key != VK_TAB);
    Click();
    Key = 0;
}

void TCustomGrid::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    if (Key == '\r' && FOptions.Contains(goEditing)) {
        if (GetEditorMode())
            HideEditor();
        else
            ShowEditor();
        return;
    }
    // The unsigned cast lets characters above 127 count as printable; such a character opens the
    // editor with itself as the text.
    if (!GetEditorMode() && FOptions.Contains(goEditing) && static_cast<unsigned char>(Key) >= 32)
        ShowEditorChar(Key);
}

// The border right of a heading column, within a few pixels of X; -1 when none.
int32_t TCustomGrid::ColumnBorderAt(int32_t X, int32_t Y) const {
    // Only the fixed rows act as a sizing area; the first shown column whose right edge lies
    // within kSizingMargin pixels of X wins.
    if (MouseCoord(X, Y).Y < 0 || MouseCoord(X, Y).Y >= FFixedRows) return -1;
    for (int32_t c = 0; c < GetColCount(); ++c) {
        const int32_t start = ColStart(c);
        if (start < 0) continue;
        const int32_t border = start + std::max(GetColWidths(c), 0);
        if (X >= border - kSizingMargin && X <= border + kSizingMargin) return c;
    }
    return -1;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Button == mbLeft && !Shift.Contains(ssDouble)) {
        const int32_t border = FOptions.Contains(goColSizing) ? ColumnBorderAt(X, Y) : -1;
        if (border >= 0) {
            FSizingCol = border;
            // Chosen so the dragged width is X - FSizingStart: grabbing a 64-pixel column at X =
            // 100 gives 36, and dragging to X = 120 makes it 84 wide.
            FSizingStart = X - GetColWidths(border);
        } else {
            const TGridCoord cell = MouseCoord(X, Y);
            // Clicks on fixed cells leave the current cell alone; a second click on the current
            // cell opens the editor when goEditing is set.
            if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
                const bool again = cell == FCurrent;
                MoveCurrent(cell.X, cell.Y, Shift.Contains(ssShift));
                FSelecting = FOptions.Contains(goRangeSelect);
                if (again && FOptions.Contains(goEditing)) ShowEditor();
            }
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    if (FSizingCol >= 0 && Shift.Contains(ssLeft)) {
        SetColWidths(FSizingCol, std::max(X - FSizingStart, 0));
    } else if (FSelecting && Shift.Contains(ssLeft)) {
        const TGridCoord cell = MouseCoord(X, Y);
        // Moves only when the pointer enters another non-fixed cell, extending the selection from
        // its anchor.
        if (cell.X >= FFixedCols && cell.Y >= FFixedRows && !(cell == FCurrent))
            MoveCurrent(cell.X, cell.Y, true);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Button == mbLeft) {
        // Releasing the left button ends both column sizing and drag selection.
        FSizingCol = -1;
        FSelecting = false;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

}  // namespace qel
