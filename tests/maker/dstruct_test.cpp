/*
 * Tests the string grid, its display order and the bit field. The grid is addressed column first,
 * then row, both from one. Sort leaves the stored cells in place and sets an order that maps
 * display rows to stored rows; GetSortOrder exposes that order, UnSort resets it, and reads,
 * writes, attributes, inserts and removes all go through it. Two helpers build a grid from rows of
 * text and read one column back in display order. The bit field tests cover indexing from zero,
 * out-of-range writes and shrinking.
 */
#include "maker/dstruct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace qel::Dstruct {
namespace {

using Qelbase::EQELError;

// One column of texts, in display order.
std::vector<std::string> column(const TStringArray& a, int col) {
    std::vector<std::string> r;
    for (int row = 1; row <= a.GetNrOfRows(); ++row) r.push_back(a.GetString(col, row));
    return r;
}

// The column count comes from the first row, so rows must be non-empty and of equal length; cells
// are written at one-based positions.
TStringArray grid(const std::vector<std::vector<std::string>>& rows) {
    TStringArray a(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            a.SetString(static_cast<int>(c + 1), static_cast<int>(r + 1), rows[r][c]);
    return a;
}

// Out-of-range reads give an empty string, and texts longer than the maximum length, 255 by
// default, are cut.
TEST(TStringArray, CellsAreAddressedColumnRowAndCutAt255) {
    TStringArray a(3, 2);
    a.SetString(3, 1, "c3r1");
    a.SetString(1, 2, std::string(300, 'x'));
    EXPECT_EQ(a.GetString(3, 1), "c3r1");
    EXPECT_EQ(a.GetString(1, 3), "");  // no row 3
    EXPECT_EQ(a.GetString(1, 2).size(), 255u);
    a.SetString(0, 1, "ignored");
    a.SetString(4, 1, "ignored");
    a.SetString(1, -1, "ignored");
    EXPECT_EQ(a.GetString(0, 1), "");
    EXPECT_EQ(a.GetString(4, 1), "");
    // After raising the maximum to 256, both SetString and Fill cut to 256 characters.
    a.SetMaxLength(256);
    a.SetString(1, 2, std::string(300, 'y'));
    a.Fill(std::string(300, 'z'));
    EXPECT_EQ(a.GetString(2, 1).size(), 256u);
}

// GetAsNumber skips leading spaces, takes a comma as the decimal point, stops at the first
// character that is no part of a number and clamps overflow to the largest double; text with no
// number gives 0.
TEST(TStringArray, GetAsNumberReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"42", 42},
                 {"  -3.5e2 kg", -350},
                 {"1,25", 1.25},
                 {"abc", 0},
                 {"", 0},
                 {".5", 0.5},
                 {"7e", 7},
                 {"+12.", 12},
                 {"1e999", 1.7976931348623157e308}};
    TStringArray a(1, 1);
    for (const auto& c : cases) {
        a.SetString(1, 1, c.text);
        EXPECT_DOUBLE_EQ(a.GetAsNumber(1, 1), c.value) << c.text;
    }
    EXPECT_EQ(a.GetAsNumber(2, 1), 0);
}

// Growing to 3 x 3 keeps each cell and attribute in place and gives new cells empty text and new
// rows attribute 0; shrinking to 1 x 1 keeps only the first cell.
TEST(TStringArray, ResizeKeepsCellsAndAttributesAndRefusesAbsurdSizes) {
    TStringArray a = grid({{"a", "b"}, {"c", "d"}});
    a.SetRowAttrib(2, 128);
    a.SetColAttrib(2, 7);
    a.Resize(3, 3);
    EXPECT_EQ(column(a, 1), (std::vector<std::string>{"a", "c", ""}));
    EXPECT_EQ(a.GetString(2, 2), "d");
    EXPECT_EQ(a.GetRowAttrib(2), 128);
    EXPECT_EQ(a.GetRowAttrib(3), 0);
    EXPECT_EQ(a.GetColAttrib(2), 7);
    a.Resize(1, 1);
    EXPECT_EQ(a.GetString(1, 1), "a");
    EXPECT_EQ(a.GetString(2, 1), "");

    // Negative sizes and very large ones such as 2^20 x 2^20 or 1 x 2^30 must throw and leave the
    // 1 x 1 grid as it was.
    for (auto [cols, rows] : {std::pair{-1, 5}, {5, -1}, {1 << 20, 1 << 20}, {1, 1 << 30}}) {
        EXPECT_THROW(a.Resize(cols, rows), EQELError) << cols << " x " << rows;
        EXPECT_EQ(a.GetNrOfColumns(), 1);
        EXPECT_EQ(a.GetNrOfRows(), 1);
        EXPECT_EQ(a.GetString(1, 1), "a");
    }
}

