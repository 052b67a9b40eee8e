// Clipboard, cell and date text through the maker's scanners, the string grid's sort and the data
// table: nothing may crash, hang or step outside the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "maker/datatable.h"
#include "maker/dstruct.h"
#include "maker/math1.h"
#include "maker/streams.h"
#include "maker/stringl.h"

namespace {

bool canStartNumber(char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// The table editor's extraction of numbers from clipboard text, into a small table.
void extractNumbers(const std::string& text) {
    qel::Datatable::TDataTable table(4, 4);
    const std::string s = text + " ";
    const int n = static_cast<int>(s.size());
    int i = 0, j = 0, p = 1;
    while (p < n && !canStartNumber(s[p - 1])) ++p;
    while (p < n) {
        const int before = p;
        table.SetElem(1 + i, 1 + j, qel::Math1::ScanFPNum(s, true, 1, p));
        if (p < before || p > n + 1) __builtin_trap();
        ++i;
        do {
            if (p < n) ++p;
            if (s[p - 1] == '\n') {
                if (p < n) ++p;
                i = 0;
                ++j;
            }
        } while (p < n && !canStartNumber(s[p - 1]));
    }
}

void scanIntegers(const std::string& s) {
    for (int p = 1; p <= static_cast<int>(s.size()); ++p) {
        int q = p;
        qel::Math1::ScanDecimal(s, q);
        if (q < p || q > static_cast<int>(s.size()) + 1) __builtin_trap();
    }
}

void sortLines(const std::string& s) {
    qel::Dstruct::TStringArray grid(2, 1);
    int row = 1;
    for (size_t b = 0; b < s.size() && row < 200;) {
        const size_t e = std::min(s.find('\n', b), s.size());
        grid.InsertRow(row);
        grid.SetString(1 + row % 2, row, s.substr(b, e - b));
        grid.GetAsNumber(1, row);
        b = e + 1;
        ++row;
    }
    grid.Sort(1, true);
    grid.Sort(2, false);
    grid.RemoveRow(row / 2);
}

// The first line as date format, the rest as the text to read with it.
void scanDate(const std::string& s) {
    const size_t nl = std::min(s.find('\n'), s.size());
    const std::string format = s.substr(0, nl), text = nl < s.size() ? s.substr(nl + 1) : "";
    int32_t err = -1;
    qel::Math1::ScanDateTime(text, format, 0, err);
    if (err < 0 || err > static_cast<int32_t>(text.size()) + 1) __builtin_trap();
}

// Lines as the structure readers take them: every byte is read once, and the end comes.
void readLines(const std::string& s) {
    qel::TStringStream stream(s);
    bool eos = false;
    size_t lines = 0, bytes = 0;
    while (!eos) {
        bytes += qel::Streams::ReadLnStream(stream, eos).size();
        if (++lines > s.size() + 1 || bytes > s.size()) __builtin_trap();
    }
    if (stream.GetPosition() != static_cast<int64_t>(s.size())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    extractNumbers(text);
    scanIntegers(text);
    sortLines(text);
    scanDate(text);
    readLines(text);
    qel::Stringl::NumberedPos("\"", text, 1, 2, true);
    qel::Stringl::NumberedPos("ab", text, 3, 1, false);
    return 0;
}
