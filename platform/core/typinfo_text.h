#pragma once
// Value texts shared by the property registry and the form-description reader and writer.
// Locale-neutral: descriptions always use "." whatever the decimal-separator setting says.

#include <cstdint>
#include <string>
#include <vector>

namespace qel::valuetext {

std::string hexText(uint64_t value, int digits);  // upper case, zero-padded
// The whole-token rules of numbers.h with "." as point: ParseWholeInt64 and ParseWholeReal.
bool parseInt(const std::string& text, int64_t& value);
bool parseFloat(const std::string& text, double& value);
// The shortest text that reads back as the same double, always with a point or an exponent.
std::string floatText(double value);
std::vector<std::string> splitList(const std::string& text);   // at commas
std::vector<std::string> splitLines(const std::string& text);  // at LF, CR LF; no trailing empty

}  // namespace qel::valuetext
