// The shipped gallery forms as a person sees them: nothing covers anything else.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/forms.h"
#include "tools/qelgallery/gallery.h"

namespace qelgallery {
namespace {

using qel::TRect;

bool intersect(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

std::string describe(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + " - " + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom);
}

TRect boundsOf(const qel::TControl& c) {
    return {c.GetLeft(), c.GetTop(), c.GetLeft() + c.GetWidth(), c.GetTop() + c.GetHeight()};
}

// Controls that size themselves while painting (the formula display follows its font) are
// measured after the form has been painted.
TEST(GalleryForms, NoControlCoversAnother) {
    for (const std::string& path : FindForms(QEL_GALLERY_FORMS_DIR)) {
        SCOPED_TRACE(path);
        std::unique_ptr<qel::TForm> form = LoadForm(path);
        form->Show();
        Settle(0);
        qel::CaptureControl(*form);
        const auto& controls = form->Controls();
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = 0; j < i; ++j) {
                const TRect a = boundsOf(*controls[i]), b = boundsOf(*controls[j]);
                EXPECT_FALSE(intersect(a, b))
                    << controls[i]->GetName() << " " << describe(a) << " covers "
                    << controls[j]->GetName() << " " << describe(b);
            }
    }
}

}  // namespace
}  // namespace qelgallery
