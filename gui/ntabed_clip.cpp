// The table editor's block commands: clearing, copying and pasting through the internal
// clipboard, and extracting numbers from the system clipboard's text.

#include <algorithm>
#include <limits>

#include "gui/ntabed.h"
#include "maker/math1.h"
#include "platform/controls/clipbrd.h"

namespace qel::Ntabed {

namespace {

bool canStartNumber(char ch) {
    return ch == '+' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9');
}

bool hasDigit(const std::string& text, size_t from, size_t to) {
    return std::any_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(to),
                       [](char ch) { return ch >= '0' && ch <= '9'; });
}

constexpr int32_t kEitherDecimalMark = 3;

}  // namespace

// Unlike a scan that steps over the character after each number unseen, a line feed right after
// a number ends its line here, so that text with LF-only line ends keeps its rows.
std::vector<TClipNumber> ExtractNumbers(const std::string& text) {
    std::vector<TClipNumber> numbers;
    // Positions are 32-bit; a text beyond that is read up to there.
    const size_t n = std::min(text.size(), size_t{std::numeric_limits<int32_t>::max() - 1});
    int32_t col = 0, row = 0;
    bool started = false;  // lines before the first number are not counted
    size_t p = 0;
    while (p < n) {
        const char ch = text[p];
        if (ch == '\n') {
            if (started) ++row, col = 0;
            ++p;
        } else if (canStartNumber(ch)) {
            int32_t pos = static_cast<int32_t>(p) + 1;
            const double v = Math1::ScanFPNum(text, true, kEitherDecimalMark, pos);
            const size_t end = std::max(static_cast<size_t>(pos) - 1, p + 1);
            // A sign or point without digits is punctuation, not a 0.
            if (hasDigit(text, p, std::min(end, n))) {
                numbers.push_back({col++, row, v});
                started = true;
            }
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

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
            const double v = FTable->GetElem(block.Left + i - 1, block.Top + j - 1);
            FClipboard->Block.SetVal(i, j, v);
            if (i > 1) tsv += '\t';
            tsv += FloatToStr(v);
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
            FTable->SetElem(static_cast<int32_t>(c), static_cast<int32_t>(r), n.Value);
            cols = std::max(cols, n.Col + 1);
            rows = std::max(rows, n.Row + 1);
        }
    }
    repaint();
    Changed();
    selectFromCurrent(cols, rows);
}

}  // namespace qel::Ntabed
