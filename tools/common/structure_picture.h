#pragma once
// A structure as a picture, the way qelchem draw and the Python package draw it: on white, fitted
// into the picture with a margin, small molecules not blown up, in the author's orientation (y is
// mirrored once on loading, see file_layout.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chem/chemgrph.h"
#include "chem/cstruct.h"
#include "platform/graphics/graphics.h"

namespace qeltools {

constexpr int32_t kPictureMargin = 10;
constexpr int32_t kPictureMaxBondLength = 40;  // pixels; small molecules are not blown up
constexpr int32_t kPictureMinSide = 2 * kPictureMargin + 10;
constexpr int32_t kPictureMaxSide = 8000;
// A smooth picture is drawn this many times larger and reduced with a box filter.
constexpr int32_t kSmoothFactor = 3;

struct PictureOptions {
    int32_t width = 300;
    int32_t height = 200;
    qel::Chemgrph::TCGDispMode mode = qel::Chemgrph::dmHeteroOnly;
    // Exact: the structure display's own pixels. Smooth: anti-aliased lines and labels.
    bool smooth = false;
};

// Empty when the size suits the picture, else what is wrong ("each side between 30 and 8000
// pixels"). A smooth picture is drawn kSmoothFactor times larger first, so its sides are bounded
// by kPictureMaxSide / kSmoothFactor, which keeps that drawing within memory.
std::string PictureSizeProblem(const PictureOptions& options);

// Draws structures one after another through one structure display, made once: making a
// display costs more than drawing a small molecule.
class StructurePicturer {
  public:
    StructurePicturer();
    ~StructurePicturer();
    StructurePicturer(const StructurePicturer&) = delete;
    StructurePicturer& operator=(const StructurePicturer&) = delete;

    // The picture of tab (which is not changed); options.width x options.height pixels. Throws
    // std::invalid_argument with the PictureSizeProblem of a size that does not suit.
    std::unique_ptr<qel::TBitmap> Draw(const qel::Cstruct::TCTab& tab,
                                       const PictureOptions& options);
    // The same picture as the bytes of a PNG file.
    std::vector<uint8_t> Png(const qel::Cstruct::TCTab& tab, const PictureOptions& options);

  private:
    std::unique_ptr<qel::Chemgrph::TChemGraph> graph_;
};

}  // namespace qeltools
