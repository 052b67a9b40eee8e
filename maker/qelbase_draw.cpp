/*
 * Draws frames, rectangles and 9 x 9 marks using MoveTo/LineTo, Polyline and Arc. The line helper
 * stretches each segment one pixel so its end point is painted. edge paints one rectangular ring
 * in two colours, and DrawFrame stacks one or two rings inward under a temporary 1-pixel solid
 * pen. closed turns a point list into a closed polyline.
 */
#include "maker/qelbase.h"
#include "platform/graphics/graphics.h"

namespace qel::Qelbase {

namespace {

// A line through both end points; every line drawn here is straight or diagonal, so one more
// step in its direction takes in the end point.
void line(TCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    c.MoveTo(x1, y1);
    if (x1 == x2 && y1 == y2) {
        c.LineTo(x1 + 1, y1);  // a single pixel
        return;
    }
    // Each coordinate moves one step further in its direction of travel. For example, (2,5) to
    // (6,5) becomes LineTo(7,5), so pixel (6,5) is drawn too.
    c.LineTo(x2 + (x2 > x1) - (x2 < x1), y2 + (y2 > y1) - (y2 < y1));
}

// One ring of a frame: the top and left lines in topLeft, the bottom and right ones (with the
// two far corners) in bottomRight.
void edge(TCanvas& c, int32_t l, int32_t t, int32_t r, int32_t b, TColor topLeft,
          TColor bottomRight) {
    // An inverted ring draws nothing. This happens for the inner ring whenever the outer one is at
    // most 2 pixels wide or high.
    if (r < l || b < t) return;
    TPen& pen = *c.GetPen();
    if (r == l || b == t) {  // a ring one pixel thin is a single line
        pen.SetColor(bottomRight);
        line(c, l, t, r, b);
        return;
    }
    pen.SetColor(topLeft);
    // Starting at b - 1 and stopping LineTo short of (r, t) leaves both far corners to
    // bottomRight. Ending at t - 1 makes the right line include (r, t).
    c.MoveTo(l, b - 1);
    c.LineTo(l, t);
    c.LineTo(r, t);
    pen.SetColor(bottomRight);
    c.MoveTo(l, b);
    c.LineTo(r, b);
    c.LineTo(r, t - 1);
}

void closed(TCanvas& c, std::initializer_list<TPoint> pts) {
    std::vector<TPoint> path(pts);
    // Repeating the first point closes the outline, since Polyline only joins successive points.
    path.push_back(path.front());
    c.Polyline(path);
}

}  // namespace

void DrawFrame(TCanvas& Canvas, TFrameStyle Style, int32_t Left, int32_t Top, int32_t Right,
               int32_t Bottom, TColor ColHighlight, TColor ColLight, TColor ColShadow,
               TColor ColDark, TColor ColLine) {
    if (Style == fsNone || Style > fsEngraved) return;
    // The caller's pen is copied before being forced to width 1, solid and copy mode, and it is
    // assigned back at the end.
    TPen saved;
    saved.Assign(Canvas.GetPen());
    Canvas.GetPen()->SetWidth(1);
    Canvas.GetPen()->SetStyle(psSolid);
    Canvas.GetPen()->SetMode(pmCopy);
    const int32_t l = Left, t = Top, r = Right, b = Bottom;
    switch (Style) {
        case fsSimple:
            edge(Canvas, l, t, r, b, ColLine, ColLine);
            break;
        // Outer shadow over highlight and inner dark over light make the frame look sunk. fsRaised
        // uses the opposite roles, and fsEmbossed and fsEngraved draw the same colour pair in
        // opposite ring order.
        case fsLowered:
            edge(Canvas, l, t, r, b, ColShadow, ColHighlight);
            edge(Canvas, l + 1, t + 1, r - 1, b - 1, ColDark, ColLight);
            break;
        case fsRaised:
            edge(Canvas, l, t, r, b, ColLight, ColDark);
            edge(Canvas, l + 1, t + 1, r - 1, b - 1, ColHighlight, ColShadow);
            break;
        case fsEmbossed:
            edge(Canvas, l, t, r, b, ColHighlight, ColShadow);
            edge(Canvas, l + 1, t + 1, r - 1, b - 1, ColShadow, ColHighlight);
            break;
        default:  // fsEngraved
            edge(Canvas, l, t, r, b, ColShadow, ColHighlight);
            edge(Canvas, l + 1, t + 1, r - 1, b - 1, ColHighlight, ColShadow);
            break;
    }
    Canvas.GetPen()->Assign(&saved);
}

void DrawRectangle(TCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    if (X1 == X2 || Y1 == Y2) {  // a closed path without area would draw nothing
        line(Canvas, X1, Y1, X2, Y2);
        return;
    }
    closed(Canvas, {Point(X1, Y1), Point(X2, Y1), Point(X2, Y2), Point(X1, Y2)});
}

void DrawMarkOnCanvas(TCanvas& Canvas, uint8_t Mark, int32_t X, int32_t Y) {
    TCanvas& c = Canvas;
    const int32_t r = 4;
    switch (Mark) {
        case 0:
            line(c, X - r, Y - r, X + r, Y + r);
            line(c, X + r, Y - r, X - r, Y + r);
            break;
        case 1:
            line(c, X - r, Y, X + r, Y);
            line(c, X, Y - r, X, Y + r);
            break;
        case 2:
            DrawRectangle(c, X - r, Y - r, X + r, Y + r);
            break;
        case 3:
            closed(c, {Point(X, Y - r), Point(X + r, Y), Point(X, Y + r), Point(X - r, Y)});
            break;
        case 4:
            // The same start and end point, (X + r, Y), makes Arc trace the whole circle.
            c.Arc(X - r, Y - r, X + r + 1, Y + r + 1, X + r, Y, X + r, Y);
            break;
        case 5:
            closed(c, {Point(X, Y - r), Point(X + r, Y + r), Point(X - r, Y + r)});
            break;
        case 6:
            closed(c, {Point(X - r, Y - r), Point(X + r, Y - r), Point(X, Y + r)});
            break;
        case 7:
            // The short stroke runs down from (X - 4, Y) to (X - 1, Y + 3), and the long stroke
            // runs up from that shared corner to (X + 4, Y - 2).
            line(c, X - r, Y, X - 1, Y + 3);
            line(c, X - 1, Y + 3, X + r, Y - 2);
            break;
        case 8:
            // The star is the cross overlaid with the plus on the same centre.
            DrawMarkOnCanvas(c, 0, X, Y);
            DrawMarkOnCanvas(c, 1, X, Y);
            break;
        case 9:
            // Nine horizontal lines, rows Y - 4 to Y + 4, fill the square.
            for (int32_t y = Y - r; y <= Y + r; ++y) line(c, X - r, y, X + r, y);
            break;
        default:
            break;
    }
}

}  // namespace qel::Qelbase
