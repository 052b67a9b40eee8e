// The drawing deflater's streams, inflated by zlib: every kind of data comes back exactly, and
// drawings shrink while noise grows by no more than the stored blocks' headers.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/imagefiles/imagefiles_deflate_internal.h"

namespace qel::imagefiles {
namespace {

std::vector<uint8_t> inflated(const std::vector<uint8_t>& stream, size_t expected) {
    std::vector<uint8_t> out(expected + 1);
    uLongf size = static_cast<uLongf>(out.size());
    const int rc = uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size()));
    EXPECT_EQ(rc, Z_OK);
    out.resize(size);
    return out;
}

std::vector<uint8_t> noise(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> data(size);
    for (uint8_t& b : data) b = static_cast<uint8_t>(random());
    return data;
}

// Rows of `stride` bytes: a filter byte, background, a few lines that move from row to row, and
// blocks of rows that repeat the one above.
std::vector<uint8_t> drawing(size_t stride, size_t rows) {
    std::vector<uint8_t> data(stride * rows, 0);
    for (size_t y = 0; y < rows; ++y) {
        uint8_t* row = data.data() + y * stride;
        if (y % 4 != 0) {
            std::copy(row - stride, row, row);
            continue;
        }
        for (size_t x = 1 + y % 7; x < stride; x += 37)
            row[x] = static_cast<uint8_t>(0x11 * (y % 5));
    }
    return data;
}

TEST(DeflateRows, EveryKindOfDataInflatesBackExactly) {
    const struct {
        std::string name;
        std::vector<uint8_t> data;
        size_t stride;
    } cases[] = {
        {"empty", {}, 1},
        {"one byte", {7}, 1},
        {"two bytes, too short to match", {7, 7}, 1},
        {"a run one past the longest match", std::vector<uint8_t>(259, 3), 259},
        {"runs that end two and three past it", std::vector<uint8_t>(260 + 261, 0), 260},
        {"one value, many rows", std::vector<uint8_t>(151 * 200, 0), 151},
        {"a drawing", drawing(151, 200), 151},
        {"a drawing of one-byte rows", drawing(1, 500), 1},
        {"rows as far apart as a match reaches", drawing(32768, 3), 32768},
        {"rows too far apart to match", drawing(32769, 3), 32769},
        {"noise, several stored blocks", noise(150000, 1), 301},
        {"noise, short", noise(10, 2), 3},
        {"bytes of the longer fixed codes", {200, 201, 250, 144, 255}, 5},
        {"all 0xFF (Adler-32 sums wrap)", std::vector<uint8_t>(3 << 20, 0xFF), 1 << 20},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> stream = {0xAB};  // appended to, never overwritten
        deflateRows(c.data.data(), c.data.size(), c.stride, stream);
        ASSERT_EQ(stream[0], 0xAB) << c.name;
        stream.erase(stream.begin());
        EXPECT_EQ(inflated(stream, c.data.size()), c.data) << c.name;
    }
}

TEST(DeflateRows, DrawingsShrinkAndNoiseGrowsOnlyByBlockHeaders) {
    const struct {
        std::string name;
        std::vector<uint8_t> data;
        size_t stride;
        size_t largest;
    } cases[] = {
        // Matches of the longest kind, 258 bytes in two.
        {"blank rows", std::vector<uint8_t>(151 * 200, 0), 151, 151 * 200 / 100},
        {"a drawing", drawing(151, 200), 151, 151 * 200 / 10},
        // zlib header and Adler-32, and five bytes for each stored block of up to 65535 bytes.
        {"noise", noise(150000, 3), 301, 150000 + 6 + 3 * 5},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> stream;
        deflateRows(c.data.data(), c.data.size(), c.stride, stream);
        EXPECT_LE(stream.size(), c.largest) << c.name;
    }
}

}  // namespace
}  // namespace qel::imagefiles
