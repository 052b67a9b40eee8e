/*
 * A non-visual component that, once its form is read, fills a report list view from an XML file
 * and applies the published sort, selection, inter-row and column settings. RenderEditor opens the
 * list's row editor with the headless modal responder set, so the open dialog is saved as a PNG.
 * RenderRowEditors does this for each such component that a form owns.
 */
#include "tools/qelgallery/report_list_file.h"

#include <filesystem>
#include <sstream>

#include "platform/core/typinfo.h"
#include "platform/testing/headless.h"

namespace qelgallery {

namespace {

using F = TReportListFile;

// Runs at static initialisation, so a description can create TReportListFile by name and set these
// properties.
const bool published = qel::PublishClass<F, qel::TComponent>("TReportListFile", [](auto& p) {
    p.Prop("FileName", &F::GetFileName, &F::SetFileName).Default("");
    p.Prop("DataID", &F::GetDataID, &F::SetDataID).Default("");
    p.Component("List", &F::GetList, &F::SetList);
    p.Prop("SortColumn", &F::GetSortColumn, &F::SetSortColumn).Default(int64_t{0});
    p.Prop("SortAscending", &F::GetSortAscending, &F::SetSortAscending).Default(true);
    p.Prop("SelectRows", &F::GetSelectRows, &F::SetSelectRows).Default("");
    p.Prop("InterRow", &F::GetInterRow, &F::SetInterRow).Default(int64_t{0});
    p.Prop("FitColumns", &F::GetFitColumns, &F::SetFitColumns).Default(false);
    p.Prop("ExpandColumn", &F::GetExpandColumn, &F::SetExpandColumn).Default(int64_t{0});
    p.Prop("EditorPicture", &F::GetEditorPicture, &F::SetEditorPicture).Default("");
    p.Prop("EditorRow", &F::GetEditorRow, &F::SetEditorRow).Default(int64_t{1});
});

}  // namespace

void TReportListFile::Loaded() {
    TComponent::Loaded();
    // Every property is set by now; with no list there is nothing to fill.
    if (!FList) return;
    FList->LoadFromXMLFile(FFileName, FDataID);
    // After the load, because sorting and selecting work on rows that must already be there.
    ApplyState();
    qel::Replist::TReportListView* list = FList;
    // The row editor opens where the pointer is, a little below and right of it.
    list->OnDblClick = [list](qel::TObject*) {
        const qel::TPoint at = list->ClientToScreen(qel::Point(20, 20));
        list->EditRowEntries(list->GetRow(), at.X, at.Y);
    };
}

void TReportListFile::ApplyState() {
    FList->SetSuppressPaint(true);
    // SortColumn 0 leaves the file's order.
    if (FSortColumn > 0) FList->Sort(FSortColumn, FSortAscending);
    std::istringstream rows(FSelectRows);
    // SelectRows holds whitespace-separated row numbers and reading stops at the first non-number:
    // '2 5' selects rows 2 and 5.
    for (int32_t r = 0; rows >> r;) FList->SetRowSelect(r, true);
    FList->SetInterRowIndi(FInterRow);
    if (FFitColumns)
        for (int32_t c = 1; c <= FList->GetNrOfColumns(); ++c) FList->AutoColWidth(c, true, 8);
    // Every column is followed by a grid line.
    if (FExpandColumn > 0) FList->ExpandColWidth(FExpandColumn, FList->GetNrOfColumns() + 1);
    FList->SetSuppressPaint(false);
}

void TReportListFile::Notification(qel::TComponent* AComponent, qel::TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == qel::opRemove && AComponent == FList) FList = nullptr;
}

std::string TReportListFile::RenderEditor(const std::string& dir) {
    // Without a picture name or a list nothing is written, and the result is empty.
    if (FEditorPicture.empty() || !FList) return {};
    const std::string png = (std::filesystem::path(dir) / (FEditorPicture + ".png")).string();
    std::string failure;
    // EditRowEntries shows the editor modally and this responder gets the open dialog; a failed
    // save is caught inside and only kept, then thrown once the responder is removed.
    qel::Headless::SetModalResponder([&](qel::TCustomForm& dialog) {
        try {
            qel::CaptureControl(dialog)->SaveToFile(png);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    FList->EditRowEntries(FEditorRow, 40, 40);
    // Removed so that later modal dialogs are not written to this picture.
    qel::Headless::SetModalResponder(nullptr);
    if (!failure.empty()) throw qel::Exception(png + ": " + failure);
    return png;
}

void RenderRowEditors(qel::TForm& form, const std::string& dir) {
    // Only components the form owns directly are visited.
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* file = dynamic_cast<TReportListFile*>(form.GetComponent(i)))
            file->RenderEditor(dir);
}

}  // namespace qelgallery
