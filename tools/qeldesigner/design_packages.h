#pragma once
// The components the designer offers: the packages' own palette pages ("QEL-Gui", "QEL-Chem")
// from their Register procedures, and the platform's standard controls on a page of their own.

#include <string>
#include <vector>

#include "platform/core/typinfo.h"

namespace qeldesigner {

constexpr const char* kStandardPage = "Standard";

// A package or class the designer cannot offer, and why.
struct PaletteProblem {
    std::string name;
    std::string reason;
};

// Registers everything once and lists what failed: a package whose Register raised, or a
// palette class that cannot be created or was never published (it could not be saved).
const std::vector<PaletteProblem>& RegisterDesignPackages();

// The palette classes of every page that can be created, in palette order.
std::vector<qel::TComponentClass> CreatableClasses();

}  // namespace qeldesigner
