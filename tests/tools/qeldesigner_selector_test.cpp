// The inspector's component selector for a multiple selection: a count, and the common rows.

#include <gtest/gtest.h>

#include "tests/tools/qeldesigner_support.h"
#include "tools/qeldesigner/designer_window.h"

namespace qeldesigner {
namespace {

using namespace qel;
using namespace testing;

TEST(DesignerSelector, AMultipleSelectionShowsItsCountAndChoosingAComponentSelectsIt) {
    Headless::Reset();
    {
        DesignerWindow window(nullptr);
        window.Show();
        DesignDocument& document = window.Document();
        TControl& first = Place(document, "TButton", Bounds(8, 8, 0, 0));
        TControl& second = Place(document, "TEdit", Bounds(8, 60, 0, 0));
        TControl& third = Place(document, "TButton", Bounds(120, 8, 0, 0));
        InspectorPanel& inspector = window.Inspector();
        TComboBox& selector = inspector.Selector();

        const struct {
            std::vector<TComponent*> selected;
            std::string shown;
        } cases[] = {
            {{&first, &second, &third}, "3 components"},
            {{&first, &third}, "2 components"},
            {{&second}, second.GetName() + ": TEdit"},
            {{}, document.Form().GetName() + ": TForm"},
        };
        for (const auto& c : cases) {
            document.Selection().Set(c.selected);
            inspector.Refresh();
            EXPECT_EQ(selector.GetText(), c.shown);
            EXPECT_EQ(inspector.Rows().SelectionSummary().empty(), c.selected.size() < 2);
        }

        // Rows common to buttons and an edit stay; a button's own ones go.
        document.Selection().Set({&first, &second});
        inspector.Refresh();
        EXPECT_NE(inspector.Rows().Find("Left"), nullptr);
        EXPECT_EQ(inspector.Rows().Find("ModalResult"), nullptr);

        // The count is no component: choosing it keeps the selection, a name selects that one.
        selector.ChooseItem(0);
        EXPECT_EQ(document.Selection().Count(), 2);
        selector.ChooseItem(selector.GetItems()->IndexOf(third.GetName() + ": TButton"));
        EXPECT_EQ(document.Selection().Count(), 1);
        EXPECT_TRUE(document.Selection().Contains(&third));
        EXPECT_EQ(selector.GetText(), third.GetName() + ": TButton");
    }
    Headless::Reset();
}

}  // namespace
}  // namespace qeldesigner
