/*
 * Keeps a TDataTable's values in a TMatrix and, beside it, a state byte per cell stored row by
 * row, plus a name and an attribute per column and per row. Resize builds every resized vector
 * aside and commits only after all of them exist, so the parallel vectors always match the matrix
 * size. The sorts first compute a stable order, then carry it out by pairwise exchanges, each
 * reported through OnSortExchange. changed is the one place that fires OnChange.
 */
#include "maker/datatable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>

namespace qel::Datatable {

using Qelbase::EQELError;

namespace {

std::string cutName(const std::string& s) { return s.substr(0, TDataTable::MaxNameLength); }

// Grows a column or row name list to count entries; a new entry is prefix and its number.
void growNames(std::vector<std::string>& names, size_t count, const char* prefix) {
    // Shrinking just drops the trailing names; growing with prefix "C-" names the third entry
    // "C-3".
    const size_t old = names.size();
    names.resize(count);
    for (size_t i = old; i < count; ++i) names[i] = prefix + std::to_string(i + 1);
}

}  // namespace

struct TDataTable::Block {
    int32_t colLo, rowLo, colHi, rowHi;
};

// Row-major offset based on the current column count: with 5 columns, cell (2, 3) sits at 2 * 5 +
// 1 = 11. Resize depends on this still giving the old count, because FValues is resized only
// afterwards.
size_t TDataTable::stateIndex(int32_t Col, int32_t Row) const {
    return static_cast<size_t>(Row - 1) * static_cast<size_t>(GetNrOfColumns()) +
           static_cast<size_t>(Col - 1);
}

void TDataTable::Resize(int32_t Columns, int32_t Rows) {
    Matrix::TMatrix::CheckSize(Columns, Rows);
    const int32_t oldCols = GetNrOfColumns(), oldRows = GetNrOfRows();
    // An unchanged size returns before anything is copied, so OnResize does not fire.
    if (Columns == oldCols && Rows == oldRows) return;
    std::vector<uint8_t> states;
    std::vector<std::string> colNames = FColNames, rowNames = FRowNames;
    std::vector<uint8_t> colAttribs = FColAttribs, rowAttribs = FRowAttribs;
    try {
        // Everything is built aside first, so that a failure leaves the table as it was.
        states.assign(static_cast<size_t>(Columns) * static_cast<size_t>(Rows), 0);
        // Copies the overlap row by row: 3 x 2 grown to 5 x 4 copies 3 states of rows 1 and 2 to
        // offsets 0 and 5, and every other state stays 0.
        const int32_t cols = std::min(Columns, oldCols), rows = std::min(Rows, oldRows);
        for (int32_t r = 1; r <= rows; ++r)
            std::copy_n(FStates.begin() + static_cast<ptrdiff_t>(stateIndex(1, r)), cols,
                        states.begin() + static_cast<ptrdiff_t>(r - 1) * Columns);
        growNames(colNames, static_cast<size_t>(Columns), "C-");
        growNames(rowNames, static_cast<size_t>(Rows), "R-");
        colAttribs.resize(static_cast<size_t>(Columns), 0);
        rowAttribs.resize(static_cast<size_t>(Rows), 0);
    } catch (const std::bad_alloc&) {
        throw EQELError("TDataTable: not enough memory for " + std::to_string(Columns) + " x " +
                        std::to_string(Rows) + " cells");
    }
    FValues.Resize(Columns, Rows);
    FStates = std::move(states);
    FColNames = std::move(colNames);
    FRowNames = std::move(rowNames);
    FColAttribs = std::move(colAttribs);
    FRowAttribs = std::move(rowAttribs);
    // Fired after every member has its new size, so a handler sees a consistent table.
    if (OnResize) OnResize(this, oldCols, oldRows, Columns, Rows);
}

void TDataTable::SetElem(int32_t Col, int32_t Row, double Value) {
    if (!validCell(Col, Row)) return;
    const double old = FValues.GetVal(Col, Row);
    // Compares bit patterns: storing the same NaN again fires nothing, while 0.0 over -0.0 counts
    // as a change because their bits differ.
    if (std::memcmp(&old, &Value, sizeof Value) == 0) return;
    FValues.SetVal(Col, Row, Value);
    changed();
}

std::string TDataTable::GetColName(int32_t Col) const {
    return Col >= 1 && Col <= GetNrOfColumns() ? FColNames[Col - 1] : std::string();
}

std::string TDataTable::GetRowName(int32_t Row) const {
    return Row >= 1 && Row <= GetNrOfRows() ? FRowNames[Row - 1] : std::string();
}

void TDataTable::SetColName(int32_t Col, const std::string& Name) {
    if (Col >= 1 && Col <= GetNrOfColumns()) FColNames[Col - 1] = cutName(Name);
}

void TDataTable::SetRowName(int32_t Row, const std::string& Name) {
    if (Row >= 1 && Row <= GetNrOfRows()) FRowNames[Row - 1] = cutName(Name);
}

uint8_t TDataTable::GetColAttrib(int32_t Col) const {
    return Col >= 1 && Col <= GetNrOfColumns() ? FColAttribs[Col - 1] : 0;
}

uint8_t TDataTable::GetRowAttrib(int32_t Row) const {
    return Row >= 1 && Row <= GetNrOfRows() ? FRowAttribs[Row - 1] : 0;
}

void TDataTable::SetColAttrib(int32_t Col, uint8_t Attrib) {
    if (Col >= 1 && Col <= GetNrOfColumns()) FColAttribs[Col - 1] = Attrib;
}

void TDataTable::SetRowAttrib(int32_t Row, uint8_t Attrib) {
    if (Row >= 1 && Row <= GetNrOfRows()) FRowAttribs[Row - 1] = Attrib;
}

uint8_t TDataTable::GetCellState(int32_t Col, int32_t Row) const {
    return validCell(Col, Row) ? FStates[stateIndex(Col, Row)] : 0;
}

// State, name and attribute writes fire no event.
void TDataTable::SetCellState(int32_t Col, int32_t Row, uint8_t State) {
    if (validCell(Col, Row)) FStates[stateIndex(Col, Row)] = State;
}

void TDataTable::SetAllCellStates(uint8_t State) {
    std::fill(FStates.begin(), FStates.end(), State);
}

void TDataTable::SortCols(int32_t SortRow, bool Ascending, int32_t ColLo, int32_t RowLo,
                          int32_t ColHi, int32_t RowHi, bool WithHeaders) {
    // A key row outside the table does nothing; sortLines clips the block itself.
    if (SortRow < 1 || SortRow > GetNrOfRows()) return;
    sortLines(true, SortRow, Ascending, Block{ColLo, RowLo, ColHi, RowHi}, WithHeaders);
}

void TDataTable::SortRows(int32_t SortCol, bool Ascending, int32_t ColLo, int32_t RowLo,
                          int32_t ColHi, int32_t RowHi, bool WithHeaders) {
    if (SortCol < 1 || SortCol > GetNrOfColumns()) return;
    sortLines(false, SortCol, Ascending, Block{ColLo, RowLo, ColHi, RowHi}, WithHeaders);
}

// Sorts the columns (columns) or rows of the block by the cells they have in line key.
void TDataTable::sortLines(bool columns, int32_t key, bool ascending, const Block& b,
                           bool headers) {
    // lo..hi are the lines being sorted; the bounds in the other direction only limit which cells
    // move.
    const Block block{std::max(b.colLo, 1), std::max(b.rowLo, 1),
                      std::min(b.colHi, GetNrOfColumns()), std::min(b.rowHi, GetNrOfRows())};
    const int32_t lo = columns ? block.colLo : block.rowLo;
    const int32_t hi = columns ? block.colHi : block.rowHi;
    // An empty block or a single line leaves nothing to sort.
    if (block.colLo > block.colHi || block.rowLo > block.rowHi || hi - lo < 1) return;
    const auto valid = [&](int32_t i) {
        const int32_t c = columns ? i : key, r = columns ? key : i;
        // Valid means none of the low six state bits is set and the value is a number.
        return (GetCellState(c, r) & 0x3F) == 0 && !std::isnan(GetElem(c, r));
    };
    const auto value = [&](int32_t i) { return columns ? GetElem(i, key) : GetElem(key, i); };
    std::vector<int32_t> order(static_cast<size_t>(hi - lo + 1));
    std::iota(order.begin(), order.end(), lo);
    // Valid lines precede invalid ones in either direction, and invalid ones compare equal, so
    // they keep their order. Descending swaps the operands instead of negating, so equal values
    // also keep theirs.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        if (valid(a) != valid(b)) return valid(a);
        if (!valid(a)) return false;
        return ascending ? value(a) < value(b) : value(b) < value(a);
    });
    // Realise the order by exchanges, each of which the owner may want to follow.
    std::vector<int32_t> at(order.size()), where(order.size());  // by offset from lo
    std::iota(at.begin(), at.end(), lo);
    std::iota(where.begin(), where.end(), 0);
    bool moved = false;
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t from = static_cast<size_t>(where[static_cast<size_t>(order[k] - lo)]);
        if (from == k) continue;
        exchange(columns, lo + static_cast<int32_t>(k), lo + static_cast<int32_t>(from), block,
                 headers);
        // The exchange put order[k] into its final offset k; both maps are updated for the two
        // lines that moved.
        std::swap(at[k], at[from]);
        where[static_cast<size_t>(at[k] - lo)] = static_cast<int32_t>(k);
        where[static_cast<size_t>(at[from] - lo)] = static_cast<int32_t>(from);
        moved = true;
    }
    // OnChange fires once, and only when at least one exchange happened.
    if (moved) changed();
}

