// Drawing a structure: bonds with their label boxes, labels with hydrogens and charges.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chem/cdata.h"
#include "chem/chemgrph.h"
#include "platform/core/rtl.h"

namespace qel::Chemgrph {

namespace {

// 2^24, tighter than the Integer range: every product of two pixels stays within 64 bits.
constexpr int32_t kPixelLimit = 1 << 24;

int32_t toPixel(double v) { return PixelRound(v, kPixelLimit); }

struct Segment {
    int32_t x1, y1, x2, y2;
};

// Moves both ends out of their label boxes (half-sizes w, h). Returns false when the boxes
// overlap so far that the shortened segment would point backwards.
bool shorten(Segment& s, int32_t w1, int32_t h1, int32_t w2, int32_t h2) {
    const int64_t dx0 = int64_t{s.x2} - s.x1, dy0 = int64_t{s.y2} - s.y1;
    if (dx0 > 0)
        w1 = -w1;
    else
        w2 = -w2;
    if (dy0 > 0)
        h1 = -h1;
    else
        h2 = -h2;
    if (s.x1 == s.x2) {
        s.y1 -= h1, s.y2 -= h2;
    } else if (s.y1 == s.y2) {
        s.x1 -= w1, s.x2 -= w2;
    } else if (w1 != 0 || h1 != 0 || w2 != 0 || h2 != 0) {
        // The end leaves its box through the left or right side when the slope is flatter than
        // the box's diagonal, else through the top or bottom.
        if (std::llabs(dx0 * h1) >= std::llabs(dy0 * w1)) {
            const double m = double(dy0) / double(dx0), c = s.y1 - s.x1 * m;
            s.y1 = toPixel((s.x1 - w1) * m + c), s.x1 -= w1;
        } else {
            const double m = double(dx0) / double(dy0), c = s.x1 - s.y1 * m;
            s.x1 = toPixel((s.y1 - h1) * m + c), s.y1 -= h1;
        }
        const int64_t dx = int64_t{s.x2} - s.x1, dy = int64_t{s.y2} - s.y1;
        if (std::llabs(dx * h2) >= std::llabs(dy * w2)) {
            if (dx != 0) {
                const double m = double(dy) / double(dx), c = s.y2 - s.x2 * m;
                s.y2 = toPixel((s.x2 - w2) * m + c), s.x2 -= w2;
            }
        } else if (dy != 0) {
            const double m = double(dx) / double(dy), c = s.x2 - s.y2 * m;
            s.x2 = toPixel((s.y2 - h2) * m + c), s.y2 -= h2;
        }
    }
    return (int64_t{s.x2} - s.x1) * dx0 + (int64_t{s.y2} - s.y1) * dy0 >= 0;
}

void clampInto(Segment& s, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int32_t* x : {&s.x1, &s.x2}) *x = std::max(std::min(*x, right - 4), left + 4);
    for (int32_t* y : {&s.y1, &s.y2}) *y = std::max(std::min(*y, bottom - 4), top + 4);
}

void line(TCanvas& c, const Segment& s, int32_t ox, int32_t oy) {
    c.MoveTo(s.x1 + ox, s.y1 + oy);
    c.LineTo(s.x2 + ox, s.y2 + oy);
}

// Two lines at the perpendicular offset of length k, symmetric about the bond axis.
void parallelPair(TCanvas& c, const Segment& s, double k) {
    const int64_t dx = int64_t{s.x2} - s.x1, dy = int64_t{s.y2} - s.y1;
    int64_t u = dy, v = -dx;
    if (dx * dy < 0) u = -dy, v = dx;
    const float len = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    int32_t ox = 0, oy = 0;
    if (len != 0) {
        ox = static_cast<int32_t>(Round(double(u) * k / len));
        oy = static_cast<int32_t>(Round(double(v) * k / len));
    }
    line(c, s, ox, oy);
    line(c, s, -ox, -oy);
}

// The spacing of multiple bonds grows with the pen, so a picture drawn with a wider pen at a
// larger scale (to be reduced afterwards) keeps the lines of a double bond apart.
void drawBondLines(TCanvas& c, const Segment& s, uint8_t type) {
    const int32_t width = std::max(c.GetPen()->GetWidth(), 1);
    switch (type) {
        case Cstruct::btSingle:
            line(c, s, 0, 0);
            break;
        case Cstruct::btDouble:
            parallelPair(c, s, 1.65 * width);
            break;
        case Cstruct::btTriple:
            line(c, s, 0, 0);
            parallelPair(c, s, 3.0 * width);
            break;
        case Cstruct::btAromatic:
            // A dashed line is drawn one pixel wide; the caller's pen width comes back after it.
            c.GetPen()->SetWidth(1);
            c.GetPen()->SetStyle(psDash);
            line(c, s, 0, 0);
            c.GetPen()->SetStyle(psSolid);
            c.GetPen()->SetWidth(width);
            break;
        default:
            break;
    }
}

const char* chargeSuffix(int charge) { return charge == -1 ? "-" : charge == 1 ? "+" : ""; }

// The label suffix (hydrogens and charge) for atomic number z, bond key k and the charge. A
// charge of one that the hydrogen rows of N, P, O and S do not cover (O+ and S+ with three bonds,
// N+ with aromatic bonds) still shows as its sign, as for every other element: a label never
// hides a charge the table holds.
const char* labelSuffix(int z, int k, int charge) {
    if (z == 7 || z == 15) {
        switch (k) {
            case -9:
                return "H-";
            case -8:
            case -7:
                return "-";
            case 0:
                return "H3";
            case 1:
                return "H2";
            case 2:
                return "H";
            case 10:
                return "H4+";
            case 11:
                return "H3+";
            case 12:
                return "H2+";
            case 13:
                return "H+";
            case 14:
                return "+";
            default:
                return chargeSuffix(charge);
        }
    }
    if (z == 8 || z == 16) {
        switch (k) {
            case -9:
            case -8:
                return "-";
            case 1:
                return "H";
            case 11:
                return "H2+";
            case 12:
                return "H+";
            default:
                return chargeSuffix(charge);
        }
    }
    return chargeSuffix(charge);
}

}  // namespace

