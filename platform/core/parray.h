#pragma once
// Fixed arrays indexed with their documented bounds (AtList[0] is the count, ConnTo[1] the first
// slot). Out-of-range indices abort in debug builds; release builds trust the caller.

#include <cassert>
#include <cstddef>

namespace qel {

template <typename T, int Lo, int Hi>
struct PArray {
    static_assert(Hi >= Lo, "empty bounded array");
    static constexpr int Low = Lo;
    static constexpr int High = Hi;
    static constexpr int Count = Hi - Lo + 1;

    T data[Count];

    constexpr T& operator[](int i) {
        assert(i >= Lo && i <= Hi);
        return data[i - Lo];
    }
    constexpr const T& operator[](int i) const {
        assert(i >= Lo && i <= Hi);
        return data[i - Lo];
    }
    static constexpr bool InRange(int i) { return i >= Lo && i <= Hi; }
    constexpr void Fill(const T& v) {
        for (T& x : data) x = v;
    }
    constexpr T* begin() { return data; }
    constexpr T* end() { return data + Count; }
    constexpr const T* begin() const { return data; }
    constexpr const T* end() const { return data + Count; }
    friend constexpr bool operator==(const PArray&, const PArray&) = default;
};

}  // namespace qel
