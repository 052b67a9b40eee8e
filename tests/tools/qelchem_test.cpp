// The qelchem program run as a subprocess on small fixtures.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "tests/support/gzip_data.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/qelchem_run.h"

using namespace qelchem_test;

namespace {

// Drives the qelchem program as a subprocess on data-folder fixtures and on files built in
// temporary folders. It checks the exit code, standard output and standard error of each
// subcommand: info, search, fragments, formula, element, cas, convert and draw. Each test builds a
// command line, runs it through qelchem, and splits the captured text with lines and fields before
// comparing. Across these tests, exit 0 means every record was read and 2 means a record was
// skipped with a one-line reason. Exit 1 marks usage, open, decompression or write failures, and 3
// marks undecided search records.
const std::string kData = std::string(QEL_TEST_DATA_DIR) + "/qelchem/";
const std::string kSmall = kData + "small.sdf";
// The substructure query; info reads it as one record named carbonyl, with formula CH2O and no CAS
// number.
const std::string kQuery = kData + "carbonyl.mol";

// The x, y and z fields of every atom line of every record of an SD file, as written.
std::vector<std::vector<std::string>> atomCoordinates(const std::string& sdText) {
    // One vector per record, each with one "x y z" string per atom, so two files compare equal
    // only when every coordinate is written with the same text.
    std::vector<std::vector<std::string>> records;
    const std::vector<std::string> all = lines(sdText);
    // start is a record's first line and its counts line is start + 3, so the loop ends once fewer
    // than four lines remain.
    for (size_t start = 0; start + 3 < all.size();) {
        // The atom count is the first three characters of the counts line, e.g. "  3" gives 3.
        const int n = std::stoi(all[start + 3].substr(0, 3));
        std::vector<std::string> coords;
        for (int i = 0; i < n; ++i) {
            // Atom lines directly follow the counts line, so atom i sits at start + 4 + i. Only
            // the first three whitespace-separated fields are kept, and they stay strings, so
            // "5.4230" and "5.423" differ.
            std::istringstream in(all[start + 4 + i]);
            std::string x, y, z;
            in >> x >> y >> z;
            coords.push_back(x + " " + y + " " + z);
        }
        records.push_back(coords);
        while (start < all.size() && all[start] != "$$$$") ++start;
        // After the inner loop start is on the $$$$ line, and this step moves to the next record.
        // A file without $$$$ runs to its end and gives one record.
        ++start;
    }
    return records;
}

// Whether a text holds only printable ASCII and line ends: no raw byte of a file got through.
bool printable(const std::string& text) {
    // Each byte is taken as unsigned so bytes at 0x80 and above fail the range test. Tab, carriage
    // return and escape fail it too, since only newline is allowed below 0x20.
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == '\n' || (u >= 0x20 && u < 0x7F);
    });
}

TEST(QelchemInfo, TsvRowsSkipTheMalformedRecordAndReadTheNext) {
    const Outcome r = qelchem("info --tsv " + kSmall);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("small.sdf:15: record 2 (broken)"), std::string::npos) << r.err;
    const auto rows = lines(r.out);
    // A header and two data rows. Record numbers keep their place in the file (1 and 3, not 1 and
    // 2).
    ASSERT_EQ(rows.size(), 3u) << r.out;
    EXPECT_EQ(rows[0], "index\tname\tcas\tformula\tweight\texact\tnominal\tatoms\tbonds\trings");
    EXPECT_EQ(fields(rows[1]),
              (std::vector<std::string>{"1", "ethanol", "64-17-5", "C2H6O", "46.070", "46.04187",
                                        "46", "3", "2", "0"}));
    // The empty CAS number still takes its own field, so the row keeps ten columns.
    EXPECT_EQ(fields(rows[2]), (std::vector<std::string>{"3", "acetic acid", "", "C2H4O2", "60.053",
                                                         "60.02113", "60", "4", "3", "0"}));
}

