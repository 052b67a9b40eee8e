// The record service: numbered pieces and the outcomes of their records, however the text
// arrives and on whatever thread a piece is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "chem/crecords.h"
#include "chem/crecords_reader.h"
#include "platform/core/streams.h"
#include "tests/support/cut_outcomes.h"
#include "tests/support/trickle_stream.h"

namespace qel::Crecords {
namespace {

// A molfile of n carbons in a row, ending at "M  END".
std::string chain(const std::string& name, int n) {
    char line[96];
    std::string text = name + "\n  test\n\n";
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, n - 1);
    text += line;
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%10.4f    0.0000    0.0000 C   0  0  0  0  0  0\n",
                      1.5 * i);
        text += line;
    }
    for (int i = 1; i < n; ++i) {
        std::snprintf(line, sizeof line, "%3d%3d  1  0\n", i, i + 1);
        text += line;
    }
    return text + "M  END\n";
}

std::string sd(const std::string& name, int n) { return chain(name, n) + "$$$$\n"; }

// What a test compares of an outcome: the text is a view into storage that moves on.
struct Seen {
    Outcome::Kind kind;
    int64_t index, line;
    std::string name;  // the table's for a record read, the refusal's otherwise
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{" << int(s.kind) << ", " << s.index << ", line " << s.line << ", " << s.name
              << "}";
}

// The name comes from the table for a record read and from the outcome for a refusal, which has no
// table filled.
Seen seen(const Outcome& o, const Cstruct::TCTab& tab) {
    return {o.kind, o.index, o.line, o.kind == Outcome::Read ? tab.GetStrucName() : o.name};
}

std::vector<Seen> drain(RecordReader& reader) {
    std::vector<Seen> all;
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    Outcome o;
    while (reader.Next(tab, extras, o)) all.push_back(seen(o, tab));
    return all;
}

// Records are drained after each Feed and again after End, since the last record may only come out
// once End says no more text follows.
std::vector<Seen> fedBy(RecordFormat format, const std::string& text, size_t step) {
    RecordReader reader(format);
    std::vector<Seen> all;
    for (size_t p = 0; p < text.size(); p += step) {
        reader.Feed(std::string_view(text).substr(p, step));
        const std::vector<Seen> more = drain(reader);
        all.insert(all.end(), more.begin(), more.end());
    }
    reader.End();
    const std::vector<Seen> rest = drain(reader);
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

std::vector<Seen> streamed(RecordFormat format, const std::string& text) {
    TViewStream in(text);
    RecordReader reader(in, format);
    return drain(reader);
}

std::string repeated(size_t count, const std::string& text) {
    std::string out;
    out.reserve(count * text.size());
    for (size_t i = 0; i < count; ++i) out += text;
    return out;
}

// Short names keep the expected outcomes in the cases below on one line.
constexpr auto R = Outcome::Read;
constexpr auto X = Outcome::Refused;

struct ServiceCase {
    const char* what;
    std::string text;
    std::vector<Seen> outcomes;  // read with the format left to detection
};

// A first record far longer than any head looked at before the cutting starts.
const std::string kLongFirst = chain("long", 2) + "> <NOTE>\n" + repeated(40000, "padding line\n") +
                               "\n$$$$\n" + sd("second", 3);

const ServiceCase kServiceCases[] = {
    {"SD records, numbered with their first lines; a bad record is refused and the next read",
     sd("ethane", 2) + "broken\n$$$$\n" + sd("propane", 3) + "\n\n",
     {{R, 1, 1, "ethane"}, {X, 2, 10, "broken"}, {R, 3, 12, "propane"}}},
    {"a line beginning with $$$$ ends a record, whatever follows on it",
     chain("a", 2) + "$$$$$\n" + chain("b", 2) + "$$$$ next\n" + sd("c", 2),
     {{R, 1, 1, "a"}, {R, 2, 10, "b"}, {R, 3, 19, "c"}}},
    {"an SD file whose first record is longer than any head is still an SD file",
     kLongFirst,
     {{R, 1, 1, "long"}, {R, 2, 40012, "second"}}},
    {"molfiles one after another are records one after another",
     chain("first", 2) + chain("second", 3) + chain("third", 2),
     {{R, 1, 1, "first"}, {R, 2, 9, "second"}, {R, 3, 19, "third"}}},
    {"clear-text records start at their marker's line",
     "\n\n/CONTAB 5 2\n one\n1 6 12 0 0 0 0 0\n1 2 1\n2 6 12 0 0 1.3 0.75 0\n1 1 1\n"
     "/CONTAB 3 1\n two\n1 8 16 0 0 0 0 0\n0\n",
     {{R, 1, 3, "one"}, {R, 2, 9, "two"}}},
};

void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.what; }

class ServiceCases : public ::testing::TestWithParam<ServiceCase> {};

TEST_P(ServiceCases, OutcomesAreTheSameHoweverTheTextArrives) {
    const ServiceCase& c = GetParam();
    // Every case is read with the format left to detection, so the format must be found the same
    // way from a stream and from fed text.
    EXPECT_EQ(streamed(RecordFormat::Detect, c.text), c.outcomes) << "read from a stream";
    for (const size_t step : {1, 7, 13, 4096})
        EXPECT_EQ(fedBy(RecordFormat::Detect, c.text, step), c.outcomes) << "fed by " << step;
}

INSTANTIATE_TEST_SUITE_P(Crecords, ServiceCases, ::testing::ValuesIn(kServiceCases));

// Enough records for several pieces, every fifth one refused.
std::string manyRecords(int count) {
    // A refused record is two lines, "badN" and "$$$$", with no counts line; the others have 2 to
    // 8 carbons, so records differ in length and fall at different offsets in the pieces.
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += i % 5 == 0 ? "bad" + std::to_string(i) + "\n$$$$\n"
                           : sd("r" + std::to_string(i), 2 + i % 7);
    return text;
}

// Line ends are counted sixteen bytes at a time: texts of every length around the steps, with
// LF, CR LF and lone CR ends anywhere, count as one byte at a time does.
TEST(RecordService, LineEndsAreCountedAsOneByteAtATimeCountsThem) {
    // A CR LF pair counts once, at its LF; a CR counts alone only when no LF follows, including a
    // CR as the last byte.
    const auto byteByByte = [](const std::string& t) {
        int64_t ends = 0;
        for (size_t i = 0; i < t.size(); ++i)
            ends += t[i] == '\n' || (t[i] == '\r' && (i + 1 == t.size() || t[i + 1] != '\n'));
        return ends;
    };
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    // Lengths sit on both sides of 16 and of 4080 and 4096; crEvery of 0 gives texts with LF ends
    // only.
    for (const size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 4079, 4080, 4081, 4096, 9000}) {
        for (const int crEvery : {0, 7, 53}) {
            std::string text(length, 'x');
            for (char& c : text) {
                const uint32_t r = next() % 60;
                // About one byte in twenty becomes an LF; where crEvery is set, some of the rest
                // become CRs, which gives both CR LF pairs and lone CRs.
                c = r < 3                                                     ? '\n'
                    : crEvery != 0 && r % static_cast<uint32_t>(crEvery) == 5 ? '\r'
                                                                              : c;
            }
            EXPECT_EQ(LineEndsIn(text), byteByByte(text)) << length << " " << crEvery;
        }
        // A text made only of LFs has one line end per byte.
        EXPECT_EQ(LineEndsIn(std::string(length, '\n')), static_cast<int64_t>(length));
    }
}

