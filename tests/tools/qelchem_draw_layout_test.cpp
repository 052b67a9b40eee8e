// qelchem draw --layout draws records without 2D coordinates from a layout of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/qelchem_run.h"

namespace {

// A molfile record of ethanol, its atoms at the origin or spread out in a flat angle, each atom
// z higher than the one before.
std::string ethanol(const std::string& name, bool spread, double z) {
    std::string text = name + "\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n";
    const char* symbols[] = {"C", "C", "O"};
    for (int i = 0; i < 3; ++i) {
        char line[100];
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0\n",
                      spread ? 1.5 * i : 0.0, spread ? 0.3 * (i % 2) : 0.0, z * i, symbols[i]);
        text += line;
    }
    return text + "  1  2  1  0\n  2  3  1  0\nM  END\n$$$$\n";
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(QelchemDrawLayout, RecordsWithoutCoordinatesAreLaidOut) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    std::ofstream(dir.Path("in.sdf"))
        << ethanol("drawn", true, 0) << ethanol("flat", false, 0) << ethanol("solid", true, 0.8);
    const auto plain =
        qelchem_test::qelchem("draw " + dir.Path("in.sdf") + " -o " + dir.Path("plain"));
    EXPECT_EQ(filesIn(dir.Path("plain")), (std::vector<std::string>{"1-drawn.png", "3-solid.png"}));
    const auto laid =
        qelchem_test::qelchem("draw --layout " + dir.Path("in.sdf") + " -o " + dir.Path("laid"));
    EXPECT_EQ(laid.code, 0) << laid.err;
    EXPECT_EQ(laid.err, "");
    EXPECT_EQ(filesIn(dir.Path("laid")),
              (std::vector<std::string>{"1-drawn.png", "2-flat.png", "3-solid.png"}));
    // A record that has a 2D drawing keeps it: its picture is the same with and without.
    EXPECT_TRUE(qelchem_test::slurp(dir.Path("plain/1-drawn.png")) ==
                qelchem_test::slurp(dir.Path("laid/1-drawn.png")));
    // A 3D record is laid out afresh, so its picture changes.
    EXPECT_FALSE(qelchem_test::slurp(dir.Path("plain/3-solid.png")) ==
                 qelchem_test::slurp(dir.Path("laid/3-solid.png")));
}

// The grid takes --layout too: the record without coordinates gets its cell instead of a warning.
TEST(QelchemDrawLayout, GridCellsOfRecordsWithoutCoordinatesAreLaidOut) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    std::ofstream(dir.Path("in.sdf")) << ethanol("drawn", true, 0) << ethanol("flat", false, 0);
    const auto plain = qelchem_test::qelchem("draw --grid 2 " + dir.Path("in.sdf") + " -o " +
                                             dir.Path("plain.svg"));
    EXPECT_EQ(plain.code, 2) << plain.err;
    EXPECT_EQ(qelchem_test::slurp(dir.Path("plain.svg")).find(">flat<"), std::string::npos);
    const auto laid = qelchem_test::qelchem("draw --grid 2 --layout " + dir.Path("in.sdf") +
                                            " -o " + dir.Path("laid.svg"));
    EXPECT_EQ(laid.code, 0) << laid.err;
    const std::string svg = qelchem_test::slurp(dir.Path("laid.svg"));
    EXPECT_NE(svg.find(">flat<"), std::string::npos) << svg.substr(0, 400);
    EXPECT_NE(svg.find("r2-atom-3"), std::string::npos);
}

}  // namespace
