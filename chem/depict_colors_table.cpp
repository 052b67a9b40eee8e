// Element colours of the labels: the familiar CPK-like scheme, darkened where the usual colour
// is too pale to read on white (sulfur's yellow, hydrogen's white).
#include "chem/depict_internal.h"

namespace qel::Depict::detail {

namespace {

struct ElementColour {
    int atomicNumber;
    uint32_t rgb;  // 0xRRGGBB
};

constexpr ElementColour kColours[] = {
    {1, 0x404040},  {3, 0x8F40D4},  {5, 0xD08070},  {6, 0x000000},  {7, 0x2040E0},  {8, 0xE00000},
    {9, 0x30A030},  {11, 0x7030C0}, {12, 0x308000}, {13, 0x909090}, {14, 0xB08060}, {15, 0xE07000},
    {16, 0xB09000}, {17, 0x20A020}, {19, 0x7030C0}, {20, 0x308000}, {26, 0xC05020}, {29, 0xB06030},
    {30, 0x6070A0}, {34, 0xC07000}, {35, 0xA02828}, {53, 0x940094}, {78, 0x707090}, {79, 0xC0A000},
};

constexpr uint32_t kOtherElements = 0x606060;

}  // namespace

TColor ElementColour(int atomicNumber) {
    uint32_t rgb = kOtherElements;
    for (const auto& c : kColours)
        if (c.atomicNumber == atomicNumber) rgb = c.rgb;
    // TColor is 0x00BBGGRR.
    return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16));
}

}  // namespace qel::Depict::detail
