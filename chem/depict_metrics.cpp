/*
 * Works out font measures by drawing on a bitmap and reading back its pixels. Character advances
 * come from the canvas widths of characters 32 to 255 at a 200-pixel em. Ascent and cap height
 * come from the ink rows of a drawn "H", and descent from the ink rows of "gjpqy". Each family is
 * measured once and cached under a mutex. The same file also holds the Box growth, the segment
 * exit test and the derivation of a Style from Options.
 */
#include <algorithm>
#include <map>
#include <mutex>

#include "chem/depict_internal.h"

namespace qel::Depict::detail {

namespace {

// Measured this large, so the whole-pixel widths of the platform give fine fractions.
constexpr int kMeasureEm = 200;

// The first and last rows holding ink, from the top; -1 when there is none.
std::pair<int, int> inkRows(TBitmap& bitmap) {
    // Any pixel that is not white counts as ink; each row stops at its first ink.
    int first = -1, last = -1;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(bitmap.ScanLine(y));
        for (int x = 0; x < bitmap.GetWidth(); ++x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    }
    return {first, last};
}

FontMetrics measure(const std::string& family) {
    TBitmap bitmap(2 * kMeasureEm, 2 * kMeasureEm);
    TCanvas& c = *bitmap.GetCanvas();
    c.GetFont()->SetName(family);
    c.GetFont()->SetHeight(-kMeasureEm);
    c.GetFont()->SetColor(clBlack);
    c.GetBrush()->SetStyle(bsClear);
    FontMetrics m;
    for (int ch = 32; ch < 256; ++ch)
        m.advance[ch] = c.TextWidth(std::string(1, static_cast<char>(ch))) / double(kMeasureEm);
    // "H" sits on the baseline and reaches the cap height; "gjpqy" reach the lowest.
    c.TextOut(0, 0, "H");
    const auto [capTop, baseRow] = inkRows(bitmap);
    // If "H" left no ink, the default ascent, cap height and descent stay.
    if (capTop < 0) return m;
    // Text is drawn at the top, so the last ink row of "H" is the baseline. Example: ink rows 40
    // to 179 give ascent 0.9 and cap height 0.7.
    m.ascent = (baseRow + 1) / double(kMeasureEm);
    m.capHeight = (baseRow + 1 - capTop) / double(kMeasureEm);
    c.GetBrush()->SetStyle(bsSolid);
    c.GetBrush()->SetColor(clWhite);
    // Clears the bitmap so the second measurement sees only the new text.
    c.FillRect(Rect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
    c.GetBrush()->SetStyle(bsClear);
    c.TextOut(0, 0, "gjpqy");
    m.descent = (inkRows(bitmap).second + 1) / double(kMeasureEm) - m.ascent;
    return m;
}

}  // namespace

const FontMetrics& MetricsOf(const std::string& family) {
    static std::mutex lock;
    static std::map<std::string, FontMetrics> measured;
    // The lock is held while measuring, so each family is measured once; std::map keeps the
    // returned reference valid as entries are added.
    std::lock_guard guard(lock);
    auto it = measured.find(family);
    if (it == measured.end()) it = measured.emplace(family, measure(family)).first;
    return it->second;
}

double TextWidth(const FontMetrics& m, const std::string& text, double size) {
    double w = 0;
    // Each byte is read as unsigned char so bytes of 128 and above index the table correctly.
    for (unsigned char ch : text) w += m.advance[ch];
    return w * size;
}

void Box::Add(Pt p, double pad) {
    left = std::min(left, p.x - pad), right = std::max(right, p.x + pad);
    top = std::min(top, p.y - pad), bottom = std::max(bottom, p.y + pad);
}

void Box::Add(const Box& b) {
    if (b.Empty()) return;
    Add(Pt{b.left, b.top});
    Add(Pt{b.right, b.bottom});
}

// Takes the smallest t over the sides the segment heads toward. Example: p = (0, 0) in a box from
// -5 to 5, with q = (20, 0), gives t = 0.25.
double ExitParameter(Pt p, Pt q, const Box& box) {
    if (box.Empty() || p.x < box.left || p.x > box.right || p.y < box.top || p.y > box.bottom)
        return 0;
    double t = 1;
    const double dx = q.x - p.x, dy = q.y - p.y;
    if (dx > 0) t = std::min(t, (box.right - p.x) / dx);
    if (dx < 0) t = std::min(t, (box.left - p.x) / dx);
    if (dy > 0) t = std::min(t, (box.bottom - p.y) / dy);
    if (dy < 0) t = std::min(t, (box.top - p.y) / dy);
    return t;
}

Style StyleOf(const Options& o) {
    Style s;
    s.bondLength = o.bondLength;
    // Automatic sizes follow the bond length: bondLength 20 gives font size 11 and line width 1.0;
    // the floors are 6 and 0.6 points.
    s.fontSize = o.fontSize > 0 ? o.fontSize : std::max(6.0, 0.55 * o.bondLength);
    s.lineWidth = o.lineWidth > 0 ? o.lineWidth : std::max(0.6, o.bondLength / 20);
    s.subSize = 0.7 * s.fontSize;
    s.metrics = &MetricsOf(o.fontFamily);
    s.options = &o;
    return s;
}

}  // namespace qel::Depict::detail
