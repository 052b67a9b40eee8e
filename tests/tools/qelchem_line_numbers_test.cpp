// qelchem: the line numbers of refused records and of a line too long, in files of many pieces,
// counted against the file's own line ends whatever the line ends, the input and the jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/gzip_data.h"
#include "tests/tools/qelchem_run.h"

namespace {

using namespace qelchem_test;

constexpr int kRecords = 3000;  // about 3 MB: many pieces of the cutter
const std::vector<int> kRefused = {1, 2, 700, 1501, 2999, 3000};

bool isIn(const std::vector<int>& list, int i) {
    return std::find(list.begin(), list.end(), i) != list.end();
}

// Good chains, with records of no atoms (refused) at `refused` and cages (warned about) at
// `warned`; the messages each reader should report, their lines counted here in the text as
// written.
struct Fixture {
    std::string text;
    std::string expectedErr;
};

Fixture refusedRecords(const std::string& shownName, const std::string& lineEnd,
                       const std::vector<int>& refused = kRefused,
                       const std::vector<int>& warned = {}) {
    Fixture f;
    int64_t line = 1;
    for (int i = 1; i <= kRecords; ++i) {
        const std::string name = "rec" + std::to_string(i);
        const std::string where = "qelchem: " + shownName + ":" + std::to_string(line) +
                                  ": record " + std::to_string(i) + " (" + name + "): ";
        std::string record = chainRecord(name, isIn(refused, i) ? 0 : 16);
        if (isIn(refused, i)) f.expectedErr += where + "no atoms, skipped\n";
        if (isIn(warned, i)) {
            record = completeBipartiteRecord(name);
            f.expectedErr += where + "more than 100 rings; counted 100\n";
        }
        line += std::count(record.begin(), record.end(), '\n');
        if (lineEnd != "\n") {
            std::string converted;
            for (const char c : record) c == '\n' ? converted += lineEnd : converted += c;
            record = converted;
        }
        f.text += record;
    }
    return f;
}

struct Case {
    const char* label;
    const char* lineEnd;
    bool gzip;
    bool standardInput;
};

TEST(QelchemLineNumbers, RefusedRecordsAreNamedByTheirFirstLineInEveryPiece) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::vector<Case> cases = {{"LF", "\n", false, false},
                                     {"CR LF", "\r\n", false, false},
                                     {"lone CR", "\r", false, false},
                                     {"gzip", "\n", true, false},
                                     {"standard input", "\r\n", false, true},
                                     {"gzip on standard input", "\n", true, true}};
    for (const Case& c : cases) {
        const std::string file = dir.Path(c.gzip ? "records.sdf.gz" : "records.sdf");
        const std::string shown = c.standardInput ? "-" : file;
        const Fixture f = refusedRecords(shown, c.lineEnd);
        writeFile(file, c.gzip ? qel::test::GzipMember(f.text) : f.text);
        for (const char* jobs : {"1", "2"}) {
            SCOPED_TRACE(std::string(c.label) + ", jobs " + jobs);
            const std::string operand = c.standardInput ? "- < " + file : file;
            const Outcome r = qelchem("info --tsv --jobs " + std::string(jobs) + " " + operand);
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.err, f.expectedErr);
            EXPECT_EQ(lines(r.out).size(), 1u + kRecords - kRefused.size());
        }
    }
}

// Warnings and refusals of the same pieces, either one first: each comes in record order with
// the line of its record, however the records are cut and read.
TEST(QelchemLineNumbers, WarningsAndRefusalsComeInRecordOrder) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.Path("mixed.sdf");
    const Fixture f =
        refusedRecords(file, "\n", {3, 5, 900, 1901, 2999}, {4, 6, 899, 1900, 2400, 3000});
    writeFile(file, f.text);
    for (const char* jobs : {"1", "2", "3", "8"}) {
        SCOPED_TRACE(std::string("jobs ") + jobs);
        const Outcome r = qelchem("info --tsv --jobs " + std::string(jobs) + " " + file);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, f.expectedErr);
    }
}

TEST(QelchemLineNumbers, ALineTooLongFarIntoTheFileIsNamedByItsLine) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    std::string text;
    for (int i = 1; i <= 2000; ++i) text += chainRecord("rec" + std::to_string(i), 16);
    const int64_t longLine = std::count(text.begin(), text.end(), '\n') + 2;
    text += "after\n" + std::string((size_t{1} << 20) + 10, 'x') + "\n" + chainRecord("last", 3);
    const std::string file = dir.Path("long.sdf");
    writeFile(file, text);
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("jobs ") + jobs);
        const Outcome r = qelchem("info --tsv --jobs " + std::string(jobs) + " " + file);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "qelchem: " + file + ":" + std::to_string(longLine) +
                             ": a line longer than 1 MiB; not a structure file, the rest is "
                             "skipped\n");
        EXPECT_EQ(lines(r.out).size(), 2001u);
    }
}

}  // namespace
