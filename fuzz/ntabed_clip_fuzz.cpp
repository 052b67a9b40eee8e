// Clipboard text for the table editor's "Extract from Clipboard": any text must give numbers in
// reading order, one row per line, columns counted from 0 within each row, never more numbers than
// the text has digits.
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
    if (numbers.size() > digits) std::abort();
    int32_t row = 0, col = 0;
    for (const auto& n : numbers) {
        if (n.Row < row || static_cast<size_t>(n.Row) > lines) std::abort();
        if (n.Row > row) row = n.Row, col = 0;
        if (n.Col != col++) std::abort();
    }
    return 0;
}
