#pragma once
// The drawing vocabulary of the components: pens, brushes, fonts, canvases, bitmaps and pictures.
//
// Pixel rules of TCanvas (y grows downward):
// - Rectangle, Ellipse, RoundRect, Arc, Pie and Chord take a bounding box whose right and bottom
//   edges lie outside the figure; reversed corners are swapped first.
// - LineTo leaves out its end pixel; Polyline and Polygon draw every vertex once.
// - Arc, Pie and Chord run counter-clockwise on the screen from the ray through the first radial
//   point to the ray through the second; equal rays give the whole ellipse.
// - With a clear pen, Rectangle and Ellipse fill a box one pixel narrower and lower.
// - Pens wider than one pixel are solid, round and centred on the path. Thin pens draw lines,
//   rectangles and polygons dashed (dash 18/6, dot 3/3, dash-dot 9/6/3/6, dash-dot-dot
//   9/3/3/3/3/3 pixels; each LineTo starts the pattern afresh, Polyline and Polygon carry it
//   along), ellipses and arcs solid. The gaps take the brush colour while the brush is solid and
//   stay untouched otherwise.
// - Lines step like Bresenham's; ties are broken so that a line and its reverse cover the same
//   pixels. An ellipse covers the pixel centres inside the ellipse through the box's edge pixels.
// - Text is drawn on a box of the brush colour unless the brush style is bsClear. Glyphs are
//   anti-aliased against the destination; nothing else is.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/types.h"

namespace qel {

namespace raster {
struct Surface;
struct Dc;
}  // namespace raster

namespace fonts {
class Font;
}

class EInvalidGraphic : public Exception {
    using Exception::Exception;
};
class EInvalidGraphicOperation : public Exception {
    using Exception::Exception;
};

enum TPenStyle : uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};

// The 16 binary raster operations between pen (P) and destination (D).
enum TPenMode : uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

enum TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;

enum TPixelFormat : uint8_t {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};

// Ternary raster operations of block transfers (pattern = brush, source, destination).
using TCopyMode = uint32_t;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergeCopy = 0x00C000CA;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmPatCopy = 0x00F00021;
constexpr TCopyMode cmPatInvert = 0x005A0049;
constexpr TCopyMode cmPatPaint = 0x00FB0A09;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;
constexpr uint32_t BLACKNESS = cmBlackness;
constexpr uint32_t DSTINVERT = cmDstInvert;
constexpr uint32_t MERGECOPY = cmMergeCopy;
constexpr uint32_t MERGEPAINT = cmMergePaint;
constexpr uint32_t NOTSRCCOPY = cmNotSrcCopy;
constexpr uint32_t NOTSRCERASE = cmNotSrcErase;
constexpr uint32_t PATCOPY = cmPatCopy;
constexpr uint32_t PATINVERT = cmPatInvert;
constexpr uint32_t PATPAINT = cmPatPaint;
constexpr uint32_t SRCAND = cmSrcAnd;
constexpr uint32_t SRCCOPY = cmSrcCopy;
constexpr uint32_t SRCERASE = cmSrcErase;
constexpr uint32_t SRCINVERT = cmSrcInvert;
constexpr uint32_t SRCPAINT = cmSrcPaint;
constexpr uint32_t WHITENESS = cmWhiteness;

// Stretch modes: how StretchBlt combines source pixels that fall onto one destination pixel.
constexpr int BLACKONWHITE = 1;  // AND of the dropped pixels
constexpr int WHITEONBLACK = 2;  // OR of the dropped pixels
constexpr int COLORONCOLOR = 3;  // drops rows and columns
constexpr int HALFTONE = 4;      // averages
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int STRETCH_HALFTONE = HALFTONE;

// Base of pens, brushes and fonts: OnChange fires after every effective change.
class TGraphicsObject : public TPersistent {
  public:
    TNotifyEvent OnChange;

  protected:
    void Changed();
};

