// The SVG and the PNG of one drawing show the same picture: the SVG rendered by rsvg-convert at
// the PNG's size differs from it only by anti-aliasing (a small mean grey difference, and no ink
// in one where the other has none nearby). Skipped where rsvg-convert is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "chem/depict.h"
#include "platform/imagefiles/imagefiles.h"
#include "tests/support/chem_builders.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace qel::Depict {
namespace {

using testsupport::MakeCTab;

// Pixels 0 (black) to 255 (white), row by row.
struct Grey {
    int width = 0, height = 0;
    std::vector<int> value;
    int at(int x, int y) const { return value[size_t(y) * width + x]; }
};

Grey greyOf(const std::vector<uint8_t>& png) {
    const imagefiles::Image image = imagefiles::readPng(png.data(), png.size());
    Grey g{image.width, image.height, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint32_t rgb = 0;
            const uint8_t* row = image.row(y);
            if (image.bitsPerPixel == 8)
                rgb = image.palette[row[x]];
            else
                rgb = uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
            g.value.push_back(
                int(0.299 * (rgb >> 16 & 0xFF) + 0.587 * (rgb >> 8 & 0xFF) + 0.114 * (rgb & 0xFF)));
        }
    return g;
}

// Ink: darker than light grey. A pixel of ink in one picture is missing from the other when
// the other has no ink at all within `reach` pixels (glyphs and line ends may move by a pixel).
constexpr int kInk = 140, kNoInk = 235, kReach = 2;

bool inkNear(const Grey& g, int x, int y) {
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < g.width && v < g.height && g.at(u, v) < kNoInk) return true;
        }
    return false;
}

struct Difference {
    double meanGrey = 0;  // mean absolute difference, 0..255
    int lonelyInk = 0;    // ink pixels of either picture with nothing near them in the other
};

Difference compare(const Grey& a, const Grey& b) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            d.meanGrey += std::abs(a.at(x, y) - b.at(x, y));
            d.lonelyInk +=
                (a.at(x, y) < kInk && !inkNear(b, x, y)) + (b.at(x, y) < kInk && !inkNear(a, x, y));
        }
    d.meanGrey /= double(a.width) * a.height;
    return d;
}

std::string rsvgConvert() {
    return test::RunProgram("command -v rsvg-convert").code == 0 ? "rsvg-convert" : "";
}

// The SVG rendered at the PNG's size.
Grey rendered(const std::string& svg, int width, int height) {
    test::TempDir dir;
    const std::string in = dir.Path("picture.svg"), out = dir.Path("picture.png");
    std::ofstream(in, std::ios::binary) << svg;
    const test::ProgramRun run =
        test::RunProgram("rsvg-convert -w " + std::to_string(width) + " -h " +
                         std::to_string(height) + " -b white -o " + out + " " + in);
    EXPECT_EQ(run.code, 0) << run.err;
    std::ifstream file(out, std::ios::binary);
    const std::vector<uint8_t> png{std::istreambuf_iterator<char>(file), {}};
    return png.empty() ? Grey{} : greyOf(png);
}

struct Record {
    const char* name;
    const char* table;
    AromaticStyle aromatic = asKekule;
    uint8_t stereo = 0;  // a stereo field on the bond from atom 1 to atom 2
    std::vector<int> highlight = {};
};

