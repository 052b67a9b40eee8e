// qelchem convert keeps what it reads: data items, bond stereo fields and atom parity go to an SD
// file as they came; what a target cannot hold is named once; the V3000 layout is written on
// request; and nothing read can end a written record early.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/qelchem_run.h"

namespace {

using qel::test::FileText;
using qel::test::TempDir;
using qelchem_test::qelchem;
using qelchem_test::writeFile;

// The folder of real SD files used by EveryDataItemOfRealFiles; its trailing slash lets a file
// name be appended to it directly.
const std::string kSdfData = std::string(QEL_TEST_DATA_DIR) + "/sdf/";

// A stereo centre with a wedge, a hash and an either bond, parity 1 on its atom, and two data
// items, one of them on two lines.
const std::string kDataItems =
    "> <PUBCHEM_COMPOUND_CID>\n1234\n\n"
    "> <NOTES WITH A LONGER NAME THAN MOST>\nfirst line\n  second line, indented\n\n";
// The counts line gives 5 atoms and 4 bonds; the parity 1 of atom 1 sits in the third field after
// its symbol, and the four bonds from atom 1 carry the stereo fields 1, 6, 4 and 0; the name goes
// on the first line, so each record can get its own.
std::string stereoRecord(const std::string& name) {
    return name +
           "\n  test\n\n"
           "  5  4  0  0  0  0  0  0  0  0999 V2000\n"
           "    0.0000    0.0000    0.0000 C   0  0  1  0  0  0  0  0  0  0  0  0\n"
           "    1.5000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "   -0.7500    1.2990    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "   -0.7500   -1.2990    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    0.0000    0.0000    1.5000 Cl  0  0  0  0  0  0  0  0  0  0  0  0\n"
           "  1  2  1  1\n  1  3  1  6\n  1  4  1  4\n  1  5  1  0\n"
           "M  END\n" +
           kDataItems + "$$$$\n";
}

// Per record of an SD text: what follows "M  END", up to the "$$$$" line.
std::vector<std::string> dataSections(const std::string& sd) {
    // Every line up to and including M  END is skipped; after it, each line is appended with its
    // newline until a line starting with $$$$ closes the section; a record of stereoRecord gives
    // back kDataItems, and text after the last $$$$ is dropped.
    std::vector<std::string> sections;
    std::string section;
    bool inData = false;
    for (const std::string& line : qelchem_test::lines(sd)) {
        if (line.rfind("$$$$", 0) == 0) {
            sections.push_back(section);
            section.clear();
            inData = false;
        } else if (inData) {
            section += line + "\n";
        } else {
            inData = line == "M  END";
        }
    }
    return sections;
}

// The bond lines' first atom, second atom and stereo field, and the atom lines' parity column,
// of the first V2000 record.
struct Stereo {
    std::vector<std::vector<int>> bonds;
    std::vector<int> parity;
    bool operator==(const Stereo&) const = default;
};
Stereo stereoOf(const std::string& sd) {
    const std::vector<std::string> lines = qelchem_test::lines(sd);
    Stereo s;
    if (lines.size() < 4) return s;
    // The fixed columns of the counts line on the fourth line hold the atom count at 0 to 2 and
    // the bond count at 3 to 5; with fewer than 4 lines the result is empty, and both loops stop
    // at the end of the text.
    const size_t atoms = std::stoul(lines[3].substr(0, 3));
    const size_t bonds = std::stoul(lines[3].substr(3, 3));
    // The parity sits at offset 39 of an atom line, and the bond stereo at offset 9 of a bond
    // line; for stereoRecord this gives parity 1, 0, 0, 0, 0 and the bonds 1 2 1, 1 3 6, 1 4 4, 1
    // 5 0, from the first record only.
    for (size_t i = 0; i < atoms && 4 + i < lines.size(); ++i)
        s.parity.push_back(std::stoi(lines[4 + i].substr(39, 3)));
    for (size_t i = 0; i < bonds && 4 + atoms + i < lines.size(); ++i) {
        const std::string& line = lines[4 + atoms + i];
        s.bonds.push_back({std::stoi(line.substr(0, 3)), std::stoi(line.substr(3, 3)),
                           std::stoi(line.substr(9, 3))});
    }
    return s;
}

TEST(QelchemConvertKeeps, DataItemsStereoFieldsAndParity) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    writeFile(dir.Path("in.sdf"), stereoRecord("first") + stereoRecord("second"));
    const Stereo expected{{{1, 2, 1}, {1, 3, 6}, {1, 4, 4}, {1, 5, 0}}, {1, 0, 0, 0, 0}};
    // The two runs cover writing to a file with -o and writing to standard output with --jobs 2;
    // r.out is empty only in the file case, which is how sd picks the file then.
    for (const std::string& out : {"-o " + dir.Path("out.sdf"), std::string("--jobs 2")}) {
        SCOPED_TRACE(out);
        const auto r = qelchem("convert " + dir.Path("in.sdf") + " " + out);
        EXPECT_EQ(r.code, 0) << r.err;
        // The check on standard error must stay empty, since any loss warning like those in
        // WhatATargetCannotHoldIsNamedOnce would appear there.
        EXPECT_EQ(r.err, "") << "nothing was dropped";
        const std::string sd = r.out.empty() ? FileText(dir.Path("out.sdf")) : r.out;
        EXPECT_EQ(dataSections(sd), (std::vector<std::string>{kDataItems, kDataItems}));
        EXPECT_EQ(stereoOf(sd), expected) << sd;
    }
}

