// The atom and bond blocks are read in place from the text reader's buffer when their lines
// have the usual layout; every other line goes through the general reading. Both must give the
// same: the in-place readings of one line agree with the general field rules, and a record
// reads alike wherever its blocks fall in the buffer and whatever its line ends are.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "chem/crecords.h"
#include "chem/cstruct.h"
#include "chem/cstruct_scan.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Cstruct {
namespace {

// A line in a buffer with room after it, as the text reader's buffer has.
struct Padded {
    explicit Padded(const std::string& line) { std::memcpy(bytes, line.data(), line.size()); }
    char bytes[96] = {};
};

struct AtomCase {
    const char* columns;  // from column 31 on, after the usual coordinates
    bool usual;
};

TEST(BlockRead, UsualAtomColumnsAgreeWithTheFieldRules) {
    const AtomCase cases[] = {
        {" C   0  0  0  0  0  0  0  0  0  0  0  0", true},
        {" Cl  0  3  2  0  0  0", true},
        {" D   0  0  0", true},    // read as hydrogen later
        {" Xx  1  7  1", true},    // no such element: the general rule refuses
        {" C   0  9  0", true},    // charge code out of range, refused later
        {" C   0  0  0", true},    // exactly 42 columns
        {" C   0  0", false},      // too short for the parity field
        {" C   0  0 10", false},   // parity of two digits
        {" cl  0  0  0", false},   // small first letter
        {" C1  0  0  0", false},   // digit in the symbol
        {"  C  0  0  0", false},   // symbol after a blank
        {" Cla 0  0  0", false},   // three letters
        {" C  -1  0  0", false},   // negative mass difference
        {" C   0  0\t0", false},   // tab between fields
        {" C   0 -3  0", false},   // negative charge code
        {" C   0  00  0", false},  // a digit right after the charge code
        {"\tC   0  0  0", false},  // tab before the symbol
        {" *   0  0  0", false},   // query atom
    };
    const std::string coordinates = "    1.0000   -2.5000    0.0000";
    for (const AtomCase& c : cases) {
        const std::string line = coordinates + c.columns;
        scan::AtomColumns a{};
        const bool usual = scan::UsualAtomColumns(line, a);
        EXPECT_EQ(usual, c.usual) << line;
        if (!usual) continue;
        std::string_view symbol;
        int32_t massDiff = -1, chargeCode = -1;
        ASSERT_TRUE(scan::FixedAtomFields(line, symbol, massDiff, chargeCode)) << line;
        EXPECT_EQ(a.symbol, symbol) << line;
        EXPECT_EQ(a.massDiff, massDiff) << line;
        EXPECT_EQ(a.chargeCode, chargeCode) << line;
        EXPECT_EQ(a.parity, scan::IntField3(line, 40)) << line;
        EXPECT_EQ(a.symbolIndex, scan::SymbolIndex(symbol[0], symbol.size() > 1 ? symbol[1] : ' '));
    }
}

struct BondCase {
    const char* text;  // the line and what follows it
    size_t length;     // the line's length when it is usual, else 0
};

TEST(BlockRead, UsualBondLinesAgreeWithTheFieldRules) {
    const BondCase cases[] = {
        {"  1  2  1  0\n", 12},
        {"  1  2  1  0  0  0  0\n", 21},
        {"123 45  4  3\n", 12},
        {"111222  4  3\n", 0},   // a second number over 99 touches the first
        {" 12 34 10  6\n", 12},  // type 10: kept, refused when the bonds are entered
        {"  1  2  1  0  0  0  0  0  0  0\n", 30},
        {"  1  2  1  0  0  0  0  0  0  0  \n", 0},  // 32 characters: longer than one look
        {"  1  2  1  0\r\n", 0},                    // CR LF: the cursor's
        {"  1  2  1  0\r", 0},
        {"  1  2  1\n", 0},    // no stereo field
        {"  1  2  1  \n", 0},  // blank stereo field
        {"  1  2  1 10\n", 0},
        {"1  2  1  0  \n", 0},  // fields shifted by one column
        {"  1\t 2  1  0\n", 0},
        {"  1 -2  1  0\n", 0},
        {"  1  2  1  0\n  3", 12},
        {"  1  21  1  0\n", 0},
        {"1 2  3  1  0\n", 0},  // a digit, a blank: not one number
        {"  1  2  1  0 \n", 13},
        {"  1  2  1  0\n\n", 12},
        {"M  END\n", 0},
        {"$$$$\n", 0},
        {"\n", 0},
    };
    for (const BondCase& c : cases) {
        const Padded p(c.text);
        int32_t abt[3] = {-1, -1, -1}, stereo = -1;
        const size_t length = scan::UsualBondLine(p.bytes, abt, stereo);
#if defined(__SSE2__)
        EXPECT_EQ(length, c.length) << c.text;
#endif
        if (length == 0) continue;
        const std::string_view line(c.text, length);
        int32_t fixed[3] = {};
        ASSERT_TRUE(scan::FixedBond(line, fixed)) << c.text;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(abt[k], fixed[k]) << c.text << " field " << k;
        EXPECT_EQ(stereo, scan::IntField3(line, 10)) << c.text;
    }
}

// Everything a read leaves: the result, the reason, the line reached, the table, the extras.
std::string readAll(const std::string& text) {
    TStringStream in(text);
    TTextReader f;
    f.Attach(in);
    TCTab t(nullptr);
    MolExtras x;
    TPropRec items[NumPropRecs];
    std::ostringstream o;
    for (int n = 0; n < 50 && !f.Eof(); ++n) {
        const bool ok = Crecords::ReadRecord(t, Crecords::RecordFormat::Sd, f, items, &x);
        o << "ok=" << ok << " line=" << f.LineNumber() << " err=" << t.GetReadError()
          << " n=" << t.GetNAtoms() << '\n';
        for (int i = 1; i <= t.GetNAtoms(); ++i) {
            const CTElem e = t.GetAtomEntries(i);
            char c[128];
            std::snprintf(c, sizeof c, "%d %d %d %a %a %a |", int(e.AtNum), int(e.AtWeight),
                          int(e.Charge), double(e.Coords[1]), double(e.Coords[2]),
                          double(e.Coords[3]));
            o << c;
            for (int k = 1; k <= MaxConn; ++k)
                o << ' ' << int(e.ConnTo[k]) << ':' << int(e.TypConn[k]);
            o << '\n';
        }
        for (const auto& s : x.bondStereo)
            o << int(s.a) << '-' << int(s.b) << ':' << int(s.stereo) << ' ';
        for (int i = 0; i < 64; ++i) o << int(x.parity[i]);
        o << '\n';
    }
    return o.str();
}

std::string withCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// Records whose lines stop the in-place reading at every kind of line the general reading
// takes differently, before, between and after usual lines.
const char* const kRecords[] = {
    // usual, with charges, parity, isotopes and stereo
    "usual\n  test\n\n  4  3  0  0  0  0  0  0  0  0999 V2000\n"
    "   -1.2500    0.7500    0.0000 C   0  0  1  0  0  0\n"
    "    0.0000    0.0000    0.0000 N   0  3  0  0  0  0\n"
    "    1.2500   -0.7500    0.0000 O   0  5  0  0  0  0\n"
    "  -12.3456 1234.5678 -999.9999 Cl  1  0  2  0  0  0\n"
    "  1  2  1  0\n  2  3  2  0\n  3  4  1  6  0  0  0\n"
    "M  END\n> <MELTP>\n12.5\n\n$$$$\n",
    // unusual atom lines among usual ones: tab, shifted point, short line, query atom
    "mixed\n\n\n  5  4  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\n"
    "    1.0000\t0.0000    0.0000 C   0  0  0  0  0  0\n"
    "    2.000     0.0000    0.0000 C   0  0  0  0  0  0\n"
    "    3.0000    0.0000    0.0000 C\n"
    "    4.0000    0.0000    0.0000 *   0  0  0  0  0  0\n"
    "  1  2  1  0\n  2  3  1\n  3  4  1  0  0  0  0\n  4\t5  1  0\n"
    "M  END\n$$$$\n",
    // the block ends before its counts say: the property block starts inside it
    "short\n\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\n"
    "    1.0000    0.0000    0.0000 C   0  0  0  0  0  0\n"
    "M  END\n$$$$\n",
    "short bonds\n\n\n  2  3  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\n"
    "    1.0000    0.0000    0.0000 C   0  0  0  0  0  0\n"
    "  1  2  1  0\n$$$$\n",
    // refused lines in the usual layout: unknown element, charge code 8, bond to no atom, type 9
    "refused\n\n\n  3  3  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 Xx  0  0  0  0  0  0\n"
    "    1.0000    0.0000    0.0000 C   0  8  0  0  0  0\n"
    "   -1.0000    0.0000    0.0000 C   0  0  0  0  0  0\n"
    "  1  2  1  0\n  2  7  1  0\n  1  3  9  0\nM  END\n$$$$\n",
    // negative zero and a minus right before the units digit
    "signs\n\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
    "   -0.0000   -0.0001    0.0000 C   0  0  0  0  0  0\n"
    "   -9.9999    0.0000   -0.5000 H   0  0  0  0  0  0\n"
    "  1  2  1  0\nM  END\n$$$$\n",
};

TEST(BlockRead, LineEndsDoNotChangeWhatIsRead) {
    // CR LF sends every line through the general reading; LF lets the usual ones be read in place.
    for (const char* record : kRecords)
        EXPECT_EQ(readAll(record), readAll(withCrLf(record))) << record;
}

// A dump of readAll with the line numbers moved on by lines.
std::string shiftedLines(const std::string& dump, int64_t lines) {
    std::istringstream in(dump);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(" line=");
        if (line.starts_with("ok=") && at != std::string::npos) {
            const size_t end = line.find(' ', at + 6);
            const int64_t n = std::stoll(line.substr(at + 6, end - at - 6));
            line.replace(at + 6, end - at - 6, std::to_string(n + lines));
        }
        out += line + '\n';
    }
    return out;
}

TEST(BlockRead, RecordsReadAlikeWhereverTheBufferEnds) {
    std::string all;
    for (const char* record : kRecords) all += record;
    const std::string alone = readAll(all);
    // A first record whose data item fills the buffer up to a point that moves across the
    // following records: each of their lines is once cut by the buffer's end.
    const std::string head =
        "filler\n\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
        "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\n"
        "M  END\n> <NOTE>\n";
    const std::string tail = "\n\n$$$$\n";
    const size_t chunk = 64 * 1024, around = head.size() + tail.size();
    for (size_t size = chunk - all.size() - around; size <= chunk - around; ++size) {
        const std::string first = head + std::string(size, 'x') + tail;
        const std::string firstRead = readAll(first);
        const std::string read = readAll(first + all);
        ASSERT_EQ(read.substr(0, firstRead.size()), firstRead);
        ASSERT_EQ(read.substr(firstRead.size()), shiftedLines(alone, 10))
            << "first record of " << first.size() << " bytes";
    }
}
}  // namespace
}  // namespace qel::Cstruct
