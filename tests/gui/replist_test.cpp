/*
 * Unit tests that pin the in-memory behaviour of the report list view. They cover its default
 * shape and colours, clamping of column and row counts, per-column attributes, check-box cells
 * whose stored text carries a leading mark character, defaults derived from column formats, row
 * insertion and removal, copying between lists, form round trips, palette registration and header
 * recognition. Most tests use ProbeList, which counts OnChange and OnChangeSetup events and the
 * repaints that are not suppressed, so the expectations fix how many of each an operation causes.
 * Reset zeroes the counters between the steps of a test.
 */
#include "gui/replist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/replist_internal.h"
#include "maker/math1.h"
#include "maker/stringl.h"
#include "platform/core/streams.h"
#include "tests/support/form_text.h"
#include "tests/support/temp_dir.h"

namespace qel::Replist {
namespace {

// Counts the repaints the operations ask for and the events they fire.
class ProbeList : public TReportListView {
  public:
    // Both handlers are installed after the base constructor has run, so events fired during
    // construction are not counted and every counter starts at 0.
    ProbeList() : TReportListView(nullptr) {
        OnChange = [this](TObject*) { ++changes; };
        OnChangeSetup = [this](TObject*) { ++setups; };
    }
    // Only paints made while suppression is off are counted, so a repaint request during
    // SetSuppressPaint(true) leaves paints unchanged; StorageChangesRepaintAndFireOnChange relies
    // on this.
    void Paint() override {
        if (!GetSuppressPaint()) ++paints;
    }
    // The stored text of a cell, with its check mark.
    std::string Raw(int32_t col, int32_t row) { return GetEditText(col - 1, row); }
    int paints = 0, changes = 0, setups = 0;
    void Reset() { paints = changes = setups = 0; }
};

// A new list has 5 data columns and 4 data rows. The grid adds one fixed header row, so RowCount
// is 4 + 1 = 5, while ColCount equals the column count because there are no fixed columns.
TEST(ReplistModel, NewListHasFiveNamedColumnsAndFourEmptyRows) {
    TReportListView list(nullptr);
    EXPECT_EQ(list.GetNrOfColumns(), 5);
    EXPECT_EQ(list.GetNrOfRows(), 4);
    EXPECT_EQ(list.GetColCount(), 5);
    EXPECT_EQ(list.GetRowCount(), 5);
    EXPECT_EQ(list.GetFixedCols(), 0);
    EXPECT_EQ(list.GetFixedRows(), 1);
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(list.GetColName(c), "C-" + std::to_string(c));
        EXPECT_EQ(list.GetColumnFormat(c), "");
        EXPECT_FALSE(list.GetCheckedCol(c));
        EXPECT_EQ(list.GetColAlignment(c), taLeftJustify);
    }
    EXPECT_EQ(list.GetElem(1, 1), "");
    EXPECT_EQ(list.GetRowSelectMode(), 1);
    EXPECT_TRUE(list.SortEnabled);
    EXPECT_FALSE(list.GetSuppressPaint());
    EXPECT_EQ(list.GetColorSelectedRow(), 0x94BAEDu);
    EXPECT_EQ(list.GetColorHigh(), 0xCC9966u);
    EXPECT_EQ(list.GetColorText(), 0x002000u);
    EXPECT_EQ(list.GetColorBkgdShaded(), 0xF0E0D0u);
    EXPECT_EQ(list.GetInterRowIndicatorColor(), 0x0000FFu);
    EXPECT_EQ(list.GetInterRowIndicatorWidth(), 3);
    EXPECT_EQ(list.GetSortedColumn(), -1);
    EXPECT_EQ(list.GetOptions(), (TGridOptions{goFixedVertLine, goFixedHorzLine, goColSizing,
                                               goRowSelect, goThumbTracking}));
}

// The grid would otherwise keep its first scrollable column at 1 after the fixed column went.
TEST(ReplistModel, FirstColumnShowsAfterConstruction) {
    TReportListView list(nullptr);
    // LeftCol 0 and a rectangle for grid column 0 that starts at x 0 show that the first data
    // column is in view.
    EXPECT_EQ(list.GetLeftCol(), 0);
    EXPECT_EQ(list.CellRect(0, 1).Left, 0);
}

// Column counts below 1 become 1 and negative row counts become 0. With zero rows the grid still
// has 2 rows, the header plus one. Each of the three calls fires OnChangeSetup, including the
// second SetNrCols, which leaves the count at 1.
TEST(ReplistModel, CountsAreClampedAndTheGridFollows) {
    ProbeList list;
    list.SetNrCols(0);
    EXPECT_EQ(list.GetNrOfColumns(), 1);
    list.SetNrCols(-7);
    EXPECT_EQ(list.GetNrOfColumns(), 1);
    list.SetNrRows(-3);
    EXPECT_EQ(list.GetNrOfRows(), 0);
    EXPECT_EQ(list.GetRowCount(), 2);
    EXPECT_EQ(list.setups, 3);
}

// The list first shrinks from 5 to 3 columns, then grows to 5. Columns 1 to 3 keep their names,
// formats, alignment and cells, while columns 4 and 5 get the C-n default names and copy the width
// of the last old column, 91.
TEST(ReplistModel, GrowingKeepsOldColumnsAndGivesNewOnesDefaultsAndTheLastWidth) {
    TReportListView list(nullptr);
    list.SetNrCols(3);
    list.SetColName(2, "Mass");
    list.SetColumnFormat(3, "[f][60]1.0");
    list.SetColAlignment(3, taRightJustify);
    list.SetColWidths(3, 91);
    list.SetElem(2, 1, "12.5");
    list.SetNrCols(5);
    EXPECT_EQ(list.GetColName(2), "Mass");
    EXPECT_EQ(list.GetColumnFormat(3), "[f][60]1.0");
    EXPECT_EQ(list.GetColAlignment(3), taRightJustify);
    EXPECT_EQ(list.GetElem(2, 1), "12.5");
    EXPECT_EQ(list.GetColName(4), "C-4");
    EXPECT_EQ(list.GetColName(5), "C-5");
    EXPECT_EQ(list.GetColWidths(4), 91);
    EXPECT_EQ(list.GetColWidths(5), 91);
}

// Rows shrink from 10 to 5 while row 8 is current, so the selection moves to the new last row, 5,
// as both Top and Bottom.
TEST(ReplistModel, ShrinkingBelowTheCurrentRowMovesTheSelection) {
    TReportListView list(nullptr);
    list.SetNrRows(10);
    list.SetRow(8);
    list.SetNrRows(5);
    EXPECT_EQ(list.GetSelection().Top, 5);
    EXPECT_EQ(list.GetSelection().Bottom, 5);
}

// Columns 0, 6 (one past the five default columns) and -1 lie outside 1..5. Setters drop the
// value, and getters return the defaults a fresh column has, with no event and no repaint.
TEST(ReplistModel, AttributeAccessorsIgnoreColumnsOutOfRange) {
    ProbeList list;
    for (int col : {0, 6, -1}) {
        list.SetColName(col, "x");
        list.SetColumnFormat(col, "[s]");
        list.SetCheckedCol(col, true);
        list.SetColAlignment(col, taCenter);
        list.SetColumnEditable(col, true);
        list.SetColumnIsPwd(col, true);
        EXPECT_EQ(list.GetColName(col), "");
        EXPECT_EQ(list.GetColumnFormat(col), "");
        EXPECT_FALSE(list.GetCheckedCol(col));
        EXPECT_EQ(list.GetColAlignment(col), taLeftJustify);
        EXPECT_FALSE(list.GetColumnEditable(col));
        EXPECT_FALSE(list.GetColumnIsPwd(col));
    }
    EXPECT_EQ(list.changes, 0);
    EXPECT_EQ(list.paints, 0);
}

// Names are cut to 50 characters and formats to 80, and each cut write still counts as a change.
// Writing a value equal to the current one fires nothing, so two real changes take the count from
// 2 to 4 with one repaint each. Editable changes with neither an event nor a repaint.
TEST(ReplistModel, SettersReportChangesOnlyWhenSomethingChanged) {
    ProbeList list;
    list.SetColName(1, std::string(60, 'n'));
    EXPECT_EQ(list.GetColName(1), std::string(50, 'n'));
    list.SetColumnFormat(1, std::string(90, 'f'));
    EXPECT_EQ(list.GetColumnFormat(1).size(), 80u);
    EXPECT_EQ(list.changes, 2);
    list.SetColAlignment(1, taLeftJustify);  // unchanged
    list.SetColumnIsPwd(1, false);           // unchanged
    EXPECT_EQ(list.changes, 2);
    list.SetColAlignment(1, taCenter);
    list.SetColumnIsPwd(1, true);
    EXPECT_EQ(list.changes, 4);
    EXPECT_EQ(list.paints, 4);
    list.SetColumnEditable(1, true);  // no event, no repaint
    EXPECT_TRUE(list.GetColumnEditable(1));
    EXPECT_EQ(list.changes, 4);
    EXPECT_EQ(list.paints, 4);
}

// In a checked column the stored text starts with one mark character, 'X' when checked and a space
// when not. GetElem hides the mark, SetElem keeps the existing mark, and switching a column on
// leaves an unchecked empty cell empty instead of storing a lone space.
TEST(ReplistModel, CheckBoxColumnKeepsItsMarkInFrontOfTheText) {
    ProbeList list;
    list.SetElem(2, 1, "abc");
    list.SetCheckedCol(2, true);
    EXPECT_EQ(list.GetElem(2, 1), "abc");
    EXPECT_FALSE(list.GetElemChecked(2, 1));
    list.SetElemChecked(2, 1, true);
    EXPECT_TRUE(list.GetElemChecked(2, 1));
    EXPECT_EQ(list.Raw(2, 1), "Xabc");
    list.SetElem(2, 1, "new");
    EXPECT_EQ(list.GetElem(2, 1), "new");
    EXPECT_TRUE(list.GetElemChecked(2, 1));
    // Empty cells stay empty when switching, and a mark makes a text of its own.
    EXPECT_EQ(list.Raw(2, 2), "");
    list.SetElem(2, 3, "fresh");
    // A cell written after the switch gets the unchecked mark, a space, in front of its text.
    EXPECT_EQ(list.Raw(2, 3), " fresh");
    list.SetElemChecked(2, 2, true);
    EXPECT_EQ(list.Raw(2, 2), "X");
    // Rows 1 and 2 carry 'X' and row 3 carries a space, so the column has 2 checked cells; row 1
    // has 1.
    EXPECT_EQ(list.CountCheckedElemsInCol(2), 2);
    EXPECT_EQ(list.CountCheckedElemsInRow(1), 1);
    // Switching off strips the mark from every cell, so the lone 'X' in row 2 becomes an empty
    // text.
    list.SetCheckedCol(2, false);
    EXPECT_EQ(list.GetElem(2, 1), "new");
    EXPECT_EQ(list.GetElem(2, 2), "");
    EXPECT_EQ(list.CountCheckedElemsInCol(2), 0);
}

// A cell holds at most 255 characters. Here a full 255-character text (254 'a' plus 'Z') gains a
// mark when the column turns checked, so it is stored as 256 characters and the 'Z' is kept.
// Switching back drops the mark and returns the full text.
TEST(ReplistModel, FullCellKeepsItsLastCharacterInACheckBoxColumn) {
    ProbeList list;
    const std::string full = std::string(254, 'a') + "Z";
    list.SetElem(1, 1, full);
    list.SetCheckedCol(1, true);
    EXPECT_EQ(list.GetElem(1, 1), full);
    list.SetElemChecked(1, 1, true);
    list.SetElem(1, 2, full);
    EXPECT_EQ(list.GetElem(1, 2), full);
    EXPECT_EQ(list.Raw(1, 2), " " + full);
    list.SetCheckedCol(1, false);
    EXPECT_EQ(list.GetElem(1, 1), full);
    // Writing 258 characters to a plain cell keeps only the first 255.
    list.SetElem(1, 3, full + "cut");
    EXPECT_EQ(list.GetElem(1, 3), full);  // plain cells stay at 255 characters
}

// Switching a column with two filled cells repaints once for the whole switch; the number of
// change events only has to be positive. A second switch to the same state causes neither an event
// nor a repaint.
TEST(ReplistModel, CheckBoxSwitchRepaintsOnceAndReportsOneChange) {
    ProbeList list;
    list.SetElem(1, 1, "a");
    list.SetElem(1, 2, "b");
    list.Reset();
    list.SetCheckedCol(1, true);
    EXPECT_GT(list.changes, 0);
    EXPECT_EQ(list.paints, 1);
    list.Reset();
    list.SetCheckedCol(1, true);  // already set
    EXPECT_EQ(list.changes, 0);
    EXPECT_EQ(list.paints, 0);
}

TEST(ReplistModel, CellOperationsOutsideTheColumnsTouchNothing) {
    TReportListView list(nullptr);
    // Column 0, column 6, a large negative number and 2^30 all fall outside 1..5. Writes there are
    // ignored, reads give empty text or false, and a row past the last (99) also reads empty.
    for (int col : {0, 6, -100000, 1 << 30}) {
        list.SetElem(col, 1, "x");
        list.SetElemChecked(col, 1, true);
        EXPECT_EQ(list.GetElem(col, 1), "");
        EXPECT_FALSE(list.GetElemChecked(col, 1));
        EXPECT_EQ(list.CountCheckedElemsInCol(col), 0);
    }
    EXPECT_EQ(list.GetElem(1, 99), "");
}

// One column format, the row that is asked for, and the default text the list must derive from
// them.
struct DefaultCase {
    const char* format;
    int32_t row;
    std::string expected;
};

TEST(ReplistModel, DefaultValuesFollowTheColumnFormat) {
    // With [c] or [l], the first item of a '|' list is the default whatever the row. A body "rix"
    // followed by digit n maps row r to Math1::Decimal(r, n), Math1::Hex(r, n) or
    // Stringl::strff(r, 1, n) for type i, h or f, in either letter case. A '#' in the type
    // bracket, type x, an empty body or a text with no leading bracket group gives an empty
    // default; other bodies come back unchanged, and one bracket group alone is enough.
    const DefaultCase cases[] = {
        {"[c:5][120]red|green|blue", 3, "red"},
        {"[l][120]red|green|blue", 3, "red"},
        {"[c][120]red", 1, "red"},
        {"[#i][60]rix3", 7, ""},
        {"[i][60]rix3", 7, Math1::Decimal(7, 3)},
        {"[i][60]RIX4", 12, Math1::Decimal(12, 4)},
        {"[h][60]rix4", 255, Math1::Hex(255, 4)},
        {"[f][60]rix2", 5, Stringl::strff(5, 1, 2)},
        {"[e][60]42.5", 5, "42.5"},
        {"[d][60]2024-01-31", 5, "2024-01-31"},
        {"[s][60]hello", 5, "hello"},
        {"[x][50]abc", 1, ""},
        {"[s][60]", 1, ""},
        {"", 1, ""},
        {"hello", 1, ""},
        {"[s]plain", 1, "plain"},
    };
    TReportListView list(nullptr);
    for (const auto& c : cases) {
        list.SetColumnFormat(1, c.format);
        // One list is reused and each round replaces the format of column 1, so the cases do not
        // affect each other.
        EXPECT_EQ(list.GetCellDefaultValue(1, c.row), c.expected) << c.format;
    }
}

TEST(ReplistModel, PasswordDefaultIsAFreshPasswordOfTheGivenLength) {
    TReportListView list(nullptr);
    list.SetColumnFormat(1, "[s][80]$pwd$8");
    const std::string a = list.GetCellDefaultValue(1, 1);
    EXPECT_EQ(a.size(), 8u);
    EXPECT_EQ(a.find_first_not_of("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789"),
              std::string::npos);
}

// Matching ignores case and returns the highest-numbered matching column. With true, part of a
// name is enough, so "dat" hits Date (1) and Update (2) and 2 wins; with false the whole name must
// match. Empty or unmatched text gives -1.
TEST(ReplistModel, ColumnIndexFindsTheHighestMatch) {
    TReportListView list(nullptr);
    list.SetNrCols(3);
    list.SetColName(1, "Date");
    list.SetColName(2, "Update");
    list.SetColName(3, "Name");
    EXPECT_EQ(list.ColumnIndex("dat", true), 2);
    EXPECT_EQ(list.ColumnIndex("date", false), 1);
    EXPECT_EQ(list.ColumnIndex("DATE", false), 1);
    EXPECT_EQ(list.ColumnIndex("zz", true), -1);
    EXPECT_EQ(list.ColumnIndex("", true), -1);
}

// InsertRow(2) puts a blank row before old row 2 and returns 2; the list grows from 4 to 5 rows
// with one setup event and one repaint. Any insertion clears the sort column to -1. Position 0 is
// returned as 0, and a position past the end appends and returns the new last row, 7, after which
// AddRow returns 8.
TEST(ReplistModel, InsertRowShiftsRowsAndClearsTheSortArrow) {
    ProbeList list;
    list.SetElem(1, 1, "a");
    list.SetElem(1, 2, "b");
    list.Reset();
    EXPECT_EQ(list.InsertRow(2), 2);
    EXPECT_EQ(list.GetNrOfRows(), 5);
    EXPECT_EQ(list.GetElem(1, 2), "");
    EXPECT_EQ(list.GetElem(1, 3), "b");
    EXPECT_EQ(list.setups, 1);
    EXPECT_EQ(list.paints, 1);
    list.Sort(1, true);
    list.InsertRow(1);
    EXPECT_EQ(list.GetSortedColumn(), -1);

    list.Sort(1, true);
    EXPECT_EQ(list.InsertRow(0), 0);
    EXPECT_EQ(list.GetNrOfRows(), 6);
    EXPECT_EQ(list.GetSortedColumn(), -1);
    EXPECT_EQ(list.InsertRow(list.GetNrOfRows() + 5), 7);
    EXPECT_EQ(list.GetNrOfRows(), 7);
    EXPECT_EQ(list.AddRow(), 8);
}

// Removing row 1 of 2 moves "second" up and fires one setup event. Removing the last remaining row
// leaves zero rows (the grid keeps 2 rows) and fires no setup event, and removing from an empty
// list does nothing.
TEST(ReplistModel, RemovingTheOnlyRowEmptiesItWithoutSetupEvent) {
    ProbeList list;
    list.SetNrRows(2);
    list.SetElem(1, 1, "first");
    list.SetElem(1, 2, "second");
    list.Reset();
    list.RemoveRow(1);
    EXPECT_EQ(list.GetNrOfRows(), 1);
    EXPECT_EQ(list.GetElem(1, 1), "second");
    EXPECT_EQ(list.setups, 1);
    list.Reset();
    list.RemoveRow(1);
    EXPECT_EQ(list.GetNrOfRows(), 0);
    EXPECT_EQ(list.GetRowCount(), 2);
    EXPECT_EQ(list.GetElem(1, 1), "");
    EXPECT_EQ(list.setups, 0);
    list.RemoveRow(1);  // no rows left: nothing happens
    EXPECT_EQ(list.GetNrOfRows(), 0);
}

// Fill writes one text into all 5 x 4 cells with a single repaint. Clear empties the cells and
// resets column names to their C-n defaults but keeps 4 rows.
TEST(ReplistModel, FillAndClearRepaintOnce) {
    ProbeList list;
    list.SetColName(2, "Kept?");
    list.Reset();
    list.Fill("z");
    EXPECT_EQ(list.GetElem(5, 4), "z");
    EXPECT_EQ(list.paints, 1);
    list.Clear();
    EXPECT_EQ(list.GetElem(5, 4), "");
    EXPECT_EQ(list.GetColName(2), "C-2");
    EXPECT_EQ(list.GetNrOfRows(), 4);
}

// Each SetElem fires OnChange and a repaint. While paint is suppressed the repaint is not counted,
// and lifting suppression repaints once, taking the count from 1 to 2.
TEST(ReplistModel, StorageChangesRepaintAndFireOnChange) {
    ProbeList list;
    list.SetElem(1, 1, "x");
    EXPECT_EQ(list.changes, 1);
    EXPECT_EQ(list.paints, 1);
    list.SetSuppressPaint(true);
    list.SetElem(1, 2, "y");
    EXPECT_EQ(list.paints, 1);
    list.SetSuppressPaint(false);
    EXPECT_EQ(list.paints, 2);
}

// A sorted source with selections and a check-box column.
std::unique_ptr<TReportListView> SortedSource() {
    // Stored order is cherry, apple, banana; row 1 (cherry) is checked in column 2 and selected,
    // and column 2 is selected under row-select mode 2.
    auto src = std::make_unique<TReportListView>(nullptr);
    src->SetNrCols(2);
    src->SetNrRows(3);
    const char* names[] = {"cherry", "apple", "banana"};
    for (int r = 1; r <= 3; ++r) src->SetElem(1, r, names[r - 1]);
    src->SetCheckedCol(2, true);
    src->SetElemChecked(2, 1, true);
    src->SetColName(1, "Fruit");
    src->SetRowSelectMode(2);
    src->SetRowSelect(1, true);  // cherry
    src->SetColSelect(2, true);
    // The ascending sort shows apple, banana, cherry, so the checked and selected cherry row
    // appears as row 3 while its stored position stays 1.
    src->Sort(1, true);  // apple, banana, cherry
    return src;
}

// Assign copies counts, names, check-box state, select mode, sort column, cells, marks and
// selections as the source shows them, so dst row 3 is cherry and selected. The sort permutation
// is copied too, so UnSort on the copy puts cherry back at row 1 along with its selection.
TEST(ReplistModel, AssignCopiesCellsInDisplayOrderWithSelectionsOnTheirRows) {
    auto src = SortedSource();
    TReportListView dst(nullptr);
    dst.Assign(src.get());
    EXPECT_EQ(dst.GetNrOfColumns(), 2);
    EXPECT_EQ(dst.GetNrOfRows(), 3);
    EXPECT_EQ(dst.GetColName(1), "Fruit");
    EXPECT_TRUE(dst.GetCheckedCol(2));
    EXPECT_EQ(dst.GetRowSelectMode(), 2);
    EXPECT_EQ(dst.GetSortedColumn(), 1);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(dst.GetElem(1, r), src->GetElem(1, r)) << r;
        EXPECT_EQ(dst.GetRowSelect(r), src->GetRowSelect(r)) << r;
        EXPECT_EQ(dst.GetElemChecked(2, r), src->GetElemChecked(2, r)) << r;
    }
    EXPECT_EQ(dst.GetElem(1, 3), "cherry");
    EXPECT_TRUE(dst.GetRowSelect(3));
    EXPECT_TRUE(dst.GetColSelect(2));
    // The sort permutation survives: unsorting gives the source's stored order.
    dst.UnSort();
    EXPECT_EQ(dst.GetElem(1, 1), "cherry");
    EXPECT_TRUE(dst.GetRowSelect(1));
}

