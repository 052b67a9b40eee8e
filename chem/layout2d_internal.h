#pragma once
// What the parts of the 2D layout share: the bond graph, the ring set, and positions in units
// of one bond length. Atoms are numbered from 0 here.

#include <cmath>
#include <cstdint>
#include <vector>

#include "chem/cstruct.h"

namespace qel::Layout2d::internal {

struct Vec {
    double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
inline double Length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline Vec Polar(double angle) { return {std::cos(angle), std::sin(angle)}; }
inline double AngleOf(Vec a) { return std::atan2(a.y, a.x); }
inline Vec Rotate(Vec a, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
// The mirror image of p in the line through a and b.
Vec Reflect(Vec p, Vec a, Vec b);

// The bonds of a table, each entered at both atoms whichever side listed it.
struct Graph {
    int n = 0;
    std::vector<std::vector<int>> adj;        // neighbours, ascending
    std::vector<std::vector<uint8_t>> types;  // bond type to the neighbour in the same place
    int BondType(int a, int b) const;
};
Graph ReadGraph(const Cstruct::TCTab& tab);

// A ring as its atoms in cyclic order.
using Ring = std::vector<int>;
// A minimum cycle basis: the smallest rings that together make up every cycle.
std::vector<Ring> FindRings(const Graph& g);

// Rings that share at least one atom, directly or through others.
struct RingSystem {
    std::vector<int> rings;  // indices into the ring list
    std::vector<int> atoms;  // ascending
};
std::vector<RingSystem> GroupRings(const std::vector<Ring>& rings, int atomCount);

// Positions of the atoms placed so far.
struct Frame {
    std::vector<Vec> pos;
    std::vector<char> placed;
    explicit Frame(int n) : pos(n), placed(n, 0) {}
};

// The penalty of two atoms at a and b that are not bonded.
inline double ContactPenalty(Vec a, Vec b) {
    const Vec d = a - b;
    const double d2 = d.x * d.x + d.y * d.y;
    if (d2 >= 0.81) return 0;  // most pairs: no square root
    const double gap = 0.9 - std::sqrt(d2);
    // Touching atoms weigh far more than merely close ones.
    return gap * gap + (d2 < 0.25 ? 1.0 : 0.0);
}

// How crowded a set of atoms is: a penalty for each pair closer than a bond length without
// being bonded. 0 for a layout without near contacts.
double Crowding(const Graph& g, const Frame& f, const std::vector<int>& atoms);

// The direction in the middle of the widest angle between the placed neighbours of atom, seen
// from it, with the angle's width; every direction (width 2 pi) when none is placed.
struct Gap {
    double start = 0, width = 0;
};
Gap WidestGap(const Graph& g, const Frame& f, int atom);

// Lays out a ring system on its own, its first atom's ring about the origin.
void LayRingSystem(const Graph& g, const std::vector<Ring>& rings, const RingSystem& system,
                   Frame& frame);

// Crowding of a ring system's atoms plus the strain of its bonds away from unit length.
double LayoutScore(const Graph& g, const RingSystem& system, const Frame& f);

// Lays out a ring system from the bond paths between its atoms, for cages that polygons cannot
// keep apart; frame holds the system laid out from polygons and keeps it when that is better.
void LayCage(const Graph& g, const std::vector<Ring>& rings, const RingSystem& system,
             Frame& frame);

// Lays out one connected part (its atoms ascending) around its largest ring system, or from one
// end of its longest chain.
void LayPart(const Graph& g, const std::vector<Ring>& rings, const std::vector<RingSystem>& systems,
             const std::vector<int>& atoms, Frame& frame);

// Flips the smaller side of bonds outside rings, and then turns it a little about the bond's
// other atom, while that makes the part less crowded.
void Untangle(const Graph& g, const std::vector<Ring>& rings, const std::vector<int>& atoms,
              Frame& frame);

}  // namespace qel::Layout2d::internal
