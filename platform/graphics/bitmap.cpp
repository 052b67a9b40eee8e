/*
 * TBitmap keeps a picture as a 32-bit raster surface. For packed pixel formats it also keeps
 * packed rows in that format, plus a palette. The Store's fresh flag records which copy is
 * current. Readers sync the stale copy lazily through pixelformats::unpack or pack, and writers
 * mark the other copy stale. Files and streams are decoded from BMP or PNG and encoded back
 * through imagefiles. Each change ends in Changed, which calls OnChange.
 */
#include <fstream>
#include <iterator>

#include "platform/graphics/bitmap_formats.h"
#include "platform/graphics/graphics.h"
#include "platform/imagefiles/imagefiles.h"
#include "platform/raster/raster.h"
#include "platform/raster/raster_reduce.h"

namespace qel {

namespace {

// New area added by SetSize is filled white.
constexpr uint32_t kWhite = 0xFFFFFF;

bool endsWithPng(const std::string& name) {
    if (name.size() < 4) return false;
    // The last four characters are compared without case, so "a.PNG" counts, and a name shorter
    // than four characters never does.
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".png";
}

std::vector<uint8_t> readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file \"" + name + "\"");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pictures are replaced whole but not forced to disk: syncing costs more than drawing them.
void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteFileAtomically(name, bytes.data(), bytes.size(), false);
}

}  // namespace

// The surface and the rows of the pixel format; `fresh` says which of them is up to date.
struct TBitmap::Store {
    // both: the copies agree; surface: the rows are stale; rows: the surface is stale.
    enum class Fresh : uint8_t { both, surface, rows };
    raster::Surface surface;
    std::vector<uint8_t> rows;
    std::vector<uint32_t> palette;  // surface pixels of the palette entries
    Fresh fresh = Fresh::both;

    void syncSurface(TPixelFormat format) {
        // The surface is rebuilt only when the rows are newer; in any other state the call does
        // nothing.
        if (fresh != Fresh::rows) return;
        pixelformats::unpack(rows, format, palette, surface);
        fresh = Fresh::both;
    }
    void syncRows(TPixelFormat format) {
        if (fresh != Fresh::surface) return;
        pixelformats::pack(surface, format, palette, rows);
        fresh = Fresh::both;
    }
};

TBitmap::TBitmap() : FStore(std::make_unique<Store>()) {}

TBitmap::TBitmap(int32_t width, int32_t height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int32_t value) { SetSize(value, FHeight); }
void TBitmap::SetHeight(int32_t value) { SetSize(FWidth, value); }

// Negative sizes clamp to zero. A size with a zero side skips checkSize and leaves an empty
// bitmap.
void TBitmap::SetSize(int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight) return;
    if (width > 0 && height > 0) {
        try {
            imagefiles::checkSize(width, height);
        } catch (const Exception& e) {
            throw EInvalidGraphicOperation("Bitmap of " + std::to_string(width) + " x " +
                                           std::to_string(height) + " pixels: " + e.Message);
        }
    }
    // Pending row edits are folded into the surface first, since the surface is the copy that gets
    // resized. For packed formats the rows are then marked stale and repacked on demand.
    FStore->syncSurface(FPixelFormat);
    FStore->surface.resize(width, height, kWhite);
    FWidth = width;
    FHeight = height;
    FStore->fresh =
        pixelformats::packedBits(FPixelFormat) ? Store::Fresh::surface : Store::Fresh::both;
    Changed();
}

// Switching format keeps the pixels in the surface and drops the old rows. Formats of 8 bits or
// fewer get the default palette; 16 and 24 bits get none.
void TBitmap::SetPixelFormat(TPixelFormat value) {
    if (value == FPixelFormat) return;
    FStore->syncSurface(FPixelFormat);
    FPixelFormat = value;
    const int bits = pixelformats::packedBits(value);
    FStore->palette =
        bits > 0 && bits <= 8 ? pixelformats::defaultPalette(bits) : std::vector<uint32_t>{};
    FStore->rows.clear();
    // For a format with no packed bits the surface is the only copy, so fresh stays both.
    FStore->fresh = bits ? Store::Fresh::surface : Store::Fresh::both;
    Changed();
}

std::vector<TColor> TBitmap::GetPalette() const {
    std::vector<TColor> out;
    for (uint32_t p : FStore->palette) out.push_back(raster::toRgb(p));
    return out;
}

