/*
 * Exercises TNumLab, a number shown in a framed box with optional text on either side, through its
 * text, painting, properties and registration. Most text checks apply settings through the setters
 * and then paint once with OnBeforeDisplay hooked to read the text the label would draw. Paint
 * checks capture the control into a bitmap and compare it with hand-drawn pixel maps, or with a
 * twin label that shows the expected text, or the overflow indicator, as a state text. The
 * remaining tests count repaints through a Paint override, drive headless mouse moves, and
 * round-trip properties through Assign and the form file.
 */
#include "gui/numlab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/forms.h"
#include "platform/core/formfile.h"
#include "platform/core/typinfo.h"
#include "platform/testing/headless.h"
#include "tests/support/form_text.h"
#include "tests/support/pixmap.h"

namespace qel::Numlab {
namespace {

// NaN and infinity feed the cases that expect "NAN", "+INF", "-INF" or the state text.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Counts the repaints the setters ask for.
class ProbeLabel : public TNumLab {
  public:
    // A null owner keeps the label free-standing, so the test alone decides its lifetime.
    ProbeLabel() : TNumLab(nullptr) {}
    // The override draws nothing and only counts, so a test can tell which setters and which
    // Assign calls ask for a repaint, and how often.
    void Paint() override { ++paints; }
    int paints = 0;
};

// Paints once and takes the picture the label shows.
std::unique_ptr<TBitmap> Shot(TNumLab& label) {
    // Repaint comes first so that the captured bitmap reflects every setter called before the
    // shot.
    label.Repaint();
    return CaptureControl(label);
}

using test::PixelAt;

// Compares rectangle r of a with rectangle r of b, adding ax and bx to the x coordinates only, so
// one text drawn at two horizontal positions can still be matched. Returns false at the first
// differing pixel and true for an empty rectangle.
bool SameRegion(TBitmap& a, int32_t ax, TBitmap& b, int32_t bx, const TRect& r) {
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x)
            if (PixelAt(a, ax + x, y) != PixelAt(b, bx + x, y)) return false;
    return true;
}

// Measures on a 4 x 4 scratch bitmap whose canvas font is copied from the label, giving the width
// the label's own drawing would use for the text.
int32_t TextWidthIn(TNumLab& label, const std::string& text) {
    TBitmap b(4, 4);
    b.GetCanvas()->GetFont()->Assign(label.GetFont());
    return b.GetCanvas()->TextWidth(text);
}

// The text handed to OnBeforeDisplay by the next paint.
std::string ShownText(TNumLab& label) {
    // Sentinel kept when the paint never reaches OnBeforeDisplay, as happens for a hidden label.
    std::string seen = "(not called)";
    // The text is recorded only when the sender is the label itself, so a wrong sender yields a
    // mismatch instead of passing.
    label.OnBeforeDisplay = [&](TObject* sender, std::string& text) {
        seen = sender == &label ? text : "wrong sender";
    };
    // Paint is called directly so the handler runs before this function clears it again.
    label.Paint();
    // Removing the handler keeps later paints from writing into the local seen after this function
    // has returned.
    label.OnBeforeDisplay = nullptr;
    return seen;
}

// One formatting case: the display settings to apply, the value, and the exact text expected.
struct TextCase {
    TDisplay type;
    int32_t precision;
    bool comma, plus;
    double value;
    const char* text;
};

// One label walks through every case, so each row also checks that the previous row's settings
// leave nothing behind. The table pins these rules: FixP rounds 2.5 up to "3" while Int rounds
// halves to even (2.5 to "2", 3.5 to "4", -2.5 to "-2"); a forced plus is never put on zero; Float
// drops trailing zeros and keeps one digit at precision 0; Hex and Bin show negatives as 32-bit
// patterns with no plus, while Oct keeps both signs; State ignores the value, NaN included.
TEST(NumlabText, EveryDisplayType) {
    const TextCase cases[] = {
        {dtFixP, 2, false, false, 3.14159, "3.14"},
        {dtFixP, 2, true, false, 3.14159, "3,14"},
        {dtFixP, 2, true, true, 3.14159, "+3,14"},
        {dtFixP, 2, true, true, -3.14159, "-3,14"},
        {dtFixP, 2, false, true, 0, "0.00"},
        {dtFixP, 0, false, false, 2.5, "3"},
        {dtExp, 3, false, false, 1234.5, "1.23E+003"},
        {dtExp, 3, true, false, 1234.5, "1,23E+003"},
        {dtExp, 0, false, false, 1234.5, "1E+003"},
        {dtFloat, 4, false, false, 123456, "1.235E5"},
        {dtFloat, 4, false, false, 0.5, "0.5"},
        {dtFloat, 4, false, false, 2.50, "2.5"},
        {dtFloat, 4, false, false, 0.000001, "1E-6"},
        {dtFloat, 0, false, false, 42, "4E1"},
        {dtInt, 2, false, false, 2.5, "2"},
        {dtInt, 2, false, false, 3.5, "4"},
        {dtInt, 2, false, false, -2.5, "-2"},
        {dtInt, 2, false, true, 0, "0"},
        {dtZeroInt, 3, false, false, 7, "007"},
        {dtZeroInt, 3, false, true, -7.2, "-007"},
        {dtHex, 2, false, true, 255, "FF"},
        {dtHex, 2, false, false, 10, "0A"},
        {dtHex, 2, false, false, -1, "FFFFFFFF"},
        {dtBin, 4, false, true, 5, "0101"},
        {dtBin, 1, false, false, -2, "11111111111111111111111111111110"},
        {dtOct, 0, false, true, 8, "+10"},
        {dtOct, 3, false, false, -8, "-010"},
        {dtState, 2, true, true, 5.5, "undefined"},
        {dtDeg, 2, false, false, 12.5, "12.50\xB0"},
        {dtDeg, 1, true, true, 12.5, "+12,5\xB0"},
        {dtDegMin, 2, false, false, 12.5125,
         "12\xB0"
         "30.75'"},
        {dtDegMin, 0, false, false, -0.5,
         "-0\xB0"
         "30'"},
        {dtDegMin, 0, false, false, -0.001,
         "0\xB0"
         "00'"},
        {dtDegMinSec, 2, true, false, 12.5125,
         "12\xB0"
         "30'45,00\""},
        {dtDegMinSec, 0, false, false, 10.99999999,
         "11\xB0"
         "00'00\""},
        {dtFixP, 2, false, true, kNaN, "NAN"},
        {dtInt, 2, false, true, kInf, "+INF"},
        {dtHex, 2, false, false, -kInf, "-INF"},
        {dtState, 2, false, false, kNaN, "undefined"},
        // Integers beyond 64 bits show the overflow indicator; the ends of the range are kept.
        {dtInt, 2, false, false, 1e19, "*********"},
        {dtInt, 2, false, false, -1e19, "*********"},
        {dtInt, 2, false, false, -0x1p63, "-9223372036854775808"},
        {dtZeroInt, 3, false, false, 0x1p63, "*********"},
        {dtHex, 2, false, false, 0x1p63, "*********"},
        {dtHex, 2, false, false, 0x1p63 - 1024, "7FFFFFFFFFFFFC00"},
        {dtBin, 2, false, false, -1e300, "*********"},
        {dtOct, 2, false, false, 1e20, "*********"},
    };
    TNumLab label(nullptr);
    for (const TextCase& c : cases) {
        label.SetDisplayType(c.type);
        label.SetDecP(c.precision);
        label.SetFComma(c.comma);
        label.SetFPlusSign(c.plus);
        label.SetLabValue(c.value);
        // The message names type and value so that a failing row can be found in the table.
        EXPECT_EQ(ShownText(label), c.text) << c.type << " " << c.value;
    }
}

// DateTime ignores the comma and plus flags: the default format "mmm-dd, yyyy" drops the time of
// day, and a format with hours and minutes shows 14:07 even with both flags on.
TEST(NumlabText, DateTimeUsesItsFormatAndKeepsItsCommas) {
    TNumLab label(nullptr);
    label.SetDisplayType(dtDateTime);
    label.SetLabValue(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0, 0));
    label.SetFComma(false);
    EXPECT_EQ(ShownText(label), "Mar-05, 2024");
    label.SetDtFormat("yyyy.mm.dd hh:nn");
    label.SetFComma(true);
    label.SetFPlusSign(true);
    EXPECT_EQ(ShownText(label), "2024.03.05 14:07");
}