// The data items of a data section: the name between the angle brackets of each header line
// (what else the header holds, such as "(12)", is no part of the item) and the value lines.
std::vector<std::string> itemsOf(const std::string& section) {
    std::vector<std::string> items;
    for (const std::string& line : qelchem_test::lines(section)) {
        // A header is a line that starts with > and contains <; the name runs up to the next > and
        // gets a colon, so a trailing (12) is dropped; each following line, blank ones included,
        // is joined on. The header > <PUBCHEM_COMPOUND_CID> followed by 1234 and a blank line
        // gives PUBCHEM_COMPOUND_CID:\n1234\n.
        if (line.rfind(">", 0) == 0 && line.find('<') != std::string::npos) {
            const size_t open = line.find('<');
            items.push_back(line.substr(open + 1, line.find('>', open) - open - 1) + ":");
        } else if (!items.empty()) {
            items.back() += "\n" + line;
        }
    }
    return items;
}

TEST(QelchemConvertKeeps, EveryDataItemOfRealFiles) {
    // Per record, the written item names and values must equal the ones read; the totals 163 and
    // 341 make sure items were actually found, so two empty lists cannot pass.
    struct Case {
        const char* file;
        size_t items;
    } cases[] = {{"bzr.sdf", 163}, {"cdk2.sdf", 341}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto r = qelchem("convert " + kSdfData + c.file);
        EXPECT_EQ(r.code, 0) << r.err;
        const auto written = dataSections(r.out);
        const auto read = dataSections(FileText(kSdfData + c.file));
        ASSERT_EQ(written.size(), read.size());
        size_t items = 0;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(itemsOf(written[i]), itemsOf(read[i])) << "record " << i + 1;
            items += itemsOf(written[i]).size();
        }
        EXPECT_EQ(items, c.items);
    }
}

// Both records go to each target, and the warnings are compared line by line, so each loss must be
// reported once rather than once per record; ctab reports one combined loss, mol reports the items
// and the 1 surplus structure, and sd reports nothing.
TEST(QelchemConvertLosses, WhatATargetCannotHoldIsNamedOnce) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    writeFile(dir.Path("in.sdf"), stereoRecord("first") + stereoRecord("second"));
    struct Case {
        std::string to;
        std::vector<std::string> warnings;
    } cases[] = {
        {"ctab",
         {"qelchem: the standard output: a clear-text file holds no data items, bond stereo or "
          "atom parity; they were dropped"}},
        {"mol",
         {"qelchem: the standard output: a molfile holds no data items; they were dropped",
          "qelchem: the standard output: a molfile holds one structure; 1 more were not written"}},
        {"sd", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const auto r = qelchem("convert --to " + c.to + " " + dir.Path("in.sdf"));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(qelchem_test::lines(r.err), c.warnings);
    }
}

