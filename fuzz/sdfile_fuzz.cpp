// SD files from anywhere: every record is read in turn to the end of the file, each call
// consuming at least one line, and each table left behind is checked.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/cstruct_fuzz_checks.h"
#include "platform/core/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qel::TStringStream s(bytes);
    qel::TTextReader f;
    f.Attach(s);
    qel::Cstruct::TCTab tab(nullptr);
    qel::Cstruct::TPropRec items[qel::Cstruct::NumPropRecs];
    for (int64_t records = 0; !f.Eof(); ++records) {
        if (records > static_cast<int64_t>(size)) std::abort();  // a call that consumed nothing
        cstruct_fuzz::checkTable(tab, tab.ReadFromMDLSDFile(f, items));
        for (const auto& item : items)
            if (item.Name.size() > 15) std::abort();
    }
    return 0;
}
