/*
 * Writes command results to standard output as an aligned table, tab-separated lines or one JSON
 * object per line, and checks every write. RowWriter holds the style and columns, escapes the JSON
 * keys once and prints the header when it is built. RowText builds one row into a caller's string
 * cell by cell, and End closes it; Format and Row do this in one call. In TSV, short cells and
 * numbers gather in RowText's fixed pending_ buffer before reaching the string. A failed write
 * throws OutputError with the system's reason.
 */
#include "tools/qelchem/output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "tools/qelchem/decimal.h"

namespace qelchem {

namespace {

[[noreturn]] void throwOutputError() { throw OutputError{std::strerror(errno)}; }

// ferror stays set once a write has failed, so this also catches a failure of buffered output
// written earlier.
void checked(std::FILE* out) {
    if (std::ferror(out)) throwOutputError();
}

// Tab, newline and carriage return count as control too, so a field can never split a TSV row or a
// line.
bool isControl(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7F;
}

// Rows are made by the million, so their fields are appended in place.
void appendField(std::string& line, std::string_view text) {
    // Only the bytes just appended are scanned, so the fields already in the line stay as they
    // were.
    const size_t start = line.size();
    line.append(text);
    for (char* c = line.data() + start; c != line.data() + line.size(); ++c)
        if (isControl(*c)) *c = ' ';
}

// The length of the well-formed UTF-8 sequence at text[i] (a lead byte at or above 0x80), or
// 0: no overlong forms, no surrogates, nothing past U+10FFFF.
size_t utf8Length(std::string_view text, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    const size_t n = c >= 0xC2 && c <= 0xDF   ? 2
                     : c >= 0xE0 && c <= 0xEF ? 3
                     : c >= 0xF0 && c <= 0xF4 ? 4
                                              : 0;
    if (n == 0 || i + n > text.size()) return 0;
    for (size_t k = i + 1; k < i + n; ++k)
        if ((at(k) & 0xC0) != 0x80) return 0;
    const unsigned char second = at(i + 1);
    // Second-byte limits: E0 below A0 and F0 below 90 are overlong, ED above 9F is a surrogate,
    // and F4 above 8F is past U+10FFFF. E.g. ED A0 80 gives 0 here; appendJson then writes three
    // U+FFFD, one per byte, as A0 and 80 are no lead bytes.
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) ||
        (c == 0xF0 && second < 0x90) || (c == 0xF4 && second > 0x8F))
        return 0;
    return n;
}

// UTF-8 passes through; a byte that is not part of well-formed UTF-8 becomes U+FFFD.
void appendJson(std::string& line, std::string_view text) {
    line += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            line += '\\';
            line += ch;
        } else if (c == '\n' || c == '\r' || c == '\t') {
            line += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            line += buf;
        } else if (c < 0x80) {
            line += ch;
        } else if (const size_t n = utf8Length(text, i); n > 0) {
            line.append(text, i, n);
            i += n - 1;
        } else {
            line += "\\ufffd";
        }
    }
    line += '"';
}

// The text in a column of the table: cut to its width with a trailing "~", padded to it.
void appendFitted(std::string& line, std::string_view text, const Column& c) {
    // Width counts bytes. Cut text keeps width - 1 bytes and the "~", so width 6 turns
    // "benzaldehyde" into "benza~". "CO2" gets 3 blanks: before it in a number column
    // (right-aligned), after it otherwise.
    const auto width = static_cast<size_t>(c.width);
    const bool cut = text.size() > width;
    const std::string_view shown = cut ? text.substr(0, width - 1) : text;
    const size_t pad = width - shown.size() - (cut ? 1 : 0);
    if (c.number) line.append(pad, ' ');
    appendField(line, shown);
    if (cut) line += '~';
    if (!c.number) line.append(pad, ' ');
}

}  // namespace

const std::vector<std::string> kOutputFlags = {"--tsv", "--json"};

qel::Crecords::FormulaOrder FormulaOrderFrom(const Args& args) {
    const std::string order = args.Value("--order").value_or("hill");
    // Anything other than hill or qel is a usage error; qel selects the parts order.
    if (order != "hill" && order != "qel") throw UsageError{"--order: hill or qel, not " + order};
    return order == "hill" ? qel::Crecords::FormulaOrder::Hill : qel::Crecords::FormulaOrder::Parts;
}

OutputStyle OutputStyleFrom(const Args& args) {
    if (args.Has("--json")) return OutputStyle::Json;
    if (args.Has("--tsv")) return OutputStyle::Tsv;
    return OutputStyle::Table;
}

bool WantsFileColumn(OutputStyle style, const Args& args) {
    // JSON rows always name their file; the other styles do only when more than one file is read.
    return style == OutputStyle::Json || args.Operands().size() > 1;
}

RowWriter::RowWriter(OutputStyle style, std::vector<Column> columns, std::FILE* out)
    : style_(style), columns_(std::move(columns)), out_(out) {
    // Each key is escaped once, with its ": ", and reused for every row.
    for (const Column& c : columns_) {
        jsonKeys_.emplace_back();
        appendJson(jsonKeys_.back(), c.name);
        jsonKeys_.back() += ": ";
    }
    // The header is printed here, so it comes before the first row; JSON prints none.
    header();
}

void RowWriter::header() {
    if (style_ == OutputStyle::Json) return;
    std::string line;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (i > 0) line += style_ == OutputStyle::Tsv ? "\t" : "  ";
        if (style_ == OutputStyle::Tsv)
            line += columns_[i].name;
        else
            appendFitted(line, columns_[i].name, columns_[i]);
    }
    // Trims the padding after the last column, since a left-aligned text column would otherwise
    // end every line in blanks.
    if (style_ == OutputStyle::Table) line.erase(line.find_last_not_of(' ') + 1);
    PrintLine(out_, line);
}

