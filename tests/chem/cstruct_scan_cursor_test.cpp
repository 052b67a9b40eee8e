// The structure readers' line cursor cuts the text reader's buffered lines itself: it must give
// the lines, line numbers and end of text the text reader gives, wherever the buffer's edges
// fall; the divisions it leaves to be made at once must round as one division each; and a table
// read again must not keep anything of the structure read before.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "chem/cstruct.h"
#include "chem/cstruct_scan.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Cstruct::scan {
namespace {

// A stream over a text that hands out at most `step` bytes a read, so that the reader's buffer
// ends at every kind of place.
class DripStream : public TStream {
  public:
    DripStream(const std::string& text, int64_t step) : text_(text), step_(step) {}
    int64_t Read(void* buffer, int64_t count) override {
        const int64_t n = std::min({count, step_, static_cast<int64_t>(text_.size()) - pos_});
        if (n <= 0) return 0;
        std::copy_n(text_.data() + pos_, n, static_cast<char*>(buffer));
        pos_ += n;
        return n;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override {
        const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_ : 0;
        pos_ = base + offset;
        return pos_;
    }

  private:
    const std::string& text_;
    int64_t step_;
    int64_t pos_ = 0;
};

struct Line {
    std::string text;
    int64_t number;  // the reader's line number after it
    bool operator==(const Line&) const = default;
};

// The lines as the text reader gives them one by one.
std::vector<Line> readerLines(const std::string& text, int64_t step) {
    DripStream in(text, step);
    TTextReader f;
    f.Attach(in);
    std::vector<Line> lines;
    std::string_view view;
    while (f.ReadLine(view, MaxLineLength + 1, SIZE_MAX) != 0)
        lines.push_back({std::string(view), f.LineNumber()});
    return lines;
}

// Texts whose line ends fall on and around the buffer's edges (64 KiB).
std::string edgeText(const std::string& lineEnd, size_t lineLength) {
    std::string text;
    for (size_t at = 0; text.size() < 3 * 65536 + 100; ++at) {
        text += std::string(lineLength + at % 3, static_cast<char>('a' + at % 26));
        text += lineEnd;
    }
    return text;
}

TEST(ReaderCursor, CutsTheLinesTheTextReaderGives) {
    const std::string mixed = "one\r\ntwo\rthree\n\n\r\r\nlast without end";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"mixed ends", mixed},
        {"LF at the edges", edgeText("\n", 69)},
        {"CR LF at the edges", edgeText("\r\n", 69)},
        {"lone CR at the edges", edgeText("\r", 11)},
        {"line longer than the buffer", "a\n" + std::string(70000, 'x') + "\r\nb\r\n"},
        {"empty lines only", std::string(1000, '\n')},
        {"CR LF split by every read", std::string(5000, '\r') + "\n"},
    };
    for (const auto& c : cases)
        for (const int64_t step : {1, 2, 7, 65535, 65536, 1 << 20}) {
            if (step < 7 && c.text.size() > 10000) continue;
            SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(step));
            const std::vector<Line> expected = readerLines(c.text, step);
            for (const int perCursor : {1, 3, 1000000}) {
                DripStream in(c.text, step);
                TTextReader f;
                f.Attach(in);
                size_t k = 0;
                // A new cursor every perCursor lines, as a reader of records makes one a record.
                while (!f.Eof()) {
                    TextCursor cursor(f);
                    std::string_view view;
                    for (int n = 0; n < perCursor && cursor.ReadLine(view); ++n, ++k) {
                        ASSERT_LT(k, expected.size());
                        ASSERT_EQ(view, expected[k].text) << "line " << k + 1;
                    }
                }
                EXPECT_EQ(k, expected.size());
                // Handed back: the reader counts the lines the cursors took.
                EXPECT_EQ(f.LineNumber(), expected.empty() ? 1 : expected.back().number);
            }
        }
}

TEST(ReaderCursor, HandsBackExactlyWhatItTook) {
    // A cursor that took two lines leaves the reader at the third, with its number.
    const std::string text = "first\r\nsecond\rthird\nfourth\n";
    for (const int64_t step : {1, 5, 100}) {
        DripStream in(text, step);
        TTextReader f;
        f.Attach(in);
        {
            TextCursor cursor(f);
            std::string_view line;
            ASSERT_TRUE(cursor.ReadLine(line));
            ASSERT_TRUE(cursor.ReadLine(line));
            EXPECT_EQ(line, "second");
        }
        EXPECT_EQ(f.LineNumber(), 3);
        std::string rest;
        ASSERT_TRUE(f.ReadLn(rest));
        EXPECT_EQ(rest, "third");
        EXPECT_EQ(f.LineNumber(), 4);
    }
}

// The vector widths this processor has: both must divide alike.
std::vector<VectorWidth> widths() {
    if (WidestVectors() == VectorWidth::Narrow) return {VectorWidth::Narrow};
    return {VectorWidth::Narrow, VectorWidth::Wide};
}

TEST(ReaderCursor, DivisionsMadeAtOnceRoundAsOneDivisionEach) {
    std::mt19937_64 rng(7);
    std::vector<double> values;
    for (const double v : {0.0, -0.0, 1.0, -1.0, 99999999.0, -99999999.0, 3.0, 12345.0})
        values.push_back(v);
    while (values.size() < 203)
        values.push_back(static_cast<double>(static_cast<int64_t>(rng() % 200000000) - 100000000));
    // Every count, so that each vector width's remainder is met.
    for (const VectorWidth width : widths())
        for (size_t count = 0; count <= values.size(); ++count) {
            std::vector<double> atOnce(values.begin(), values.begin() + count);
            Unscale(atOnce.data(), count, width);
            for (size_t k = 0; k < count; ++k)
                ASSERT_EQ(std::bit_cast<uint64_t>(atOnce[k]),
                          std::bit_cast<uint64_t>(values[k] / 1e4))
                    << values[k] << " of " << count;
        }
}

// The quotients made without a division, over every whole number of a few ranges and many
// across the whole span the usual fields hold: the same bits as one division each.
TEST(ReaderCursor, DivisionsRoundAlikeOverTheUsualFields) {
    std::vector<double> values;
    for (int64_t m = 0; m < 2000000; ++m) values.push_back(static_cast<double>(m));
    for (int64_t m = 999999999 - 2000000; m <= 999999999; ++m)
        values.push_back(static_cast<double>(m));
    std::mt19937_64 rng(11);
    for (int k = 0; k < 2000000; ++k) values.push_back(static_cast<double>(rng() % 1000000000));
    for (size_t k = 0, n = values.size(); k < n; ++k) values.push_back(-values[k]);
    for (const VectorWidth width : widths()) {
        std::vector<double> quotients = values;
        Unscale(quotients.data(), quotients.size(), width);
        for (size_t k = 0; k < values.size(); ++k)
            ASSERT_EQ(std::bit_cast<uint64_t>(quotients[k]),
                      std::bit_cast<uint64_t>(values[k] / 1e4))
                << values[k];
    }
}

}  // namespace
}  // namespace qel::Cstruct::scan
