/*
 * Hands the gallery's registration to the shared tools registration.
 */
#include "tools/common/packages.h"

#include "tools/qelgallery/gallery.h"

namespace qelgallery {

void RegisterPackages() { qeltools::RegisterPackages(); }

}  // namespace qelgallery