class TPen : public TGraphicsObject {
  public:
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t value);  // values below 1 count as 1
    TPenStyle GetStyle() const { return FStyle; }
    void SetStyle(TPenStyle value);
    TPenMode GetMode() const { return FMode; }
    void SetMode(TPenMode value);
    void Assign(TPersistent* Source) override;

  private:
    TColor FColor = clBlack;
    int32_t FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

class TBrush : public TGraphicsObject {
  public:
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);  // the style stays: a clear brush stays clear
    TBrushStyle GetStyle() const { return FStyle; }
    void SetStyle(TBrushStyle value);
    void Assign(TPersistent* Source) override;

  private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

// A logical font description, as read from a font and used to create one.
struct TLogFont {
    int32_t lfHeight = 0;       // < 0: character height in pixels, > 0: cell height
    int32_t lfWidth = 0;        // average character width, 0 for the face's own
    int32_t lfEscapement = 0;   // direction of the text, tenths of a degree counter-clockwise
    int32_t lfOrientation = 0;  // angle of each glyph; follows the escapement here
    int32_t lfWeight = 400;     // 400 normal, 700 bold
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = DEFAULT_CHARSET;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName;  // at most 31 characters
    friend bool operator==(const TLogFont&, const TLogFont&) = default;
};

// A font handle: an immutable logical description (what CreateFontIndirect returns).
using HFONT = std::shared_ptr<const TLogFont>;
HFONT CreateFontIndirect(const TLogFont& lf);
// Copies the description behind a handle; false for a null handle.
bool GetObject(const HFONT& font, TLogFont& lf);

class TFont : public TGraphicsObject {
  public:
    TFont();
    ~TFont() override;

    const std::string& GetName() const { return FName; }
    void SetName(const std::string& value);
    // Size in points at 96 pixels per inch; Height in pixels (negative: character height).
    int32_t GetSize() const;
    void SetSize(int32_t value);
    int32_t GetHeight() const { return FHeight; }
    void SetHeight(int32_t value);
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(TFontStyles value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    // Text direction in tenths of a degree, counter-clockwise.
    int32_t GetOrientation() const { return FOrientation; }
    void SetOrientation(int32_t value);
    TFontPitch GetPitch() const { return FPitch; }
    void SetPitch(TFontPitch value);
    TFontCharset GetCharset() const { return FCharset; }
    void SetCharset(TFontCharset value);
    int32_t GetPixelsPerInch() const { return 96; }

    // The logical description of this font, and a font made from a description (keeps Color).
    HFONT GetHandle() const;
    void SetHandle(const HFONT& value);
    void Assign(TPersistent* Source) override;

  private:
    friend struct GraphicsAccess;
    const fonts::Font& Realized() const;
    std::string FName = "MS Sans Serif";
    int32_t FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    int32_t FOrientation = 0;
    TFontPitch FPitch = fpDefault;
    TFontCharset FCharset = DEFAULT_CHARSET;
    int32_t FWidth = 0;  // average character width from a description, 0 for the face's own
    mutable std::shared_ptr<const fonts::Font> FRealized;
    mutable unsigned FGeneration = 0;  // of the font lookup FRealized came from
    void Modified();
};

class TCanvas;
class TBitmap;

// Anything that can be drawn on a canvas and stored in a file.
class TGraphic : public TPersistent {
  public:
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual void SetWidth(int32_t value) = 0;
    virtual void SetHeight(int32_t value) = 0;
    virtual bool Empty() const = 0;
    virtual bool GetTransparent() const { return FTransparent; }
    virtual void SetTransparent(bool value);
    virtual void LoadFromFile(const std::string& fileName) = 0;
    virtual void SaveToFile(const std::string& fileName) = 0;
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) = 0;
    // Draws the graphic scaled into rect of the canvas, honouring the canvas's copy mode.
    virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
    TNotifyEvent OnChange;

  protected:
    void Changed();
    bool FTransparent = false;
};

// A point between pixels, for the anti-aliased fill.
struct TPointF {
    double X = 0;
    double Y = 0;
};