TEST(RecordService, PiecesReadOnAnyThreadInAnyOrderGiveTheNumbersOfOneReading) {
    const std::string text = manyRecords(6000);
    const std::vector<Seen> serial = streamed(RecordFormat::Sd, text);
    ASSERT_EQ(serial.size(), 6000u);
    // The 6000th record is refused and is two lines long, so it starts one line before the last of
    // the text's LF count.
    EXPECT_EQ(serial.back(),
              (Seen{X, 6000, static_cast<int64_t>(std::count(text.begin(), text.end(), '\n')) - 1,
                    "bad6000"}));

    TViewStream in(text);
    NumberingCutter cutter(in, RecordFormat::Detect);
    // The vector always has one piece more than was filled; Next fills the last one, and the empty
    // piece left when Next fails is popped.
    std::vector<NumberedPiece> pieces(1);
    while (cutter.Next(pieces.back())) pieces.emplace_back();
    pieces.pop_back();
    ASSERT_GT(pieces.size(), 2u) << "several pieces";
    // Each piece on a thread of its own, the last started first.
    std::vector<std::vector<Seen>> byPiece(pieces.size());
    std::vector<std::thread> threads;
    // The counter runs from the last piece down to 0, so the last piece's thread is started first;
    // numbers must come from the piece, not from the order of reading.
    for (size_t k = pieces.size(); k-- > 0;) {
        threads.emplace_back([&, k] {
            PieceReader reader;
            Cstruct::TCTab tab(nullptr);
            Cstruct::MolExtras extras;
            Outcome o;
            reader.Start(pieces[k]);
            while (reader.Next(tab, extras, o)) byPiece[k].push_back(seen(o, tab));
        });
    }
    for (std::thread& t : threads) t.join();
    std::vector<Seen> parallel;
    for (size_t k = 0; k < pieces.size(); ++k) {
        // Each piece must give exactly the records the cutter counted for it, and the pieces
        // joined in order must match one reading of the whole text.
        EXPECT_EQ(static_cast<int64_t>(byPiece[k].size()), pieces[k].records) << k;
        parallel.insert(parallel.end(), byPiece[k].begin(), byPiece[k].end());
    }
    EXPECT_EQ(parallel, serial);
}

