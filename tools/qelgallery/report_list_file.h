#pragma once
// TReportListFile: a gallery-side component that fills a report list from a report-list XML file
// when its form is loaded, and puts it into a state worth showing:
//
//   object OrdersFile: TReportListFile
//     FileName = 'orders.xml'
//     DataID = 'orders'
//     List = Orders
//     SortColumn = 2
//     SelectRows = '2 3'
//     InterRow = 4
//     FitColumns = True
//     ExpandColumn = 2
//     EditorPicture = 'replist-editor'
//     EditorRow = 2
//   end
//
// Cells, column names and formats are no published properties of the list, so a description
// cannot hold them; this component is the bridge. A file that cannot be read fails the loading
// of the form. A double click on a data row of the list opens its row editor, as an application
// would offer it. With EditorPicture set, RenderEditor pictures the row editor of EditorRow.

#include <string>

#include "gui/replist.h"
#include "platform/core/classes.h"

namespace qelgallery {

class TReportListFile : public qel::TComponent {
  public:
    explicit TReportListFile(qel::TComponent* AOwner) : TComponent(AOwner) {}

    const std::string& GetFileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    const std::string& GetDataID() const { return FDataID; }
    void SetDataID(const std::string& value) { FDataID = value; }
    qel::Replist::TReportListView* GetList() const { return FList; }
    void SetList(qel::Replist::TReportListView* value) { FList = value; }
    // Sorted by this column (0: not sorted), ascending or descending.
    int32_t GetSortColumn() const { return FSortColumn; }
    void SetSortColumn(int32_t value) { FSortColumn = value; }
    bool GetSortAscending() const { return FSortAscending; }
    void SetSortAscending(bool value) { FSortAscending = value; }
    // Rows selected after loading, as numbers separated by blanks.
    const std::string& GetSelectRows() const { return FSelectRows; }
    void SetSelectRows(const std::string& value) { FSelectRows = value; }
    int32_t GetInterRow() const { return FInterRow; }
    void SetInterRow(int32_t value) { FInterRow = value; }
    // Every column fitted to its content and header.
    bool GetFitColumns() const { return FFitColumns; }
    void SetFitColumns(bool value) { FFitColumns = value; }
    // This column (0: none) then takes the room the others leave.
    int32_t GetExpandColumn() const { return FExpandColumn; }
    void SetExpandColumn(int32_t value) { FExpandColumn = value; }
    const std::string& GetEditorPicture() const { return FEditorPicture; }
    void SetEditorPicture(const std::string& value) { FEditorPicture = value; }
    int32_t GetEditorRow() const { return FEditorRow; }
    void SetEditorRow(int32_t value) { FEditorRow = value; }

    void Loaded() override;
    void Notification(qel::TComponent* AComponent, qel::TOperation Operation) override;

    // Writes dir/<EditorPicture>.png of the row editor of EditorRow (headless backend); returns
    // the file written, or an empty text when no picture is asked for.
    std::string RenderEditor(const std::string& dir);

  private:
    void ApplyState();

    std::string FFileName, FDataID, FSelectRows, FEditorPicture;
    qel::Replist::TReportListView* FList = nullptr;
    int32_t FSortColumn = 0, FInterRow = 0, FEditorRow = 1, FExpandColumn = 0;
    bool FSortAscending = true, FFitColumns = false;
};

// Pictures the row editors that the report lists of form ask for, into dir.
void RenderRowEditors(qel::TForm& form, const std::string& dir);

}  // namespace qelgallery
