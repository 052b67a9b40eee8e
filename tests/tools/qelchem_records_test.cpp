// qelchem on record streams: data items, names as UTF-8, records the cutter must tell apart,
// warnings about skipped records, and memory that stays bounded by the batches' bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/qelchem_run.h"

using namespace qelchem_test;

namespace {

std::string withData(const std::string& name, const std::string& items) {
    // A two-atom C–O molfile, then the data items, then the record end.
    return molBlock(name, {{"C", 0, 0, 0}, {"O", 1.4, 0, 0}}, {{1, 2, 1}}) + items + "$$$$\n";
}

// Three items, each ended by a blank line: a plain value, an unusually long item name, and a value
// of two lines.
const std::string kItems =
    "> <ACTIVITY>\n7.5\n\n"
    "> <PUBCHEM_IUPAC_NAME_WITH_A_VERY_LONG_ITEM_NAME_INDEED>\nmethanol\n\n"
    "> <NOTE>\nfirst line\nsecond line\n\n";

TEST(QelchemData, JsonCarriesEveryItemAndTsvTheOnesAskedFor) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    writeFile(dir.Path("data.sdf"), withData("methanol", kItems) + withData("plain", ""));
    const Outcome json = qelchem("info --json " + dir.Path("data.sdf"));
    // One JSON line per record.
    ASSERT_EQ(lines(json.out).size(), 2u) << json.err;
    EXPECT_NE(lines(json.out)[0].find(
                  "\"data\": {\"ACTIVITY\": \"7.5\", "
                  "\"PUBCHEM_IUPAC_NAME_WITH_A_VERY_LONG_ITEM_NAME_INDEED\": \"methanol\", "
                  "\"NOTE\": \"first line\\nsecond line\"}}"),
              std::string::npos)
        << json.out;
    // A record without items still gets a data object, left empty.
    EXPECT_NE(lines(json.out)[1].find("\"data\": {}}"), std::string::npos) << json.out;

    const Outcome tsv = qelchem("info --tsv --data NOTE,ACTIVITY " + dir.Path("data.sdf"));
    // The header and one row per record.
    ASSERT_EQ(lines(tsv.out).size(), 3u) << tsv.err;
    const std::vector<std::string> row = fields(lines(tsv.out)[1]);
    // Thirteen columns: eleven standard ones, then the two asked for, in the order given. The
    // two-line value is joined with a space.
    ASSERT_EQ(row.size(), 13u);
    EXPECT_EQ(row[11], "first line second line");
    EXPECT_EQ(row[12], "7.5");
}

TEST(QelchemData, DataColumnsAreNamedAndEmptyWhereARecordHasNoSuchItem) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    writeFile(dir.Path("plain.sdf"), withData("plain", ""));
    const Outcome tsv = qelchem("info --tsv --data NOTE,ACTIVITY " + dir.Path("plain.sdf"));
    ASSERT_EQ(lines(tsv.out).size(), 2u) << tsv.err;
    const std::vector<std::string> header = fields(lines(tsv.out)[0]);
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(header[11], "NOTE");
    EXPECT_EQ(header[12], "ACTIVITY");
    // Both data cells are empty, so the row ends in two tabs.
    EXPECT_EQ(lines(tsv.out)[1].substr(lines(tsv.out)[1].size() - 2), "\t\t");
    const Outcome json = qelchem("info --json --data NOTE " + dir.Path("plain.sdf"));
    EXPECT_NE(json.out.find("\"rings\": 0, \"smiles\": \"CO\", \"folded_h\": 0, \"data\": {}}"),
              std::string::npos)
        << json.out;
}

// A mass difference no isotope has ([4C]) leaves the formula but gives no exact mass, not 0.
TEST(QelchemData, ANuclideTheTableDoesNotKnowHasNoExactMass) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // The atom line's mass difference of -8 on carbon yields the [4C] of the formula.
    writeFile(dir.Path("c4.mol"),
              "methane-4\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
              "    0.0000    0.0000    0.0000 C  -8  0  0  0  0  0  0  0  0  0  0  0\nM  END\n");
    const Outcome json = qelchem("info --json " + dir.Path("c4.mol"));
    EXPECT_EQ(json.code, 0) << json.err;
    // The nominal mass still adds up, 4 + 4 × 1 = 8, and the weight is a number, while the exact
    // mass is null.
    EXPECT_NE(json.out.find("\"formula\": \"[4C]H4\", \"weight\": 16.043, \"exact\": null, "
                            "\"nominal\": 8"),
              std::string::npos)
        << json.out;
}

