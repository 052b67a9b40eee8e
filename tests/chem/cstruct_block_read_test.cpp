// The atom and bond blocks are read in place from the text reader's buffer when their lines
// have the usual layout; every other line goes through the general reading. Both must give the
// same: the in-place readings of one line agree with the general field rules, and a record
// reads alike wherever its blocks fall in the buffer and whatever its line ends are.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "chem/crecords.h"
#include "chem/cstruct.h"
#include "chem/cstruct_scan.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Cstruct {
namespace {

// A line in a buffer with room after it, as the text reader's buffer has.
struct Padded {
    explicit Padded(const std::string& line) : size(line.size()) {
        std::memcpy(bytes, line.data(), line.size());
    }
    std::string_view text() const { return {bytes, size}; }
    char bytes[256] = {};
    size_t size;
};

// What follows a block in the tests: a line that ends it, and text enough after it for a line
// to be looked at in a block (80 bytes from its start).
const std::string kBlockEnd = "M  END\n" + std::string(80, 'x');

// The vector widths the block readers can take on this processor: both must read alike.
std::vector<scan::VectorWidth> widths() {
    if (scan::WidestVectors() == scan::VectorWidth::Narrow) return {scan::VectorWidth::Narrow};
    return {scan::VectorWidth::Narrow, scan::VectorWidth::Wide};
}

// The coordinates and columns of the usual atom lines that start text, read with each width
// and at most count: none but the same with every width; the lines taken.
int usualAtomLines(std::string_view text, int count, double (*xyz)[3], scan::AtomColumns* columns) {
    EXPECT_LE(count, 4);
    std::vector<int> taken;
    for (const scan::VectorWidth width : widths()) {
        double rows[4][3] = {};
        scan::AtomColumns cols[4] = {};
        size_t used = 0;
        taken.push_back(scan::UsualAtomLines(text, count, rows, cols, used, width));
        size_t lengths = 0;
        for (int k = 0; k < taken.back(); ++k) {
            lengths += text.substr(lengths).find('\n') + 1;
            if (width != widths().front()) {
                for (int a = 0; a < 3; ++a)
                    EXPECT_EQ(std::bit_cast<uint64_t>(rows[k][a]),
                              std::bit_cast<uint64_t>(xyz[k][a]));
                EXPECT_EQ(cols[k].Symbol(), columns[k].Symbol());
                EXPECT_EQ(cols[k].symbolIndex, columns[k].symbolIndex);
                EXPECT_EQ(cols[k].massDiff, columns[k].massDiff);
                EXPECT_EQ(cols[k].chargeCode, columns[k].chargeCode);
                EXPECT_EQ(cols[k].parity, columns[k].parity);
            } else {
                std::memcpy(xyz[k], rows[k], sizeof rows[k]);
                columns[k] = cols[k];
            }
        }
        EXPECT_EQ(used, lengths) << text;
        EXPECT_EQ(taken.back(), taken.front()) << text;
    }
    return taken.front();
}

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
        {" Zz  0  0  0", true},    // the last letters
        {" Az  9  0  9", true},
        // Bytes just outside the classes: letters, digits, the blank.
        {" @   0  0  0", false},
        {" [   0  0  0", false},
        {" C`  0  0  0", false},
        {" C{  0  0  0", false},
        {" C@  0  0  0", false},
        {" C   /  0  0", false},
        {" C   0  :  0", false},
        {" C   0  0  /", false},
        {" C  !0  0  0", false},
        {" C \x1f 0  0  0", false},
        {" \xc3\x84  0  0  0", false},
    };
    const std::string coordinates = "    1.0000   -2.5000    0.0000";
    for (const AtomCase& c : cases) {
        const std::string line = coordinates + c.columns;
        scan::AtomColumns a{};
        const bool usual = scan::UsualAtomColumns(line, a);
        EXPECT_EQ(usual, c.usual) << line;
        // In a block, the line ended by a lone LF reads the same.
        double xyz[2][3];
        scan::AtomColumns inBlock[2];
        const int taken = usualAtomLines(Padded(line + '\n' + kBlockEnd).text(), 2, xyz, inBlock);
        EXPECT_EQ(taken, usual && line.size() < 80 ? 1 : 0) << line;
        if (taken == 1) {
            EXPECT_EQ(inBlock[0].Symbol(), a.Symbol()) << line;
            EXPECT_EQ(inBlock[0].symbolIndex, a.symbolIndex) << line;
            EXPECT_EQ(inBlock[0].massDiff, a.massDiff) << line;
            EXPECT_EQ(inBlock[0].chargeCode, a.chargeCode) << line;
            EXPECT_EQ(inBlock[0].parity, a.parity) << line;
            EXPECT_EQ(xyz[0][0], 10000.0) << line;
            EXPECT_EQ(xyz[0][1], -25000.0) << line;
        }
        if (!usual) continue;
        std::string_view symbol;
        int32_t massDiff = -1, chargeCode = -1;
        ASSERT_TRUE(scan::FixedAtomFields(line, symbol, massDiff, chargeCode)) << line;
        EXPECT_EQ(a.Symbol(), symbol) << line;
        EXPECT_EQ(a.massDiff, massDiff) << line;
        EXPECT_EQ(a.chargeCode, chargeCode) << line;
        EXPECT_EQ(a.parity, scan::IntField3(line, 40)) << line;
        EXPECT_EQ(a.symbolIndex, scan::SymbolIndex(symbol[0], symbol.size() > 1 ? symbol[1] : ' '));
    }
}

