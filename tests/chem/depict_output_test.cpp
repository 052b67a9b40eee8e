// The depiction's back ends and fit: SVG documents, anti-aliased bitmaps, labels kept inside
// the picture, fixed sizes and grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "chem/crecords.h"
#include "chem/depict.h"
#include "platform/core/textfile.h"
#include "tests/support/chem_builders.h"
#include "tests/support/temp_dir.h"

namespace qel::Depict {
namespace {

using testsupport::MakeCTab;

const char* const kEthanol = "C@0,0 C@1.3,0.75 O@2.6,0; 1-2 2-3";

// Small records whose labels reach the edge of the picture in every direction.
const char* const kEdgeCases[] = {
    kEthanol,
    "O@0,0 C@1.3,0.75 C@2.6,0; 1-2 2-3",
    "Cl@0,0",
    "C@0,0",
    "Na+@0,0 Cl-@3,0",
    "N+@0,0 O-@0,1.3 O@1.1,-0.7; 1-2 1=3",
    "C@0,0 C@0,1.5 N@0,3 S@0,-1.5; 1-2 2-3 1-4",
    "I@0,0 C@1.3,0.75 Br@2.6,0 F@1.3,2.25; 1-2 2-3 2-4",
};

// Rows and columns at the picture's edge that hold anything but white.
int inkOnBorder(TBitmap& b) {
    int ink = 0;
    const int w = b.GetWidth(), h = b.GetHeight();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(b.ScanLine(y));
        for (int x = 0; x < w; ++x)
            if ((y == 0 || y == h - 1 || x == 0 || x == w - 1) && (row[x] & 0xFFFFFF) != 0xFFFFFF)
                ++ink;
    }
    return ink;
}

// Pixels through the canvas: a picture read from a PNG has palette rows.
std::set<uint32_t> greysOf(TBitmap& b) {
    std::set<uint32_t> values;
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x) values.insert(b.GetCanvas()->GetPixels(x, y) & 0xFF);
    return values;
}

TEST(DepictOutput, BitmapIsAntiAliasedAndSizedByTheDrawing) {
    const auto tab = MakeCTab(kEthanol);
    const Drawing d = Describe(*tab, nullptr, Options{});
    for (double scale : {1.0, 2.5}) {
        const auto bitmap = ToBitmap(d, scale);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->GetWidth(), int(std::ceil(d.width * scale)));
        EXPECT_EQ(bitmap->GetHeight(), int(std::ceil(d.height * scale)));
        // Slanted bonds and glyph edges blend: many levels between black and white.
        EXPECT_GT(greysOf(*bitmap).size(), 10u) << scale;
        EXPECT_EQ(inkOnBorder(*bitmap), 0);
    }
    EXPECT_EQ(ToBitmap(d, 1000), nullptr) << "beyond the largest side";
    EXPECT_EQ(ToBitmap(Drawing{}), nullptr);
    const std::vector<uint8_t> png = ToPng(d);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
}

