// qelchem and SMILES: convert --to smi, info --smiles, search --smiles and dedup by canonical
// SMILES, on small SD fixtures written by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/gzip_data.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/qelchem_run.h"

namespace {

using qel::test::TempDir;
using namespace qelchem_test;

// Ethanol twice in other atom orders, methanol, acetic acid and ethanol once more.
std::string fixture() {
    return sdRecord("ethanol", {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}, {"O", 3, 0, 0}},
                    {{1, 2, 1}, {2, 3, 1}}) +
           sdRecord("ethanol reversed", {{"O", 0, 0, 0}, {"C", 1.5, 0, 0}, {"C", 3, 0, 0}},
                    {{1, 2, 1}, {2, 3, 1}}) +
           sdRecord("methanol", {{"C", 0, 0, 0}, {"O", 1.5, 0, 0}}, {{1, 2, 1}}) +
           sdRecord("acetic acid",
                    {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}, {"O", 2, 1, 0}, {"O", 2, -1, 0}},
                    {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}) +
           sdRecord("ethanol middle first", {{"C", 1.5, 0, 0}, {"O", 3, 0, 0}, {"C", 0, 0, 0}},
                    {{1, 2, 1}, {1, 3, 1}});
}

struct Fixture {
    TempDir dir;
    std::string sdf = dir.Path("in.sdf");
    Fixture() { writeFile(sdf, fixture()); }
};

// The names of an SD text's records: the first line of each.
std::vector<std::string> recordNames(const std::string& sdText) {
    std::vector<std::string> names;
    bool first = true;
    for (const std::string& line : lines(sdText)) {
        if (first) names.push_back(line);
        first = line == "$$$$";
    }
    return names;
}

TEST(QelchemSmiles, ConvertWritesCanonicalSmilesAndNames) {
    const Fixture f;
    const Outcome r = qelchem("convert --to smi --jobs 2 " + f.sdf);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(r.out),
              (std::vector<std::string>{"CCO ethanol", "CCO ethanol reversed", "CO methanol",
                                        "CC(=O)O acetic acid", "CCO ethanol middle first"}));
}

// The column comes on request, after the rings, in every output style.
TEST(QelchemSmiles, InfoAddsTheCanonicalSmilesColumnOnRequest) {
    const Fixture f;
    const Outcome plain = qelchem("info --tsv " + f.sdf);
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(lines(plain.out)[0].find("smiles"), std::string::npos);
    const Outcome tsv = qelchem("info --tsv --smiles " + f.sdf);
    ASSERT_EQ(lines(tsv.out).size(), 6u) << tsv.err;
    EXPECT_EQ(fields(lines(tsv.out)[0]).back(), "smiles");
    std::vector<std::string> smiles;
    for (size_t i = 1; i < lines(tsv.out).size(); ++i)
        smiles.push_back(fields(lines(tsv.out)[i]).back());
    EXPECT_EQ(smiles, (std::vector<std::string>{"CCO", "CCO", "CO", "CC(=O)O", "CCO"}));
    const Outcome json = qelchem("info --json --smiles " + f.sdf);
    EXPECT_NE(json.out.find("\"rings\": 0, \"smiles\": \"CO\", \"folded_h\": 0"), std::string::npos)
        << json.out;
}

TEST(QelchemSmiles, DedupKeepsTheFirstOfEachStructure) {
    const Fixture f;
    const Outcome r = qelchem("dedup --jobs 2 " + f.sdf);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(recordNames(r.out), (std::vector<std::string>{"ethanol", "methanol", "acetic acid"}));
    EXPECT_NE(r.err.find("3 records kept, 2 dropped"), std::string::npos) << r.err;
    // Kept records are written as they stand in the file.
    EXPECT_EQ(r.out.substr(0, fixture().find("$$$$") + 5),
              fixture().substr(0, fixture().find("$$$$") + 5));
}

