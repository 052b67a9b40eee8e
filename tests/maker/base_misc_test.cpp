#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "maker/filesys.h"
#include "maker/qelcolors.h"

namespace qel {
namespace {

TEST(Filesys, InventPasswordGivesNUnambiguousCharacters) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string p = Filesys::InventPassword(8);
        ASSERT_EQ(p.size(), 8u);
        EXPECT_EQ(p.find_first_of("0O1lI"), std::string::npos) << p;
        for (char c : p) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << p;
        seen.insert(p);
    }
    EXPECT_GT(seen.size(), 15u);  // made up afresh each time
    EXPECT_EQ(Filesys::InventPassword(0), "");
    EXPECT_EQ(Filesys::InventPassword(-3), "");
    EXPECT_EQ(Filesys::InventPassword(100000).size(), 255u);
}

TEST(Qelcolors, PalettesHoldDistinctNamedColours) {
    using Qelcolors::PredefinedColors;
    std::set<TColor> distinct;
    for (int i = 0; i <= 46; ++i) {
        distinct.insert(PredefinedColors[i]);
        // The colour selector shows the platform's name of every entry.
        EXPECT_EQ(ColorToString(PredefinedColors[i]).substr(0, 2), "cl") << i;
    }
    EXPECT_EQ(distinct.size(), 47u);
    EXPECT_EQ(PredefinedColors[0], clBlack);   // the basic palette runs black ...
    EXPECT_EQ(PredefinedColors[15], clWhite);  // ... to white
    for (int i = 20; i <= 46; ++i)             // the system palette: no plain RGB value
        EXPECT_NE(PredefinedColors[i] & 0xFF000000u, 0u) << i;
}

}  // namespace
}  // namespace qel
