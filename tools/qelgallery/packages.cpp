#include "chem/cform.h"
#include "chem/chemgrph.h"
#include "chem/cstruct.h"
#include "gui/colsel.h"
#include "gui/gradfl.h"
#include "gui/mtproped.h"
#include "gui/ntabed.h"
#include "gui/numio.h"
#include "gui/numlab.h"
#include "gui/progbar.h"
#include "gui/rasterlab.h"
#include "gui/replist.h"
#include "gui/thumbnails.h"
#include "tools/qelgallery/gallery.h"

namespace qelgallery {

// Registering also makes sure both packages are loaded: a program that names none of their
// symbols would otherwise be linked without them, and their classes would be unknown.
void RegisterPackages() {
    static const bool registered = [] {
        qel::Cform::Register();
        qel::Cstruct::Register();
        qel::Chemgrph::Register();
        qel::Mtproped::Register();
        qel::Numio::Register();
        qel::Numlab::Register();
        qel::Ntabed::Register();
        qel::Progbar::Register();
        qel::Gradfl::Register();
        qel::Rasterlab::Register();
        qel::Thumbnails::Register();
        qel::Colsel::Register();
        qel::Replist::Register();
        return true;
    }();
    (void)registered;
}

}  // namespace qelgallery
