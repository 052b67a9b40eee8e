// The report list and the table editor scroll their rows with the wheel as every grid does,
// and stop where the last row shows.
#include <gtest/gtest.h>

#include "gui/ntabed.h"
#include "gui/replist.h"
#include "platform/controls/forms.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

struct ComponentGridWheel : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(0, 0, 420, 260);
    }
    void TearDown() override { Headless::Reset(); }
    // Turns the wheel down by notches over the middle of grid and returns its TopRow.
    static int32_t Wheel(TCustomGrid& grid, int notches) {
        Headless::MouseWheel(grid, grid.GetWidth() / 2, grid.GetHeight() / 2,
                             -notches * WHEEL_DELTA);
        return grid.GetTopRow();
    }
    TForm form{nullptr};
};

TEST_F(ComponentGridWheel, ReportListScrollsItsRows) {
    auto* list = new Replist::TReportListView(&form);
    list->SetParent(&form);
    list->SetBounds(0, 0, 400, 240);
    list->SetNrCols(2);
    list->SetNrRows(60);
    for (int32_t r = 1; r <= 60; ++r) list->SetElem(1, r, "row " + std::to_string(r));
    form.Show();
    EXPECT_EQ(Wheel(*list, 1), 1 + WheelScrollLines);
    EXPECT_EQ(list->GetRow(), 1) << "the selected row stays";
    EXPECT_EQ(Wheel(*list, 100), list->MaxTopRow());
    EXPECT_GT(list->MaxTopRow(), 40);
    EXPECT_LT(list->MaxTopRow(), 60);
    EXPECT_EQ(Wheel(*list, -100), 1);
}

TEST_F(ComponentGridWheel, TableEditorScrollsItsRows) {
    auto* editor = new Ntabed::TNTabEd(&form);
    editor->SetParent(&form);
    editor->SetBounds(0, 0, 400, 240);
    editor->Redimension(3, 50);
    form.Show();
    const int32_t top = editor->GetTopRow();
    EXPECT_EQ(Wheel(*editor, 2), top + 2 * WheelScrollLines);
    EXPECT_EQ(Wheel(*editor, 100), editor->MaxTopRow());
    EXPECT_EQ(Wheel(*editor, -100), top);
}

}  // namespace
}  // namespace qel