// The calendar runs from 1 January of year 1 to 31 December 9999; one day past either end, and
// values far beyond, show the overflow indicator. A custom indicator text keeps it from being
// mistaken for a date.
TEST(NumlabText, DatesOutsideTheCalendarShowTheOverflowIndicator) {
    TNumLab label(nullptr);
    label.SetDisplayType(dtDateTime);
    label.SetOverFlowIndi("(out of range)");
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {EncodeDate(9999, 12, 31), "Dec-31, 9999"},
        {EncodeDate(1, 1, 1), "Jan-01, 0001"},
        {EncodeDate(9999, 12, 31) + 1, "(out of range)"},
        {EncodeDate(1, 1, 1) - 1, "(out of range)"},
        {1e300, "(out of range)"},
        {-1e18, "(out of range)"},
    };
    for (const Case& c : cases) {
        label.SetLabValue(c.value);
        EXPECT_EQ(ShownText(label), c.text) << c.value;
    }
}

// With the system separator set to a comma the label still prints a point, since only its own
// Comma flag changes the mark. Float at the default precision 2 keeps two significant digits, so
// 3.14159 becomes "3.1".
TEST(NumlabText, DecimalMarkWhateverTheSystemSetting) {
    const char saved = DecimalSeparator;
    DecimalSeparator = ',';
    TNumLab label(nullptr);
    label.SetLabValue(3.14159);
    EXPECT_EQ(ShownText(label), "3.14");
    label.SetDisplayType(dtFloat);
    EXPECT_EQ(ShownText(label), "3.1");
    // The global separator is restored for the tests that follow; a failing EXPECT does not return
    // early, so this line still runs.
    DecimalSeparator = saved;
}

