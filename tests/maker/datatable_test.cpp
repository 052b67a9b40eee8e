/*
 * Checks the data table and its matrix through their public calls: sizing, naming, cell states,
 * change and resize hooks, sorting and copying. Each test builds a table, writes through setters
 * with one-based column-then-row indices, and reads back what the getters return. Writes outside
 * the current size are expected to be ignored, and such reads give zero or an empty string. A
 * refused resize must throw and leave the old contents in place. Hooks are lambdas assigned to
 * public members, so tests count or record their calls to see which operations fire them.
 */
#include "maker/datatable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace qel::Datatable {
namespace {

using Qelbase::EQELError;

// Values are written before the resize to show they keep their column and row when the matrix
// grows from 2 x 3 to 4 x 3; (3, 1) was outside at write time, so it reads 0 afterwards rather
// than 9.
TEST(TMatrix, ResizeKeepsValuesAndOutOfRangeIsNeutral) {
    Matrix::TMatrix m;
    EXPECT_EQ(m.GetNrOfColumns(), 0);
    EXPECT_EQ(m.GetNrOfRows(), 0);
    m.Resize(2, 3);
    m.SetVal(2, 3, 5.5);
    m.SetVal(1, 1, 1);
    m.SetVal(3, 1, 9);  // outside: ignored
    m.Resize(4, 3);
    EXPECT_EQ(m.GetVal(2, 3), 5.5);
    EXPECT_EQ(m.GetVal(1, 1), 1);
    EXPECT_EQ(m.GetVal(3, 1), 0);
    EXPECT_EQ(m.GetVal(0, 1), 0);
    m.Fill(2);
    EXPECT_EQ(m.GetVal(4, 3), 2);
    // Both a negative size and a 65536 x 65536 size must throw, and the later checks confirm the 4
    // x 3 contents survive the failed calls.
    EXPECT_THROW(m.Resize(-1, 2), EQELError);
    EXPECT_THROW(m.Resize(1 << 16, 1 << 16), EQELError);
    EXPECT_EQ(m.GetNrOfColumns(), 4);
    EXPECT_EQ(m.GetVal(4, 3), 2);
}

// Default names are built as C-n and R-n from the index, and a 60-character name keeps only its
// first 50 characters.
TEST(TDataTable, NamesAreCutAt50AndOutOfRangeIsNeutral) {
    TDataTable t(3, 4);
    EXPECT_EQ(t.GetColName(2), "C-2");
    EXPECT_EQ(t.GetRowName(4), "R-4");
    t.SetColName(1, std::string(60, 'n'));
    t.SetRowName(2, "row two");
    EXPECT_EQ(t.GetColName(1), std::string(50, 'n'));
    EXPECT_EQ(t.GetRowName(2), "row two");
    t.SetColName(4, "x");
    t.SetRowName(0, "x");
    EXPECT_EQ(t.GetColName(4), "");
    EXPECT_EQ(t.GetRowName(0), "");
    // Column 3 exists, so its attribute 200 sticks; a 4-row table has no row 5, so that write is
    // dropped.
    t.SetColAttrib(3, 200);
    t.SetRowAttrib(5, 1);
    EXPECT_EQ(t.GetColAttrib(3), 200);
    EXPECT_EQ(t.GetRowAttrib(5), 0);
    t.SetElem(9, 9, 1);
    EXPECT_EQ(t.GetElem(9, 9), 0);
}

// Cell states are stored as given, so 64 | 1 reads back as 65.
TEST(TDataTable, CellStatesAreKeptPerCell) {
    TDataTable t(3, 2);
    t.SetCellState(2, 1, 64 | 1);
    t.SetCellState(3, 2, 128);
    t.SetCellState(4, 1, 8);  // outside
    EXPECT_EQ(t.GetCellState(2, 1), 65);
    EXPECT_EQ(t.GetCellState(1, 2), 0);
    EXPECT_EQ(t.GetCellState(3, 2), 128);
    EXPECT_EQ(t.GetCellState(4, 1), 0);
    // Shrinking to 2 columns and growing to 3 rows keeps cell (2, 1) with state 65, while the new
    // cell (2, 3) starts at 0.
    t.Resize(2, 3);  // states travel with their cells
    EXPECT_EQ(t.GetCellState(2, 1), 65);
    EXPECT_EQ(t.GetCellState(2, 3), 0);
    t.SetAllCellStates(0);
    EXPECT_EQ(t.GetCellState(2, 1), 0);
}

// The hook receives sender, old columns, old rows, new columns and new rows; the first call
// reports 0 x 0 because a default table starts empty.
TEST(TDataTable, ResizeReportsOldAndNewSizeAndRefusesAbsurdSizes) {
    TDataTable t;
    std::vector<std::tuple<int, int, int, int>> calls;
    t.OnResize = [&](TObject* sender, int oc, int orows, int nc, int nr) {
        EXPECT_EQ(sender, &t);
        calls.emplace_back(oc, orows, nc, nr);
    };
    t.Resize(3, 4);
    t.SetElem(3, 4, 7);
    t.SetRowName(4, "kept");
    t.Resize(3, 4);  // no change, no call
    t.Resize(5, 6);
    EXPECT_EQ(calls, (std::vector<std::tuple<int, int, int, int>>{{0, 0, 3, 4}, {3, 4, 5, 6}}));
    EXPECT_EQ(t.GetElem(3, 4), 7);
    EXPECT_EQ(t.GetRowName(4), "kept");
    EXPECT_EQ(t.GetRowName(6), "R-6");
    EXPECT_EQ(t.GetColName(5), "C-5");
    // Refused sizes throw without calling the hook, which the count of 2 and the unchanged 5 x 6
    // size confirm.
    EXPECT_THROW(t.Resize(-3, 4), EQELError);
    EXPECT_THROW(t.Resize(100000, 100000), EQELError);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(t.GetNrOfColumns(), 5);
    EXPECT_EQ(t.GetNrOfRows(), 6);
}

// Only the first SetElem of 3.25 counts: repeating the value, writing outside, renaming, setting a
// state and setting the comment do not fire OnChange.
TEST(TDataTable, ChangeHookFiresOnValueChanges) {
    TDataTable t(2, 2);
    int changes = 0;
    t.OnChange = [&](TObject*) { ++changes; };
    t.SetElem(1, 1, 3.25);
    t.SetElem(1, 1, 3.25);
    t.SetElem(3, 1, 1);
    t.SetColName(1, "a");
    t.SetCellState(1, 1, 1);
    t.SetFComment("c");
    EXPECT_EQ(changes, 1);
    // Writing NaN twice counts once, so a stored NaN counts as equal to a new NaN although NaN !=
    // NaN under IEEE comparison.
    t.SetElem(2, 2, NAN);
    t.SetElem(2, 2, NAN);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(t.GetComment(), "c");
}

// Column 1 holds the keys 3, 1, 4, 2, and columns 2 and 3 hold ten and a hundred times each key.
TEST(TDataTable, SortRowsMovesTheBlockAndReportsEveryExchange) {
    TDataTable t(3, 4);
    const double values[4][3] = {{3, 30, 300}, {1, 10, 100}, {4, 40, 400}, {2, 20, 200}};
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) t.SetElem(c, r, values[r - 1][c - 1]);
    t.SetCellState(1, 3, 1);  // row 3 holds no number in the key column
    t.SetRowName(2, "one");
    std::vector<std::tuple<int, int, int, int, int>> swaps;
    t.OnSortExchange = [&](TObject*, uint8_t kind, int a, int b, int c, int d) {
        swaps.emplace_back(kind, a, b, c, d);
    };
    int changes = 0;
    t.OnChange = [&](TObject*) { ++changes; };
    // The expectations show column 2 following the keys 1 to 4 while column 3 keeps its stored
    // order; row 3's key cell, flagged with state 1, ends in row 4 with its state, and row 2's
    // name follows its row to row 1.
    t.SortRows(1, true, 1, 1, 2, 4, true);  // column 3 stays where it is
    for (int r = 1; r <= 4; ++r) {
        const double expected[4] = {1, 2, 3, 4};
        EXPECT_EQ(t.GetElem(1, r), expected[r - 1]) << r;
        EXPECT_EQ(t.GetElem(2, r), expected[r - 1] * 10) << r;
        EXPECT_EQ(t.GetElem(3, r), values[r - 1][2]) << r;
    }
    EXPECT_EQ(t.GetCellState(1, 4), 1);  // invalid key last, with its state
    EXPECT_EQ(t.GetRowName(1), "one");
    // The whole sort fires OnChange once, and every reported exchange has kind 2 with 1 and 2 as
    // its last two values.
    EXPECT_EQ(changes, 1);
    ASSERT_FALSE(swaps.empty());
    for (const auto& [kind, a, b, c0, c1] : swaps) {
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(c0, 1);
        EXPECT_EQ(c1, 2);
    }
}