// Column 1 holds only numbers or an empty cell, so it sorts by value, with the empty cell first
// ascending and last descending.
TEST(TStringArray, NumericColumnsSortByValueTextColumnsIgnoringCase) {
    TStringArray a = grid({{"10", "banana"}, {"9", "Apple"}, {"", "cherry"}, {"-2.5", "apple"}});
    a.Sort(1, true);
    EXPECT_EQ(column(a, 1), (std::vector<std::string>{"", "-2.5", "9", "10"}));
    a.Sort(1, false);
    EXPECT_EQ(column(a, 1), (std::vector<std::string>{"10", "9", "-2.5", ""}));
    a.Sort(2, true);  // the two apples keep their current order
    EXPECT_EQ(column(a, 2), (std::vector<std::string>{"Apple", "apple", "banana", "cherry"}));
    // With "9x" present the column sorts as text, so "10" comes before "9x".
    a.SetString(1, 1, "9x");  // one non-number turns the column to text order
    a.Sort(1, true);
    EXPECT_EQ(column(a, 1), (std::vector<std::string>{"", "-2.5", "10", "9x"}));
}

// Because the sort is stable, sorting by column 2 and then by column 1 groups by column 1 with
// column 2 ascending inside each group.
TEST(TStringArray, SortIsStableSoSuccessiveSortsNest) {
    TStringArray a = grid({{"b", "2"}, {"a", "2"}, {"b", "1"}, {"a", "1"}});
    a.Sort(2, true);
    a.Sort(1, true);
    EXPECT_EQ(column(a, 1), (std::vector<std::string>{"a", "a", "b", "b"}));
    EXPECT_EQ(column(a, 2), (std::vector<std::string>{"1", "2", "1", "2"}));
    a.Sort(9, true);  // no such column: nothing moves
    EXPECT_EQ(column(a, 2), (std::vector<std::string>{"1", "2", "1", "2"}));
}