TEST(QelchemInfo, IsotopesAreBracketedAndCountInTheMasses) {
    // Hill order puts the isotope after its element; the table's own order keeps it first.
    const struct {
        const char* order;
        const char* formula;
    } cases[] = {
        {"", "C[13C]H4O2"}, {"--order hill ", "C[13C]H4O2"}, {"--order qel ", "[13C]CH4O2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        const Outcome r = qelchem("info --tsv " + std::string(c.order) + kData + "labelled.mol");
        EXPECT_EQ(r.code, 0) << r.err;
        const auto rows = lines(r.out);
        ASSERT_EQ(rows.size(), 2u) << r.out;
        // Columns 3, 5 and 6 are formula, exact and nominal, in the header order checked in the
        // first test.
        EXPECT_EQ(fields(rows[1])[3], c.formula);
        EXPECT_EQ(fields(rows[1])[5], "61.02448");  // 13C weighed as itself, not as 12C
        // Nominal 61 against acetic acid's 60 for C2H4O2: the one 13C adds one.
        EXPECT_EQ(fields(rows[1])[6], "61");
    }
}

TEST(QelchemInfo, TableAndJsonCarryTheSameRecords) {
    // Without --tsv or --json the output is a space-aligned table with the same header and rows.
    const Outcome table = qelchem("info " + kSmall);
    const auto rows = lines(table.out);
    ASSERT_EQ(rows.size(), 3u) << table.out;
    // rfind from position 0 is a prefix test: it returns 0 only when the row starts with the text.
    EXPECT_EQ(rows[0].rfind("index  name", 0), 0u);
    // Columns are aligned: every row puts the formula where the header has it.
    const size_t formulaCol = rows[0].find("formula");
    EXPECT_EQ(rows[1].find("C2H6O"), formulaCol);
    EXPECT_EQ(rows[2].find("C2H4O2"), formulaCol);
    EXPECT_NE(rows[2].find("acetic acid"), std::string::npos);

    const Outcome json = qelchem("info --json " + kSmall);
    // JSON is one object per line with no header, so two records give two lines; the malformed
    // record still makes the exit 2.
    EXPECT_EQ(json.code, 2);
    const auto objects = lines(json.out);
    ASSERT_EQ(objects.size(), 2u) << json.out;
    EXPECT_NE(objects[0].find("\"index\": 1, \"name\": \"ethanol\", \"cas\": \"64-17-5\", "
                              "\"formula\": \"C2H6O\""),
              std::string::npos)
        << objects[0];
    // An absent CAS number is null in JSON, not an empty string.
    EXPECT_NE(objects[1].find("\"cas\": null"), std::string::npos) << objects[1];
    EXPECT_NE(objects[1].find("\"nominal\": 60, \"atoms\": 4"), std::string::npos);
}

TEST(QelchemInfo, ShardsSplitTheRecordsBetweenThem) {
    // Shard 0/2 gets records 1 and 3, the two good ones, so nothing is reported and the exit is 0.
    const Outcome first = qelchem("info --tsv --shard 0/2 " + kSmall);
    EXPECT_EQ(first.code, 0) << "the broken record belongs to the other shard";
    const auto rows = lines(first.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(fields(rows[1])[1], "ethanol");
    EXPECT_EQ(fields(rows[2])[1], "acetic acid");
    // Shard 1/2 holds only the malformed record, so only the header is written and the exit is 2.
    const Outcome second = qelchem("info --tsv --shard 1/2 " + kSmall);
    EXPECT_EQ(second.code, 2);
    EXPECT_EQ(lines(second.out).size(), 1u) << second.out;
    // The shard index must be below the shard count, so 2/2 is a usage error.
    EXPECT_EQ(qelchem("info --shard 2/2 " + kSmall).code, 1);
}

TEST(QelchemInfo, MissingFileFailsButTheOthersAreRead) {
    // The missing file comes first; reading must go on to the query file after the failure.
    const Outcome r = qelchem("info --tsv " + kData + "absent.sdf " + kQuery);
    // One unopenable file makes the exit 1 even though the next file was read.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot open " + kData + "absent.sdf: No such file or directory"),
              std::string::npos);
    // Name, empty CAS field and formula of the query file's row.
    EXPECT_NE(r.out.find("carbonyl\t\tCH2O\t"), std::string::npos) << r.out;
}

TEST(QelchemInfo, FormatOptionOverridesDetection) {
    // Read as molfiles one after another, what follows the first "M  END" is no molfile.
    const Outcome asMol = qelchem("info --tsv --format mol " + kSmall);
    EXPECT_EQ(asMol.code, 2);
    ASSERT_EQ(lines(asMol.out).size(), 2u) << asMol.out;
    EXPECT_EQ(fields(lines(asMol.out)[1])[1], "ethanol");
    EXPECT_NE(asMol.err.find(":11: record 2 (> <CAS_RN>): no atom count"), std::string::npos)
        << asMol.err;
    // Read as clear text, small.sdf gives no record at all, yet the exit is 2.
    const Outcome asContab = qelchem("info --tsv --format contab " + kSmall);
    EXPECT_EQ(asContab.code, 2);
    EXPECT_NE(asContab.err.find("no record found"), std::string::npos) << asContab.err;
    // An unknown format name is a usage error.
    EXPECT_EQ(qelchem("info --format xyz " + kSmall).code, 1);
}

TEST(QelchemSearch, HitsWithMatchedAtoms) {
    // Each hit line is the file, record number, name and the matched atoms. --any-bond ignores
    // bond orders, so ethanol's C-O also fits.
    const Outcome any = qelchem("search --any-bond " + kQuery + " " + kSmall);
    // The exit of 2 comes from the malformed record, not from the search.
    EXPECT_EQ(any.code, 2);
    EXPECT_EQ(any.out, kSmall + "\t1\tethanol\t2 3\n" + kSmall + "\t3\tacetic acid\t2 3\n");
    // With bond orders checked, only acetic acid fits the carbonyl.
    const Outcome typed = qelchem("search " + kQuery + " " + kSmall);
    EXPECT_EQ(typed.out, kSmall + "\t3\tacetic acid\t2 3\n");
    // --count prints the file and its number of hits instead of the hits.
    EXPECT_EQ(qelchem("search --count " + kQuery + " " + kSmall).out, kSmall + "\t1\n");
}

// Rings with alternating bonds (in both phases) and with aromatic bonds read alike; cyclohexane
// is no benzene unless any bond fits.
TEST(QelchemSearch, AromaticRingsAndTheirOptions) {
    // The hit lists below show rings.sdf's order: benzene, cyclohexane, chlorobenzene, phenol,
    // toluene.
    const std::string rings = kData + "rings.sdf", benzene = kData + "benzene.mol";
    // Each case is the option text and the expected hit names, each followed by a space.
    const struct {
        std::string options;
        std::string names;
    } cases[] = {
        {"", "benzene chlorobenzene phenol toluene "},
        {"--as-written ", "benzene chlorobenzene phenol "},
        {"--any-bond ", "benzene cyclohexane chlorobenzene phenol toluene "},
    };
    for (const auto& c : cases) {
        const Outcome r = qelchem("search " + c.options + benzene + " " + rings);
        EXPECT_EQ(r.code, 0) << c.options << r.err;
        std::string names;
        // Field 2 of a hit line is the record name.
        for (const std::string& l : lines(r.out)) names += fields(l)[2] + " ";
        EXPECT_EQ(names, c.names) << c.options;
    }
}

TEST(QelchemSearch, RecordsOutOfStepsAreUndecided) {
    const std::string rings = kData + "rings.sdf", benzene = kData + "benzene.mol";
    // --steps bounds the matching work per record. A record left undecided is reported on standard
    // error and makes the exit 3.
    const Outcome r = qelchem("search --steps 3 " + benzene + " " + rings);
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out, "") << "no record is decided in three steps";
    EXPECT_NE(r.err.find("rings.sdf: record 1 (benzene): undecided after 3 steps"),
              std::string::npos)
        << r.err;
    // Zero steps is refused as a usage error.
    EXPECT_EQ(qelchem("search --steps 0 " + benzene + " " + rings).code, 1);
    const Outcome help = qelchem("search --help");
    // The help text must document the option.
    EXPECT_NE(help.out.find("--steps N"), std::string::npos) << help.out;
}

