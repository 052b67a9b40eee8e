// The gallery's bridges to the table editor: the contents of a table and the picture of its menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/ntabed.h"
#include "platform/core/formfile.h"
#include "platform/testing/headless.h"
#include "tools/qelgallery/gallery.h"
#include "tools/qelgallery/menu_picture.h"
#include "tools/qelgallery/table_contents.h"

namespace qelgallery {
namespace {

using qel::Ntabed::TNTabEd;

// Packages are registered before parsing, so the class names TNTabEd and TTableContents in the
// text can be created; every line of contents must end in a newline, and the unique_ptr deletes
// the form when each test ends.
std::unique_ptr<qel::TComponent> load(const std::string& contents) {
    RegisterPackages();
    const std::string text =
        "object F: TForm\n  Width = 400\n  Height = 300\n"
        "  object Table: TNTabEd\n    Width = 380\n    Height = 280\n  end\n"
        "  object Contents: TTableContents\n    Editor = Table\n" +
        contents + "  end\nend\n";
    return std::unique_ptr<qel::TComponent>(qel::CreateComponentFromText(text, nullptr));
}

// Each quoted row of Cells holds space-separated tokens: 2.25A is a value with mark A, NAN is the
// not-a-number state, a lone '-' reads as invalid with the bits 2, and 7AB carries both marks; two
// rows of three tokens give 3 columns and 2 rows, and the third row attribute and column count
// come out from them.
TEST(GalleryTableContents, FillsValuesStatesNamesAndSelection) {
    auto form = load(
        "    Cells = ('1.5 2.25A NAN' '-1E12 - 7AB')\n"
        "    ColNames = ('mass' 'volume')\n    RowNames = ('a' 'b')\n"
        "    DecPlaces = '1 -1'\n    RowAttribs = '4 5'\n    Selection = '2 1 3 2'\n");
    auto* t = dynamic_cast<TNTabEd*>(form->FindComponent("Table"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNrCols(), 3);
    EXPECT_EQ(t->GetNrRows(), 2);
    EXPECT_EQ(t->GetElem(2, 1), 2.25);
    EXPECT_EQ(t->GetCellState(2, 1), qel::Ntabed::csMarkA);
    EXPECT_EQ(t->GetCellState(3, 1), qel::Ntabed::csNotANumber);
    EXPECT_EQ(t->GetElem(1, 2), -1e12);
    EXPECT_EQ(t->GetCellState(2, 2) & qel::Ntabed::csInvalidMask, 2);
    EXPECT_EQ(t->GetCellState(3, 2), qel::Ntabed::csMarkA | qel::Ntabed::csMarkB);
    EXPECT_EQ(t->GetColName(2), "volume");
    EXPECT_EQ(t->GetRowName(2), "b");
    EXPECT_EQ(t->GetDecPlaces(2), -1);
    EXPECT_EQ(t->GetRowAttrib(1), 4);
    // The Selection '2 1 3 2' is expected to come back as TGridRect {3, 1, 4, 2}: the first and
    // third numbers go up by one, while the second and fourth stay as they are.
    EXPECT_EQ(t->GetSelection(), (qel::TGridRect{3, 1, 4, 2}));
}

// The error must quote the token that failed, here x2, so the bad cell can be found in the form
// text.
TEST(GalleryTableContents, ATokenThatIsNoCellFailsTheForm) {
    try {
        load("    Cells = ('1 x2')\n");
        ADD_FAILURE() << "the form loaded";
    } catch (const qel::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("x2"), std::string::npos) << e.what();
    }
}

// OpenComment True must leave the comment editor open once the form has loaded.
TEST(GalleryTableContents, OpensTheCommentEditor) {
    auto form = load("    OpenComment = True\n");
    auto* t = dynamic_cast<TNTabEd*>(form->FindComponent("Table"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->GetCommentEditorOpen());
}

// A TMenuPicture aimed at cell 1 1 of the table is expected to leave the popup's item at index 8
// captioned Enable Editing and carrying a bitmap.
TEST(GalleryMenuPicture, SetsTheMenuUpAsTheUserSeesIt) {
    RegisterPackages();
    std::unique_ptr<qel::TComponent> form(qel::CreateComponentFromText(
        "object F: TForm\n  Width = 400\n  Height = 300\n"
        "  object Table: TNTabEd\n    Width = 380\n    Height = 280\n  end\n"
        "  object Menu: TMenuPicture\n    Left = 100\n    Top = 40\n    Width = 280\n"
        "    Height = 240\n    Editor = Table\n    Cell = '1 1'\n  end\nend\n",
        nullptr));
    auto* t = dynamic_cast<TNTabEd*>(form->FindComponent("Table"));
    ASSERT_NE(t, nullptr);
    qel::TMenuItem* edit = t->GetPopupD()->GetItems()->GetItem(8);
    EXPECT_EQ(edit->GetCaption(), "Enable Editing");
    EXPECT_TRUE(edit->HasBitmap());
    qel::Headless::Reset();
}

}  // namespace
}  // namespace qelgallery