TEST(RecordService, ARecordTooLargeIsRefusedAndTheNumbersGoOnPastIt) {
    // Each "C 1 2 3\n" is 8 bytes, so kMaxRecordBytes / 8 + 2 such lines make "huge" 16 bytes over
    // the limit.
    const size_t lines = kMaxRecordBytes / 8 + 2;
    const std::string text =
        sd("small", 2) + "huge\n" + repeated(lines, "C 1 2 3\n") + "$$$$\n" + sd("after", 2);
    const int64_t afterLine = 10 + static_cast<int64_t>(lines) + 2;
    const std::vector<Seen> expected = {
        {R, 1, 1, "small"}, {X, 2, 10, "huge"}, {R, 3, afterLine, "after"}};
    EXPECT_EQ(streamed(RecordFormat::Sd, text), expected);
    // Steps of 3 MiB put the oversized record across more than one Feed.
    EXPECT_EQ(fedBy(RecordFormat::Sd, text, size_t{3} << 20), expected);

    TViewStream in(text);
    RecordReader reader(in, RecordFormat::Sd);
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    Outcome o;
    // The second outcome is the refusal of "huge", and its reason gives the size limit.
    ASSERT_TRUE(reader.Next(tab, extras, o) && reader.Next(tab, extras, o));
    EXPECT_EQ(o.reason, "more than 16 MiB of text");
}