// A canvas draws on the surface of a bitmap (its own bitmap's, or a parent's for a control).
// Pen, brush and font are realised into the pixel engine before each primitive.
class TCanvas : public TPersistent {
  public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Draw on target with logical (0, 0) at origin of the target, clipped to bounds (target
    // coordinates). A null target unbinds; drawing then raises EInvalidGraphicOperation.
    void SetTarget(TBitmap* target, TPoint origin, const TRect& bounds);
    // Bound to the whole of target, following its size.
    void SetTarget(TBitmap* target);
    TBitmap* GetTarget() const { return FTarget; }

    TPen* GetPen() { return &FPen; }
    TBrush* GetBrush() { return &FBrush; }
    TFont* GetFont() { return &FFont; }
    void SetPen(TPen* value) { FPen.Assign(value); }
    void SetBrush(TBrush* value) { FBrush.Assign(value); }
    void SetFont(TFont* value) { FFont.Assign(value); }
    TCopyMode GetCopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode value) { FCopyMode = value; }
    TPoint GetPenPos() const { return FPenPos; }
    void SetPenPos(TPoint value) { FPenPos = value; }
    // Returns the previous mode; HALFTONE averages, COLORONCOLOR drops rows and columns.
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return FStretchMode; }

    // The clip rectangle in logical coordinates.
    TRect GetClipRect() const;
    // Narrows the clip rectangle to its common part with r (logical coordinates).
    void IntersectClipRect(const TRect& r);
    // Back to the whole of the canvas's bounds.
    void ResetClipRect();

    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);  // the end pixel is left out
    void Polyline(std::span<const TPoint> points);
    void Polyline(std::initializer_list<TPoint> points) { Polyline(std::span(points)); }
    void Polygon(std::span<const TPoint> points);
    void Polygon(std::initializer_list<TPoint> points) { Polygon(std::span(points)); }
    // Fills the polygon in the brush colour with anti-aliased edges, each pixel blended by the
    // share of its area inside; pixel (x, y) spans [x, x + 1) x [y, y + 1). The pen is unused.
    void FillPolygonSmooth(std::span<const TPointF> points);
    // Fill rule of Polygon: alternate (default) or winding.
    void SetPolyFillWinding(bool winding) { FWinding = winding; }
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    void FillRect(const TRect& r);   // with the brush, ignoring the pen mode
    void FrameRect(const TRect& r);  // one-pixel border in the brush colour
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
             int32_t y4);
    void Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
             int32_t y4);
    void Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
               int32_t y4);

    // Pixels outside the canvas or its clip rectangle read as CLR_INVALID and are not written.
    TColor GetPixels(int32_t x, int32_t y);
    void SetPixels(int32_t x, int32_t y, TColor color);
    void SetPixel(int32_t x, int32_t y, TColor color) { SetPixels(x, y, color); }

    // (x, y) is the top-left corner of the text's box, turned with the font's orientation.
    // The pen position moves to (x + TextWidth, y).
    void TextOut(int32_t x, int32_t y, const std::string& text);
    // Text clipped to r; r is filled with the brush first unless the brush is clear.
    void TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text);
    int32_t TextWidth(const std::string& text);
    int32_t TextHeight(const std::string& text);  // the font's line height, for any text
    TSize TextExtent(const std::string& text);

    void Draw(int32_t x, int32_t y, TGraphic* graphic);
    void StretchDraw(const TRect& r, TGraphic* graphic);
    // Copies source rectangle of canvas into dest with the copy mode, scaling as needed.
    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
    void BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, TCanvas* source, int32_t sx, int32_t sy,
                uint32_t rop);
    // Negative widths or heights mirror; the canvas's stretch mode combines pixels.
    void StretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, TCanvas* source, int32_t sx,
                    int32_t sy, int32_t sw, int32_t sh, uint32_t rop);

    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

  protected:
    void Changing();
    void Changed();

  private:
    friend class TBitmap;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TCopyMode FCopyMode = cmSrcCopy;
    TPoint FPenPos;
    int FStretchMode = BLACKONWHITE;
    bool FWinding = false;
    TBitmap* FTarget = nullptr;
    TPoint FOrigin;
    TRect FBounds;
    bool FWholeTarget = false;
    bool FClipped = false;
    TRect FClip;  // logical, valid when FClipped
    std::unique_ptr<raster::Dc> FDc;

    raster::Dc& realize(bool pen, bool brush, bool write = true);
    TRect deviceBounds() const;
    void blitFrom(const TRect& dest, const raster::Surface& src, const TRect& source, uint32_t rop,
                  int stretchMode);
    void drawText(int32_t x, int32_t y, const std::string& text, const TRect* clip);
};

