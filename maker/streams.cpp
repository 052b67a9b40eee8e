#include "maker/streams.h"

#include <cstring>

namespace qel::Streams {

namespace {

constexpr int64_t kChunk = 512;

// Appends the next chunk of the stream to buf; false at the end of the stream.
bool readMore(TStream& stream, std::string& buf) {
    const size_t old = buf.size();
    buf.resize(old + kChunk);
    const int64_t got = stream.Read(buf.data() + old, kChunk);
    buf.resize(old + static_cast<size_t>(got > 0 ? got : 0));
    return got > 0;
}

}  // namespace

std::string ReadLnStream(TStream& Stream, bool& Eos, int32_t MaxLength) {
    const int64_t start = Stream.GetPosition();
    std::string buf;
    size_t end = 0;       // index of the line end in buf, or buf.size() at the end of the stream
    int64_t dropped = 0;  // characters of a long line beyond MaxLength, not kept in buf
    bool more = true;
    for (;;) {
        end = buf.find_first_of("\r\n", end);
        if (end == std::string::npos) {
            if (MaxLength > 0 && buf.size() > static_cast<size_t>(MaxLength)) {
                dropped += static_cast<int64_t>(buf.size()) - MaxLength;
                buf.resize(static_cast<size_t>(MaxLength));
            }
            end = buf.size();
            if (!(more = readMore(Stream, buf))) break;
            continue;
        }
        // A CR at the end of the chunk may be the first half of CR LF.
        if (buf[end] == '\r' && end + 1 == buf.size()) more = readMore(Stream, buf);
        break;
    }
    size_t next = end;
    if (next < buf.size())
        next += (buf[next] == '\r' && next + 1 < buf.size() && buf[next + 1] == '\n') ? 2 : 1;
    Eos = next == buf.size() && !(more && readMore(Stream, buf));
    Stream.Seek(start + dropped + static_cast<int64_t>(next), soBeginning);
    buf.resize(end);
    if (MaxLength > 0 && buf.size() > static_cast<size_t>(MaxLength)) buf.resize(MaxLength);
    return buf;
}

}  // namespace qel::Streams
