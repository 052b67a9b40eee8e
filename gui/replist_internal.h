#pragma once
// Internal to the report list: the integer scanner of the column-format language and the
// default values its parameters compute, shared by the model and the row editor.

#include <cstdint>
#include <string>

namespace qel::Replist::detail {

// The storage keeps a check mark before a full cell of 255 characters.
constexpr int32_t kMaxStoredLength = 256;

// Reads an integer from text at the 1-based position pos: spaces are skipped while pos is before
// the last character, then one sign, then digits. No digit, an empty text or a position past the
// end give 0. Values beyond 32 bits clamp.
int32_t ScanInteger(const std::string& text, int32_t pos);

// Whether text contains word (lower case) without regard to case.
bool ContainsNoCase(const std::string& text, const std::string& word);

// The value a "rix" parameter computes for row under kind letter e, f, h or i, or a "$pwd$"
// parameter for s; parameter itself otherwise (and for any other letter).
std::string ParameterValue(char kind, const std::string& parameter, int32_t row);

}  // namespace qel::Replist::detail
