// The text reader on arbitrary bytes, read from a stream and in place: lines and line ends
// account for every byte, and a mix of typed reads always comes to the end.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/textfile.h"

namespace {

// The bytes as a stream, or read in place from storage of exactly their size, where
// AddressSanitizer sees any read past them. The reader is declared last: it goes first.
struct Source {
    Source(const std::string& bytes, bool inPlace) : stream(bytes) {
        if (!inPlace) {
            reader.Attach(stream);
            return;
        }
        exact = std::make_unique<char[]>(bytes.size());
        std::memcpy(exact.get(), bytes.data(), bytes.size());
        reader.AttachText(std::string_view(exact.get(), bytes.size()));
    }
    qel::TStringStream stream;
    std::unique_ptr<char[]> exact;
    qel::TTextReader reader;
};

void readLines(const std::string& bytes, bool inPlace) {
    Source source(bytes, inPlace);
    qel::TTextReader& r = source.reader;
    std::string line;
    size_t chars = 0;
    int64_t lines = 0;
    while (r.ReadLn(line)) {
        chars += line.size();
        ++lines;
    }
    if (chars > bytes.size() || lines > static_cast<int64_t>(bytes.size()) ||
        r.LineNumber() > lines + 1 || !r.Eof())
        std::abort();
}

// The first byte chooses the order of the reads.
void readTyped(const std::string& bytes, bool inPlace) {
    Source source(bytes, inPlace);
    qel::TTextReader& r = source.reader;
    unsigned pattern = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
    int32_t i = 0;
    double d = 0;
    char c = 0;
    std::string text;
    for (size_t step = 0; !r.Eof(); ++step) {
        if (step > 4 * bytes.size() + 8) std::abort();  // no progress
        switch ((pattern >> (2 * (step % 4))) & 3) {
            case 0:
                if (!r.ReadInt(i)) r.ReadChar(c);
                break;
            case 1:
                if (!r.ReadReal(d)) r.ReadChar(c);
                break;
            case 2:
                r.ReadChars(3, text);
                if (r.Eoln()) r.ReadChar(c);
                break;
            default:
                r.ReadChar(c);
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const bool inPlace : {false, true}) {
        readLines(bytes, inPlace);
        readTyped(bytes, inPlace);
    }
    return 0;
}
