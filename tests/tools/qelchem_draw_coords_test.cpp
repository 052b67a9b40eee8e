// qelchem draw passes over records without 2D coordinates instead of drawing a blob.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// A molfile record of two bonded atoms at the given x, y coordinates.
std::string record(const std::string& name, double x1, double y1, double x2, double y2) {
    // 200 bytes hold both atom lines of about 70 characters each.
    char atoms[200];
    // Each %10.4f fills one ten-column coordinate field of the molfile atom block, with z always
    // 0.
    std::snprintf(atoms, sizeof atoms,
                  "%10.4f%10.4f%10.4f C   0  0  0  0  0  0\n"
                  "%10.4f%10.4f%10.4f O   0  0  0  0  0  0\n",
                  x1, y1, 0.0, x2, y2, 0.0);
    // Header lines, a counts line for 2 atoms and 1 bond, one single bond 1-2, M END and $$$$:
    // nine lines per record.
    return name + "\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n" + atoms +
           "  1  2  1  0\nM  END\n$$$$\n";
}

TEST(QelchemDrawCoordinates, RecordsWithoutTwoDimensionalCoordinatesAreSkipped) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // "flat" puts both atoms at the origin, which is what makes it a record without 2D
    // coordinates.
    std::ofstream(dir.Path("in.sdf"))
        << record("laid-out", 0, 0, 1.5, 0) << record("flat", 0, 0, 0, 0)
        << record("also-laid-out", 0, 0, 0, 1.5);
    // Run through the shell so stderr can be redirected into a file in the temporary folder.
    const std::string command = std::string(QEL_QELCHEM_PATH) + " draw " + dir.Path("in.sdf") +
                                " -o " + dir.Path("out") + " 2>" + dir.Path("err.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << "skipped records give exit code 2";
    std::ifstream err(dir.Path("err.txt"));
    const std::string message((std::istreambuf_iterator<char>(err)), {});
    EXPECT_EQ(message, "qelchem: " + dir.Path("in.sdf") +
                           ":10: record 2 (flat): no 2D coordinates, skipped\n");
    std::vector<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path("out")))
        written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    // With no extension on -o the pictures are PNGs, named by record index; index 2 is missing.
    EXPECT_EQ(written, (std::vector<std::string>{"1-laid-out.png", "3-also-laid-out.png"}));
}

}  // namespace
