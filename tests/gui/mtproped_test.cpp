/*
 * Checks the design-time file name property editor for the meter's picture properties and the
 * meter's palette registration. The fixture registers the editors in SetUp and, through Answer,
 * installs a headless responder that records what the open dialog was shown. The responder then
 * replies with a chosen file name and confirmation. TearDown resets the headless state so
 * responders do not leak between tests. The cases cover editor selection by property name, the
 * dialog's filters, initial name and owner, and the results of confirming or cancelling.
 */
#include "gui/mtproped.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/meter.h"
#include "platform/controls/dialogs.h"
#include "platform/testing/headless.h"
#include "tests/gui/meter_support.h"

namespace qel::Mtproped {
namespace {

class FileNameEditor : public testing::Test {
  protected:
    void SetUp() override { Register(); }
    void TearDown() override { Headless::Reset(); }

    // Answers the dialog with name (confirmed or not) and records what it was shown.
    void Answer(const std::string& name, bool confirm) {
        // Only open dialogs are answered; the responder returns false for any other dialog.
        Headless::SetDialogResponder([this, name, confirm](TCommonDialog& d) {
            auto* open = dynamic_cast<TOpenDialog*>(&d);
            if (!open) return false;
            shownName = open->FileName;
            filters = open->FilterEntries();
            filterIndex = open->FilterIndex;
            owner = open->GetOwner();
            open->FileName = name;
            return confirm;
        });
    }

    Meter::TMeter meter{nullptr};
    std::string shownName = "(not shown)";
    std::vector<std::pair<std::string, std::string>> filters;
    int32_t filterIndex = 0;
    TComponent* owner = nullptr;
};

TEST_F(FileNameEditor, PictureNamesGetTheDialogEditor) {
    for (const char* name : {"BackGroundImg", "AnchorImage"}) {
        auto editor = GetPropertyEditor(meter, name);
        // Both picture properties must get the file name editor and offer a dialog.
        ASSERT_NE(dynamic_cast<TFDFileNameProperty*>(editor.get()), nullptr) << name;
        EXPECT_TRUE(editor->GetAttributes().Contains(paDialog));
    }
    for (const char* name : {"Caption", "Hint"}) {
        auto editor = GetPropertyEditor(meter, name);
        ASSERT_NE(editor, nullptr) << name;
        EXPECT_EQ(dynamic_cast<TFDFileNameProperty*>(editor.get()), nullptr) << name;
        EXPECT_FALSE(editor->GetAttributes().Contains(paDialog)) << name;
    }
    // Registration also places TMeter on the QEL-Gui palette page.
    const std::vector<TComponentClass> page = GetPaletteClasses("QEL-Gui");
    EXPECT_NE(std::find(page.begin(), page.end(), ClassOf<Meter::TMeter>()), page.end());
}

TEST_F(FileNameEditor, ConfirmedChoiceSetsTheProperty) {
    const std::string file = Meter::test::WriteTilePicture("mtproped_tile.bmp");
    Answer(file, true);
    auto editor = GetPropertyEditor(meter, "BackGroundImg");
    editor->Edit();
    // With the property empty, the dialog opens with an empty name, two filters, the first filter
    // selected by index 1, and Application as owner.
    EXPECT_EQ(shownName, "");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0], (std::pair<std::string, std::string>{"Windows Bitmap Files", "*.bmp"}));
    EXPECT_EQ(filters[1], (std::pair<std::string, std::string>{"All Files", "*.*"}));
    EXPECT_EQ(filterIndex, 1);
    EXPECT_EQ(owner, Application);
    EXPECT_EQ(meter.GetBackGroundImg(), file);

    // The next edit starts from the current name; a missing file leaves the name empty.
    Answer(Meter::test::OutputPath("typed_by_hand.bmp"), true);
    editor->Edit();
    EXPECT_EQ(shownName, file);
    EXPECT_EQ(meter.GetBackGroundImg(), "");
}

TEST_F(FileNameEditor, CancelLeavesThePropertyAndFreesTheDialog) {
    const std::string file = Meter::test::WriteTilePicture("mtproped_hub.bmp");
    meter.SetACoverFname(file);
    const int owned = Application->ComponentCount();
    Answer("other.bmp", false);
    // The lower-case property name still finds the editor. The anchor image is the name set
    // through SetACoverFname, and cancelling leaves it as is.
    GetPropertyEditor(meter, "anchorimage")->Edit();
    EXPECT_EQ(shownName, file);
    EXPECT_EQ(meter.GetAnchorImage(), file);
    // An unchanged component count under Application shows that the dialog was freed after Edit.
    EXPECT_EQ(Application->ComponentCount(), owned);
}

}  // namespace
}  // namespace qel::Mtproped
