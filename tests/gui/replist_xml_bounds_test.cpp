// Declared counts and row addresses of a report-list file size no storage beyond what the file
// itself pays for.
#include <gtest/gtest.h>

#include <string>

#include "gui/replist.h"
#include "platform/core/streams.h"

namespace qel::Replist {
namespace {

// Wraps a body in a marked replist element whose id is "a", the id every read in this file asks
// for.
std::string Document(const std::string& body) {
    return "<replist qelmarker=\"1\" id=\"a\">" + body + "</replist>\n";
}

std::string Cell(int64_t col, int64_t row, const std::string& text) {
    return "<cell col=\"" + std::to_string(col) + "\" row=\"" + std::to_string(row) + "\">" + text +
           "</cell>";
}

// The row count follows the highest row any cell addresses, not the declared numrows. 16777216
// declared rows with no cells give 0 rows, cells at rows 7 and 2 give 7, and one cell at row 30000
// gives 30000. Columns keep their declared count, even 16384.
TEST(ReplistXmlBounds, ListsGetTheRowsTheirCellsAddress) {
    const struct {
        const char* what;
        std::string body;
        int32_t columns, rows;
    } cases[] = {
        {"huge counts, no cells", "<numcols>1</numcols><numrows>16777216</numrows>", 1, 0},
        {"huge counts, two rows",
         "<numcols>1</numcols><numrows>16777216</numrows>" + Cell(1, 1, "a") + Cell(1, 2, "b"), 1,
         2},
        {"wide list, huge row count",
         "<numcols>16384</numcols><numrows>1024</numrows>" + Cell(3, 1, "x"), 16384, 1},
        {"a gap the file pays for",
         "<numcols>2</numcols><numrows>50000</numrows>" + Cell(1, 30000, "late"), 2, 30000},
        {"rows out of order",
         "<numcols>1</numcols><numrows>9</numrows>" + Cell(1, 7, "s") + Cell(1, 2, "t"), 1, 7},
    };
    for (const auto& c : cases) {
        TReportListView list(nullptr);
        ASSERT_NO_THROW(list.ReadFromXMLString(Document(c.body), "a")) << c.what;
        EXPECT_EQ(list.GetNrOfColumns(), c.columns) << c.what;
        EXPECT_EQ(list.GetNrOfRows(), c.rows) << c.what;
    }
}

// A cell whose row would need far more storage than the cells in the file hold, such as row
// 16777216, or row 1000 of a 16384-column list, raises EQELRepListError naming that cause. The
// list then keeps its earlier 3 rows and the text in cell 1,2.
TEST(ReplistXmlBounds, RowsBeyondWhatTheFilePaysForAreRefused) {
    const std::string farRows[] = {
        "<numcols>1</numcols><numrows>16777216</numrows>" + Cell(1, 16777216, "z"),
        "<numcols>16384</numcols><numrows>1024</numrows>" + Cell(1, 1, "a") + Cell(1, 1000, "b"),
    };
    for (const std::string& body : farRows) {
        TReportListView list(nullptr);
        list.SetNrRows(3);
        list.SetElem(1, 2, "kept");
        try {
            list.ReadFromXMLString(Document(body), "a");
            ADD_FAILURE() << body << ": read without complaint";
        } catch (const EQELRepListError& e) {
            EXPECT_NE(std::string(e.Message).find("more cells than the file holds"),
                      std::string::npos)
                << e.Message;
        }
        EXPECT_EQ(list.GetNrOfRows(), 3);
        EXPECT_EQ(list.GetElem(1, 2), "kept");
    }
}

// Rows without text are written, so a list with empty rows, even a long sparse one, comes back
// with all its rows.
TEST(ReplistXmlBounds, EmptyRowsComeBack) {
    // The cases include 200000 rows with only row 150000 filled, and 4000 columns by 40 rows with
    // only the last row filled. After the write and the read, the row count must match even when
    // the trailing rows are blank.
    const struct {
        int32_t columns, rows, filledRow;  // filledRow 0: none
    } cases[] = {{3, 4, 0}, {2, 5, 1}, {1, 200000, 150000}, {4000, 40, 40}};
    for (const auto& c : cases) {
        TReportListView list(nullptr);
        list.SetNrCols(c.columns);
        list.SetNrRows(c.rows);
        if (c.filledRow > 0) list.SetElem(c.columns, c.filledRow, "t");
        TStringStream stream;
        list.WriteToXMLStream(stream, true, "a");
        TReportListView back(nullptr);
        back.ReadFromXMLString(stream.GetDataString(), "a");
        EXPECT_EQ(back.GetNrOfRows(), c.rows) << c.columns << "x" << c.rows;
        if (c.filledRow > 0) {
            EXPECT_EQ(back.GetElem(c.columns, c.filledRow), "t");
        }
    }
}

}  // namespace
}  // namespace qel::Replist
