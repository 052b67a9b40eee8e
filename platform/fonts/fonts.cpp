/*
 * Turns font requests into FreeType-rendered fonts: realize looks the request up in a cache, picks
 * a face file through findFace, opens it once through the process-wide Library and builds an
 * FtFont. FtFont derives pixel metrics and decoration offsets from the face's tables when built,
 * renders single-byte characters lazily into a 256-slot glyph cache, and draws them as alpha masks
 * along a line turned by the escapement. FreeType calls and the glyph cache are used under the
 * library's recursive mutex, since faces are shared between fonts. The font cache empties whenever
 * lookupGeneration changes.
 */
#include "platform/fonts/fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/fonts/fonts_libraries.h"
#include "platform/fonts/fonts_lookup.h"

namespace qel::fonts {

namespace {

constexpr double kPi = 3.14159265358979323846;

// FreeType's calls, once a face exists (faces come only from a loaded library).
const FreeTypeCalls& ft() { return *freeType(); }

// FreeType's library and open faces live as long as the process: fonts realised in static
// objects may be released after any static destructor ran.
struct Library {
    FT_Library lib = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> faces;
    std::recursive_mutex mutex;

    FT_Face face(const std::string& path, int index) {
        if (lib == nullptr || path.empty()) return nullptr;
        const auto key = std::make_pair(path, index);
        const auto it = faces.find(key);
        if (it != faces.end()) return it->second;
        FT_Face f = nullptr;
        if (ft().FT_New_Face(lib, path.c_str(), index, &f) != 0) f = nullptr;
        // A face that fails to open is stored as nullptr too, so the same file is not tried again.
        faces[key] = f;
        return f;
    }
};

Library& library() {
    static Library* lib = [] {
        auto* l = new Library;
        const FreeTypeCalls* calls = freeType();
        // Without FreeType lib stays null, face returns nullptr for every file and fonts get the
        // em-based fallback metrics of setSize.
        if (calls == nullptr || calls->FT_Init_FreeType(&l->lib) != 0) l->lib = nullptr;
        return l;
    }();
    return *lib;
}

// Rounds up for positive operands: ceilDiv(7, 2) is 4.
int ceilDiv(int64_t a, int64_t b) { return static_cast<int>((a + b - 1) / b); }

struct Glyph {
    int left = 0;  // bitmap offset from the pen position, x right
    int top = 0;   // and y up
    int w = 0;
    int h = 0;
    int advance = 0;
    std::vector<uint8_t> alpha;
};

class FtFont final : public Font {
  public:
    FtFont(const FontRequest& rq, const FaceFile& file, FT_Face face);
    ~FtFont() override;
    const Metrics& metrics() const override { return m_; }
    int textWidth(std::string_view text) const override;
    void draw(raster::Dc& dc, int x, int y, std::string_view text, uint32_t pixel,
              const raster::Rect* clip) const override;
    void boxCorners(int x, int y, std::string_view text, raster::Point out[4]) const override;
    const std::string& fileName() const override { return file_; }

  private:
    FT_Face face_;
    FT_Size size_ = nullptr;
    bool synthBold_, synthItalic_, underline_, strikeOut_;
    double cos_ = 1, sin_ = 0;
    FT_Matrix rot_{};
    Metrics m_;
    std::string file_;
    int ulPos_ = 1, ulThick_ = 1, soPos_ = 3, soThick_ = 1;
    mutable std::array<std::optional<Glyph>, 256> glyphs_;