TEST(QelchemFragments, AromaticCountsForKekuleRings) {
    const std::string rings = kData + "rings.sdf";
    // Columns: index, name, then the kinds in order; NAroBnd, AroCl and PhOH by their place.
    auto counts = [&](const std::string& options, int row) {
        const std::vector<std::string> f =
            fields(lines(qelchem("fragments --tsv " + options + rings).out).at(row));
        return f.at(2 + 6) + " " + f.at(2 + 13) + " " + f.at(2 + 16);
    };
    // By default a ring written with alternating bonds counts its six bonds as aromatic.
    EXPECT_EQ(counts("", 3), "6 1 0");  // chlorobenzene: NAroBnd, AroCl, PhOH
    EXPECT_EQ(counts("", 4), "6 0 1");  // phenol
    // --as-written counts no aromatic bond in a ring written with alternating bonds.
    EXPECT_EQ(counts("--as-written ", 3), "0 0 0");
    EXPECT_EQ(counts("--as-written ", 5), "6 0 0");  // toluene, written aromatic
}

TEST(QelchemFormula, NominalAndExactSearchListEveryHitInSearchOrder) {
    // Each case is the argument text and the whole expected standard output, one formula and exact
    // mass per line.
    struct Case {
        std::string args;
        std::string out;
    } cases[] = {
        {"--mass 46 --elements C0-3,H0-8,O0-2", "C2H6O\t46.04187\nCH2O2\t46.00548\n"},
        {"--mass 46 --elements C0-3,H0-8,O0-2 --max 1", "C2H6O\t46.04187\n"},
        {"--mass 46.0419 --exact --tol 0.0005 --elements C0-3,H0-8,O0-2", "C2H6O\t46.04187\n"},
        // The only combination is also the last one, where the search turns round.
        {"--mass 18 --elements H2,O1", "H2O\t18.01056\n"},
        {"--mass 47 --elements C0-3,O0-2", ""},
    };
    // C2H6O and CH2O2 both have nominal mass 46 (24+6+16 and 12+2+32). --max 1 keeps the first
    // found. With --tol 0.0005 only C2H6O stays, since 46.04187 lies 0.00003 from 46.0419 and
    // 46.00548 does not.
    for (const Case& c : cases) {
        const Outcome r = qelchem("formula " + c.args);
        EXPECT_EQ(r.code, 0) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
    // An unknown element symbol and a missing --mass are both usage errors.
    EXPECT_EQ(qelchem("formula --mass 46 --elements Qq0-3").code, 1);
    EXPECT_EQ(qelchem("formula --elements C0-3").code, 1);
}

TEST(QelchemElementAndCas, Answers) {
    // Each case is the argument text, the exit code and text that standard output must contain. An
    // empty string is found in any output, so it checks only the code.
    struct Case {
        std::string args;
        int code;
        std::string expected;
    } cases[] = {
        {"element C", 0, "exact mass       12.000000"},
        {"element 26", 0, "symbol           Fe"},
        {"element Xx", 1, ""},
        {"element 104", 1, ""},
        {"cas 50-00-0", 0, "50-00-0 valid"},
        {"cas ' 64-17-5 '", 0, "64-17-5 valid"},
        {"cas 50-00-1", 1, "check digit should be 0"},
        {"cas 5O-00-0", 1, "not of the form"},
    };
    // The cases show element taking a symbol or an atomic number, with 104 refused. cas trims
    // surrounding spaces, and a wrong check digit or a letter in place of a digit exits 1.
    for (const Case& c : cases) {
        const Outcome r = qelchem(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.args << ": " << r.out;
    }
    // A header line then elements 1 to 103, so line n describes element n: table[26] is iron.
    const auto table = lines(qelchem("element --table").out);
    ASSERT_EQ(table.size(), 104u);
    EXPECT_NE(table[26].find("Fe"), std::string::npos) << table[26];
}

TEST(QelchemConvert, ClearTextAndSdRoundTrip) {
    // The test stops if the temporary folder could not be made.
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string out = dir.Path("converted");
    // The output format follows the -o extension: .ctab writes clear text, .sdf writes SD, and
    // .txt is refused with exit 1. Here the exit of 2 comes from the malformed input record.
    EXPECT_EQ(qelchem("convert " + kSmall + " -o " + out + ".ctab").code, 2);
    // info recognises the written clear-text file without --format.
    const Outcome ctab = qelchem("info --tsv " + out + ".ctab");
    EXPECT_EQ(ctab.code, 0) << ctab.err;
    const auto rows = lines(ctab.out);
    ASSERT_EQ(rows.size(), 3u) << ctab.out;
    EXPECT_EQ(fields(rows[1])[3], "C2H6O");
    EXPECT_EQ(fields(rows[2])[3], "C2H4O2");

    // Only shard 0/2, records 1 and 3, is converted; the CAS number, an SD data item, must come
    // back through info.
    qelchem("convert --shard 0/2 " + kSmall + " -o " + out + ".sdf");
    const auto sd = lines(qelchem("info --tsv " + out + ".sdf").out);
    ASSERT_EQ(sd.size(), 3u);
    EXPECT_EQ(fields(sd[1])[2], "64-17-5") << "the CAS number survives";
    EXPECT_EQ(qelchem("convert " + kSmall + " -o " + out + ".txt").code, 1);
}

TEST(QelchemDraw, OnePictureOfTheRequestedSizePerRecord) {
    namespace fs = std::filesystem;
    qel::test::TempDir folder;
    ASSERT_TRUE(folder.Ok());
    // An -o path without .png names a folder, which draw creates, holding one picture per record
    // whose name begins with the record number.
    const fs::path dir = folder.Path("pictures");
    const Outcome r = qelchem("draw --size 240x160 " + kSmall + " -o " + dir.string());
    EXPECT_EQ(r.code, 2) << "the malformed record is skipped: " << r.err;
    std::vector<std::string> names;
    // Sorting removes any dependence on the order of the directory listing.
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind("1-", 0), 0u) << names[0];
    qel::TBitmap picture;
    picture.LoadFromFile((dir / names[0]).string());
    EXPECT_EQ(picture.GetWidth(), 240);
    EXPECT_EQ(picture.GetHeight(), 160);
    // Any non-white pixel counts; more than 50 of the 240×160 shows something was drawn on the
    // background.
    int drawn = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x) drawn += picture.GetCanvas()->GetPixels(x, y) != qel::clWhite;
    EXPECT_GT(drawn, 50) << "bonds and labels are drawn";

    const fs::path single = dir / "first.png";
    // An -o path ending in .png writes a single file.
    EXPECT_EQ(qelchem("draw " + kSmall + " -o " + single.string()).code, 2);
    EXPECT_TRUE(fs::exists(single));
    // An unknown --mode and a size of 10x10 are both refused with exit 1.
    EXPECT_EQ(qelchem("draw --mode bold " + kSmall + " -o " + single.string()).code, 1);
    EXPECT_EQ(qelchem("draw --size 10x10 " + kSmall + " -o " + single.string()).code, 1);
}