// After sorting c, a, b, display row 1 shows stored row 2; out-of-range display rows map to
// themselves, 0 to 0 and 7 to 7.
TEST(TStringArray, SortOrderMapsDisplayRowsToStoredRowsAndSelectionFollowsData) {
    TStringArray a = grid({{"c"}, {"a"}, {"b"}});
    a.SetRowAttrib(1, 128);  // select "c"
    a.Sort(1, true);
    EXPECT_EQ(column(a, 1), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(a.GetSortOrder(1), 2);
    EXPECT_EQ(a.GetSortOrder(2), 3);
    EXPECT_EQ(a.GetSortOrder(3), 1);
    EXPECT_EQ(a.GetSortOrder(0), 0);
    EXPECT_EQ(a.GetSortOrder(7), 7);
    EXPECT_EQ(a.GetRowAttrib(3), 128);
    // The write to display row 1 lands in stored row 2, so after UnSort "a" there reads "A", and
    // the selection on "c" is back in row 1.
    a.SetString(1, 1, "A");  // writes go through the order too
    a.UnSort();
    EXPECT_EQ(column(a, 1), (std::vector<std::string>{"c", "A", "b"}));
    EXPECT_EQ(a.GetRowAttrib(1), 128);
}

// Sorting x, y, z, w descending shows z, y, x, w, so display rows 1 to 4 map to stored rows 3, 2,
// 1, 4.
TEST(TStringArray, SetSortOrderKeepsAPermutationAndRebuildsACopiedOrder) {
    TStringArray src = grid({{"x"}, {"y"}, {"z"}, {"w"}});
    src.Sort(1, false);  // z y x w -> stored 3 2 1 4
    // The way a copy rebuilds the order: texts by stored row, then the order row by row.
    TStringArray copy(1, 4);
    // Texts go in at their stored rows first and the order is then set entry by entry, so the copy
    // shows the same display column.
    for (int r = 1; r <= 4; ++r) copy.SetString(1, src.GetSortOrder(r), src.GetString(1, r));
    for (int r = 1; r <= 4; ++r) copy.SetSortOrder(r, src.GetSortOrder(r));
    EXPECT_EQ(column(copy, 1), column(src, 1));
    copy.UnSort();
    EXPECT_EQ(column(copy, 1), (std::vector<std::string>{"x", "y", "z", "w"}));

    // Display row 1 now shows stored row 4 (w) and the display row that showed 4 takes row 1's old
    // stored row (x), keeping a permutation; index 0 and stored row 5 are out of range and change
    // nothing.
    copy.SetSortOrder(1, 4);
    copy.SetSortOrder(0, 1);
    copy.SetSortOrder(1, 5);
    EXPECT_EQ(column(copy, 1), (std::vector<std::string>{"w", "y", "z", "x"}));
}

// A fixed-seed linear congruential generator drives 400 mixed sorts, inserts, removes, unsorts and
// order writes, so every run takes the same steps.
TEST(TStringArray, OrderStaysAPermutationThroughMixedEdits) {
    TStringArray a(1, 5);
    for (int r = 1; r <= 5; ++r) a.SetString(1, r, std::to_string(r * 37 % 11));
    uint32_t seed = 7;
    const auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
    };
    for (int step = 0; step < 400; ++step) {
        const int n = a.GetNrOfRows();
        // r can be one past the last row, which InsertRow takes as an append and RemoveRow
        // ignores; the order-write case skips it.
        const int r = next(n + 1) + 1, s = next(n) + 1;
        switch (next(5)) {
            case 0:
                a.Sort(1, next(2) == 0);
                break;
            case 1:
                a.InsertRow(r);
                a.SetString(1, r, std::to_string(step));
                break;
            case 2:
                // Removing only from tables of more than two rows keeps at least two rows.
                if (n > 2) a.RemoveRow(r);
                break;
            case 3:
                a.UnSort();
                break;
            default:
                if (r > n) break;
                a.SetSortOrder(r, s);
                ASSERT_EQ(a.GetSortOrder(r), s) << "step " << step;
        }
        // The sorted order must read exactly 1 to n after every step, which holds only while the
        // order is a permutation of the stored rows.
        std::vector<int> order;
        for (int d = 1; d <= a.GetNrOfRows(); ++d) order.push_back(a.GetSortOrder(d));
        std::sort(order.begin(), order.end());
        for (int d = 1; d <= a.GetNrOfRows(); ++d) ASSERT_EQ(order[d - 1], d) << "step " << step;
    }
}

// Inserting at display row 2 puts an empty row there with attribute 0 and pushes b with its
// attribute 5 down; 5 appends, while 0 and 7 are out of range and ignored.
TEST(TStringArray, InsertAndRemoveRowsWorkInDisplayOrder) {
    TStringArray a = grid({{"c"}, {"a"}, {"b"}});
    a.SetRowAttrib(3, 5);
    a.Sort(1, true);  // a b c
    a.InsertRow(2);
    EXPECT_EQ(column(a, 1), (std::vector<std::string>{"a", "", "b", "c"}));
    EXPECT_EQ(a.GetRowAttrib(2), 0);
    EXPECT_EQ(a.GetRowAttrib(3), 5);
    a.InsertRow(5);  // one past the end appends
    a.InsertRow(0);
    a.InsertRow(7);
    EXPECT_EQ(a.GetNrOfRows(), 5);
    a.RemoveRow(1);
    EXPECT_EQ(column(a, 1), (std::vector<std::string>{"", "b", "c", ""}));
    a.RemoveRow(0);
    a.RemoveRow(5);
    EXPECT_EQ(a.GetNrOfRows(), 4);
    a.UnSort();  // the inserted row sits before the row it was inserted before
    EXPECT_EQ(column(a, 1), (std::vector<std::string>{"c", "", "b", ""}));
}

TEST(TStringArray, AttributesOutOfRangeReadZeroAndAreIgnored) {
    TStringArray a(2, 2);
    a.SetColAttrib(3, 9);
    a.SetRowAttrib(0, 9);
    EXPECT_EQ(a.GetColAttrib(3), 0);
    EXPECT_EQ(a.GetRowAttrib(0), 0);
    a.SetColAttrib(1, 128 | 3);
    EXPECT_EQ(a.GetColAttrib(1), 131);
}

