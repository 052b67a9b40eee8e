#pragma once
// Line-wise reading of text from a byte stream.

#include <cstdint>
#include <string>

#include "platform/core/streams.h"

namespace qel::Streams {

// Reads the next line from the stream's position and returns it without its line end (LF,
// CR LF or a lone CR); the stream is left at the start of the following line. Eos becomes
// True when nothing follows the returned line, so the last line is complete whether or not
// it ends with a line end; at the end of the stream the result is empty and Eos True.
// MaxLength > 0 cuts longer lines to that many characters (the rest of the line is skipped);
// 0 reads lines of any length.
std::string ReadLnStream(TStream& Stream, bool& Eos, int32_t MaxLength = 0);

}  // namespace qel::Streams