// The handler swaps in forty digits, too wide for the 80-pixel box, so the paint must fall back to
// the overflow indicator, matching a twin that draws the indicator as its state text.
TEST(NumlabPaint, HandlerMayRewriteAndOverflowStillApplies) {
    TNumLab label(nullptr);
    label.SetLabValue(1);
    label.OnBeforeDisplay = [](TObject*, std::string& t) { t = std::string(40, '8'); };
    TNumLab twin(nullptr);
    twin.SetDisplayType(dtState);
    twin.SetStateText(label.GetOverflowIndicator());
    auto shot = Shot(label), expected = Shot(twin);
    EXPECT_TRUE(SameRegion(*shot, 0, *expected, 0, Rect(0, 0, 160, 28)));
}

// Just fitting and one pixel too wide, in each alignment: the label must look like one that
// shows the same text (or the indicator) as a state text, which is never replaced.
TEST(NumlabPaint, OverflowRuleAtItsEdge) {
    // Left-justified text starts at LeftSpace + 4 and right-justified text ends at LeftSpace +
    // LabelWidth - 2, leaving LabelWidth - 6 pixels; extra 6 must therefore show "-12345.68" and
    // extra 5 the indicator, in all three alignments.
    for (TAlignment align : {taLeftJustify, taRightJustify, taCenter}) {
        for (int extra : {6, 5}) {
            SCOPED_TRACE(testing::Message() << int(align) << " " << extra);
            TNumLab label(nullptr);
            label.SetAlignment(align);
            label.SetLabValue(-12345.678);
            label.SetLabWidth(TextWidthIn(label, "-12345.68") + extra);
            TNumLab twin(nullptr);
            // Assign copies the alignment and the box width, so the two boxes line up and only the
            // display type and the state text differ.
            twin.Assign(&label);
            twin.SetDisplayType(dtState);
            // The expected picture is the value text when it fits and the indicator when it is one
            // pixel too wide.
            twin.SetStateText(extra == 6 ? "-12345.68" : label.GetOverflowIndicator());
            auto shot = Shot(label), expected = Shot(twin);
            EXPECT_TRUE(SameRegion(*shot, 0, *expected, 0, Rect(0, 0, 160, 28)));
        }
    }
}