int32_t TChemGraph::ConstructElemSymb(int32_t atom, std::string& symbol) const {
    const int charge = FCTab->GetCharge(atom);
    int k = 10 * charge;
    for (int slot = 1, n = FCTab->GetNBonds(atom); slot <= n; ++slot)
        k += FCTab->GetTypConn(atom, slot);
    const int z = FCTab->GetAtNum(atom);
    symbol = Cdata::CElemSymb(z) + labelSuffix(z, k, charge);
    return static_cast<int32_t>(symbol.size());
}

int32_t TChemGraph::LabelLength(int32_t atom, TCGDispMode mode) const {
    std::string symbol;
    switch (mode) {
        case dmSkeleton:
            return FCTab->GetCharge(atom) != 0 ? ConstructElemSymb(atom, symbol) : 0;
        case dmHeteroOnly:
            return FCTab->GetAtNum(atom) != 6 || FCTab->GetCharge(atom) != 0
                       ? ConstructElemSymb(atom, symbol)
                       : 0;
        case dmAllAtoms:
            return ConstructElemSymb(atom, symbol);
        default:
            return atom > 9 ? 2 : 1;
    }
}

void TChemGraph::DrawConnections(int32_t atom, bool onceOnly, TCGDispMode mode, double scale,
                                 double xOffset, double yOffset, bool useClip, TCanvas* canvas) {
    if (!canvas || atom < 1 || atom > FCTab->GetNAtoms()) return;
    const int32_t h = canvas->GetFont()->GetSize() / 2 + 1;
    for (int slot = 1; slot <= Cstruct::MaxConn; ++slot) {
        const int32_t b = FCTab->GetConnTo(atom, slot);
        // A slot naming an atom outside the table would draw a bond to nowhere.
        if (b == 0 || b > FCTab->GetNAtoms()) continue;
        if (onceOnly && atom >= b) continue;
        const int32_t na = LabelLength(atom, mode), nb = LabelLength(b, mode);
        Segment s{toPixel(FCTab->GetCoords(atom, 1) * scale + xOffset),
                  toPixel(FCTab->GetCoords(atom, 2) * scale + yOffset),
                  toPixel(FCTab->GetCoords(b, 1) * scale + xOffset),
                  toPixel(FCTab->GetCoords(b, 2) * scale + yOffset)};
        const bool samePoint = s.x1 == s.x2 && s.y1 == s.y2;
        if (!samePoint && !shorten(s, h * na, na ? h : 0, h * nb, nb ? h : 0)) continue;
        if (useClip)
            clampInto(s, FClipBoundary[diLeft], FClipBoundary[diTop], FClipBoundary[diRight],
                      FClipBoundary[diBottom]);
        drawBondLines(*canvas, s, FCTab->GetTypConn(atom, slot));
    }
}

