// CAS-number texts from files and user input: parsing must never crash, and every accepted number
// must format back to a text that parses to the same number.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chem/cdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int32_t nr = -1;
    if (!qel::Cdata::ConvertStrToCASNr(text, nr)) return 0;
    int32_t again = -1;
    if (!qel::Cdata::ConvertStrToCASNr(qel::Cdata::FormatCASNr(nr), again) || again != nr)
        std::abort();
    return 0;
}
