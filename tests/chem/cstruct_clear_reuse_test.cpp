// A table read again, or cleared, holds nothing of the structure before it: its entries beyond
// the atom count are cleared too (comparisons look at every entry), however the earlier
// structure came into it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Cstruct {
namespace {

// An SD record of a chain of n carbon atoms with a charge on the last one.
std::string chainRecord(int n) {
    std::string text = "chain\n  test\n\n";
    char line[96];
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, n - 1);
    text += line;
    for (int i = 1; i <= n; ++i) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0%3d  0  0  0  0\n", 1.5 * i,
                      0.25 * i, 0.0, i == n ? 3 : 0);
        text += line;
    }
    for (int i = 1; i < n; ++i) {
        std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", i, i + 1, 1 + i % 2);
        text += line;
    }
    return text + "M  END\n$$$$\n";
}

bool readRecord(TCTab& t, const std::string& record) {
    TStringStream in(record);
    TTextReader f;
    f.Attach(in);
    return t.ReadFromMDLSDFile(f, nullptr);
}

TEST(TableReuse, NothingOfTheStructureBeforeIsLeft) {
    const std::string small = chainRecord(5);
    const struct {
        const char* name;
        std::function<void(TCTab&)> before;
    } cases[] = {
        {"a larger record read", [](TCTab& t) { readRecord(t, chainRecord(40)); }},
        {"a full table read", [](TCTab& t) { readRecord(t, chainRecord(63)); }},
        {"a bond entered beyond the atom count",
         [](TCTab& t) {
             readRecord(t, chainRecord(3));
             t.EnterConn(50, 2, 1);
         }},
        {"symmetric connections beyond the atom count",
         [](TCTab& t) {
             readRecord(t, chainRecord(3));
             t.EnterConn(1, 60, 2);
             t.MakeSymmetricConnections();
         }},
        {"a copy of a larger table",
         [](TCTab& t) {
             TCTab large(nullptr);
             readRecord(large, chainRecord(30));
             t.CopyFrom(large);
         }},
        {"a copy of a table with entries beyond its count",
         [](TCTab& t) {
             TCTab source(nullptr);
             readRecord(source, chainRecord(2));
             source.EnterConn(45, 1, 1);
             t.CopyFrom(source);
         }},
        {"atoms added and deleted",
         [](TCTab& t) {
             readRecord(t, chainRecord(20));
             for (int k = 0; k < 10; ++k) t.DeleteAtom(1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCTab fresh(nullptr), reused(nullptr);
        ASSERT_TRUE(readRecord(fresh, small));
        c.before(reused);
        ASSERT_TRUE(readRecord(reused, small));
        EXPECT_EQ(reused.CompareWith(fresh), 0);
        // Cleared, it equals a new table.
        TCTab empty(nullptr);
        reused.Clear();
        EXPECT_EQ(reused.CompareWith(empty), 0);
    }
}

}  // namespace
}  // namespace qel::Cstruct
