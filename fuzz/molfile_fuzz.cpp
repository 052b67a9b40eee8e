// Molfiles and connection-table blocks from anywhere: the file and stream readers share their
// parser, so both run over the same bytes, and a stream holding several blocks is read to its end.
#include <cstdint>
#include <string>

#include "fuzz/cstruct_fuzz_checks.h"
#include "platform/core/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qel::Cstruct::TCTab tab(nullptr);
    {
        qel::TStringStream s(bytes);
        cstruct_fuzz::checkTable(tab, tab.ReadFromMDLMolStream(s));
    }
    {
        qel::TStringStream s(bytes);
        qel::TTextReader f;
        f.Attach(s);
        cstruct_fuzz::checkTable(tab, tab.ReadFromMDLMolFile(f));
    }
    qel::TStringStream s(bytes);
    for (int64_t last = -1; s.GetPosition() < s.GetSize() && s.GetPosition() != last;) {
        last = s.GetPosition();
        cstruct_fuzz::checkTable(tab, tab.ReadFromMDLCTabStream(s));
    }
    return 0;
}
