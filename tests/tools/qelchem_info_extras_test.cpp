// qelchem info and search: results that need no data items or pictures are read without the
// records' extras; records that only the extras make readable (listed hydrogens folded away) give
// the same results and messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/qelchem_run.h"

namespace {

using namespace qelchem_test;

// A carbon chain with every hydrogen listed: over 63 atoms for 21 carbons, so it is read only
// with its hydrogens folded into the carbons.
std::string listedHydrogenChain(const std::string& name, int carbons) {
    std::vector<Atom> atoms;
    std::vector<Bond> bonds;
    for (int i = 1; i <= carbons; ++i) {
        atoms.push_back({"C", 1.5 * i, 0, 0});
        if (i > 1) bonds.push_back({i - 1, i, 1});
    }
    for (int i = 1; i <= carbons; ++i) {
        const int hydrogens = i == 1 || i == carbons ? 3 : 2;
        for (int h = 0; h < hydrogens; ++h) {
            atoms.push_back({"H", 1.5 * i, 1.0 + h, 0});
            bonds.push_back({i, static_cast<int>(atoms.size()), 1});
        }
    }
    return sdRecord(name, atoms, bonds);
}

// Each row without its last cell.
std::string withoutLastCell(const std::string& rows) {
    std::string out;
    for (const std::string& row : lines(rows)) out += row.substr(0, row.rfind('\t')) + "\n";
    return out;
}

// A record read through its folded hydrogens among a plain one, a refused one and one over 63
// atoms.
std::string mixedRecords() {
    return chainRecord("small", 4) + listedHydrogenChain("icosane", 21) + chainRecord("empty", 0) +
           chainRecord("too many", 64) + chainRecord("after", 3);
}

// The mixed records in a file of their own.
class QelchemInfoExtras : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        writeFile(file, mixedRecords());
    }
    qel::test::TempDir dir;
    const std::string file = dir.Path("mixed.sdf");
};

TEST_F(QelchemInfoExtras, RowsWithoutDataItemsMatchThoseReadWithEveryExtra) {
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("jobs ") + jobs);
        const std::string common = "info --tsv --jobs " + std::string(jobs) + " ";
        const Outcome rows = qelchem(common + file);
        const Outcome withData = qelchem(common + "--data NOTE " + file);
        EXPECT_EQ(rows.code, 2);
        EXPECT_EQ(rows.code, withData.code);
        EXPECT_EQ(rows.err, withData.err);
        EXPECT_EQ(rows.out, withoutLastCell(withData.out));
        const std::vector<std::string> table = lines(rows.out);
        ASSERT_EQ(table.size(), 4u) << rows.out << rows.err;
        const std::vector<std::string> icosane = fields(table[2]);
        ASSERT_GE(icosane.size(), 8u);
        EXPECT_EQ(icosane[1], "icosane");
        EXPECT_EQ(icosane[3], "C21H44");
        EXPECT_EQ(icosane[7], "21") << "the hydrogens folded into the carbons";
        EXPECT_NE(rows.err.find("record 4 (too many)"), std::string::npos) << rows.err;
    }
}

TEST_F(QelchemInfoExtras, HitsWithoutPicturesMatchThoseDrawn) {
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("jobs ") + jobs);
        const std::string common = "search --smiles CCCC --jobs " + std::string(jobs) + " " + file;
        const Outcome hits = qelchem(common);
        const Outcome drawn = qelchem(common + " --draw " + dir.Path("pictures"));
        EXPECT_EQ(hits.code, 2);
        EXPECT_EQ(hits.code, drawn.code);
        EXPECT_EQ(hits.err, drawn.err);
        EXPECT_EQ(hits.out, drawn.out);
        ASSERT_EQ(lines(hits.out).size(), 2u) << hits.out << hits.err;
        EXPECT_EQ(fields(lines(hits.out)[1])[2], "icosane");
    }
}

}  // namespace
