#include "tools/qelchem/output.h"

#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace qelchem {

namespace {

[[noreturn]] void throwOutputError() { throw OutputError{std::strerror(errno)}; }

void checked(std::FILE* out) {
    if (std::ferror(out)) throwOutputError();
}

bool isControl(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7F;
}

// Rows are made by the million, so their fields are appended in place.
void appendField(std::string& line, std::string_view text) {
    const size_t start = line.size();
    line.append(text);
    for (size_t i = start; i < line.size(); ++i)
        if (isControl(line[i])) line[i] = ' ';
}

void appendJson(std::string& line, std::string_view text) {
    line += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            line += '\\';
            line += ch;
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            line += buf;
        } else {
            line += ch;
        }
    }
    line += '"';
}

// The text in a column of the table: cut to its width with a trailing "~", padded to it.
void appendFitted(std::string& line, std::string_view text, const Column& c) {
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

OutputStyle OutputStyleFrom(const Args& args) {
    if (args.Has("--json")) return OutputStyle::Json;
    if (args.Has("--tsv")) return OutputStyle::Tsv;
    return OutputStyle::Table;
}

bool WantsFileColumn(OutputStyle style, const Args& args) {
    return style == OutputStyle::Json || args.Operands().size() > 1;
}

RowWriter::RowWriter(OutputStyle style, std::vector<Column> columns, std::FILE* out)
    : style_(style), columns_(std::move(columns)), out_(out) {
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
    if (style_ == OutputStyle::Table) line.erase(line.find_last_not_of(' ') + 1);
    PrintLine(out_, line);
}

void RowWriter::Row(const std::vector<Cell>& cells) { PrintLine(out_, Format(cells)); }

std::string RowWriter::Format(const std::vector<Cell>& cells) const {
    std::string line;
    if (style_ == OutputStyle::Json) line += '{';
    for (size_t i = 0; i < columns_.size() && i < cells.size(); ++i) {
        const Column& c = columns_[i];
        const Cell& v = cells[i];
        switch (style_) {
            case OutputStyle::Json:
                if (i > 0) line += ", ";
                appendJson(line, c.name);
                line += ": ";
                if (v.null)
                    line += "null";
                else if (c.number)
                    line += v.text;
                else
                    appendJson(line, v.text);
                break;
            case OutputStyle::Tsv:
                if (i > 0) line += '\t';
                if (!v.null) appendField(line, v.text);
                break;
            case OutputStyle::Table:
                if (i > 0) line += "  ";
                appendFitted(line, v.null ? "-" : v.text, c);
                break;
        }
    }
    if (style_ == OutputStyle::Json) line += '}';
    if (style_ == OutputStyle::Table) line.erase(line.find_last_not_of(' ') + 1);
    return line;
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
std::string JsonString(const std::string& text) {
    std::string out;
    appendJson(out, text);
    return out;
}

std::string Fixed(double value, int decimals) {
    // As printf's "%.*f" writes it, without its locale and format parsing.
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) return std::string(buf, r.ptr);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

}  // namespace qelchem