// A picture in memory: a 32-bit surface for drawing, and for the indexed and packed formats the
// rows in that format, so that ScanLine gives the bytes of the format (for pf8bit the palette
// indices). The two are converted into each other on demand: writing through ScanLine and then
// drawing works, as does drawing and then reading ScanLine. Indexed formats map drawn colours to
// the nearest palette entry.
class TBitmap : public TGraphic {
  public:
    TBitmap();
    TBitmap(int32_t width, int32_t height);
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int32_t GetWidth() const override { return FWidth; }
    int32_t GetHeight() const override { return FHeight; }
    void SetWidth(int32_t value) override;
    void SetHeight(int32_t value) override;
    // Keeps the top-left part of the picture; new pixels are white.
    void SetSize(int32_t width, int32_t height);
    bool Empty() const override { return FWidth == 0 || FHeight == 0; }

    TPixelFormat GetPixelFormat() const { return FPixelFormat; }
    // Converts the picture; the indexed formats get the default palette of their depth.
    void SetPixelFormat(TPixelFormat value);
    // Palette of the indexed formats (2, 16 or 256 entries), empty for the others.
    std::vector<TColor> GetPalette() const;
    // Entries beyond the format's size are ignored; the indices of the pixels stay.
    void SetPalette(const std::vector<TColor>& palette);

    // The bytes of row (0 = top) in the pixel format; rows are padded to 4 bytes. Raises
    // EInvalidGraphicOperation for a row outside the picture.
    uint8_t* ScanLine(int32_t row);

    TCanvas* GetCanvas();
    TColor GetTransparentColor() const;  // the bottom-left pixel unless set
    void SetTransparentColor(TColor value);

    void Assign(TPersistent* Source) override;
    // BMP or PNG, chosen by the content; raises EInvalidGraphic naming the file on failure.
    void LoadFromFile(const std::string& fileName) override;
    // PNG when the name ends in .png (any case), else BMP; complete or not at all.
    void SaveToFile(const std::string& fileName) override;
    void SaveToPngFile(const std::string& fileName);
    // The PNG file's bytes, without writing a file.
    std::vector<uint8_t> SaveToPngBytes() { return encode(true); }
    // Becomes source reduced by factor in both directions, each pixel the rounded mean of the
    // block it covers (a box filter): drawn large and reduced, lines and text come out smooth.
    void ReduceFrom(TBitmap& source, int factor);
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;  // BMP
    void Draw(TCanvas& canvas, const TRect& rect) override;

  private:
    friend struct GraphicsAccess;
    raster::Surface& GetSurface();
    const raster::Surface& ReadSurface();
    struct Store;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TPixelFormat FPixelFormat = pfDevice;
    std::unique_ptr<Store> FStore;
    std::unique_ptr<TCanvas> FCanvas;
    TColor FTransparentColor = clDefault;

    void loadBytes(const std::vector<uint8_t>& bytes, const std::string& name);
    std::vector<uint8_t> encode(bool png);
};

// Holds one graphic loaded from a file.
class TPicture : public TPersistent {
  public:
    TPicture();
    ~TPicture() override;
    TGraphic* GetGraphic() const { return FGraphic.get(); }
    void SetGraphic(TGraphic* value);  // copies value
    // The graphic as a bitmap; an empty bitmap is made when there is none.
    TBitmap* GetBitmap();
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName);
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

  private:
    std::unique_ptr<TGraphic> FGraphic;
    void Changed();
};

}  // namespace qel
