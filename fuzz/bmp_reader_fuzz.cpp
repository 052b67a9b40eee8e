// Any bytes given to the BMP reader give a picture or an exception, never a crash.

#include <cstddef>
#include <cstdint>

#include "platform/core/rtl.h"
#include "platform/imagefiles/imagefiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const qel::imagefiles::Image img = qel::imagefiles::readBmp(data, size);
        if (img.data.size() < img.stride() * img.height) __builtin_trap();
        (void)qel::imagefiles::writeBmp(img);
    } catch (const qel::Exception&) {
    }
    return 0;
}
