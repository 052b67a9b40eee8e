#pragma once
// Rows of results written as they come, after a header line (none for JSON): an aligned table
// (fixed column widths, so nothing has to be held back), tab-separated values, or one JSON object
// per line.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chem/molfacts.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/decimal.h"

namespace qelchem {

enum class OutputStyle { Table, Tsv, Json };

extern const std::vector<std::string> kOutputFlags;  // --tsv, --json
OutputStyle OutputStyleFrom(const Args& args);
// --order hill (the default) or qel: how formulas are written.
qel::Crecords::FormulaOrder FormulaOrderFrom(const Args& args);
// JSON lines stand alone, so each names its file; rows of several files need the name too.
bool WantsFileColumn(OutputStyle style, const Args& args);

struct Column {
    std::string name;
    int width;    // table width; longer texts are cut with a trailing "~"
    bool number;  // right-aligned in the table, unquoted in JSON
};

struct Cell {
    std::string text;
    bool null = false;  // JSON null, "-" in the table and empty in TSV
};

class RowWriter {
  public:
    RowWriter(OutputStyle style, std::vector<Column> columns, std::FILE* out = stdout);
    void Row(const std::vector<Cell>& cells);
    // The line Row writes, without its line end; safe to call from several threads.
    std::string Format(const std::vector<Cell>& cells) const;

  private:
    friend class RowText;
    void header();
    // Appends the cell of a column, with the separator before it.
    void cell(std::string& line, size_t column, std::string_view text, bool null) const;

    OutputStyle style_;
    std::vector<Column> columns_;
    std::vector<std::string> jsonKeys_;  // "name": of each column, escaped once
    std::FILE* out_;
};

// A row made in place at the end of a text, cell by cell in column order, as Format makes it:
// rows come by the million, so no string per cell. Cells past the last column are dropped. TSV
// cells gather in a small buffer and go in at End, which every row must reach.
class RowText {
  public:
    RowText(const RowWriter& writer, std::string& text);
    RowText& Text(std::string_view text);
    RowText& Null();
    RowText& Integer(int64_t value);
    RowText& Fixed(double value, int decimals);
    // Closes the row, without its line end.
    void End();

  private:
    char* numberRoom();
    void separate();
    void flush();

    const RowWriter& writer_;
    std::string& text_;
    size_t start_;
    size_t column_ = 0;
    char pending_[2 * kNumberChars];  // TSV cells not yet in text_
    size_t pendingLength_ = 0;
};

// Writes to the standard output and throws OutputError as soon as a write fails, so that no
// command reports success for results that were lost.
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLine(std::FILE* out, const std::string& line);  // line and '\n', NUL bytes included
void WriteOut(std::string_view text);  // to the standard output, NUL bytes included
// Flushes the standard output; throws OutputError when that fails.
void FinishOutput();

// A text as one table or TSV field: control characters (tabs, line ends, NUL, escape) become
// blanks, so they neither break the row nor reach the terminal.
std::string FieldText(std::string text);

// JSON strings keep UTF-8 as it is; bytes that are no well-formed UTF-8 become U+FFFD.
std::string JsonString(const std::string& text);
// {"name": "value", ...} in the order given.
std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& items);
std::string Fixed(double value, int decimals);

}  // namespace qelchem