// Fill writes every cell and keeps attributes and order, while Clear empties texts, resets
// attributes to 0 and the order to identity, and keeps the size.
TEST(TStringArray, FillAndClear) {
    TStringArray a = grid({{"b", "x"}, {"a", "y"}});
    a.SetRowAttrib(1, 128);
    a.Sort(1, true);
    a.Fill("z");
    EXPECT_EQ(column(a, 2), (std::vector<std::string>{"z", "z"}));
    EXPECT_EQ(a.GetRowAttrib(2), 128);  // Fill leaves attributes and order alone
    a.Clear();
    EXPECT_EQ(column(a, 1), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(a.GetRowAttrib(2), 0);
    EXPECT_EQ(a.GetSortOrder(1), 1);
    EXPECT_EQ(a.GetNrOfColumns(), 2);
}

// Only changes to text or shape fire OnChange, once each; writing the same text, writing outside,
// attributes, sorting and unsorting do not.
TEST(TStringArray, ChangeHookFiresForTextAndShapeChangesOnly) {
    TStringArray a(2, 2);
    int changes = 0;
    a.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &a);
        ++changes;
    };
    const struct {
        const char* what;
        std::function<void()> op;
        int expected;
    } cases[] = {
        {"new text", [&] { a.SetString(1, 1, "x"); }, 1},
        {"same text", [&] { a.SetString(1, 1, "x"); }, 0},
        {"out of range", [&] { a.SetString(5, 1, "x"); }, 0},
        {"fill", [&] { a.Fill("f"); }, 1},
        {"insert", [&] { a.InsertRow(1); }, 1},
        {"remove", [&] { a.RemoveRow(1); }, 1},
        {"resize", [&] { a.Resize(3, 2); }, 1},
        {"same size", [&] { a.Resize(3, 2); }, 0},
        {"clear", [&] { a.Clear(); }, 1},
        {"attribute", [&] { a.SetRowAttrib(1, 128); }, 0},
        {"sort", [&] { a.Sort(1, false); }, 0},
        {"unsort", [&] { a.UnSort(); }, 0},
    };
    // Each case acts on the grid left by the one before, so the list order matters; changes is
    // reset so each operation is counted alone.
    for (const auto& c : cases) {
        changes = 0;
        c.op();
        EXPECT_EQ(changes, c.expected) << c.what;
    }
}

// Reported progress must never go down and must end at 100.
TEST(TStringArray, SortReportsProgressUpTo100) {
    TStringArray a = grid({{"2"}, {"1"}});
    std::vector<int> seen;
    a.OnPercentDone = [&](TObject*, int32_t p) { seen.push_back(p); };
    a.Sort(1, true);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
}

// Bits are numbered 0 to size - 1, so 129 is the last bit of 130 and 130 and -1 are ignored;
// FirstTrueBit gives -1 when no bit is set.
TEST(TBitFld, BitsFromZeroWithinTheSize) {
    TBitFld f(130);
    EXPECT_EQ(f.FirstTrueBit(), -1);
    EXPECT_EQ(f.CountTrueBits(), 0);
    for (int i : {129, 64, 3}) f.SetBit(i, true);
    f.SetBit(130, true);  // outside: ignored
    f.SetBit(-1, true);
    EXPECT_FALSE(f.GetBit(130));
    EXPECT_FALSE(f.GetBit(-1));
    EXPECT_TRUE(f.GetBit(64));
    EXPECT_EQ(f.FirstTrueBit(), 3);
    EXPECT_EQ(f.CountTrueBits(), 3);
    f.SetBit(3, false);
    EXPECT_EQ(f.FirstTrueBit(), 64);
}

// Shrinking to 66 drops bit 70, so growing back shows it false; Clear keeps the size, and a
// negative size becomes 0.
TEST(TBitFld, ShrinkingDropsBitsSoGrowingBackGivesFalse) {
    TBitFld f(100);
    f.SetBit(70, true);
    f.SetBit(5, true);
    f.SetSize(66);
    EXPECT_EQ(f.CountTrueBits(), 1);
    f.SetSize(100);
    EXPECT_FALSE(f.GetBit(70));
    EXPECT_TRUE(f.GetBit(5));
    f.Clear();
    EXPECT_EQ(f.GetSize(), 100);
    EXPECT_EQ(f.CountTrueBits(), 0);
    f.SetSize(-4);
    EXPECT_EQ(f.GetSize(), 0);
    EXPECT_FALSE(f.GetBit(0));
}

}  // namespace
}  // namespace qel::Dstruct