TEST(QelchemUsage, HelpAndErrors) {
    // Each subcommand's --help exits 0, and its standard output starts with "usage: qelchem" and
    // the command name.
    for (const char* cmd :
         {"info", "search", "formula", "fragments", "convert", "draw", "element", "cas"}) {
        const Outcome r = qelchem(std::string(cmd) + " --help");
        EXPECT_EQ(r.code, 0) << cmd;
        EXPECT_EQ(r.out.rfind(std::string("usage: qelchem ") + cmd, 0), 0u) << r.out;
    }
    // An unknown option and an unknown command both exit 1.
    EXPECT_EQ(qelchem("info --bogus " + kSmall).code, 1);
    EXPECT_EQ(qelchem("nosuchcommand").code, 1);
}

TEST(QelchemRefusals, EachSaysWhyInOneLineOfPlainText) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // chainRecord(name, n) makes an SD record for a chain of n carbons, as the formula C2H6 in a
    // later test shows. good is a two-carbon record placed around refused ones.
    const std::string good = chainRecord("ethane", 2);
    // An escape sequence then 200 letters: the message must show the escape as text and cut the
    // name.
    const std::string longName = "\x1b[31m" + std::string(200, 'N');
    struct Case {
        std::string name, bytes;
        int code;
        std::string message;
        int rows;  // rows of the TSV output after its header
    } cases[] = {
        {"big.sdf", good + chainRecord("big", 76) + good, 2,
         ":10: record 2 (big): 76 atoms; at most 63 are supported, skipped", 2},
        {"none.sdf", chainRecord("none", 0), 2, "record 1 (none): no atoms, skipped", 0},
        {"big.ctab", "/CONTAB 80 64\n big\n", 2,
         "record 1 (big): 64 atoms; at most 63 are supported, skipped", 0},
        {"name.sdf", chainRecord(longName, 0), 2,
         "record 1 (\\x1B[31m" + std::string(55, 'N') + "...): no atoms", 0},
        {"gz.sdf", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff", 11) + "xyz", 1,
         "gz.sdf: damaged gzip data: invalid block type", 0},
        {"bz.sdf", "BZh91AY&SY\x01\x02\x03", 1, "bz.sdf: bzip2-compressed; decompress it first", 0},
        {"pic.sdf", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1,
         "pic.sdf: binary data, not a structure file", 0},
        {"empty.sdf", "", 0, "empty.sdf: no records", 0},
        {"blank.sdf", "\n  \n", 0, "blank.sdf: no records", 0},
        {"oneline.sdf", good + std::string(3 << 20, 'x'), 2,
         ":10: a line longer than 1 MiB; not a structure file, the rest is skipped", 1},
    };
    // The cases expect 76 or 64 atoms refused above 63, and a record of no atoms skipped. Names
    // appear with control bytes as \x1B and are cut after 55 bytes with "...". Compressed or
    // binary data exits 1. Empty or blank files exit 0 with a note, and a line over 1 MiB ends
    // reading after the first record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gzip and PNG strings are built with explicit lengths so their NUL bytes stay in the
        // file.
        writeFile(dir.Path(c.name), c.bytes);
        const Outcome r = qelchem("info --tsv " + dir.Path(c.name));
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Each refusal is exactly one line of printable ASCII, so no raw input byte reaches the
        // terminal.
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
        EXPECT_TRUE(printable(r.err)) << r.err;
        // Standard output always has its header line, even when no record is read.
        EXPECT_EQ(static_cast<int>(lines(r.out).size()), 1 + c.rows) << r.out;
    }
    // The other record-reading commands share the reasons.
    writeFile(dir.Path("big.sdf"), good + chainRecord("big", 76));
    // Record 2 of this two-record file is the oversized one; search and draw must report it as
    // info does.
    const std::string why = "record 2 (big): 76 atoms; at most 63 are supported, skipped";
    // Each command text ends with a space so the file path can be appended.
    for (const std::string& cmd :
         {"search " + kQuery + " ", "draw -o " + dir.Path("pictures") + " "}) {
        const Outcome r = qelchem(cmd + dir.Path("big.sdf"));
        EXPECT_EQ(r.code, 2) << cmd;
        EXPECT_NE(r.err.find(why), std::string::npos) << cmd << r.err;
    }
}

TEST(QelchemInfo, APipeIsReadWhole) {
    // Telling binary from text must not take the first bytes of a pipe.
    const Outcome r = qelchem("info --tsv --format sd /dev/stdin", "cat " + kSmall + " | ");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(lines(r.out).size(), 3u) << r.out;
}

TEST(QelchemRefusals, ARecordBeyondTheSizeBoundIsPassedOverToItsEnd) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // A record without "$$$$" whose data block runs on and on: the next record still reads.
    std::string runOn = chainRecord("runs on", 3);
    runOn.resize(runOn.size() - 5);
    // Data items of 1000 bytes are added until the record passes 17 << 20 bytes, above the 16 MiB
    // bound.
    const std::string value(1000, 'v');
    while (runOn.size() < (17u << 20)) runOn += "> <NOTE>\n" + value + "\n\n";
    // A good record follows the closing $$$$; it must still be read as record 2 and get its row.
    writeFile(dir.Path("runon.sdf"), runOn + "$$$$\n" + chainRecord("after", 2));
    const Outcome r = qelchem("info --tsv " + dir.Path("runon.sdf"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(":1: record 1 (runs on): more than 16 MiB of text, skipped"),
              std::string::npos)
        << r.err;
    const auto rows = lines(r.out);
    ASSERT_EQ(rows.size(), 2u) << r.out;
    EXPECT_EQ(fields(rows[1])[1], "after");
}

TEST(QelchemOutput, AFailedWriteIsExitOneWithTheSystemsReason) {
    std::string many;
    // Fifty copies of small.sdf make the JSON output large enough to be flushed before the end.
    for (int i = 0; i < 50; ++i) many += " " + kSmall;
    const std::string commands[] = {
        "info " + kSmall,      // the whole output fits the buffer
        "info --json" + many,  // fails at a flush on the way
        "fragments --tsv " + kSmall,
        "search " + kQuery + " " + kSmall,
        "formula --mass 46 --elements C0-3,H0-8,O0-2",
        "element Fe",
        "element --table",
        "info --help",
    };
    for (const std::string& args : commands) {
        SCOPED_TRACE(args);
        // /dev/full accepts the redirection but fails every write with ENOSPC. Each command must
        // catch the failure, whether mid-run or at its final flush, and exit 1.
        const Outcome r = qelchem(args + " >/dev/full");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("cannot write the output: No space left on device"), std::string::npos)
            << r.err;
    }
}

