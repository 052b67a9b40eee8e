#pragma once
// The palette the designer offers: the registered pages in order, on each the classes a user
// can place (creatable, with a palette picture), a filter by class name, and every package or
// class that could not be offered with the reason.

#include <string>
#include <vector>

#include "platform/core/typinfo.h"
#include "tools/qeldesigner/design_packages.h"

namespace qeldesigner {

class PaletteModel {
  public:
    // Registers the packages (once) and reads the palette registry as it is now.
    PaletteModel();
    // Reads the registry as it is now; registrationProblems are listed first among Failures.
    explicit PaletteModel(const std::vector<PaletteProblem>& registrationProblems);

    const std::vector<std::string>& Pages() const { return pages_; }
    // The classes of page that can be placed, in registration order.
    std::vector<qel::TComponentClass> Classes(const std::string& page) const;
    // The placeable classes of every page whose name contains text, without regard to case, in
    // palette order; every placeable class for an empty text.
    std::vector<qel::TComponentClass> Filter(const std::string& text) const;
    // The page a class is on, or empty.
    std::string PageOf(qel::TComponentClass cls) const;
    const std::vector<PaletteProblem>& Failures() const { return failures_; }

  private:
    struct Entry {
        std::string page;
        qel::TComponentClass cls;
    };
    std::vector<std::string> pages_;
    std::vector<Entry> entries_;
    std::vector<PaletteProblem> failures_;
};

}  // namespace qeldesigner
