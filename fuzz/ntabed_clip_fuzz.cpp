// Clipboard text for the table editor's "Extract from Clipboard": any text must give numbers in
// reading order, one row per line, columns increasing within each row, never more values than
// the text has digits (cells without a value, State != 0, come from empty fields, words and NAN).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/ntabed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto numbers = qel::Ntabed::ExtractNumbers(text);
    size_t digits = 0, lines = 0;
    for (char ch : text) {
        digits += ch >= '0' && ch <= '9';
        lines += ch == '\n';
    }
    size_t values = 0;
    for (const auto& n : numbers) values += n.State == 0;
    if (values > digits) std::abort();
    int32_t row = 0, col = -1;
    for (const auto& n : numbers) {
        if (n.Row < row || static_cast<size_t>(n.Row) > lines) std::abort();
        if (n.Row > row) row = n.Row, col = -1;
        if (n.Col <= col || static_cast<size_t>(n.Col) > text.size()) std::abort();
        col = n.Col;
    }
    return 0;
}
