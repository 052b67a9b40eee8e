/*
 * Compares drawn pixels with character maps. NormalisePixelMap strips layout from a hand-written
 * map, MatchesPixelMap sizes a region from the map's widest row and row count, and RenderPixelMap
 * turns that region into characters. The two sides are compared row by row, and on a mismatch both
 * are returned side by side.
 */
#include "tests/support/pixmap.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/graphics/graphics_internal.h"
#include "platform/raster/raster.h"

namespace qel::test {

namespace {

std::vector<std::string> splitRows(const std::string& s) {
    std::vector<std::string> rows;
    std::string line;
    std::istringstream in(s);
    while (std::getline(in, line)) rows.push_back(line);
    return rows;
}

bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

std::string RenderPixelMap(TBitmap& bitmap, const TRect& region, const Legend& legend) {
    // Read the surface itself: a canvas's clip rectangle must not hide pixels.
    const raster::Surface& s = GraphicsAccess::ReadSurface(bitmap);
    std::string out;
    for (int y = region.Top; y < region.Bottom; ++y) {
        if (y > region.Top) out += '\n';
        for (int x = region.Left; x < region.Right; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < s.width && y < s.height;
            const auto it = inside ? legend.find(raster::toRgb(s.row(y)[x])) : legend.end();
            // A listed colour gives its character, an unlisted colour inside the bitmap gives '?',
            // and a point outside the surface gives '~', so regions may overhang the bitmap.
            out += it != legend.end() ? it->second : inside ? '?' : '~';
        }
    }
    return out;
}

std::string NormalisePixelMap(const std::string& map) {
    std::vector<std::string> rows = splitRows(map);
    while (!rows.empty() && blank(rows.front())) rows.erase(rows.begin());
    while (!rows.empty() && blank(rows.back())) rows.pop_back();
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += '\n';
        for (char c : rows[i])
            if (c != ' ' && c != '\t') out += c;
    }
    return out;
}

::testing::AssertionResult MatchesPixelMap(TBitmap& bitmap, const std::string& expected,
                                           const Legend& legend, TPoint origin) {
    const std::vector<std::string> want = splitRows(NormalisePixelMap(expected));
    size_t width = 0;
    for (const std::string& r : want) width = std::max(width, r.size());
    const TRect region =
        Bounds(origin.X, origin.Y, static_cast<int>(width), static_cast<int>(want.size()));
    const std::vector<std::string> got = splitRows(RenderPixelMap(bitmap, region, legend));
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < want.size(); ++i) same = got[i] == want[i];
    if (same) return ::testing::AssertionSuccess();
    std::ostringstream msg;
    msg << "pixel map differs (expected | actual):\n";
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string e = i < want.size() ? want[i] : "", a = i < got.size() ? got[i] : "";
        // Expected rows are padded to the common width so the '|' column lines up, and differing
        // rows are marked with '<'.
        msg << "  " << e << std::string(width - std::min(width, e.size()), ' ') << " | " << a
            << (e == a ? "" : "   <") << '\n';
    }
    return ::testing::AssertionFailure() << msg.str();
}

}  // namespace qel::test
