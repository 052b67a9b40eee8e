// The palette pictures of the QEL-Chem components, drawn at 24 x 24.

#include "platform/graphics/resources.h"

namespace qel {
namespace {

void ball(TCanvas& c, TColor color, int32_t x, int32_t y) {
    c.GetPen()->SetColor(clBlack);
    c.GetBrush()->SetColor(color);
    c.Ellipse(x - 3, y - 3, x + 4, y + 4);
}

// The connection table holds a molecule without showing it: atoms and bonds as balls and
// sticks.
void paintCTab(TCanvas& c) {
    const TPoint atoms[] = {{5, 6}, {12, 11}, {19, 6}, {12, 19}};
    c.GetPen()->SetColor(clBlack);
    c.GetPen()->SetWidth(2);
    for (int32_t i : {0, 2, 3}) {
        c.MoveTo(atoms[1].X, atoms[1].Y);
        c.LineTo(atoms[i].X, atoms[i].Y);
    }
    c.GetPen()->SetWidth(1);
    ball(c, clWhite, atoms[0].X, atoms[0].Y);
    ball(c, 0x00404040, atoms[1].X, atoms[1].Y);
    ball(c, clRed, atoms[2].X, atoms[2].Y);
    ball(c, clBlue, atoms[3].X, atoms[3].Y);
}

// A sum formula with subscripts.
void paintMolForm(TCanvas& c) {
    DrawSmallText(c, 0, 5, "C", clBlack, 7, true);
    DrawSmallText(c, 6, 10, "6", clNavy, 5, false);
    DrawSmallText(c, 11, 5, "H", clBlack, 7, true);
    DrawSmallText(c, 18, 10, "6", clNavy, 5, false);
}

// A structure diagram in its frame: a ring with a substituent.
void paintChemGraph(TCanvas& c) {
    c.GetBrush()->SetColor(clWhite);
    c.GetPen()->SetColor(clGray);
    c.Rectangle(1, 1, 23, 23);
    const TPoint ring[] = {{9, 5}, {15, 8}, {15, 15}, {9, 18}, {3, 15}, {3, 8}};
    c.GetPen()->SetColor(clBlack);
    c.GetBrush()->SetStyle(bsClear);
    c.Polygon(ring);
    c.GetBrush()->SetStyle(bsSolid);
    c.MoveTo(5, 10);
    c.LineTo(5, 14);
    c.MoveTo(11, 16);
    c.LineTo(14, 14);
    c.MoveTo(15, 8);
    c.LineTo(19, 5);
    DrawSmallText(c, 16, 1, "O", clRed, 6, true);
}

const bool registered = RegisterPaletteBitmap("TCTab", paintCTab) &&
                        RegisterPaletteBitmap("TMolForm", paintMolForm) &&
                        RegisterPaletteBitmap("TChemGraph", paintChemGraph);

}  // namespace
}  // namespace qel
