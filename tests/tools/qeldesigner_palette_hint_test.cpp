// The palette's buttons name their class in a hint once the pointer rests on them.

#include <gtest/gtest.h>

#include "platform/controls/hints.h"
#include "tests/tools/qeldesigner_support.h"
#include "tools/qeldesigner/designer_window.h"

namespace qeldesigner {
namespace {

using namespace qel;

// For every button on both QEL pages, the test clicks that page's tab, rests the pointer on the
// button for exactly the hint pause, and expects a hint window showing the button's own hint,
// which must be a registered class name.
TEST(DesignerPaletteHint, ARestingPointerShowsTheClassNameOfTheButton) {
    Headless::Reset();
    {
        // The window lives in an inner block, so it is destroyed before the final Reset.
        DesignerWindow window(nullptr);
        window.Show();
        PaletteBar& palette = window.PaletteView();
        for (const char* page : {"QEL-Gui", "QEL-Chem"}) {
            Headless::Click(*palette.TabFor(page), 4, 4);
            ASSERT_FALSE(palette.ClassButtons().empty()) << page;
            for (TSpeedButton* button : palette.ClassButtons()) {
                Headless::MouseMove(*button, 6, 6);
                Headless::AdvanceTime(THintController::HintPause);
                const THintWindow* hint = THintController::Instance().ShownWindow();
                ASSERT_NE(hint, nullptr) << button->GetHint();
                EXPECT_EQ(hint->GetHintText(), button->GetHint());
                EXPECT_EQ(FindClass(hint->GetHintText())->Name, hint->GetHintText());
            }
        }
        // The last hint is cancelled before the window goes away.
        THintController::Instance().Cancel();
    }
    Headless::Reset();
}

}  // namespace
}  // namespace qeldesigner
