/*
 * Checks how the meter picks a tick step and its subdivision count for a wanted number of
 * intervals over a range, and which labelled and short ticks the scale then draws. CalcTickSpacing
 * gives a TTickSpacing, and ForEachLabelledTick and ForEachShortTick walk it through callbacks, so
 * the helpers collect those callbacks into vectors for comparison. The cases check exact values,
 * bounds over many counts and ranges, and termination on degenerate, reversed and huge ranges. One
 * test checks ScaleLabelText, which formats labels independently of the global DecimalSeparator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gui/meter.h"

namespace qel::Meter {
namespace {

// Gathers the labelled tick values in callback order, which is the order in which the scale would
// draw them.
std::vector<double> Labelled(const TTickSpacing& t, double max) {
    std::vector<double> v;
    ForEachLabelledTick(t, max, [&](double x) { v.push_back(x); });
    return v;
}

// Only short ticks are gathered, so positions that carry a label are absent from the result.
std::vector<double> Short(const TTickSpacing& t, double min, double max) {
    std::vector<double> v;
    ForEachShortTick(t, min, max, [&](double x) { v.push_back(x); });
    return v;
}

// Sizes are asserted first, so the index loop never reads past either vector; streaming i names
// the first differing element.
void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
}

TEST(MeterTicks, WorkedExamples) {
    struct Case {
        int n;
        double min, max;
        double step;
        int nsub;
        std::vector<double> labels;
    };
    // In each case the wanted interval is (max - min) / n, and the step is the largest 1, 2 or 5
    // times a power of ten not above it. For example, 3 intervals over -7..13 want 6.67, which
    // gives step 5; labels start at -5, the first multiple at or above min, and stop at 10 because
    // 15 lies past 13. Step mantissa 2 gives 4 subdivisions, and 1 or 5 gives 5.
    const Case cases[] = {
        {3, 0, 1, 0.2, 4, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        {10, 0, 100, 10, 5, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {4, 0, 100, 20, 4, {0, 20, 40, 60, 80, 100}},
        {2, 0, 1, 0.5, 5, {0, 0.5, 1.0}},
        {5, 0, 100, 20, 4, {0, 20, 40, 60, 80, 100}},
        {3, -7, 13, 5, 5, {-5, 0, 5, 10}},
        {4, 0.3, 1.0, 0.1, 5, {0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.min << ".." << c.max);
        const TTickSpacing t = CalcTickSpacing(c.n, c.min, c.max);
        EXPECT_NEAR(t.Step, c.step, 1e-12);
        EXPECT_EQ(t.NSub, c.nsub);
        ExpectNear(Labelled(t, c.max), c.labels);
    }
}

// A wanted interval whose mantissa is exactly 2 or 5 gets that step; just below, the next
// smaller one.
TEST(MeterTicks, MantissaOfTwoOrFiveReachesThatStep) {
    struct Case {
        int n;
        double min, max;
        double step;
        int nsub;
        size_t labels;
    };
    // For 10 intervals over 0..49.9, the wanted 4.99 has mantissa 4.99, so the step drops to 2 and
    // the labels run 0, 2, ..., 48, which is 25 labels. The reversed case 100..0 yields a negative
    // step and a single label.
    const Case cases[] = {
        {5, 0, 100, 20, 4, 6},    {10, 0, 50, 5, 5, 11},    {5, 0, 1, 0.2, 4, 6},
        {2, 0, 1, 0.5, 5, 3},     {10, 0, 20, 2, 4, 11},    {4, 0, 2, 0.5, 5, 5},
        {10, -50, 50, 10, 5, 11}, {5, 0, 1000, 200, 4, 6},  {10, 0, 0.05, 0.005, 5, 11},
        {8, 0, 40, 5, 5, 9},      {6, 0, 12, 2, 4, 7},      {5, 1e6, 2e6, 2e5, 4, 6},
        {5, 100, 0, -20, 4, 1},   {5, 0, 99.99, 10, 5, 10}, {10, 0, 49.9, 2, 4, 25},
        {4, -1, 1, 0.5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.min << ".." << c.max);
        const TTickSpacing t = CalcTickSpacing(c.n, c.min, c.max);
        EXPECT_NEAR(t.Step, c.step, 1e-9 * std::fabs(c.step));
        EXPECT_EQ(t.NSub, c.nsub);
        EXPECT_EQ(Labelled(t, c.max).size(), c.labels);
    }
}

// Step 0.2 with 4 subdivisions spaces short ticks 0.05 apart, so k * 0.05 for k from 1 to 19
// covers the interior. Multiples of 4 land on labels and are left out.
TEST(MeterTicks, ShortTicksSkipLabelledOnesAndThoseBelowMin) {
    const TTickSpacing t = CalcTickSpacing(3, 0, 1);
    std::vector<double> expected;
    for (int k = 1; k < 20; ++k)
        if (k % 4 != 0) expected.push_back(k * 0.05);
    ExpectNear(Short(t, 0, 1), expected);
}

// With step 10, a label at 100 exceeds 99.995 by 0.0005 of a step and is kept. Against 99.9 it
// exceeds by 0.01 of a step and is dropped, so 90 is last.
TEST(MeterTicks, LastLabelMayOvershootMaxByAThousandthOfAStep) {
    const TTickSpacing t = CalcTickSpacing(9, 0, 99.995);
    ASSERT_NEAR(t.Step, 10, 1e-9);
    EXPECT_NEAR(Labelled(t, 99.995).back(), 100, 1e-9);
    EXPECT_NEAR(Labelled(t, 99.9).back(), 90, 1e-9);
}

TEST(MeterTicks, EveryTickCountAndRangeGivesABoundedScale) {
    const double ranges[][2] = {{0, 1},       {-1, 1},    {0, 1e-6},      {273.15, 373.15},
                                {-1e9, 1e9},  {0, 3},     {0.001, 0.002}, {-40, -39.99},
                                {1e20, 1e21}, {7, 7.003}, {0, 7e8},       {-5e-3, 5e-3}};
    for (const auto& r : ranges) {
        for (int n = 2; n <= 21; ++n) {
            SCOPED_TRACE(testing::Message() << n << " " << r[0] << ".." << r[1]);
            const TTickSpacing t = CalcTickSpacing(n, r[0], r[1]);
            const std::vector<double> labels = Labelled(t, r[1]);
            // The step lies between 0.4 and 1 times the wanted interval.
            EXPECT_GE(labels.size(), static_cast<size_t>(n));
            EXPECT_LE(labels.size(), static_cast<size_t>(2.5 * n + 2));
            // First is the first label at or above min, allowing for a thousandth of a step below
            // it, and it never lies a full step above.
            EXPECT_GE(t.First, r[0] - 0.001 * t.Step);
            EXPECT_LT(t.First, r[0] + t.Step);
            // Each label interval holds at most NSub short ticks, which bounds the total.
            EXPECT_LE(Short(t, r[0], r[1]).size(), labels.size() * t.NSub);
        }
    }
}

// Equal bounds, infinite or NaN ends, and a span of the smallest subnormal double all give step 0.
// The walkers must then emit one label and no short ticks instead of looping.
TEST(MeterTicks, DegenerateRangesEndAfterOneLabel) {
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[][2] = {{3, 3}, {0, inf}, {-inf, 1}, {std::nan(""), 1}, {0, 5e-324}};
    for (const auto& r : cases) {
        SCOPED_TRACE(testing::Message() << r[0] << ".." << r[1]);
        const TTickSpacing t = CalcTickSpacing(3, r[0], r[1]);
        EXPECT_EQ(t.Step, 0);
        EXPECT_EQ(Labelled(t, r[1]).size(), 1u);
        EXPECT_TRUE(Short(t, r[0], r[1]).empty());
    }
}

TEST(MeterTicks, ReversedRangeTerminates) {
    // The reversed range keeps its direction: the step is negative and the first label is the
    // start 1. The Short size limit only checks that the walk ends.
    const TTickSpacing rev = CalcTickSpacing(3, 1, 0);
    EXPECT_NEAR(rev.Step, -0.2, 1e-12);
    EXPECT_NEAR(rev.First, 1, 1e-12);
    EXPECT_EQ(Labelled(rev, 0).size(), 1u);
    EXPECT_LT(Short(rev, 1, 0).size(), 30u);
}

TEST(MeterTicks, StepBelowTheNumberSpacingDoesNotHang) {
    // Here First + Step rounds back to First while First still lies below Min.
    const double min = 2.206187609351722e+16, max = 2.2061876093517276e+16;
    // Around 2.2e16, adjacent doubles are 4 apart, so a step of 2 cannot advance First.
    // kMaxTickLoop caps both walks.
    const TTickSpacing t = CalcTickSpacing(17, min, max);
    EXPECT_NEAR(t.Step, 2, 1e-12);
    EXPECT_LE(Labelled(t, max).size(), static_cast<size_t>(kMaxTickLoop));
    EXPECT_LE(Short(t, min, max).size(), static_cast<size_t>(kMaxTickLoop));
}

TEST(MeterLabels, FixedPointWithAFullStop) {
    struct Case {
        double v;
        int d;
        const char* text;
    };
    const Case cases[] = {{0.5, 1, "0.5"},   {12, 0, "12"},           {7, 2, "7.00"},
                          {-2.5, 1, "-2.5"}, {1234567, 0, "1234567"}, {-2.7e-17, 1, "0.0"},
                          {-0.04, 1, "0.0"}, {-0.06, 1, "-0.1"},      {0.2, 4, "0.2000"}};
    // DecimalSeparator is global; setting it to a comma shows that labels still use a full stop.
    // The saved value is restored afterwards because EXPECT failures do not leave the function.
    const char saved = DecimalSeparator;
    DecimalSeparator = ',';
    // Values that round to zero print "0.0" without a minus sign, so -0.04 gives "0.0" while -0.06
    // gives "-0.1".
    for (const Case& c : cases) EXPECT_EQ(ScaleLabelText(c.v, c.d), c.text) << c.v;
    DecimalSeparator = saved;
}

}  // namespace
}  // namespace qel::Meter
