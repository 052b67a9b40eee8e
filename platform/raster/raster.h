#pragma once
// The pixel engine: one 32-bit surface, the drawing state of a device context and the
// primitives that the canvas maps onto. Coordinates given to the primitives are logical; the
// context's origin moves them onto the surface and its clip rectangle limits every write.

#include <cstdint>
#include <span>
#include <vector>

namespace qel::raster {

// Pixels are 0x00RRGGBB words (bytes B, G, R, 0 in memory), rows top-down.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // Keeps the top-left part; new pixels get fill.
    void resize(int w, int h, uint32_t fill);
    uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// Colours of the outside world are 0x00BBGGRR; the surface stores 0x00RRGGBB.
constexpr uint32_t toPixel(uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
constexpr uint32_t toRgb(uint32_t pixel) { return toPixel(pixel); }
constexpr uint32_t kPixelMask = 0x00FFFFFF;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    Rect intersect(const Rect& o) const;
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

struct Point {
    int x = 0;
    int y = 0;
};

struct PointF {
    double x = 0;
    double y = 0;
};

enum class PenStyle : uint8_t { solid, dash, dot, dashDot, dashDotDot, clear, insideFrame };
enum class BrushStyle : uint8_t {
    solid,
    clear,
    horizontal,
    vertical,
    fdiagonal,
    bdiagonal,
    cross,
    diagCross
};

// A binary raster operation for one colour: D' = (D & andMask) ^ xorMask.
struct Mix {
    uint32_t andMask = 0;
    uint32_t xorMask = 0;
    bool isCopy() const { return andMask == 0; }
    uint32_t apply(uint32_t d) const { return ((d & andMask) ^ xorMask) & kPixelMask; }
};
// code is the platform's binary raster operation 1 (black) .. 16 (white); 13 copies the pen.
Mix makeMix(int code, uint32_t pixel);
constexpr int kRopCopyPen = 13;

struct Dc {
    Surface* surface = nullptr;
    int originX = 0;  // logical (0, 0) lies at surface (originX, originY)
    int originY = 0;
    Rect clip;  // surface coordinates, inside the surface
    uint32_t penPixel = 0;
    int penWidth = 1;
    PenStyle penStyle = PenStyle::solid;
    int rop2 = kRopCopyPen;
    uint32_t brushPixel = 0xFFFFFF;
    BrushStyle brushStyle = BrushStyle::solid;
    int curX = 0;  // logical pen position
    int curY = 0;
    bool winding = false;

    bool penVisible() const { return penStyle != PenStyle::clear; }
    bool brushVisible() const { return brushStyle != BrushStyle::clear; }
};

// The paint of one filled area: a mix, and for hatched brushes the pattern (transparent gaps).
struct Paint {
    Mix mix;
    const uint8_t* hatch = nullptr;  // 8 rows of 8 bits, aligned to the surface, or null
};
Paint brushPaint(const Dc& dc);
Paint penPaint(const Dc& dc);

// Fills surface pixels [x0, x1) of surface row y (already clipped).
void fillSpan(Surface& s, int y, int x0, int x1, const Paint& paint);
// Fills a logical span, clipping it.
void fillLogicalSpan(Dc& dc, int y, int x0, int x1, const Paint& paint);

// Lines (raster_lines.cpp).
void moveTo(Dc& dc, int x, int y);
void lineTo(Dc& dc, int x, int y);
void polyline(Dc& dc, std::span<const Point> pts);
// One cosmetic or wide line in the current pen; dashPos carries the dash phase along a path.
void penLine(Dc& dc, Point a, Point b, bool lastPixel, int& dashPos);
void setPixel(Dc& dc, int x, int y, uint32_t pixel);
bool getPixel(const Dc& dc, int x, int y, uint32_t& pixel);

// Areas (raster_shapes.cpp, raster_polygon.cpp).
void rectangle(Dc& dc, int x1, int y1, int x2, int y2);
void fillRect(Dc& dc, Rect r, const Paint& paint);
void frameRect(Dc& dc, Rect r, const Paint& paint);
void ellipse(Dc& dc, int x1, int y1, int x2, int y2);
void roundRect(Dc& dc, int x1, int y1, int x2, int y2, int w, int h);
enum class ArcKind : uint8_t { arc, pie, chord };
void arc(Dc& dc, ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
void polygon(Dc& dc, std::span<const Point> pts);
// Fills the polygon's interior (pixel centres inside, right and bottom edges left out).
void fillPolygon(Dc& dc, std::span<const Point> pts, bool winding, const Paint& paint);

// Fills the polygon (logical coordinates, non-zero rule for shapes that do not overlap
// themselves) with anti-aliased edges: each pixel blends pixel by the share of its area inside
// (raster_aa.cpp). Pixel centres lie at half coordinates.
void fillPolygonSmooth(Dc& dc, std::span<const PointF> pts, uint32_t pixel);

// Stretch modes: how source pixels that fall onto one destination pixel combine.
constexpr int kStretchAnd = 1;
constexpr int kStretchOr = 2;
constexpr int kStretchDelete = 3;
constexpr int kStretchHalftone = 4;

// Block transfers (raster_blit.cpp). rop is the ternary raster operation code; the pattern is
// the brush. Source rectangles are clipped to the source surface.
void bitBlt(Dc& dc, int x, int y, int w, int h, const Surface& src, int sx, int sy, uint32_t rop);
void stretchBlt(Dc& dc, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw,
                int sh, uint32_t rop, int stretchMode);
void patBlt(Dc& dc, Rect r, uint32_t rop);
// Copies the whole of src scaled into the logical rectangle, leaving out pixels of colour key.
void transparentBlt(Dc& dc, int x, int y, int w, int h, const Surface& src, uint32_t key);

// Blends an 8-bit coverage mask (pitch bytes a row) at logical (x, y) in colour pixel; clip is
// an extra logical clip rectangle or null.
void blendMask(Dc& dc, int x, int y, const uint8_t* mask, int w, int h, int pitch, uint32_t pixel,
               const Rect* clip);

}  // namespace qel::raster
