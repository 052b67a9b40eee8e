#pragma once
// Unit Molpicture: a structure record as a picture, the way qelchem draw, the gallery and the
// Python package show it: on white, fitted into the picture with a margin, small molecules not
// blown up, in the author's orientation, every label whole inside the picture.
//
// Structures from files are shown as their authors laid them out. File y grows upwards, while
// the structure display draws larger y lower, so a file's structure is mirrored once, on loading
// (MirrorYForDisplay); the display itself keeps its mapping. The pictures do this themselves.
//
// The pictures keep the structure display's drawing; they only choose its box and placement:
// - the box shrinks on a side where a label would reach into the outer half of the margin, so
//   labels at the structure's edge are never cut;
// - a structure of one atom is drawn in the middle, in the label size of a molecule drawn with
//   bonds of kPictureMaxBondLength (the display's fit would put it in the top-left corner);
// - a structure whose atoms all lie on one point (a record without 2D coordinates) is refused.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chem/chemgrph.h"
#include "chem/cstruct.h"
#include "platform/graphics/graphics.h"

namespace qel::Molpicture {

constexpr int32_t kPictureMargin = 10;         // pixels left free around the drawing
constexpr int32_t kPictureMaxBondLength = 40;  // pixels; small molecules are not blown up
// The smallest and the largest side of a picture, in pixels.
constexpr int32_t kPictureMinSide = 2 * kPictureMargin + 10;
constexpr int32_t kPictureMaxSide = 8000;
// A smooth picture is drawn this many times larger and reduced with a box filter.
constexpr int32_t kSmoothFactor = 3;

// The refusal of a structure whose atoms all lie on one point.
inline constexpr const char* kNo2DCoordinates = "no 2D coordinates";

// The size and kind of a picture.
struct PictureOptions {
    int32_t width = 300;                                  // pixels
    int32_t height = 200;                                 // pixels
    Chemgrph::TCGDispMode mode = Chemgrph::dmHeteroOnly;  // which atoms get labels
    // Exact: the structure display's own pixels. Smooth: anti-aliased lines and labels.
    bool smooth = false;
};

// Mirrors y within the range the atoms cover, so the coordinates keep their bounding box.
void MirrorYForDisplay(Cstruct::TCTab& tab);

// Empty when the size suits the picture, else what is wrong ("each side between 30 and 8000
// pixels"). A smooth picture is drawn kSmoothFactor times larger first, so its sides are bounded
// by kPictureMaxSide / kSmoothFactor, which keeps that drawing within memory.
std::string PictureSizeProblem(const PictureOptions& options);

// Empty when tab can be drawn with options, else why not: the size problem, or kNo2DCoordinates
// for two or more atoms all on one 2D point (drawn, they would be one blob).
std::string PictureProblem(const Cstruct::TCTab& tab, const PictureOptions& options);

// Draws structures one after another through one structure display, made once: making a
// display costs more than drawing a small molecule. One picturer draws on one thread at a time.
class StructurePicturer {
  public:
    StructurePicturer();
    ~StructurePicturer();
    StructurePicturer(const StructurePicturer&) = delete;
    StructurePicturer& operator=(const StructurePicturer&) = delete;

    // The picture of tab (which is not changed); options.width x options.height pixels. Null
    // when PictureProblem(tab, options) names a problem.
    std::unique_ptr<TBitmap> Draw(const Cstruct::TCTab& tab, const PictureOptions& options);
    // The same picture as the bytes of a PNG file; empty when Draw gives null.
    std::vector<uint8_t> Png(const Cstruct::TCTab& tab, const PictureOptions& options);

  private:
    struct Fit;
    Fit FitLabelsIn(const PictureOptions& options, TBitmap& trial);
    Fit DrawInBox(TCanvas& canvas, const PictureOptions& options, const TRect& box, int32_t pad);
    std::unique_ptr<TBitmap> SmoothPicture(const PictureOptions& options, const Fit& fit);

    std::unique_ptr<Chemgrph::TChemGraph> graph_;
};

}  // namespace qel::Molpicture