// A 30-character state text overflows the box, yet it is drawn and clipped rather than swapped for
// the indicator.
TEST(NumlabPaint, StateTextIsClippedNotReplaced) {
    TNumLab label(nullptr);
    label.SetFrameStyle(Qelbase::fsSimple);
    label.SetColorLabBakG(clAqua);
    label.SetDisplayType(dtState);
    label.SetAlignment(taLeftJustify);
    label.SetStateText(std::string(30, 'W'));
    auto shot = Shot(label);
    // The box spans LeftSpace to LeftSpace + LabelWidth + 2; the scan below trims one pixel off
    // each side and the top and bottom rows, leaving the frame out.
    const int32_t l = label.GetLeftSpace(), r = l + label.GetLabelWidth() + 2;
    // The clip rectangle is L+3..L+LabelWidth-1 by 2..H-3; the rest of the box stays clear.
    int inkInside = 0, inkOutside = 0;
    for (int32_t y = 1; y < 27; ++y)
        for (int32_t x = l + 1; x < r - 1; ++x) {
            const bool inClip = x >= l + 3 && x < l + label.GetLabelWidth() - 1 && y >= 2 && y < 25;
            // Any pixel not in the box's aqua fill counts as ink.
            const bool ink = PixelAt(*shot, x, y) != clAqua;
            (inClip ? inkInside : inkOutside) += ink;
        }
    // Over 100 ink pixels inside shows the text was drawn, and none outside shows it was clipped.
    EXPECT_GT(inkInside, 100);
    EXPECT_EQ(inkOutside, 0);
    TNumLab indicator(nullptr);
    indicator.Assign(&label);
    indicator.SetStateText(label.GetOverflowIndicator());
    auto other = Shot(indicator);
    // A label that shows the indicator as its state text must look different, which proves the
    // long state text itself was drawn.
    EXPECT_FALSE(SameRegion(*shot, 0, *other, 0, Rect(0, 0, 160, 28)));
}

// The same text sits at L + 4 (left), L + LabelWidth - 2 - w (right) and L + 2 + (LabelWidth -
// w) div 2 (centre): the pictures match when shifted by the differences.
TEST(NumlabPaint, AlignmentsOfTheValue) {
    // Each call builds a fresh label with the defaults LeftSpace 35 and LabelWidth 80 that show
    // "42.50".
    auto shotWith = [](TAlignment a) {
        TNumLab label(nullptr);
        label.SetAlignment(a);
        label.SetLabValue(42.5);
        return Shot(label);
    };
    TNumLab probe(nullptr);
    const int32_t w = TextWidthIn(probe, "42.50");
    // The three positions from the comment above, with L = 35 and LabelWidth = 80 filled in.
    const int32_t left = 35 + 4, right = 35 + 80 - 2 - w, centre = 35 + 2 + (80 - w) / 2;
    auto l = shotWith(taLeftJustify), r = shotWith(taRightJustify), c = shotWith(taCenter);
    const TRect text = Rect(0, 2, w, 25);
    EXPECT_TRUE(SameRegion(*l, left, *r, right, text));
    EXPECT_TRUE(SameRegion(*l, left, *c, centre, text));
    // Unshifted, the right-aligned picture must differ, so the matches above cannot hold merely
    // because both pictures are blank.
    EXPECT_FALSE(SameRegion(*l, left, *r, left, text));
}

// A 20 x 8 label whose empty box (10 wide, 2 from the left) shows only its frame: aqua inside,
// yellow around.
void EmptyBox(TNumLab& label) {
    label.SetBounds(0, 0, 20, 8);
    label.SetLeftSpace(2);
    label.SetLabWidth(10);
    // Empty hides the value, so only the fill and the frame are drawn.
    label.SetEmpty(true);
    label.SetColorOutBakG(clYellow);
    label.SetColorLabBakG(clAqua);
}

