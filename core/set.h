#pragma once
// A set of enumeration values, as the class library's property sets
// (font styles, shift states, border icons) need: one bit per value.

#include <cstdint>
#include <initializer_list>

namespace core {

template <typename E>
class Set {
 public:
  constexpr Set() = default;
  constexpr Set(std::initializer_list<E> values) {
    for (E v : values)
      bits_ |= Bit(v);
  }
  static constexpr Set FromBits(std::uint64_t bits) {
    Set s;
    s.bits_ = bits;
    return s;
  }

  constexpr bool Contains(E v) const { return (bits_ & Bit(v)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint64_t Bits() const { return bits_; }

  constexpr Set& Include(E v) {
    bits_ |= Bit(v);
    return *this;
  }
  constexpr Set& Exclude(E v) {
    bits_ &= ~Bit(v);
    return *this;
  }
  constexpr Set operator|(Set o) const { return FromBits(bits_ | o.bits_); }
  constexpr Set operator&(Set o) const { return FromBits(bits_ & o.bits_); }
  constexpr Set operator-(Set o) const { return FromBits(bits_ & ~o.bits_); }
  constexpr bool operator==(const Set&) const = default;

 private:
  static constexpr std::uint64_t Bit(E v) { return std::uint64_t{1} << static_cast<unsigned>(v); }
  std::uint64_t bits_ = 0;
};

}  // namespace core
