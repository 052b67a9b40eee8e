// SD data items kept as text beside the table: every item, any name, multi-line values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/crecords.h"
#include "chem/cstruct.h"
#include "platform/core/textfile.h"

namespace qel::Cstruct {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

TEST(SDDataItems, EveryItemIsKeptAsTextInFileOrder) {
    TTextReader f;
    ASSERT_TRUE(f.Open(std::string(QEL_TEST_DATA_DIR) + "/cstruct/data_items.sdf"));
    TCTab tab(nullptr);
    TPropRec items[NumPropRecs];
    MolExtras extras;
    ASSERT_TRUE(Crecords::ReadRecord(tab, Crecords::RecordFormat::Sd, f, items, &extras));
    const Items expected = {{"MELTP", "0.0"},
                            {"a data item whose name is far longer than fifteen characters",
                             "first line\n  second line, indented\nM  CHG  1   1  -2\n> <not a "
                             "header: the value goes on>"},
                            {"CAS_RN", "7732-18-5"},
                            {"EMPTY", ""},
                            {"BOILP", "100"}};
    EXPECT_EQ(extras.data, expected);
    // A property line inside a value is the value's text, not a charge.
    EXPECT_EQ(tab.GetCharge(1), 0);
    EXPECT_EQ(tab.GetCASNr(), "7732-18-5");
    // The numeric items are filled as before.
    EXPECT_EQ(items[0].Name, "MELTP");
    EXPECT_EQ(items[1].Name, "BOILP");
    EXPECT_DOUBLE_EQ(items[1].Value, 100);
    EXPECT_EQ(items[2].Name, "");
    EXPECT_TRUE(f.Eof());
}

TEST(SDDataItems, WithoutExtrasTheTableAndNumericItemsAreTheSame) {
    TCTab with(nullptr), without(nullptr);
    TPropRec a[NumPropRecs], b[NumPropRecs];
    MolExtras extras;
    TTextReader f, g;
    const std::string path = std::string(QEL_TEST_DATA_DIR) + "/cstruct/data_items.sdf";
    ASSERT_TRUE(f.Open(path) && g.Open(path));
    ASSERT_TRUE(Crecords::ReadRecord(with, Crecords::RecordFormat::Sd, f, a, &extras));
    ASSERT_TRUE(without.ReadFromMDLSDFile(g, b));
    EXPECT_EQ(with.CompareWith(without), 0);
    for (int k = 0; k < NumPropRecs; ++k) {
        EXPECT_EQ(a[k].Name, b[k].Name);
        if (!a[k].Name.empty()) {
            EXPECT_EQ(a[k].Value, b[k].Value);
        }
    }
}

// A reader that asks for no data items still gets the CAS number, the numeric items and the
// rest of the extras, and reads on to the next record.
TEST(SDDataItems, NotKeptWhenTheRulesSaySo) {
    TTextReader f;
    ASSERT_TRUE(f.Open(std::string(QEL_TEST_DATA_DIR) + "/cstruct/data_items.sdf"));
    TCTab tab(nullptr);
    TPropRec items[NumPropRecs];
    MolExtras extras;
    extras.data = {{"left", "over"}};
    Crecords::ReadRules rules;
    rules.dataItems = false;
    ASSERT_TRUE(Crecords::ReadRecord(tab, Crecords::RecordFormat::Sd, f, items, &extras, rules));
    EXPECT_TRUE(extras.data.empty());
    EXPECT_EQ(tab.GetCASNr(), "7732-18-5");
    EXPECT_EQ(items[1].Name, "BOILP");
    EXPECT_DOUBLE_EQ(items[1].Value, 100);
    EXPECT_TRUE(f.Eof());
}

}  // namespace
}  // namespace qel::Cstruct