// In the lowered style a grey rectangle surrounds the aqua fill, a black line runs inside its top
// and left edges, and a white line runs one pixel outside its right and bottom edges.
TEST(NumlabPaint, BoxFrameLowered) {
    TNumLab label(nullptr);
    EmptyBox(label);
    auto shot = Shot(label);
    const test::Legend legend = {
        {clYellow, 'y'}, {clAqua, 'a'}, {clGray, 'g'}, {clBlack, 'k'}, {clWhite, 'w'}};
    EXPECT_TRUE(test::MatchesPixelMap(*shot, R"(
        yyggggggggggggyyyyyy
        yygkkkkkkkkkkgwyyyyy
        yygkaaaaaaaaagwyyyyy
        yygkaaaaaaaaagwyyyyy
        yygkaaaaaaaaagwyyyyy
        yygkaaaaaaaaagwyyyyy
        yyggggggggggggwyyyyy
        yyywwwwwwwwwwwwyyyyy
    )",
                                      legend));
}

// Each style is sampled at four pixels of the empty box; style 0 draws no frame and leaves the
// fill and outside colours in place.
TEST(NumlabPaint, FrameStylesAndColours) {
    struct Case {
        int style;
        TColor outline, topLeft, bottomRight, bottomRow;
    };
    // outline at (2, 3), the top-left line at (3, 3), the right line at (14, 3), the bottom
    // line at (8, 7).
    const Case cases[] = {
        {0, clAqua, clAqua, clYellow, clAqua},   {1, clGray, clAqua, clYellow, clGray},
        {2, clGray, clBlack, clWhite, clWhite},  {3, clGray, clWhite, clBlack, clBlack},
        {4, clWhite, clGray, clGray, clGray},    {5, clGray, clWhite, clWhite, clWhite},
        {6, clGray, clAqua, clYellow, clYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TNumLab label(nullptr);
        EmptyBox(label);
        // Styles are cast from plain integers so the table can list them by number.
        label.SetFrameStyle(static_cast<Qelbase::TFrameStyle>(c.style));
        auto shot = Shot(label);
        EXPECT_EQ(PixelAt(*shot, 2, 3), c.outline);
        EXPECT_EQ(PixelAt(*shot, 3, 3), c.topLeft);
        EXPECT_EQ(PixelAt(*shot, 14, 3), c.bottomRight);
        EXPECT_EQ(PixelAt(*shot, 8, 7), c.bottomRow);
    }
    // The shadow and highlight colours follow the scheme: button colours for csSystem, grey and
    // white for csGrayWhite.
    TNumLab label(nullptr);
    label.SetColorScheme(Qelbase::csSystem);
    EXPECT_EQ(label.GetShadowColor(), clBtnShadow);
    EXPECT_EQ(label.GetHighlightColor(), clBtnHighlight);
    label.SetColorScheme(Qelbase::csGrayWhite);
    EXPECT_EQ(label.GetShadowColor(), clGray);
    EXPECT_EQ(label.GetHighlightColor(), clWhite);
}

// White fill, white surroundings and no frame make every non-white pixel ink, so the box, though
// empty, must stay blank while both side texts still appear.
TEST(NumlabPaint, SideTextsInTheirAreasAlsoWhenEmpty) {
    TNumLab label(nullptr);
    label.SetColorOutBakG(clWhite);
    label.SetColorLabBakG(clWhite);
    label.SetFrameStyle(Qelbase::fsNone);
    label.SetLeftText("U");
    label.SetRightText("V");
    label.SetEmpty(true);
    auto shot = Shot(label);
    // Returns each column in [from, to) that holds at least one ink pixel, in increasing order.
    auto inkColumns = [&](int32_t from, int32_t to) {
        std::vector<int32_t> xs;
        for (int32_t x = from; x < to; ++x)
            for (int32_t y = 0; y < 28; ++y)
                if (PixelAt(*shot, x, y) != clWhite) {
                    xs.push_back(x);
                    break;
                }
        return xs;
    };
    // The box spans columns 35 to 117 (35 + 80 + 2) at the default geometry, which splits the scan
    // into the three areas.
    const int32_t uw = TextWidthIn(label, "U"), vw = TextWidthIn(label, "V");
    const std::vector<int32_t> left = inkColumns(0, 35), box = inkColumns(35, 117),
                               right = inkColumns(117, 160);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    EXPECT_TRUE(box.empty());
    // Right-justified left text ends 5 pixels before the box, left-justified right text starts
    // 7 pixels after LeftSpace + LabelWidth.
    EXPECT_GE(left.front(), 35 - uw - 5);
    EXPECT_LE(left.back(), 35 - 5);
    EXPECT_GE(right.front(), 115 + 7);
    EXPECT_LE(right.back(), 115 + 7 + vw);
}

// A hidden label does not paint at run time, so the handler is never called; in design mode it
// paints and shows the default value "0.00".
TEST(NumlabPaint, InvisibleSkipsOutsideTheDesigner) {
    TNumLab label(nullptr);
    label.SetVisible(false);
    EXPECT_EQ(ShownText(label), "(not called)");
    label.SetDesigning(true);
    EXPECT_EQ(ShownText(label), "0.00");
}

// Bad geometry draws what it can and never reaches outside the bitmap or the Integer range.
TEST(NumlabPaint, ExtremeGeometry) {
    // Zero- and one-pixel controls, box widths at both ends of the 32-bit range, and a box that
    // starts at the right edge.
    const struct {
        int32_t width, height, leftSpace, labelWidth;
    } cases[] = {{0, 0, 0, 80},
                 {1, 1, 1, -50},
                 {160, 28, 160, INT32_MAX},
                 {40, 3, 10, INT32_MIN},
                 {160, 28, 0, 0}};
    for (const auto& c : cases) {
        TNumLab label(nullptr);
        label.SetBounds(0, 0, c.width, c.height);
        label.SetLeftSpace(c.leftSpace);
        label.SetLabWidth(c.labelWidth);
        label.SetLeftText("left");
        label.SetRightText("right");
        for (TAlignment a : {taLeftJustify, taRightJustify, taCenter}) {
            label.SetAlignment(a);
            label.SetLTAlignment(a);
            label.SetRTAlignment(a);
        }
        label.SetLabValue(-1e300);
        // The stored width is clamped to plus or minus 2^24, so INT32_MAX is kept as 16777216
        // while -50 and 0 stay as given.
        EXPECT_EQ(label.GetLabelWidth(), std::clamp(c.labelWidth, -(1 << 24), 1 << 24));
        label.SetDisplayType(dtDegMinSec);
        // At 15 decimals only the leading 16 characters, through six decimals of seconds, are
        // compared.
        label.SetDecP(15);
        label.SetLabValue(359.9999999999);
        EXPECT_EQ(label.ValueText().substr(0, 16),
                  "359\xB0"
                  "59'59.999999");
        label.SetDecP(2);
        // 0.999999 degrees is 3599.9964 seconds; at 2 decimals 59.9964 seconds round to 60.00,
        // which carries into the minutes and then into the degrees, giving 360 degrees with zero
        // minutes and seconds.
        label.SetLabValue(359.999999);
        EXPECT_EQ(label.ValueText(),
                  "360\xB0"
                  "00'00.00\"");
    }
}

// Checks the defaults, then the clamping: LeftSpace ignores -1 and clamps 500 to the width 160,
// while precision clamps 20 to 15. Only the two calls that change a value (500 and 20) repaint, so
// the count is 2.
TEST(NumlabSetters, DefaultsClampingAndRepaintOnChangeOnly) {
    ProbeLabel label;
    EXPECT_EQ(label.GetWidth(), 160);
    EXPECT_EQ(label.GetHeight(), 28);
    EXPECT_EQ(label.GetLeftSpace(), 35);
    EXPECT_EQ(label.GetLabelWidth(), 80);
    EXPECT_EQ(label.GetPrecision(), 2);
    EXPECT_EQ(label.GetFrameStyle(), Qelbase::fsLowered);
    EXPECT_EQ(label.GetStateText(), "undefined");
    EXPECT_EQ(label.GetOverflowIndicator(), "*********");
    EXPECT_EQ(label.GetAlignment(), taCenter);
    EXPECT_EQ(label.GetLeftTextAlignment(), taRightJustify);
    EXPECT_EQ(label.GetRightTextAlignment(), taLeftJustify);
    EXPECT_EQ(label.GetColorLabBakG(), clBtnFace);
    EXPECT_EQ(label.GetColorOutBakG(), clBtnFace);
    EXPECT_EQ(label.GetDisplayType(), dtFixP);
    EXPECT_EQ(label.GetDTFormat(), "mmm-dd, yyyy");

    label.SetLeftSpace(-1);
    EXPECT_EQ(label.GetLeftSpace(), 35);
    label.SetLeftSpace(500);
    EXPECT_EQ(label.GetLeftSpace(), 160);
    label.SetDecP(20);
    EXPECT_EQ(label.GetPrecision(), 15);
    label.SetDecP(-3);
    EXPECT_EQ(label.GetPrecision(), 15);
    // The four calls that follow all store values equal to the current ones, so the count must
    // stay at 2.
    EXPECT_EQ(label.paints, 2);
    label.SetDecP(15);
    label.SetLeftSpace(160);
    label.SetLabValue(0);
    label.SetStateText("undefined");
    EXPECT_EQ(label.paints, 2);
    // A NaN value, a new date format and a new colour scheme, spread over these four calls, raise
    // the count from 2 to 5.
    label.SetLabValue(kNaN);
    label.SetLabValue(kNaN);
    label.SetDtFormat("yyyy");
    label.SetColorScheme(Qelbase::csSystem);
    EXPECT_EQ(label.paints, 5);
}

// The label sits on a headless form and the pointer moves along y = 5. GetMouseArea reports 0 over
// the left text, 1 over the box and 2 over the right text, with x 35 still in area 0, 36 to 115 in
// area 1 and 116 on in area 2.
TEST(NumlabMouse, AreasUnderThePointer) {
    Headless::Reset();
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    auto* label = new TNumLab(&form);
    label->SetParent(&form);
    label->SetBounds(10, 10, 160, 28);
    std::vector<int32_t> seen;
    label->OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t) {
        seen.push_back(label->GetMouseArea());
    };
    // The last move back to x = 0 checks that the area returns to 0, not just that it grows.
    const std::pair<int32_t, int32_t> cases[] = {{5, 0},   {35, 0},  {36, 1}, {115, 1},
                                                 {116, 2}, {159, 2}, {0, 0}};
    for (const auto& [x, area] : cases) {
        Headless::MouseMove(*label, x, 5);
        EXPECT_EQ(label->GetMouseArea(), area) << x;
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 0}));
    Headless::Reset();
}