// Records over 63 atoms only through explicit hydrogens are read with those folded, and say
// how many; --strict refuses them.
TEST(QelchemData, FoldedHydrogensAreCountedAndStrictRefusesTheirRecords) {
    const std::string egfr = std::string(QEL_TEST_DATA_DIR) + "/sdf/egfr.sdf";
    const Outcome json = qelchem("info --json " + egfr);
    EXPECT_EQ(json.code, 0) << json.err;
    int folded = 0;
    for (const std::string& row : lines(json.out))
        folded += row.find("\"folded_h\": 0,") == std::string::npos;
    EXPECT_EQ(lines(json.out).size(), 365u);
    EXPECT_EQ(folded, 13);
    const Outcome strict = qelchem("info --tsv --strict " + egfr);
    EXPECT_EQ(strict.code, 2);
    // The header plus the rows of the 352 records strict does not refuse; the exit code 2 marks
    // the refusals.
    EXPECT_EQ(lines(strict.out).size(), 1u + 365 - 13);
}

TEST(QelchemData, NamesPassAsUtf8AndWhatIsNoUtf8IsReplaced) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const struct {
        std::string name, json;
    } cases[] = {
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},
        {"\xe2\x82\xac 1 \xf0\x9f\xa7\xaa", "\xe2\x82\xac 1 \xf0\x9f\xa7\xaa"},
        {"Caf\xe9", "Caf\\ufffd"},                                          // Latin-1
        {"a\xc3", "a\\ufffd"},                                              // cut short at the end
        {"\xc0\xaf \xed\xa0\x80", "\\ufffd\\ufffd \\ufffd\\ufffd\\ufffd"},  // overlong, surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        writeFile(dir.Path("name.sdf"), withData(c.name, ""));
        const Outcome r = qelchem("info --json " + dir.Path("name.sdf"));
        EXPECT_NE(r.out.find("\"name\": \"" + c.json + "\""), std::string::npos) << r.out;
    }
}

TEST(QelchemRecords, RecordsTheCutterMustTellApart) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // The first record carries a 1000-line item ahead of ten short records, 11 rows in all.
    std::string longFirst = molBlock("long", {{"C", 0, 0, 0}}, {}) + "> <NOTE>\n";
    for (int i = 0; i < 1000; ++i) longFirst += "line " + std::to_string(i) + "\n";
    longFirst += "\n$$$$\n";
    for (int i = 1; i <= 10; ++i) longFirst += chainRecord("good" + std::to_string(i), 2);
    const std::string a = molBlock("a", {{"C", 0, 0, 0}}, {});
    const std::string b = molBlock("b", {{"O", 0, 0, 0}}, {});
    const struct {
        const char* what;
        std::string text;
        size_t rows;
        const char* lastName;
    } cases[] = {
        {"a first SD record of a thousand lines", longFirst, 11, "good10"},
        {"molfiles one after another", a + b, 2, "b"},
        {"records ended by $$$$$", a + "$$$$$\n" + b + "$$$$$\n" + a + "$$$$$\n", 3, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir.Path("in"), c.text);
        // The same bytes are read from a file path and from standard input through "-".
        for (const std::string& input : {dir.Path("in"), std::string("- < ") + dir.Path("in")}) {
            const Outcome r = qelchem("info --tsv " + input);
            EXPECT_EQ(r.code, 0) << r.err;
            // One row per record plus the header.
            ASSERT_EQ(lines(r.out).size(), c.rows + 1) << r.out;
            // Field 1 is the record name.
            EXPECT_EQ(fields(lines(r.out).back())[1], c.lastName);
        }
    }
}

// Bad records spread over several batches, and good ones between them.
std::string mostlyBad(int count) {
    std::string text;
    // Every third record is a good 3-carbon chain. Among the others, even numbers are a lone name
    // line that ends inside the header, and odd numbers have no atoms. For 300 records that gives
    // 100 good, 100 short and 100 empty.
    for (int i = 1; i <= count; ++i)
        text += i % 3 == 0   ? chainRecord("good" + std::to_string(i), 3)
                : i % 2 == 0 ? "short" + std::to_string(i) + "\n$$$$\n"
                             : chainRecord("empty" + std::to_string(i), 0);
    return text;
}

