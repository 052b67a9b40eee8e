// Number parsing and formatting on arbitrary text: nothing may crash, and a double written with
// 17 digits must read back as the same double.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/rtl.h"

namespace {

void checkRoundTrip(double v) {
    if (!std::isfinite(v)) return;
    double back = 0;
    if (!qel::TryStrToFloat(qel::FloatToStrF(v, qel::ffExponent, 17, 0), back) || back != v)
        std::abort();
    int code = 1;
    qel::Val(qel::Str(v), back, code);
    if (code != 0 || back != v) std::abort();
}

void formatAll(double v, int precision, int digits) {
    for (qel::TFloatFormat f :
         {qel::ffGeneral, qel::ffExponent, qel::ffFixed, qel::ffNumber, qel::ffCurrency})
        qel::FloatToStrF(v, f, precision, digits);
    qel::Str(v, precision, digits - 2);
    qel::Round(v);
    qel::Trunc(v);
    qel::FormatDateTime("c dddddd zzz", v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    double d = 0;
    int32_t i = 0;
    int code = 0;
    qel::Val(text, d, code);
    if (code == 0) checkRoundTrip(d);
    qel::Val(text, i, code);
    if (qel::TryStrToFloat(text, d)) checkRoundTrip(d);
    qel::TryStrToInt(text, i);
    try {
        // Only a short format: widths of up to a million characters each are allowed.
        qel::Format(text.substr(0, 64), {42, 3.5, "text", int64_t{-7}, 'c', 2});
    } catch (const qel::EConvertError&) {
    }
    if (size >= 10) {
        double v = 0;
        std::memcpy(&v, data, sizeof v);
        formatAll(v, static_cast<int8_t>(data[8]), static_cast<int8_t>(data[9]));
        checkRoundTrip(v);
        qel::MulDiv(static_cast<int32_t>(data[0] << 24 | data[1]), data[2] - 128,
                    static_cast<int8_t>(data[3]));
    }
    return 0;
}