TEST(QelchemConvertLayout, Mol3000AndSd3000WriteTheV3000Layout) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    writeFile(dir.Path("in.sdf"), stereoRecord("first") + stereoRecord("second"));
    // The tsv summary of the V2000 input is the reference that each V3000 output must reproduce
    // when it is read back.
    const std::string v2000 = qelchem("info --tsv " + dir.Path("in.sdf")).out;
    struct Case {
        std::string to;
        size_t records;
    } cases[] = {{"mol3000", 1}, {"sd3000", 2}};
    // mol3000 must write only the first record, with one CTAB block and no $$$$ line; sd3000 must
    // write both records, each ended by $$$$; in both, the fourth line must mention V3000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const std::string out = dir.Path(c.to + ".out");
        const auto r = qelchem("convert --to " + c.to + " " + dir.Path("in.sdf") + " -o " + out);
        EXPECT_EQ(r.code, 0) << r.err;
        const std::vector<std::string> lines = qelchem_test::lines(FileText(out));
        ASSERT_GT(lines.size(), 4u);
        EXPECT_NE(lines[3].find("V3000"), std::string::npos) << lines[3];
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "M  V30 BEGIN CTAB"), c.records);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "$$$$"), c.to == "sd3000" ? 2 : 0);
        const std::string back =
            qelchem("info --tsv --format " + std::string(c.to == "sd3000" ? "sd " : "mol ") + out)
                .out;
        EXPECT_EQ(qelchem_test::lines(back)[1], qelchem_test::lines(v2000)[1])
            << "the same structure reads back";
    }
}

// The x, y, z columns and symbol of every atom line of the first V2000 record, hydrogens left out.
std::vector<std::string> heavyAtomLines(const std::string& sd) {
    const std::vector<std::string> lines = qelchem_test::lines(sd);
    std::vector<std::string> atoms;
    const size_t n = lines.size() > 3 ? std::stoul(lines[3].substr(0, 3)) : 0;
    // Columns 0 to 33 hold x, y, z and the symbol; hydrogens are recognised by H and two spaces at
    // column 31, so an output that folds hydrogens away still compares equal on its heavy atoms.
    for (size_t i = 0; i < n && 4 + i < lines.size(); ++i)
        if (lines[4 + i].substr(31, 3) != "H  ") atoms.push_back(lines[4 + i].substr(0, 34));
    return atoms;
}

// C21H44 with every hydrogen listed: 65 atoms, read with the hydrogens folded into the carbons.
std::string explicitHydrogenChain() {
    // Each carbon i sits at x 1.25 times i, with y alternating between 0 and 0.75, and gets two
    // hydrogens, the two end carbons a third; that makes 21 carbons and 44 hydrogens, 65 atoms,
    // joined by 20 C-C and 44 C-H bonds, 64 in all, every atom at z 0.25.
    char line[128];
    std::string atoms, bonds;
    int count = 0, bondCount = 0;
    // The format matches the V2000 atom line, with three 10-wide coordinates, a space and a
    // left-aligned 3-wide symbol starting at column 31, where heavyAtomLines looks; the 1-based
    // number of the new atom is returned for the bonds.
    auto atom = [&](const char* symbol, double x, double y) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0\n", x, y, 0.25,
                      symbol);
        atoms += line;
        return ++count;
    };
    auto bond = [&](int a, int b) {
        std::snprintf(line, sizeof line, "%3d%3d  1  0\n", a, b);
        bonds += line;
        ++bondCount;
    };
    int previous = 0;
    for (int i = 0; i < 21; ++i) {
        const int c = atom("C", 1.25 * i, i % 2 * 0.75);
        if (previous) bond(previous, c);
        bond(c, atom("H", 1.25 * i, i % 2 ? 1.75 : -1.0));
        if (i == 0 || i == 20) bond(c, atom("H", 1.25 * i + (i ? 1.0 : -1.0), 0.0));
        bond(c, atom("H", 1.25 * i + 0.5, i % 2 * 0.75 + 0.5));
        previous = c;
    }
    // The counts line is formatted only once every atom and bond exists, as only then are both
    // counts known; it is still placed ahead of them in the record.
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", count, bondCount);
    return "icosane\n  test\n\n" + std::string(line) + atoms + bonds + "M  END\n$$$$\n";
}

