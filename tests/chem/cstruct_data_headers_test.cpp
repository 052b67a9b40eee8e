// The lines after an SD record's structure: a data header names its item between '<' and the
// next '>' on a line that starts with '>'; a counts line (two counts, then the version mark
// before any trailing blanks) means the record ran into the next one without its "$$$$" line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/crecords_reader.h"
#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Cstruct {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

const std::string kWater =
    "water\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n";

TEST(SDDataLines, HeadersNameTheirItems) {
    struct Case {
        const char* lines;
        Items items;
    };
    const Case cases[] = {
        {"> <ID>\nw-1\n\n", {{"ID", "w-1"}}},
        {">  <ID>  (1) \nw-1\n\n", {{"ID", "w-1"}}},
        {"> 25 <MELTP>\n0.0\n\n", {{"MELTP", "0.0"}}},
        {">\tDT12 <a name>\nx\n\n", {{"a name", "x"}}},
        {"><A><B>\n1\n\n", {{"A", "1"}}},
        {"> <r_mmffld_Potential_Energy-OPLS_2005>\n-34.8187\n\n",
         {{"r_mmffld_Potential_Energy-OPLS_2005", "-34.8187"}}},
        // No name: the lines are passed over up to the next header.
        {"> <open\n1\n\n> <B>\n2\n\n", {{"B", "2"}}},
        {"> <>\n1\n\n", {}},
        {">\n1\n\n", {}},
        {" > <A>\n1\n\n", {}},
    };
    for (const Case& c : cases) {
        const std::string text = kWater + c.lines + "$$$$\n";
        EXPECT_EQ(Crecords::ReadExtras(text, Crecords::RecordFormat::Sd, {}).data, c.items)
            << c.lines;
    }
}

TEST(SDDataLines, ACountsLineEndsTheRecord) {
    struct Case {
        const char* line;
        bool counts;
    };
    const Case cases[] = {
        {" 20 22  0  0  0  0  0  0  0  0999 V2000", true},
        {" 20 22  0  0  0  0  0  0  0  0999 V2000   ", true},
        {"  1  0 V3000\t", true},
        {"  0  0  0     0  0            999 V3000", true},
        {" 20 22  0  0  0  0  0  0  0  0999 V2001", false},
        {" 20 22  0  0  0  0  0  0  0  0999 v2000", false},
        {" 2x 22  0  0  0  0  0  0  0  0999 V2000", false},
        {"x V2000", false},
        {"V2000", false},
        {"V2000   ", false},
        {"2000", false},
        {"  0", false},
    };
    for (const Case& c : cases) {
        // The line as the value of an item, and after it the rest of a record with its end.
        const std::string text = kWater + "> <NOTE>\n" + c.line + "\n\n$$$$\n";
        TStringStream stream(text);
        TTextReader f;
        f.Attach(stream);
        TCTab tab(nullptr);
        TPropRec items[NumPropRecs];
        EXPECT_EQ(tab.ReadFromMDLSDFile(f, items), !c.counts) << "'" << c.line << "'";
        EXPECT_EQ(tab.GetReadError().starts_with("no $$$$ line before the record at"), c.counts)
            << "'" << c.line << "': " << tab.GetReadError();
        const Items kept = Crecords::ReadExtras(text, Crecords::RecordFormat::Sd, {}).data;
        const Items expected = {{"NOTE", c.counts ? "" : c.line}};
        EXPECT_EQ(kept, expected) << "'" << c.line << "'";
    }
}

}  // namespace
}  // namespace qel::Cstruct
