#pragma once
// Unit Layout2d: two-dimensional coordinates for structures that come without them (records
// whose atoms all sit at the origin or on one point, 3D records, tables built from line
// notations), so that they can be drawn.
//
// Each connected part is laid out on its own and the parts are set side by side, left to right
// in the order of their lowest atom numbers, each turned so that its longest extent runs along
// x. Ring systems are built from regular polygons: fused rings share an edge, spiro rings share
// an atom, and a bridged system is laid out around the outline ring that leaves it least
// crowded, its bridges drawn as shallow bows across (bonds there may be up to about half longer
// or shorter than the rest). A cage that polygons would draw with atoms on top of each other or
// on bonds, or with substituents pointing across its bonds (cubane, dodecahedrane, rings strung
// on a macrocycle, camphor) is drawn instead in perspective, through one of its faces, or relaxed
// from the bond paths between its atoms, whichever keeps atoms farthest from each other and from
// bonds (bonds there may be foreshortened to half, or drawn longer around a face seen from
// inside). Chains zig-zag at 120 degrees, substituents are
// spread evenly around their atom (four bonds as a cross), triple bonds and cumulated double bonds
// stay straight. The far sides of bonds outside rings are then mirrored, or turned a little, where
// that moves atoms apart. Coordinates follow the file convention (y grows upwards, z = 0) with
// bonds of LayoutOptions::bondLength.
//
// The result depends only on the connections and bond types: the same table gives the same
// coordinates. Nothing is raised and nothing printed.

#include <cstdint>

#include "chem/cstruct.h"

namespace qel::Layout2d {

struct LayoutOptions {
    double bondLength = 1.5;  // as molfiles in Angstrom have them; not positive: 1.5
    double partGap = 1.5;     // space between connected parts, in bond lengths
};

struct LayoutResult {
    int32_t parts = 0;        // connected parts laid out
    int32_t rings = 0;        // rings of the ring set used for the layout
    int32_t ringSystems = 0;  // groups of rings sharing atoms
    // Pairs of atoms left closer than half a bond length (crowded cages, very large rings).
    int32_t closeContacts = 0;
};

// True when the table has atoms but no usable 2D picture of them: every coordinate 0, some z not
// 0 (a 3D record), or two or more atoms all on one 2D point.
bool NeedsLayout(const Cstruct::TCTab& tab);

// Replaces the coordinates of every atom and sets the coordinate unit to Angstrom. Atom
// entries are otherwise left as they were (AtFlag and Attrib included).
LayoutResult Compute2DCoords(Cstruct::TCTab& tab, const LayoutOptions& options = {});

// Pairs of atoms whose 2D distance is below minDistance.
int32_t CountCloseContacts(const Cstruct::TCTab& tab, double minDistance);

}  // namespace qel::Layout2d
