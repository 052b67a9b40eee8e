#pragma once
// The nuclide masses behind unit Notation; only notation.cpp reads them.

#include <cstdint>

namespace qel::Notation::detail {

constexpr int kElementCount = 103;
constexpr int kNuclideCount = 2990;

// The known mass numbers of one element form one unbroken run.
struct NuclideRun {
    int32_t FirstMassNumber;
    int32_t Count;
    int32_t Offset;  // index of the first mass in kNuclideMasses
};

extern const NuclideRun kNuclideRuns[kElementCount];  // index = atomic number - 1
extern const double kNuclideMasses[kNuclideCount];

}  // namespace qel::Notation::detail