// Assign copies layout, texts, colours, value and display type and paints once.
TEST(NumlabAssign, CopiesTheListedFieldsAndPaints) {
    ProbeLabel a;
    a.SetLeftSpace(20);
    a.SetEmpty(true);
    a.SetLabWidth(50);
    a.SetDecP(4);
    a.SetLeftText("left");
    a.SetRightText("right");
    a.SetFrameStyle(Qelbase::fsEngraved);
    a.SetAlignment(taLeftJustify);
    a.SetRTAlignment(taCenter);
    a.SetLTAlignment(taCenter);
    a.SetOverFlowIndi("#");
    a.SetLabValue(9.5);
    a.SetStateText("on");
    a.SetColorLabBakG(clRed);
    a.SetColorLabText(clLime);
    a.SetColorOutBakG(clBlue);
    a.SetColorOutText(clNavy);
    a.SetColorScheme(Qelbase::csSystem);
    a.SetDisplayType(dtHex);
    a.SetFComma(true);
    a.SetFPlusSign(true);
    a.SetDtFormat("yyyy");
    a.OnBeforeDisplay = [](TObject*, std::string&) {};

    ProbeLabel b;
    b.Assign(&a);
    // One paint for the whole Assign, not one for each copied field.
    EXPECT_EQ(b.paints, 1);
    EXPECT_EQ(b.GetLeftSpace(), 20);
    EXPECT_TRUE(b.GetEmpty());
    EXPECT_EQ(b.GetLabelWidth(), 50);
    EXPECT_EQ(b.GetPrecision(), 4);
    EXPECT_EQ(b.GetLeftText(), "left");
    EXPECT_EQ(b.GetRightText(), "right");
    EXPECT_EQ(b.GetFrameStyle(), Qelbase::fsEngraved);
    EXPECT_EQ(b.GetAlignment(), taLeftJustify);
    EXPECT_EQ(b.GetRightTextAlignment(), taCenter);
    EXPECT_EQ(b.GetLeftTextAlignment(), taCenter);
    EXPECT_EQ(b.GetOverflowIndicator(), "#");
    EXPECT_EQ(b.GetValue(), 9.5);
    EXPECT_EQ(b.GetStateText(), "on");
    EXPECT_EQ(b.GetColorLabBakG(), clRed);
    EXPECT_EQ(b.GetColorLabText(), clLime);
    EXPECT_EQ(b.GetColorOutBakG(), clBlue);
    EXPECT_EQ(b.GetColorOutText(), clNavy);
    EXPECT_EQ(b.GetColorScheme(), Qelbase::csSystem);
    EXPECT_EQ(b.GetShadowColor(), clBtnShadow);
    EXPECT_EQ(b.GetHighlightColor(), clBtnHighlight);
    EXPECT_EQ(b.GetDisplayType(), dtHex);
    // Comma, ForcePlusSign, the date format and the OnBeforeDisplay handler are not copied and
    // keep the target's defaults.
    EXPECT_FALSE(b.GetComma());
    EXPECT_FALSE(b.GetForcePlusSign());
    EXPECT_EQ(b.GetDTFormat(), "mmm-dd, yyyy");
    EXPECT_FALSE(b.OnBeforeDisplay);

    TEdit edit(nullptr);
    // Assigning from a control of another class raises EConvertError.
    EXPECT_THROW(b.Assign(&edit), EConvertError);
}

