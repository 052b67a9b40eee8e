/*
 * Keeps the rows of TStringArray in stored order in FRows and shows them through FOrder, a
 * permutation from display row to stored row, with FShownAt as its inverse. Cell and row-attribute
 * access goes through displayed, so sorting only permutes FOrder and never moves texts.
 * orderChanged rebuilds FShownAt and follows each change of FOrder except in SetSortOrder, which
 * patches both maps itself. TBitFld packs its bits into 64-bit words and keeps every bit at or
 * above its size zero, which FirstTrueBit and CountTrueBits rely on.
 */
#include "maker/dstruct.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>
#include <numeric>

#include "maker/dstruct_numscan.h"

namespace qel::Dstruct {

using Qelbase::EQELError;

namespace {

std::string cut(const std::string& s, int32_t max) {
    return s.size() > static_cast<size_t>(max) ? s.substr(0, static_cast<size_t>(max)) : s;
}

// Case folding of the Windows-1252 letters, so that sorting by text ignores letter case.
unsigned char foldCase(unsigned char c) {
    // 'A' (65) becomes 'a' (97).
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // The same shift of 32 applies to the 0xC0..0xDE block except 0xD7; bytes already in lower
    // case fall through unchanged.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
    if (c == 0x9F) return 0xFF;
    return c;
}

std::string folded(const std::string& s) {
    std::string r(s.size(), '\0');
    std::transform(s.begin(), s.end(), r.begin(), [](char c) {
        return static_cast<char>(foldCase(static_cast<unsigned char>(c)));
    });
    return r;
}

}  // namespace

TStringArray::TStringArray() = default;

TStringArray::TStringArray(int32_t Columns, int32_t Rows) { Resize(Columns, Rows); }

void TStringArray::SetMaxLength(int32_t Length) { FMaxLength = std::max(Length, 1); }

void TStringArray::SetAllocRowsBy(int32_t Rows) { FAllocRowsBy = std::max(Rows, 1); }

void TStringArray::Resize(int32_t Columns, int32_t Rows) {
    if (Columns < 0 || Rows < 0)
        throw EQELError("TStringArray: negative size " + std::to_string(Columns) + " x " +
                        std::to_string(Rows));
    // An empty row or column still costs memory, so it counts as one cell here.
    if (int64_t{std::max(Columns, 1)} * std::max(Rows, 1) > MaxCells)
        throw EQELError("TStringArray: " + std::to_string(Columns) + " x " + std::to_string(Rows) +
                        " cells exceed the limit");
    // Same size returns without firing OnChange.
    if (Columns == FNrCols && Rows == GetNrOfRows()) return;
    // Rows are kept by stored index, not by display position: shrinking to 2 rows drops stored
    // rows 3 and up wherever they are shown.
    const size_t keep = std::min(FRows.size(), static_cast<size_t>(Rows));
    std::vector<StoredRow> added;
    try {
        // Everything that allocates happens before the first change, so a failure leaves
        // the grid as it was.
        for (size_t r = 0; r < keep; ++r) FRows[r].cells.reserve(static_cast<size_t>(Columns));
        FRows.reserve(static_cast<size_t>(Rows));
        FOrder.reserve(static_cast<size_t>(Rows));
        FShownAt.reserve(static_cast<size_t>(Rows));
        FColAttribs.reserve(static_cast<size_t>(Columns));
        for (size_t r = keep; r < static_cast<size_t>(Rows); ++r)
            added.push_back(StoredRow{std::vector<std::string>(static_cast<size_t>(Columns)), 0});
    } catch (const std::bad_alloc&) {
        throw EQELError("TStringArray: not enough memory for " + std::to_string(Columns) + " x " +
                        std::to_string(Rows) + " cells");
    }
    FRows.resize(keep);
    for (StoredRow& row : FRows) row.cells.resize(static_cast<size_t>(Columns));
    // Dropped rows leave the display order; the remaining rows keep their relative display
    // positions.
    std::erase_if(FOrder, [&](int32_t s) { return static_cast<size_t>(s) >= keep; });
    for (StoredRow& row : added) {
        // New rows go to the end of both the stored and the display order.
        FOrder.push_back(static_cast<int32_t>(FRows.size()));
        FRows.push_back(std::move(row));
    }
    FColAttribs.resize(static_cast<size_t>(Columns), 0);
    FNrCols = Columns;
    orderChanged();
    // Fires even when only the column count changed.
    changed();
}

void TStringArray::Clear() {
    for (StoredRow& row : FRows) {
        for (std::string& cell : row.cells) cell.clear();
        row.attrib = 0;
    }
    std::iota(FOrder.begin(), FOrder.end(), 0);
    orderChanged();
    std::fill(FColAttribs.begin(), FColAttribs.end(), 0);
    changed();
}

void TStringArray::Fill(const std::string& Text) {
    // Cut once and copied into every cell; OnChange fires even if nothing differed.
    const std::string t = cut(Text, FMaxLength);
    for (StoredRow& row : FRows) std::fill(row.cells.begin(), row.cells.end(), t);
    changed();
}

bool TStringArray::validCell(int32_t Col, int32_t Row) const {
    return Col >= 1 && Col <= FNrCols && Row >= 1 && Row <= GetNrOfRows();
}

std::string TStringArray::GetString(int32_t Col, int32_t Row) const {
    return validCell(Col, Row) ? displayed(Row).cells[Col - 1] : std::string();
}

void TStringArray::SetString(int32_t Col, int32_t Row, const std::string& Text) {
    if (!validCell(Col, Row)) return;
    std::string& cell = displayed(Row).cells[Col - 1];
    std::string t = cut(Text, FMaxLength);
    // Writing the text already there fires nothing.
    if (cell == t) return;
    cell = std::move(t);
    changed();
}

double TStringArray::GetAsNumber(int32_t Col, int32_t Row) const {
    if (!validCell(Col, Row)) return 0;
    const std::string& s = displayed(Row).cells[Col - 1];
    const size_t start = s.find_first_not_of(" \t");
    if (start == std::string::npos) return 0;
    return detail::scanNumber(s, start, true, detail::DecimalPoint::Either).value;
}

uint8_t TStringArray::GetColAttrib(int32_t Col) const {
    return Col >= 1 && Col <= FNrCols ? FColAttribs[Col - 1] : 0;
}

void TStringArray::SetColAttrib(int32_t Col, uint8_t Attrib) {
    if (Col >= 1 && Col <= FNrCols) FColAttribs[Col - 1] = Attrib;
}

uint8_t TStringArray::GetRowAttrib(int32_t Row) const {
    return Row >= 1 && Row <= GetNrOfRows() ? displayed(Row).attrib : 0;
}

void TStringArray::SetRowAttrib(int32_t Row, uint8_t Attrib) {
    if (Row >= 1 && Row <= GetNrOfRows()) displayed(Row).attrib = Attrib;
}

// Keys are indexed by stored row, and blank cells get minus infinity so that they sort lowest. Any
// other cell must be a number followed only by blanks: "12 " gives 12, but "12a" makes this return
// false and the whole column sort as text.
bool TStringArray::numericKeys(size_t col, std::vector<double>& keys) const {
    keys.resize(FRows.size());
    for (size_t s = 0; s < FRows.size(); ++s) {
        const std::string& cell = FRows[s].cells[col];
        const size_t b = cell.find_first_not_of(" \t");
        if (b == std::string::npos) {
            keys[s] = -std::numeric_limits<double>::infinity();
            continue;
        }
        const auto n = detail::scanNumber(cell, b, true, detail::DecimalPoint::Either);
        if (!n.digits || cell.find_first_not_of(" \t", n.end) != std::string::npos) return false;
        keys[s] = n.value;
    }
    return true;
}

void TStringArray::Sort(int32_t Col, bool Ascending) {
    if (Col < 1 || Col > FNrCols) return;
    percentDone(0);
    const size_t c = static_cast<size_t>(Col - 1);
    // Keys by stored row: numbers (blank cells lowest), else case-folded texts.
    std::vector<double> numbers;
    std::vector<std::string> texts;
    const bool numeric = numericKeys(c, numbers);
    if (!numeric)
        for (const StoredRow& row : FRows) texts.push_back(folded(row.cells[c]));
    percentDone(50);
    // a and b are stored-row indices taken from FOrder, so they index the key vectors directly.
    const auto less = [&](int32_t a, int32_t b) {
        return numeric ? numbers[a] < numbers[b] : texts[a] < texts[b];
    };
    // Descending swaps the operands instead of reversing, so equal keys keep their current display
    // order either way.
    if (Ascending)
        std::stable_sort(FOrder.begin(), FOrder.end(), less);
    else
        std::stable_sort(FOrder.begin(), FOrder.end(),
                         [&](int32_t a, int32_t b) { return less(b, a); });
    // Only the display order changed, so OnChange does not fire.
    orderChanged();
    percentDone(100);
}

void TStringArray::UnSort() {
    std::iota(FOrder.begin(), FOrder.end(), 0);
    orderChanged();
}

void TStringArray::orderChanged() {
    FShownAt.resize(FOrder.size());
    // FOrder 2, 0, 1 gives FShownAt 1, 2, 0.
    for (size_t d = 0; d < FOrder.size(); ++d) FShownAt[FOrder[d]] = static_cast<int32_t>(d);
}

int32_t TStringArray::GetSortOrder(int32_t Row) const {
    return Row >= 1 && Row <= GetNrOfRows() ? FOrder[Row - 1] + 1 : Row;
}

void TStringArray::SetSortOrder(int32_t Row, int32_t Stored) {
    const int32_t n = GetNrOfRows();
    if (Row < 1 || Row > n || Stored < 1 || Stored > n) return;
    // other is the display index now showing Stored, and former is the stored index now at Row.
    // With order 0, 1, 2, SetSortOrder(1, 3) gives other 2 and former 0, the order becomes 2, 1,
    // 0, and FShownAt becomes 2, 1, 0. No event fires.
    const int32_t other = FShownAt[Stored - 1], former = FOrder[Row - 1];
    std::swap(FOrder[Row - 1], FOrder[other]);
    FShownAt[Stored - 1] = Row - 1;
    FShownAt[former] = other;
}

void TStringArray::InsertRow(int32_t Row) {
    const int32_t n = GetNrOfRows();
    if (Row < 1 || Row > n + 1) return;
    if ((int64_t{n} + 1) * std::max(FNrCols, 1) > MaxCells)
        throw EQELError("TStringArray: no room for another row");
    // The new row is stored just before the stored row now shown at Row, or after all stored rows
    // when appending.
    const int32_t s = Row <= n ? FOrder[Row - 1] : n;
    try {
        // Capacity grows in steps of FAllocRowsBy, capped by MaxCells; the check above makes that
        // cap at least n + 1. With steps of 100 and 100 full rows, capacity becomes 200.
        if (FRows.size() == FRows.capacity()) {
            const int64_t limit = FNrCols > 0 ? MaxCells / FNrCols : MaxCells;
            FRows.reserve(static_cast<size_t>(std::min<int64_t>(int64_t{n} + FAllocRowsBy, limit)));
        }
        FOrder.reserve(static_cast<size_t>(n) + 1);
        FShownAt.reserve(static_cast<size_t>(n) + 1);
        FRows.insert(FRows.begin() + s, StoredRow{std::vector<std::string>(FNrCols), 0});
    } catch (const std::bad_alloc&) {
        throw EQELError("TStringArray: not enough memory for another row");
    }
    // Stored indices at or after s moved up with the insert; this runs before s is added so that
    // the new entry is not shifted.
    for (int32_t& o : FOrder)
        if (o >= s) ++o;
    FOrder.insert(FOrder.begin() + (Row - 1), s);
    orderChanged();
    changed();
}

void TStringArray::RemoveRow(int32_t Row) {
    if (Row < 1 || Row > GetNrOfRows()) return;
    const int32_t s = FOrder[Row - 1];
    FRows.erase(FRows.begin() + s);
    FOrder.erase(FOrder.begin() + (Row - 1));
    // Stored indices above the removed one close the gap.
    for (int32_t& o : FOrder)
        if (o > s) --o;
    orderChanged();
    changed();
}

void TStringArray::changed() {
    if (OnChange) OnChange(this);
}

void TStringArray::percentDone(int32_t Percent) {
    if (OnPercentDone) OnPercentDone(this, Percent);
}

// ---- TBitFld ----

void TBitFld::SetSize(int32_t Size) {
    Size = std::max(Size, 0);
    try {
        // One word per 64 bits, rounded up: 100 bits take 2 words.
        FWords.resize((static_cast<size_t>(Size) + 63) / 64, 0);
    } catch (const std::bad_alloc&) {
        throw EQELError("TBitFld: not enough memory for " + std::to_string(Size) + " bits");
    }
    // Clears the last word's bits at or above Size, so that later growth reads them false and the
    // counters never see them; Size 70 keeps the low 6 bits of word 1.
    if (Size % 64 != 0 && !FWords.empty()) FWords.back() &= (uint64_t{1} << (Size % 64)) - 1;
    FSize = Size;
}

void TBitFld::Clear() { std::fill(FWords.begin(), FWords.end(), 0); }

bool TBitFld::GetBit(int32_t Index) const {
    if (Index < 0 || Index >= FSize) return false;
    // Index 67 is bit 3 of word 1.
    return (FWords[Index / 64] >> (Index % 64)) & 1;
}

void TBitFld::SetBit(int32_t Index, bool Value) {
    if (Index < 0 || Index >= FSize) return;
    const uint64_t mask = uint64_t{1} << (Index % 64);
    if (Value)
        FWords[Index / 64] |= mask;
    else
        FWords[Index / 64] &= ~mask;
}

int32_t TBitFld::FirstTrueBit() const {
    for (size_t w = 0; w < FWords.size(); ++w)
        if (FWords[w] != 0) return static_cast<int32_t>(w * 64) + std::countr_zero(FWords[w]);
    return -1;
}

int32_t TBitFld::CountTrueBits() const {
    int32_t n = 0;
    for (uint64_t w : FWords) n += std::popcount(w);
    return n;
}

}  // namespace qel::Dstruct
