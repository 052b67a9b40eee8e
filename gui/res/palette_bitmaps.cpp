// The palette pictures of the QEL-Gui components, drawn at 24 x 24 so that each shows what the
// component looks like on a form.

#include "platform/graphics/resources.h"

namespace qel {
namespace {

void line(TCanvas& c, TColor color, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    c.GetPen()->SetColor(color);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

void fill(TCanvas& c, TColor color, const TRect& r) {
    c.GetBrush()->SetColor(color);
    c.FillRect(r);
}

// A number in an edit box with spin arrows.
void paintNumIO(TCanvas& c) {
    DrawBevelBox(c, Rect(1, 5, 23, 19), clWhite, true);
    DrawSmallText(c, 3, 7, "1.5", clBlack, 6, true);
    fill(c, clBlack, Rect(15, 7, 16, 17));
    c.GetBrush()->SetColor(clNavy);
    c.GetPen()->SetColor(clNavy);
    c.Polygon({Point(17, 11), Point(21, 11), Point(19, 8)});
    c.Polygon({Point(17, 13), Point(21, 13), Point(19, 16)});
}

// A value with its unit, as a label shows it.
void paintNumLab(TCanvas& c) {
    DrawSmallText(c, 2, 1, "x =", clNavy, 6, true);
    DrawBevelBox(c, Rect(1, 11, 23, 22), clWhite, true);
    DrawSmallText(c, 3, 12, "4.2", clBlack, 6, true);
}

// A fill running from one colour to another.
void paintGradFill(TCanvas& c) {
    for (int32_t x = 2; x < 22; ++x) {
        const int32_t t = (x - 2) * 255 / 19;
        fill(c, static_cast<TColor>(0xFF0000 | t << 8 | t), Rect(x, 3, x + 1, 21));
    }
    c.GetBrush()->SetColor(clBlack);
    c.FrameRect(Rect(1, 2, 23, 22));
}

// A list with a header row and report lines.
void paintReportList(TCanvas& c) {
    fill(c, clWhite, Rect(1, 2, 23, 22));
    DrawBevelBox(c, Rect(2, 3, 12, 8), 0x00D8D8D8, false);
    DrawBevelBox(c, Rect(12, 3, 22, 8), 0x00D8D8D8, false);
    for (int32_t y = 10; y < 21; y += 3) {
        line(c, y == 13 ? clNavy : clGray, 3, y, 10, y);
        line(c, y == 13 ? clNavy : clGray, 13, y, 20, y);
    }
    c.GetBrush()->SetColor(clGray);
    c.FrameRect(Rect(1, 2, 23, 22));
}

// Lit dots of a dot-matrix display on a dark panel.
void paintRasterLab(TCanvas& c) {
    fill(c, 0x00202020, Rect(1, 4, 23, 20));
    static const char* const rows[] = {".###..#.", "#...#.##", "#..##..#", "#.#.#..#",
                                       "##..#..#", "#...#..#", ".###..###"};
    for (int32_t r = 0; r < 7; ++r)
        for (int32_t k = 0; k < 8; ++k)
            c.SetPixel(3 + k * 2 + (k > 4 ? 1 : 0), 5 + r * 2,
                       rows[r][k] == '#' ? clLime : 0x00305030);
}

// A round scale with ticks and its needle.
void paintMeter(TCanvas& c) {
    c.GetPen()->SetColor(clBlack);
    c.GetBrush()->SetColor(clWhite);
    c.Pie(1, 2, 23, 24, 23, 13, 1, 13);
    c.GetPen()->SetColor(clRed);
    c.GetPen()->SetWidth(2);
    c.Arc(3, 4, 21, 22, 21, 9, 17, 5);
    c.GetPen()->SetWidth(1);
    const TPoint ticks[][2] = {{{3, 12}, {6, 12}},
                               {{5, 6}, {7, 8}},
                               {{12, 4}, {12, 7}},
                               {{19, 6}, {17, 8}},
                               {{21, 12}, {18, 12}}};
    for (const auto& t : ticks) line(c, clBlack, t[0].X, t[0].Y, t[1].X, t[1].Y);
    line(c, clNavy, 12, 13, 17, 6);
    line(c, clNavy, 11, 13, 16, 6);
    fill(c, clBlack, Rect(10, 12, 14, 14));
}

// A sunken bar half filled with blocks.
void paintProgBar(TCanvas& c) {
    DrawBevelBox(c, Rect(1, 7, 23, 17), clWhite, true);
    for (int32_t x = 3; x < 14; x += 4) fill(c, clNavy, Rect(x, 9, x + 3, 15));
    DrawSmallText(c, 15, 7, "%", clBlack, 6, false);
}

// A grid of colour swatches, one framed as chosen.
void paintColSel(TCanvas& c) {
    static const TColor colors[] = {clRed,     clYellow, clLime,  0x00FF8000, clBlue,
                                    clFuchsia, clBlack,  clWhite, 0x000080FF};
    for (int32_t i = 0; i < 9; ++i) {
        const TRect r = Bounds(2 + (i % 3) * 7, 2 + (i / 3) * 7, 6, 6);
        fill(c, colors[i], r);
        c.GetBrush()->SetColor(clGray);
        c.FrameRect(r);
    }
    c.GetBrush()->SetColor(clBlack);
    c.FrameRect(Rect(8, 8, 16, 16));
}

// A table of numbers with a fixed header row and column.
void paintNTabEd(TCanvas& c) {
    fill(c, clWhite, Rect(1, 2, 23, 22));
    fill(c, 0x00D8D8D8, Rect(1, 2, 23, 7));
    fill(c, 0x00D8D8D8, Rect(1, 2, 6, 22));
    for (int32_t y = 7; y < 22; y += 5) line(c, clGray, 1, y, 23, y);
    for (int32_t x = 6; x < 23; x += 8) line(c, clGray, x, 2, x, 22);
    fill(c, clNavy, Rect(8, 9, 12, 11));
    fill(c, clNavy, Rect(16, 14, 21, 16));
    fill(c, clNavy, Rect(8, 19, 13, 21));
    c.GetBrush()->SetColor(clGray);
    c.FrameRect(Rect(1, 2, 23, 22));
}

// Four small pictures side by side, one of them selected.
void paintThumbnails(TCanvas& c) {
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t x = 2 + (i % 2) * 11, y = 2 + (i / 2) * 11;
        fill(c, i == 1 ? clNavy : clWhite, Rect(x, y, x + 9, y + 9));
        fill(c, 0x00F0C080, Rect(x + 1, y + 1, x + 8, y + 5));
        fill(c, 0x00308030, Rect(x + 1, y + 5, x + 8, y + 8));
        fill(c, clYellow, Rect(x + 5, y + 2, x + 7, y + 4));
    }
}

const bool registered = RegisterPaletteBitmap("TNumIO", paintNumIO) &&
                        RegisterPaletteBitmap("TNumLab", paintNumLab) &&
                        RegisterPaletteBitmap("TGradFill", paintGradFill) &&
                        RegisterPaletteBitmap("TReportListView", paintReportList) &&
                        RegisterPaletteBitmap("TRasterLab", paintRasterLab) &&
                        RegisterPaletteBitmap("TMeter", paintMeter) &&
                        RegisterPaletteBitmap("TProgBar", paintProgBar) &&
                        RegisterPaletteBitmap("TColSel", paintColSel) &&
                        RegisterPaletteBitmap("TNTabEd", paintNTabEd) &&
                        RegisterPaletteBitmap("TThumbnails", paintThumbnails);

}  // namespace
}  // namespace qel
