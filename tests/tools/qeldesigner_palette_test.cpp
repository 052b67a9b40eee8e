/*
 * Checks the palette model built from the registered classes: each expected page is listed, each
 * class sits on its own page with a picture unlike any other, filtering matches parts of names in
 * any case, and classes that cannot be offered stay off their page while appearing among the
 * failures with a reason. The last test adds a page of its own through RegisterComponents and
 * PublishClass before it builds its model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/graphics/resources.h"
#include "tools/qeldesigner/palette.h"

namespace qeldesigner {
namespace {

using namespace qel;

// A set drops order, so filter results compare equal whatever order Filter returns them in.
std::set<std::string> namesOf(const std::vector<TComponentClass>& classes) {
    std::set<std::string> names;
    for (TComponentClass cls : classes) names.insert(cls->Name);
    return names;
}

// The pixels of a picture, to tell pictures apart.
std::vector<TColor> pixelsOf(TBitmap& bitmap) {
    // Pixels go row by row from the top, so pixel (x, y) lands at index y times width plus x.
    std::vector<TColor> pixels;
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
            pixels.push_back(bitmap.GetCanvas()->GetPixels(x, y));
    return pixels;
}

TEST(DesignerPalette, EveryRegisteredClassIsOfferedWithAPictureOfItsOwn) {
    const PaletteModel palette;
    for (const PaletteProblem& p : palette.Failures()) ADD_FAILURE() << p.name << ": " << p.reason;
    for (const char* page : {"QEL-Gui", "QEL-Chem", kStandardPage})
        EXPECT_NE(std::find(palette.Pages().begin(), palette.Pages().end(), page),
                  palette.Pages().end())
            << page;
    std::vector<std::vector<TColor>> seen;
    for (const std::string& page : GetPalettePages())
        for (TComponentClass cls : GetPaletteClasses(page)) {
            EXPECT_EQ(palette.PageOf(cls), page) << cls->Name;
            auto picture = PaletteBitmap(cls->Name);
            ASSERT_NE(picture, nullptr) << cls->Name;
            // In that row-major order, index (PaletteBitmapSize - 1) * PaletteBitmapSize is x 0 of
            // the last row; a size of 24 would give 552.
            std::vector<TColor> pixels = pixelsOf(*picture);
            // The bottom-left pixel keeps the ground, so a button's face shows through.
            EXPECT_EQ(pixels[(PaletteBitmapSize - 1) * PaletteBitmapSize], PaletteBitmapGround)
                << cls->Name;
            // More than twice the side must differ from the ground, e.g. over 48 pixels for a
            // 24-pixel picture, so a nearly empty picture fails.
            const auto drawn = std::count_if(pixels.begin(), pixels.end(),
                                             [](TColor c) { return c != PaletteBitmapGround; });
            EXPECT_GT(drawn, PaletteBitmapSize * 2) << cls->Name << " is nearly blank";
            // Each picture is compared with every earlier one, so two classes that share a picture
            // fail on the second.
            EXPECT_EQ(std::find(seen.begin(), seen.end(), pixels), seen.end())
                << cls->Name << " has the picture of another class";
            seen.push_back(std::move(pixels));
        }
}

TEST(DesignerPalette, FilterMatchesPartsOfClassNamesWithoutRegardToCase) {
    const PaletteModel palette;
    const struct {
        const char* text;
        std::set<std::string> expected;
    } cases[] = {
        {"meter", {"TMeter"}},
        {"GRID", {"TStringGrid", "TDrawGrid"}},
        {"lab", {"TNumLab", "TRasterLab", "TLabel"}},
        {"tmol", {"TMolForm"}},
        {"no such class", {}},
    };
    // "lab" matches in the middle of a name and "GRID" matches without regard to case; text that
    // matches nothing gives an empty set.
    for (const auto& c : cases) EXPECT_EQ(namesOf(palette.Filter(c.text)), c.expected) << c.text;
    size_t all = 0;
    for (const std::string& page : palette.Pages()) all += palette.Classes(page).size();
    // An empty filter returns every class on every page.
    EXPECT_EQ(palette.Filter("").size(), all);
}

// A class the palette cannot offer stays off its page and is listed with the reason.
class NotCreatable : public TComponent {
  public:
    // The only constructor needs an extra int, so the class cannot be made from an owner alone,
    // and the palette reports it as not creatable.
    NotCreatable(TComponent* owner, int) : TComponent(owner) {}
};
// Published under a name below but given no palette bitmap, so it fails for the missing picture.
class WithoutPicture : public TComponent {
    using TComponent::TComponent;
};
// The call runs during static initialisation; the bool exists only so that the call is made.
const bool withoutPicturePublished = PublishClass<WithoutPicture, TComponent>("TWithoutPicture");

TEST(DesignerPalette, ListsWhatCannotBeOfferedWithTheReason) {
    // The real packages are registered first, then a test page holding both classes that cannot be
    // offered.
    RegisterDesignPackages();
    RegisterComponents("Test-Broken", {ClassOf<NotCreatable>(), ClassOf<WithoutPicture>()});
    // A failure handed in at construction, such as a package whose Register raised, is listed
    // along with the model's own findings.
    const PaletteModel palette(
        std::vector<PaletteProblem>{{"BrokenPack", "Register raised: disk full"}});
    EXPECT_TRUE(palette.Classes("Test-Broken").empty());
    std::map<std::string, std::string> reasons;
    for (const PaletteProblem& p : palette.Failures()) reasons[p.name] = p.reason;
    EXPECT_EQ(reasons["BrokenPack"], "Register raised: disk full");
    // The reason names the missing bitmap in upper case.
    EXPECT_EQ(reasons["TWithoutPicture"], "no palette bitmap TWITHOUTPICTURE");
    EXPECT_EQ(reasons[ClassOf<NotCreatable>()->Name], "the class cannot be created");
    // A class that failed is left out of the filter results as well.
    EXPECT_EQ(palette.Filter("WithoutPicture").size(), 0u);
}

}  // namespace
}  // namespace qeldesigner