void TBitmap::SetPalette(const std::vector<TColor>& palette) {
    // A bitmap without a palette ignores the call. Extra entries are dropped and missing ones keep
    // their values. Rows are synced first because their indices stay while the surface is rebuilt
    // from the new colours.
    if (FStore->palette.empty()) return;
    FStore->syncRows(FPixelFormat);
    for (size_t i = 0; i < palette.size() && i < FStore->palette.size(); ++i)
        FStore->palette[i] = raster::toPixel(palette[i] & 0xFFFFFF);
    FStore->fresh = Store::Fresh::rows;
    Changed();
}

// Unpacked formats hand out the surface row itself. Packed formats return a row of the packed
// buffer at stride × row; width 10 at 4 bits gives (40+31)/32*4 = 8 bytes per row.
uint8_t* TBitmap::ScanLine(int32_t row) {
    if (row < 0 || row >= FHeight)
        throw EInvalidGraphicOperation("Scan line index out of range: " + std::to_string(row));
    const int bits = pixelformats::packedBits(FPixelFormat);
    if (bits == 0) return reinterpret_cast<uint8_t*>(GetSurface().row(row));
    FStore->syncRows(FPixelFormat);
    // The caller may write the row, so the surface is rebuilt before the next drawing.
    FStore->fresh = Store::Fresh::rows;
    return FStore->rows.data() + pixelformats::strideFor(FWidth, bits) * row;
}

raster::Surface& TBitmap::GetSurface() {
    FStore->syncSurface(FPixelFormat);
    // The caller may draw into the surface, so the rows are marked stale.
    if (pixelformats::packedBits(FPixelFormat)) FStore->fresh = Store::Fresh::surface;
    return FStore->surface;
}

// Unlike GetSurface, this leaves fresh as it is, for callers that only read.
const raster::Surface& TBitmap::ReadSurface() {
    FStore->syncSurface(FPixelFormat);
    return FStore->surface;
}

TCanvas* TBitmap::GetCanvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>();
        FCanvas->SetTarget(this);
    }
    return FCanvas.get();
}

TColor TBitmap::GetTransparentColor() const {
    // With no colour set, the bottom-left pixel gives the transparent colour; an empty bitmap
    // returns the unset value.
    if (FTransparentColor != clDefault || Empty()) return FTransparentColor;
    FStore->syncSurface(FPixelFormat);
    return raster::toRgb(FStore->surface.row(FHeight - 1)[0]);
}

void TBitmap::SetTransparentColor(TColor value) {
    FTransparentColor = value;
    Changed();
}

void TBitmap::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        // A null source empties the bitmap but keeps its pixel format and transparency settings.
        FStore = std::make_unique<Store>();
        FWidth = FHeight = 0;
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        if (b == this) return;
        FWidth = b->FWidth;
        FHeight = b->FHeight;
        FPixelFormat = b->FPixelFormat;
        *FStore = *b->FStore;
        FTransparentColor = b->FTransparentColor;
        FTransparent = b->FTransparent;
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TBitmap::loadBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
    imagefiles::Image img;
    try {
        // The format is told by the bytes, not the name; any decoder error is rethrown with the
        // name.
        if (imagefiles::isPng(bytes.data(), bytes.size()))
            img = imagefiles::readPng(bytes.data(), bytes.size());
        else if (imagefiles::isBmp(bytes.data(), bytes.size()))
            img = imagefiles::readBmp(bytes.data(), bytes.size());
        else
            throw Exception("not a BMP or PNG picture");
    } catch (const Exception& e) {
        throw EInvalidGraphic("Cannot load picture \"" + name + "\": " + e.Message);
    }
    // The new store is built only after decoding succeeded, so a failed decode leaves the bitmap
    // as it was.
    auto store = std::make_unique<Store>();
    store->surface.resize(img.width, img.height, 0);
    // Any depth other than 1, 4, 8 and 24 is taken as 32-bit and converted into the surface; the
    // others keep the decoded rows as the packed copy.
    switch (img.bitsPerPixel) {
        case 1:
            FPixelFormat = pf1bit;
            break;
        case 4:
            FPixelFormat = pf4bit;
            break;
        case 8:
            FPixelFormat = pf8bit;
            break;
        case 24:
            FPixelFormat = pf24bit;
            break;
        default:
            FPixelFormat = pf32bit;
            break;
    }
    if (FPixelFormat == pf32bit) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const uint8_t* p = img.row(y) + 4 * x;
                // Source bytes run blue, green, red per pixel; the fourth byte is dropped.
                store->surface.row(y)[x] = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
            }
    } else {
        store->rows = std::move(img.data);
        store->palette = std::move(img.palette);
        // The palette is padded with zero entries to 2^bits entries, e.g. 16 for 4 bits, so each
        // index in the rows has an entry.
        if (img.bitsPerPixel <= 8) store->palette.resize(size_t{1} << img.bitsPerPixel, 0);
        // The surface is left zeroed and rebuilt from the rows on first read.
        store->fresh = Store::Fresh::rows;
    }
    FStore = std::move(store);
    FWidth = img.width;
    FHeight = img.height;
    Changed();
}