    void setSize(const FontRequest& rq);
    const Glyph& glyph(uint8_t c) const;
    Glyph load(uint8_t c) const;
    raster::Point toScreen(int x, int y, double u, double v) const;
    void decoration(raster::Dc& dc, int x, int y, int width, int from, int thick, uint32_t pixel,
                    const raster::Rect* clip) const;
};

FtFont::FtFont(const FontRequest& rq, const FaceFile& file, FT_Face face)
    : face_(face),
      synthBold_(file.synthBold),
      synthItalic_(file.synthItalic),
      underline_(rq.underline),
      strikeOut_(rq.strikeOut),
      file_(file.path) {
    // Escapement is in tenths of a degree: 900 gives 90 degrees, cos 0 and sin 1. Whole turns keep
    // sin_ exactly 0, so load skips the outline transform.
    const double a = rq.escapement / 10.0 * kPi / 180.0;
    if (rq.escapement % 3600 != 0) {
        cos_ = std::cos(a);
        sin_ = std::sin(a);
    }
    // A 16.16 fixed-point rotation by the escapement, in the xx, xy, yx, yy order of FT_Matrix.
    rot_ = {static_cast<FT_Fixed>(std::lround(cos_ * 65536)),
            static_cast<FT_Fixed>(std::lround(-sin_ * 65536)),
            static_cast<FT_Fixed>(std::lround(sin_ * 65536)),
            static_cast<FT_Fixed>(std::lround(cos_ * 65536))};
    setSize(rq);
}

FtFont::~FtFont() {
    // The size belongs to a face shared with other fonts, so it is released under the lock.
    std::lock_guard<std::recursive_mutex> lock(library().mutex);
    if (size_) ft().FT_Done_Size(size_);
}

// Negative heights give the em size, positive ones the cell (ascent + descent) of the face.
void FtFont::setSize(const FontRequest& rq) {
    const int requested = rq.height == 0 ? -16 : rq.height;
    if (face_ == nullptr || ft().FT_New_Size(face_, &size_) != 0) {
        size_ = nullptr;
        const int em = std::abs(requested);
        // With no size the metrics come from the em alone: em 16 gives 12, 4, 16, 0 and 8.
        m_ = {em * 4 / 5, em - em * 4 / 5, em, 0, em / 2};
        return;
    }
    ft().FT_Activate_Size(size_);
    const int upem = std::max<int>(face_->units_per_EM, 1);
    const TT_OS2* os2 = static_cast<const TT_OS2*>(ft().FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    const int asc = os2 ? os2->usWinAscent : face_->ascender;
    // FreeType's descender is negative, hence the minus.
    const int desc = os2 ? os2->usWinDescent : -face_->descender;
    int em = -requested;
    // A positive height is the cell: height 20, upem 2048 and asc + desc 2400 give em round(17.07)
    // = 17.
    if (requested > 0) em = static_cast<int>(std::lround(double(requested) * upem / (asc + desc)));
    em = std::clamp(em, 1, 4096);
    const int avg = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
    int xem = em;
    if (rq.width > 0)
        xem = std::clamp(static_cast<int>(std::lround(double(rq.width) * upem / avg)), 1, 4096);
    // Sizes are 26.6 fixed point at 72 dpi, so one point is one pixel.
    ft().FT_Set_Char_Size(face_, xem * 64, em * 64, 72, 72);
    // Rounded up: asc 1900 at em 16 and upem 2048 is 14.84, giving ascent 15.
    m_.ascent = ceilDiv(int64_t{asc} * em, upem);
    m_.descent = ceilDiv(int64_t{desc} * em, upem);
    m_.height = m_.ascent + m_.descent;
    m_.internalLeading = std::max(m_.height - em, 0);
    m_.aveCharWidth = static_cast<int>(std::lround(double(avg) * xem / upem));
    auto px = [&](int units) { return static_cast<int>(std::lround(double(units) * em / upem)); };
    // FreeType's underline position is negative below the baseline; negating it gives a distance
    // down, at least one pixel.
    ulPos_ = std::max(px(-face_->underline_position), 1);
    ulThick_ = std::max(px(face_->underline_thickness), 1);
    soPos_ = os2 && os2->yStrikeoutPosition > 0 ? px(os2->yStrikeoutPosition) : m_.ascent / 3;
    soThick_ = std::max(os2 ? px(os2->yStrikeoutSize) : ulThick_, 1);
}

Glyph FtFont::load(uint8_t c) const {
    Glyph g;
    if (size_ == nullptr) return g;
    ft().FT_Activate_Size(size_);
    // Bytes are read as code page 1252 and mapped to Unicode before the glyph lookup.
    const FT_UInt gi = ft().FT_Get_Char_Index(face_, cp1252ToUnicode(c));
    // Embedded bitmaps are refused, so emboldening, obliquing and rotation always act on an
    // outline.
    if (ft().FT_Load_Glyph(face_, gi, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    if (synthBold_) ft().FT_GlyphSlot_Embolden(slot);
    if (synthItalic_) ft().FT_GlyphSlot_Oblique(slot);
    // The advance is taken before rotation and rounded from 26.6 to whole pixels: 600 units (9.375
    // px) give 9.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (sin_ != 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        ft().FT_Outline_Transform(&slot->outline, &rot_);
    // A failed render keeps the advance, so the pen still moves past the character.
    if (ft().FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.w = static_cast<int>(bm.width);
    g.h = static_cast<int>(bm.rows);
    g.alpha.resize(static_cast<size_t>(g.w) * g.h);
    for (int r = 0; r < g.h; ++r) {
        // Rows are read by pitch, which may exceed the width, and packed into rows of g.w bytes.
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        std::copy_n(src, g.w, g.alpha.data() + static_cast<size_t>(r) * g.w);
    }
    return g;
}

const Glyph& FtFont::glyph(uint8_t c) const {
    // The cache is not locked here; textWidth and draw hold the library mutex around it.
    auto& slot = glyphs_[c];
    if (!slot) slot = load(c);
    return *slot;
}

int FtFont::textWidth(std::string_view text) const {
    std::lock_guard<std::recursive_mutex> lock(library().mutex);
    int w = 0;
    for (char ch : text) w += glyph(static_cast<uint8_t>(ch)).advance;
    return w;
}

// Text space: u along the text, v down from the box's top edge.
raster::Point FtFont::toScreen(int x, int y, double u, double v) const {
    // Turns text space by the escapement: at 900, moving along u moves the screen point up.
    return {static_cast<int>(std::lround(x + u * cos_ + v * sin_)),
            static_cast<int>(std::lround(y - u * sin_ + v * cos_))};
}

void FtFont::boxCorners(int x, int y, std::string_view text, raster::Point out[4]) const {
    const int w = textWidth(text), h = m_.height;
    // Corners in order top-left, top-right, bottom-right, bottom-left of the unturned box.
    out[0] = toScreen(x, y, 0, 0);
    out[1] = toScreen(x, y, w, 0);
    out[2] = toScreen(x, y, w, h);
    out[3] = toScreen(x, y, 0, h);
}

void FtFont::decoration(raster::Dc& dc, int x, int y, int width, int from, int thick,
                        uint32_t pixel, const raster::Rect* clip) const {
    const raster::Paint paint{raster::makeMix(raster::kRopCopyPen, pixel), nullptr};
    // A filled polygon rather than a rectangle, so the line turns with the text.
    const raster::Point p[4] = {toScreen(x, y, 0, from), toScreen(x, y, width, from),
                                toScreen(x, y, width, from + thick),
                                toScreen(x, y, 0, from + thick)};
    const raster::Rect saved = dc.clip;
    // The clip is shifted by the device origin and the device clip is restored afterwards.
    if (clip) dc.clip = dc.clip.intersect(clip->offset(dc.originX, dc.originY));
    raster::fillPolygon(dc, p, false, paint);
    dc.clip = saved;
}

void FtFont::draw(raster::Dc& dc, int x, int y, std::string_view text, uint32_t pixel,
                  const raster::Rect* clip) const {
    std::lock_guard<std::recursive_mutex> lock(library().mutex);
    // The pen starts on the baseline, one ascent down the turned v axis from the box's top-left.
    const double ox = x + m_.ascent * sin_, oy = y + m_.ascent * cos_;
    int pen = 0;
    for (char ch : text) {
        const Glyph& g = glyph(static_cast<uint8_t>(ch));
        const int px = static_cast<int>(std::lround(ox + pen * cos_));
        const int py = static_cast<int>(std::lround(oy - pen * sin_));
        if (g.w > 0 && g.h > 0)
            raster::blendMask(dc, px + g.left, py - g.top, g.alpha.data(), g.w, g.h, g.w, pixel,
                              clip);
        pen += g.advance;
    }
    // Both lines span the whole pen advance: the underline ulPos_ below the baseline, the
    // strike-out soPos_ above it.
    if (underline_) decoration(dc, x, y, pen, m_.ascent + ulPos_, ulThick_, pixel, clip);
    if (strikeOut_) decoration(dc, x, y, pen, m_.ascent - soPos_, soThick_, pixel, clip);
}

struct FontCache {
    unsigned generation = 0;
    std::vector<std::pair<FontRequest, std::shared_ptr<const Font>>> entries;
};

}  // namespace

std::shared_ptr<const Font> realize(const FontRequest& request) {
    Library& lib = library();
    std::lock_guard<std::recursive_mutex> lock(lib.mutex);
    static FontCache* cache = new FontCache;
    // A change in the face lookup makes every cached font stale.
    if (cache->generation != lookupGeneration()) {
        cache->entries.clear();
        cache->generation = lookupGeneration();
    }
    for (const auto& [rq, font] : cache->entries)
        if (rq == request) return font;
    // Weights of 600 and above ask for a bold face.
    FaceFile file = findFace(request.family, request.weight >= 600, request.italic);
    FT_Face face = lib.face(file.path, file.index);
    if (face == nullptr) {
        // An unreadable match falls back to the default sans face.
        file = findFace("", request.weight >= 600, request.italic);
        face = lib.face(file.path, file.index);
    }
    auto font = std::make_shared<const FtFont>(request, file, face);
    // At 128 entries the oldest is dropped; callers still holding it keep it alive through the
    // shared_ptr.
    if (cache->entries.size() >= 128) cache->entries.erase(cache->entries.begin());
    cache->entries.emplace_back(request, font);
    return font;
}

}  // namespace qel::fonts
