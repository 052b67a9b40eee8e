#pragma once
// What the PNG module (libpng) hands the platform: the calls that need libpng.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/imagefiles/imagefiles.h"

namespace qel::imagefiles {

struct PngCalls {
    // Any PNG file, whose signature was checked; raises Exception when malformed.
    Image (*Read)(const uint8_t* data, size_t size);
    // A picture of more than 8 bits per pixel, as an RGB PNG.
    std::vector<uint8_t> (*WriteTrueColour)(const Image& image);
};

// The one symbol the module exports: a function without arguments returning its PngCalls.
inline constexpr const char* kPngModuleEntryName = "qel_png_module_calls";

}  // namespace qel::imagefiles