// For the folded chain and the stereo record alike, the heavy-atom lines must survive a direct
// convert and a round trip through sd3000 unchanged to four decimals, z included.
TEST(QelchemConvertKeeps, TheAuthorsCoordinatesWhateverTheLayoutOrFolding) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string chain = explicitHydrogenChain();
    writeFile(dir.Path("chain.sdf"), chain);
    writeFile(dir.Path("stereo.sdf"), stereoRecord("s"));
    for (const std::string name : {"chain.sdf", "stereo.sdf"}) {
        SCOPED_TRACE(name);
        const std::string in = dir.Path(name), v3000 = dir.Path("v3000.sdf");
        const auto direct = qelchem("convert " + in);
        EXPECT_EQ(direct.code, 0) << direct.err;
        EXPECT_EQ(heavyAtomLines(direct.out), heavyAtomLines(FileText(in)));
        EXPECT_EQ(qelchem("convert --to sd3000 " + in + " -o " + v3000).code, 0);
        EXPECT_EQ(heavyAtomLines(qelchem("convert " + v3000).out), heavyAtomLines(FileText(in)))
            << "through the V3000 layout";
    }
    // The chain has 21 heavy atoms, so the comparisons above cannot pass on two empty lists.
    EXPECT_EQ(heavyAtomLines(chain).size(), 21u);
}

TEST(QelchemConvertSafety, ANameThatReadsAsARecordEndIsNotWrittenAsItStands) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    writeFile(dir.Path("in.sdf"), stereoRecord("methane"));
    ASSERT_EQ(qelchem("convert " + dir.Path("in.sdf") + " -o " + dir.Path("x.ctab")).code, 0);
    std::string ctab = FileText(dir.Path("x.ctab"));
    // The name line of the written ctab is found by its text with a leading space and its newline,
    // 9 characters in all.
    const size_t name = ctab.find(" methane\n");
    ASSERT_NE(name, std::string::npos) << ctab;
    // Those 9 characters become $$$$ with a space and a newline, so the record's name reads as a
    // record end; the file then holds that record twice.
    ctab.replace(name, 9, " $$$$\n");
    writeFile(dir.Path("dollars.ctab"), ctab + ctab);
    const auto sd = qelchem("convert " + dir.Path("dollars.ctab"));
    EXPECT_EQ(sd.code, 0) << sd.err;
    const std::vector<std::string> lines = qelchem_test::lines(sd.out);
    // Exactly two lines may start with $$$$, the real record ends, so the written name must not
    // stand as a record end.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("$$$$", 0) == 0; }),
              2)
        << "only the two record ends: " << sd.out;
    const auto back =
        qelchem_test::run(std::string(QEL_QELCHEM_PATH) + " convert " + dir.Path("dollars.ctab") +
                          " | " + QEL_QELCHEM_PATH + " info --tsv -");
    EXPECT_EQ(back.code, 0) << back.err;
    // The converted SD is piped straight into info, and the summary must have 3 lines for both
    // records to count as read back whole.
    EXPECT_EQ(qelchem_test::lines(back.out).size(), 3u)
        << "both records read back whole: " << back.out;
}

}  // namespace
