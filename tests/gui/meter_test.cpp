/*
 * Tests TMeter geometry, value-to-pixel mapping, setter clamping, range events and loading
 * behaviour through ProbeMeter. ProbeMeter replaces Paint with a counter, so a test can tell how
 * many repaints a call requested. ProbeMeter also records each overflow, underflow and
 * normal-range event with a sender check. Most tests build a fresh default meter, act on it, and
 * compare stored values, event lists and paint counts. The range-event table runs every row on its
 * own meter, so no row depends on another.
 */
#include "gui/meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace qel::Meter {
namespace {

// Records the range events and counts the repaints the setters ask for.
class ProbeMeter : public TMeter {
  public:
    // The event hooks are installed before any test action, so every range change made through the
    // meter is recorded in order.
    ProbeMeter() : TMeter(nullptr) {
        OnOverFlow = [this](TObject* s) { Record(s, "over"); };
        OnUnderFlow = [this](TObject* s) { Record(s, "under"); };
        OnNormalRange = [this](TObject* s) { Record(s, "normal"); };
    }
    // Counting instead of drawing lets tests assert how many repaints each setter asked for,
    // including none when a value is unchanged.
    void Paint() override { ++paints; }
    void Record(TObject* sender, const char* what) {
        // A callback that passes a sender other than this meter records "wrong sender", which
        // makes the event comparison fail.
        events.push_back(sender == this ? what : "wrong sender");
    }
    std::vector<std::string> events;
    int paints = 0;
};

TEST(MeterGeometry, LayoutsOfTheDefaultControl) {
    struct Case {
        TMeterLayout layout;
        int sweep;
        double radius;
        int cy;
    };
    // On the default control, mlCirc180, mlCirc270 and mlCirc360 report the same sweep, radius and
    // centre as mlCirc90. mlCirc300 shrinks the radius to about 93.78 and raises the centre to y
    // 110.
    const Case cases[] = {
        {mlCirc90, 90, 175, 191},  {mlCirc120, 120, 150.69, 191}, {mlCirc180, 90, 175, 191},
        {mlCirc270, 90, 175, 191}, {mlCirc300, 300, 93.78, 110},  {mlCirc360, 90, 175, 191},
    };
    for (const Case& c : cases) {
        ProbeMeter m;
        m.SetMeterLayout(c.layout);
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(m.GetSweep(), c.sweep);
        EXPECT_NEAR(m.GetRadius(), c.radius, 0.005);
        EXPECT_EQ(m.GetCenterX(), 148);
        EXPECT_EQ(m.GetCenterY(), c.cy);
    }
}

TEST(MeterGeometry, RimsTakeEffectOnlyWithTheNextResize) {
    ProbeMeter m;
    // The rim change requests one repaint but keeps radius 175; only the SetBounds calls below
    // recompute the geometry.
    m.SetTRim(20);
    EXPECT_EQ(m.paints, 1);
    EXPECT_EQ(m.GetRadius(), 175);
    m.SetBounds(0, 0, 297, 209);
    EXPECT_EQ(m.GetRadius(), 163);
    m.SetBounds(0, 0, 101, 60);
    EXPECT_EQ(m.GetCenterX(), 50);
    EXPECT_EQ(m.GetCenterY(), 42);
    // With the 20-pixel top rim, a 101 by 60 control gets centre (50, 42) and radius 14.
    EXPECT_EQ(m.GetRadius(), 14);
}

TEST(MeterMapping, ScaleEndsAndNeedleAngles) {
    ProbeMeter m;
    // Min sits at 135 degrees and max at 225, the 90-degree sweep of the default layout.
    EXPECT_DOUBLE_EQ(m.CalcNeedleAngle(0), 135);
    EXPECT_DOUBLE_EQ(m.CalcNeedleAngle(1), 225);
    int x = 0, y = 0;
    // The second argument is a percentage of the 175-pixel radius. So 175 * sin 45 is about 123.7,
    // which gives x = 148 - 123.7 = 24 and y = 191 - 123.7 = 67.
    m.ConvertToPixelCoords(0, 100, x, y);  // Min on the upper left, 45 degrees off the vertical
    EXPECT_EQ(x, 24);
    EXPECT_EQ(y, 67);
    m.ConvertToPixelCoords(1, 100, x, y);
    EXPECT_EQ(x, 272);
    EXPECT_EQ(y, 67);
    m.ConvertToPixelCoords(0.5, 50, x, y);
    EXPECT_EQ(x, 148);
    // Half the range points straight up; 50 percent of 175 is 87.5, so y = 191 - 87.5 = 103.5.
    EXPECT_EQ(y, 104);  // 103.5 rounds half to even
}

TEST(MeterMapping, PixelToValueRoundTripInEveryLayout) {
    for (TMeterLayout layout : {mlCirc90, mlCirc120, mlCirc300, mlCirc360}) {
        ProbeMeter m;
        m.SetMeterLayout(layout);
        m.SetMaxValue(250);
        m.SetMinValue(-50);
        SCOPED_TRACE(layout);
        // One pixel on the scale radius spans this much of the range.
        const double tol = 300 * 57.3 / (m.GetRadius() * m.GetSweep());
        // The scale ends themselves may round to a pixel just outside the sweep.
        for (double v = -37.5; v < 250; v += 12.5) {
            int x = 0, y = 0;
            m.ConvertToPixelCoords(v, 100, x, y);
            double back = 0;
            ASSERT_TRUE(m.ConvertPixelToValue(x, y, back)) << v;
            EXPECT_NEAR(back, v, tol);
        }
        // Straight above the centre lies the middle of -50..250 in every layout, so the call
        // yields 100.
        double v = 1;
        EXPECT_TRUE(m.ConvertPixelToValue(m.GetCenterX(), m.GetCenterY() - 5, v));
        EXPECT_DOUBLE_EQ(v, 100);
        v = 1;
        // A point below the centre falls outside the sweep, so the conversion fails and writes 0
        // into v.
        EXPECT_FALSE(m.ConvertPixelToValue(m.GetCenterX(), m.GetCenterY() + 30, v));
        EXPECT_EQ(v, 0);
    }
}

TEST(MeterMapping, EmptyRangeMapsToTheMinimumEnd) {
    ProbeMeter m;
    // Setting the bound while loading keeps max equal to min at 0; clearing the flag directly,
    // unlike Loaded, applies no correction.
    m.SetComponentStateFlag(csLoading, true);
    m.SetMaxValue(0);
    m.SetComponentStateFlag(csLoading, false);
    EXPECT_DOUBLE_EQ(m.CalcNeedleAngle(0), 135);
    int x = 0, y = 0;
    // A NaN value with a huge radius percentage yields int32 minimum plus one for both coordinates
    // instead of an arbitrary cast result.
    m.ConvertToPixelCoords(std::numeric_limits<double>::quiet_NaN(), 1e12, x, y);
    EXPECT_EQ(x, std::numeric_limits<int32_t>::min() + 1);
    EXPECT_EQ(y, std::numeric_limits<int32_t>::min() + 1);
}

TEST(MeterCalcM, DecimalsFromStatusOrSpan) {
    struct Case {
        int status;
        double a, b;
        int expected;
    };
    // A status of 0 or more is returned unchanged. In these cases status -2 yields 2 minus the
    // power of ten of the span, such as span 10 giving 1 and 0.01 giving 4. Spans that would need
    // fewer than 0 or more than 4 decimals give -1.
    const Case cases[] = {{3, 0, 1e9, 3},   {-2, 0, 1e6, -1}, {-2, 5, 5.00005, -1},
                          {-2, 0, 100, 0},  {-2, 1, 0, 2},    {-2, 0, 10, 1},
                          {-2, 0, 0.01, 4}, {-2, 0, 1e-4, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(CalcM(c.status, c.a, c.b), c.expected) << c.status << " " << c.a << " " << c.b;
}

TEST(MeterSetters, ClampingAndCompareBeforeRepaint) {
    ProbeMeter m;
    // Decimal places clamp to 0..4 and the tick count to 2..21; each of these four changes costs
    // one repaint.
    m.SetDecPlaces(-3);
    EXPECT_EQ(m.GetMeterDecPlaces(), 0);
    m.SetDecPlaces(9);
    EXPECT_EQ(m.GetMeterDecPlaces(), 4);
    m.SetNrTicks(1);
    EXPECT_EQ(m.GetMeterNrTicks(), 2);
    m.SetNrTicks(99);
    EXPECT_EQ(m.GetMeterNrTicks(), 21);
    EXPECT_EQ(m.paints, 4);
    // The values below equal the current ones after clamping, so the setters compare and skip the
    // repaint.
    m.SetDecPlaces(4);
    m.SetNrTicks(21);
    m.SetMeterLayout(mlCirc90);
    EXPECT_EQ(m.paints, 4);

    TNeedleLayout* n = m.GetNeedleLayout();
    // Needle length clamps to 0..100, so 150 becomes the default 100 and costs no repaint, while
    // -5 becomes 0 and costs one.
    n->SetNeedleLength(150);
    EXPECT_EQ(n->GetPercentNeedleLength(), 100);  // the default, so no change and no repaint
    n->SetNeedleLength(-5);
    EXPECT_EQ(n->GetPercentNeedleLength(), 0);
    n->SetArrowAngle1(200);
    EXPECT_EQ(n->GetHeadAngle(), 180);
    // 181 clamps to the 180 already stored, so the paint count stays at 6.
    n->SetArrowAngle1(181);
    EXPECT_EQ(m.paints, 6);
}

TEST(MeterSetters, NeedleLayoutDefaults) {
    ProbeMeter m;
    // Both needles share the same shape defaults; only visibility differs.
    for (TNeedleLayout* n : {m.GetNeedleLayout(), m.GetNeedleLayoutSec()}) {
        EXPECT_EQ(n->GetHeadSize(), 20);
        EXPECT_EQ(n->GetThickness(), 0);
        EXPECT_EQ(n->GetPercentNeedleLength(), 100);
        EXPECT_EQ(n->GetHeadAngle(), 30);
        EXPECT_EQ(n->GetHeadMidLeng(), 20);
        EXPECT_EQ(n->GetShadowDx(), 0);
        EXPECT_EQ(n->GetShadowDy(), 0);
    }
    EXPECT_TRUE(m.GetNeedleLayout()->GetVisible());
    EXPECT_FALSE(m.GetNeedleLayoutSec()->GetVisible());
}

TEST(MeterSetters, AssignedNeedleLayoutKeepsNotifyingItsOwnMeter) {
    ProbeMeter a, b;
    b.GetNeedleLayout()->SetArrowSize1(7);
    b.GetNeedleLayout()->SetShadowDx(3);
    b.GetNeedleLayout()->SetVisible(false);
    // Assignment takes over b's head size, shadow and visibility with one repaint of a. Later
    // edits through a's layout repaint a only, never b.
    a.SetNeedleLayout(b.GetNeedleLayout());
    EXPECT_EQ(a.GetNeedleLayout()->GetHeadSize(), 7);
    EXPECT_EQ(a.GetNeedleLayout()->GetShadowDx(), 3);
    EXPECT_FALSE(a.GetNeedleLayout()->GetVisible());
    EXPECT_EQ(a.paints, 1);
    const int bPaints = b.paints;
    a.GetNeedleLayout()->SetArrowThick(4);
    EXPECT_EQ(a.paints, 2);
    EXPECT_EQ(b.paints, bPaints);
}

// One row: an action on a fresh 0..1 meter with thresholds 0 and 1, and what it must cause.
struct RangeCase {
    const char* name;
    void (*act)(TMeter&);
    std::vector<std::string> events;
    bool over, under;
    int paints;
    double value;
};

TEST(MeterRangeEvents, Table) {
    // Thresholds count as reached when equal, so a value of 1 against a high threshold of 1 is
    // over, and 0 against a low threshold of 0 is under.
    const RangeCase cases[] = {
        {"at the high threshold", [](TMeter& m) { m.SetValue(1); }, {"over"}, true, false, 1, 1},
        {"between the thresholds",
         [](TMeter& m) { m.SetValue(0.5); },
         {"normal"},
         false,
         false,
         1,
         0.5},
        {"back to the low threshold",
         [](TMeter& m) {
             m.SetValue(0.5);
             m.SetValue(0);
         },
         {"normal", "under"},
         false,
         true,
         2,
         0},
        {"clamped, then the same raw value again",
         [](TMeter& m) {
             // 5 is clamped to 1 both times, yet the second call still fires "over" and repaints,
             // so the comparison uses the raw argument.
             m.SetValue(5);
             m.SetValue(5);
         },
         {"over", "over"},
         true,
         false,
         2,
         1},
        {"unchanged value", [](TMeter& m) { m.SetValue(0); }, {}, false, false, 0, 0},
        {"invisible needle",
         [](TMeter& m) {
             // A hidden primary needle fires no events, but the visibility change and the value
             // each cost a repaint.
             m.GetNeedleLayout()->SetVisible(false);
             m.SetValue(1);
         },
         {},
         false,
         false,
         2,
         1},
        {"hidden secondary needle", [](TMeter& m) { m.SetValue2(1); }, {}, false, false, 0, 0},
        {"visible secondary needle",
         [](TMeter& m) {
             // The secondary needle fires events only while visible, and the primary value stays
             // 0.
             m.GetNeedleLayoutSec()->SetVisible(true);
             m.SetValue2(1);
         },
         {"over"},
         true,
         false,
         2,
         0},
        {"secondary clears the primary's flag",
         [](TMeter& m) {
             m.SetValue(1);
             // The in-range secondary value clears the over flag that the primary set, without a
             // "normal" event or a further repaint.
             m.SetValue2(0.5);
         },
         {"over"},
         false,
         false,
         1,
         1},
        {"low threshold raised over the value",
         [](TMeter& m) {
             m.SetValue(0.5);
             // Moving a threshold past the current value fires the event, just as a value change
             // does.
             m.SetLowThreshold(0.7);
         },
         {"normal", "under"},
         false,
         true,
         2,
         0.5},
        {"high threshold lowered under the value",
         [](TMeter& m) {
             m.SetValue(0.5);
             m.SetHighThreshold(0.2);
         },
         {"normal", "over"},
         true,
         false,
         2,
         0.5},
        {"range bounds fire nothing",
         [](TMeter& m) {
             // Changing the bounds moves no threshold event, though each change repaints.
             m.SetMinValue(-1);
             m.SetMaxValue(0.5);
         },
         {},
         false,
         false,
         2,
         0},
        {"NaN is refused", [](TMeter& m) { m.SetValue(std::nan("")); }, {}, false, false, 0, 0},
        {"infinity is clamped, and differs from the stored value",
         [](TMeter& m) { m.SetValue(-std::numeric_limits<double>::infinity()); },
         {"under"},
         false,
         true,
         1,
         0},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeMeter m;
        c.act(m);
        EXPECT_EQ(m.events, c.events);
        EXPECT_EQ(m.GetOverRange(), c.over);
        EXPECT_EQ(m.GetUnderRange(), c.under);
        EXPECT_EQ(m.paints, c.paints);
        EXPECT_EQ(m.GetValue(), c.value);
    }
}

TEST(MeterRangeEvents, FireBeforeTheRepaint) {
    ProbeMeter m;
    int paintsSeen = -1;
    m.OnOverFlow = [&](TObject*) { paintsSeen = m.paints; };
    // The handler reads the paint count at call time, which shows the event runs before the
    // repaint.
    m.SetValue(1);
    EXPECT_EQ(paintsSeen, 0);
    EXPECT_EQ(m.paints, 1);
}

TEST(MeterRangeBounds, BoundsDragValueAndThresholds) {
    ProbeMeter m;
    // A minimum above the maximum pushes max to min + 1 and drags the value and both thresholds up
    // to 5.
    m.SetMinValue(5);
    EXPECT_EQ(m.GetMeterMinValue(), 5);
    EXPECT_EQ(m.GetMeterMaxValue(), 6);
    EXPECT_EQ(m.GetValue(), 5);
    EXPECT_EQ(m.GetThresholdLow(), 5);
    EXPECT_EQ(m.GetThresholdHigh(), 5);
    // A maximum below the minimum pushes min to max - 1; the value and high threshold follow down
    // to 2.
    m.SetMaxValue(2);
    EXPECT_EQ(m.GetMeterMinValue(), 1);
    EXPECT_EQ(m.GetValue(), 2);
    EXPECT_EQ(m.GetThresholdHigh(), 2);

    m.SetLowThreshold(1.5);
    // Thresholds never cross: lowering the high one under the low one drags the low one along, and
    // raising the low one drags the high one.
    m.SetHighThreshold(1.2);  // drags the low threshold down with it
    EXPECT_EQ(m.GetThresholdLow(), 1.2);
    m.SetLowThreshold(1.8);  // and up again
    EXPECT_EQ(m.GetThresholdHigh(), 1.8);
    m.SetLowThreshold(40);
    // A low threshold above the range is clamped to the maximum, 2.
    EXPECT_EQ(m.GetThresholdLow(), 2);
}

TEST(MeterRangeBounds, BoundsStayFiniteAndApart) {
    ProbeMeter m;
    // Infinite and NaN bounds are refused, so the range stays 0..1.
    m.SetMinValue(std::numeric_limits<double>::infinity());
    m.SetMaxValue(std::nan(""));
    EXPECT_EQ(m.GetMeterMinValue(), 0);
    EXPECT_EQ(m.GetMeterMaxValue(), 1);
    // Adding 1 is lost at this magnitude; the bounds must still differ.
    m.SetMinValue(1e300);
    EXPECT_GT(m.GetMeterMaxValue(), m.GetMeterMinValue());
    m.SetMaxValue(-std::numeric_limits<double>::max());
    EXPECT_LT(m.GetMeterMinValue(), m.GetMeterMaxValue());
    EXPECT_TRUE(std::isfinite(m.GetMeterMinValue()));
}

// While loading, setters store raw values without clamping, events or repaints. Loaded then puts
// only the value into range, silently, with one repaint.
TEST(MeterLoading, RawValuesWhileLoadingThenClampedWithoutEvents) {
    ProbeMeter m;
    m.SetComponentStateFlag(csLoading, true);
    m.SetMaxValue(10);
    m.SetValue(50);
    m.SetHighThreshold(-3);
    m.SetMinValue(20);
    EXPECT_EQ(m.GetMeterMinValue(), 20);
    EXPECT_EQ(m.GetValue(), 50);
    EXPECT_EQ(m.GetThresholdHigh(), -3);
    m.SetMinValue(2);
    EXPECT_EQ(m.paints, 0);
    m.Loaded();
    EXPECT_FALSE(m.GetComponentState().Contains(csLoading));
    EXPECT_EQ(m.GetValue(), 10);
    EXPECT_EQ(m.GetThresholdHigh(), -3);  // only the value is put into range
    EXPECT_TRUE(m.events.empty());
    EXPECT_EQ(m.paints, 1);
}

}  // namespace
}  // namespace qel::Meter
