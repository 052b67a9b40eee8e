// Atom labels: which atoms get one, the runs of text it is made of and where they sit.
#include <algorithm>
#include <cmath>

#include "chem/cdata.h"
#include "chem/depict_internal.h"

namespace qel::Depict::detail {

using Cstruct::TCTab;

namespace {

// Where the hydrogen run of a label is placed relative to the element symbol.
enum Side : uint8_t { sideRight, sideLeft, sideBelow, sideAbove };

// Baselines of small runs against the symbol's, in ems of the label.
constexpr double kSubscriptDrop = 0.25;
constexpr double kSuperscriptRise = 0.45;
// Bonds stop this far (in ems) from a label's ink.
constexpr double kLabelPad = 0.12;
// A bond within this cosine of a side keeps the hydrogens off that side (60 degrees).
constexpr double kBondNearSide = 0.5;

// One run of label text; placePieces chooses its font size and baseline from the shift.
struct Piece {
    std::string text;
    TextShift shift = tsBaseline;
};

// Scans connection slots 1 to MaxConn and skips empty (0) slots.
std::vector<int> neighboursOf(const TCTab& tab, int atom) {
    std::vector<int> list;
    for (int k = 1; k <= Cstruct::MaxConn; ++k)
        if (const int b = tab.GetConnTo(atom, k); b != 0) list.push_back(b);
    return list;
}

// Hydrides of these elements are written with the H first ("H2O", "HCl").
bool hydrogenFirstAlone(int z) {
    return z == 8 || z == 16 || z == 34 || z == 52 || z == 9 || z == 17 || z == 35 || z == 53;
}

// For each direction, takes the largest cosine between it and any bond. Right is chosen when no
// bond lies within 60 degrees of +x, then left on the same test, else whichever of below or above
// has its bonds less aligned. Example: a single bond pointing right is rejected for right and gets
// left. Bonds of zero length are ignored.
Side hydrogenSide(const TCTab& tab, int atom, const std::vector<Pt>& pos) {
    const std::vector<int> nbs = neighboursOf(tab, atom);
    if (nbs.empty()) return hydrogenFirstAlone(tab.GetAtNum(atom)) ? sideLeft : sideRight;
    auto nearest = [&](Pt dir) {
        double most = -1;
        for (int b : nbs) {
            const double dx = pos[b].x - pos[atom].x, dy = pos[b].y - pos[atom].y;
            const double len = std::hypot(dx, dy);
            if (len > 0) most = std::max(most, (dx * dir.x + dy * dir.y) / len);
        }
        return most;
    };
    if (nearest({1, 0}) <= kBondNearSide) return sideRight;
    if (nearest({-1, 0}) <= kBondNearSide) return sideLeft;
    // Positive y points down in drawing positions, so {0, 1} is below; a tie goes below.
    return nearest({0, 1}) <= nearest({0, -1}) ? sideBelow : sideAbove;
}

// Counts hydrogen atoms drawn as neighbours, so the label does not repeat them.
int drawnHydrogenNeighbours(const TCTab& tab, int atom) {
    int n = 0;
    for (int b : neighboursOf(tab, atom)) n += tab.GetAtNum(b) == 1;
    return n;
}

bool isIsotope(const TCTab& tab, int atom) {
    const int z = tab.GetAtNum(atom);
    // An atom counts as an isotope only when a weight is set and it differs from the element's
    // integer weight.
    return z > 0 && tab.GetAtWeight(atom) != 0 && tab.GetAtWeight(atom) != Cdata::IntAtWeight(z);
}

std::string chargeText(int charge) {
    if (charge == 0) return {};
    // Example: -2 gives "2-" and +1 gives "+".
    const std::string count = std::abs(charge) > 1 ? std::to_string(std::abs(charge)) : "";
    return count + (charge > 0 ? "+" : "-");
}

// Only these letters use the full descent when the run's box is sized.
bool hasDescender(const std::string& text) {
    return text.find_first_of("gjpqy") != std::string::npos;
}

// Places pieces from x along a baseline; gives the x after the last.
double placePieces(const std::vector<Piece>& pieces, double x, double baseline, int atom,
                   TColor colour, const Style& s, AtomLabel& label) {
    for (const Piece& p : pieces) {
        Primitive run;
        run.kind = pkText;
        run.text = p.text;
        run.shift = p.shift;
        run.fontSize = p.shift == tsBaseline ? s.fontSize : s.subSize;
        run.colour = colour;
        run.atom = atom;
        // The drop and rise are in ems of the main font size, even though small runs use subSize.
        const double y = p.shift == tsSubscript     ? baseline + kSubscriptDrop * s.fontSize
                         : p.shift == tsSuperscript ? baseline - kSuperscriptRise * s.fontSize
                                                    : baseline;
        run.points = {{x, y}};
        const double w = TextWidth(*s.metrics, p.text, run.fontSize);
        // Runs without descenders count just 0.02 em below the baseline.
        const double below = hasDescender(p.text) ? s.metrics->descent : 0.02;
        label.box.Add(Pt{x, y - s.metrics->capHeight * run.fontSize});
        label.box.Add(Pt{x + w, y + below * run.fontSize});
        label.runs.push_back(std::move(run));
        x += w;
    }
    return x;
}

double piecesWidth(const std::vector<Piece>& pieces, const Style& s) {
    double w = 0;
    for (const Piece& p : pieces)
        w += TextWidth(*s.metrics, p.text, p.shift == tsBaseline ? s.fontSize : s.subSize);
    return w;
}

// Carbon gets a label only when it has no neighbours, a charge or an isotope weight; every other
// element always gets one.
bool needsLabel(const TCTab& tab, int atom) {
    return tab.GetAtNum(atom) != 6 || neighboursOf(tab, atom).empty() || tab.GetCharge(atom) != 0 ||
           isIsotope(tab, atom);
}

}  // namespace

AtomLabel MakeLabel(const TCTab& tab, int atom, const std::vector<Pt>& pos, const Style& s) {
    AtomLabel label;
    if (!needsLabel(tab, atom)) return label;
    label.shown = true;
    const int z = tab.GetAtNum(atom);
    const std::string symbol = z == 0 ? "*" : Cdata::CElemSymb(z);
    const int hCount =
        z == 1 ? 0 : std::max(0, tab.NrHAtoms(atom) - drawnHydrogenNeighbours(tab, atom));
    std::vector<Piece> hydrogens;
    if (hCount > 0) hydrogens.push_back({"H"});
    if (hCount > 1) hydrogens.push_back({std::to_string(hCount), tsSubscript});
    const Piece charge{chargeText(tab.GetCharge(atom)), tsSuperscript};
    const Piece isotope{isIsotope(tab, atom) ? std::to_string(tab.GetAtWeight(atom)) : "",
                        tsSuperscript};
    const Side side = hCount > 0 ? hydrogenSide(tab, atom, pos) : sideRight;
    const TColor colour = ElementColour(z);
    const Pt at = pos[atom];
    const double symbolWidth = TextWidth(*s.metrics, symbol, s.fontSize);
    // The baseline lies half a cap height below the atom point, which centres the symbol
    // vertically. Example: fontSize 11 and capHeight 0.73 put it 4.0 points down.
    const double baseline = at.y + s.metrics->capHeight * s.fontSize / 2;
    const double symbolX = at.x - symbolWidth / 2;

    // Left-side hydrogens go before the isotope; right-side ones go between the symbol and the
    // charge.
    std::vector<Piece> before{isotope}, after{{symbol}, charge};
    if (side == sideLeft) before.insert(before.begin(), hydrogens.begin(), hydrogens.end());
    if (side == sideRight) after.insert(after.begin() + 1, hydrogens.begin(), hydrogens.end());
    // Empty pieces are dropped because placing them would still grow the label box.
    std::erase_if(before, [](const Piece& p) { return p.text.empty(); });
    std::erase_if(after, [](const Piece& p) { return p.text.empty(); });
    // The pieces before the symbol are placed so that they end exactly where the symbol starts.
    placePieces(before, symbolX - piecesWidth(before, s), baseline, atom, colour, s, label);
    placePieces(after, symbolX, baseline, atom, colour, s, label);
    if (side == sideBelow || side == sideAbove) {
        const double hWidth = TextWidth(*s.metrics, "H", s.fontSize);
        // A hydrogen line below or above is set one font size away, centred on the atom.
        const double line = side == sideBelow ? s.fontSize : -s.fontSize;
        placePieces(hydrogens, at.x - hWidth / 2, baseline + line, atom, colour, s, label);
    }
    // Example: fontSize 11 pads each side by 1.32 points.
    label.box.left -= kLabelPad * s.fontSize, label.box.right += kLabelPad * s.fontSize;
    label.box.top -= kLabelPad * s.fontSize, label.box.bottom += kLabelPad * s.fontSize;
    return label;
}

}  // namespace qel::Depict::detail
