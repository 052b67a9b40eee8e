// The inspector and the form view show scroll bars that follow the wheel and scroll when used.

#include <gtest/gtest.h>

#include "platform/backend/inputcodes.h"
#include "tests/tools/qeldesigner_support.h"
#include "tests/tools/qeldesigner_window_fixture.h"
#include "tools/qeldesigner/designer_window.h"

namespace qeldesigner {
namespace {

using namespace qel;
using namespace testing;

class DesignerScrollBars : public ShownDesignerWindow {
  protected:
    // A click on the bar at along pixels from its start, across its middle.
    static void clickBar(TScrollBar& bar, int32_t along) {
        if (bar.GetKind() == sbVertical)
            Headless::Click(bar, bar.GetWidth() / 2, along);
        else
            Headless::Click(bar, along, bar.GetHeight() / 2);
    }
};

TEST_F(DesignerScrollBars, TheInspectorsBarShowsThereAreMoreRowsAndScrollsThem) {
    Place(window->Document(), "TMeter", Bounds(8, 8, 0, 0));
    window->Document().Selection().Select(window->Document().FindComponent("Meter1"));
    InspectorPanel& inspector = window->Inspector();
    inspector.Refresh();
    TDrawGrid& grid = inspector.Grid();
    TScrollBar& bar = inspector.ScrollBar();
    ASSERT_TRUE(bar.GetVisible());
    ASSERT_GT(grid.GetRowCount(), grid.GetVisibleRowCount());
    EXPECT_EQ(bar.GetMax(), grid.GetRowCount());
    EXPECT_EQ(bar.GetPageSize(), grid.GetVisibleRowCount());
    // The bar stands beside the grid, not over it.
    EXPECT_EQ(bar.GetLeft(), grid.GetLeft() + grid.GetWidth());

    clickBar(bar, bar.GetHeight() - 4);  // the down arrow
    EXPECT_EQ(grid.GetTopRow(), 1);
    clickBar(bar, bar.GetHeight() - 30);  // the track after the thumb
    EXPECT_EQ(grid.GetTopRow(), 1 + grid.GetVisibleRowCount());
    // The wheel on the grid moves the thumb along.
    Headless::MouseWheel(grid, 20, 20, 10 * WHEEL_DELTA);
    EXPECT_EQ(grid.GetTopRow(), 0);
    EXPECT_EQ(bar.GetPosition(), 0);
}

TEST_F(DesignerScrollBars, TheFormViewsBarsScrollALargeFormAndFollowTheWheel) {
    FormView& view = window->View();
    const struct {
        int32_t width, height;
        bool scrollsX, scrollsY;
    } cases[] = {
        {2000, 1600, true, true},
        {2000, 100, true, false},
        {100, 1600, false, true},
        {100, 100, false, false},
    };
    for (const auto& c : cases) {
        window->Document().Form().SetBounds(0, 0, c.width, c.height);
        view.SetScroll({0, 0});
        view.Invalidate();
        Application->ProcessMessages();
        clickBar(view.HorizontalBar(), view.HorizontalBar().GetWidth() - 30);
        clickBar(view.VerticalBar(), view.VerticalBar().GetHeight() - 30);
        EXPECT_EQ(view.Scroll().X > 0, c.scrollsX) << c.width;
        EXPECT_EQ(view.Scroll().Y > 0, c.scrollsY) << c.height;
        EXPECT_EQ(view.HorizontalBar().GetPosition(), view.Scroll().X);
        EXPECT_EQ(view.VerticalBar().GetPosition(), view.Scroll().Y);
    }
    // The wheel moves the bar; the bar's last position shows the form's far edge.
    window->Document().Form().SetBounds(0, 0, 2000, 1600);
    view.SetScroll({0, 0});
    Headless::MouseWheel(view, 50, 50, -WHEEL_DELTA);
    EXPECT_EQ(view.VerticalBar().GetPosition(), 48);
    view.VerticalBar().SetPosition(100000);
    const TPoint corner = view.FromForm(Point(2000, 1600));
    EXPECT_EQ(corner.Y, view.VerticalBar().GetHeight() - FormView::kMargin);
}

TEST_F(DesignerScrollBars, AfterUsingABarTheArrowKeysStillMoveTheSelection) {
    DesignDocument& document = window->Document();
    document.Form().SetBounds(0, 0, 2000, 1600);
    TControl& button = Place(document, "TButton", Bounds(40, 40, 0, 0));
    document.Selection().Select(&button);
    FormView& view = window->View();
    Application->ProcessMessages();  // painted once: the bars know the form's new size
    view.SetFocus();
    clickBar(view.VerticalBar(), view.VerticalBar().GetHeight() - 4);
    ASSERT_GT(view.Scroll().Y, 0);
    const int32_t left = ControlNamed(document, button.GetName()).GetLeft();
    Headless::PressKey(*window, VK_RIGHT);
    EXPECT_GT(ControlNamed(document, "Button1").GetLeft(), left);
}

}  // namespace
}  // namespace qeldesigner
