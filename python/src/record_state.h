#pragma once
// A record's content as bytes: everything the table and its extras hold, so that a record sent
// to another process (pickled for a Dask task) comes back the same, and records can be compared
// and hashed by what they hold.

#include <string>
#include <string_view>

#include "python/src/record_source.h"

namespace qelpy {

// Exact: every coordinate bit for bit, for a record to be rebuilt from the bytes. Compared:
// -0 and +0 coordinates alike and folded hydrogens left out, for equality and hashing.
enum class ContentUse : uint8_t { Exact, Compared };

// The table (name, CAS number, coordinate unit, every atom entry but the display word) and the
// extras (bond stereo, parity, radicals, data items, folded hydrogens); not where the record
// was read from.
std::string EncodeContent(const ParsedRecord& record, ContentUse use);
// Rebuilds a record from EncodeContent(..., Exact); throws std::invalid_argument for bytes that
// do not describe a sound table (cut short, a bond to no atom or to one side only, values out
// of range), leaving record in an unspecified state.
void DecodeContent(std::string_view bytes, ParsedRecord& record);

}  // namespace qelpy
