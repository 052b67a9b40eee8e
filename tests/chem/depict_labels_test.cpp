// Atom labels of the depiction: which atoms carry one, their text, and on which side the
// hydrogens go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/depict.h"
#include "tests/support/chem_builders.h"

namespace qel::Depict {
namespace {

using testsupport::MakeCTab;

// Collects the atom's text items in the order the drawing holds them, which is the order labelOf
// joins them in.
std::vector<const Primitive*> runsOf(const Drawing& d, int atom) {
    std::vector<const Primitive*> runs;
    for (const Primitive& item : d.items)
        if (item.kind == pkText && item.atom == atom) runs.push_back(&item);
    return runs;
}

// The label as text, small runs marked: "H_2N", "CH_4", "^13C", "Cl^-".
std::string labelOf(const Drawing& d, int atom) {
    std::string text;
    // Each run is prefixed by its shift mark. Ammonium's runs H, 3 (subscript), N and +
    // (superscript) read as "H_3N^+".
    for (const Primitive* run : runsOf(d, atom))
        text += (run->shift == tsSubscript     ? "_"
                 : run->shift == tsSuperscript ? "^"
                                               : "") +
                run->text;
    return text;
}

const Primitive* runWithText(const Drawing& d, int atom, const std::string& text) {
    // Returns the atom's first run with exactly this text, or nullptr if there is none.
    for (const Primitive* run : runsOf(d, atom))
        if (run->text == text) return run;
    return nullptr;
}

struct LabelCase {
    const char* name;
    const char* table;
    int atom;
    const char* label;
};

TEST(DepictLabels, TextOfHeteroatomsIonsAndLoneAtoms) {
    // Hydrogens go on the side away from the one bond ("HO" at a left end, "OH" at a right end).
    // Charges follow the symbol, or for ammonium the hydrogens, and a carbocation puts its charge
    // before its H.
    const LabelCase cases[] = {
        {"ethanol, OH at the right end", "C@0,0 C@1.3,0.75 O@2.6,0; 1-2 2-3", 3, "OH"},
        {"ethanol, OH at the left end", "O@0,0 C@1.3,0.75 C@2.6,0; 1-2 2-3", 1, "HO"},
        {"ethylamine, NH2 at the left end", "N@0,0 C@1.3,0.75 C@2.6,0; 1-2 2-3", 1, "H_2N"},
        {"ethylamine, NH2 at the right end", "C@0,0 C@1.3,0.75 N@2.6,0; 1-2 2-3", 3, "NH_2"},
        {"hydrogen chloride", "Cl@0,0", 1, "HCl"},
        {"water", "O@0,0", 1, "H_2O"},
        {"ammonia", "N@0,0", 1, "NH_3"},
        {"methane", "C@0,0", 1, "CH_4"},
        {"chloride counter-ion", "Na+@0,0 Cl-@3,0", 2, "Cl^-"},
        {"sodium counter-ion", "Na+@0,0 Cl-@3,0", 1, "Na^+"},
        {"ammonium, charge after the H", "N+@0,0 C@1.3,0.75 C@2.6,0; 1-2 2-3", 1, "H_3N^+"},
        {"carboxylate O", "C@0,0 C@1.3,0.75 O-@2.6,0 O@1.3,2.2; 1-2 2-3 2=4", 3, "O^-"},
        {"carbocation in a chain", "C@0,0 C+@1.3,0.75 C@2.6,0; 1-2 2-3", 2, "C^+H"},
        {"nitrogen inside a chain", "C@0,0 N@1.3,0.75 C@2.6,0; 1-2 2-3", 2, "NH"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tab = MakeCTab(c.table);
        const Drawing d = Describe(*tab, nullptr, Options{});
        EXPECT_EQ(labelOf(d, c.atom), c.label);
    }
}

TEST(DepictLabels, CarbonOfAChainIsUnlabelledUnlessIsotope) {
    auto tab = MakeCTab("C@0,0 C@1.3,0.75 C@2.6,0; 1-2 2-3");
    const Drawing plain = Describe(*tab, nullptr, Options{});
    for (int atom = 1; atom <= 3; ++atom) EXPECT_EQ(labelOf(plain, atom), "") << atom;
    // Mass 13 on the middle carbon is enough to label it, with the isotope as a leading
    // superscript.
    tab->SetAtWeight(2, 13);
    const Drawing labelled = Describe(*tab, nullptr, Options{});
    // The middle carbon's bonds go down on both sides: its hydrogens go above it.
    EXPECT_EQ(labelOf(labelled, 2), "^13CH_2");
    const Primitive* c = runWithText(labelled, 2, "C");
    const Primitive* h = runWithText(labelled, 2, "H");
    ASSERT_TRUE(c && h);
    // In the file atom 2 sits at y 0.75, above its neighbours at 0, yet the check wants a smaller
    // y for H. Drawing y therefore grows downward, and the H lies over the C by more than half a
    // font size.
    EXPECT_LT(h->points[0].y, c->points[0].y - c->fontSize / 2);
    // Only the isotope carbon gains a label; its neighbour stays bare.
    EXPECT_EQ(labelOf(labelled, 1), "");
}

// The element symbol sits on the atom; the hydrogens go to the side away from the bond.
TEST(DepictLabels, SymbolCentredOnItsAtomHydrogensAwayFromTheBond) {
    struct Case {
        const char* table;
        int atom;
        bool hydrogensLeft;
    };
    for (const Case& c : {Case{"O@0,0 C@1.3,0.75 C@2.6,0; 1-2 2-3", 1, true},
                          Case{"C@0,0 C@1.3,0.75 O@2.6,0; 1-2 2-3", 3, false}}) {
        SCOPED_TRACE(c.table);
        const auto tab = MakeCTab(c.table);
        const Drawing d = Describe(*tab, nullptr, Options{});
        const Primitive* o = runWithText(d, c.atom, "O");
        const Primitive* h = runWithText(d, c.atom, "H");
        ASSERT_TRUE(o && h);
        // The left-end oxygen (first case) gets its H on the left, and the right-end oxygen gets
        // it on the right.
        EXPECT_EQ(h->points[0].x < o->points[0].x, c.hydrogensLeft);
        // Where the O's bond ends tells where the atom is: the O's middle lies on the line
        // through the bond.
        const Extent box = ExtentOf(*o, d.fontFamily);
        const double middle = (box.left + box.right) / 2;
        for (const Primitive& item : d.items) {
            // Only the O's own bond is checked: bond 1 (1-2) when O is atom 1, bond 2 (2-3) when
            // it is atom 3.
            if (item.kind != pkLine || item.bond != (c.atom == 1 ? 1 : 2)) continue;
            // Lines run from the lower-numbered atom, so the O end is points[0] on bond 1 and
            // points[1] on bond 2.
            const Pt end = c.atom == 1 ? item.points[0] : item.points[1];
            EXPECT_TRUE(end.x < box.left || end.x > box.right) << "the bond stops at the label";
            // The bond meets the label on the side opposite its hydrogens.
            EXPECT_EQ(end.x < middle, !c.hydrogensLeft);
        }
    }
}

TEST(DepictLabels, LabelsTakeElementColours) {
    const auto tab = MakeCTab("N@0,0 C@1.3,0.75 O@2.6,0 Cl@1.3,2.2; 1-2 2-3 2-4");
    const Drawing d = Describe(*tab, nullptr, Options{});
    const TColor n = runWithText(d, 1, "N")->colour, o = runWithText(d, 3, "O")->colour,
                 cl = runWithText(d, 4, "Cl")->colour;
    EXPECT_NE(n, o);
    EXPECT_NE(o, cl);
    EXPECT_NE(n, clBlack);
    EXPECT_EQ(runWithText(d, 1, "H")->colour, n) << "the hydrogens take their atom's colour";
    // Red dominates oxygen's colour, blue nitrogen's, green chlorine's (TColor is 0x00BBGGRR).
    EXPECT_GT(o & 0xFF, (o >> 16) & 0xFF);
    EXPECT_GT((n >> 16) & 0xFF, n & 0xFF);
    EXPECT_GT((cl >> 8) & 0xFF, cl & 0xFF);
}

// Methane with its hydrogens as atoms: each H its own label, none covering another.
TEST(DepictLabels, ExplicitHydrogensDoNotOverlap) {
    const auto tab =
        MakeCTab("C@0,0 H@0,1 H@0.94,-0.33 H@-0.47,-0.33 H@-0.47,0.33; 1-2 1-3 1-4 1-5");
    const Drawing d = Describe(*tab, nullptr, Options{});
    EXPECT_EQ(labelOf(d, 1), "") << "a carbon with bonds to its hydrogens needs no label";
    std::vector<Extent> boxes;
    for (int atom = 2; atom <= 5; ++atom) {
        EXPECT_EQ(labelOf(d, atom), "H");
        // The first run of each H gives its box; with a one-letter label that run is the whole
        // label.
        boxes.push_back(ExtentOf(*runsOf(d, atom)[0], d.fontFamily));
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_TRUE(boxes[i].right <= boxes[j].left || boxes[j].right <= boxes[i].left ||
                        boxes[i].bottom <= boxes[j].top || boxes[j].bottom <= boxes[i].top)
                << i + 2 << " and " << j + 2;
}

}  // namespace
}  // namespace qel::Depict
