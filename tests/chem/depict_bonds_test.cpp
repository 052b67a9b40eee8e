// Bonds of the depiction: multiple bonds and their placement, aromatic rings, stereo bonds,
// highlights.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "chem/depict.h"
#include "tests/support/chem_builders.h"

namespace qel::Depict {
namespace {

using testsupport::MakeCTab;

// A hexagon of carbons around (0, 0), atom 1 at the top, numbered clockwise in the file.
std::string hexagon(const std::string& bonds) {
    std::string atoms;
    for (int i = 0; i < 6; ++i) {
        // The angle starts at pi/2 and falls 60 degrees per atom: i = 0 gives (0, 1.4), i = 1
        // about (1.212, 0.7). With y up the atoms therefore run clockwise, and every side equals
        // the radius, 1.4.
        const double t = M_PI / 2 - i * M_PI / 3;
        atoms += "C@" + std::to_string(1.4 * std::cos(t)) + "," +
                 std::to_string(1.4 * std::sin(t)) + " ";
    }
    return atoms + "; " + bonds;
}

// Returns pointers into d.items in drawing order, so they live only as long as the Drawing.
// Highlight items carry the same bond number and are skipped, so only the bond's own ink is
// counted.
std::vector<const Primitive*> itemsOfBond(const Drawing& d, int bond, PrimKind kind) {
    std::vector<const Primitive*> found;
    for (const Primitive& item : d.items)
        if (item.bond == bond && item.kind == kind && !item.highlight) found.push_back(&item);
    return found;
}

// The lines of a bond as strokes, a line drawn in two colours (half per atom) joined again.
std::vector<Primitive> strokesOfBond(const Drawing& d, int bond) {
    std::vector<Primitive> strokes;
    for (const Primitive* line : itemsOfBond(d, bond, pkLine)) {
        // A line continues the last stroke only when it starts exactly where that stroke ends and
        // has the same dashing. Halves (a, m) and (m, b) become one stroke (a, b), while the two
        // parallel lines of a double bond start apart and stay two strokes.
        if (!strokes.empty() && strokes.back().points[1].x == line->points[0].x &&
            strokes.back().points[1].y == line->points[0].y &&
            strokes.back().dashed == line->dashed)
            strokes.back().points[1] = line->points[1];
        else
            strokes.push_back(*line);
    }
    return strokes;
}

double length(const Primitive& line) {
    return std::hypot(line.points[1].x - line.points[0].x, line.points[1].y - line.points[0].y);
}

Pt middle(const Primitive& line) {
    return {(line.points[0].x + line.points[1].x) / 2, (line.points[0].y + line.points[1].y) / 2};
}

// The middle of all atoms' drawn lines: the ring's centre in drawing coordinates.
Pt centreOfLines(const Drawing& d) {
    // Takes the mean of all line endpoints over every bond, so it only approximates the centre;
    // the ring test needs it just to tell the inner line from the outer one.
    Pt c;
    int n = 0;
    for (const Primitive& item : d.items)
        if (item.kind == pkLine)
            for (const Pt& p : item.points) c.x += p.x, c.y += p.y, ++n;
    return {c.x / n, c.y / n};
}

double distance(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(DepictBonds, RingDoubleBondHasItsShorterLineInside) {
    // Bonds are numbered by first then second atom: 1-2 is bond 1.
    const auto tab = MakeCTab(hexagon("1=2 2-3 3-4 4-5 5-6 1-6"));
    const Drawing d = Describe(*tab, nullptr, Options{});
    const auto lines = itemsOfBond(d, 1, pkLine);
    ASSERT_EQ(lines.size(), 2u);
    // The longer line is the outer one. Comparing addresses on the next line picks the other line
    // even when both lengths are equal.
    const Primitive& outer = length(*lines[0]) > length(*lines[1]) ? *lines[0] : *lines[1];
    const Primitive& inner = &outer == lines[0] ? *lines[1] : *lines[0];
    EXPECT_LT(length(inner), length(outer));
    const Pt centre = centreOfLines(d);
    // A ring double bond is offset toward the ring's centre, so the shorter line's middle must lie
    // nearer to it than the full line's.
    EXPECT_LT(distance(middle(inner), centre), distance(middle(outer), centre));
    // Each single bond, merged back from any coloured halves, must be one stroke.
    for (int bond = 2; bond <= 6; ++bond) EXPECT_EQ(strokesOfBond(d, bond).size(), 1u);
}

TEST(DepictBonds, CarbonylDoubleBondIsCentredTripleBondHasThreeLines) {
    const auto tab = MakeCTab(
        "C@0,0 C@1.3,0.75 O@1.3,2.25 C@2.6,0 C@3.9,0.75 N@5.2,1.5; "
        "1-2 2=3 2-4 4-5 5#6");
    const Drawing d = Describe(*tab, nullptr, Options{});
    // Bond 2 is C2=O3; its lines lie on both sides of the axis, equally far.
    const auto pair = strokesOfBond(d, 2);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_NEAR(length(pair[0]), length(pair[1]), 1e-9);
    // In the file the C=O runs from (1.3, 0.75) to (1.3, 2.25), straight up, so its two lines
    // differ only in x.
    const Pt m0 = middle(pair[0]), m1 = middle(pair[1]);
    EXPECT_NEAR(m0.y, m1.y, 1e-6) << "a vertical bond's lines are side by side";
    EXPECT_GT(std::abs(m0.x - m1.x), 2.0);
    // The nitrile: three parallel lines, the middle one halfway between the others.
    const auto triple = strokesOfBond(d, 5);
    ASSERT_EQ(triple.size(), 3u);
    const Pt a = middle(triple[0]), b = middle(triple[1]), c = middle(triple[2]);
    // These two checks put the first stroke in the middle. With a at 0 and b, c at +s and -s, ab =
    // ac = s and bc = 2s; any other order fails one of the checks.
    EXPECT_NEAR(distance(a, b), distance(a, c), 1e-6);
    EXPECT_NEAR(distance(b, c), 2 * distance(a, b), 1e-6);
}

// Counts the bonds 1 to bonds that touch atom and show two merged strokes, that is, are drawn as
// double. ends[b - 1] must hold the atoms of bond b in the Drawing's numbering.
int doubleBondsAt(const Drawing& d, int bonds, const std::vector<std::pair<int, int>>& ends,
                  int atom) {
    int n = 0;
    for (int b = 1; b <= bonds; ++b)
        if ((ends[b - 1].first == atom || ends[b - 1].second == atom) &&
            strokesOfBond(d, b).size() == 2)
            ++n;
    return n;
}

TEST(DepictBonds, AromaticRingsAsKekuleOrInnerDashes) {
    const auto benzene = MakeCTab(hexagon("1:2 2:3 3:4 4:5 5:6 1:6"));
    // Listed by first then second atom, which makes 1-6 bond 2 although the file writes it last.
    const std::vector<std::pair<int, int>> ends = {{1, 2}, {1, 6}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};
    const Drawing kekule = Describe(*benzene, nullptr, Options{});
    int doubles = 0;
    for (int b = 1; b <= 6; ++b) doubles += strokesOfBond(kekule, b).size() == 2;
    EXPECT_EQ(doubles, 3);
    // Three doubles with exactly one at every atom means they alternate around the ring as a
    // Kekulé structure.
    for (int atom = 1; atom <= 6; ++atom)
        EXPECT_EQ(doubleBondsAt(kekule, 6, ends, atom), 1) << "atom " << atom;

    Options dashes;
    dashes.aromatic = asInnerDashes;
    const Drawing dashed = Describe(*benzene, nullptr, dashes);
    for (int b = 1; b <= 6; ++b) {
        // Raw items here, not merged strokes: each aromatic bond must give exactly two line items,
        // one solid and one dashed.
        const auto lines = itemsOfBond(dashed, b, pkLine);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0]->dashed, lines[1]->dashed) << "one solid, one dashed line";
    }
}

// Pyrrole written with aromatic bonds: the NH gives its lone pair, the four carbons share two
// double bonds.
TEST(DepictBonds, PyrroleKekuleLeavesTheNitrogenSingle) {
    std::string atoms;
    for (int i = 0; i < 5; ++i) {
        // Radius 1, starting at the top and turning counter-clockwise by 72 degrees, so atom 1,
        // the nitrogen, sits at (0, 1).
        const double t = M_PI / 2 + i * 2 * M_PI / 5;
        atoms += std::string(i == 0 ? "N" : "C") + "@" + std::to_string(std::cos(t)) + "," +
                 std::to_string(std::sin(t)) + " ";
    }
    const auto tab = MakeCTab(atoms + "; 1:2 2:3 3:4 4:5 1:5");
    const Drawing d = Describe(*tab, nullptr, Options{});
    const std::vector<std::pair<int, int>> ends = {{1, 2}, {1, 5}, {2, 3}, {3, 4}, {4, 5}};
    EXPECT_EQ(doubleBondsAt(d, 5, ends, 1), 0);
    // With the nitrogen left single, the only form with one double bond at each carbon is C2=C3
    // and C4=C5.
    for (int atom = 2; atom <= 5; ++atom) EXPECT_EQ(doubleBondsAt(d, 5, ends, atom), 1) << atom;
}

TEST(DepictBonds, StereoFieldsGiveWedgesHashesAndWavyLines) {
    // A star around carbon 2; bonds: 1 = 1-2, 2 = 2-3, 3 = 2-4, 4 = 2-5.
    const auto tab = MakeCTab("C@0,0 C@1.3,0.75 C@2.6,0 O@1.3,2.25 N@0,1.5; 1-2 2-3 2-4 2-5");
    // a and b are the stereo field's atoms in order, and stereo is its code; bond is the Drawing's
    // bond number it should land on, and kind is the primitive expected for that code.
    struct Case {
        uint8_t a, b, stereo;
        int bond;
        PrimKind kind;
        bool narrowAtCentre;  // the stereo field's first atom is the narrow end
    };
    // The second case names atom 3 first on bond 2-3, so its narrow end lies at carbon 3 and its
    // wide end at carbon 2. The fourth case puts a wedge on the bond to the oxygen.
    for (const Case& c : {Case{2, 3, 1, 2, pkWedge, true}, Case{3, 2, 6, 2, pkHash, false},
                          Case{2, 1, 4, 1, pkWavy, true}, Case{2, 4, 1, 3, pkWedge, true}}) {
        SCOPED_TRACE(int(c.stereo));
        Cstruct::MolExtras extras;
        extras.bondStereo.push_back({c.a, c.b, c.stereo});
        const Drawing d = Describe(*tab, &extras, Options{});
        const auto items = itemsOfBond(d, c.bond, c.kind);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_TRUE(itemsOfBond(d, c.bond, pkLine).empty()) << "no plain line besides";
        // Carbon 2 is where a plain bond from carbon 1 or 3 ends.
        const Pt centre = c.bond == 1 ? itemsOfBond(d, 2, pkLine)[0]->points[0]
                                      : itemsOfBond(d, 1, pkLine)[0]->points[1];
        const auto& p = items[0]->points;
        if (c.kind == pkWavy) {
            EXPECT_GT(p.size(), 8u);
            EXPECT_LT(distance(p.front(), centre), 1e-6);
            continue;
        }
        ASSERT_EQ(p.size(), 3u);
        EXPECT_GT(distance(p[1], p[2]), 0.15 * Options{}.bondLength) << "the wide end";
        const Pt wideMiddle{(p[1].x + p[2].x) / 2, (p[1].y + p[2].y) / 2};
        // Exactly one of two points sits on carbon 2, either the tip or the middle of the wide
        // end, and the field's first atom decides which.
        EXPECT_EQ(distance(p[0], centre) < 1e-6, c.narrowAtCentre);
        EXPECT_EQ(distance(wideMiddle, centre) < 1e-6, !c.narrowAtCentre);
        if (c.kind == pkHash) {
            // HashStrokes returns the strokes as endpoint pairs. The first being shorter than the
            // last means they widen from the tip toward the wide end.
            const auto strokes = HashStrokes(*items[0]);
            ASSERT_GE(strokes.size(), 3u);
            EXPECT_LT(distance(strokes.front().first, strokes.front().second),
                      distance(strokes.back().first, strokes.back().second));
        }
    }
}

TEST(DepictBonds, HighlightsCoverTheMatchedAtomsAndTheBondsBetweenThem) {
    const auto tab = MakeCTab("C@0,0 C@1.3,0.75 O@2.6,0 N@1.3,2.25; 1-2 2-3 2-4");
    Options o;
    // Atoms 2, 3 and 4 cover bonds 2-3 and 2-4, which are bonds 2 and 3; bond 1 has only atom 2 in
    // the set.
    o.highlightAtoms = {2, 3, 4};
    const Drawing d = Describe(*tab, nullptr, o);
    std::map<int, int> atoms, bonds;
    for (const Primitive& item : d.items) {
        if (!item.highlight) continue;
        EXPECT_EQ(item.colour, o.highlightColour);
        if (item.atom) ++atoms[item.atom];
        if (item.bond) ++bonds[item.bond];
    }
    EXPECT_EQ(atoms, (std::map<int, int>{{2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(bonds, (std::map<int, int>{{2, 1}, {3, 1}})) << "bond 1-2 leaves the hit";
    // Highlights lie behind everything else.
    bool seenOther = false;
    // Once a non-highlight item appears, no highlight may follow. All highlights therefore come
    // first in d.items, and later items paint over them.
    for (const Primitive& item : d.items) {
        if (!item.highlight) seenOther = true;
        EXPECT_FALSE(item.highlight && seenOther);
    }
}

}  // namespace
}  // namespace qel::Depict
