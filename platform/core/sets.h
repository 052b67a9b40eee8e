/*
 * Sets of enumeration values kept as one 64-bit mask, with bit n standing for the member whose
 * value is n. Union, difference and intersection are single bitwise operations, and equality
 * compares the masks.
 */
#pragma once
// Small sets of enumeration values (shift states, font styles, grid options), up to 64 members.

#include <cstdint>
#include <initializer_list>

namespace qel {

// Each member of E must have a value from 0 to 63, because a shift of 64 or more is undefined.
template <typename E>
class TSet {
  public:
    constexpr TSet() = default;
    // {A, C} with A = 0 and C = 2 gives the mask 0b101.
    constexpr TSet(std::initializer_list<E> members) {
        for (E e : members) bits_ |= bit(e);
    }
    // Takes a mask as it is, without checking it against E; the operators below build their
    // results through this.
    static constexpr TSet FromBits(uint64_t bits) {
        TSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr uint64_t Bits() const { return bits_; }
    constexpr bool Contains(E e) const { return (bits_ & bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& Include(E e) {
        bits_ |= bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e) {
        bits_ &= ~bit(e);
        return *this;
    }
    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    // This is the difference: members of this set that are not in o.
    constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
    // This is the intersection.
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr TSet operator+(E e) const { return FromBits(bits_ | bit(e)); }
    constexpr TSet operator-(E e) const { return FromBits(bits_ & ~bit(e)); }
    constexpr TSet& operator+=(TSet o) { return *this = *this + o; }
    constexpr TSet& operator-=(TSet o) { return *this = *this - o; }
    friend constexpr bool operator==(TSet, TSet) = default;

  private:
    static constexpr uint64_t bit(E e) { return uint64_t{1} << static_cast<unsigned>(e); }
    uint64_t bits_ = 0;
};

}  // namespace qel