// Each pair names a published property and a non-default value, written as it appears in a form
// file.
TEST(NumlabForm, EveryOwnPropertyRoundTrips) {
    const char* const changed[][2] = {
        {"LeftSpace", "12"},
        {"Empty", "True"},
        {"LabelWidth", "66"},
        {"Precision", "5"},
        {"Comma", "True"},
        {"ForcePlusSign", "True"},
        {"LeftText", "U ="},
        {"RightText", "kV"},
        {"FrameStyle", "fsEmbossed"},
        {"StateText", "running"},
        {"Alignment", "taRightJustify"},
        {"LeftTextAlignment", "taLeftJustify"},
        {"RightTextAlignment", "taCenter"},
        {"OverflowIndicator", "##"},
        {"Value", "-7.25"},
        {"ColorLabBakG", "clCream"},
        {"ColorLabText", "clMaroon"},
        {"ColorOutBakG", "clTeal"},
        {"ColorOutText", "clOlive"},
        {"ColorScheme", "csSystem"},
        {"DisplayType", "dtDegMinSec"},
        {"DTFormat", "hh:nn"},
    };
    TNumLab original(nullptr);
    original.SetName("NumLab1");
    // The label is named NumLab1 before the properties are round-tripped through the form file.
    test::RoundTripProperties(original, changed);
}

// Register must place TNumLab on the "QEL-Gui" palette page.
TEST(NumlabRegister, OnTheGuiPage) {
    Register();
    const std::vector<TComponentClass> page = GetPaletteClasses("QEL-Gui");
    EXPECT_NE(std::find(page.begin(), page.end(), ClassOf<TNumLab>()), page.end());
}

}  // namespace
}  // namespace qel::Numlab
