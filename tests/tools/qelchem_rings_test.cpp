// qelchem info on a record whose ring set is larger than the ring list: the count says "at
// least" and a warning names the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/qelchem_run.h"

using namespace qelchem_test;

namespace {

TEST(QelchemRings, ACutRingSetIsCountedAsAtLeastAndNamed) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.Path("cages.sdf");
    writeFile(file,
              chainRecord("chain", 3) + completeBipartiteRecord("k10") + chainRecord("tail", 2));
    const Outcome tsv = qelchem("info --tsv " + file);
    const std::vector<std::string> rows = lines(tsv.out);
    ASSERT_EQ(rows.size(), 4u) << tsv.out;
    EXPECT_EQ(fields(rows[1]).back(), "0");
    EXPECT_EQ(fields(rows[2]).back(), "100+");
    EXPECT_EQ(fields(rows[3]).back(), "0");
    EXPECT_NE(tsv.err.find(":12: record 2 (k10): more than 100 rings"), std::string::npos)
        << tsv.err;
    EXPECT_EQ(tsv.err.find("record 1"), std::string::npos) << tsv.err;
    EXPECT_EQ(tsv.code, 0) << tsv.err;

    const Outcome json = qelchem("info --json " + file);
    EXPECT_NE(json.out.find("\"rings\": 100,"), std::string::npos) << json.out;
}

}  // namespace