TEST(QelchemRefusals, TheFirstHundredAreShownTheRestCountedPerReason) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    writeFile(dir.Path("bad.sdf"), mostlyBad(300));
    const Outcome loud = qelchem("info --tsv " + dir.Path("bad.sdf"));
    // Exit code 2 when any record was skipped.
    EXPECT_EQ(loud.code, 2);
    // The header plus the 100 good records.
    EXPECT_EQ(lines(loud.out).size(), 101u);
    const std::vector<std::string> warnings = lines(loud.err);
    // 100 warnings shown, then one summary line.
    ASSERT_EQ(warnings.size(), 101u) << loud.err;
    EXPECT_NE(warnings[0].find("bad.sdf:1: record 1 (empty1): no atoms, skipped"),
              std::string::npos)
        << warnings[0];
    // Two of every three records are bad, so the 100th bad one is record 149: records 1–147 hold
    // 98 bad, and 148 and 149 are the next two.
    EXPECT_NE(warnings[99].find("record 149 (empty149)"), std::string::npos) << warnings[99];
    // Records 150–300 hold the other 100 bad ones, 50 of each kind.
    EXPECT_EQ(warnings[100], "qelchem: " + dir.Path("bad.sdf") +
                                 ": 100 more records skipped (50 no atoms; 50 the record ends "
                                 "inside its header)");

    const Outcome quiet = qelchem("info --tsv --quiet " + dir.Path("bad.sdf"));
    EXPECT_EQ(quiet.code, 2);
    EXPECT_EQ(quiet.out, loud.out);
    // Quiet mode shows no single warning, only one line of totals for all 200.
    EXPECT_EQ(quiet.err, "qelchem: " + dir.Path("bad.sdf") +
                             ": 200 records skipped (100 no atoms; 100 the record ends inside "
                             "its header)\n");
}

TEST(QelchemJobs, WarningsAndOutputAreTheSameForOneToEightJobs) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.Path("bad.sdf");
    // 30000 records, enough for the bad ones to fall across many batches.
    writeFile(file, mostlyBad(30000));
    for (const std::string options : {"info --tsv ", "info --json --shard 1/2 ", "fragments "}) {
        SCOPED_TRACE(options);
        const Outcome one = qelchem(options + file + " --jobs 1");
        EXPECT_EQ(one.code, 2);
        for (int jobs = 2; jobs <= 8; ++jobs) {
            const Outcome many = qelchem(options + file + " --jobs " + std::to_string(jobs));
            EXPECT_EQ(many.code, one.code) << jobs;
            // Compared with == so that the large outputs stay out of the failure message.
            EXPECT_TRUE(many.out == one.out) << jobs << " jobs: the output differs";
            EXPECT_EQ(many.err, one.err) << jobs;
        }
    }
}

TEST(QelchemJobs, MemoryIsBoundedByTheBatchesBytesNotTheirRecords) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The check needs the address-space limit, which these builds can't run under.
    GTEST_SKIP() << "the sanitizers' shadow memory does not fit under a limit of the address space";
#endif
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    std::string text;
    // "$$$$\n" is 5 bytes, so the text reserve fits all three million records.
    text.reserve(3000000 * 5);
    for (int i = 0; i < 3000000; ++i) text += "$$$$\n";
    writeFile(dir.Path("ends.sdf"), text);
    // Three million records of nothing: a table or a message kept per record would need
    // gigabytes.
    const Outcome r =
        qelchem("info --quiet --jobs 4 " + dir.Path("ends.sdf"), "ulimit -v 1000000; ");
    EXPECT_EQ(r.code, 2);
    // No record is read, so standard output is the header line alone.
    EXPECT_EQ(lines(r.out).size(), 1u) << "the header alone; " << r.err;
    // Quiet mode gives one total for the 3000000 skipped records, all for the same reason.
    EXPECT_EQ(r.err, "qelchem: " + dir.Path("ends.sdf") +
                         ": 3000000 records skipped (3000000 the record ends inside its header)\n");
}

}  // namespace
