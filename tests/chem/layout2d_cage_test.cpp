// 2D layout of cages and other ring systems that regular polygons cannot keep apart: every atom
// at least half a bond from every other and from the bonds it is not part of, bonds within a
// tolerance of their length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "chem/cstruct.h"
#include "chem/layout2d.h"
#include "chem/smiles.h"

namespace qel {
namespace {

using Cstruct::TCTab;

constexpr double kBond = 1.5;

struct Cage {
    const char* name;
    const char* smiles;
    double shortest, longest;  // allowed bond lengths, in bond lengths
};

void PrintTo(const Cage& c, std::ostream* os) { *os << c.name; }

struct P {
    double x, y;
};

P at(const TCTab& t, int atom) { return {t.GetCoords(atom, 1), t.GetCoords(atom, 2)}; }

double segmentDistance(P p, P a, P b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double s =
        len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - s * dx, p.y - a.y - s * dy);
}

// The angle at b between b->a and b->c, in degrees.
double angleAt(const TCTab& t, int a, int b, int c) {
    const P pa = at(t, a), pb = at(t, b), pc = at(t, c);
    const double u = std::atan2(pa.y - pb.y, pa.x - pb.x), v = std::atan2(pc.y - pb.y, pc.x - pb.x);
    const double d = std::abs(u - v) * 180 / M_PI;
    return d > 180 ? 360 - d : d;
}

// Every fault as a line: atoms closer than half a bond, an atom nearer than a quarter bond to a
// bond it is not part of (drawn on the bond it would read as bonded), a bond out of its range,
// an atom of two bonds drawn in one straight line (it reads as no atom at all).
std::string cageFaults(const TCTab& t, double shortest, double longest) {
    std::ostringstream out;
    const int n = t.GetNAtoms();
    for (int b = 1; b <= n; ++b) {
        std::vector<int> bonded;
        for (int a = 1; a <= n; ++a)
            if (t.CheckConnect(a, b) != 0) bonded.push_back(a);
        if (bonded.size() == 2 && angleAt(t, bonded[0], b, bonded[1]) > 165)
            out << "atom " << b << " straight between " << bonded[0] << " and " << bonded[1]
                << "\n";
    }
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b) {
            const double d = std::hypot(at(t, a).x - at(t, b).x, at(t, a).y - at(t, b).y) / kBond;
            if (d < 0.5) out << "atoms " << a << " and " << b << " " << d << " apart\n";
            if (t.CheckConnect(a, b) == 0) continue;
            if (d < shortest || d > longest) out << "bond " << a << "-" << b << " is " << d << "\n";
            for (int p = 1; p <= n; ++p)
                if (p != a && p != b &&
                    segmentDistance(at(t, p), at(t, a), at(t, b)) < 0.25 * kBond)
                    out << "atom " << p << " on bond " << a << "-" << b << "\n";
        }
    return out.str();
}

class LayoutCages : public testing::TestWithParam<Cage> {};

TEST_P(LayoutCages, AtomsApartBondsNearTheirLength) {
    const Cage& c = GetParam();
    TCTab t(nullptr);
    ASSERT_TRUE(Smiles::Read(c.smiles, t, nullptr).ok);
    const Layout2d::LayoutResult r = Layout2d::Compute2DCoords(t);
    EXPECT_EQ(cageFaults(t, c.shortest, c.longest), "");
    EXPECT_EQ(r.closeContacts, 0);
}

// Cages seen in perspective have foreshortened bonds; rings strung on a macrocycle bend a little;
// dodecahedrane is drawn through one face, whose bonds go round the outside, longer.
const Cage kCages[] = {
    {"cubane", "C12C3C4C1C5C2C3C45", 0.5, 1.5},
    {"tetrahedrane", "C12C3C1C23", 0.5, 1.5},
    {"prismane", "C12C3C1C4C2C34", 0.5, 1.5},
    {"adamantane", "C1C2CC3CC1CC(C2)C3", 0.5, 1.6},
    {"twistane", "C12CC3CCC1CC3CC2", 0.5, 1.6},
    {"[2.2.2]propellane", "C1CC23CCC12CC3", 0.5, 1.6},
    {"dodecahedrane", "C12C3C4C5C1C6C7C2C8C3C9C4C%10C5C6C%11C7C8C9C%10%11", 0.5, 2.6},
    {"cyclohexanes strung on a macrocycle",
     "C1CC2CCC1CC1CCC(CC1)CC1CCC(CC1)CC1CCC(CC1)CC1CCC(CC1)CC1CCC(CC1)CC1CCC(CC1)C2", 0.5, 1.6},
    {"tetracyclononane", "C1C2C3CC4C1C4CC23", 0.5, 1.6},
    {"cubane with substituents", "OC12C3C4C1(C(=O)O)C5C2C3C45", 0.5, 1.5},
    {"adamantanol", "OC1C2CC3CC1CC(C3)C2", 0.5, 1.6},
    {"adamantyl amide", "CN1CC(=O)N=C1NC(=O)C12CC3CC(CC(C3)C1)C2", 0.5, 1.6},
    {"camphor", "CC1(C)C2CCC1(C)C(=O)C2", 0.5, 1.6},
    {"borneol", "OC1CC2CCC1(C)C2(C)C", 0.5, 1.6},
};

INSTANTIATE_TEST_SUITE_P(Structures, LayoutCages, testing::ValuesIn(kCages));

// A cage is laid out the same way every time: the embedding starts from fixed vectors.
TEST(Layout2dCage, SameTableSameCoordinates) {
    TCTab first(nullptr), second(nullptr);
    ASSERT_TRUE(Smiles::Read(kCages[0].smiles, first, nullptr).ok);
    ASSERT_TRUE(Smiles::Read(kCages[0].smiles, second, nullptr).ok);
    Layout2d::Compute2DCoords(first);
    Layout2d::Compute2DCoords(second);
    for (int a = 1; a <= first.GetNAtoms(); ++a)
        for (int c = 1; c <= 2; ++c) EXPECT_EQ(first.GetCoords(a, c), second.GetCoords(a, c));
}

}  // namespace
}  // namespace qel