void RowWriter::Row(const std::vector<Cell>& cells) { PrintLine(out_, Format(cells)); }

std::string RowWriter::Format(const std::vector<Cell>& cells) const {
    std::string line;
    RowText row(*this, line);
    for (const Cell& c : cells) c.null ? row.Null() : row.Text(c.text);
    row.End();
    return line;
}

void RowWriter::cell(std::string& line, size_t column, std::string_view text, bool null) const {
    const Column& c = columns_[column];
    switch (style_) {
        case OutputStyle::Json:
            // Number cells go into JSON as their text stands, unquoted, so that text must already
            // be a JSON number.
            if (column > 0) line += ", ";
            line += jsonKeys_[column];
            if (null)
                line += "null";
            else if (c.number)
                line += text;
            else
                appendJson(line, text);
            break;
        case OutputStyle::Tsv:
            if (column > 0) line += '\t';
            // A TSV null is an empty field; the table shows "-" instead.
            if (!null) appendField(line, text);
            break;
        case OutputStyle::Table:
            if (column > 0) line += "  ";
            appendFitted(line, null ? "-" : text, c);
            break;
    }
}

RowText::RowText(const RowWriter& writer, std::string& text)
    : writer_(writer), text_(text), start_(text.size()) {
    if (writer_.style_ == OutputStyle::Json) text_ += '{';
}

RowText& RowText::Text(std::string_view text) {
    if (column_ >= writer_.columns_.size()) return *this;
    // Table and JSON cells go straight into the string; TSV cells are gathered in pending_.
    if (writer_.style_ != OutputStyle::Tsv) {
        writer_.cell(text_, column_++, text, false);
        return *this;
    }
    separate();
    // A text that does not fit the room left is not split. What is pending is flushed and the text
    // appended directly, blanked by appendField as the copy below is.
    if (text.size() > sizeof pending_ - pendingLength_) {
        flush();
        appendField(text_, text);
        return *this;
    }
    for (const char c : text) pending_[pendingLength_++] = isControl(c) ? ' ' : c;
    return *this;
}

RowText& RowText::Null() {
    if (column_ >= writer_.columns_.size()) return *this;
    if (writer_.style_ == OutputStyle::Tsv)
        separate();
    else
        writer_.cell(text_, column_++, {}, true);
    return *this;
}

// Where a TSV number cell's digits go, its separator written before them.
char* RowText::numberRoom() {
    // Flushes first unless the room left holds the longest number and its tab, so the number is
    // written straight into pending_.
    if (sizeof pending_ - pendingLength_ < kNumberChars + 1) flush();
    separate();
    return pending_ + pendingLength_;
}

void RowText::separate() {
    if (pendingLength_ == sizeof pending_) flush();
    // column_ counts here as well, so a tab goes before every column but the first.
    if (column_++ > 0) pending_[pendingLength_++] = '\t';
}

void RowText::flush() {
    text_.append(pending_, pendingLength_);
    pendingLength_ = 0;
}

RowText& RowText::Integer(int64_t value) {
    if (writer_.style_ == OutputStyle::Tsv && column_ < writer_.columns_.size()) {
        // IntegerChars writes into pending_ and returns the end, which gives the new length.
        pendingLength_ = static_cast<size_t>(IntegerChars(numberRoom(), value) - pending_);
        return *this;
    }
    char buf[kNumberChars];
    return Text(std::string_view(buf, IntegerChars(buf, value)));
}

RowText& RowText::Fixed(double value, int decimals) {
    if (writer_.style_ == OutputStyle::Tsv && column_ < writer_.columns_.size()) {
        pendingLength_ = static_cast<size_t>(FixedChars(numberRoom(), value, decimals) - pending_);
        return *this;
    }
    char buf[kNumberChars];
    return Text(std::string_view(buf, FixedChars(buf, value, decimals)));
}

void RowText::End() {
    flush();
    if (writer_.style_ == OutputStyle::Json) text_ += '}';
    if (writer_.style_ != OutputStyle::Table) return;
    // Trailing blanks of the row only, never of the rows before it.
    const size_t last = text_.find_last_not_of(' ');
    // A row of nothing but blanks is cut back to its start.
    text_.resize(last == std::string::npos || last < start_ ? start_ : last + 1);
}

void Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vfprintf(stdout, format, args);
    va_end(args);
    if (n < 0) throwOutputError();
    checked(stdout);
}

void PrintLine(std::FILE* out, const std::string& line) {
    // errno is only meaningful right after the failing call.
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size() ||
        std::fputc('\n', out) == EOF)
        throwOutputError();
    checked(out);
}

void WriteOut(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) throwOutputError();
    checked(stdout);
}

void FinishOutput() {
    if (std::fflush(stdout) != 0) throwOutputError();
    checked(stdout);
}

std::string FieldText(std::string text) {
    for (char& c : text)
        if (isControl(c)) c = ' ';
    return text;
}

// Texts are single-byte Windows-1252; bytes above 127 are written as the Latin-1 code points,
// which they equal outside 0x80..0x9F.
std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string out = "{";
    for (const auto& [name, value] : items) {
        if (out.size() > 1) out += ", ";
        appendJson(out, name);
        out += ": ";
        appendJson(out, value);
    }
    return out + "}";
}

std::string JsonString(const std::string& text) {
    std::string out;
    appendJson(out, text);
    return out;
}

std::string Fixed(double value, int decimals) {
    char buf[kNumberChars];
    return std::string(buf, FixedChars(buf, value, decimals));
}

}  // namespace qelchem
