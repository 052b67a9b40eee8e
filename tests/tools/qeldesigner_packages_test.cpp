// The components the designer offers come from the packages' own registration.

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/qeldesigner/design_packages.h"

namespace qeldesigner {
namespace {

// True when the page lists a class whose Name is exactly className.
bool onPage(const std::string& page, const std::string& className) {
    const std::vector<qel::TComponentClass> classes = qel::GetPaletteClasses(page);
    return std::any_of(classes.begin(), classes.end(),
                       [&](qel::TComponentClass c) { return c->Name == className; });
}

TEST(DesignerPackages, BothPackagesAndTheStandardControlsAreOfferedAndNothingFailed) {
    // RegisterDesignPackages returns the failures it met, so an empty result means every package
    // registered.
    EXPECT_TRUE(RegisterDesignPackages().empty());
    const std::vector<std::string> pages = qel::GetPalettePages();
    for (const char* page : {"QEL-Gui", "QEL-Chem", kStandardPage})
        EXPECT_NE(std::find(pages.begin(), pages.end(), page), pages.end()) << page;
    const struct {
        const char* page;
        const char* className;
    } cases[] = {{"QEL-Gui", "TMeter"},      {"QEL-Gui", "TReportListView"},
                 {"QEL-Chem", "TChemGraph"}, {"QEL-Chem", "TMolForm"},
                 {kStandardPage, "TButton"}, {kStandardPage, "TLabel"}};
    for (const auto& c : cases) EXPECT_TRUE(onPage(c.page, c.className)) << c.className;

    // Everything offered can be created, and is published so that it can be saved.
    for (qel::TComponentClass cls : CreatableClasses()) {
        // Each creatable class needs a factory and a parent class. Created with no owner, the
        // object's class info must be the class itself, so no factory builds a base type.
        // unique_ptr frees each object.
        ASSERT_TRUE(cls->Factory) << cls->Name;
        EXPECT_NE(cls->Parent(), nullptr) << cls->Name;
        std::unique_ptr<qel::TComponent> made(cls->Factory(nullptr));
        EXPECT_EQ(qel::GetClassInfo(*made), cls) << cls->Name;
    }
}

}  // namespace
}  // namespace qeldesigner
