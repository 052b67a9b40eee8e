#pragma once
// Setters of published properties store a value and repaint only when that changed something.

#include <cmath>

namespace qel {

template <typename T>
bool StoreChanged(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

// A NaN stored over a NaN is no change, although NaN never compares equal to itself.
inline bool StoreChanged(double& field, double value) {
    if (field == value || (std::isnan(field) && std::isnan(value))) return false;
    field = value;
    return true;
}

}  // namespace qel
