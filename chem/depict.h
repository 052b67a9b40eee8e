#pragma once
// Unit Depict: structure pictures for papers and notebooks. A record becomes one drawing
// description (lines, wedges, hashes, wavy lines, polygons and text runs, each tagged with the
// atom or bond it belongs to), which two back ends turn into SVG text and an anti-aliased bitmap,
// so both show the same picture.
//
// The conventions are the ones chemists expect: element-coloured labels with H counts as
// subscripts and charges as superscripts, the H put on the side away from the bonds ("HO-",
// "H2N-"), carbon unlabelled unless it stands alone, is charged or is an isotope; double bonds
// drawn inside their ring, centred elsewhere; aromatic rings as a Kekule structure or with an
// inner dashed line; wedges, hashes and wavy bonds from the records' bond stereo fields; bonds
// stopping short of labels. The scale is fixed (bondLength points per average bond), so records
// drawn with the same options compare at a glance.
//
// Drawing coordinates are points with y growing downwards; a record's y grows upwards and is
// turned over here. A record's own 2D coordinates are kept as its author laid them out: where
// the author put two labelled atoms closer than their labels are wide (ring templates do, with
// isotope-marked bridge atoms), the labels touch; Layout2d gives such a record a fresh layout.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chem/cstruct.h"
#include "platform/graphics/graphics.h"

namespace qel::Depict {

struct Pt {
    double x = 0, y = 0;
};

enum PrimKind : uint8_t {
    pkLine,     // points[0] to points[1], stroked with width; dashed for an aromatic inner line
    pkWedge,    // filled triangle: points[0] the narrow end, points[1], points[2] the wide end
    pkHash,     // the same triangle drawn as strokes across it (see HashStrokes)
    pkWavy,     // a polyline through points
    pkPolygon,  // filled polygon (highlights)
    pkText,     // one run of text; points[0] is where its baseline starts
    pkAnchor    // where an atom is (points[0]); draws nothing, so every atom has its group
};

// Where a run of text sits against its label's baseline.
enum TextShift : int8_t { tsSubscript = -1, tsBaseline = 0, tsSuperscript = 1 };

struct Primitive {
    PrimKind kind = pkLine;
    std::vector<Pt> points;
    double width = 0;  // stroke width of lines, hashes and wavy lines
    bool dashed = false;
    TColor colour = clBlack;
    std::string text;  // pkText only
    double fontSize = 0;
    TextShift shift = tsBaseline;
    int atom = 0;    // atom number the item belongs to, 0 for none
    int bond = 0;    // bond number (1-based, in order of first atom then second), 0 for none
    int record = 0;  // cell of a grid (1-based), 0 in a single picture
    bool highlight = false;  // the background of a highlighted atom or bond
};

struct Drawing {
    double width = 0, height = 0;  // points; 0 x 0 for a record that could not be drawn
    std::string fontFamily;
    std::vector<Primitive> items;  // in painting order
};

enum AromaticStyle : uint8_t { asKekule, asInnerDashes };

struct Options {
    double bondLength = 24;  // points per mean bond
    double margin = 6;       // around the ink, labels included
    double fontSize = 0;     // 0: from the bond length
    double lineWidth = 0;    // 0: from the bond length
    AromaticStyle aromatic = asKekule;
    // 0: the drawing's natural size; else the drawing is this size, the structure shrunk to
    // fit when it needs more room and centred.
    double width = 0, height = 0;
    // Atoms (numbers) shown highlighted; a bond between two of them is highlighted too.
    std::vector<int> highlightAtoms;
    TColor highlightColour = static_cast<TColor>(0xA0C8FF);  // light orange
    std::string fontFamily = "DejaVu Sans";
};

// Why a record cannot be drawn (two or more atoms all on one 2D point: it has no layout), or
// empty when it can. Every drawing path asks here, so a layout step belongs in this one place.
std::string DrawProblem(const Cstruct::TCTab& tab);
inline constexpr const char* kNoCoordinates = "no 2D coordinates";

// The drawing of tab; extras (may be null) gives the bond stereo fields. An empty drawing when
// DrawProblem names a problem.
Drawing Describe(const Cstruct::TCTab& tab, const Cstruct::MolExtras* extras,
                 const Options& options);

// Cells side by side, columns to a row, each name centred under its cell; the items carry the
// cell number in record. Empty names leave no line.
Drawing Grid(const std::vector<Drawing>& cells, const std::vector<std::string>& names, int columns,
             const Options& options);

// The box an item covers: points widened by half the stroke, text from the font's ascent to its
// descent over its advance.
struct Extent {
    double left = 0, top = 0, right = 0, bottom = 0;
};
Extent ExtentOf(const Primitive& item, const std::string& fontFamily);

// The strokes across a pkHash triangle, each from one side to the other.
std::vector<std::pair<Pt, Pt>> HashStrokes(const Primitive& hash);

// The SVG document of a drawing: a viewBox in points, text as text with its font family named,
// one group "atom-N" per atom and "bond-N" per bond (prefixed "rK-" in a grid cell K).
std::string ToSvg(const Drawing& drawing);

// Sides of a bitmap a drawing may become.
constexpr int32_t kMaxBitmapSide = 8000;
// The drawing as an anti-aliased bitmap at scale pixels per point; null when a side would be 0
// or above kMaxBitmapSide.
std::unique_ptr<TBitmap> ToBitmap(const Drawing& drawing, double scale = 1);
std::vector<uint8_t> ToPng(const Drawing& drawing, double scale = 1);

}  // namespace qel::Depict
