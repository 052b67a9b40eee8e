// The numeric field's grammars and the label's texts on arbitrary input: nothing may crash, a
// valid text reads as a finite number, and the texts written for a value read back under the
// same rules.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/numio.h"
#include "gui/numlab.h"

namespace {

using namespace qel::Numio;

constexpr TInFormat kFormats[] = {itExp, itFloat, itFixPoint, itInt,
                                  itHex, itOct,   itBin,      itDynamic};
constexpr TDecPSep kRules[] = {dsDot, dsComma, dsBoth};

void checkText(const std::string& text) {
    for (TInFormat f : kFormats)
        for (TDecPSep r : kRules) {
            double v = 0;
            if (ConvertNumText(text, f, r, v) && !std::isfinite(v)) std::abort();
        }
}

// Written texts convert under the rule whose point they carry; left out are the exponential
// overflow text and integers beyond the Integer range, both refused on purpose.
void checkWritten(double v, int32_t decimals) {
    if (std::isnan(v)) return;
    const bool integer = std::fabs(v) < 2147483647.0;
    for (TInFormat f : kFormats) {
        if (f == itExp || f == itDynamic || (f == itInt && !integer)) continue;
        double back = 0;
        if (!ConvertNumText(NumText(v, f, decimals, ','), f, dsComma, back)) std::abort();
        if (!ConvertNumText(NumText(v, f, decimals, '.'), f, dsDot, back)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkText(text);
    if (size >= 10) {
        double v = 0;
        std::memcpy(&v, data, sizeof v);
        const int32_t decimals = 1 + data[8] % 8;
        checkWritten(v, decimals);
        qel::Numlab::TNumLabFormat f;
        f.DisplayType = static_cast<qel::Numlab::TDisplay>(data[9] % 13);
        f.Precision = data[8] % 16;
        f.Comma = data[9] & 0x20;
        f.ForcePlusSign = data[9] & 0x40;
        f.DTFormat = text.substr(10, 32);
        qel::Numlab::NumLabText(v, f);
    }
    return 0;
}
