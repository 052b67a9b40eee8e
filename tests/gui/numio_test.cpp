/*
 * Tests the numeric edit field TNumIO and its free helpers on a headless platform. Keystrokes and
 * pastes go through Headless, and the tests check the resulting text, caret, value, beeps and
 * OnChange texts. The Field fixture builds a form holding one field before each test and resets
 * the headless state afterwards. Its Start helper has to run after the format, separator rule and
 * range are set, because it places the text and then clears the recorded changes and beeps. Other
 * tests call ConvertNumText and NumText directly, exercise the range and decimal setters,
 * Assign/AssignTo and streaming through form text, and check registration on a palette page.
 */
#include "gui/numio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "maker/univconst.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/forms.h"
#include "platform/core/formfile.h"
#include "platform/core/typinfo.h"
#include "platform/testing/headless.h"

namespace qel::Numio {
namespace {

using Univconst::uc_MaxDouble;

// NaN and infinity are fed to NumText, SetLabValue and SetRangeLow to reach their non-finite
// paths.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A field on a form, with the texts OnChange saw.
struct Field : ::testing::Test {
    // Reset runs first so beeps and clipboard contents from an earlier test cannot leak in. The
    // field is created with the form as its owner and is never deleted by the fixture.
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(0, 0, 200, 100);
        field = new TNumIO(&form);
        field->SetParent(&form);
        field->SetBounds(10, 10, 120, 21);
        // Each OnChange appends the field's current text. A call from any other sender appends a
        // marker string, so a wrong sender shows up as a mismatch in the expected list.
        field->OnChange = [this](TObject* sender) {
            changes.push_back(sender == field ? field->GetText() : "wrong sender");
        };
    }
    void TearDown() override { Headless::Reset(); }
    // The text with the caret marked by "|".
    std::string state() const {
        // The caret offset must lie within the text, otherwise insert throws std::out_of_range;
        // for example "1.25" with SelStart 2 gives "1.|25".
        return std::string(field->GetText()).insert(size_t(field->GetSelStart()), "|");
    }
    // Puts in a text given with its caret ("1.|00"), as a user would find it.
    void Start(const std::string& marked) {
        // The marked text must hold a '|'; without one, find returns npos and the erase below
        // throws.
        const size_t caret = marked.find('|');
        std::string text = marked;
        // The text is set before focus and caret, so any rewrite the field makes (as itFixPoint
        // does) is finished before the caret is placed at the marked offset.
        field->SetText(text.erase(caret, 1));
        field->SetFocus();
        field->SetSelStart(int32_t(caret));
        // Changes and beeps caused by setting up the start text are dropped, so each check sees
        // only the keys the test types.
        changes.clear();
        Headless::ClearBeeps();
    }
    // High is set first because the setters swap crossed limits. From the run-time 0..0,
    // SetRange(5, 10) passes through 0..10 to 5..10, whereas setting low first would pass through
    // 5 > 0.
    void SetRange(double low, double high) {
        field->SetRangeHigh(high);
        field->SetRangeLow(low);
    }
    // Constructed with a null owner; as a fixture member it lives for the whole test.
    TForm form{nullptr};
    TNumIO* field;
    // Texts reported by OnChange since the last Start, in order.
    std::vector<std::string> changes;
};

// One row of the typing table: the settings applied to the field, the start text, the keys, and
// the expected text, caret, value and beep outcome.
struct TypingCase {
    const char* name;
    TInFormat format;
    TDecPSep separators;
    double low, high;
    const char* start;  // text with the caret marked
    const char* keys;   // typed one by one; "\b" is Backspace
    const char* after;  // text with the caret marked
    // Expected GetLabValue after all keys, compared with EXPECT_DOUBLE_EQ, so within 4 ULPs.
    double value;
    bool refused;  // at least one keystroke was refused (beep)
};

// Wide enough that no ordinary typed value is refused for size, so most rows test only the text
// rules; rows about range refusal set their own limits.
constexpr double M = 1e300;

// A refused key leaves text and caret as they were, and later keys still apply. For example, "-e5"
// under itExp: '-' passes, '-e' does not convert and is refused, then '5' gives "-5". Under the
// run-time 0..0, "1-0" loses '1' (out of range), keeps '-' (a lone minus is 0) and ends at "-0",
// worth 0. Under itFixPoint the point is always restored, so deleting it moves the caret but keeps
// "12.50".
const TypingCase kTyping[] = {
    {"lone minus", itExp, dsDot, -M, M, "|", "-", "-|", 0, false},
    {"lone plus in itInt", itInt, dsDot, -M, M, "|", "+", "+|", 0, false},
    {"open exponent", itExp, dsDot, -M, M, "|", "1e", "1e|", 1, false},
    {"open exponent sign", itExp, dsDot, -M, M, "|", "1e-", "1e-|", 1, false},
    {"exponent", itExp, dsDot, -M, M, "|", "25e-1", "25e-1|", 2.5, false},
    {"mark after a sign", itExp, dsDot, -M, M, "|", "-e5", "-5|", -5, true},
    {"mark at the start", itExp, dsDot, -M, M, "|", "e", "|", 0, true},
    {"second mark", itExp, dsDot, -M, M, "|", "1e5e", "1e5|", 1e5, true},
    {"mark after the point", itExp, dsDot, -M, M, "|", ".e2", ".e2|", 0, false},
    {"huge exponent is cut", itExp, dsDot, -uc_MaxDouble, uc_MaxDouble, "|", "1e9999", "1e9999|",
     uc_MaxDouble, false},
    {"tiny value", itExp, dsDot, -M, M, "|", "-1e-9999", "-1e-9999|", 0, false},
    {"exponent refused in itFloat", itFloat, dsDot, -M, M, "|", "1.5e", "1.5|", 1.5, true},
    {"dot rule refuses a comma", itFloat, dsDot, -M, M, "|", "1,5", "15|", 15, true},
    {"comma rule refuses a dot", itFloat, dsComma, -M, M, "|", "1.5", "15|", 15, true},
    {"comma rule", itExp, dsComma, -M, M, "|", "1,5", "1,5|", 1.5, false},
    {"both rule, comma", itFloat, dsBoth, -M, M, "|", "1,5", "1,5|", 1.5, false},
    {"both rule, second separator", itFloat, dsBoth, -M, M, "|", "1.5,", "1.5|", 1.5, true},
    {"lone point", itFloat, dsDot, -M, M, "|", ".", ".|", 0, false},
    {"point at the end", itExp, dsDot, -M, M, "|", "5.", "5.|", 5, false},
    {"second point", itFloat, dsDot, -M, M, "|", "1.2.3", "1.23|", 1.23, true},
    {"leading blank", itExp, dsDot, -M, M, "|", " 5", " 5|", 5, false},
    {"blank inside", itExp, dsDot, -M, M, "|", "5 6", "56|", 56, true},
    {"letter in the middle", itExp, dsDot, -M, M, "12|34", "x", "12|34", 1234, true},
    {"backspace to empty", itExp, dsDot, -M, M, "7|", "\b", "|", 0, false},
    {"range refusal", itInt, dsDot, 0, 100, "50|", "0", "50|", 50, true},
    {"range refusal keeps the caret left", itExp, dsDot, -10, 10, "|5", "9", "|5", 5, true},
    {"run-time range refuses but 0", itExp, dsDot, 0, 0, "|", "1-0", "-0|", 0, true},
    {"integer", itInt, dsDot, -M, M, "|", "-2147483648", "-2147483648|", -2147483648.0, false},
    {"integer beyond 32 bits", itInt, dsDot, -M, M, "214748364|", "8", "214748364|", 214748364,
     true},
    {"integer refuses a point", itInt, dsDot, -M, M, "|", "3.", "3|", 3, true},
    {"hex digits", itHex, dsDot, -M, M, "|", "fF", "fF|", 255, false},
    {"hex with its prefix", itHex, dsDot, -M, M, "|", "$1g0", "$10|", 16, true},
    {"hex pattern is signed", itHex, dsDot, -M, M, "|", "FFFFFFFE", "FFFFFFFE|", -2, false},
    {"hex beyond 32 bits", itHex, dsDot, -M, M, "12345678|", "9", "12345678|", 0x12345678, true},
    {"octal", itOct, dsDot, -M, M, "|", "178", "17|", 15, true},
    {"binary", itBin, dsDot, -M, M, "|", "%1012", "%101|", 5, true},
    {"dynamic hex", itDynamic, dsDot, -M, M, "|", "$a0", "$a0|", 160, false},
    {"dynamic octal", itDynamic, dsDot, -M, M, "|", "&18", "&1|", 1, true},
    {"dynamic binary", itDynamic, dsDot, -M, M, "|", "%11", "%11|", 3, false},
    {"dynamic prefix alone", itDynamic, dsDot, -M, M, "|", "$", "$|", 0, false},
    {"dynamic decimal", itDynamic, dsDot, -M, M, "|", "-1.5e2", "-1.5e2|", -150, false},
    {"fixed point: deleted point comes back", itFixPoint, dsDot, -M, M, "12.|50", "\b", "12|.50",
     12.5, false},
    {"fixed point: second point", itFixPoint, dsDot, -M, M, "1|.25", ".", "1.|25", 1.25, false},
    {"fixed point: third decimal is cut", itFixPoint, dsDot, -M, M, "1.0|0", "5", "1.05|", 1.05,
     false},
    {"fixed point: digits before the point", itFixPoint, dsDot, -M, M, "|0.00", "42", "42|0.00",
     420, false},
    {"fixed point: digits deleted", itFixPoint, dsDot, -M, M, "5|.00", "\b", "|0.00", 0, false},
    {"fixed point under the comma rule", itFixPoint, dsComma, -M, M, "3,|00", ".7", "3,7|0", 3.7,
     true},
    {"fixed point: range refusal", itFixPoint, dsDot, 0, 10, "|5.00", "3", "|5.00", 5, true},
};

// Beep is switched on for every row so that any refusal is recorded. SetText("") at the end
// empties the field before the next row's settings are applied.
TEST_F(Field, TypingSequences) {
    for (const TypingCase& c : kTyping) {
        SCOPED_TRACE(c.name);
        field->SetBeep(true);
        field->SetInputFormat(c.format);
        field->SetDecPSep(c.separators);
        SetRange(c.low, c.high);
        Start(c.start);
        // Keys are typed one at a time, so each intermediate text is checked and refused keys are
        // skipped.
        Headless::TypeText(*field, c.keys);
        EXPECT_EQ(state(), c.after);
        EXPECT_DOUBLE_EQ(field->GetLabValue(), c.value);
        // The flag is true when any beep was recorded, so it tells whether at least one key was
        // refused, not how many.
        EXPECT_EQ(!Headless::Beeps().empty(), c.refused);
        field->SetText("");
    }
}

// The fixture leaves beep off, so the first refusal restores "4" silently; only after
// SetBeep(true) does the same refusal record a beep.
TEST_F(Field, RefusalPutsBackQuietlyWithoutBeep) {
    SetRange(-10, 10);
    Start("4|");
    Headless::TypeText(*field, "2");
    EXPECT_EQ(state(), "4|");
    EXPECT_TRUE(Headless::Beeps().empty());
    field->SetBeep(true);
    Headless::TypeText(*field, "2");
    // One entry per refused key; the recorded value here is 0.
    EXPECT_EQ(Headless::Beeps(), std::vector<uint32_t>{0});
    // Every text the application heard of passed; the refused "42" never did.
    for (const std::string& t : changes) EXPECT_NE(t, "42");
}

// Trace: '1' passes and is reported; "1x" is refused and "1" is put back, which is reported again;
// '2' gives "12".
TEST_F(Field, OnChangeOnlyForTextsThatPass) {
    SetRange(-100, 100);
    Start("|");
    Headless::TypeText(*field, "1x2");
    EXPECT_EQ(field->GetText(), "12");
    // "1x" never reaches the application; putting "1" back is a change to a valid text.
    EXPECT_EQ(changes, (std::vector<std::string>{"1", "1", "12"}));
}

// Ctrl+V inserts the clipboard text at the caret and checks the whole resulting text, not each
// character: "-7.5" before "1" gives "-7.51", worth -7.51.
TEST_F(Field, PastedTextIsCheckedAsAWhole) {
    SetRange(-100, 100);
    Start("|1");
    Clipboard()->SetAsText("-7.5");
    Headless::PressKey(*field, 'V', {ssCtrl});
    EXPECT_EQ(state(), "-7.5|1");
    EXPECT_DOUBLE_EQ(field->GetLabValue(), -7.51);
    // The caret would end at offset 6 in "-7.55x1". The restored "-7.51" has five characters, so
    // the caret ends after its last one.
    Clipboard()->SetAsText("5x");
    Headless::PressKey(*field, 'V', {ssCtrl});
    EXPECT_EQ(state(), "-7.51|");  // "-7.55x1" was refused with the caret after the "x"
}

// Bytes of every kind, typed and pasted, never leave a text that does not convert or lies
// outside the range.
TEST_F(Field, AnyBytesLeaveAValidText) {
    // A fixed seed makes every run type and paste the same sequence, so a failure can be replayed.
    uint32_t seed = 12345;
    // Linear congruential step; the result is bits 16 to 23 of the new seed, a byte from 0 to 255.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xFF; };
    // Mixes digits, both signs, both separators, exponent marks, the three base prefixes, hex and
    // non-hex letters, blank, tab and two bytes above 127.
    const std::string alphabet = "0123456789+-.,eE$&%abfxz \t\x80\xff";
    for (TInFormat format : {itExp, itFloat, itFixPoint, itInt, itHex, itOct, itBin, itDynamic}) {
        for (TDecPSep sep : {dsDot, dsComma, dsBoth}) {
            field->SetInputFormat(format);
            field->SetDecPSep(sep);
            SetRange(-1000, 1000);
            // Each format and rule pair starts from whatever text the previous pair left, with the
            // caret at its end.
            Start(field->GetText() + "|");
            for (int i = 0; i < 300; ++i) {
                const uint32_t r = next();
                // About one step in seven pastes 0 to 5 random bytes, which may include NUL or
                // bytes above 127. The rest type one character from the alphabet.
                if (r % 7 == 0) {
                    std::string junk;
                    for (uint32_t n = next() % 6; n > 0; --n) junk += char(next());
                    Clipboard()->SetAsText(junk);
                    Headless::PressKey(*field, 'V', {ssCtrl});
                } else {
                    Headless::TypeText(*field, std::string(1, alphabet[r % alphabet.size()]));
                }
                double v = 0;
                // ASSERT stops at the first bad text; the message names the format, the rule and
                // the text.
                ASSERT_TRUE(field->ConvertNumString(field->GetText(), v))
                    << format << " " << sep << " '" << field->GetText() << "'";
                // The value comes from the field's own conversion, so the check covers whatever
                // text the field kept after each step.
                ASSERT_TRUE(v >= -1000 && v <= 1000) << field->GetText();
            }
        }
    }
}

// Under dsSystem, the separator accepted is the global DecimalSeparator at call time. The global
// is saved and restored so later tests see the original; the checks are non-fatal, so the restore
// always runs.
TEST(NumioConvert, SeparatorRuleOfTheSystem) {
    const char saved = DecimalSeparator;
    double v = 0;
    DecimalSeparator = ',';
    EXPECT_TRUE(ConvertNumText("2,5", itFloat, dsSystem, v));
    EXPECT_EQ(v, 2.5);
    EXPECT_FALSE(ConvertNumText("2.5", itFloat, dsSystem, v));
    DecimalSeparator = '.';
    EXPECT_TRUE(ConvertNumText("2.5", itFloat, dsSystem, v));
    EXPECT_FALSE(ConvertNumText("2,5", itFloat, dsSystem, v));
    DecimalSeparator = saved;
}

// Magnitudes above the double range clamp to uc_MaxDouble and those below flush to 0, rather than
// failing. Long runs of digits or zeros in the mantissa or the exponent do not overflow: 300 zeros
// before the exponent digit 3 still read as 1e3.
TEST(NumioConvert, LongAndOddTexts) {
    // v starts at 1, so reading "   " as 0 shows the call wrote v.
    double v = 1;
    EXPECT_TRUE(ConvertNumText("   ", itExp, dsDot, v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(ConvertNumText(std::string(500, '9'), itFloat, dsDot, v));
    EXPECT_EQ(v, uc_MaxDouble);
    EXPECT_TRUE(ConvertNumText("0." + std::string(400, '0') + "1", itFloat, dsDot, v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(ConvertNumText("1e" + std::string(300, '0') + "3", itExp, dsDot, v));
    EXPECT_EQ(v, 1000);
    EXPECT_TRUE(ConvertNumText("1E4200", itExp, dsDot, v));
    EXPECT_EQ(v, uc_MaxDouble);
    EXPECT_TRUE(ConvertNumText(".000001e-4199", itExp, dsDot, v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(ConvertNumText(std::string(310, '0') + "12.5", itFloat, dsDot, v));
    EXPECT_EQ(v, 12.5);
    // The length argument keeps the embedded NUL, which the conversion refuses.
    EXPECT_FALSE(ConvertNumText(std::string("1\0", 2), itExp, dsDot, v));
    EXPECT_FALSE(ConvertNumText("nan", itExp, dsDot, v));
    EXPECT_FALSE(ConvertNumText("inf", itFloat, dsDot, v));
}

// Texts a user passes through while typing (a lone sign, a lone separator, an open exponent)
// convert to 0 or to the part before the mark, so typing is not blocked partway through.
// Whole-number and digit-pattern formats accept 32-bit patterns only: $FFFFFFFF and &37777777777
// both read as -1.
TEST(NumioConvert, TextsUnderEachFormatAndSeparatorRule) {
    const std::string zeros(400, '0');
    const struct {
        std::string text;
        TInFormat format;
        TDecPSep separators;
        bool ok;
        double value;
    } cases[] = {
        {"", itExp, dsDot, true, 0},
        {" 5", itExp, dsDot, true, 5},
        {"5 ", itExp, dsDot, false, 0},
        {"\t5", itExp, dsDot, false, 0},
        // what a text passes through while it is typed
        {"-", itExp, dsDot, true, 0},
        {"+", itFloat, dsDot, true, 0},
        {".", itExp, dsDot, true, 0},
        {"-.", itExp, dsDot, true, 0},
        {"+,", itFloat, dsComma, true, 0},
        {"1e", itExp, dsDot, true, 1},
        {"1E+", itExp, dsDot, true, 1},
        {"-2.e-", itExp, dsDot, true, -2},
        {"-.e", itExp, dsDot, true, 0},
        {".e5", itExp, dsDot, true, 0},
        {"1e", itFloat, dsDot, false, 0},
        {"-e", itExp, dsDot, false, 0},
        {"e5", itExp, dsDot, false, 0},
        {"1ee", itExp, dsDot, false, 0},
        {"--1", itExp, dsDot, false, 0},
        {"+-1", itExp, dsDot, false, 0},
        // complete numbers
        {".5", itFloat, dsDot, true, 0.5},
        {"5.", itFixPoint, dsDot, true, 5},
        {"1.5e2", itExp, dsDot, true, 150},
        {"1.5E-2", itExp, dsDot, true, 0.015},
        {"1.5e2", itFloat, dsDot, false, 0},
        {"1e5.5", itExp, dsDot, false, 0},
        {"1,5", itFloat, dsComma, true, 1.5},
        {"1,5", itFloat, dsDot, false, 0},
        {"1,5", itFloat, dsBoth, true, 1.5},
        {"1.5", itFloat, dsBoth, true, 1.5},
        {"1.5", itFloat, dsComma, false, 0},
        {"1.2,3", itFloat, dsBoth, false, 0},
        {"1.,", itFloat, dsBoth, false, 0},
        {"0x10", itExp, dsDot, false, 0},
        {"1e400", itExp, dsDot, true, uc_MaxDouble},
        {"-1e400", itExp, dsDot, true, -uc_MaxDouble},
        {"1e-400", itExp, dsDot, true, 0},
        {"1e5000", itExp, dsDot, true, uc_MaxDouble},
        {"1" + zeros + "e-300", itExp, dsDot, true, 1e100},
        {"0." + zeros + "1e500", itExp, dsDot, true, 1e99},
        // whole numbers
        {"42", itInt, dsDot, true, 42},
        {"+42", itInt, dsDot, true, 42},
        {"-", itInt, dsDot, true, 0},
        {"2147483647", itInt, dsDot, true, 2147483647},
        {"-2147483648", itInt, dsDot, true, -2147483648.0},
        {"2147483648", itInt, dsDot, false, 0},
        {"-2147483649", itInt, dsDot, false, 0},
        {"99999999999999999999", itInt, dsDot, false, 0},
        {"1.5", itInt, dsDot, false, 0},
        {"$10", itInt, dsDot, false, 0},
        // digit patterns
        {"$ff", itHex, dsDot, true, 255},
        {"FF", itHex, dsDot, true, 255},
        {"$", itHex, dsDot, true, 0},
        {"$FFFFFFFF", itHex, dsDot, true, -1},
        {"$100000000", itHex, dsDot, false, 0},
        {"$g", itHex, dsDot, false, 0},
        {"-1", itHex, dsDot, false, 0},
        {"&777", itOct, dsDot, true, 511},
        {"&37777777777", itOct, dsDot, true, -1},
        {"&40000000000", itOct, dsDot, false, 0},
        {"8", itOct, dsDot, false, 0},
        {"%101", itBin, dsDot, true, 5},
        {"2", itBin, dsDot, false, 0},
        {"$10", itDynamic, dsDot, true, 16},
        {"&10", itDynamic, dsDot, true, 8},
        {"%10", itDynamic, dsDot, true, 2},
        {"1e3", itDynamic, dsDot, true, 1000},
        {"1e", itDynamic, dsDot, true, 1},
    };
    for (const auto& c : cases) {
        // v starts at 7, so a case expecting 0 proves the call wrote it.
        double v = 7;
        EXPECT_EQ(ConvertNumText(c.text, c.format, c.separators, v), c.ok)
            << c.format << " " << c.separators << " '" << c.text << "'";
        // The value is checked only for cases expected to succeed.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.format << " '" << c.text << "'";
        }
    }
}

// Inputs to NumText and the exact text expected back.
struct TextCase {
    TInFormat format;
    double value;
    int32_t decimals;
    const char* text;
};

// itExp and itDynamic write a sign column (blank when positive), five decimals and a two-digit
// exponent whatever the decimals argument. Values needing a three-digit exponent, and infinity,
// give twelve asterisks; 9.999996e99 does too, because rounding to five decimals carries it to
// 1e100. itFloat writes eight decimals, and itFixPoint rounds to the given count.
TEST(NumioText, TextsWrittenForAValue) {
    const TextCase cases[] = {
        {itExp, 1.5, 2, " 1.50000E+00"},
        {itExp, -1.5, 2, "-1.50000E+00"},
        {itExp, 0, 2, " 0.00000E+00"},
        {itExp, 12345678, 2, " 1.23457E+07"},
        {itExp, 2.5e-7, 2, " 2.50000E-07"},
        {itExp, 1e150, 2, "************"},
        {itExp, 1e-150, 2, "************"},
        {itExp, 9.999996e99, 2, "************"},
        {itDynamic, 1.5, 2, " 1.50000E+00"},
        {itExp, kInf, 2, "************"},
        {itFloat, 1.5, 2, "1.50000000"},
        {itFloat, -2, 2, "-2.00000000"},
        {itFixPoint, 2.5, 3, "2.500"},
        {itFixPoint, -0.125, 2, "-0.13"},
        {itInt, 2.5, 2, "2"},
        {itInt, 3.5, 2, "4"},
        {itInt, -7.6, 2, "-8"},
        {itHex, 255, 2, "000000FF"},
        {itHex, -1, 2, "FFFFFFFF"},
        {itHex, 2.5, 2, "00000002"},
        {itOct, 255, 2, "00000377"},
        {itOct, 16777216 + 8, 2, "00000010"},
        {itBin, 255, 2, "11111111"},
        {itBin, 258, 2, "00000010"},
        {itExp, kNaN, 2, "NAN"},
    };
    // itInt rounds ties to even (2.5 gives 2, 3.5 gives 4). Digit patterns truncate the value and
    // keep the low eight digits: 16777216 + 8 is 8^8 + 8, so octal shows "00000010", and 258 in
    // binary keeps "00000010".
    for (const TextCase& c : cases)
        EXPECT_EQ(NumText(c.value, c.format, c.decimals, '.'), c.text)
            << c.format << " " << c.value;
    // The separator argument replaces the point in the written text.
    EXPECT_EQ(NumText(1.5, itExp, 2, ','), " 1,50000E+00");
    // Under itFloat an infinite value is written as the digits of the largest double; only the
    // first seventeen are checked.
    EXPECT_EQ(NumText(kInf, itFloat, 2, '.').substr(0, 17), "17976931348623157");
}

// Each value written by SetLabValue reads back exactly. That includes the 32-bit extremes under
// itHex, which are written as eight hex digits and read back as signed patterns.
TEST_F(Field, LabValueReadsBackWhatWasWritten) {
    const struct {
        TInFormat format;
        TDecPSep sep;
        double value;
    } cases[] = {
        {itExp, dsDot, 1.5},          {itExp, dsComma, -2.25},   {itFloat, dsComma, 0.125},
        {itFloat, dsBoth, -3},        {itFixPoint, dsDot, 7.25}, {itFixPoint, dsComma, 7.25},
        {itInt, dsDot, -123},         {itHex, dsDot, -1},        {itHex, dsDot, 2147483647},
        {itHex, dsDot, -2147483648.}, {itOct, dsDot, 16777215},  {itBin, dsDot, 255},
        {itDynamic, dsDot, 6.5e-7},
    };
    for (const auto& c : cases) {
        field->SetInputFormat(c.format);
        field->SetDecPSep(c.sep);
        // The range is reset after the format and rule change, so each value lies inside it.
        SetRange(-1e10, 1e10);
        field->SetLabValue(c.value);
        EXPECT_EQ(field->GetLabValue(), c.value) << c.format << " '" << field->GetText() << "'";
    }
}

// A value the field cannot write as a passing text leaves the earlier text in place: asterisks for
// 1e150, NaN, and 1e250, which is beyond ±1e200. Under itFloat, negative infinity is written as
// the largest double's digits and reads back as -uc_MaxDouble.
TEST_F(Field, LabValueOutOfRangeOrNotANumberKeepsTheText) {
    SetRange(-1e200, 1e200);
    field->SetLabValue(4);
    const std::string four = field->GetText();
    field->SetLabValue(1e150);  // the asterisks do not convert
    EXPECT_EQ(field->GetText(), four);
    field->SetLabValue(kNaN);
    EXPECT_EQ(field->GetText(), four);
    field->SetLabValue(1e250);
    EXPECT_EQ(field->GetText(), four);
    field->SetInputFormat(itFloat);
    SetRange(-uc_MaxDouble, uc_MaxDouble);
    field->SetLabValue(-kInf);
    EXPECT_EQ(field->GetLabValue(), -uc_MaxDouble);
}

// Every passing text is rewritten with the current decimals and separator. A text without the
// point is refused, and the earlier text stays.
TEST_F(Field, FixedPointRewritesTexts) {
    field->SetInputFormat(itFixPoint);
    SetRange(-100, 100);
    EXPECT_EQ(field->GetText(), "0.00");  // the empty text passes and is rewritten
    field->SetText("7.");
    EXPECT_EQ(field->GetText(), "7.00");
    field->SetFixPDecPl(3);
    EXPECT_EQ(field->GetText(), "7.00");  // the new decimals apply from the next change
    field->SetText("7.1");
    EXPECT_EQ(field->GetText(), "7.100");
    field->SetText("-");  // the point is missing
    EXPECT_EQ(field->GetText(), "7.100");
    // Changing the rule does not carry the value over; the field ends at the zero text written
    // with the new separator.
    field->SetDecPSep(dsComma);
    EXPECT_EQ(field->GetText(), "0,000");
}

// With 0 outside the range the empty text is refused; it used to flip between "" and the
// zero text without end.
TEST_F(Field, FixedPointEmptyTextOutsideTheRangeStaysEmpty) {
    // With range 5..10, the empty text's value 0 lies outside the range, so it is refused and
    // never rewritten to the zero text.
    field->SetInputFormat(itFixPoint);
    SetRange(5, 10);
    EXPECT_EQ(field->GetText(), "");
    field->SetText("0.00");
    EXPECT_EQ(field->GetText(), "");
    field->SetText("7.5");
    EXPECT_EQ(field->GetText(), "7.50");
    // After the rule change the field stays empty, since the zero text it would get lies outside
    // the range.
    field->SetDecPSep(dsComma);
    EXPECT_EQ(field->GetText(), "");
    field->SetText("8,25");
    EXPECT_EQ(field->GetText(), "8,25");
}

// The run-time default range is 0..0, so only texts worth 0 pass. Each setter swaps the limits
// when the new one crosses the other: high 1 then low 5 gives 1..5, then high -3 gives -3..1. A
// NaN limit is ignored. Narrowing the range rechecks the current text.
TEST_F(Field, RangeSettersSwapAndRecheck) {
    EXPECT_EQ(field->GetRangeLow(), 0);
    EXPECT_EQ(field->GetRangeHigh(), 0);
    field->SetText("3");
    EXPECT_EQ(field->GetText(), "");  // only 0 passes at run time
    field->SetRangeHigh(1);
    field->SetRangeLow(5);
    EXPECT_EQ(field->GetRangeLow(), 1);
    EXPECT_EQ(field->GetRangeHigh(), 5);
    field->SetRangeHigh(-3);
    EXPECT_EQ(field->GetRangeLow(), -3);
    EXPECT_EQ(field->GetRangeHigh(), 1);
    field->SetRangeLow(kNaN);
    EXPECT_EQ(field->GetRangeLow(), -3);
    field->SetText("-2");
    EXPECT_EQ(field->GetText(), "-2");
    field->SetRangeLow(-1);  // the text no longer passes and nothing before it did
    EXPECT_EQ(field->GetText(), "");
}

// Decimals are clamped to 1..8: 0 and -7 become 1, while 9 and 20 become 8.
TEST_F(Field, FixPointDecPlacesClamped) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {-7, 1}, {1, 1}, {8, 8},
                                                 {9, 8}, {20, 8}, {5, 5}};
    for (const auto& [in, out] : cases) {
        field->SetFixPDecPl(in);
        EXPECT_EQ(field->GetFixPointDecPlaces(), out) << in;
    }
}

// Under a designing form the range opens to ±uc_MaxDouble and texts are stored without any check.
TEST(NumioDesign, DesignerDefaultsAndNoCheck) {
    TForm form(nullptr);
    form.SetDesigning(true);
    TNumIO* field = new TNumIO(&form);
    EXPECT_EQ(field->GetRangeLow(), -uc_MaxDouble);
    EXPECT_EQ(field->GetRangeHigh(), uc_MaxDouble);
    EXPECT_EQ(field->GetInputFormat(), itDynamic);
    EXPECT_EQ(field->GetDecPlaceSep(), dsDot);
    EXPECT_EQ(field->GetFixPointDecPlaces(), 2);
    EXPECT_FALSE(field->GetBeep());
    field->SetText("not a number");
    EXPECT_EQ(field->GetText(), "not a number");
}

// Brings AssignTo into public scope and inherits the constructors so the test can call it
// directly.
struct ExposedNumIO : TNumIO {
    using TNumIO::AssignTo;
    using TNumIO::TNumIO;
};

// Assign copies the format, beep, range and separator rule. It copies neither the text nor the
// decimals: b keeps its own 2, not a's 6. Assigning between a TNumIO and a plain TEdit throws
// EConvertError in both directions.
TEST(NumioAssign, CopiesTheSettingsOnly) {
    ExposedNumIO a(nullptr);
    a.SetInputFormat(itHex);
    a.SetBeep(true);
    a.SetRangeHigh(300);
    a.SetRangeLow(-4);
    a.SetDecPSep(dsBoth);
    a.SetFixPDecPl(6);
    a.SetText("ff");
    TNumIO b(nullptr);
    b.Assign(&a);
    EXPECT_EQ(b.GetInputFormat(), itHex);
    EXPECT_TRUE(b.GetBeep());
    EXPECT_EQ(b.GetRangeLow(), -4);
    EXPECT_EQ(b.GetRangeHigh(), 300);
    EXPECT_EQ(b.GetDecPlaceSep(), dsBoth);
    EXPECT_EQ(b.GetFixPointDecPlaces(), 2);
    EXPECT_EQ(b.GetText(), "");

    TNumIO c(nullptr);
    a.AssignTo(&c);
    EXPECT_EQ(c.GetRangeHigh(), 300);
    TEdit edit(nullptr);
    EXPECT_THROW(a.AssignTo(&edit), EConvertError);
    EXPECT_THROW(edit.Assign(&a), EConvertError);
}

// The text "-4,125" passes only with itFixPoint, dsComma, three decimals and a range holding
// -4.125, so its survival shows all the settings were restored first. Writing the copy must
// reproduce the same description.
TEST(NumioForm, PropertiesRoundTripWithTheText) {
    TNumIO original(nullptr);
    original.SetName("NumIO1");
    original.SetInputFormat(itFixPoint);
    original.SetDecPSep(dsComma);
    original.SetFixPDecPl(3);
    original.SetBeep(true);
    original.SetRangeLow(-9.5);
    original.SetRangeHigh(-2);
    original.SetText("-4,125");
    ASSERT_EQ(original.GetText(), "-4,125");

    const std::string description = WriteComponentText(original);
    std::unique_ptr<TComponent> copy(CreateComponentFromText(description, nullptr));
    auto* field = dynamic_cast<TNumIO*>(copy.get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetInputFormat(), itFixPoint);
    EXPECT_EQ(field->GetDecPlaceSep(), dsComma);
    EXPECT_EQ(field->GetFixPointDecPlaces(), 3);
    EXPECT_TRUE(field->GetBeep());
    EXPECT_EQ(field->GetRangeLow(), -9.5);
    EXPECT_EQ(field->GetRangeHigh(), -2);
    EXPECT_EQ(field->GetText(), "-4,125");
    EXPECT_EQ(WriteComponentText(*field), description);
}

// Limits read one by one would swap against the run-time 0..0 and lose a stored limit; a text
// read before them would be refused.
TEST(NumioForm, OrderOfTheDescriptionDoesNotMatter) {
    const std::string description =
        "object NumIO1: TNumIO\n"
        "  Text = '-3.5'\n"
        "  RangeLow = -5.0\n"
        "  RangeHigh = -1.0\n"
        "  InputFormat = itFloat\n"
        "end\n";
    // The text appears before both limits in the description, yet the stored text and both limits
    // are kept.
    std::unique_ptr<TComponent> copy(CreateComponentFromText(description, nullptr));
    auto* field = dynamic_cast<TNumIO*>(copy.get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetRangeLow(), -5);
    EXPECT_EQ(field->GetRangeHigh(), -1);
    EXPECT_EQ(field->GetText(), "-3.5");
    // Once loaded, the range check applies: 0 lies outside -5..-1, so the text stays "-3.5".
    field->SetText("0");
    EXPECT_EQ(field->GetText(), "-3.5");
}

TEST(NumioRegister, OnTheGuiPage) {
    // Register must run before the palette page lists the class.
    Register();
    const std::vector<TComponentClass> page = GetPaletteClasses("QEL-Gui");
    EXPECT_NE(std::find(page.begin(), page.end(), ClassOf<TNumIO>()), page.end());
}

}  // namespace
}  // namespace qel::Numio
