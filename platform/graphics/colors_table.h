#pragma once
// The system-colour table and the colour names.

#include "platform/graphics/colors.h"

namespace qel {

constexpr int kSysColorCount = 25;
extern const TColor kSysColors[kSysColorCount];

struct ColorName {
    TColor color;
    const char* name;
};
constexpr int kColorNameCount = 47;
extern const ColorName kColorNames[kColorNameCount];
constexpr int kColorAliasCount = 2;
extern const ColorName kColorAliases[kColorAliasCount];

}  // namespace qel
