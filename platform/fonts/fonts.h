#pragma once
// Text through FreeType: faces found with fontconfig (common Windows family names map to their
// metric twins), sized the way the platform sizes fonts, glyphs cached per font and rotation.
// Bytes are Windows-1252 characters.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/raster/raster.h"

namespace qel::fonts {

struct FontRequest {
    std::string family;
    int height = -11;  // < 0: character height in pixels, > 0: cell height, 0: default
    int width = 0;     // average character width, 0 for the face's own proportions
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

struct Metrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;  // ascent + descent: the line height of every text
    int internalLeading = 0;
    int aveCharWidth = 0;
};

// A face at one size and rotation, with its glyph cache.
class Font {
  public:
    virtual ~Font() = default;
    virtual const Metrics& metrics() const = 0;
    // Sum of the glyph advances: the text's length along its direction.
    virtual int textWidth(std::string_view text) const = 0;
    // Draws text whose (turned) box has its top-left corner at logical (x, y).
    virtual void draw(raster::Dc& dc, int x, int y, std::string_view text, uint32_t pixel,
                      const raster::Rect* clip) const = 0;
    // The corners of the text's box, turned like the text, starting top-left, clockwise.
    virtual void boxCorners(int x, int y, std::string_view text, raster::Point out[4]) const = 0;
    virtual const std::string& fileName() const = 0;
};

// The realised font for a request (shared between equal requests).
std::shared_ptr<const Font> realize(const FontRequest& request);

// The family fontconfig is asked for: the metric twin of a Windows family name, or the name.
std::string mappedFamily(const std::string& family);

// Every request resolves to this file (bold and italic synthesised); empty restores lookup.
void pinFontFile(const std::string& path);
// Changes whenever the pinned file does: fonts realised under another value are outdated.
unsigned lookupGeneration();

// Unicode code point of a Windows-1252 byte.
uint32_t cp1252ToUnicode(uint8_t c);

}  // namespace qel::fonts
