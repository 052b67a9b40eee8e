// Pieces cut from a stream around the size a piece is gathered to, which starts small and
// doubles, and may be capped on the way: whatever the stream gives per read, records that cross
// that size, small or large, come out whole and in order, and the bytes read past one piece
// start the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chem/crecords.h"
#include "platform/core/streams.h"
#include "tests/support/trickle_stream.h"

namespace qel::Crecords {
namespace {

using qel::test::TrickleStream;

constexpr size_t kBatch = 256 * 1024;      // the least a piece read from a stream holds
constexpr size_t kFirstBatch = 16 * 1024;  // the least the first one holds; doubling from there

// SD records of `body` bytes of atom lines each, named by their number.
std::vector<std::string> records(size_t count, size_t body) {
    std::vector<std::string> out;
    for (size_t i = 0; i < count; ++i) {
        std::string r = "record " + std::to_string(i) + "\n";
        while (r.size() < body) r += "    1.0000    2.0000    0.0000 C   0  0\n";
        out.push_back(r + "M  END\n$$$$\n");
    }
    return out;
}

// Bytes the stream gives per read, and the cap set on the pieces after the first few; a cap of
// 0 makes a piece of each record.
constexpr int kCappedAfter = 2;
constexpr std::pair<size_t, size_t> kReadsAndCaps[] = {
    {1000, SIZE_MAX}, {4093, SIZE_MAX}, {size_t{1} << 20, SIZE_MAX}, {4093, 40000}, {4093, 0}};

struct BatchCase {
    const char* what;
    std::vector<std::string> records;
};

std::vector<BatchCase> batchCases() {
    std::vector<std::string> mixed = records(200, 1500);
    const std::vector<std::string> large = records(12, 100 * 1024);
    mixed.insert(mixed.begin() + 150, large.begin(), large.end());
    return {{"small records", records(500, 2900)},
            {"records larger than a read among small ones", mixed},
            {"one record larger than a piece", records(2, 600 * 1024)}};
}

TEST(CutterBatches, PiecesFromAStreamAreWholeRecordsOfAtLeastABatch) {
    for (const BatchCase& c : batchCases()) {
        std::string text;
        std::vector<size_t> recordEnds;
        size_t maxRecord = 0;
        for (const std::string& r : c.records) {
            recordEnds.push_back((text += r).size());
            maxRecord = std::max(maxRecord, r.size());
        }
        for (const auto& [step, cap] : kReadsAndCaps) {
            const std::string how = std::string(c.what) + ", reads of " + std::to_string(step) +
                                    ", cap " + std::to_string(cap);
            TrickleStream in(text, step);
            Cutter cutter(in, RecordFormat::Sd);
            Piece piece;
            std::string all;
            std::vector<size_t> ends;
            size_t ramp = kFirstBatch;
            for (int n = 0; cutter.Next(piece); ++n, ramp = std::min(2 * ramp, kBatch)) {
                ASSERT_EQ(piece.kind, Piece::Records) << how;
                const size_t least = n > kCappedAfter ? std::min(ramp, cap) : ramp;
                for (const size_t e : piece.ends) ends.push_back(all.size() + e);
                all += piece.text;
                if (all.size() < text.size()) {
                    EXPECT_GE(piece.text.size(), least) << how;
                }
                // Past the size by less than a record: small pieces are small indeed.
                EXPECT_LE(piece.text.size(), least + maxRecord) << how;
                if (n == kCappedAfter) cutter.CapPieceBytes(cap);
            }
            EXPECT_TRUE(all == text) << how;
            EXPECT_EQ(ends, recordEnds) << how;
        }
    }
}

}  // namespace
}  // namespace qel::Crecords
