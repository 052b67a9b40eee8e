// Relative picture names follow a form saved into another folder, and undo brings them back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gui/meter.h"
#include "platform/graphics/graphics.h"
#include "tests/tools/qeldesigner_support.h"
#include "tools/qeldesigner/design_file_names.h"
#include "tools/qeldesigner/designer_window.h"

namespace qeldesigner {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// RebasedFileName keeps a relative name pointing at the same file when the folder it is relative
// to changes from `from` to `to`. For example, pics/a.bmp under /w/forms is /w/forms/pics/a.bmp,
// which seen from /w/copy is ../forms/pics/a.bmp. Absolute and empty names come back unchanged.
TEST(DesignerFileNames, ARelativeNameIsRewrittenToNameTheSameFile) {
    const struct {
        const char* name;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"pics/a.bmp", "/w/forms", "/w/copy", "../forms/pics/a.bmp"},
        {"pics/a.bmp", "/w/forms", "/w/forms/sub", "../pics/a.bmp"},
        {"../shared/a.bmp", "/w/forms", "/w", "shared/a.bmp"},
        {"a.bmp", "/w/forms", "/elsewhere/deep", "../../w/forms/a.bmp"},
        {"/abs/a.bmp", "/w/forms", "/w/copy", "/abs/a.bmp"},
        {"", "/w/forms", "/w/copy", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RebasedFileName(c.name, c.from, c.to), c.expected) << c.name << " " << c.to;
}

// Each test gets a folder a holding pics/anchor.bmp and a form that names that picture relative to
// a, plus an empty folder b to save into.
class DesignerSaveAsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qel::Headless::Reset();
        // A folder per test: ctest runs the tests of this fixture side by side.
        root =
            fs::path(OutputPath(std::string("file-names-") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clearing first means files left by an earlier run cannot change the result.
        fs::remove_all(root);
        fs::create_directories(root / "a" / "pics");
        fs::create_directories(root / "b");
        qel::TBitmap picture(8, 8);
        picture.SaveToFile((root / "a" / "pics" / "anchor.bmp").string());
        std::ofstream(root / "a" / "form.qfm")
            << "object Form1: TForm\n  object Meter1: TMeter\n"
               "    AnchorImage = 'pics/anchor.bmp'\n  end\nend\n";
    }
    std::string anchorOf(DesignDocument& document) {
        return dynamic_cast<qel::Meter::TMeter&>(*document.FindComponent("Meter1"))
            .GetAnchorImage();
    }
    fs::path root;
};

// Saving from a into b turns pics/anchor.bmp into ../a/pics/anchor.bmp and counts one rewritten
// name. After the save the document is not modified.
TEST_F(DesignerSaveAsTest, SavedIntoAnotherFolderThePictureStillLoads) {
    DesignDocument document;
    ASSERT_EQ(document.Open((root / "a" / "form.qfm").string()), std::nullopt);
    ASSERT_EQ(anchorOf(document), "pics/anchor.bmp");
    const std::string copy = (root / "b" / "form.qfm").string();
    ASSERT_EQ(document.SaveAs(copy), std::nullopt);
    EXPECT_EQ(anchorOf(document), "../a/pics/anchor.bmp");
    EXPECT_EQ(document.RebasedNames(), 1);
    EXPECT_FALSE(document.Modified());

    // The copy, opened on its own, finds the picture.
    DesignDocument reopened;
    ASSERT_EQ(reopened.Open(copy), std::nullopt);
    EXPECT_EQ(anchorOf(reopened), "../a/pics/anchor.bmp");

    // Undo gives back the name as it was, still resolving where it was written.
    EXPECT_EQ(document.UndoLabel(), "Picture names for the new folder");
    // The rewrite is a separate undo step under its own label.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(anchorOf(document), "pics/anchor.bmp");
}

TEST_F(DesignerSaveAsTest, TheStatusLineSaysThatPictureNamesWereRewritten) {
    DesignerWindow window(nullptr);
    ASSERT_TRUE(window.OpenFile((root / "a" / "form.qfm").string()));
    const struct {
        const char* file;
        bool rewrites;
    } steps[] = {
        {"b/saved.qfm", true},   // another folder
        {"b/again.qfm", false},  // the same folder again
        {"a/back.qfm", true},    // back where the names started
    };
    for (const auto& step : steps) {
        const std::string target = (root / step.file).string();
        // The responder fills the Save As dialog with the target path and accepts it. Saving from
        // a to b rewrites the name, and b to b again leaves it alone. Going from b back to a turns
        // ../a/pics/anchor.bmp into pics/anchor.bmp, the name the form started with. Every status
        // begins with Saved and the path.
        qel::Headless::SetDialogResponder([&](qel::TCommonDialog& dialog) {
            dynamic_cast<qel::TSaveDialog&>(dialog).FileName = target;
            return true;
        });
        window.MenuItem("File", "Save As")->Click();
        const bool rewritten =
            window.Status().find("1 picture name rewritten") != std::string::npos;
        EXPECT_EQ(rewritten, step.rewrites) << window.Status();
        EXPECT_EQ(window.Status().rfind("Saved " + target, 0), 0u) << window.Status();
    }
    EXPECT_EQ(anchorOf(window.Document()), "pics/anchor.bmp");
}

// Saving into the same folder leaves the text unchanged, counts nothing and records no undo step.
TEST_F(DesignerSaveAsTest, SavedIntoTheSameFolderNothingChanges) {
    DesignDocument document;
    const std::string path = (root / "a" / "form.qfm").string();
    ASSERT_EQ(document.Open(path), std::nullopt);
    const std::string before = document.FormText();
    ASSERT_EQ(document.SaveAs((root / "a" / "other.qfm").string()), std::nullopt);
    EXPECT_EQ(document.FormText(), before);
    EXPECT_EQ(document.RebasedNames(), 0);
    EXPECT_FALSE(document.CanUndo());
}

// A failed save keeps the old file name, the original picture name and a count of 0.
TEST_F(DesignerSaveAsTest, AFailedSaveLeavesTheNamesAndTheFileAsTheyWere) {
    DesignDocument document;
    const std::string path = (root / "a" / "form.qfm").string();
    ASSERT_EQ(document.Open(path), std::nullopt);
    // A folder in place of the file: the folder exists, the write cannot replace it.
    fs::create_directories(root / "b" / "taken.qfm");
    EXPECT_NE(document.SaveAs((root / "b" / "taken.qfm").string()), std::nullopt);
    EXPECT_EQ(document.FileName(), path);
    EXPECT_EQ(anchorOf(document), "pics/anchor.bmp");
    EXPECT_EQ(document.RebasedNames(), 0);
}

}  // namespace
}  // namespace qeldesigner
