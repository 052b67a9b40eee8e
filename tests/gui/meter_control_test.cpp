/*
 * Drives a TMeter headlessly and checks three things: its pointer events, what it does when its
 * rims leave no room for a dial, and where it paints once it sits on a form. Each test builds the
 * control on its own or on a TForm. It then feeds the control synthetic mouse moves and bounds
 * through Headless and reads the results from an event log or from pixels taken with
 * CaptureControl.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/meter.h"
#include "platform/controls/forms.h"
#include "platform/testing/headless.h"
#include "tests/gui/meter_support.h"

namespace qel::Meter {
namespace {

using test::PixelAt;

TEST(MeterControl, PointerReportsTheValueAfterOnMouseMove) {
    TMeter m(nullptr);
    m.SetMaxValue(200);
    std::vector<std::string> log;
    m.OnMouseMove = [&](TObject*, TShiftState, int32_t x, int32_t y) {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
    m.OnMouseMoveInMeter = [&](TObject* sender, bool within, TShiftState shift, double value) {
        EXPECT_EQ(sender, &m);
        log.push_back(std::string(within ? "in " : "out ") + std::to_string(value) +
                      (shift.Contains(ssShift) ? " shift" : ""));
    };
    Headless::MouseMove(m, 148, 100, {ssShift});  // straight above the pivot: mid-range
    Headless::MouseMove(m, 148, 205);             // below it: outside the sweep
    Headless::MouseMove(m, 24, 67);               // on the Min end of the scale
    // Each move should log the plain OnMouseMove entry first and the OnMouseMoveInMeter entry
    // second, which gives six entries for three moves.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0], "move 148,100");
    // With Max set to 200, the point straight above the pivot maps to the middle of the range,
    // 100, and the Shift state reaches the handler.
    EXPECT_EQ(log[1], "in 100.000000 shift");
    EXPECT_EQ(log[2], "move 148,205");
    // A point outside the sweep reports within as false and a value of 0.
    EXPECT_EQ(log[3], "out 0.000000");
    EXPECT_EQ(log[4], "move 24,67");
    // Only the prefix is compared, because the Min end maps to a value near 0 that need not be
    // exactly 0.
    EXPECT_EQ(log[5].substr(0, 5), "in 0.");
}

TEST(MeterControl, TooSmallForItsRimsPaintsNothing) {
    TMeter m(nullptr);
    int rendered = 0;
    m.OnMeterRendered = [&](TObject*, TCanvas*) { ++rendered; };
    m.SetBounds(0, 0, 40, 30);  // R = 30 - 10 - 8 - 16 < 0
    ASSERT_LE(m.GetRadius(), 0);
    TCanvas* c = m.GetCanvas();
    // The canvas is filled with fuchsia first, so any painting by the meter would overwrite the
    // centre pixel sampled below.
    c->GetBrush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 40, 30));
    m.SetValue(0.7);
    m.SetMeterLayout(mlCirc300);
    m.Repaint();
    EXPECT_EQ(rendered, 0);
    auto shot = CaptureControl(m);
    EXPECT_EQ(PixelAt(*shot, 20, 15), clFuchsia);

    m.SetBounds(0, 0, 297, 209);  // large enough again
    m.Repaint();
    // Giving the control a workable size again makes the next repaint render exactly once.
    EXPECT_EQ(rendered, 1);
}

TEST(MeterControl, PaintsWhereItSitsOnAForm) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* m = new TMeter(&form);
    m->SetParent(&form);
    m->SetBounds(50, 40, 297, 209);
    m->SetColorBakG(clYellow);
    form.Show();
    auto shot = CaptureControl(form);
    // The control's own point (148,100), offset by its position (50,40) on the form, shows the
    // dial's yellow.
    EXPECT_EQ(PixelAt(*shot, 50 + 148, 40 + 100), clYellow);
    // Column 296 is the control's last one at width 297, so column 297 already belongs to the
    // form.
    EXPECT_EQ(PixelAt(*shot, 50 + 296, 40 + 100), 0x808080);  // the frame's shadow side
    EXPECT_NE(PixelAt(*shot, 50 + 297, 40 + 100), 0x808080);
}

}  // namespace
}  // namespace qel::Meter