void TDataTable::exchange(bool columns, int32_t a, int32_t b, const Block& block, bool headers) {
    const auto swapCells = [&](int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
        const double v = FValues.GetVal(c1, r1);
        FValues.SetVal(c1, r1, FValues.GetVal(c2, r2));
        FValues.SetVal(c2, r2, v);
        std::swap(FStates[stateIndex(c1, r1)], FStates[stateIndex(c2, r2)]);
    };
    if (columns) {
        // Only cells inside the block move; the same column's cells outside rowLo..rowHi stay.
        for (int32_t r = block.rowLo; r <= block.rowHi; ++r) swapCells(a, r, b, r);
        if (headers) {
            std::swap(FColNames[a - 1], FColNames[b - 1]);
            std::swap(FColAttribs[a - 1], FColAttribs[b - 1]);
        }
    } else {
        for (int32_t c = block.colLo; c <= block.colHi; ++c) swapCells(c, a, c, b);
        if (headers) {
            std::swap(FRowNames[a - 1], FRowNames[b - 1]);
            std::swap(FRowAttribs[a - 1], FRowAttribs[b - 1]);
        }
    }
    // Kind 1 for columns and 2 for rows, with the range of the other direction that moved.
    if (OnSortExchange)
        OnSortExchange(this, columns ? 1 : 2, a, b, columns ? block.rowLo : block.colLo,
                       columns ? block.rowHi : block.colHi);
}

void TDataTable::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TDataTable*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // Assigning to itself returns without firing anything.
    if (src == this) return;
    // Resizing first fires OnResize with the old and new sizes; the copies below then overwrite
    // everything Resize kept.
    Resize(src->GetNrOfColumns(), src->GetNrOfRows());
    FValues = src->FValues;
    FStates = src->FStates;
    FColNames = src->FColNames;
    FRowNames = src->FRowNames;
    FColAttribs = src->FColAttribs;
    FRowAttribs = src->FRowAttribs;
    FComment = src->FComment;
    // Fires even when the copied contents equal the old ones.
    changed();
}

void TDataTable::changed() {
    if (OnChange) OnChange(this);
}

}  // namespace qel::Datatable
