// qelchem draw with the depiction: SVG and PNG by name or --to, grids of many records,
// the display's drawing on request, and search --draw with the hit highlighted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/qelchem_run.h"

namespace {

using qel::test::FileText;
using qel::test::TempDir;
using qelchem_test::qelchem;

// QEL_TEST_DATA_DIR comes from the build as a macro; the trailing slash lets file names be
// appended directly.
const std::string kData = std::string(QEL_TEST_DATA_DIR) + "/qelchem/";
const std::string kSmall = kData + "small.sdf";  // ethanol, a broken record, acetic acid
const std::string kQuery = kData + "carbonyl.mol";

// Sorted because directory_iterator yields entries in no set order.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(QelchemDepict, FormatFollowsTheNameOrTheOption) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    struct Case {
        std::string args;
        std::string file;
        std::string starts;
    };
    // The extension picks the format unless --to overrides it: c.png receives SVG. The display
    // style writes PNG.
    for (const Case& c : {Case{"-o " + dir.Path("a.svg"), "a.svg", "<?xml"},
                          Case{"-o " + dir.Path("b.png"), "b.png", "\x89PNG"},
                          Case{"--to svg -o " + dir.Path("c.png"), "c.png", "<?xml"},
                          Case{"--style display -o " + dir.Path("d.png"), "d.png", "\x89PNG"}}) {
        SCOPED_TRACE(c.args);
        // small.sdf holds a broken record, so the run ends with exit code 2 yet still writes the
        // picture.
        EXPECT_EQ(qelchem("draw " + kSmall + " " + c.args).code, 2) << "one record is broken";
        // rfind(prefix, 0) == 0 tests that the file starts with the prefix; "\x89PNG" is the PNG
        // signature's start.
        EXPECT_EQ(FileText(dir.Path(c.file)).rfind(c.starts, 0), 0u);
    }
    const std::string svg = FileText(dir.Path("a.svg"));
    // Atom ids count from 1 in file order, so atom-3 is ethanol's third atom.
    EXPECT_NE(svg.find("<g id=\"atom-3\">"), std::string::npos) << "ethanol's O";
    EXPECT_NE(svg.find(">O</text>"), std::string::npos);

    // An -o path without an extension becomes a folder with one picture per record, named by
    // record index and name with spaces turned to underscores. Broken record 2 has no file.
    EXPECT_EQ(qelchem("draw " + kSmall + " -o " + dir.Path("svgs") + " --to svg").code, 2);
    EXPECT_EQ(namesIn(dir.Path("svgs")),
              (std::vector<std::string>{"1-ethanol.svg", "3-acetic_acid.svg"}));
}

TEST(QelchemDepict, BadPictureOptionsAreUsageErrors) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    for (const std::string options :
         {"--to gif", "--style bold", "--style display --to svg", "--bond-length 0",
          "--aromatic rings", "--grid 0", "--grid 3 --style display"}) {
        SCOPED_TRACE(options);
        const auto r = qelchem("draw " + options + " " + kSmall + " -o " + dir.Path("x.png"));
        EXPECT_EQ(r.code, 1);
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_EQ(qelchem("draw --grid 2 " + kSmall + " -o " + dir.Path("folder")).code, 1)
        << "a grid is one picture";
}

TEST(QelchemDepict, GridDrawsEveryRecordInFileOrderWithNames) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const auto r =
        qelchem("draw --grid 2 --jobs 3 " + kSmall + " " + kSmall + " -o " + dir.Path("grid.svg"));
    EXPECT_EQ(r.code, 2) << r.err;
    const std::string svg = FileText(dir.Path("grid.svg"));
    for (const char* id : {"r1-atom-1", "r2-atom-1", "r3-atom-1", "r4-atom-1"})
        EXPECT_NE(svg.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
    // No fifth cell: the broken records get none.
    EXPECT_EQ(svg.find("id=\"r5-"), std::string::npos);
    const size_t ethanol = svg.find(">ethanol<"), acid = svg.find(">acetic acid<");
    ASSERT_NE(ethanol, std::string::npos);
    ASSERT_NE(acid, std::string::npos);
    EXPECT_LT(ethanol, acid) << "cells follow the files' order";
}

TEST(QelchemDepict, SearchDrawsEachHitWithTheMatchHighlighted) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const auto r =
        qelchem("search --draw " + dir.Path("hits") + " --to svg " + kQuery + " " + kSmall);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.out.find("acetic acid"), std::string::npos);
    // Only acetic acid has the query's C=O, so it is the only picture.
    EXPECT_EQ(namesIn(dir.Path("hits")), std::vector<std::string>{"3-acetic_acid.svg"});
    const std::string svg = FileText(dir.Path("hits/3-acetic_acid.svg"));
    // The matched C=O: two highlighted atoms and the bond between them.
    int atoms = 0, bonds = 0;
    // Each match of `id="highlight-` is followed, 14 characters on, by "atom" for an atom and by
    // anything else for a bond.
    for (size_t at = svg.find("id=\"highlight-"); at != std::string::npos;
         at = svg.find("id=\"highlight-", at + 1))
        (svg.compare(at + 14, 4, "atom") == 0 ? atoms : bonds) += 1;
    EXPECT_EQ(atoms, 2);
    EXPECT_EQ(bonds, 1);
}

}  // namespace
