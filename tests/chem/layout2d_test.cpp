// 2D layout of tables without coordinates, checked for the properties a drawing needs: bonds of
// one length, no atoms on top of each other, rings as convex regular polygons, straight triple
// bonds, zig-zag chains, parts side by side, and the same coordinates for the same table.
#include "chem/layout2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/textfile.h"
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

// Every fault of the layout as a line: a bond more than 10 % (or tolerance) off the target length,
// two atoms
// closer than half a bond, a coordinate that is not a number, a z that is not 0.
std::string geometryFaults(const TCTab& t, double bond = kBond, double tolerance = 0.1) {
    std::ostringstream out;
    const int n = t.GetNAtoms();
    for (int a = 1; a <= n; ++a) {
        if (!std::isfinite(t.GetCoords(a, 1)) || !std::isfinite(t.GetCoords(a, 2)))
            out << "atom " << a << " not placed\n";
        if (t.GetCoords(a, 3) != 0) out << "atom " << a << " has z\n";
        for (int b = a + 1; b <= n; ++b) {
            const double d = dist(at(t, a), at(t, b));
            if (t.CheckConnect(a, b) != 0 && std::abs(d - bond) > tolerance * bond)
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

// Bridged ring systems cannot have all their bonds of one length in the plane (a cage like
// adamantane stretches some by half); their bridges are drawn as shallow bows across the outline
// ring, apart from its atoms.
TEST(Layout2d, BridgedSystemsKeepAtomsApart) {
    const struct {
        const char* name;
        const char* structure;
    } cases[] = {
        {"bicyclo[2.2.2]octane", "C C C C C C C C; 1-2-3-4-5-6-1 1-7-8-4"},
        {"adamantane", "C C C C C C C C C C; 1-2-3 3-4-5 5-6-1 2-7-8 8-9-4 6-10-8"},
        {"bicyclo[3.3.1]nonane", "C C C C C C C C C; 1-2-3-4-5-6-7-8-1 1-9-5"},
        {"quinuclidine on a chain", "N C C C C C C C C C; 1-2-3-4-5-6-1 1-7-8-4 2-9-10"},
    };
    for (const auto& c : cases) {
        auto t = MakeCTab(c.structure);
        Compute2DCoords(*t);
        EXPECT_EQ(geometryFaults(*t, kBond, 0.6), "") << c.name;
    }
}

// Angles that the drawing conventions fix: straight triple bonds and cumulated double bonds,
// 120 degrees in chains and branches, ring substituents on the bisector outside the ring.
struct Angle {
    const char* name;
    const char* structure;
    int a, b, c;
    double degrees;
};

void PrintTo(const Angle& s, std::ostream* os) { *os << s.name; }

class LayoutAngles : public testing::TestWithParam<Angle> {};

TEST_P(LayoutAngles, AsDrawnByHand) {
    const Angle& s = GetParam();
    auto t = MakeCTab(s.structure);
    Compute2DCoords(*t);
    EXPECT_NEAR(angleAt(*t, s.a, s.b, s.c), s.degrees, 1.0);
    EXPECT_EQ(geometryFaults(*t), "");
}

const Angle kAngles[] = {
    {"propyne", "C C C; 1#2 2-3", 1, 2, 3, 180},
    {"but-2-yne", "C C C C; 1-2 2#3 3-4", 1, 2, 3, 180},
    {"allene", "C C C; 1=2 2=3", 1, 2, 3, 180},
    {"benzonitrile", "C C C C C C C N; 1:2:3:4:5:6:1 1-7 7#8", 1, 7, 8, 180},
    {"propane", "C C C; 1-2-3", 1, 2, 3, 120},
    {"acetone", "C C C O; 1-2-3 2=4", 1, 2, 4, 120},
    {"chlorobenzene, one side", "C C C C C C Cl; 1:2:3:4:5:6:1 1-7", 7, 1, 2, 120},
    {"chlorobenzene, other side", "C C C C C C Cl; 1:2:3:4:5:6:1 1-7", 7, 1, 6, 120},
    {"methylcyclopentane", "C C C C C C; 1-2-3-4-5-1 1-6", 6, 1, 2, 126},
    {"neopentane", "C C C C C; 1-2 1-3 1-4 1-5", 2, 1, 3, 90},
};

INSTANTIATE_TEST_SUITE_P(Structures, LayoutAngles, testing::ValuesIn(kAngles));

// A long chain zig-zags: every angle 120 degrees, and it stretches out instead of curling up
// (each atom trans to the one two bonds back).
TEST(Layout2d, LongChainZigZags) {
    constexpr int n = 40;
    std::string text, bonds = "1";
    for (int i = 1; i <= n; ++i) text += "C ";
    for (int i = 2; i <= n; ++i) bonds += "-" + std::to_string(i);
    auto t = MakeCTab(text + "; " + bonds);
    Compute2DCoords(*t);
    EXPECT_EQ(geometryFaults(*t), "");
    for (int i = 2; i < n; ++i) EXPECT_NEAR(angleAt(*t, i - 1, i, i + 1), 120, 1.0) << i;
    const double span = dist(at(*t, 1), at(*t, n));
    EXPECT_NEAR(span, (n - 1) * kBond * std::cos(M_PI / 6), 0.01);
}

// Connected parts lie side by side in the order of their lowest atoms, each in its own range of
// x, a bond length and a half apart.
TEST(Layout2d, PartsSideBySide) {
    auto t = MakeCTab("Na+ C C O O- Cl- C C C C C C; 2-3 3=4 3-5 7:8:9:10:11:12:7");
    const Layout2d::LayoutResult r = Compute2DCoords(*t);
    EXPECT_EQ(r.parts, 4);
    EXPECT_EQ(geometryFaults(*t), "");
    const std::vector<std::vector<int>> parts = {{1}, {2, 3, 4, 5}, {6}, {7, 8, 9, 10, 11, 12}};
    double previousRight = -1e9;
    for (const auto& part : parts) {
        double left = 1e9, right = -1e9;
        for (int a : part) left = std::min(left, at(*t, a).x), right = std::max(right, at(*t, a).x);
        EXPECT_NEAR(left - previousRight, previousRight == -1e9 ? left + 1e9 : kBond * 1.5, 1e-4);
        previousRight = right;
    }
}

// The coordinates depend on the connections only: a table laid out again, or given other
// coordinates first, comes out the same, and so do the ring counts.
TEST(Layout2d, SameTableSameCoordinates) {
    for (const Shape& s : kShapes) {
        auto first = MakeCTab(s.structure), second = MakeCTab(s.structure);
        Compute2DCoords(*first);
        for (int a = 1; a <= second->GetNAtoms(); ++a)
            for (int axis = 1; axis <= 3; ++axis)
                second->SetCoords(a, axis, static_cast<float>(a * 7 % 5 + axis));
        Compute2DCoords(*second);
        Compute2DCoords(*second);
        for (int a = 1; a <= first->GetNAtoms(); ++a)
            for (int axis = 1; axis <= 3; ++axis)
                EXPECT_EQ(first->GetCoords(a, axis), second->GetCoords(a, axis))
                    << s.name << " atom " << a;
    }
}

// Only the coordinates change: work flags, attributes, charges and bonds stay as they were.
TEST(Layout2d, LeavesTheRestOfTheTable) {
    auto t = MakeCTab("N+ C C C C C C O-; 1:2:3:4:5:6:1 1-7 7-8");
    t->SetAtFlag(3, 9);
    t->SetAttrib(4, 0x22);
    auto before = MakeCTab("N+ C C C C C C O-; 1:2:3:4:5:6:1 1-7 7-8");
    before->SetAtFlag(3, 9);
    before->SetAttrib(4, 0x22);
    Compute2DCoords(*t);
    for (int a = 1; a <= t->GetNAtoms(); ++a) {
        Cstruct::CTElem x = t->GetAtomEntries(a), y = before->GetAtomEntries(a);
        for (int axis = 1; axis <= 3; ++axis) x.Coords[axis] = y.Coords[axis] = 0;
        EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x)) << "atom " << a;
    }
    EXPECT_EQ(t->GetCoordUnit(), Cstruct::cuAngstrom);
}

TEST(Layout2d, BondLengthOption) {
    struct Case {
        double asked, got;
    };
    for (const Case c :
         {Case{2.0, 2.0}, Case{0.5, 0.5}, Case{0, 1.5}, Case{-3, 1.5}, Case{std::nan(""), 1.5}}) {
        auto t = MakeCTab("C C C C C C O; 1:2:3:4:5:6:1 1-7");
        Layout2d::LayoutOptions options;
        options.bondLength = c.asked;
        Compute2DCoords(*t, options);
        EXPECT_EQ(geometryFaults(*t, c.got), "") << c.asked;
    }
}

// An empty table is left empty; tables the readers would refuse are still laid out whole: a bond
// entered at one atom only, an atom with ten neighbours, the most atoms a table holds.
TEST(Layout2d, UnusualTables) {
    TCTab empty(nullptr);
    const Layout2d::LayoutResult none = Compute2DCoords(empty);
    EXPECT_EQ(none.parts, 0);
    EXPECT_EQ(empty.GetNAtoms(), 0);

    auto oneSided = MakeCTab("C C C");
    oneSided->EnterConn(1, 2, 1);
    oneSided->EnterConn(3, 2, 1);
    Compute2DCoords(*oneSided);
    EXPECT_EQ(geometryFaults(*oneSided), "");

    std::string star = "S", bonds;
    for (int i = 2; i <= 11; ++i) star += " F", bonds += " 1-" + std::to_string(i);
    auto crowded = MakeCTab(star + ";" + bonds);
    Compute2DCoords(*crowded);
    EXPECT_EQ(geometryFaults(*crowded), "");

    std::string full, ring = "1";
    for (int i = 1; i <= Cstruct::MaxAtoms; ++i) full += "C ";
    for (int i = 2; i <= Cstruct::MaxAtoms; ++i) ring += "-" + std::to_string(i);
    auto big = MakeCTab(full + "; " + ring + "-1");
    const Layout2d::LayoutResult r = Compute2DCoords(*big);
    EXPECT_EQ(r.rings, 1);
    EXPECT_EQ(geometryFaults(*big), "");
}

TEST(Layout2d, NeedsLayoutRules) {
    struct Case {
        const char* name;
        const char* structure;
        bool needs;
    };
    const Case cases[] = {
        {"no atoms", "", false},
        {"every coordinate 0", "C C O; 1-2 2=3", true},
        {"a 2D drawing", "C@0,0 C@1.5,0 O@2.25,1.3; 1-2 2=3", false},
        {"a 3D record", "C@0,0,0 C@1.5,0,0.2 O@2.25,1.3,0; 1-2 2=3", true},
        {"a flat record off the origin", "C@0,0,4 C@1.5,0,4; 1-2", true},
        {"all atoms on one point", "C@3,4 C@3,4 O@3,4; 1-2 2=3", true},
        {"one atom at the origin", "C", true},
        {"one atom placed", "C@2,1", false},
        {"two atoms on a vertical line", "C@0,0 C@0,1.5; 1-2", false},
    };
    for (const Case& c : cases) {
        auto t = MakeCTab(c.structure);
        EXPECT_EQ(NeedsLayout(*t), c.needs) << c.name;
    }
}

// The shared structure files laid out afresh, explicit hydrogens included: bonds even
// everywhere, no two atoms on top of each other.
TEST(Layout2d, RecordsOfRealFiles) {
    for (const char* file : {"bzr.sdf", "cdk2.sdf", "egfr.sdf"}) {
        TTextReader f;
        ASSERT_TRUE(f.Open(std::string(QEL_TEST_DATA_DIR) + "/sdf/" + file));
        TCTab t(nullptr);
        int records = 0;
        while (!f.Eof()) {
            if (!t.ReadFromMDLSDFile(f, nullptr)) continue;
            ++records;
            Compute2DCoords(t);
            EXPECT_EQ(geometryFaults(t), "") << file << " " << t.GetStrucName();
        }
        EXPECT_GT(records, 40) << file;
    }
}

}  // namespace
}  // namespace qel
