#include "chem/molpicture.h"

#include <algorithm>

#include "platform/graphics/graphics.h"

namespace qel::Molpicture {

using Chemgrph::TChemGraph;

// Where the structure goes in picture pixels, and the label size that goes with it.
struct StructurePicturer::Fit {
    double scale = 1, xOffset = 0, yOffset = 0;
    int32_t fontSize = 8;
};

namespace {

// Room around a trial drawing, so that a label reaching out of the picture is seen whole. Even,
// so that shifting by it does not change how halves are rounded.
constexpr int32_t kPad = 32;
// Labels keep at least this far from the picture's edge.
constexpr int32_t kLabelInset = kPictureMargin / 2;
// Each round moves the box's sides in by what still sticks out; two rounds nearly always do.
constexpr int kFitRounds = 6;
// Round(kPictureMaxBondLength / 5) + 4: the display's label size at that bond length.
constexpr int32_t kLoneAtomFontSize = 12;
constexpr uint32_t kWhitePixel = 0xFFFFFF;

std::unique_ptr<TBitmap> whiteBitmap(int32_t w, int32_t h) {
    auto bitmap = std::make_unique<TBitmap>(w, h);
    TCanvas* c = bitmap->GetCanvas();
    c->GetBrush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, w, h));
    return bitmap;
}

// The smallest rectangle holding every pixel outside safe that is not white; Left > Right when
// there is none. Ink inside safe cannot stick out, so most of the picture is not looked at.
TRect outerInkBox(TBitmap& picture, const TRect& safe) {
    const int32_t width = picture.GetWidth(), height = picture.GetHeight();
    TRect ink = Rect(width, height, -1, -1);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(picture.ScanLine(y));
        const bool band = y < safe.Top || y >= safe.Bottom;
        for (int x = 0; x < width; ++x) {
            if (!band && x == safe.Left) x = safe.Right;
            if (x >= width || (row[x] & 0xFFFFFF) == kWhitePixel) continue;
            ink.Left = std::min(ink.Left, x), ink.Right = std::max(ink.Right, x);
            ink.Top = std::min(ink.Top, y), ink.Bottom = std::max(ink.Bottom, y);
        }
    }
    return ink;
}

// How far the ink reaches past the label inset on each side (0 where it stays inside).
TRect overflowOf(const TRect& ink, const PictureOptions& o) {
    if (ink.Left > ink.Right) return Rect(0, 0, 0, 0);
    return Rect(std::max(0, kLabelInset - ink.Left), std::max(0, kLabelInset - ink.Top),
                std::max(0, ink.Right - (o.width - 1 - kLabelInset)),
                std::max(0, ink.Bottom - (o.height - 1 - kLabelInset)));
}

bool allOnOnePoint(const Cstruct::TCTab& tab) {
    for (int i = 2; i <= tab.GetNAtoms(); ++i)
        if (tab.GetCoords(i, 1) != tab.GetCoords(1, 1) ||
            tab.GetCoords(i, 2) != tab.GetCoords(1, 2))
            return false;
    return true;
}

void useLabelFont(TCanvas& c, int32_t size) {
    c.GetFont()->SetName("Courier New");
    c.GetFont()->SetSize(size);
}

}  // namespace

void MirrorYForDisplay(Cstruct::TCTab& tab) {
    const int n = tab.GetNAtoms();
    if (n == 0) return;
    double lo = tab.GetCoords(1, 2), hi = lo;
    for (int i = 2; i <= n; ++i) {
        lo = std::min(lo, tab.GetCoords(i, 2));
        hi = std::max(hi, tab.GetCoords(i, 2));
    }
    for (int i = 1; i <= n; ++i)
        tab.SetCoords(i, 2, static_cast<float>(lo + hi - tab.GetCoords(i, 2)));
}

std::string PictureSizeProblem(const PictureOptions& options) {
    const int32_t most = options.smooth ? kPictureMaxSide / kSmoothFactor : kPictureMaxSide;
    if (options.width >= kPictureMinSide && options.height >= kPictureMinSide &&
        options.width <= most && options.height <= most)
        return {};
    return std::string(options.smooth ? "a smooth picture needs " : "") + "each side between " +
           std::to_string(kPictureMinSide) + " and " + std::to_string(most) + " pixels";
}

std::string PictureProblem(const Cstruct::TCTab& tab, const PictureOptions& options) {
    if (std::string problem = PictureSizeProblem(options); !problem.empty()) return problem;
    if (tab.GetNAtoms() > 1 && allOnOnePoint(tab)) return kNo2DCoordinates;
    return {};
}

StructurePicturer::StructurePicturer() : graph_(std::make_unique<TChemGraph>(nullptr)) {
    // The display never shows itself here; without this every change of the structure (each
    // atom mirrored on loading) would paint the whole display once more.
    graph_->SetSuppressPaint(true);
}

StructurePicturer::~StructurePicturer() = default;

