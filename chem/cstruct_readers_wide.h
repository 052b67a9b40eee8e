#pragma once
// Internal to the structure readers: an MDL record of any size, as read from a V3000 connection
// table or from a V2000 one over MaxAtoms atoms. Explicit hydrogens can be folded into their
// atoms, and the record is handed to the table reader as V2000 text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel::Cstruct {

struct __attribute__((visibility("hidden"))) WideRecord {
    struct Atom {
        std::string symbol;
        double xyz[3] = {0, 0, 0};
        int32_t massDiff = 0, chargeCode = 0, parity = 0;
    };
    struct Bond {
        int32_t a = 0, b = 0, type = 0, stereo = 0;  // atoms numbered from 1
    };
    // A property-block entry: kind 'C' charge, 'I' mass number, 'R' radical.
    struct Property {
        char kind;
        int32_t atom, value;
    };
    std::vector<Atom> atoms;
    std::vector<Bond> bonds;
    std::vector<Property> properties;

    // Folds the explicit hydrogens that keep the hydrogen count of every atom (and so the
    // formula): uncharged hydrogen of mass 1 without radical, bonded once by a single bond to
    // an atom that is not hydrogen. Gives the number folded.
    int FoldHydrogens();
    // Counts line, atom and bond lines in blank-separated fields, "M  CHG", "M  ISO" and
    // "M  RAD" lines and "M  END", as the SD block reader reads them.
    std::string V2000Text() const;
};

}  // namespace qel::Cstruct