TEST(BlockRead, SymbolIndicesGiveTheirSymbolsBack) {
    for (char capital = 'A'; capital <= 'Z'; ++capital)
        for (const char second : std::string_view(" abcdefghijklmnopqrstuvwxyz")) {
            const scan::AtomColumns a{scan::SymbolIndex(capital, second), 0, 0, 0};
            std::string symbol(1, capital);
            if (second != ' ') symbol += second;
            EXPECT_EQ(a.Symbol(), symbol);
        }
}

// Coordinates in a block read as the line rule reads them, with every width; odd fields, odd
// lengths and line ends stop the block at the line.
TEST(BlockRead, UsualAtomLinesReadTheCoordinatesAsTheLineRule) {
    const char* const fields[] = {
        "    0.0000",
        "   -0.0000",
        "99999.9999",
        "-9999.9999",
        "  -00.1234",
        "0000.00001",
        "   1.23456",
        "  12.3    ",
        "  12345678",
        "   +1.0000",
        "  1-2.0000",
        "   --1.000",
        "  - 1.0000",
        "  12 .3456",
        "\t   1.234",
        "    1.234a",
        "    1.2e+1",
        "    .12345",
        "  1.2.3456",
        "   1.-2345",
        "   -1.0000",
        "-1000.0000",
        "    -.1234",
        "   -9.9999",
        "  123.4567",
        " -123.4567",
        "1234.5678 ",
        "   12\n.3456",
        "  12.34\r56",
        // Three whole digits and fewer, then digits in the first two columns; digits, signs and
        // bytes next to the digits where the point or the blanks stand.
        "  100.0000",
        " -999.9999",
        "    9.9999",
        "  999.0001",
        " 1000.0000",
        "-100.0000 ",
        "    112345",
        "   -1-2345",
        "-   1.0000",
        "    1:0000",
        "    1/0000",
        "    /.0000",
        "    :.0000",
        "  1 2.3456",
        "   0-.0000",
        "    -.0000",
        "  -1 .0000",
        "  1-1.0000",
    };
    const std::string next = "    1.5000    1.5000    1.5000 C   0  0  0\n";
    for (const char* odd : fields)
        for (int at = 0; at < 3; ++at) {
            std::string line;
            for (int a = 0; a < 3; ++a) line += a == at ? odd : "    1.5000";
            line += " N   0  0  0  0  0  0";
            double expected[3];
            bool scaled = false;
            const bool usual = scan::FixedCoordinatesScaled(line, expected, scaled) && scaled &&
                               line.find_first_of("\r\n") == std::string::npos;
            double xyz[2][3];
            scan::AtomColumns columns[2];
            const int taken =
                usualAtomLines(Padded(line + '\n' + next + kBlockEnd).text(), 2, xyz, columns);
            EXPECT_EQ(taken, usual ? 2 : 0) << line;
            for (int a = 0; usual && a < 3; ++a)
                EXPECT_EQ(std::bit_cast<uint64_t>(xyz[0][a]), std::bit_cast<uint64_t>(expected[a]))
                    << line;
        }
    // Lengths and line ends around the bounds, and the room a line must leave after it.
    const std::string usual = "   -1.2500    0.7500    0.0000 C   0  0  0";
    struct Case {
        std::string text;
        int taken;
    };
    const Case cases[] = {
        {usual + '\n' + next + kBlockEnd, 2},
        {usual + std::string(37, ' ') + '\n' + next + kBlockEnd, 2},  // 79 characters
        {usual + std::string(38, ' ') + '\n' + next + kBlockEnd, 0},  // 80
        {usual + "\r\n" + next + kBlockEnd, 0},
        {usual + '\r' + next + kBlockEnd, 0},
        {usual.substr(0, 41) + '\n' + next + kBlockEnd, 0},
        {usual + '\n' + next, 1},  // the second line starts within 80 bytes of the end
        {usual + '\n' + std::string(37, ' '), 1},  // 80 bytes from the line's start
        {usual + '\n' + std::string(36, ' '), 0},
    };
    for (const Case& c : cases) {
        double xyz[2][3];
        scan::AtomColumns columns[2];
        EXPECT_EQ(usualAtomLines(Padded(c.text).text(), 2, xyz, columns), c.taken) << c.text;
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
    for (const BondCase& c : cases)
        for (const scan::VectorWidth width : widths()) {
            const Padded p(c.text);
            int32_t abt[1][3] = {{-1, -1, -1}}, stereo[1] = {-1};
            size_t used = 0;
            const int taken = scan::UsualBondLines(p.text(), 1, abt, stereo, used, width);
            const size_t length = taken == 1 ? used - 1 : 0;
#if defined(__SSE2__)
            EXPECT_EQ(length, c.length) << c.text;
#endif
            if (length == 0) continue;
            const std::string_view line(c.text, length);
            int32_t fixed[3] = {};
            ASSERT_TRUE(scan::FixedBond(line, fixed)) << c.text;
            for (int k = 0; k < 3; ++k) EXPECT_EQ(abt[0][k], fixed[k]) << c.text << " field " << k;
            EXPECT_EQ(stereo[0], scan::IntField3(line, 10)) << c.text;
        }
}

// A long block of usual lines of two lengths with one unusual line among them (or none), in a
// buffer with room after it; where each line starts.
struct Block {
    std::string buffer;
    std::vector<size_t> starts;
    std::string_view text() const { return {buffer.data(), buffer.size() - 64}; }
};

Block blockWith(int lines, int odd, const char* usual, const char* other, const char* unusual) {
    Block b;
    for (int k = 0; k < lines; ++k) {
        b.starts.push_back(b.buffer.size());
        b.buffer += k == odd ? unusual : k % 3 ? usual : other;
    }
    b.starts.push_back(b.buffer.size());
    b.buffer += kBlockEnd + std::string(64, '\0');
    return b;
}

// The line ends are found ahead of the lines, a few first and then many at a time: a block
// stops at its first unusual line wherever it falls among them, and reads the lines before it as
// one line does.
TEST(BlockRead, BlocksStopAtTheirFirstUnusualLine) {
    constexpr int kBonds = 150, kAtoms = 63;
    for (const scan::VectorWidth width : widths())
        for (const int odd : {0, 1, 3, 4, 5, 6, 40, 67, 68, 69, 130, 149, 150}) {
            const Block bonds =
                blockWith(kBonds, odd, "  1  2  1  0\n", " 12 34  2  0  0  0  0\n", "  1  2  1\n");
            int32_t abt[kBonds][3], stereo[kBonds];
            size_t used = 0;
            const int taken = scan::UsualBondLines(bonds.text(), kBonds, abt, stereo, used, width);
            EXPECT_EQ(taken, std::min(odd, kBonds)) << odd;
            EXPECT_EQ(used, bonds.starts[taken]) << odd;
            for (int k = 0; k < taken; ++k) {
                int32_t fixed[3];
                ASSERT_TRUE(scan::FixedBond(bonds.text().substr(bonds.starts[k]), fixed));
                EXPECT_EQ(std::vector<int32_t>(abt[k], abt[k] + 3),
                          std::vector<int32_t>(fixed, fixed + 3));
            }
            if (odd > kAtoms) continue;
            const Block atoms = blockWith(
                kAtoms, odd, "   -1.2500    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0\n",
                "  -12.3456 1234.5678 -999.9999 Cl  1  0  2\n",
                "   -1.2500\t0.7500    0.0000 C   0  0  0\n");
            double xyz[kAtoms][3];
            scan::AtomColumns columns[kAtoms];
            EXPECT_EQ(scan::UsualAtomLines(atoms.text(), kAtoms, xyz, columns, used, width),
                      std::min(odd, kAtoms))
                << odd;
            EXPECT_EQ(used, atoms.starts[std::min(odd, kAtoms)]) << odd;
            if (odd > 3) {
                EXPECT_EQ(xyz[1][0], -12500.0);
                EXPECT_EQ(columns[3].Symbol(), "Cl");
            }
        }
}

// A line of the same length as the one before it is taken without its end being looked for
// first: a line end anywhere inside it, or its LF just past the text, still stops the block
// there, with every width.
TEST(BlockRead, LinesOfTheLastLineLengthAreCheckedWhole) {
    const std::string atom = "    1.0000    2.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0";
    const auto withAt = [](std::string line, size_t at, char c) {
        line[at] = c;
        return line;
    };
    struct Case {
        std::string block;
        int taken;
    };
    const Case atomCases[] = {
        {atom + '\n' + atom + '\n' + atom + '\n', 3},
        {atom + '\n' + withAt(atom, 50, '\r') + '\n' + atom + '\n', 1},
        {atom + '\n' + withAt(atom, 61, '\n') + '\n' + atom + '\n', 2},
        {atom + '\n' + withAt(atom, 42, '\n') + '\n' + atom + '\n', 2},
        {atom + '\n' + withAt(atom, 41, '\n') + '\n' + atom + '\n', 1},
        {atom + '\n' + atom + "\r\n" + atom + '\n', 1},
        // Lengths beyond one look at the end: each line finds its end.
        {atom + std::string(14, ' ') + '\n' + atom + std::string(14, ' ') + '\n', 2},
        {atom + std::string(13, ' ') + '\n' + withAt(atom + std::string(13, ' '), 75, '\r') + '\n',
         1},
    };
    for (const Case& c : atomCases) {
        double xyz[4][3];
        scan::AtomColumns columns[4];
        const std::string buffer = c.block + kBlockEnd + std::string(64, '\0');
        const std::string_view text(buffer.data(), buffer.size() - 64);
        EXPECT_EQ(usualAtomLines(text, 4, xyz, columns), c.taken) << c.block;
    }
    const std::string bond = "  1  2  1  0", longBond = "  1  2  1  0  0  0  0";
    const Case bondCases[] = {
        {bond + '\n' + bond + '\n' + bond + '\n', 3},
        {bond + '\n' + withAt(bond, 11, '\r') + '\n', 1},
        {bond + '\n' + withAt(longBond, 14, '\n') + '\n', 2},
        {bond + '\n' + bond + "\r\n", 1},
        {longBond + '\n' + longBond + '\n' + bond + '\n' + bond + '\n', 4},
        {longBond + '\n' + withAt(longBond, 12, '\n') + '\n', 2},
    };
    for (const Case& c : bondCases)
        for (const scan::VectorWidth width : widths()) {
            // Whole, then with the last LF just past the text's end.
            for (const size_t cut : {size_t{0}, size_t{1}}) {
                std::string buffer = c.block + std::string(64, '\0');
                const std::string_view text(buffer.data(), c.block.size() - cut);
                int32_t abt[4][3], stereo[4];
                size_t used = 0;
                const int taken = scan::UsualBondLines(text, 4, abt, stereo, used, width);
                const int lines =
                    static_cast<int>(std::count(c.block.begin(), c.block.end(), '\n'));
                EXPECT_EQ(taken, c.taken - (cut == 1 && c.taken == lines)) << c.block << cut;
            }
        }
}

// With nothing buffered the cursor hands out no text at all, not even a place to read from.
TEST(BlockRead, NoTextReadsNoLine) {
    for (const scan::VectorWidth width : widths()) {
        int32_t abt[1][3], stereo[1];
        double xyz[1][3];
        scan::AtomColumns columns[1];
        size_t used = 1;
        EXPECT_EQ(scan::UsualBondLines({}, 1, abt, stereo, used, width), 0);
        EXPECT_EQ(used, 0u);
        used = 1;
        EXPECT_EQ(scan::UsualAtomLines({}, 1, xyz, columns, used, width), 0);
        EXPECT_EQ(used, 0u);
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