TEST(QelchemOutput, ControlCharactersInNamesAreBlankedAsTabsAre) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // "ab", a NUL, "c", an escape (which would drive the terminal), "d".
    std::string record = chainRecord("ab_c_d", 2);
    // Bytes 2 and 4 are in the first line, the name: the two underscores of ab_c_d become a NUL
    // and an escape.
    record[2] = '\0';
    record[4] = '\x1b';
    writeFile(dir.Path("nul.sdf"), record);
    const Outcome tsv = qelchem("info --tsv " + dir.Path("nul.sdf"));
    ASSERT_EQ(lines(tsv.out).size(), 2u) << tsv.out;
    // Ten fields show the blanked bytes add no column.
    EXPECT_EQ(fields(lines(tsv.out)[1]).size(), 10u) << lines(tsv.out)[1];
    EXPECT_EQ(fields(lines(tsv.out)[1])[1], "ab c d");
    const Outcome table = qelchem("info " + dir.Path("nul.sdf"));
    // In the table the name is padded and the row goes on to the formula.
    EXPECT_NE(table.out.find("ab c d  "), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("C2H6"), std::string::npos) << "the row goes on: " << table.out;
    // The record serves as both query and target, so it finds itself and the hit line shows its
    // blanked name.
    const Outcome search = qelchem("search " + dir.Path("nul.sdf") + " " + dir.Path("nul.sdf"));
    EXPECT_EQ(fields(search.out)[2], "ab c d") << search.out;
}

TEST(QelchemOutput, LongNamesAreCutInTheTableAndEscapedInJson) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // Quotes, a backslash, and a byte above 0x7F that is not valid UTF-8 on its own.
    const std::string name = "He said \"ok\" \\ caf\xe9 and more";
    writeFile(dir.Path("name.sdf"), chainRecord(name, 2));
    // Returns the last output line, or an empty string when there is none, so a failed run fails
    // the comparison instead of indexing an empty vector.
    const auto row = [&](const std::string& options) {
        const Outcome r = qelchem("info " + options + dir.Path("name.sdf"));
        const auto rows = lines(r.out);
        return rows.empty() ? std::string() : rows.back();
    };
    // The name column is 24 wide: 23 bytes and the mark that the rest is cut.
    EXPECT_EQ(row("").substr(0, 33), "    1  He said \"ok\" \\ caf\xe9 and~  ");
    // TSV keeps the name byte for byte.
    EXPECT_EQ(fields(row("--tsv "))[1], name);
    // JSON escapes the quotes and the backslash and replaces the invalid byte with U+FFFD.
    EXPECT_NE(row("--json ").find("\"name\": \"He said \\\"ok\\\" \\\\ caf\\ufffd and more\","),
              std::string::npos)
        << row("--json ");
}

TEST(QelchemUsage, ValuesThatMeanNothingAreRefusedBeforeAnyOutput) {
    // Not-a-number, infinite and negative values, an element given twice, elements not split by
    // commas, and shards outside their count. Each must exit 1 with usage text and no standard
    // output.
    const std::string refused[] = {
        "formula --mass nan --elements C0-3,H0-8",
        "formula --mass inf --elements C0-3,H0-8",
        "formula --mass -46 --elements C0-3,H0-8",
        "formula --mass 46 --tol -0.1 --exact --elements C0-3,H0-8",
        "formula --mass 46 --max -1 --elements C0-3,H0-8",
        "formula --mass 46 --elements C2,C0-3,H10",
        "formula --mass 46 --elements C2CH10",
        "info --shard 0/0 " + kSmall,
        "fragments --shard 3/2 " + kSmall,
        "draw --shard 0/0 -o " + std::string(QEL_TEST_OUTPUT_DIR) + "/no.png " + kSmall,
    };
    for (const std::string& args : refused) {
        SCOPED_TRACE(args);
        const Outcome r = qelchem(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: qelchem"), std::string::npos) << r.err;
    }
}

TEST(QelchemInfo, RingsAreTheSymmetricRingSet) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // Cubane: 12 bonds - 8 atoms + 1 = 5 independent rings, but six faces are shortest rings.
    std::vector<Atom> atoms;
    // Atom i takes x from bit 0 and y from bit 1 of i. Atoms 1 to 4 form a unit square and atoms 5
    // to 8 repeat those places, so only the bonds make a cube.
    for (int i = 0; i < 8; ++i) atoms.push_back({"C", double(i & 1), double(i >> 1 & 1), 0});
    // Bonds are (from, to, order), 1-based: the rings 1-2-4-3 and 5-6-8-7 joined by four edges.
    writeFile(dir.Path("cubane.mol"), molBlock("cubane", atoms,
                                               {{1, 2, 1},
                                                {2, 4, 1},
                                                {4, 3, 1},
                                                {3, 1, 1},
                                                {5, 6, 1},
                                                {6, 8, 1},
                                                {8, 7, 1},
                                                {7, 5, 1},
                                                {1, 5, 1},
                                                {2, 6, 1},
                                                {3, 7, 1},
                                                {4, 8, 1}}));
    const Outcome r = qelchem("info --tsv " + dir.Path("cubane.mol"));
    ASSERT_EQ(lines(r.out).size(), 2u) << r.out << r.err;
    // Column 9 is the ring count.
    EXPECT_EQ(fields(lines(r.out)[1])[9], "6");
    EXPECT_NE(qelchem("info --help").out.find("symmetric ring set"), std::string::npos);
}

