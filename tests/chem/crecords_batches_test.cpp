// Pieces cut from a stream around the size a piece is gathered to: whatever the stream gives
// per read, records that cross that size, small or large, come out whole and in order, and the
// bytes read past one piece start the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/crecords.h"
#include "platform/core/streams.h"
#include "tests/support/trickle_stream.h"

namespace qel::Crecords {
namespace {

using qel::test::TrickleStream;

constexpr size_t kBatch = 256 * 1024;  // the least a piece read from a stream holds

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
        for (const std::string& r : c.records) recordEnds.push_back((text += r).size());
        for (const size_t step : {size_t{1000}, size_t{4093}, size_t{1} << 20}) {
            const std::string how = std::string(c.what) + ", " + std::to_string(step);
            TrickleStream in(text, step);
            Cutter cutter(in, RecordFormat::Sd);
            Piece piece;
            std::string all;
            std::vector<size_t> ends;
            while (cutter.Next(piece)) {
                ASSERT_EQ(piece.kind, Piece::Records) << how;
                for (const size_t e : piece.ends) ends.push_back(all.size() + e);
                all += piece.text;
                if (all.size() < text.size()) {
                    EXPECT_GE(piece.text.size(), kBatch) << how;
                }
            }
            EXPECT_TRUE(all == text) << how;
            EXPECT_EQ(ends, recordEnds) << how;
        }
    }
}

}  // namespace
}  // namespace qel::Crecords
