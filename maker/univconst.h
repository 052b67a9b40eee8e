#pragma once
// Universal constants of the base package.

#include <limits>

namespace qel::Univconst {

// The greatest finite Double.
inline constexpr double uc_MaxDouble = std::numeric_limits<double>::max();

}  // namespace qel::Univconst