TEST(QelchemSmiles, DedupLooksAcrossFiles) {
    const Fixture f;
    const std::string second = f.dir.Path("second.sdf");
    writeFile(second,
              sdRecord("ethanol from elsewhere", {{"O", 0, 0, 0}, {"C", 1.5, 0, 0}, {"C", 3, 0, 0}},
                       {{1, 2, 1}, {2, 3, 1}}) +
                  sdRecord("ethane", {{"C", 0, 0, 0}, {"C", 1.5, 0, 0}}, {{1, 2, 1}}));
    const Outcome r = qelchem("dedup -o " + f.dir.Path("out.sdf") + " " + f.sdf + " " + second);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(recordNames(qel::test::FileText(f.dir.Path("out.sdf"))),
              (std::vector<std::string>{"ethanol", "methanol", "acetic acid", "ethane"}));
}

TEST(QelchemSmiles, SearchTakesASmilesQuery) {
    const Fixture f;
    const Outcome hits = qelchem("search --smiles C=O " + f.sdf);
    EXPECT_EQ(hits.code, 0) << hits.err;
    ASSERT_EQ(lines(hits.out).size(), 1u) << hits.out;
    EXPECT_EQ(fields(lines(hits.out)[0])[2], "acetic acid");
    const Outcome count = qelchem("search --count --smiles CO " + f.sdf);
    EXPECT_EQ(fields(lines(count.out).at(0)).at(1), "5");
    const Outcome bad = qelchem("search --smiles 'C1CC' " + f.sdf);
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("ring bond not closed at character 2"), std::string::npos) << bad.err;
}

// A SMILES file: a record a line, the name after the SMILES; a blank line is no record, a bad
// SMILES is skipped with its line and reason. Plain, gzipped or named by --format, it reads the
// same.
TEST(QelchemSmiles, SmilesFilesAreReadARecordALine) {
    TempDir dir;
    const std::string text =
        "CCO ethanol\nOCC\tethanol again\n\nC1CC broken ring\nF/C=C/F trans\nF/C=C\\F cis\n"
        "F/C=C/F trans again\n";
    writeFile(dir.Path("in.smi"), text);
    writeFile(dir.Path("in.smi.gz"), qel::test::GzipMember(text));
    writeFile(dir.Path("in.txt"), text);
    for (const std::string& file :
         {dir.Path("in.smi"), dir.Path("in.smi.gz"), "--format smi " + dir.Path("in.txt")}) {
        const Outcome r = qelchem("info --tsv --smiles " + file);
        EXPECT_EQ(r.code, 2) << file << r.err;
        EXPECT_NE(r.err.find(":4: record 3 (broken ring): SMILES: "), std::string::npos) << r.err;
        std::vector<std::string> names, smiles;
        for (size_t i = 1; i < lines(r.out).size(); ++i) {
            names.push_back(fields(lines(r.out)[i])[1]);
            smiles.push_back(fields(lines(r.out)[i]).back());
        }
        EXPECT_EQ(names, (std::vector<std::string>{"ethanol", "ethanol again", "trans", "cis",
                                                   "trans again"}))
            << file;
        EXPECT_EQ(smiles,
                  (std::vector<std::string>{"CCO", "CCO", "C(=CF)F", "C(=CF)F", "C(=CF)F"}));
    }
}

// Records read from SMILES keep their stereo marks for dedup: the two isomers stay apart.
TEST(QelchemSmiles, DedupOfASmilesFileKeepsStereoisomersApart) {
    TempDir dir;
    writeFile(dir.Path("in.smi"),
              "F/C=C/F trans\nF/C=C\\F cis\nF\\C=C\\F trans again\nC(F)=C/F either\n");
    const Outcome r = qelchem("dedup " + dir.Path("in.smi"));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(recordNames(r.out), (std::vector<std::string>{"trans", "cis", "either"}));
    EXPECT_NE(r.err.find("3 records kept, 1 dropped"), std::string::npos) << r.err;
}

}  // namespace
