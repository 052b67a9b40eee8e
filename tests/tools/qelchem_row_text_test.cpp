// qelchem rows made in place: each style's cells as RowWriter::Format makes them from strings,
// numbers of any length included, so the in-place path cannot drift from the plain one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/qelchem/decimal.h"
#include "tools/qelchem/output.h"

namespace qelchem {
namespace {

// One cell of a row: a text, a missing value, a whole number or a fixed-point one.
struct Value {
    enum Kind { Text, Null, Integer, Fixed } kind;
    std::string text;
    double number = 0;
    int decimals = 0;
};

Cell asCell(const Value& v) {
    char buf[kNumberChars];
    switch (v.kind) {
        case Value::Text:
            return {v.text};
        case Value::Null:
            return {"", true};
        case Value::Integer:
            return {std::string(buf, IntegerChars(buf, static_cast<int64_t>(v.number)))};
        case Value::Fixed:
            return {std::string(buf, FixedChars(buf, v.number, v.decimals))};
    }
    return {};
}

std::string inPlace(const RowWriter& writer, const std::vector<Value>& values,
                    const std::string& before) {
    std::string text = before;
    RowText row(writer, text);
    for (const Value& v : values) {
        switch (v.kind) {
            case Value::Text:
                row.Text(v.text);
                break;
            case Value::Null:
                row.Null();
                break;
            case Value::Integer:
                row.Integer(static_cast<int64_t>(v.number));
                break;
            case Value::Fixed:
                row.Fixed(v.number, v.decimals);
                break;
        }
    }
    row.End();
    return text;
}

TEST(RowText, CellsInPlaceMatchTheRowsFormattedFromStrings) {
    const Value huge{Value::Fixed, "", 1e300, 17};  // some 320 characters
    const std::vector<std::vector<Value>> rows = {
        {{Value::Integer, "", 7},
         {Value::Text, "name\twith tab"},
         {Value::Null},
         {Value::Fixed, "", 12.5, 3},
         {Value::Integer, "", -42}},
        {{Value::Null},
         {Value::Fixed, "", -0.0004, 3},
         {Value::Text, ""},
         {Value::Null},
         {Value::Integer, "", 0}},
        {huge, huge, huge, huge, huge},  // more than the numbers gathered before a text
        {{Value::Text, "first"}, huge, {Value::Null}, huge, huge},
        {{Value::Integer, "", 1},
         {Value::Integer, "", 2},
         {Value::Integer, "", 3},
         {Value::Integer, "", 4},
         {Value::Integer, "", 5},
         {Value::Integer, "", 6}},  // one over
    };
    for (const OutputStyle style : {OutputStyle::Tsv, OutputStyle::Table, OutputStyle::Json}) {
        std::FILE* sink = std::tmpfile();
        ASSERT_NE(sink, nullptr);
        const RowWriter writer(
            style,
            {{"a", 5, true}, {"b", 12, false}, {"c", 4, false}, {"d", 9, true}, {"e", 6, true}},
            sink);
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("style " + std::to_string(static_cast<int>(style)) + ", row " +
                         std::to_string(i));
            std::vector<Cell> cells;
            for (size_t k = 0; k < rows[i].size() && k < 5; ++k)
                cells.push_back(asCell(rows[i][k]));
            const std::string before = "earlier row  \n";
            EXPECT_EQ(inPlace(writer, rows[i], before), before + writer.Format(cells));
        }
        std::fclose(sink);
    }
}

}  // namespace
}  // namespace qelchem