// Labels left and right, charges, subscripts, double and triple bonds, aromatic rings both ways,
// a wedge, a hash, a wavy bond and a highlight.
const Record kRecords[] = {
    {"ethanol", "C@0,0 C@1.3,0.75 O@2.6,0; 1-2 2-3"},
    {"nitro and chloride",
     "C@0,0 N+@1.3,0.75 O-@2.6,0 O@1.3,2.25 Cl@-1.3,0.75 C@0,-1.5; 1-2 2-3 2=4 1-5 1-6"},
    {"benzonitrile",
     "C@0,1.5 C@1.3,0.75 C@1.3,-0.75 C@0,-1.5 C@-1.3,-0.75 C@-1.3,0.75 "
     "C@0,3 N@0,4.5; 1:2:3:4:5:6:1 1-7 7#8"},
    {"benzonitrile with dashed rings",
     "C@0,1.5 C@1.3,0.75 C@1.3,-0.75 C@0,-1.5 C@-1.3,-0.75 C@-1.3,0.75 "
     "C@0,3 N@0,4.5; 1:2:3:4:5:6:1 1-7 7#8",
     asInnerDashes,
     0,
     {1, 7, 8}},
    {"sodium acetate", "C@0,0 C@1.3,0.75 O@2.6,0 O-@1.3,2.25 Na+@4,2; 1-2 2=3 2-4"},
    {"aniline sulfonic acid",
     "N@0,0 C@1.3,0.75 S@2.6,0 O@3.9,0.75 O@2.6,-1.5 O@3.9,-0.75; "
     "1-2 2-3 3-4 3=5 3=6"},
    {"wedge", "C@0,0 F@0,1.5 C@1.3,-0.75 Br@-1.3,-0.75; 1-2 1-3 1-4", asKekule, 1},
    {"hash", "C@0,0 F@0,1.5 C@1.3,-0.75 Br@-1.3,-0.75; 1-2 1-3 1-4", asKekule, 6},
    {"wavy", "C@0,0 F@0,1.5 C@1.3,-0.75 Br@-1.3,-0.75; 1-2 1-3 1-4", asKekule, 4},
};

class SvgMatchesPng : public testing::TestWithParam<Record> {};

void PrintTo(const Record& r, std::ostream* os) { *os << r.name; }

Drawing drawingOf(const Record& r) {
    const auto tab = MakeCTab(r.table);
    Cstruct::MolExtras extras;
    if (r.stereo) extras.bondStereo.push_back({1, 2, r.stereo});
    Options o;
    o.aromatic = r.aromatic;
    o.highlightAtoms = r.highlight;
    return Describe(*tab, &extras, o);
}

void expectSamePicture(const Drawing& d) {
    const Grey png = greyOf(ToPng(d));
    const Grey svg = rendered(ToSvg(d), png.width, png.height);
    ASSERT_EQ(svg.width, png.width);
    ASSERT_EQ(svg.height, png.height);
    const Difference diff = compare(png, svg);
    // Glyphs hinted in the PNG and not in the SVG differ by up to a pixel's coverage at their
    // edges, which in a small picture of short labels comes to about 8 grey levels on average.
    EXPECT_LT(diff.meanGrey, 10.0);
    EXPECT_EQ(diff.lonelyInk, 0);
}

TEST_P(SvgMatchesPng, WithinAntiAliasing) {
    if (rsvgConvert().empty()) GTEST_SKIP() << "rsvg-convert not found (Debian librsvg2-bin)";
    expectSamePicture(drawingOf(GetParam()));
}

// A grid: cells at their offsets, names under them.
TEST(SvgMatchesPngGrid, WithinAntiAliasing) {
    if (rsvgConvert().empty()) GTEST_SKIP() << "rsvg-convert not found (Debian librsvg2-bin)";
    std::vector<Drawing> cells;
    for (const Record& r : kRecords) cells.push_back(drawingOf(r));
    std::vector<std::string> names;
    for (const Record& r : kRecords) names.push_back(r.name);
    expectSamePicture(Grid(cells, names, 3, Options{}));
}

INSTANTIATE_TEST_SUITE_P(Records, SvgMatchesPng, testing::ValuesIn(kRecords));

// The comparison notices what a reader would: a label left out of the SVG, or a bond.
TEST(SvgMatchesPngCheck, FindsAMissingLabelOrBond) {
    if (rsvgConvert().empty()) GTEST_SKIP() << "rsvg-convert not found (Debian librsvg2-bin)";
    const Drawing d = drawingOf(kRecords[1]);
    const Grey png = greyOf(ToPng(d));
    const std::string svg = ToSvg(d);
    for (const char* element : {"<text", "<line"}) {
        const size_t start = svg.find(element);
        ASSERT_NE(start, std::string::npos) << element;
        const size_t end = svg.find('\n', start);
        const std::string cut = svg.substr(0, start) + svg.substr(end);
        const Difference diff = compare(png, rendered(cut, png.width, png.height));
        EXPECT_GT(diff.lonelyInk, 0) << "without the first " << element;
    }
}

}  // namespace
}  // namespace qel::Depict