TEST(RecordService, ALineTooLongEndsTheTextAtItsLine) {
    const std::string longLine(kMaxLineBytes + 1, 'x');
    const struct {
        std::string text;
        int64_t index, line;
    } cases[] = {
        // Inside a record that is not too large: the reader finds it.
        {sd("a", 2) + "b\n\n" + longLine + "\n$$$$\n" + sd("c", 2), 2, 12},
        // Inside a record too large to hold: the cutter finds it while passing over.
        {sd("a", 2) + "b\n" + repeated(kMaxRecordBytes / 8, "C 1 2 3\n") + longLine + "\n" +
             sd("c", 2),
         2, 11 + static_cast<int64_t>(kMaxRecordBytes / 8)},
    };
    for (const auto& c : cases) {
        // Each text comes in two feeds: the first MiB and the rest, or the whole text and an empty
        // rest.
        for (const size_t step : {size_t{1} << 20, c.text.size()}) {
            RecordReader reader(RecordFormat::Sd);
            reader.Feed(c.text.substr(0, step));
            reader.Feed(c.text.substr(std::min(step, c.text.size())));
            reader.End();
            Cstruct::TCTab tab(nullptr);
            Cstruct::MolExtras extras;
            Outcome o;
            ASSERT_TRUE(reader.Next(tab, extras, o));
            EXPECT_EQ(o.kind, Outcome::Read);
            ASSERT_TRUE(reader.Next(tab, extras, o));
            EXPECT_EQ(o.kind, Outcome::LongLine);
            EXPECT_EQ(o.index, c.index);
            EXPECT_EQ(o.line, c.line);
            EXPECT_FALSE(reader.Next(tab, extras, o)) << "nothing after a line too long";
        }
        // Found as the text is cut: no piece hands out a record past it.
        TViewStream in(c.text);
        NumberingCutter cutter(in, RecordFormat::Sd);
        NumberedPiece piece;
        int64_t records = 0;
        while (cutter.Next(piece) && piece.piece.kind != Piece::LongLine) records += piece.records;
        EXPECT_EQ(piece.piece.kind, Piece::LongLine);
        EXPECT_EQ(piece.firstIndex, c.index);
        EXPECT_EQ(records, c.index - 1);
        EXPECT_FALSE(cutter.Next(piece));
    }
}

