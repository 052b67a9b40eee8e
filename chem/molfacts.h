#pragma once
// Unit Crecords: the facts a record's table gives at a glance (formula, masses, counts), the
// formula text of a formula record, and the names of the fragment kinds FragmentCount counts.

#include <cstdint>
#include <span>
#include <string>

#include "chem/cform.h"
#include "chem/cstruct.h"

namespace qel::Crecords {

// How formula texts are written: in Hill order with the net charge, as chemists and other
// programs write them ("C10H16N+"), or with the parts in the order the formula record has them
// (CalcMolecularFormula's order: C, H, N, O, S, P, halogens, then the rest).
enum class FormulaOrder : uint8_t { Hill, Parts };

// What FactsOf tells of a table.
struct MolFacts {
    bool hasFormula = false;   // false when the formula has more than 20 parts
    std::string formula;       // "C2H6O", with the net charge: "C10H16N+"
    double averageWeight = 0;  // average molecular weight
    double exactMass = 0;      // 0 when a part is a nuclide the table does not know
    int32_t nominalMass = 0;   // the sum of the parts' nominal masses
    int atoms = 0;             // atoms of the table
    int bonds = 0;             // each bond once
    // Size of the symmetric ring set: the shortest rings through every atom, so a cage can
    // count more rings than bonds - atoms + fragments.
    int rings = 0;
    bool ringsCut = false;  // the set has more than Cstruct::MaxRings rings; rings counts those
};

// Safe to call from several threads at once, on one table too: it is only read.
MolFacts FactsOf(const Cstruct::TCTab& tab, FormulaOrder order = FormulaOrder::Hill);

// What DescribeFormula tells of a formula record.
struct FormulaFacts {
    std::string text;  // "C2H6O"; parts with the count 0 are left out
    // Every part weighed as its own nuclide; 0 when a part is a nuclide the table does not know
    // (a mass difference no isotope has), which the tools show as no mass.
    double exactMass = 0;
    // The written parts' mass numbers times their counts (mass number 0 is the natural element's).
    int32_t nominalMass = 0;
};
// The text and masses of a formula record, with the net charge written after it.
FormulaFacts DescribeFormula(const Cform::TFormulaRec& rec, int32_t netCharge = 0,
                             FormulaOrder order = FormulaOrder::Hill);
// The parts TMolForm holds, as a record.
Cform::TFormulaRec PartsOf(const Cform::TMolForm& form);

// The short names of the fragment kinds ("NSglBnd", "COOH", ...), indexed by FrgType.
std::span<const char* const> FragmentNames();

}  // namespace qel::Crecords