// The PNG file keeps 16 coverage steps per ink colour, so it fits a palette; every pixel stays
// within half a step of the full-precision bitmap.
TEST(DepictOutput, PngKeepsTheBitmapWithinHalfACoverageStep) {
    const auto tab = MakeCTab("N@0,0 C@1.3,0.75 O@2.6,0 Cl@1.3,2.2 S@-1.2,0.9; 1-2 2=3 2-4 1-5");
    const Drawing d = Describe(*tab, nullptr, Options{});
    const auto exact = ToBitmap(d);
    test::TempDir dir;
    const std::string path = dir.Path("p.png");
    const std::vector<uint8_t> png = ToPng(d);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    TBitmap read;
    read.LoadFromFile(path);
    ASSERT_EQ(read.GetWidth(), exact->GetWidth());
    ASSERT_EQ(read.GetHeight(), exact->GetHeight());
    EXPECT_EQ(read.GetPixelFormat(), pf8bit) << "a palette picture";
    int worst = 0, moved = 0;
    for (int y = 0; y < read.GetHeight(); ++y)
        for (int x = 0; x < read.GetWidth(); ++x) {
            const TColor a = read.GetCanvas()->GetPixels(x, y);
            const TColor b = exact->GetCanvas()->GetPixels(x, y);
            int far = 0;
            for (int shift : {0, 8, 16})
                far = std::max(far, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            worst = std::max(worst, far);
            moved += far > 9;
        }
    // Half of 255 / 15 where a pixel blends one ink with white; the few where two inks meet
    // (a bond's halves) go to the nearer ink's step.
    EXPECT_LE(moved, read.GetWidth() * read.GetHeight() / 200) << "worst " << worst;
    EXPECT_GT(greysOf(read).size(), 8u) << "still anti-aliased";
}

TEST(DepictOutput, NoInkOnTheBorderForSmallRecordsAndFixedSizes) {
    for (const char* text : kEdgeCases) {
        SCOPED_TRACE(text);
        const auto tab = MakeCTab(text);
        for (double side : {0.0, 60.0}) {
            Options o;
            o.width = o.height = side;
            const Drawing d = Describe(*tab, nullptr, o);
            const auto bitmap = ToBitmap(d);
            ASSERT_TRUE(bitmap);
            EXPECT_EQ(inkOnBorder(*bitmap), 0) << side;
            if (side > 0) {
                EXPECT_EQ(bitmap->GetWidth(), int(side));
            }
        }
    }
}

// Calls visit with each record of a shared test file the reader takes.
template <typename Visit>
int forEachRecord(const std::string& file, Visit visit) {
    TTextReader reader;
    EXPECT_TRUE(reader.Open(std::string(QEL_TEST_DATA_DIR) + "/sdf/" + file));
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    int read = 0;
    while (reader.IsOpen() && !reader.Eof())
        if (Crecords::ReadRecord(tab, Crecords::RecordFormat::Sd, reader, nullptr, &extras)) {
            visit(tab, extras);
            ++read;
        }
    return read;
}

// Every record of the shared files, drawn at its natural size: nothing touches the edge.
TEST(DepictOutput, NoInkOnTheBorderForTheSharedFiles) {
    for (const char* file : {"bzr.sdf", "cdk2.sdf", "egfr.sdf", "pubchem200.sdf"}) {
        SCOPED_TRACE(file);
        const int read = forEachRecord(file, [](const Cstruct::TCTab& tab, const auto& extras) {
            const auto bitmap = ToBitmap(Describe(tab, &extras, Options{}));
            ASSERT_TRUE(bitmap) << tab.GetStrucName();
            EXPECT_EQ(inkOnBorder(*bitmap), 0) << tab.GetStrucName();
        });
        EXPECT_GT(read, 40);
    }
}

bool overlap(const Extent& a, const Extent& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The labels of different atoms of records drawn from their authors' 2D layouts (heavy atoms
// only) never cover each other. (Records with 3D coordinates, projected, may put atoms on top
// of each other; they want a 2D layout first.)
TEST(DepictOutput, LabelsOfDifferentAtomsDoNotOverlap) {
    int labelled = 0;
    forEachRecord("pubchem200.sdf", [&](const Cstruct::TCTab& tab, const auto& extras) {
        const Drawing d = Describe(tab, &extras, Options{});
        std::vector<std::pair<int, Extent>> runs;
        for (const Primitive& item : d.items)
            if (item.kind == pkText && item.atom > 0) {
                // The ink of the glyphs, without the font's empty space above the capitals.
                Extent e = ExtentOf(item, d.fontFamily);
                e.top += 0.2 * item.fontSize;
                runs.push_back({item.atom, e});
            }
        labelled += int(runs.size());
        for (size_t i = 0; i < runs.size(); ++i)
            for (size_t j = i + 1; j < runs.size(); ++j)
                EXPECT_FALSE(runs[i].first != runs[j].first &&
                             overlap(runs[i].second, runs[j].second))
                    << tab.GetStrucName() << ": atoms " << runs[i].first << " and "
                    << runs[j].first;
    });
    EXPECT_GT(labelled, 500);
}

std::string svgOf(const char* table, const Options& o = {}) {
    const auto tab = MakeCTab(table);
    return ToSvg(Describe(*tab, nullptr, o));
}

// Whether an XML parser takes the document (the system's Python carries one).
bool wellFormed(const std::string& xml) {
    test::TempDir dir;
    const std::string path = dir.Path("picture.svg");
    std::ofstream(path, std::ios::binary) << xml;
    const std::string command =
        "python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' " + path +
        " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

TEST(DepictOutput, SvgIsWellFormedWithTextGroupsAndViewBox) {
    const std::string svg = svgOf(kEthanol);
    EXPECT_TRUE(wellFormed(svg)) << svg;
    EXPECT_FALSE(wellFormed(svg.substr(0, svg.size() - 8))) << "the check can fail";
    EXPECT_NE(svg.find("viewBox=\"0 0 "), std::string::npos);
    EXPECT_NE(svg.find("font-family=\"DejaVu Sans, sans-serif\""), std::string::npos);
    EXPECT_NE(svg.find(">O</text>"), std::string::npos) << "labels stay text";
    for (const char* id : {"atom-3", "bond-1", "bond-2"})
        EXPECT_NE(svg.find(std::string("<g id=\"") + id + "\">"), std::string::npos) << id;
}

TEST(DepictOutput, SvgIdsAreUniqueWithHighlightsAndInGrids) {
    Options o;
    o.highlightAtoms = {1, 2, 3};
    const auto tab = MakeCTab(kEthanol);
    const Drawing one = Describe(*tab, nullptr, o);
    const std::string svg = ToSvg(Grid({one, one},
                                       {"a & b <c>",
                                        "\x01"
                                        "caf\xE9"},
                                       2, o));
    EXPECT_TRUE(wellFormed(svg)) << svg;
    std::set<std::string> ids;
    for (size_t at = svg.find("id=\""); at != std::string::npos; at = svg.find("id=\"", at + 1)) {
        const std::string id = svg.substr(at + 4, svg.find('"', at + 4) - at - 4);
        EXPECT_TRUE(ids.insert(id).second) << "repeated id " << id;
    }
    for (const char* id : {"r1-atom-3", "r2-bond-1", "r2-highlight-atom-1", "r1-highlight-bond-2"})
        EXPECT_TRUE(ids.count(id)) << id;
    EXPECT_NE(svg.find("a &amp; b &lt;c&gt;"), std::string::npos);
    EXPECT_NE(svg.find("?caf&#233;"), std::string::npos);
}

TEST(DepictOutput, FixedBondLengthGivesOneScaleFixedSizeShrinks) {
    const auto small = MakeCTab(kEthanol);
    const auto longer = MakeCTab("C@0,0 C@13,7.5 C@26,0 C@39,7.5 C@52,0; 1-2 2-3 3-4 4-5");
    const Drawing a = Describe(*small, nullptr, Options{});
    const Drawing b = Describe(*longer, nullptr, Options{});
    // Bonds of very different file lengths come out the same length.
    auto firstBond = [](const Drawing& d) {
        for (const Primitive& item : d.items)
            if (item.kind == pkLine && item.bond == 1)
                return std::hypot(item.points[1].x - item.points[0].x,
                                  item.points[1].y - item.points[0].y);
        return 0.0;
    };
    EXPECT_NEAR(firstBond(a), Options{}.bondLength, 1e-6);
    EXPECT_NEAR(firstBond(b), Options{}.bondLength, 1e-6);
    EXPECT_GT(b.width, a.width);
    Options fixed;
    fixed.width = 80;
    fixed.height = 50;
    const Drawing c = Describe(*longer, nullptr, fixed);
    EXPECT_EQ(c.width, 80);
    EXPECT_EQ(c.height, 50);
    EXPECT_LT(firstBond(c), Options{}.bondLength) << "shrunk to fit";
    for (const Primitive& item : c.items) {
        const Extent e = ExtentOf(item, c.fontFamily);
        EXPECT_GE(e.left, 0);
        EXPECT_LE(e.right, 80);
    }
}

TEST(DepictOutput, RecordWithoutCoordinatesIsRefused) {
    const auto flat = MakeCTab("C C O; 1-2 2-3");
    EXPECT_EQ(DrawProblem(*flat), kNoCoordinates);
    EXPECT_TRUE(Describe(*flat, nullptr, Options{}).items.empty());
    EXPECT_EQ(DrawProblem(*MakeCTab("C")), "") << "one atom needs no layout";
}

TEST(DepictOutput, GridPlacesCellsInRowsWithNamesUnder) {
    const auto tab = MakeCTab(kEthanol);
    const Drawing cell = Describe(*tab, nullptr, Options{});
    const Drawing grid = Grid({cell, cell, cell}, {"one", "two", "three"}, 2, Options{});
    EXPECT_GE(grid.width, 2 * cell.width);
    EXPECT_GT(grid.height, 2 * cell.height);
    std::set<int> records;
    double nameY[4] = {};
    for (const Primitive& item : grid.items) {
        records.insert(item.record);
        if (item.kind == pkText && item.atom == 0) nameY[item.record] = item.points[0].y;
        const Extent e = ExtentOf(item, grid.fontFamily);
        EXPECT_LE(e.right, grid.width);
        EXPECT_LE(e.bottom, grid.height);
    }
    EXPECT_EQ(records, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(nameY[1], nameY[2]) << "one row";
    EXPECT_GT(nameY[3], nameY[1] + cell.height) << "the third cell starts the next row";
    const auto bitmap = ToBitmap(grid);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(inkOnBorder(*bitmap), 0);
}

}  // namespace
}  // namespace qel::Depict
