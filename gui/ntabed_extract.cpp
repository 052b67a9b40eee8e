// Reading cells from clipboard text for the table editor's Extract from Clipboard.

#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/ntabed.h"
#include "maker/math1.h"

namespace qel::Ntabed {

namespace {

constexpr int32_t kEitherDecimalMark = 3;

bool canStartNumber(char ch) {
    return ch == '+' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9');
}

bool isLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

bool hasDigit(const std::string& text, size_t from, size_t to) {
    return std::any_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(to),
                       [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Whether text holds the word NAN (any case) at p, not as part of a longer word.
bool nanAt(const std::string& text, size_t p) {
    if (p + 3 > text.size() || (p > 0 && isLetter(text[p - 1]))) return false;
    if ((text[p] | 0x20) != 'n' || (text[p + 1] | 0x20) != 'a' || (text[p + 2] | 0x20) != 'n')
        return false;
    return p + 3 == text.size() || !isLetter(text[p + 3]);
}

// The cells of one piece of a line: numbers and NAN, anything else between them skipped.
void scanValues(const std::string& text, int32_t row, int32_t& col,
                std::vector<TClipNumber>& cells) {
    size_t p = 0;
    while (p < text.size()) {
        if (nanAt(text, p)) {
            cells.push_back({col++, row, std::numeric_limits<double>::quiet_NaN(), csNotANumber});
            p += 3;
        } else if (canStartNumber(text[p])) {
            int32_t pos = static_cast<int32_t>(p) + 1;
            const double v = Math1::ScanFPNum(text, true, kEitherDecimalMark, pos);
            const size_t end = std::max(static_cast<size_t>(pos) - 1, p + 1);
            // A sign or point without digits is punctuation, not a 0.
            if (hasDigit(text, p, std::min(end, text.size()))) cells.push_back({col++, row, v});
            p = end;
        } else {
            ++p;
        }
    }
}

// A spreadsheet's line: every tab ends a field; a field without a value is an empty cell.
void scanFields(const std::string& line, int32_t row, std::vector<TClipNumber>& cells) {
    int32_t col = 0;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        const std::string field = line.substr(start, tab == std::string::npos ? tab : tab - start);
        const int32_t before = col;
        scanValues(field, row, col, cells);
        if (col == before) cells.push_back({col++, row, 0.0, csNoValue});
        if (tab == std::string::npos) return;
        start = tab + 1;
    }
}

bool hasValue(const std::vector<TClipNumber>& cells, size_t from) {
    return std::any_of(cells.begin() + static_cast<std::ptrdiff_t>(from), cells.end(),
                       [](const TClipNumber& c) { return c.State != csNoValue; });
}

}  // namespace

std::vector<TClipNumber> ExtractNumbers(const std::string& text) {
    std::vector<TClipNumber> cells;
    // Positions are 32-bit; a text beyond that is read up to there.
    const size_t n = std::min(text.size(), size_t{std::numeric_limits<int32_t>::max() - 1});
    int32_t row = 0;
    bool started = false;  // lines before the first value are not counted
    for (size_t p = 0; p < n;) {
        const size_t lf = std::min(text.find('\n', p), n);
        std::string line = text.substr(p, lf - p);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = cells.size();
        int32_t col = 0;
        if (line.find('\t') != std::string::npos)
            scanFields(line, row, cells);
        else
            scanValues(line, row, col, cells);
        if (hasValue(cells, first))
            started = true;
        else if (!started)
            cells.resize(first);
        if (started) ++row;
        p = lf + 1;
    }
    return cells;
}

}  // namespace qel::Ntabed
