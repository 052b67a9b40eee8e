// The program finds its forms from where it lies: an installed layout wins, and a program with no
// installed forms beside it (the build tree's) uses the checkout's.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tools/qelgallery/gallery.h"
#include "tools/qelgallery/shipped_forms.h"

namespace qelgallery {
namespace {

namespace fs = std::filesystem;

TEST(GalleryShippedForms, InstalledFormsBesideTheProgramAreFound) {
    qel::test::TempDir prefix;
    ASSERT_TRUE(prefix.Ok());
    fs::create_directories(prefix.Path("bin"));
    fs::create_directories(prefix.Path("share/qel/qelgallery/forms"));
    EXPECT_EQ(ShippedFormsDir(prefix.Path("bin/qelgallery")),
              prefix.Path("share/qel/qelgallery/forms"));
}

TEST(GalleryShippedForms, WithoutAnInstallTheCheckoutsFormsAreUsed) {
    qel::test::TempDir prefix;
    ASSERT_TRUE(prefix.Ok());
    fs::create_directories(prefix.Path("bin"));
    for (const std::string& program : {prefix.Path("bin/qelgallery"), std::string()}) {
        SCOPED_TRACE(program);
        const std::string dir = ShippedFormsDir(program);
        EXPECT_EQ(dir, QEL_GALLERY_FORMS_DIR);
        EXPECT_FALSE(FindForms(dir).empty());
    }
}

TEST(GalleryShippedForms, RunningProgramIsTheTestItself) {
    const std::string self = RunningProgramPath();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(fs::path(self).filename(), "tools_tests");
}

}  // namespace
}  // namespace qelgallery
