// The gallery's report lists: filled from their XML files in the state the form asks for, with a
// picture of the row editor beside the form's.
#include <gtest/gtest.h>

#include <filesystem>

#include "gui/replist.h"
#include "platform/graphics/graphics.h"
#include "platform/testing/headless.h"
#include "tests/support/temp_dir.h"
#include "tools/qelgallery/gallery.h"

namespace qelgallery {
namespace {

using qel::Replist::TReportListView;

TEST(GalleryReportList, ListsAreFilledSortedAndSelectedAndTheEditorIsPictured) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string form = std::string(QEL_GALLERY_FORMS_DIR) + "/replist.qfm";
    auto f = LoadForm(form);
    // The form loads its lists from XML in the state it describes, so these checks read that state
    // straight after LoadForm, before the form is shown.
    auto* orders = dynamic_cast<TReportListView*>(f->FindComponent("Orders"));
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->GetNrOfRows(), 9);
    EXPECT_EQ(orders->GetSortedColumn(), 2);
    EXPECT_EQ(orders->GetElem(2, 1), "Acme Research Ltd.");
    EXPECT_EQ(orders->NumSelectedRows(), 2);
    EXPECT_TRUE(orders->GetCheckedCol(3));
    EXPECT_TRUE(orders->GetColumnIsPwd(7));
    EXPECT_EQ(orders->GetElem(2, 9), "\xD8stergaard Lab ApS");  // Windows-1252 in the list
    f->Show();
    Settle(0);
    // RenderForm is expected to write replist-editor.png into the same folder as the form picture.
    // That is why the editor picture is loaded from dir without being named to RenderForm.
    RenderForm(*f, dir.Path("replist.png"));
    qel::TBitmap editor;
    editor.LoadFromFile(dir.Path("replist-editor.png"));
    EXPECT_EQ(editor.GetHeight(), 7 * 25 + 45 + 38);
    EXPECT_EQ(orders->GetElem(2, 2), "Kowalski & Partner");  // the editor left the row alone
}

TEST(GalleryReportList, DoubleClickOnARowOpensTheRowEditor) {
    auto f = LoadForm(std::string(QEL_GALLERY_FORMS_DIR) + "/replist.qfm");
    auto* orders = dynamic_cast<TReportListView*>(f->FindComponent("Orders"));
    ASSERT_NE(orders, nullptr);
    f->Show();
    std::string caption;
    // The responder receives the dialog that the double-click would open modally. Recording its
    // caption shows which row the editor was opened for.
    qel::Headless::SetModalResponder(
        [&](qel::TCustomForm& dialog) { caption = dialog.GetCaption(); });
    // This takes rows as 25 pixels high and adds 12 to land inside data row 3's band rather than
    // on its edge.
    const int32_t y = 3 * 25 + 12;  // data row 3
    qel::Headless::MouseMove(*orders, 60, y);
    qel::Headless::DblClick(*orders, 60, y);
    qel::Headless::Reset();
    EXPECT_EQ(caption, "Editing Row 3");
}

TEST(GalleryReportList, EditableColumnsOfTheSamplesAreEditedInPlace) {
    auto f = LoadForm(std::string(QEL_GALLERY_FORMS_DIR) + "/replist.qfm");
    auto* samples = dynamic_cast<TReportListView*>(f->FindComponent("Samples"));
    ASSERT_NE(samples, nullptr);
    f->Show();
    // GetElem numbers this cell (3, 2), one column higher than CellRect's index, and the checks
    // below use that numbering.
    const qel::TRect cell = samples->CellRect(2, 2);  // data column 3, row 2
    qel::Headless::Click(*samples, cell.Left + 5, cell.Top + 5);
    qel::Headless::TypeText(*samples, "42");
    qel::Headless::Reset();
    EXPECT_EQ(samples->GetElem(3, 2), "42");
    // The neighbouring column keeps its value, so the typed text reached only the clicked cell.
    EXPECT_EQ(samples->GetElem(2, 2), "6.85");
}

}  // namespace
}  // namespace qelgallery
