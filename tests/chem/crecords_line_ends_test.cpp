// Line ends counted a block at a time, with byte counters summed before they can overflow:
// lengths around the blocks and around the counters' limit, starts off any alignment, and texts
// that are all line ends count as one byte at a time does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "chem/crecords_reader.h"

namespace qel::Crecords {
namespace {

int64_t byteByByte(std::string_view t) {
    int64_t ends = 0;
    for (size_t i = 0; i < t.size(); ++i)
        ends += t[i] == '\n' || (t[i] == '\r' && (i + 1 == t.size() || t[i + 1] != '\n'));
    return ends;
}

TEST(LineEnds, CountedInBlocksAsOneByteAtATime) {
    constexpr size_t kCounterLimit = 255 * 128;  // bytes one round of counters takes
    const size_t lengths[] = {127,
                              128,
                              129,
                              159,
                              160,
                              161,
                              255,
                              256,
                              257,
                              kCounterLimit,
                              kCounterLimit + 1,
                              kCounterLimit + 127,
                              3 * kCounterLimit + 200};
    uint32_t seed = 777;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (const size_t length : lengths) {
        std::string mixed(length + 3, 'x');
        for (char& c : mixed) {
            const uint32_t r = next() % 40;
            c = r < 4 ? '\n' : r == 4 ? '\r' : c;
        }
        for (const size_t start : {0, 1, 3}) {
            const std::string_view text = std::string_view(mixed).substr(start, length);
            EXPECT_EQ(LineEndsIn(text), byteByByte(text)) << length << " from " << start;
        }
        const std::string allEnds(length, '\n');
        EXPECT_EQ(LineEndsIn(allEnds), static_cast<int64_t>(length)) << length;
    }
}

}  // namespace
}  // namespace qel::Crecords