TEST(QelchemConvert, CoordinatesKeepTheInputsUnits) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // The first record has mixed signs and decimal places; the second is a three-atom chain.
    const std::string sd = sdRecord("three",
                                    {{"C", 5.4230, -0.4412, 0.7616},
                                     {"C", 4.2434, 0.3667, 0.1880},
                                     {"O", -12.5, 33.0001, -1.2}},
                                    {{1, 2, 1}, {2, 3, 1}}) +
                           chainRecord("flat", 3);
    writeFile(dir.Path("in.sdf"), sd);
    // cdk2.sdf goes through the same round trip.
    const std::string cdk2 = std::string(QEL_TEST_DATA_DIR) + "/sdf/cdk2.sdf";
    // Converting once and then again must give the input's coordinate text each time, so no write
    // or read rounds or rescales.
    for (const std::string& input : {dir.Path("in.sdf"), cdk2}) {
        SCOPED_TRACE(input);
        const std::string once = dir.Path("once.sdf"), twice = dir.Path("twice.sdf");
        EXPECT_EQ(qelchem("convert " + input + " -o " + once).code, 0);
        EXPECT_EQ(qelchem("convert " + once + " -o " + twice).code, 0);
        const auto original = atomCoordinates(qel::test::FileText(input));
        EXPECT_EQ(atomCoordinates(qel::test::FileText(once)), original);
        EXPECT_EQ(atomCoordinates(qel::test::FileText(twice)), original);
    }
    // A molfile keeps them too, and the clear-text file holds the same numbers.
    EXPECT_EQ(qelchem("convert " + dir.Path("in.sdf") + " -o " + dir.Path("one.mol")).code, 0);
    // Index 0 compares the first record's coordinates.
    EXPECT_EQ(atomCoordinates(qel::test::FileText(dir.Path("one.mol")))[0], atomCoordinates(sd)[0]);
    EXPECT_EQ(qelchem("convert " + dir.Path("in.sdf") + " -o " + dir.Path("all.ctab")).code, 0);
    const std::string ctab = qel::test::FileText(dir.Path("all.ctab"));
    // The clear-text file must hold the first atom's line with x = 5.4, and the O atom's far
    // coordinates.
    EXPECT_NE(ctab.find("1 6 12 0 0 5.4"), std::string::npos) << ctab;
    EXPECT_NE(ctab.find(" -12.5 33"), std::string::npos) << ctab;
}

// Rows of a picture, from the top, where the longest run of dark pixels lies: the horizontal bond.
int rowOfLongestRun(const std::string& png) {
    qel::TBitmap picture;
    picture.LoadFromFile(png);
    // bestRow stays -1 for an all-white picture.
    int bestRow = -1, bestRun = 0;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        int run = 0;
        for (int x = 0; x < picture.GetWidth(); ++x) {
            // Any non-white pixel extends the run; a white one ends it.
            run = picture.GetCanvas()->GetPixels(x, y) == qel::clWhite ? 0 : run + 1;
            // Strict > keeps the first row that reaches the longest run.
            if (run > bestRun) bestRun = run, bestRow = y;
        }
    }
    return bestRow;
}

TEST(QelchemDraw, PicturesShowTheAuthorsLayout) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // A "T" upside down in file coordinates: the horizontal bond at the bottom, O at the top.
    writeFile(dir.Path("t.mol"),
              molBlock("t", {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}, {"C", 3, 0, 0}, {"O", 1.5, 3, 0}},
                       {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}}));
    // In the file y grows upward while picture rows grow downward. A layout kept as written puts
    // the y = 0 bond below the middle row, for both styles.
    for (const std::string style : {"depict", "display"}) {
        ASSERT_EQ(
            qelchem("draw --style " + style + " " + dir.Path("t.mol") + " -o " + dir.Path("t.png"))
                .code,
            0);
        qel::TBitmap picture;
        picture.LoadFromFile(dir.Path("t.png"));
        EXPECT_GT(rowOfLongestRun(dir.Path("t.png")), picture.GetHeight() / 2)
            << style << ": the bond lies in the lower half";
    }
}

TEST(QelchemDraw, WriteFailuresStopAtTheFirstWithTheSystemsReason) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    writeFile(dir.Path("file"), "");
    // Writes beyond one block fail (EFBIG) instead of killing the process; long bonds make the
    // pictures larger than that.
    const std::string limited = "trap '' XFSZ; ulimit -f 1; ";
    const std::string large = " --bond-length 150";
    // Each case is the arguments, the shell prefix and the message expected once on standard
    // error.
    struct Case {
        std::string args, before, message;
    } cases[] = {
        {"draw " + kSmall + " -o " + dir.Path("file/sub"), "",
         "cannot create the folder: Not a directory"},
        {"draw " + kSmall + " -o " + dir.Path("missing/x.png"), "",
         "x.png\". No such file or directory"},
        {"draw " + kSmall + large + " -o " + dir.Path("x.png"), limited, "x.png\". File too large"},
        {"draw " + kSmall + large + " -o " + dir.Path("pictures"), limited, ". File too large"},
        {"convert " + kSmall + " " + kSmall + " " + kSmall + " -o " + dir.Path("x.sdf"), limited,
         "x.sdf: cannot write: File too large"},
    };
    // "file/sub" fails because "file" is a regular file; "missing/x.png" fails because its folder
    // does not exist.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = qelchem(c.args, c.before);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        size_t reports = 0;
        // The message must appear on exactly one line, so the run stops at the first failure
        // instead of repeating it per record.
        for (const std::string& l : lines(r.err)) reports += l.find(c.message) != std::string::npos;
        EXPECT_EQ(reports, 1u) << r.err;
    }
    // Only "file" and the created "pictures" folder remain, so no partial picture, SD file or
    // temporary is left.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"file", "pictures"})) << "nothing left over";
}

TEST(QelchemDraw, TemporariesOfAKilledRunAreRemovedByTheNext) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // A child that exits at once and is reaped gives a process number known to be finished.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    char host[256] = {};
    // One byte is held back, and the array is zeroed, so the name stays NUL-terminated even if
    // cut.
    gethostname(host, sizeof host - 1);
    // Only this machine can tell whether a process of its own still runs.
    const std::string dead =
        "1-ethanol.png." + std::string(host) + "." + std::to_string(gone) + "-0.tmp";
    const std::string alive =
        "9-x.png." + std::string(host) + "." + std::to_string(getpid()) + "-3.tmp";
    const std::string elsewhere = "3-x.png.other-machine." + std::to_string(gone) + "-0.tmp";
    // The names follow picture, host, process number and counter. The finished child's temporary
    // on this host may be removed; one with this live process's number, one from another host, and
    // notes.tmp must stay.
    for (const std::string& name : {dead, alive, elsewhere, std::string("notes.tmp")})
        writeFile(dir.Path(name), "partial");
    // Shard 1/2 holds only the malformed record, so no picture is written and the folder shows
    // only the cleanup.
    EXPECT_EQ(qelchem("draw --shard 1/2 " + kSmall + " -o " + dir.Path("")).code, 2);
    std::vector<std::string> kept{alive, elsewhere, "notes.tmp"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(dir.Names(), kept);
}

}  // namespace

