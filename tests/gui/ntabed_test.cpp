/*
 * Tests the editor's model and geometry. It covers NumberText formatting, the defaults of a new
 * editor, setters that clamp or ignore bad input and the events they raise, Clear, resizing, and
 * showing or hiding the attribute row and column. It also covers auto column widths, sorting,
 * attaching an outside data table, copying between editors, and form-file round trips of the
 * published properties. In GetColWidths, SetColWidths and AutoColWidth, index 0 is the row-name
 * column and -1 the row-attribute column. OnChangeSetup reports format and layout changes, and
 * OnChange reports content changes.
 */
#include "gui/ntabed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/formfile.h"
#include "platform/core/typinfo.h"
#include "tests/gui/ntabed_support.h"

namespace qel::Ntabed {
namespace {

using test::EditorForm;

// d is the number of decimal places, with -1 meaning scientific. width is the minimum field width.
struct NumberCase {
    double x;
    int32_t d;
    int32_t width;
    const char* text;
};

// Fixed-point text is left-padded to width. Values outside the fixed range switch to scientific
// with a leading blank where there is no minus sign. A wider field adds mantissa digits, so width
// 3 gives "-1.00E+12" where width 1 gives one decimal. Three-digit exponents print as eight
// asterisks.
TEST(NTabEdNumberText, LimitsFieldsAndExponents) {
    const NumberCase cases[] = {
        {0, 3, 1, "0.000"},
        {1234.5, 3, 1, "1234.500"},
        {-2.5, 1, 6, "  -2.5"},
        {99999.999, 3, 1, "99999.999"},
        {999999999, 0, 1, "999999999"},  // nine nines when there are no decimals
        {0.001, 3, 1, "0.001"},
        {0.0004, 3, 1, " 4.0E-04"},  // below 10^-3: scientific in NumWidth + 8
        {100000.0, 3, 1, " 1.0E+05"},
        {1.5, 8, 1, " 1.5E+00"},  // above 0.99999999
        {1e12, -1, 1, " 1.0E+12"},
        {-1e12, -1, 3, "-1.00E+12"},  // eleven characters
        {1e150, -1, 1, "********"},   // a three-digit exponent
        {1e-150, 3, 1, "********"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(NumberText(c.x, c.d, c.width), c.text) << c.x << " d=" << c.d;
}

// A new editor has 3 × 4 data cells, two fixed columns (name and attribute) and one fixed name
// row, so the grid is 5 × 5. Every value shows as 0.000.
TEST(NTabEdModel, NewEditorDefaults) {
    TNTabEd e(nullptr);
    EXPECT_EQ(e.GetNrCols(), 3);
    EXPECT_EQ(e.GetNrRows(), 4);
    EXPECT_EQ(e.GetColCount(), 5);
    EXPECT_EQ(e.GetRowCount(), 5);
    EXPECT_EQ(e.GetFixedCols(), 2);
    EXPECT_EQ(e.GetFixedRows(), 1);
    EXPECT_TRUE(e.GetRowAttVis());
    EXPECT_FALSE(e.GetColAttVis());
    EXPECT_EQ(e.GetColWidths(-1), 32);
    EXPECT_EQ(e.GetColWidths(0), 80);
    EXPECT_EQ(e.GetNumWidth(), 1);
    EXPECT_EQ(e.GetColorNormal(), TColor{0x002000});
    EXPECT_EQ(e.GetColorMarkedBoth(), TColor{0xCC00BB});
    EXPECT_EQ(e.GetColor(), clWindow);
    EXPECT_EQ(e.GetFixedColor(), clBtnFace);
    EXPECT_EQ(e.GetPopupDMask(), 0x7FFFFF7F);
    for (int32_t c = 1; c <= 3; ++c) {
        EXPECT_EQ(e.GetDecPlaces(c), 3);
        EXPECT_EQ(e.GetColName(c), "C-" + std::to_string(c));
        for (int32_t r = 1; r <= 4; ++r)
            EXPECT_EQ(NumberText(e.GetElem(c, r), e.GetDecPlaces(c), e.GetNumWidth()), "0.000");
    }
    EXPECT_EQ(e.GetDefaultRowHeight(), 24);
    EXPECT_TRUE(e.GetOptions().Contains(goRangeSelect));
    EXPECT_FALSE(e.GetOptions().Contains(goEditing));
}

// SetDecPlaces clamps to -1..8 and ignores an out-of-range column without telling. SetNumWidth(25)
// keeps the width at 1 but still fires OnChangeSetup. Names are cut to 50 characters, and
// out-of-range names and attributes are ignored. Only the two valid name and attribute calls fire
// OnChange. The comment loses its tabs, CR LF and control characters.
TEST(NTabEdModel, SettersClampIgnoreAndTell) {
    TNTabEd e(nullptr);
    int setups = 0, changes = 0;
    e.OnChangeSetup = [&](TObject*) { ++setups; };
    e.OnChange = [&](TObject*) { ++changes; };
    e.SetDecPlaces(1, 12);
    EXPECT_EQ(e.GetDecPlaces(1), 8);
    e.SetDecPlaces(1, -5);
    EXPECT_EQ(e.GetDecPlaces(1), -1);
    e.SetDecPlaces(4, 2);  // out of range: ignored, nothing told
    EXPECT_EQ(e.GetDecPlaces(4), 0);
    EXPECT_EQ(setups, 2);
    e.SetNumWidth(25);
    EXPECT_EQ(e.GetNumWidth(), 1);
    EXPECT_EQ(setups, 3);
    e.SetNumWidth(6);
    EXPECT_EQ(e.GetNumWidth(), 6);
    EXPECT_EQ(changes, 0);

    e.SetColName(2, std::string(60, 'n'));
    EXPECT_EQ(e.GetColName(2), std::string(50, 'n'));
    e.SetColName(0, "x");
    e.SetRowName(5, "x");
    e.SetColAttrib(4, 7);
    EXPECT_EQ(e.GetColName(0), "");
    EXPECT_EQ(e.GetRowName(5), "");
    EXPECT_EQ(e.GetColAttrib(4), 0);
    e.SetRowAttrib(4, 200);
    EXPECT_EQ(e.GetRowAttrib(4), 200);
    EXPECT_EQ(changes, 2);

    e.SetComment(
        "a\tb\r\nc\x01\x02"
        "d");
    EXPECT_EQ(e.GetComment(), "abcd");
    EXPECT_EQ(changes, 3);
}

// Clear restores default names, 3 places, zero states and values, and an empty comment. It keeps
// attributes and fires no event.
TEST(NTabEdModel, ClearRestoresNamesPlacesStatesAndValues) {
    TNTabEd e(nullptr);
    e.Redimension(3, 12);
    e.SetColName(2, "mass");
    e.SetRowName(10, "probe");
    e.SetColAttrib(2, 9);
    e.SetDecPlaces(2, -1);
    e.SetElem(2, 10, 4.5);
    e.SetCellState(2, 10, 65);
    e.SetComment("note");
    int events = 0;
    e.OnChange = e.OnChangeSetup = [&](TObject*) { ++events; };
    e.Clear();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(e.GetColName(2), "C-2");
    EXPECT_EQ(e.GetRowName(10), "R-10");
    EXPECT_EQ(e.GetDecPlaces(2), 3);
    EXPECT_EQ(e.GetCellState(2, 10), 0);
    EXPECT_EQ(e.GetElem(2, 10), 0.0);
    EXPECT_EQ(e.GetComment(), "");
    EXPECT_EQ(e.GetColAttrib(2), 9);  // attributes stay
}

// New columns copy the last column's width and places, and new rows copy the last row's height.
// Shrinking discards the removed columns' settings. Regrowing from an empty table restores both
// fixed counts and 3 places.
TEST(NTabEdGeometry, GrowingCarriesWidthAndPlacesOfTheLastColumn) {
    TNTabEd e(nullptr);
    e.SetColWidths(3, 91);
    e.SetDecPlaces(3, 6);
    e.SetRowHeights(4, 30);  // grid row 4: data row 4
    e.SetNrCols(5);
    e.SetNrRows(6);
    EXPECT_EQ(e.GetColCount(), 7);
    EXPECT_EQ(e.GetRowCount(), 7);
    EXPECT_EQ(e.GetColWidths(4), 91);
    EXPECT_EQ(e.GetColWidths(5), 91);
    EXPECT_EQ(e.GetDecPlaces(4), 6);
    EXPECT_EQ(e.GetDecPlaces(5), 6);
    EXPECT_EQ(e.GetRowHeights(6), 30);
    e.Redimension(2, 2);
    EXPECT_EQ(e.GetColCount(), 4);
    EXPECT_EQ(e.GetRowCount(), 3);
    EXPECT_EQ(e.GetDecPlaces(3), 0);  // gone
    e.Redimension(0, 0);
    e.Redimension(2, 2);  // from an empty table: the fixed cells stay fixed
    EXPECT_EQ(e.GetFixedCols(), 2);
    EXPECT_EQ(e.GetFixedRows(), 1);
    EXPECT_EQ(e.GetDecPlaces(2), 3);
}

// Each refused size throws EQELNTabedError whose message starts with the component name, and the
// table keeps its 3 × 4 size.
TEST(NTabEdGeometry, AbsurdSizesAreRefusedAndChangeNothing) {
    TNTabEd e(nullptr);
    e.SetName("Tab1");
    const std::pair<int32_t, int32_t> sizes[] = {
        {-1, 4}, {3, -1}, {kMaxLines + 1, 1}, {1, kMaxLines + 1}, {1 << 16, 1 << 16}};
    for (const auto& [cols, rows] : sizes) {
        try {
            e.Redimension(cols, rows);
            ADD_FAILURE() << cols << " x " << rows << " was accepted";
        } catch (const EQELNTabedError& err) {
            EXPECT_EQ(std::string(err.what()).rfind("Component \"Tab1\": ", 0), 0u) << err.what();
        }
        EXPECT_EQ(e.GetNrCols(), 3);
        EXPECT_EQ(e.GetColCount(), 5);
        EXPECT_EQ(e.GetRowCount(), 5);
    }
    e.SetElem(1, 1, 2.0);  // the update lock did not stay set: the change repaints and tells
    int changes = 0;
    e.OnChange = [&](TObject*) { ++changes; };
    e.SetElem(1, 1, 3.0);
    EXPECT_EQ(changes, 1);
}

// Hiding the attribute column leaves one fixed column, and the data columns keep their widths as
// they shift. TCustomGrid::GetColWidths reads raw grid columns, bypassing the editor's index
// mapping. On showing, the column gets back the remembered 40, not the 99 set while hidden. The
// attribute row copies the name row's height, and data row heights move with their rows.
TEST(NTabEdGeometry, AttributeColumnAndRowMoveTheDataCellsWithTheirSizes) {
    TNTabEd e(nullptr);
    e.SetColWidths(1, 50);
    e.SetColWidths(2, 60);
    e.SetColWidths(3, 70);
    e.SetColWidths(-1, 40);
    e.SetRowAttVis(false);
    EXPECT_EQ(e.GetFixedCols(), 1);
    EXPECT_EQ(e.GetLeftCol(), 1);  // data column 1 still shows first
    EXPECT_EQ(e.GetColCount(), 4);
    EXPECT_EQ(e.TCustomGrid::GetColWidths(1), 50);
    EXPECT_EQ(e.TCustomGrid::GetColWidths(3), 70);
    EXPECT_EQ(e.GetColWidths(-1), 0);
    e.SetColWidths(-1, 99);  // hidden: no effect on the remembered width
    e.SetRowAttVis(true);
    EXPECT_EQ(e.GetLeftCol(), 2);
    EXPECT_EQ(e.TCustomGrid::GetColWidths(1), 40);
    EXPECT_EQ(e.GetColWidths(2), 60);
    EXPECT_EQ(e.GetColWidths(3), 70);

    e.SetRowHeights(0, 30);
    e.SetRowHeights(2, 44);  // data row 2
    e.SetColAttVis(true);
    EXPECT_EQ(e.GetFixedRows(), 2);
    EXPECT_EQ(e.GetTopRow(), 2);
    EXPECT_EQ(e.GetRowCount(), 6);
    EXPECT_EQ(e.GetRowHeights(1), 30);  // the attribute row takes the name row's height
    EXPECT_EQ(e.GetRowHeights(3), 44);
    e.SetColAttVis(false);
    EXPECT_EQ(e.GetRowHeights(2), 44);
    EXPECT_EQ(e.GetRowCount(), 5);
}

// Each width is the widest text plus 8 plus the extra. The row-name column measures "999:9999" and
// the row names. A data column measures its formatted values, plus its name when the second
// argument is true. An extra of -100 gives 4.
TEST(NTabEdGeometry, AutoColWidthMeasuresTheTexts) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    TBitmap b(4, 4);
    b.GetCanvas()->GetFont()->Assign(e.GetFont());
    TCanvas& c = *b.GetCanvas();
    e.AutoColWidth(0, true, 5);
    EXPECT_EQ(e.GetColWidths(0), c.TextWidth("999:9999") + 8 + 5);
    e.SetRowName(2, "a rather long row name");
    e.AutoColWidth(0, true, 0);
    EXPECT_EQ(e.GetColWidths(0), c.TextWidth("a rather long row name") + 8);
    e.SetElem(2, 3, -12345.25);
    e.AutoColWidth(2, false, 0);
    EXPECT_EQ(e.GetColWidths(2), c.TextWidth("-12345.250") + 8);
    e.SetColName(2, "a column name wider than the numbers");
    e.AutoColWidth(2, true, 2);
    EXPECT_EQ(e.GetColWidths(2), c.TextWidth("a column name wider than the numbers") + 10);
    // Every value counts: rounding that adds a digit, either sign, scientific and non-finite
    // values.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        int8_t decPlaces;
        std::vector<double> values;
    } columns[] = {{3, {99.99, 99.9996, -0.5, 0}},
                   {0, {-99.4, -99.6, 5}},
                   {-1, {3.25e-7, -4e120, kNaN, -kInf, 0}}};
    for (const auto& col : columns) {
        TNTabEd t(nullptr);
        const auto n = static_cast<int32_t>(col.values.size());
        t.Redimension(1, n);
        t.SetDecPlaces(1, col.decPlaces);
        int32_t widest = c.TextWidth("0");  // the attribute
        for (int32_t r = 1; r <= n; ++r) {
            const double x = col.values[static_cast<size_t>(r - 1)];
            t.SetElem(1, r, x);
            widest = std::max(widest, c.TextWidth(NumberText(x, col.decPlaces, 1)));
        }
        t.AutoColWidth(1, false, 0);
        EXPECT_EQ(t.GetColWidths(1), widest + 8) << int(col.decPlaces);
    }
    e.AutoColWidth(-1, false, 0);
    EXPECT_EQ(e.GetColWidths(-1), c.TextWidth("255") + 8);
    e.AutoColWidth(1, false, -100);
    EXPECT_EQ(e.GetColWidths(1), 4);
}

// SortCols orders columns by row 1, ascending when the second argument is true and descending when
// it is false. With the last argument true, names, states and places travel with their columns;
// with it false, the places stay put. SortRows does the same for rows by column 1. FindColIndex
// answers 0 for an unknown or empty name.
TEST(NTabEdTables, SortingCarriesNamesStatesAndDecimalPlaces) {
    TNTabEd e(nullptr);
    const double row1[] = {3, 1, 2};
    for (int32_t c = 1; c <= 3; ++c) {
        e.SetElem(c, 1, row1[c - 1]);
        e.SetDecPlaces(c, static_cast<int8_t>(c));
    }
    e.SetColName(1, "three");
    e.SetCellState(1, 2, csMarkA);
    int changes = 0;
    e.OnChange = [&](TObject*) { ++changes; };
    e.SortCols(1, true, 1, 1, 3, 4, true);
    EXPECT_EQ(e.GetElem(1, 1), 1.0);
    EXPECT_EQ(e.GetElem(3, 1), 3.0);
    EXPECT_EQ(e.GetColName(3), "three");
    EXPECT_EQ(e.GetCellState(3, 2), csMarkA);
    EXPECT_EQ(e.GetDecPlaces(1), 2);  // the former column 2
    EXPECT_EQ(e.GetDecPlaces(3), 1);
    EXPECT_EQ(changes, 1);
    e.SortCols(1, false, 1, 1, 3, 4, false);  // without headers the places stay put
    EXPECT_EQ(e.GetElem(1, 1), 3.0);
    EXPECT_EQ(e.GetDecPlaces(1), 2);

    e.SetElem(1, 3, -5);
    e.SetRowName(3, "low");
    e.SortRows(1, true, 1, 1, 3, 4, true);
    EXPECT_EQ(e.GetElem(1, 1), -5.0);
    EXPECT_EQ(e.GetRowName(1), "low");
    EXPECT_EQ(e.FindRowIndex("low"), 1);
    EXPECT_EQ(e.FindColIndex("three"), 3);
    EXPECT_EQ(e.FindColIndex("none"), 0);
    EXPECT_EQ(e.FindColIndex(""), 0);
}

// Attaching adopts the table's 6 × 7 size and resets all places to 3. Changes and resizes made on
// the table reach the editor. Once the editor is destroyed, the table works without it.
TEST(NTabEdTables, AnOutsideTableOutlivesTheEditor) {
    Datatable::TDataTable table(6, 7);
    table.SetElem(6, 7, 1.25);
    {
        TNTabEd e(nullptr);
        e.SetDecPlaces(1, 5);
        e.AssignAnotherDataMatrix(&table);
        EXPECT_TRUE(e.GetTableAttached());
        EXPECT_EQ(e.GetNrCols(), 6);
        EXPECT_EQ(e.GetColCount(), 8);
        EXPECT_EQ(e.GetRowCount(), 8);
        EXPECT_EQ(e.GetDecPlaces(1), 3);
        EXPECT_EQ(e.GetDecPlaces(6), 3);
        EXPECT_EQ(e.GetElem(6, 7), 1.25);
        int changes = 0;
        e.OnChange = [&](TObject*) { ++changes; };
        table.SetElem(1, 1, 9);  // the editor hears the table
        EXPECT_EQ(changes, 1);
        table.Resize(2, 2);
        EXPECT_EQ(e.GetColCount(), 4);
    }
    table.SetElem(1, 1, 10);  // the hooks are gone with the editor
    table.Resize(3, 3);
    EXPECT_EQ(table.GetElem(1, 1), 10.0);
}

// CopyContentsFrom takes size, values, states, names, places and comment, but not colours,
// NumWidth or attribute visibility. Assign takes those as well, so b gets a second fixed row and a
// RowCount of 4.
TEST(NTabEdTables, CopyContentsAndAssign) {
    TNTabEd a(nullptr), b(nullptr);
    a.Redimension(4, 2);
    a.SetElem(4, 2, 7.5);
    a.SetCellState(4, 2, csNotANumber);
    a.SetRowName(2, "second");
    a.SetDecPlaces(4, -1);
    a.SetComment("measured");
    a.SetColorMarkedA(clGreen);
    a.SetNumWidth(9);
    a.SetColAttVis(true);
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.CopyContentsFrom(&a);
    EXPECT_EQ(b.GetNrCols(), 4);
    EXPECT_EQ(b.GetNrRows(), 2);
    EXPECT_EQ(b.GetColCount(), 6);
    EXPECT_EQ(b.GetElem(4, 2), 7.5);
    EXPECT_EQ(b.GetCellState(4, 2), csNotANumber);
    EXPECT_EQ(b.GetRowName(2), "second");
    EXPECT_EQ(b.GetDecPlaces(4), -1);
    EXPECT_EQ(b.GetComment(), "measured");
    EXPECT_GE(changes, 1);
    EXPECT_EQ(b.GetColorMarkedA(), TColor{0x0000FF});  // contents only
    b.Assign(&a);
    EXPECT_EQ(b.GetColorMarkedA(), clGreen);
    EXPECT_EQ(b.GetNumWidth(), 9);
    EXPECT_TRUE(b.GetColAttVis());
    EXPECT_EQ(b.GetRowCount(), 4);
}

// Each property is set from text, the form is written out and read back into a new component, and
// every property must read back the same. The grid is 8 × 11: 7 columns plus the name column with
// the attribute column hidden, and 9 rows plus two fixed rows. Writing the copy must reproduce the
// description exactly.
TEST(NTabEdForm, PublishedPropertiesRoundTrip) {
    TForm form(nullptr);
    form.SetName("F");
    auto* e = new TNTabEd(&form);
    e->SetName("Tab1");
    e->SetParent(&form);
    const std::pair<const char*, const char*> props[] = {
        {"NrOfColumns", "7"},           {"NrOfRows", "9"},          {"AttribRowVisible", "False"},
        {"AttribColVisible", "True"},   {"Comment", "run 4"},       {"NumWidth", "5"},
        {"ColorBackground", "clCream"}, {"ColorFixed", "clSilver"}, {"ColorNormal", "clNavy"},
        {"ColorSelected", "clPurple"},  {"ColorMarkedA", "clLime"}, {"ColorMarkedB", "clAqua"},
        {"ColorMarkedBoth", "clOlive"}, {"AutoAdvance", "True"},    {"DefaultColWidth", "70"}};
    for (const auto& [name, text] : props) SetPropText(*e, name, text);
    const std::string description = WriteComponentText(form);
    std::unique_ptr<TComponent> copy(CreateComponentFromText(description, nullptr));
    auto* loaded = dynamic_cast<TNTabEd*>(copy->FindComponent("Tab1"));
    ASSERT_NE(loaded, nullptr) << description;
    for (const auto& [name, text] : props) EXPECT_EQ(GetPropText(*loaded, name), text) << name;
    EXPECT_EQ(loaded->GetColCount(), 8);
    EXPECT_EQ(loaded->GetRowCount(), 11);
    EXPECT_EQ(loaded->GetColWidths(0), 80);
    EXPECT_EQ(WriteComponentText(*copy), description);
}

}  // namespace
}  // namespace qel::Ntabed
