#pragma once
// The constant tables behind unit Cdata; only cdata.cpp reads them.

#include <cstdint>

namespace qel::Cdata::detail {

constexpr int kMaxAtNum = 103;
constexpr int kMaxRadiusAtNum = 53;
constexpr int kGridRows = 9;
constexpr int kGridCols = 18;
constexpr int kFragmentCount = 128;
constexpr int kFirstFragmentCode = 128;

struct ElementRow {
    const char* Symbol;
    const char* Name;
    int32_t NominalWeight;
    double ExactWeight;
    double ChemWeight;
    int32_t VdwRadius;  // hundredths of an angstrom
    uint8_t OuterElectrons;
    const char* ShortConfig;
};

extern const ElementRow kElements[kMaxAtNum];  // index = atomic number - 1
extern const uint8_t kPerSysGrid[kGridRows][kGridCols];
extern const char* const kFragments[kFragmentCount];  // index = code - 128, replacement order

}  // namespace qel::Cdata::detail
