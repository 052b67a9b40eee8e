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

TEST(Qelcolors, PalettesHoldDistinctColoursAndTheSystemRange) {
    using Qelcolors::PredefinedColors;
    std::set<TColor> plain, system;
    for (int i = 0; i <= 19; ++i) {
        EXPECT_EQ(PredefinedColors[i] >> 24, 0u) << i;
        plain.insert(PredefinedColors[i]);
    }
    for (int i = 20; i <= 46; ++i) {
        EXPECT_EQ(PredefinedColors[i] >> 24, 0xFFu) << i;
        system.insert(PredefinedColors[i]);
    }
    EXPECT_EQ(plain.size(), 20u);
    EXPECT_EQ(system.size(), 27u);
    EXPECT_EQ(PredefinedColors[0], 0x000000u);   // the basic palette runs black ...
    EXPECT_EQ(PredefinedColors[15], 0xFFFFFFu);  // ... to white
}

}  // namespace
}  // namespace qel
