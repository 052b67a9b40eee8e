// qelchem rows made in place: numbers of any length as RowWriter::Format makes them from strings,
// TSV rows as a plain join of their cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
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

// The TSV line of the cells, told apart from the writer's own: tabs between, control characters
// blanked, nothing for a missing value.
std::string tsvLine(const std::vector<Cell>& cells) {
    std::string line;
    for (size_t k = 0; k < cells.size(); ++k) {
        if (k > 0) line += '\t';
        for (const char c : cells[k].text)
            line += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
    return line;
}

Value text(std::string t) { return {Value::Text, std::move(t)}; }
Value null() { return {Value::Null, ""}; }
Value integer(int64_t n) { return {Value::Integer, "", static_cast<double>(n)}; }
Value fixed(double x, int decimals) { return {Value::Fixed, "", x, decimals}; }

TEST(RowText, CellsInPlaceMatchTheRowsFormattedFromStrings) {
    const Value huge = fixed(1e300, 17);  // some 320 characters
    const std::vector<std::vector<Value>> rows = {
        {integer(7), text("name\twith tab"), null(), fixed(12.5, 3), integer(-42)},
        {null(), fixed(-0.0004, 3), text(""), null(), integer(0)},
        {huge, huge, huge, huge, huge},  // more than the room gathered before a flush
        {text("first"), huge, null(), huge, huge},
        {huge, text(std::string(1500, 'x') + "\x7F"), huge, huge, huge},           // a long text
        {integer(1), integer(2), integer(3), integer(4), integer(5), integer(6)},  // one over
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
            const std::string expected =
                style == OutputStyle::Tsv ? tsvLine(cells) : writer.Format(cells);
            EXPECT_EQ(inPlace(writer, rows[i], before), before + expected);
        }
        std::fclose(sink);
    }
}

}  // namespace
}  // namespace qelchem
