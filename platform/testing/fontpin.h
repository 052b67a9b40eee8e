#pragma once
// Text layout in tests that does not depend on the fonts installed.

#include <string>

namespace qel {

// Makes every font resolve to this font file (bold and italic are synthesised); an empty path
// restores the normal lookup.
void PinFontFile(const std::string& path);

}  // namespace qel
