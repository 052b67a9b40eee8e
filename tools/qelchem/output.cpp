#include "tools/qelchem/output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace qelchem {

namespace {

[[noreturn]] void throwOutputError() { throw OutputError{std::strerror(errno)}; }

void checked(std::FILE* out) {
    if (std::ferror(out)) throwOutputError();
}

std::string fitted(const std::string& text, const Column& c) {
    std::string t = FieldText(text);
    if (static_cast<int>(t.size()) > c.width) t = t.substr(0, c.width - 1) + "~";
    const std::string pad(c.width - t.size(), ' ');
    return c.number ? pad + t : t + pad;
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
        line +=
            style_ == OutputStyle::Tsv ? columns_[i].name : fitted(columns_[i].name, columns_[i]);
    }
    if (style_ == OutputStyle::Table) line.erase(line.find_last_not_of(' ') + 1);
    PrintLine(out_, line);
}

void RowWriter::Row(const std::vector<Cell>& cells) { PrintLine(out_, Format(cells)); }

std::string RowWriter::Format(const std::vector<Cell>& cells) const {
    std::string line = style_ == OutputStyle::Json ? "{" : "";
    for (size_t i = 0; i < columns_.size() && i < cells.size(); ++i) {
        const Column& c = columns_[i];
        const Cell& v = cells[i];
        switch (style_) {
            case OutputStyle::Json:
                if (i > 0) line += ", ";
                line += JsonString(c.name) + ": " +
                        (v.null     ? "null"
                         : c.number ? v.text
                                    : JsonString(v.text));
                break;
            case OutputStyle::Tsv:
                if (i > 0) line += "\t";
                line += v.null ? "" : FieldText(v.text);
                break;
            case OutputStyle::Table:
                if (i > 0) line += "  ";
                line += fitted(v.null ? "-" : v.text, c);
                break;
        }
    }
    if (style_ == OutputStyle::Json) line += "}";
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
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

// Texts are single-byte Windows-1252; bytes above 127 are written as the Latin-1 code points,
// which they equal outside 0x80..0x9F.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

}  // namespace qelchem
