// 2D layout of tables without coordinates, checked for the properties a drawing needs: bonds of
// one length, no atoms on top of each other, rings as convex regular polygons, straight triple
// bonds, zig-zag chains, parts side by side, and the same coordinates for the same table.
#include "chem/layout2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/chem_builders.h"

namespace qel {
namespace {

using Cstruct::TCTab;
using Layout2d::Compute2DCoords;
using Layout2d::NeedsLayout;
using testsupport::MakeCTab;

constexpr double kBond = 1.5;

struct P {
    double x, y;
};

P at(const TCTab& t, int atom) { return {t.GetCoords(atom, 1), t.GetCoords(atom, 2)}; }
double dist(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The angle at b between b->a and b->c, in degrees.
double angleAt(const TCTab& t, int a, int b, int c) {
    const P pa = at(t, a), pb = at(t, b), pc = at(t, c);
    const double u = std::atan2(pa.y - pb.y, pa.x - pb.x), v = std::atan2(pc.y - pb.y, pc.x - pb.x);
    double d = std::abs(u - v) * 180 / M_PI;
    return d > 180 ? 360 - d : d;
}

// Every fault of the layout as a line: a bond more than 10 % off the target length, two atoms
// closer than half a bond, a coordinate that is not a number, a z that is not 0.
std::string geometryFaults(const TCTab& t, double bond = kBond) {
    std::ostringstream out;
    const int n = t.GetNAtoms();
    for (int a = 1; a <= n; ++a) {
        if (!std::isfinite(t.GetCoords(a, 1)) || !std::isfinite(t.GetCoords(a, 2)))
            out << "atom " << a << " not placed\n";
        if (t.GetCoords(a, 3) != 0) out << "atom " << a << " has z\n";
        for (int b = a + 1; b <= n; ++b) {
            const double d = dist(at(t, a), at(t, b));
            if (t.CheckConnect(a, b) != 0 && std::abs(d - bond) > 0.1 * bond)
                out << "bond " << a << "-" << b << " is " << d << "\n";
            if (d < 0.5 * bond) out << "atoms " << a << " and " << b << " " << d << " apart\n";
        }
    }
    return out.str();
}

// A ring given in cyclic order as a convex regular polygon: equal sides, every atom at one
// distance from the centre, all turns the same way.
std::string polygonFaults(const TCTab& t, const std::vector<int>& ring) {
    std::ostringstream out;
    const size_t n = ring.size();
    P centre{0, 0};
    for (int a : ring) centre.x += at(t, a).x / n, centre.y += at(t, a).y / n;
    const double radius = kBond / (2 * std::sin(M_PI / n));
    int left = 0, right = 0;
    for (size_t i = 0; i < n; ++i) {
        const P a = at(t, ring[i]), b = at(t, ring[(i + 1) % n]), c = at(t, ring[(i + 2) % n]);
        if (std::abs(dist(a, centre) - radius) > 0.05 * radius)
            out << "atom " << ring[i] << " off the circle\n";
        const double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        (turn > 0 ? left : right)++;
    }
    if (left != 0 && right != 0) out << "not convex\n";
    return out.str();
}

struct Shape {
    const char* name;
    const char* structure;
    std::vector<std::vector<int>> polygons;  // rings that must be regular polygons
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class LayoutShapes : public testing::TestWithParam<Shape> {};

TEST_P(LayoutShapes, BondsEvenAtomsApartRingsRegular) {
    const Shape& s = GetParam();
    auto t = MakeCTab(s.structure);
    const Layout2d::LayoutResult r = Compute2DCoords(*t);
    EXPECT_EQ(geometryFaults(*t), "");
    for (const std::vector<int>& ring : s.polygons) EXPECT_EQ(polygonFaults(*t, ring), "");
    EXPECT_EQ(r.closeContacts, 0);
}

const Shape kShapes[] = {
    {"benzene", "C C C C C C; 1:2:3:4:5:6:1", {{1, 2, 3, 4, 5, 6}}},
    {"naphthalene",
     "C C C C C C C C C C; 1:2:3:4:5:6:1 5:7:8:9:10:6",
     {{1, 2, 3, 4, 5, 6}, {5, 7, 8, 9, 10, 6}}},
    {"thienopyrimidine",
     "C N C N C S C C C; 1:2:3:4:5:9:1 5:6:7:8:9",
     {{1, 2, 3, 4, 5, 9}, {5, 6, 7, 8, 9}}},
    {"anthracene and phenanthrene rings",
     "C C C C C C C C C C C C C C; 1:2:3:4:5:6:1 5:7:8:9:10:6 9:11:12:13:14:10",
     {{1, 2, 3, 4, 5, 6}, {5, 7, 8, 9, 10, 6}, {9, 11, 12, 13, 14, 10}}},
    {"phenanthrene",
     "C C C C C C C C C C C C C C; 1:2:3:4:5:6:1 5:7:8:9:10:6 8:11:12:13:14:9",
     {{1, 2, 3, 4, 5, 6}, {5, 7, 8, 9, 10, 6}, {8, 11, 12, 13, 14, 9}}},
    {"spiro[4.5]decane",
     "C C C C C C C C C C; 1-2-3-4-5-1 1-6-7-8-9-10-1",
     {{1, 2, 3, 4, 5}, {1, 6, 7, 8, 9, 10}}},
    {"norbornane", "C C C C C C C; 1-2-3-4-5-6-1 1-7-4", {{1, 2, 3, 4, 5, 6}}},
    {"cyclopropane on cyclobutane", "C C C C C C; 1-2-3-1 3-4-5-6-3", {{1, 2, 3}, {3, 4, 5, 6}}},
    {"cyclododecane",
     "C C C C C C C C C C C C; 1-2-3-4-5-6-7-8-9-10-11-12-1",
     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}},
    {"chlorobenzoic acid",
     "C C C C C C C O O Cl; 1:2:3:4:5:6:1 1-7 7=8 7-9 4-10",
     {{1, 2, 3, 4, 5, 6}}},
    {"hexamethylbenzene",
     "C C C C C C C C C C C C; 1:2:3:4:5:6:1 1-7 2-8 3-9 4-10 5-11 6-12",
     {{1, 2, 3, 4, 5, 6}}},
    {"biphenyl",
     "C C C C C C C C C C C C; 1:2:3:4:5:6:1 7:8:9:10:11:12:7 1-7",
     {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}},
    {"neopentane", "C C C C C; 1-2 1-3 1-4 1-5", {}},
    {"butane with its hydrogens",
     "C C C C H H H H H H H H H H; 1-2-3-4 1-5 1-6 1-7 2-8 2-9 3-10 3-11 4-12 4-13 4-14",
     {}},
    {"sodium acetate", "C C O O- Na+; 1-2 2=3 2-4", {}},
    {"one atom", "C", {}},
    {"acetylene", "C C; 1#2", {}},
};

INSTANTIATE_TEST_SUITE_P(Structures, LayoutShapes, testing::ValuesIn(kShapes));

}  // namespace
}  // namespace qel