std::vector<uint8_t> TBitmap::encode(bool png) {
    if (Empty()) throw EInvalidGraphicOperation("Cannot save an empty bitmap");
    imagefiles::Image img;
    img.width = FWidth;
    img.height = FHeight;
    // Packed 1-, 4-, 8- and 24-bit rows are written as they are, and 16-bit is widened to 24
    // through the surface. Surface-only formats go out as 32-bit, or for PNG as an indexed image
    // when toPalette succeeds.
    const int bits = pixelformats::packedBits(FPixelFormat);
    if (bits == 1 || bits == 4 || bits == 8 || bits == 24) {
        FStore->syncRows(FPixelFormat);
        img.bitsPerPixel = bits;
        img.data = FStore->rows;
        img.palette = FStore->palette;
    } else if (bits == 16) {
        img.bitsPerPixel = 24;
        pixelformats::pack(ReadSurface(), pf24bit, {}, img.data);
    } else {
        const raster::Surface& s = ReadSurface();
        // A PNG of few colours is indexed straight from the surface, without a true-colour copy.
        if (!png || !imagefiles::toPalette(s.pixels.data(), FWidth, FHeight, img)) {
            img.bitsPerPixel = 32;
            const auto* bytes = reinterpret_cast<const uint8_t*>(s.pixels.data());
            img.data.assign(bytes, bytes + s.pixels.size() * 4);
        }
    }
    try {
        // png picks the encoder: SaveToFile chooses by extension, and SaveToStream always writes
        // BMP.
        return png ? imagefiles::writePng(img) : imagefiles::writeBmp(img);
    } catch (const Exception& e) {
        throw EInvalidGraphicOperation("Cannot encode picture: " + e.Message);
    }
}

void TBitmap::LoadFromFile(const std::string& fileName) { loadBytes(readFile(fileName), fileName); }

void TBitmap::SaveToFile(const std::string& fileName) {
    writeFile(fileName, encode(endsWithPng(fileName)));
}

void TBitmap::SaveToPngFile(const std::string& fileName) { writeFile(fileName, encode(true)); }

void TBitmap::ReduceFrom(TBitmap& source, int factor) {
    // Reading the source through ReadSurface leaves its fresh state alone. SetSize runs before the
    // assignment so that the width and height match the reduced surface.
    raster::Surface reduced = raster::boxReduce(source.ReadSurface(), factor);
    SetPixelFormat(pfDevice);
    SetSize(reduced.width, reduced.height);
    GetSurface() = std::move(reduced);
    Changed();
}

void TBitmap::LoadFromStream(TStream& stream) {
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    // Reads 64 KiB chunks until Read returns zero or less, then decodes all bytes at once; errors
    // name the picture "stream".
    for (int64_t n; (n = stream.Read(buf, sizeof buf)) > 0;)
        bytes.insert(bytes.end(), buf, buf + n);
    loadBytes(bytes, "stream");
}

void TBitmap::SaveToStream(TStream& stream) {
    const std::vector<uint8_t> bytes = encode(false);
    // A short write raises EWriteError.
    if (stream.Write(bytes.data(), static_cast<int64_t>(bytes.size())) !=
        static_cast<int64_t>(bytes.size()))
        throw EWriteError("Stream write error");
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
    if (Empty()) return;
    const raster::Surface& src = ReadSurface();
    // Any stretch mode other than HALFTONE is drawn as COLORONCOLOR.
    const int mode = canvas.GetStretchBltMode() == HALFTONE ? HALFTONE : COLORONCOLOR;
    // Transparent drawing writes the realised target directly, bracketed by Changing and Changed.
    // The key colour is GetTransparentColor, turned into RGB and then into a surface pixel.
    if (FTransparent) {
        canvas.Changing();
        raster::transparentBlt(canvas.realize(false, true), rect.Left, rect.Top, rect.Width(),
                               rect.Height(), src,
                               raster::toPixel(ColorToRGB(GetTransparentColor()) & 0xFFFFFF));
        canvas.Changed();
        return;
    }
    canvas.blitFrom(rect, src, {0, 0, FWidth, FHeight}, canvas.GetCopyMode(), mode);
}

void TGraphic::SetTransparent(bool value) {
    // Setting the same value fires no change.
    if (value == FTransparent) return;
    FTransparent = value;
    Changed();
}

void TGraphic::Changed() {
    if (OnChange) OnChange(this);
}

}  // namespace qel