namespace {

// Records enough for several batches: chains of 2 to 9 carbons, every 97th record too large.
std::string manyRecords(int count) {
    // Record i is a chain of 2 + i % 8 carbons, e.g. record 5 has 7. Records 97, 194 and so on
    // have 70 atoms, over 63, and are refused: 30 of 3000, 20 of 2000, 3 of 300.
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += i % 97 == 0 ? chainRecord("big" + std::to_string(i), 70)
                            : chainRecord("chain" + std::to_string(i), 2 + i % 8);
    return text;
}

// The text with the time in each molfile's second line, written to the minute, set to zeros:
// runs compared byte for byte may fall on both sides of a minute's end.
std::string withoutTimes(std::string text) {
    // A newline, two spaces and the program name begin a molfile's second line.
    const std::string mark = "\n  qelchem ";
    // The 10 bytes after each mark become '0'; searching from p + 1 finds each mark once.
    for (size_t p = text.find(mark); p != std::string::npos; p = text.find(mark, p + 1))
        text.replace(p + mark.size(), 10, 10, '0');
    return text;
}

}  // namespace

TEST(QelchemJobs, EveryNumberOfJobsWritesTheSameBytes) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string many = dir.Path("many.sdf");
    // 3000 records, over 1 MiB as checked below, so the input spans several batches.
    writeFile(many, manyRecords(3000));
    const std::string query = dir.Path("propane.mol");
    writeFile(query, molBlock("propane", {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}, {"C", 3, 0, 0}},
                              {{1, 2, 1}, {2, 3, 1}}));
    ASSERT_GT(std::filesystem::file_size(many), 1u << 20) << "more than a few batches";
    // A line too long ends the reading late in the first batch; the batches after it are read
    // but none of their records may be counted.
    const std::string cut = dir.Path("cut.sdf");
    // A name one byte over 1 MiB gives a too-long line after 250 records.
    writeFile(cut, manyRecords(250) + chainRecord(std::string((1 << 20) + 1, 'x'), 3) +
                       manyRecords(3000));
    // Each command runs with --jobs 1 as the reference, then with 2, 5 and the default. Code,
    // standard error and standard output with times zeroed must match.
    const std::string commands[] = {
        "info --tsv " + many,
        "info --json --shard 1/3 " + many + " " + kSmall,
        "fragments " + many,
        "search " + query + " " + many,
        "search --count " + query + " " + many + " " + kSmall,
        "search --count " + query + " " + cut,
        "convert " + many,
        "convert --to ctab " + many,
    };
    for (const std::string& args : commands) {
        SCOPED_TRACE(args);
        const Outcome one = qelchem(args + " --jobs 1");
        EXPECT_FALSE(one.out.empty());
        for (const char* jobs : {" --jobs 2", " --jobs 5", ""}) {
            const Outcome many = qelchem(args + jobs);
            EXPECT_EQ(many.code, one.code) << jobs;
            // Comparing with == inside EXPECT_TRUE keeps the large outputs out of a failure
            // message.
            EXPECT_TRUE(withoutTimes(many.out) == withoutTimes(one.out))
                << jobs << ": the output differs";
            EXPECT_EQ(many.err, one.err) << jobs;
        }
    }
    // Zero jobs is a usage error.
    EXPECT_EQ(qelchem("info --jobs 0 " + kSmall).code, 1);
}

// Pictures are drawn on every job, each on a display of its own: the same files, byte for byte.
TEST(QelchemJobs, EveryNumberOfJobsDrawsTheSamePictures) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string many = dir.Path("many.sdf");
    // 300 generated records then small.sdf, so both refused big records and the malformed record
    // occur.
    writeFile(many, manyRecords(300) + qel::test::FileText(kSmall));
    // Draws into a folder named by job count and options, and returns each file name with its
    // bytes.
    const auto picturesOf = [&](const std::string& jobs, const std::string& options) {
        const std::string folder = dir.Path("jobs" + jobs + (options.empty() ? "" : "smooth"));
        const Outcome run = qelchem("draw " + many + " -o " + folder + options + " --jobs " + jobs);
        EXPECT_EQ(run.code, 2) << run.err;  // the records of 70 atoms are skipped
        std::map<std::string, std::string> pictures;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            pictures[entry.path().filename().string()] = qel::test::FileText(entry.path());
        return pictures;
    };
    for (const std::string options : {"", " --smooth"}) {
        SCOPED_TRACE(options);
        const auto one = picturesOf("1", options);
        EXPECT_EQ(one.size(), 300u - 3u + 2u);  // chains but the 3 big ones, small.sdf's 2
        // The maps compare equal only with the same names and identical bytes.
        for (const std::string jobs : {"2", "5"})
            EXPECT_TRUE(picturesOf(jobs, options) == one) << jobs << " jobs draw other pictures";
    }
}

TEST(QelchemJobs, ThreadsTheSystemRefusesLeaveTheOutputAsOneJobWritesIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' shadow memory does not fit under a limit of the address space";
#endif
    // Room for the program but not for 500 thread stacks.
    const Outcome one = qelchem("info --jobs 1 " + kSmall);
    // ulimit -v takes KiB, so 200000 caps the address space at about 200 MB. Threads the system
    // refuses must leave the code, output and errors as with one job.
    const Outcome many = qelchem("info --jobs 500 " + kSmall, "ulimit -v 200000; ");
    EXPECT_EQ(many.code, one.code) << many.err;
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
}

TEST(QelchemJobs, RecordAndLineNumbersCountAcrossBatches) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string text = manyRecords(2000);
    writeFile(dir.Path("many.sdf"), text);
    // Record 1940 is refused; its first line follows from the text before it.
    const std::string name = "big1940\n";
    const size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos);
    const auto line = std::count(text.begin(), text.begin() + at, '\n') + 1;
    const Outcome r = qelchem("info --tsv --jobs 3 " + dir.Path("many.sdf"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(":" + std::to_string(line) + ": record 1940 (big1940): 70 atoms"),
              std::string::npos)
        << r.err;
    const auto rows = lines(r.out);
    // The header plus 2000 records less the 20 refused (multiples of 97 up to 1940).
    ASSERT_EQ(rows.size(), 1u + 2000 - 20);
    // The last row is record 2000, so record numbers carry on across batches.
    EXPECT_EQ(fields(rows.back())[0], "2000");
}

