// The palette pictures of the platform's standard controls, drawn at 24 x 24, for a designer
// that offers these controls on a page of their own.

#include "platform/graphics/resources.h"

namespace qel {
namespace {

// The light grey used for raised faces: the button, the memo's scroll strip, the combo's button
// and the grid's fixed cells.
constexpr TColor face = 0x00E0E0E0;

// Fills one row of pixels at y, from x1 up to x2, with the brush. For example, hline(c, clBlack,
// 15, 16, 8) covers a single pixel.
void hline(TCanvas& c, TColor color, int32_t x1, int32_t x2, int32_t y) {
    c.GetBrush()->SetColor(color);
    c.FillRect(Rect(x1, y, x2, y + 1));
}

// A filled triangle pointing down, with its base cx - 2..cx + 2 on row top and its tip two rows
// lower.
void downArrow(TCanvas& c, int32_t cx, int32_t top) {
    c.GetBrush()->SetColor(clBlack);
    c.GetPen()->SetColor(clBlack);
    c.Polygon({Point(cx - 2, top), Point(cx + 2, top), Point(cx, top + 2)});
}

void paintButton(TCanvas& c) {
    DrawBevelBox(c, Rect(1, 5, 23, 19), face, false);
    DrawSmallText(c, 6, 7, "OK", clBlack, 6, true);
}

void paintLabel(TCanvas& c) { DrawSmallText(c, 5, 1, "A", clNavy, 13, true); }

void paintEdit(TCanvas& c) {
    DrawBevelBox(c, Rect(1, 6, 23, 18), clWhite, true);
    DrawSmallText(c, 3, 7, "ab", clBlack, 6, true);
    // The caret after the text is a one-pixel black column in x 15, covering rows 8 to 15.
    hline(c, clBlack, 15, 16, 8);
    c.GetBrush()->SetColor(clBlack);
    c.FillRect(Rect(15, 8, 16, 16));
}

void paintMemo(TCanvas& c) {
    DrawBevelBox(c, Rect(1, 1, 23, 23), clWhite, true);
    // Rows y = 4, 7, 10, 13, 16, 19; odd rows stop at 13 and even rows at 16, so the text lines
    // alternate in length.
    for (int32_t y = 4; y < 20; y += 3) hline(c, clGray, 3, y % 2 ? 13 : 16, y);
    // A scroll strip at the right edge, with a grey thumb over rows 6 to 10.
    c.GetBrush()->SetColor(face);
    c.FillRect(Rect(18, 2, 22, 22));
    c.GetBrush()->SetColor(clGray);
    c.FillRect(Rect(18, 6, 22, 11));
}

void paintCheckBox(TCanvas& c) {
    DrawBevelBox(c, Rect(2, 6, 13, 17), clWhite, true);
    c.GetPen()->SetColor(clBlack);
    // The tick is drawn two pixels wide; the width goes back to 1 before the caption lines, since
    // later drawing uses the same pen.
    c.GetPen()->SetWidth(2);
    c.Polyline({Point(4, 11), Point(7, 14), Point(11, 8)});
    c.GetPen()->SetWidth(1);
    hline(c, clBlack, 15, 22, 10);
    hline(c, clBlack, 15, 20, 13);
}

void paintComboBox(TCanvas& c) {
    DrawBevelBox(c, Rect(1, 6, 23, 18), clWhite, true);
    hline(c, clGray, 3, 12, 11);
    // The drop-down button is a raised face inside the white field, with the arrow centred on it.
    DrawBevelBox(c, Rect(15, 8, 22, 16), face, false);
    downArrow(c, 18, 11);
}

void paintSpeedButton(TCanvas& c) {
    DrawBevelBox(c, Rect(2, 2, 22, 22), face, false);
    c.GetBrush()->SetColor(clYellow);
    // A yellow bolt outlined in a dark pen on a raised square.
    c.GetPen()->SetColor(0x00006080);
    c.Polygon(
        {Point(13, 4), Point(7, 13), Point(11, 13), Point(9, 20), Point(16, 10), Point(12, 10)});
}

// White cells, with a face-coloured top row and left column as the fixed cells, and grey rules at
// rows 7, 12, 17 and columns 7, 15. withText fills the cells with short black lines; otherwise it
// fills them with coloured blocks.
void paintGrid(TCanvas& c, bool withText) {
    c.GetBrush()->SetColor(clWhite);
    c.FillRect(Rect(1, 2, 23, 22));
    c.GetBrush()->SetColor(face);
    c.FillRect(Rect(1, 2, 23, 7));
    c.FillRect(Rect(1, 2, 7, 22));
    for (int32_t y : {7, 12, 17}) hline(c, clGray, 1, 23, y);
    c.GetBrush()->SetColor(clGray);
    for (int32_t x : {7, 15}) c.FillRect(Rect(x, 2, x + 1, 22));
    c.FrameRect(Rect(1, 2, 23, 22));
    if (withText) {
        for (int32_t y : {9, 14, 19}) hline(c, clBlack, 9, 14, y);
        for (int32_t y : {9, 14, 19}) hline(c, clBlack, 17, 21, y);
    } else {
        c.GetBrush()->SetColor(clRed);
        c.FillRect(Rect(9, 8, 14, 12));
        c.GetBrush()->SetColor(clBlue);
        c.FillRect(Rect(17, 13, 22, 17));
        c.GetBrush()->SetColor(clLime);
        c.FillRect(Rect(9, 18, 14, 22));
    }
}

void paintDateTimePicker(TCanvas& c) {
    c.GetBrush()->SetColor(clWhite);
    c.GetPen()->SetColor(clBlack);
    c.Rectangle(3, 4, 21, 21);
    c.GetBrush()->SetColor(clRed);
    c.FillRect(Rect(4, 5, 20, 9));
    // Dashes for days: columns x = 6, 9, 12, 15, 18 and rows y = 11, 14, 17. The dash at (12, 14)
    // is red, marking one day.
    for (int32_t y = 11; y < 20; y += 3)
        for (int32_t x = 6; x < 19; x += 3)
            hline(c, y == 14 && x == 12 ? clRed : clGray, x, x + 2, y);
}

// Registration happens during static initialisation. Because of the && chain, registration stops
// at the first call that returns false.
const bool registered =
    RegisterPaletteBitmap("TButton", paintButton) && RegisterPaletteBitmap("TLabel", paintLabel) &&
    RegisterPaletteBitmap("TEdit", paintEdit) && RegisterPaletteBitmap("TMemo", paintMemo) &&
    RegisterPaletteBitmap("TCheckBox", paintCheckBox) &&
    RegisterPaletteBitmap("TComboBox", paintComboBox) &&
    RegisterPaletteBitmap("TSpeedButton", paintSpeedButton) &&
    RegisterPaletteBitmap("TStringGrid", [](TCanvas& c) { paintGrid(c, true); }) &&
    RegisterPaletteBitmap("TDrawGrid", [](TCanvas& c) { paintGrid(c, false); }) &&
    RegisterPaletteBitmap("TDateTimePicker", paintDateTimePicker);

}  // namespace
}  // namespace qel
