// Colour names, numbers and system colours.

#include "platform/graphics/colors.h"

#include <gtest/gtest.h>

#include "platform/core/rtl.h"

namespace qel {
namespace {

// Named colours print as their name, and clLtGray prints as "clSilver", so the test fixes which
// name wins when two share a value. Others print as '$' and eight upper-case hex digits, including
// the top byte.
TEST(Colors, ToStringPrefersNamesAndWritesOthersAsHex) {
    const struct {
        TColor color;
        const char* text;
    } cases[] = {
        {clRed, "clRed"},
        {clBtnFace, "clBtnFace"},
        {clSilver, "clSilver"},
        {clLtGray, "clSilver"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
        {clMoneyGreen, "clMoneyGreen"},
        {cl3DDkShadow, "cl3DDkShadow"},
        {0x123456, "$00123456"},
        {0xFF000063, "$FF000063"},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorToString(c.color), c.text);
}

// Names match in any case. Numbers may be decimal, '$' hex or 0x hex, with a sign, and negative
// values wrap to 32 bits: -16777201 is 0xFF00000F, clBtnFace.
TEST(Colors, FromStringReadsNamesAndNumbers) {
    const struct {
        const char* text;
        TColor color;
    } cases[] = {
        {"clRed", clRed},
        {"CLRED", clRed},
        {"clLtGray", clLtGray},
        {"clInfoBk", clInfoBk},
        {"$00FF00", clLime},
        {"65280", clLime},
        {"-16777201", clBtnFace},
        {"$FF000010", clBtnShadow},
        {"0x0000ff", clRed},
        {"4294967295", 0xFFFFFFFF},
        {"-2147483648", 0x80000000},
        {"-$80000000", 0x80000000},
        {"+$10", 0x10},
        {"-0X10", 0xFFFFFFF0},
        {"00000000000000000000255", 255},
    };
    for (const auto& c : cases) EXPECT_EQ(StringToColor(c.text), c.color) << c.text;
    // Rejected: values outside -2^31 to 2^32-1, trailing text or space, a sign or prefix with no
    // digits, a sign after '$', and a near-miss name.
    for (const char* bad :
         {"", "red", "$", "$12G", "12 ", "-", "99999999999", "clRedd", "4294967296", "-2147483649",
          "-$80000001", "$100000000", "0x", "+-1", "$FFFFFFFFFFFFFFFF", "1e3", "$-1"})
        EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
}

TEST(Colors, EveryNameReadsBackAsItsColour) {
    int count = 0;
    // GetColorValues calls back once per name. Each name must read back and print as itself, so a
    // name that prints as another, as clLtGray does, cannot be among those listed.
    GetColorValues([&](const std::string& name) {
        TColor c = 0;
        ASSERT_TRUE(IdentToColor(name, c)) << name;
        EXPECT_EQ(ColorToString(c), name);
        ++count;
    });
    EXPECT_GT(count, 40);
}

TEST(Colors, SystemColoursResolveToTheClassicScheme) {
    // System colours have FF in the top byte and an index below. ColorToRGB maps them to fixed RGB
    // values, passes plain RGB unchanged and gives 0 for an index such as 200.
    EXPECT_EQ(clBtnFace, 0xFF00000Fu);
    EXPECT_EQ(clBtnShadow, 0xFF000010u);
    EXPECT_EQ(clBtnHighlight, 0xFF000014u);
    EXPECT_EQ(ColorToRGB(clBtnShadow), clGray);
    EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clBtnFace), clSilver);
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
    EXPECT_EQ(ColorToRGB(clSystemColor | 200), 0u);
}

}  // namespace
}  // namespace qel
