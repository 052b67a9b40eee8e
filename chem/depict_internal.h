#pragma once
// Shared pieces of the depiction unit: font measures, element colours, labels, Kekule bond
// orders and the small geometry the describing steps use.

#include <array>
#include <string>
#include <vector>

#include "chem/depict.h"

namespace qel::Depict::detail {

// Measures of a font family for an em of one point; measured once from the platform's fonts.
struct FontMetrics {
    std::array<double, 256> advance{};
    double ascent = 0.93;     // text box top above the baseline
    double capHeight = 0.73;  // top of "H" above the baseline
    double descent = 0.24;    // lowest ink below the baseline
};
const FontMetrics& MetricsOf(const std::string& family);
double TextWidth(const FontMetrics& m, const std::string& text, double size);

struct Box {
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    bool Empty() const { return right < left; }
    void Add(Pt p, double pad = 0);
    void Add(const Box& b);
};

// Sizes of one drawing, from the options.
struct Style {
    double bondLength, fontSize, lineWidth, subSize;
    const FontMetrics* metrics;
    const Options* options;
};
Style StyleOf(const Options& options);

TColor ElementColour(int atomicNumber);

struct AtomLabel {
    bool shown = false;
    std::vector<Primitive> runs;
    Box box;  // the ink of the runs, padded: bonds stop at its edge
};
// pos holds the atoms' drawing positions (index = atom number).
AtomLabel MakeLabel(const Cstruct::TCTab& tab, int atom, const std::vector<Pt>& pos,
                    const Style& style);

// One bond of the table, each once.
struct Bond {
    int a = 0, b = 0;
    uint8_t type = 0;
    uint8_t stereo = 0;  // 1 wedge, 4 either, 6 hash; seen from a, the narrow end
    uint8_t drawn = 0;   // order drawn: 1, 2 or 3; 4 for an aromatic inner dashed line
    int ring = 0;        // index+1 of the smallest ring holding it, 0 for none
};
// The bonds, in order of first and then second atom, with their stereo fields (turned so that a
// is the narrow end) and smallest rings; ringCentres receives the centre of each ring of the
// smallest set of smallest rings in drawing positions pos.
std::vector<Bond> BondsOf(const Cstruct::TCTab& tab, const Cstruct::MolExtras* extras,
                          const std::vector<Pt>& pos, std::vector<Pt>& ringCentres);

// What the bond drawing needs to know of the whole picture.
struct Scene {
    const Cstruct::TCTab& tab;
    const std::vector<Pt>& pos;
    const std::vector<AtomLabel>& labels;  // by atom number
    const std::vector<Pt>& ringCentres;
    const Style& style;
};
// The items of bond number id (1-based), appended to items.
void AddBondItems(const Scene& scene, const Bond& bond, int id, std::vector<Primitive>& items);

// Gives every aromatic bond the order a Kekule structure would draw (1 or 2), or 4 where no
// such structure exists (the bond then gets an inner dashed line).
void AssignKekule(const Cstruct::TCTab& tab, std::vector<Bond>& bonds);

// The parameter in [0, 1] where the segment from p (inside box) to q leaves box; 0 when p is
// outside or the box is empty.
double ExitParameter(Pt p, Pt q, const Box& box);

}  // namespace qel::Depict::detail