TEST(QelchemPipes, CompressedFilesAndStandardInputReadAsThePlainFile) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string text = manyRecords(1500);
    writeFile(dir.Path("plain.sdf"), text);
    // Two members, the way shards are often joined.
    writeFile(dir.Path("joined.sdf.gz"), qel::test::GzipMember(text.substr(0, 100000)) +
                                             qel::test::GzipMember(text.substr(100000)));
    // The plain file's run is the reference; its exit of 2 comes from the refused records.
    const Outcome plain = qelchem("info --tsv " + dir.Path("plain.sdf"));
    ASSERT_EQ(plain.code, 2) << plain.err;
    struct Case {
        std::string args, before;
    } cases[] = {
        {"info --tsv " + dir.Path("joined.sdf.gz"), ""},
        {"info --tsv -", "gzip -c " + dir.Path("plain.sdf") + " | "},
        {"info --tsv -", "cat " + dir.Path("plain.sdf") + " | "},
        {"info --tsv - <" + dir.Path("joined.sdf.gz"), ""},
    };
    // Replaces each occurrence of the path with F, so reports from different inputs differ only in
    // how the input is named.
    const auto name = [](std::string err, const std::string& file) {
        for (size_t p; (p = err.find(file)) != std::string::npos;) err.replace(p, file.size(), "F");
        return err;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + c.args);
        const Outcome r = qelchem(c.args, c.before);
        EXPECT_EQ(r.code, plain.code);
        EXPECT_TRUE(r.out == plain.out);
        // Only the case naming the .gz file directly reports that path; the other three read
        // standard input, named "-".
        const std::string file = c.args.find(".gz") != std::string::npos && c.before.empty() &&
                                         c.args.find(" - ") == std::string::npos
                                     ? dir.Path("joined.sdf.gz")
                                     : "-";
        EXPECT_EQ(name(r.err, file), name(plain.err, dir.Path("plain.sdf")));
    }
    // A file cut short reads up to the damage and says so.
    const std::string gz = qel::test::GzipMember(text);
    // Half the compressed bytes: enough for more than 100 rows but not for all.
    writeFile(dir.Path("cut.sdf.gz"), gz.substr(0, gz.size() / 2));
    const Outcome cut = qelchem("info --tsv " + dir.Path("cut.sdf.gz"));
    EXPECT_EQ(cut.code, 1);
    EXPECT_NE(cut.err.find("cut.sdf.gz: gzip data ends inside a member"), std::string::npos)
        << cut.err;
    EXPECT_GT(lines(cut.out).size(), 100u);
    EXPECT_LT(lines(cut.out).size(), lines(plain.out).size());
}

TEST(QelchemPipes, ConvertWritesToStandardOutputForTheNextTool) {
    // convert without -o writes SD to standard output; its own errors go to /dev/null, so only the
    // reader's are captured.
    const Outcome piped = qelchem(
        "info --tsv -", std::string(QEL_QELCHEM_PATH) + " convert " + kSmall + " 2>/dev/null | ");
    EXPECT_EQ(piped.code, 0) << piped.err;
    const auto rows = lines(piped.out);
    ASSERT_EQ(rows.size(), 3u) << piped.out;
    EXPECT_EQ(fields(rows[1])[1], "ethanol");
    EXPECT_EQ(fields(rows[2])[3], "C2H4O2");
    // Clear text goes out record by record, with no temporary file anywhere.
    qel::test::TempDir tmp;
    ASSERT_TRUE(tmp.Ok());
    // TMPDIR names an empty folder that must still be empty after the run.
    const Outcome ctab = qelchem("convert --to ctab " + kSmall, "TMPDIR=" + tmp.Path("") + " ");
    EXPECT_EQ(ctab.code, 2);
    EXPECT_NE(ctab.out.find("/CONTAB"), std::string::npos) << ctab.out;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path("")));
    // A TMPDIR that does not exist must change nothing in the output.
    const Outcome noTemp =
        qelchem("convert --to ctab " + kSmall, "TMPDIR=" + tmp.Path("none") + " ");
    EXPECT_EQ(noTemp.code, 2) << noTemp.err;
    EXPECT_EQ(noTemp.out, ctab.out);
    // "-o -" also means standard output; a molfile starts with the first record's name and has no
    // $$$$.
    const Outcome mol = qelchem("convert --to mol -o - " + kSmall);
    EXPECT_EQ(mol.out.rfind("ethanol\n", 0), 0u) << mol.out;
    EXPECT_EQ(mol.out.find("$$$$"), std::string::npos);
    EXPECT_EQ(qelchem("convert --to xyz " + kSmall).code, 1);
}

TEST(QelchemPipes, ProgressShowsOnATerminalOnly) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    writeFile(dir.Path("many.sdf"), manyRecords(3000));
    // A pipe that stalls makes the run last more than a second.
    const std::string slow = "(cat " + dir.Path("many.sdf") + "; sleep 1.5; cat " +
                             dir.Path("many.sdf") + ") | " + std::string(QEL_QELCHEM_PATH) +
                             " info --tsv -";
    // script runs the command on a pseudo-terminal and passes on its exit code. Its standard
    // output goes to /dev/null, so the captured text is what reached the terminal.
    const Outcome terminal = run("script -qec '" + slow + " >/dev/null' /dev/null");
    EXPECT_NE(terminal.out.find(" records/s"), std::string::npos) << terminal.out;
    // Progress names the input, here "-" for standard input.
    EXPECT_NE(terminal.out.find("qelchem: -: "), std::string::npos) << terminal.out;
    const Outcome redirected =
        qelchem("info --tsv -", "(cat " + dir.Path("many.sdf") + "; sleep 1.5; cat " +
                                    dir.Path("many.sdf") + ") | ");
    EXPECT_EQ(redirected.err.find("records/s"), std::string::npos) << redirected.err;
    // Two copies of 3000 records, each less its 30 refused ones, plus the header.
    EXPECT_EQ(lines(redirected.out).size(), 1u + 2 * (3000 - 30));
}
