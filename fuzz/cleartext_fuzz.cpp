// Clear-text records (/CONTAB, /CTABG and a bare /CONTAB body) from anywhere.
#include <cstdint>
#include <string>

#include "fuzz/cstruct_fuzz_checks.h"
#include "platform/core/textfile.h"

namespace {

// The bytes go into a fresh stream, reader and table, and the table is checked against whether
// this reader accepted the record.
template <typename Read>
void readWith(const std::string& bytes, Read read) {
    qel::TStringStream s(bytes);
    qel::TTextReader f;
    f.Attach(s);
    qel::Cstruct::TCTab tab(nullptr);
    cstruct_fuzz::checkTable(tab, read(tab, f));
}

}  // namespace

// Each of the three readers gets the same bytes in its own stream and table, so no reader runs on
// what another left behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qel::Cstruct::TCTab;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readWith(bytes, [](TCTab& t, qel::TTextReader& f) { return t.ReadFromClearTextFile(f); });
    readWith(bytes, [](TCTab& t, qel::TTextReader& f) { return t.ReadFromClearTextFileCTABG(f); });
    readWith(bytes, [](TCTab& t, qel::TTextReader& f) { return t.ReadConnTabBody(f); });
    return 0;
}