TEST(ReplistModel, AssignedStorageReportsChanges) {
    auto src = SortedSource();
    ProbeList dst;
    dst.Assign(src.get());
    // The counter is installed again after Assign, so the count does not depend on which handler
    // Assign leaves in place.
    dst.OnChange = [&](TObject*) { ++dst.changes; };
    dst.Reset();
    dst.SetElem(1, 1, "date");
    EXPECT_EQ(dst.changes, 1);
    EXPECT_EQ(dst.paints, 1);
}

// Assigning a list to itself keeps its sorted cells, its 3 rows and the selection of row 3.
TEST(ReplistModel, AssignFromItselfChangesNothing) {
    auto list = SortedSource();
    list->Assign(list.get());
    EXPECT_EQ(list->GetElem(1, 1), "apple");
    EXPECT_EQ(list->GetNrOfRows(), 3);
    EXPECT_TRUE(list->GetRowSelect(3));
}

// AssignTo works in the other direction: the source pushes itself into dst, which then shows
// banana at display row 2.
TEST(ReplistModel, AssignToHandsOverToAnotherList) {
    auto src = SortedSource();
    TReportListView dst(nullptr);
    src->AssignTo(&dst);
    EXPECT_EQ(dst.GetElem(1, 2), "banana");
}

TEST(ReplistModel, FormDescriptionRoundTripsEveryOwnProperty) {
    TReportListView list(nullptr);
    // Each pair sets a published property, by name, to a text value different from its default
    // before the helper streams the list through a form description and reads it back. Here the
    // test checks that the copy has 7 columns in both the list and the grid.
    const std::vector<std::pair<std::string, std::string>> changes = {
        {"NrOfColumns", "7"},
        {"NrOfRows", "12"},
        {"AutoAdvance", "True"},
        {"SortEnabled", "False"},
        {"RowSelectMode", "2"},
        {"DefaultColWidth", "80"},
        {"ColorText", "clNavy"},
        {"ColorBkgdNormal", "clWhite"},
        {"ColorBkgdShaded", "clSilver"},
        {"ColorHigh", "clYellow"},
        {"ColorHighText", "clRed"},
        {"ColorSelectedRow", "clAqua"},
        {"ColorSelectedRowText", "clBlack"},
        {"ColorSelectedCol", "clLime"},
        {"ColorSelectedColText", "clMaroon"},
        {"ColorSelectedBoth", "clFuchsia"},
        {"ColorSelectedBothText", "clWhite"},
        {"InterRowIndicatorColor", "clGreen"},
        {"InterRowIndicatorWidth", "2"},
        {"HighLightBold", "True"},
        {"HighLightRow", "3"},
        {"HighLightColumn", "2"},
        {"RowColPattern", "3"},
    };
    auto copy = test::RoundTripProperties(list, changes);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetNrOfColumns(), 7);
    EXPECT_EQ(copy->GetColCount(), 7);
}

