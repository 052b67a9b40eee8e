/*
 * Turns a connection table into a bitmap or PNG bytes through one reused structure display. Draw
 * rejects unsuitable sizes, copies the table into the display's own structure, mirrors y there,
 * then draws either the exact picture or the smooth one. The smooth picture first draws the exact
 * one to let the display fit the molecule and pick a font, then redraws with that scale, offsets
 * and font k times larger and box-reduces the result. Png encodes Draw's bitmap with a palette
 * when the colours allow, else as 32-bit pixels.
 */
#include "tools/common/structure_picture.h"

#include <stdexcept>

#include "platform/graphics/graphics_internal.h"
#include "platform/imagefiles/imagefiles.h"
#include "platform/raster/raster_reduce.h"
#include "tools/common/file_layout.h"

namespace qeltools {

using qel::Chemgrph::TChemGraph;

namespace {

std::unique_ptr<qel::TBitmap> whiteBitmap(int32_t w, int32_t h) {
    auto bitmap = std::make_unique<qel::TBitmap>(w, h);
    qel::TCanvas* c = bitmap->GetCanvas();
    c->GetBrush()->SetColor(qel::clWhite);
    c->FillRect(qel::Rect(0, 0, w, h));
    return bitmap;
}

std::unique_ptr<qel::TBitmap> exactPicture(TChemGraph& graph, const PictureOptions& o) {
    auto bitmap = whiteBitmap(o.width, o.height);
    // The molecule is fitted into the box inside the margin on every side, with bonds at most
    // kPictureMaxBondLength pixels long.
    graph.ShowMoleculeInABox(bitmap->GetCanvas(), o.mode, kPictureMargin, kPictureMargin,
                             o.width - kPictureMargin, o.height - kPictureMargin,
                             kPictureMaxBondLength);
    return bitmap;
}

// The exact picture's fit, font and pen, all kSmoothFactor times larger, then reduced. The
// centre of exact pixel x lies at kSmoothFactor * x + kSmoothFactor / 2 in the large picture.
std::unique_ptr<qel::TBitmap> smoothPicture(TChemGraph& graph, const PictureOptions& o) {
    // The exact drawing sets the display's scale and offsets and the font size, which are read
    // back below for the large drawing.
    const std::unique_ptr<qel::TBitmap> exact = exactPicture(graph, o);
    const int32_t fontSize = exact->GetCanvas()->GetFont()->GetSize();
    constexpr int32_t k = kSmoothFactor;
    auto large = whiteBitmap(o.width * k, o.height * k);
    qel::TCanvas* c = large->GetCanvas();
    c->GetFont()->SetName("Courier New");
    c->GetFont()->SetSize(fontSize * k);
    c->GetPen()->SetWidth(k);
    // For k = 3 the shift is 1, so exact pixel 5 maps to 16, the middle of large pixels 15..17.
    const double centre = (k - 1) / 2.0;
    graph.DrawMolRaw(o.mode, graph.GetDrawScale() * k, graph.GetDrawXOffset() * k + centre,
                     graph.GetDrawYOffset() * k + centre, false, c);
    auto bitmap = std::make_unique<qel::TBitmap>(o.width, o.height);
    qel::GraphicsAccess::Surface(*bitmap) =
        qel::raster::boxReduce(qel::GraphicsAccess::ReadSurface(*large), k);
    return bitmap;
}

}  // namespace

std::string PictureSizeProblem(const PictureOptions& options) {
    // A smooth picture's sides are limited to 8000 / 3 = 2666 pixels.
    const int32_t most = options.smooth ? kPictureMaxSide / kSmoothFactor : kPictureMaxSide;
    if (options.width >= kPictureMinSide && options.height >= kPictureMinSide &&
        options.width <= most && options.height <= most)
        return {};
    return std::string(options.smooth ? "a smooth picture needs " : "") + "each side between " +
           std::to_string(kPictureMinSide) + " and " + std::to_string(most) + " pixels";
}

StructurePicturer::StructurePicturer() : graph_(std::make_unique<TChemGraph>(nullptr)) {
    // The display never shows itself here; without this every change of the structure (each
    // atom mirrored on loading) would paint the whole display once more.
    graph_->SetSuppressPaint(true);
}

StructurePicturer::~StructurePicturer() = default;

std::unique_ptr<qel::TBitmap> StructurePicturer::Draw(const qel::Cstruct::TCTab& tab,
                                                      const PictureOptions& options) {
    if (const std::string problem = PictureSizeProblem(options); !problem.empty())
        throw std::invalid_argument(problem);
    qel::Cstruct::TCTab& shown = *graph_->GetStructure();
    // The table is copied into the display's structure so the caller's table is not mirrored.
    shown.CopyFrom(tab);
    MirrorYForDisplay(shown);
    return options.smooth ? smoothPicture(*graph_, options) : exactPicture(*graph_, options);
}

std::vector<uint8_t> StructurePicturer::Png(const qel::Cstruct::TCTab& tab,
                                            const PictureOptions& options) {
    const std::unique_ptr<qel::TBitmap> bitmap = Draw(tab, options);
    const qel::raster::Surface& s = qel::GraphicsAccess::ReadSurface(*bitmap);
    qel::imagefiles::Image image;
    image.width = s.width;
    image.height = s.height;
    // An exact picture has few colours and is written with a palette, a third of the data.
    if (!qel::imagefiles::toPalette(s.pixels.data(), s.width, s.height, image)) {
        image.bitsPerPixel = 32;
        const auto* bytes = reinterpret_cast<const uint8_t*>(s.pixels.data());
        // Without a palette, each pixel is written as its 4 bytes.
        image.data.assign(bytes, bytes + s.pixels.size() * 4);
    }
    return qel::imagefiles::writePng(image);
}

}  // namespace qeltools
