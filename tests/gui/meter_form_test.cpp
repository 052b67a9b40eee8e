/*
 * Checks that a TMeter survives its textual form description in four ways. It must read back with
 * every own property changed, read properties given in any order, and set its lamps from a loaded
 * value without firing events. It must also resolve picture file names once reading ends.
 * CreateComponentFromText parses a description into a new component, while ReadComponentText reads
 * one into an existing meter. The tests then inspect getters, component state and captured pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/meter.h"
#include "platform/core/formfile.h"
#include "platform/testing/headless.h"
#include "tests/gui/meter_support.h"
#include "tests/support/form_text.h"

namespace qel::Meter {
namespace {

// Every own published property set away from its initial value, as a description gives them.
const char* const kChanged[][2] = {
    {"MeterMinValue", "-10.0"},  // first, so that the values below lie in range
    {"MeterMaxValue", "10.0"},
    {"AnchorCovered", "False"},
    {"BkgndFillMode", "bfTile"},
    {"ScaleVisible", "False"},
    {"AnchorSize", "13"},
    {"LimWatchHighOn", "False"},
    {"LimWatchLowOn", "False"},
    {"LimWatchActColor", "clFuchsia"},
    {"LimWatchPsvColor", "clTeal"},
    {"ColorScale", "clMaroon"},
    {"Caption", "bar (abs)"},
    {"FrameStyle", "fsEngraved"},
    {"MeterDecPlaces", "3"},
    {"MeterNrTicks", "17"},
    {"RimBottom", "4"},
    {"RimSide", "5"},
    {"RimTop", "6"},
    {"MeterShortTicks", "False"},
    {"MeterScaleLine", "False"},
    {"ColorBakG", "clCream"},
    {"ColorCover", "clOlive"},
    {"ColorScheme", "csSystem"},
    {"ColorSclBkLow", "clAqua"},
    {"ColorSclBkNorm", "clPurple"},
    {"ColorSclBkHigh", "clNavy"},
    {"FontCaption.Name", "Arial"},
    {"FontCaption.Height", "-17"},
    {"ScaleBkWidth", "12.5"},
    {"ScaleBkVisible", "True"},
    {"ThresholdLow", "-3.0"},
    {"ThresholdHigh", "7.25"},
    {"NeedleLayout.ColorBody", "clYellow"},
    {"NeedleLayout.ColorOutline", "clGreen"},
    {"NeedleLayout.HeadSize", "9"},
    {"NeedleLayout.Thickness", "3"},
    {"NeedleLayout.PercentNeedleLength", "80"},
    {"NeedleLayout.HeadAngle", "44"},
    {"NeedleLayout.HeadMidLeng", "11"},
    {"NeedleLayout.ShadowDx", "-2"},
    {"NeedleLayout.ShadowDy", "4"},
    {"NeedleLayout.ShadowColor", "clBlue"},
    {"NeedleLayout.Visible", "False"},
    {"NeedleLayoutSec.Visible", "True"},
    {"NeedleLayoutSec.HeadSize", "31"},
    {"MeterLayout", "mlCirc300"},
    {"Value", "5.5"},
    {"ValueSec", "-4.0"},
};

TEST(MeterForm, EveryOwnPropertyRoundTrips) {
    TMeter original(nullptr);
    original.SetName("Meter1");
    qel::test::RoundTripProperties(original, kChanged);
}

TEST(MeterForm, OrderOfTheDescriptionDoesNotMatter) {
    // Value and thresholds come before the range that holds them; they are kept raw while
    // loading and the value is put into range once everything is read.
    const std::string text =
        "object Meter1: TMeter\n"
        "  Value = 50\n"
        "  ThresholdHigh = 80\n"
        "  MeterMaxValue = 100\n"
        "  MeterMinValue = 20\n"
        "end\n";
    // The unique_ptr owns the created component, and the dynamic_cast confirms that the
    // description produced a TMeter.
    std::unique_ptr<TComponent> c(CreateComponentFromText(text, nullptr));
    auto* m = dynamic_cast<TMeter*>(c.get());
    ASSERT_NE(m, nullptr);
    // If Value and ThresholdHigh were clamped to the initial range on arrival, they would not come
    // back as 50 and 80. They are kept because both lie inside 20..100 once loading ends.
    EXPECT_EQ(m->GetValue(), 50);
    EXPECT_EQ(m->GetThresholdHigh(), 80);
    EXPECT_EQ(m->GetMeterMaxValue(), 100);
    EXPECT_EQ(m->GetMeterMinValue(), 20);
    // The csLoading flag must be cleared after reading, because the setters behave differently
    // while it is set.
    EXPECT_FALSE(m->GetComponentState().Contains(csLoading));
}

// A loaded value beyond a threshold lights its lamp at once; loading fires no range event.
TEST(MeterForm, LoadedValueSetsTheLampsWithoutEvents) {
    struct Case {
        const char* properties;
        bool over, under;
    };
    // In the fourth case, Value 150 is put into range at Max 100, which lies beyond ThresholdHigh
    // 90, so the over lamp lights. In the fifth case, Value 20 equals ThresholdLow 20 and already
    // counts as under. In the last case, 9 lies above 8, yet both lamps stay off once the primary
    // needle is invisible.
    const Case cases[] = {
        {"  MeterMaxValue = 10\n  ThresholdHigh = 8\n  Value = 8.7\n", true, false},
        {"  MeterMinValue = -50\n  ThresholdLow = -30\n  Value = -42\n", false, true},
        {"  MeterMaxValue = 100\n  ThresholdLow = 20\n  ThresholdHigh = 80\n  Value = 50\n", false,
         false},
        // The value is put into range first.
        {"  MeterMaxValue = 100\n  ThresholdHigh = 90\n  Value = 150\n", true, false},
        {"  MeterMaxValue = 100\n  ThresholdLow = 20\n  ThresholdHigh = 80\n  Value = 20\n", false,
         true},
        {"  MeterMaxValue = 10\n  ThresholdHigh = 8\n  Value = 9\n"
         "  NeedleLayout.Visible = False\n",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        TMeter m(nullptr);
        int events = 0;
        // One counter serves all three range events, so any event fired during loading makes it
        // non-zero.
        m.OnOverFlow = m.OnUnderFlow = m.OnNormalRange = [&](TObject*) { ++events; };
        // The description is read into the meter built above, so the handlers are already attached
        // while loading runs.
        ReadComponentText(std::string("object Meter1: TMeter\n") + c.properties + "end\n", m);
        EXPECT_EQ(m.GetOverRange(), c.over);
        EXPECT_EQ(m.GetUnderRange(), c.under);
        EXPECT_EQ(events, 0);
    }
}

TEST(MeterForm, PictureNamesAreLoadedOnceTheDescriptionIsRead) {
    const std::string tile = test::WriteTilePicture("meter_form_tile.bmp");
    const std::string garbage = test::OutputPath("meter_form_garbage.bmp");
    // The file starts like a bitmap but cannot be read as one.
    std::ofstream(garbage) << "BM broken";
    const std::string text = "object Meter1: TMeter\n  BackGroundImg = '" + tile +
                             "'\n  BkgndFillMode = bfTile\n  AnchorImage = '" + garbage +
                             "'\nend\n";
    std::unique_ptr<TComponent> c(CreateComponentFromText(text, nullptr));
    auto* m = dynamic_cast<TMeter*>(c.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetBackGroundImg(), tile);
    // The unreadable hub picture name is dropped after loading, while the readable background name
    // is kept.
    EXPECT_EQ(m->GetAnchorImage(), "");
    auto shot = CaptureControl(*m);
    // The tile repeats every 32 pixels, so (40,140) shows tile pixel (8,12) in tiled fill mode.
    EXPECT_EQ(test::PixelAt(*shot, 40, 140), test::TileColor(40 % 32, 140 % 32));
}

}  // namespace
}  // namespace qel::Meter
