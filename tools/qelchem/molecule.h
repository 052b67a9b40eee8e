#pragma once
// What the tools print about one structure, all taken from the chemistry package.

#include <cstdint>
#include <string>

#include "chem/cform.h"
#include "chem/cstruct.h"

namespace qelchem {

struct MolFacts {
    bool hasFormula = false;  // false when the formula has more than 20 parts
    std::string formula;      // "C2H6O"
    double averageWeight = 0;
    double exactMass = 0;
    int32_t nominalMass = 0;
    int atoms = 0;
    int bonds = 0;
    // Size of the symmetric ring set: the shortest rings through every atom, so a cage can
    // count more rings than bonds - atoms + fragments.
    int rings = 0;
};

// Rings are perceived on a copy, so the table itself is not touched.
MolFacts FactsOf(const qel::Cstruct::TCTab& tab);

struct FormulaFacts {
    std::string text;  // "C2H6O"; parts with the count 0 are left out
    double exactMass = 0;
    int32_t nominalMass = 0;
};
FormulaFacts DescribeFormula(const qel::Cform::TFormulaRec& rec);
// The parts TMolForm holds, as a record.
qel::Cform::TFormulaRec PartsOf(const qel::Cform::TMolForm& form);

}  // namespace qelchem
