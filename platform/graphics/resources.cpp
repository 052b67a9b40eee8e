/*
 * Keeps a table of named painters and turns an entry into a freshly drawn bitmap on request. It
 * also provides helpers those painters use for bevels and small text. Names are stored
 * upper-cased, so lookups ignore case. Palette registrations wrap the painter so that it lays down
 * PaletteBitmapGround first.
 */
#include "platform/graphics/resources.h"

#include <map>

#include "platform/core/rtl.h"

namespace qel {

namespace {
struct Resource {
    int32_t width, height;
    TResourcePainter paint;
};

// The table is function-local and built on first use, so a registration run from another file's
// namespace-scope initialiser finds it ready.
std::map<std::string, Resource>& resources() {
    static std::map<std::string, Resource> table;
    return table;
}
}  // namespace

bool RegisterBitmapResource(const std::string& name, int32_t width, int32_t height,
                            TResourcePainter paint) {
    resources()[UpperCase(name)] = {width, height, std::move(paint)};
    return true;
}

std::unique_ptr<TBitmap> LoadBitmapResource(const std::string& name) {
    const auto it = resources().find(UpperCase(name));
    if (it == resources().end()) return nullptr;
    auto bitmap = std::make_unique<TBitmap>(it->second.width, it->second.height);
    TCanvas& canvas = *bitmap->GetCanvas();
    canvas.GetBrush()->SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, it->second.width, it->second.height));
    it->second.paint(canvas);
    return bitmap;
}

std::vector<std::string> BitmapResourceNames() {
    std::vector<std::string> names;
    for (const auto& entry : resources()) names.push_back(entry.first);
    return names;
}

std::unique_ptr<TBitmap> PaletteBitmap(const std::string& className) {
    auto bitmap = LoadBitmapResource(className);
    // A resource with that name but a size other than 24 x 24 gives nullptr, just as an unknown
    // name does.
    if (bitmap &&
        (bitmap->GetWidth() != PaletteBitmapSize || bitmap->GetHeight() != PaletteBitmapSize))
        return nullptr;
    return bitmap;
}

void DrawBevelBox(TCanvas& canvas, const TRect& r, TColor face, bool sunken) {
    const TColor light = sunken ? clGray : clWhite;
    // A raised box gets white top-left edges and 0x00404040 bottom-right ones; a sunken box gets
    // grey and white. The edges run along Right - 1 and Bottom - 1 because the right and bottom
    // edges lie outside the rectangle.
    const TColor dark = sunken ? clWhite : 0x00404040;
    canvas.GetBrush()->SetColor(face);
    canvas.FillRect(r);
    canvas.GetPen()->SetColor(light);
    canvas.Polyline({Point(r.Left, r.Bottom - 1), Point(r.Left, r.Top), Point(r.Right - 1, r.Top)});
    canvas.GetPen()->SetColor(dark);
    canvas.Polyline(
        {Point(r.Right - 1, r.Top), Point(r.Right - 1, r.Bottom - 1), Point(r.Left, r.Bottom - 1)});
}

void DrawSmallText(TCanvas& canvas, int32_t x, int32_t y, const std::string& text, TColor color,
                   int32_t size, bool bold) {
    TFont& font = *canvas.GetFont();
    font.SetName("Arial");
    font.SetSize(size);
    font.SetColor(color);
    font.SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
    // The font settings stay on the canvas afterwards, and the brush is set back to bsSolid rather
    // than to its earlier style.
    canvas.GetBrush()->SetStyle(bsClear);
    canvas.TextOut(x, y, text);
    canvas.GetBrush()->SetStyle(bsSolid);
}

bool RegisterPaletteBitmap(const std::string& className, TResourcePainter paint) {
    return RegisterBitmapResource(
        className, PaletteBitmapSize, PaletteBitmapSize, [paint](TCanvas& canvas) {
            canvas.GetBrush()->SetColor(PaletteBitmapGround);
            canvas.FillRect(Rect(0, 0, PaletteBitmapSize, PaletteBitmapSize));
            paint(canvas);
        });
}

}  // namespace qel
