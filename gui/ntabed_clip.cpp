// The table editor's block commands: clearing, copying and pasting through the internal
// clipboard, and extracting numbers from the system clipboard's text (read by ExtractNumbers).

#include <algorithm>

#include "gui/ntabed.h"
#include "maker/math1.h"
#include "platform/controls/clipbrd.h"

namespace qel::Ntabed {

void TNTabEd::selectFromCurrent(int32_t cols, int32_t rows) {
    const TGridRect sel = GetSelection();
    const int32_t c = sel.Left - FAttColShown, r = sel.Top - FAttRowShown;
    const int32_t right = std::min(c + cols - 1, GetNrCols());
    const int32_t bottom = std::min(r + rows - 1, GetNrRows());
    if (cols < 1 || rows < 1 || right < c || bottom < r) return;
    SetSelection(TGridRect{sel.Left, sel.Top, right + FAttColShown, bottom + FAttRowShown});
}

void TNTabEd::PopupMenuClickClear(TObject*) {
    const TGridRect block = currentBlock();
    {
        UpdateLock lock(*this);
        ChangeHookRemoved noHook(*this);
        for (int32_t r = block.Top; r <= block.Bottom; ++r)
            for (int32_t c = block.Left; c <= block.Right; ++c) FTable->SetElem(c, r, 0);
    }
    repaint();
    Changed();
}

// A cell as text on the system clipboard: the value in full precision, "NAN" for a cell with
// no number and nothing for one with no valid value, as extracting reads them back.
std::string TNTabEd::clipText(int32_t c, int32_t r) const {
    const uint8_t s = FTable->GetCellState(c, r);
    if (s & csNotANumber) return "NAN";
    if (s & csInvalidMask) return {};
    return FloatToStr(FTable->GetElem(c, r));
}

// The system clipboard gets the block as a spreadsheet wants it: tabs between values, CR LF
// after every line.
void TNTabEd::PopupMenuClickCopy(TObject*) {
    const TGridRect block = currentBlock();
    const int32_t cols = block.Right - block.Left + 1, rows = block.Bottom - block.Top + 1;
    if (cols < 1 || rows < 1) return;
    FClipboard->Block.Resize(cols, rows);
    std::string tsv;
    for (int32_t j = 1; j <= rows; ++j) {
        for (int32_t i = 1; i <= cols; ++i) {
            const int32_t c = block.Left + i - 1, r = block.Top + j - 1;
            FClipboard->Block.SetVal(i, j, FTable->GetElem(c, r));
            if (i > 1) tsv += '\t';
            tsv += clipText(c, r);
        }
        tsv += "\r\n";
    }
    FClipboard->HoldsData = true;
    Clipboard()->SetAsText(tsv);
}

// The block goes only where the table has cells; the selection covers what was written.
void TNTabEd::PopupMenuClickPaste(TObject*) {
    const Matrix::TMatrix& block = FClipboard->Block;
    const TGridRect sel = GetSelection();
    const int32_t c0 = sel.Left - FAttColShown, r0 = sel.Top - FAttRowShown;
    {
        UpdateLock lock(*this);
        ChangeHookRemoved noHook(*this);
        const int32_t cols = std::min(block.GetNrOfColumns(), GetNrCols() - c0 + 1);
        const int32_t rows = std::min(block.GetNrOfRows(), GetNrRows() - r0 + 1);
        for (int32_t j = 1; j <= rows; ++j)
            for (int32_t i = 1; i <= cols; ++i)
                FTable->SetElem(c0 - 1 + i, r0 - 1 + j, block.GetVal(i, j));
    }
    repaint();
    Changed();
    selectFromCurrent(block.GetNrOfColumns(), block.GetNrOfRows());
}

void TNTabEd::PopupMenuClickExtClip(TObject*) {
    if (!Clipboard()->HasFormat(CF_TEXT)) return;
    const std::vector<TClipNumber> numbers = ExtractNumbers(Clipboard()->GetAsText());
    const TGridRect sel = GetSelection();
    const int64_t c0 = sel.Left - FAttColShown, r0 = sel.Top - FAttRowShown;
    int32_t cols = 0, rows = 0;
    {
        UpdateLock lock(*this);
        ChangeHookRemoved noHook(*this);
        for (const TClipNumber& n : numbers) {
            const int64_t c = c0 + n.Col, r = r0 + n.Row;
            if (c > GetNrCols() || r > GetNrRows()) continue;
            const auto col = static_cast<int32_t>(c), row = static_cast<int32_t>(r);
            if (n.State == 0) FTable->SetElem(col, row, n.Value);
            FTable->SetCellState(col, row,
                                 (FTable->GetCellState(col, row) & ~csInvalidMask) | n.State);
            cols = std::max(cols, n.Col + 1);
            rows = std::max(rows, n.Row + 1);
        }
    }
    repaint();
    Changed();
    selectFromCurrent(cols, rows);
}

}  // namespace qel::Ntabed
