#pragma once
// gzip members built without a compressor: the text in stored (uncompressed) deflate blocks,
// with a true checksum, so tests can make compressed input of any size and damage it at will.

#include <cstdint>
#include <string>

namespace qel::test {

inline uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

inline void AppendLittleEndian(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

// One gzip member holding text.
inline std::string GzipMember(const std::string& text) {
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    constexpr size_t kBlock = 65535;
    size_t at = 0;
    do {
        const size_t n = std::min(kBlock, text.size() - at);
        const bool last = at + n == text.size();
        out += static_cast<char>(last ? 1 : 0);
        AppendLittleEndian(out, static_cast<uint32_t>(n), 2);
        AppendLittleEndian(out, static_cast<uint32_t>(~n & 0xFFFF), 2);
        out.append(text, at, n);
        at += n;
    } while (at < text.size());
    AppendLittleEndian(out, Crc32(text), 4);
    AppendLittleEndian(out, static_cast<uint32_t>(text.size()), 4);
    return out;
}

}  // namespace qel::test