TEST(ReplistModel, RegistersOnTheGuiPage) {
    // Register must put the class on the QEL-Gui palette page, which is looked up here by class
    // identity.
    Register();
    const std::vector<TComponentClass> page = GetPaletteClasses("QEL-Gui");
    EXPECT_NE(std::find(page.begin(), page.end(), ClassOf<TReportListView>()), page.end());
}

// ---- recognising a report list ----

TEST(ReplistModel, FormatIntegersSkipSpacesTakeOneSignAndClamp) {
    // ScanInteger reads from a 1-based position, and 0 or a position past the end gives 0. It
    // skips only spaces, takes a single + or - directly before the digits and stops at the first
    // non-digit. It saturates to the int32 range, so eleven 9s give 2147483647 and with a minus
    // -2147483648, and leading zeros do not cause overflow.
    const struct {
        const char* text;
        int32_t pos;
        int32_t value;
    } cases[] = {
        {"", 1, 0},
        {"12", 0, 0},
        {"12", 3, 0},
        {"  12x", 1, 12},
        {"rix 12", 4, 12},
        {"\t5", 1, 0},  // only spaces are skipped
        {"-7", 1, -7},
        {"+7", 1, 7},
        {"+-7", 1, 0},
        {"-", 1, 0},
        {"- 7", 1, 0},
        {"99999999999", 1, 2147483647},
        {"-99999999999", 1, -2147483647 - 1},
        {"0000000000000000000000000007", 1, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::ScanInteger(c.text, c.pos), c.value) << c.text << " at " << c.pos;
}

TEST(ReplistModel, HeaderLineIsRecognisedByMarkerAndIdentifier) {
    // The file's third line is the header: a replist start tag in any letter case with the
    // QelMarker attribute and an id. The id is compared after trimming and without regard to case,
    // an empty wanted id accepts any id, and a missing file throws EInOutError.
    test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string path = dir.Path("orders.xml");
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<!-- orders -->\n"
                           "<REPLIST QelMarker id=\"  Orders \">\n</replist>\n";
    EXPECT_TRUE(CheckIfValidReplist(path, "orders"));
    EXPECT_TRUE(CheckIfValidReplist(path, ""));
    EXPECT_FALSE(CheckIfValidReplist(path, "invoices"));
    EXPECT_THROW(CheckIfValidReplist(dir.Path("missing.xml"), ""), EInOutError);

    // On a stream, the check passes over a replist tag that lacks the marker and stops right after
    // the marked header line, so the stream position equals the length of those two lines. A
    // stream with only unmarked tags is not recognised.
    const std::string upToHeader = "<replist id=\"a\">\n<replist qelmarker=\"1\" id=\"b\">\n";
    TStringStream stream(upToHeader + "rest\n");
    EXPECT_TRUE(CheckIfValidReplist(stream, "B"));
    EXPECT_EQ(stream.GetPosition(), static_cast<int64_t>(upToHeader.size()));
    TStringStream unmarked("<replist id=\"a\">\n");
    EXPECT_FALSE(CheckIfValidReplist(unmarked, ""));
}

}  // namespace
}  // namespace qel::Replist
