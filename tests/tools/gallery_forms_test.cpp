// The shipped gallery forms as a person sees them: nothing covers anything else, and every scale
// label of a meter stands clear inside its dial.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/meter.h"
#include "platform/controls/forms.h"
#include "tools/qelgallery/gallery.h"
#include "tools/qelgallery/menu_picture.h"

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
// measured after the form has been painted. A picture of an open menu lies over its table on
// purpose, as the real menu would.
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
                if (dynamic_cast<const TMenuPicture*>(controls[i]) ||
                    dynamic_cast<const TMenuPicture*>(controls[j]))
                    continue;
                const TRect a = boundsOf(*controls[i]), b = boundsOf(*controls[j]);
                EXPECT_FALSE(intersect(a, b))
                    << controls[i]->GetName() << " " << describe(a) << " covers "
                    << controls[j]->GetName() << " " << describe(b);
            }
    }
}

// Each label's box on the meter, as the meter is about to draw it.
std::vector<std::pair<std::string, TRect>> scaleLabels(qel::Meter::TMeter& meter) {
    std::vector<std::pair<std::string, TRect>> labels;
    meter.OnBeforeDrawScaleLabel = [&](qel::TObject*, qel::TCanvas* canvas, std::string& text,
                                       int32_t x, int32_t y) {
        labels.push_back({text, {x, y, x + canvas->TextWidth(text), y + canvas->TextHeight(text)}});
    };
    meter.Paint();
    meter.OnBeforeDrawScaleLabel = nullptr;
    return labels;
}

TEST(GalleryForms, MeterLabelsStandApartInsideTheDial) {
    std::unique_ptr<qel::TForm> form = LoadForm(std::string(QEL_GALLERY_FORMS_DIR) + "/meters.qfm");
    form->Show();
    for (qel::TControl* c : form->Controls()) {
        auto* meter = dynamic_cast<qel::Meter::TMeter*>(c);
        if (!meter) continue;
        SCOPED_TRACE(meter->GetName());
        const TRect window{meter->GetRimSide(), meter->GetRimTop(),
                           meter->GetWidth() - meter->GetRimSide(),
                           meter->GetHeight() - meter->GetRimBottom()};
        const auto labels = scaleLabels(*meter);
        EXPECT_GE(labels.size(), 3u);
        for (size_t i = 0; i < labels.size(); ++i) {
            const TRect& r = labels[i].second;
            EXPECT_TRUE(r.Left >= window.Left && r.Top >= window.Top && r.Right <= window.Right &&
                        r.Bottom <= window.Bottom)
                << labels[i].first << " at " << describe(r);
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(intersect(r, labels[j].second))
                    << labels[i].first << " runs into " << labels[j].first;
        }
    }
}

}  // namespace
}  // namespace qelgallery