// Draws the structure fitted into box (picture pixels) on a canvas whose picture starts at
// (pad, pad); the fit returned is in picture pixels.
StructurePicturer::Fit StructurePicturer::DrawInBox(TCanvas& canvas, const PictureOptions& o,
                                                    const TRect& box, int32_t pad) {
    const Cstruct::TCTab& tab = *graph_->GetStructure();
    Fit f;
    if (tab.GetNAtoms() == 1) {
        f.fontSize = kLoneAtomFontSize;
        f.xOffset = (box.Left + box.Right) / 2 - tab.GetCoords(1, 1);
        f.yOffset = (box.Top + box.Bottom) / 2 - tab.GetCoords(1, 2);
        useLabelFont(canvas, f.fontSize);
        graph_->DrawMolRaw(o.mode, f.scale, f.xOffset + pad, f.yOffset + pad, false, &canvas);
        return f;
    }
    graph_->ShowMoleculeInABox(&canvas, o.mode, box.Left + pad, box.Top + pad, box.Right + pad,
                               box.Bottom + pad, kPictureMaxBondLength);
    f.scale = graph_->GetDrawScale();
    f.xOffset = graph_->GetDrawXOffset() - pad;
    f.yOffset = graph_->GetDrawYOffset() - pad;
    f.fontSize = canvas.GetFont()->GetSize();
    return f;
}

// Draws on trial, a canvas kPad larger on each side, to see where the labels end, and moves the
// sides of the box in by what reaches past the label inset, until everything stays inside. The
// last drawing stays on trial.
StructurePicturer::Fit StructurePicturer::FitLabelsIn(const PictureOptions& o, TBitmap& trial) {
    TCanvas& canvas = *trial.GetCanvas();
    const TRect safe = Rect(kPad + kLabelInset, kPad + kLabelInset, kPad + o.width - kLabelInset,
                            kPad + o.height - kLabelInset);
    TRect box =
        Rect(kPictureMargin, kPictureMargin, o.width - kPictureMargin, o.height - kPictureMargin);
    Fit fit;
    for (int round = 0; round < kFitRounds; ++round) {
        canvas.GetBrush()->SetColor(clWhite);
        canvas.FillRect(Rect(0, 0, trial.GetWidth(), trial.GetHeight()));
        fit = DrawInBox(canvas, o, box, kPad);
        TRect ink = outerInkBox(trial, safe);
        OffsetRect(ink, -kPad, -kPad);
        const TRect out = overflowOf(ink, o);
        const TRect next = Rect(box.Left + out.Left, box.Top + out.Top, box.Right - out.Right,
                                box.Bottom - out.Bottom);
        // A picture too small for its labels keeps the last box that still has room.
        if (next == box || next.Left >= next.Right || next.Top >= next.Bottom) break;
        box = next;
    }
    return fit;
}

namespace {

// The picture out of the middle of the trial canvas.
std::unique_ptr<TBitmap> exactPicture(const PictureOptions& o, TBitmap& trial) {
    auto bitmap = std::make_unique<TBitmap>(o.width, o.height);
    bitmap->GetCanvas()->CopyRect(Rect(0, 0, o.width, o.height), trial.GetCanvas(),
                                  Rect(kPad, kPad, kPad + o.width, kPad + o.height));
    return bitmap;
}

}  // namespace

// The exact picture's fit, font and pen, all kSmoothFactor times larger, then reduced. The
// centre of exact pixel x lies at kSmoothFactor * x + kSmoothFactor / 2 in the large picture.
std::unique_ptr<TBitmap> StructurePicturer::SmoothPicture(const PictureOptions& o, const Fit& f) {
    constexpr int32_t k = kSmoothFactor;
    auto large = whiteBitmap(o.width * k, o.height * k);
    TCanvas* c = large->GetCanvas();
    useLabelFont(*c, f.fontSize * k);
    c->GetPen()->SetWidth(k);
    const double centre = (k - 1) / 2.0;
    graph_->DrawMolRaw(o.mode, f.scale * k, f.xOffset * k + centre, f.yOffset * k + centre, false,
                       c);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->ReduceFrom(*large, k);
    return bitmap;
}

std::unique_ptr<TBitmap> StructurePicturer::Draw(const Cstruct::TCTab& tab,
                                                 const PictureOptions& options) {
    if (!PictureProblem(tab, options).empty()) return nullptr;
    Cstruct::TCTab& shown = *graph_->GetStructure();
    shown.CopyFrom(tab);
    MirrorYForDisplay(shown);
    const auto trial = whiteBitmap(options.width + 2 * kPad, options.height + 2 * kPad);
    const Fit fit = FitLabelsIn(options, *trial);
    return options.smooth ? SmoothPicture(options, fit) : exactPicture(options, *trial);
}

std::vector<uint8_t> StructurePicturer::Png(const Cstruct::TCTab& tab,
                                            const PictureOptions& options) {
    const std::unique_ptr<TBitmap> bitmap = Draw(tab, options);
    return bitmap ? bitmap->SaveToPngBytes() : std::vector<uint8_t>();
}

}  // namespace qel::Molpicture
