// The text reader on arbitrary bytes: lines and line ends account for every byte, and a mix of
// typed reads always comes to the end.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/textfile.h"

namespace {

void readLines(const std::string& bytes) {
    qel::TStringStream s(bytes);
    qel::TTextReader r;
    r.Attach(s);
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
void readTyped(const std::string& bytes) {
    qel::TStringStream s(bytes);
    qel::TTextReader r;
    r.Attach(s);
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
    readLines(bytes);
    readTyped(bytes);
    return 0;
}