// Everything a reader makes of a record, its text copied: it views storage that moves on.
struct Whole {
    Outcome::Kind kind;
    int64_t index, line;
    std::string text, name, reason, tabName;
    int atoms;
    size_t dataItems;
    bool operator==(const Whole&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Whole& w) {
    return os << "{" << int(w.kind) << ", " << w.index << ", line " << w.line << ", " << w.tabName
              << "/" << w.name << ", " << w.reason << ", " << w.atoms << " atoms, " << w.dataItems
              << " items, text " << ::testing::PrintToString(w.text) << "}";
}

// A refused record gets an empty table name and 0 atoms, so the table a refusal leaves behind does
// not affect the comparison.
Whole whole(const Outcome& o, const Cstruct::TCTab& tab, const Cstruct::MolExtras& extras) {
    const bool read = o.kind == Outcome::Read;
    return {o.kind,
            o.index,
            o.line,
            std::string(o.text),
            o.name,
            o.reason,
            read ? tab.GetStrucName() : "",
            read ? tab.GetNAtoms() : 0,
            extras.data.size()};
}

// Each record read from its own text as the cutter cut it, on pieces that list every end.
std::vector<Whole> readAsCut(const std::string& text, const ReadRules& rules) {
    std::vector<Whole> all;
    test::ForEachCutOutcome(
        text, RecordFormat::Sd, rules,
        [&](const Outcome& o, const Cstruct::TCTab& tab, const Cstruct::MolExtras& extras) {
            all.push_back(whole(o, tab, extras));
        });
    return all;
}

// The records as a reader on one thread reads them: each ends where its reader stopped.
std::vector<Whole> readInTurn(const std::string& text, const ReadRules& rules, size_t step) {
    RecordReader reader(RecordFormat::Sd, rules);
    std::vector<Whole> all;
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    Outcome o;
    // The loop runs one step past the last byte so that the final pass calls End instead of Feed
    // and drains what End releases.
    for (size_t p = 0; p <= text.size(); p += step) {
        if (p < text.size())
            reader.Feed(std::string_view(text).substr(p, step));
        else
            reader.End();
        while (reader.Next(tab, extras, o)) all.push_back(whole(o, tab, extras));
        if (p == text.size()) break;
        // The start is pulled back so the next step lands exactly on the text's end: for 10 bytes
        // fed by 7, p goes 0, then 7 (3 bytes fed), then 3, then 10, where End is called.
        if (p + step > text.size()) p = text.size() - step;
    }
    return all;
}

// Records whose reader stops before, at or past a line beginning with "$$$$": each is the
// same record, with the same text, whether the cutter found its end or its reader did.
TEST(RecordService, ARecordEndsWhereTheCutterWouldCutItWhoeverFindsTheEnd) {
    const std::string wideCounts = " 64  0  0  0  0  0  0  0  0  0999 V2000\n";
    // The cases include a mark after spaces, a second mark right after one, a record with no
    // counts line, fewer atoms than its counts line gives, a counts line of 64 atoms with no atom
    // lines, a mark inside a V3000 block or a data value, an unended last record, and blank lines
    // only at the end.
    const std::string cases[] = {
        sd("a", 2) + chain("blank-led end", 2) + "> <X>\n1\n\n  $$$$\nleft over\n$$$$\n" +
            sd("c", 2),
        sd("a", 2) + "$$$$\n" + sd("c", 2),
        sd("a", 2) + "header end\n$$$$\n" + sd("c", 2),
        sd("a", 2) + "atoms cut\n  x\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n" +
            "    0.0000    0.0000    0.0000 C   0  0\n$$$$\n" + sd("c", 2),
        chain("crlf", 2) + "$$$$\r\n" + chain("cr", 2) + "$$$$\r" + sd("c", 2),
        sd("a", 2) + chain("no end", 2) + chain("runs on", 2) + "$$$$\n" + sd("c", 2),
        sd("a", 2) + "wide\n  x\n\n" + wideCounts + "$$$$\n" + sd("c", 2),
        sd("a", 2) + "v3\n  x\n\n  0  0  0     0  0            999 V3000\n" +
            "M  V30 BEGIN CTAB\n$$$$\nM  V30 END CTAB\nM  END\n$$$$\n" + sd("c", 2),
        sd("a", 2) + "> <NOTE>\n$$$$ in a value\n\n$$$$\n" + sd("c", 2),
        sd("a", 2) + chain("last", 2) + "> <X>\n1\n\n\n\n",
        sd("a", 2) + chain("unended", 2) + "$$$$",
        sd("a", 2) + "\n\n  \n",
    };
    ReadRules later;
    later.dataItems = false;
    later.extrasLater = true;
    for (const std::string& text : cases) {
        // Each text is checked under the default rules and under rules with dataItems off and
        // extrasLater on.
        for (const ReadRules& rules : {ReadRules{}, later}) {
            const std::vector<Whole> cut = readAsCut(text, rules);
            ASSERT_FALSE(cut.empty()) << text;
            for (const size_t step : {size_t{1}, size_t{7}, text.size()})
                EXPECT_EQ(readInTurn(text, rules, step), cut) << text << "fed by " << step;
        }
    }
}

TEST(RecordService, AReadErrorComesLastWithTheNumberOfTheRecordItStopsAt) {
    const std::string text = sd("a", 2) + sd("b", 2) + sd("c", 2);
    // The text is cut off just after c's name line, so c cannot be read whole.
    qel::test::TrickleStream in(text, text.size(), text.find("\nc\n") + 3);
    RecordReader reader(in, RecordFormat::Sd);
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    Outcome o;
    std::vector<Outcome::Kind> kinds;
    while (reader.Next(tab, extras, o)) kinds.push_back(o.kind);
    // The record cut short is refused as record 3, and the read error follows it as the last
    // outcome.
    EXPECT_EQ(kinds, (std::vector<Outcome::Kind>{R, R, X, Outcome::ReadError}));
    EXPECT_EQ(o.reason, "damaged data");
    // The read error takes the next number, 4, one past the last record handed out.
    EXPECT_EQ(o.index, 4);
}

}  // namespace
}  // namespace qel::Crecords
