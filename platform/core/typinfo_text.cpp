/*
 * Converts values to and from the locale-neutral text of descriptions: hexText pads upper-case hex
 * digits, the parsers hand over to the whole-token rules of numbers.h, floatText writes the
 * shortest text that reads back the same, and the splitters cut lists at commas and text at line
 * ends. The functions keep no state.
 */
#include "platform/core/typinfo_text.h"

#include <charconv>

#include "platform/core/numbers.h"

namespace qel::valuetext {

std::string hexText(uint64_t value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    // The do-while makes zero give "0"; hexText(255, 4) yields "FF", then "00FF", and a longer
    // value keeps all its digits.
    do {
        s.insert(s.begin(), kDigits[value & 15]);
        value >>= 4;
    } while (value);
    if (static_cast<int>(s.size()) < digits)
        s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    return s;
}

bool parseInt(const std::string& text, int64_t& value) { return ParseWholeInt64(text, value); }

bool parseFloat(const std::string& text, double& value) {
    size_t bad = 0;
    return ParseWholeReal(text, '.', value, bad);
}

std::string floatText(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string s(buffer, ec == std::errc() ? end : buffer);
    for (char& c : s)
        if (c == 'e') c = 'E';
    // 'n' spares "nan" and "inf"; a whole value such as 3 becomes "3.0".
    if (s.find_first_of(".En") == std::string::npos) s += ".0";
    return s;
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // At the last part comma is npos and substr takes the rest, so "" gives one empty part and
        // "a,,b" gives three.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair is dropped; a lone CR stays in the line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    // A final newline adds no empty line, and empty text gives no lines.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace qel::valuetext