void TChemGraph::DispElemSymb(int32_t atom, TCGDispMode mode, double scale, double xOffset,
                              double yOffset, bool useClip, TCanvas* canvas) {
    if (!canvas || atom < 1 || atom > FCTab->GetNAtoms()) return;
    const int32_t x = toPixel(FCTab->GetCoords(atom, 1) * scale + xOffset);
    const int32_t y = toPixel(FCTab->GetCoords(atom, 2) * scale + yOffset);
    // Labels near the clip boundary are left out rather than cut.
    if (useClip && !(FClipBoundary[diLeft] + 40 < x && x < FClipBoundary[diRight] - 40 &&
                     FClipBoundary[diTop] + 40 < y && y < FClipBoundary[diBottom] - 40))
        return;
    std::string text;
    if (mode == dmNumbers)
        text = IntToStr(atom);
    else
        ConstructElemSymb(atom, text);
    const int32_t hh = canvas->TextHeight(text) / 2, hw = canvas->TextWidth(text) / 2;
    const uint32_t word = FCTab->GetAtomEntries(atom).DisplayWord;
    TFont& font = *canvas->GetFont();
    const TColor color = word & dwDefaultColor ? FColorStructure : word & dwColorMask;
    font.SetColor(color);
    TFontStyles style = word & dwBold ? TFontStyles{fsBold} : TFontStyles{};
    style = word & dwItalic ? style + fsItalic : style - fsItalic;
    font.SetStyle(style);
    if (word & dwInverse) {
        canvas->GetBrush()->SetColor(color);
        font.SetColor(FColorBkg);
        canvas->GetBrush()->SetStyle(bsSolid);
    } else {
        canvas->GetBrush()->SetStyle(bsClear);
    }
    const bool draws = mode == dmAllAtoms || mode == dmNumbers ||
                       (mode == dmHeteroOnly && FCTab->GetAtNum(atom) != 6);
    if (draws) canvas->TextOut(x - hw, y - hh, text);
}

bool TChemGraph::ShowsLabel(int32_t atom, TCGDispMode mode) const {
    const bool lone = FCTab->GetNBonds(atom) == 0, charged = FCTab->GetCharge(atom) != 0;
    switch (mode) {
        case dmSkeleton:
            return lone || charged;
        case dmHeteroOnly:
            return FCTab->GetAtNum(atom) != 6 || lone || charged;
        default:
            return true;
    }
}

void TChemGraph::DrawMolRaw(TCGDispMode mode, double scale, double xOffset, double yOffset,
                            bool useClip, TCanvas* canvas) {
    FScale = scale, FXOffset = xOffset, FYOffset = yOffset;
    if (!canvas) return;
    TPen& pen = *canvas->GetPen();
    TBrush& brush = *canvas->GetBrush();
    const TBrushStyle brushStyle = brush.GetStyle();
    const TColor penColor = pen.GetColor(), brushColor = brush.GetColor();
    const TColor fontColor = canvas->GetFont()->GetColor();
    const TPenMode penMode = pen.GetMode();
    pen.SetColor(FColorStructure);
    pen.SetMode(pmCopy);
    brush.SetStyle(bsClear);
    canvas->GetFont()->SetColor(FColorStructure);
    const int32_t n = FCTab->GetNAtoms();
    for (int32_t a = 1; a <= n; ++a) {
        TCGDispMode bondMode = mode;
        if (mode == dmSkeleton && (FCTab->GetNBonds(a) == 0 || FCTab->GetCharge(a) != 0))
            bondMode = dmHeteroOnly;
        DrawConnections(a, true, bondMode, scale, xOffset, yOffset, useClip, canvas);
    }
    for (int32_t a = 1; a <= n; ++a)
        if (ShowsLabel(a, mode))
            DispElemSymb(a, mode == dmNumbers ? dmNumbers : dmAllAtoms, scale, xOffset, yOffset,
                         useClip, canvas);
    brush.SetStyle(brushStyle);
    pen.SetColor(penColor);
    brush.SetColor(brushColor);
    canvas->GetFont()->SetColor(fontColor);
    pen.SetMode(penMode);
}

}  // namespace qel::Chemgrph