// Values 2, 9, 2, 5 sorted descending give 9, 5, 2, 2; replaying each exchange on the owner vector
// yields 2, 4, 1, 3, the two 2s keeping their first order.
TEST(TDataTable, SortColsReportsColumnExchangesThatReplayTheOrder) {
    TDataTable t(4, 1);
    const double v[] = {2, 9, 2, 5};
    for (int c = 1; c <= 4; ++c) t.SetElem(c, 1, v[c - 1]);
    // An owner that keeps one entry per column follows the table through the exchanges.
    std::vector<int> owner{1, 2, 3, 4};
    t.OnSortExchange = [&](TObject*, uint8_t kind, int a, int b, int, int) {
        ASSERT_EQ(kind, 1);
        std::swap(owner[a - 1], owner[b - 1]);
    };
    // The bounds 9, 9 run past the 4 x 1 table, yet all four columns still take part.
    t.SortCols(1, false, 1, 1, 9, 9, false);
    EXPECT_EQ(owner, (std::vector<int>{2, 4, 1, 3}));  // equal values keep their order
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(t.GetElem(c, 1), v[owner[c - 1] - 1]);
    EXPECT_EQ(t.GetColName(1), "C-1");       // names stay without WithHeaders
    // A one-row table has no key row 2, so no exchange is reported and the owner stays as it was.
    t.SortCols(2, true, 1, 1, 4, 1, false);  // no such key row: nothing happens
    EXPECT_EQ(owner, (std::vector<int>{2, 4, 1, 3}));
}

// b keeps its own hook, which fires once for the whole assignment, and a still has none
// afterwards.
TEST(TDataTable, AssignCopiesContentButNotHooks) {
    TDataTable a(2, 2), b;
    a.SetElem(2, 1, 4);
    a.SetColName(2, "x");
    a.SetCellState(2, 2, 128);
    a.SetFComment("note");
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.Assign(&a);
    EXPECT_EQ(b.GetNrOfColumns(), 2);
    EXPECT_EQ(b.GetElem(2, 1), 4);
    EXPECT_EQ(b.GetColName(2), "x");
    EXPECT_EQ(b.GetCellState(2, 2), 128);
    EXPECT_EQ(b.GetComment(), "note");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(a.OnChange);
}

}  // namespace
}  // namespace qel::Datatable
