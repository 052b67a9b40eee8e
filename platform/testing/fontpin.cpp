/*
 * Forwards test font pinning to the font module's file override.
 */
#include "platform/testing/fontpin.h"

#include "platform/fonts/fonts.h"

namespace qel {

void PinFontFile(const std::string& path) { fonts::pinFontFile(path); }

}  // namespace qel
